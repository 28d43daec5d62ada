/*
 * Checks CodePageTable's conversion between single-byte pages and UTF-8. For reading,
 * CodePage::decode is the reference; for writing, bytes must survive the trip to UTF-8 and back. A
 * second suite stays with windows-1251 and compares the written bytes with literal ones, including
 * characters the page cannot hold.
 */
#include "CodePageTable.h"

#include <gtest/gtest.h>

namespace {

struct Page
{
    const char* name;
    // Used as the test name, where the hyphens of the page name are not allowed.
    const char* label;
};

void PrintTo(const Page& p, std::ostream* out) { *out << p.label; }

class CodePageTableTest : public ::testing::TestWithParam<Page>
{
};

QByteArray everyByte()
{
    QByteArray bytes;
    // The counter is an int, as a char could not reach the end value 256; the result holds 256 +
    // 1000 + 256 = 1512 bytes.
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    // Twice, and once more after a long ASCII run: the whole text is converted, not a prefix.
    return bytes + QByteArray(1000, 'x') + bytes;
}

TEST_P(CodePageTableTest, FileBytesReadAsTheConverterReadsThem)
{
    const CodePage page(QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(page.isValid());
    const CodePageTable table(page);
    const QByteArray bytes = everyByte();
    EXPECT_EQ(table.toUtf8(bytes), page.decode(bytes).toUtf8());
}

TEST_P(CodePageTableTest, EveryCharacterOfThePageIsWrittenBackAsItsByte)
{
    const CodePage page(QString::fromLatin1(GetParam().name));
    const CodePageTable table(page);
    // Collects just the bytes that have a character in this page, so the comparison below can
    // demand exact equality.
    QByteArray held;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // Bytes the page leaves undefined read as U+FFFD and cannot come back.
        if (!page.decode(QByteArray(1, byte)).contains(QChar(0xFFFD)))
            held.append(byte);
    }
    EXPECT_EQ(table.fromUtf8(table.toUtf8(held)), held);
}

INSTANTIATE_TEST_SUITE_P(Pages,
    CodePageTableTest,
    ::testing::Values(Page { "windows-1251", "windows_1251" },
        Page { "KOI8-R", "koi8_r" },
        Page { "ISO-8859-5", "iso_8859_5" },
        Page { "windows-1252", "windows_1252" }),
    [](const ::testing::TestParamInfo<Page>& info) { return std::string(info.param.label); });

struct Written
{
    const char* name;
    QByteArray utf8;
    QByteArray expected;
};

void PrintTo(const Written& c, std::ostream* out) { *out << c.name; }

class CodePageTableWriteTest : public ::testing::TestWithParam<Written>
{
};

TEST_P(CodePageTableWriteTest, CharactersThePageLacksBecomeQuestionMarks)
{
    const CodePageTable table(CodePage(QStringLiteral("windows-1251")));
    EXPECT_EQ(table.fromUtf8(GetParam().utf8), GetParam().expected);
}

// One question mark stands for a whole character, not for each byte: the four bytes F0 9F 98 80
// give a single "?", and so does a lone D0 at the end. The literal "a\xE6\xBC\xA2" is split before
// "b" because a hex escape would otherwise take in the b as another digit.
INSTANTIATE_TEST_SUITE_P(Texts,
    CodePageTableWriteTest,
    ::testing::Values(Written { "empty", QByteArray(), QByteArray() },
        Written { "ascii", "UA3ABC;599", "UA3ABC;599" },
        Written { "cyrillic", "\xD0\x96\xD0\xB0", "\xC6\xE0" },
        Written { "chinese_between",
            "a\xE6\xBC\xA2"
            "b",
            "a?b" },
        Written { "outside_basic_plane", "\xF0\x9F\x98\x80!", "?!" },
        Written { "cut_sequence_at_the_end", "ab\xD0", "ab?" }),
    [](const ::testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

} // namespace
