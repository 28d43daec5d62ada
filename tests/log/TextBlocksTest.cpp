#include "TextBlocks.h"
#include "QsoRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string textOf(int record, Field field)
{
    return "R" + std::to_string(record) + "F" + std::to_string(QsoFields::index(field))
        + std::string(static_cast<std::size_t>(record % 23), 'x');
}

QsoRecord recordNumber(int i)
{
    QsoRecord r;
    for (Field f : QsoRecord::textFields())
        r.setText(f, QString::fromStdString(textOf(i, f)));
    return r;
}

void expectTexts(const QsoRecord& r, int i)
{
    for (Field f : QsoRecord::textFields())
        ASSERT_EQ(std::string(r.textUtf8(f)), textOf(i, f)) << "record " << i;
}

TEST(TextBlocks, RecordsBuiltOnTwoThreadsKeepTheirTextsWhereverTheyAreChangedAndFreed)
{
    // More records than one block holds, built on two threads at once; then copied, changed
    // and freed on this one. Texts that shared memory would read wrong here, and a block
    // freed too early or never shows under the sanitizers.
    constexpr int kEach = 40000;
    std::vector<QsoRecord> first;
    std::vector<QsoRecord> second;
    {
        std::jthread other([&] {
            for (int i = 0; i < kEach; ++i)
                second.push_back(recordNumber(kEach + i));
        });
        for (int i = 0; i < kEach; ++i)
            first.push_back(recordNumber(i));
    }
    for (int i = 0; i < kEach; ++i) {
        expectTexts(first[static_cast<std::size_t>(i)], i);
        expectTexts(second[static_cast<std::size_t>(i)], kEach + i);
    }
    std::vector<QsoRecord> copies(second.begin(), second.begin() + kEach / 2);
    second.clear();
    for (int i = 0; i < kEach; i += 3)
        first[static_cast<std::size_t>(i)].setText(Field::Cnty, QStringLiteral("changed"));
    for (int i = 0; i < kEach / 2; ++i)
        expectTexts(copies[static_cast<std::size_t>(i)], kEach + i);
    for (int i = 1; i < kEach; i += 3)
        expectTexts(first[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(first[0].text(Field::Cnty), QStringLiteral("changed"));
    // Freed on another thread than the one that built them.
    std::jthread([&] { copies.clear(); }).join();
    EXPECT_TRUE(copies.empty());
}

TEST(TextBlocks, LargeTextsComeFromTheHeap)
{
    for (const std::size_t size :
        { std::size_t(1), std::size_t(4096), std::size_t(4097), std::size_t(3) << 20 }) {
        auto* p = static_cast<char*>(TextBlocks::allocate(size));
        std::memset(p, 'a', size);
        EXPECT_EQ(p[size - 1], 'a');
        TextBlocks::deallocate(p, size);
    }
}

} // namespace
