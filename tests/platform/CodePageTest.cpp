#include "CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, Windows1251HoldsCyrillicInOneByteEach)
{
    const CodePage cp("windows-1251");
    ASSERT_TRUE(cp.isValid());
    const QString text = QString::fromUtf8("Москва");
    const QByteArray bytes = cp.encode(text);
    EXPECT_EQ(bytes.size(), 6);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCC); // М
    EXPECT_EQ(cp.decode(bytes), text);
    EXPECT_EQ(cp.byteLength(text), 6);
}

TEST(CodePage, FindsCharactersTheCodePageLacks)
{
    const CodePage cp("windows-1251");
    EXPECT_TRUE(cp.canEncode(QString::fromUtf8("UA3ABC Київ ё №")));
    EXPECT_FALSE(cp.canEncode(QString::fromUtf8("日本")));
    EXPECT_EQ(cp.unencodable(QString::fromUtf8("a日b本日ä")), QString::fromUtf8("日本ä"));
    EXPECT_TRUE(cp.canEncode(QStringLiteral("?")));
}

TEST(CodePage, TruncatesToBytesAtCharacterBoundaries)
{
    const CodePage cp("windows-1251");
    EXPECT_EQ(cp.truncated(QString::fromUtf8("абвгд"), 3), QString::fromUtf8("абв"));
    EXPECT_EQ(cp.truncated(QStringLiteral("ABC"), 20), QStringLiteral("ABC"));
    const CodePage utf8("UTF-8");
    EXPECT_EQ(utf8.truncated(QString::fromUtf8("абвгд"), 5), QString::fromUtf8("аб"));
}

TEST(CodePage, UnknownNameIsInvalidAndSystemKeepsItsPage)
{
    EXPECT_FALSE(CodePage("no-such-code-page").isValid());
    CodePage::setSystem(QStringLiteral("no-such-code-page"));
    EXPECT_EQ(CodePage::system().name(), QStringLiteral("windows-1251"));
}

TEST(CodePage, TheProgramsCodePageKeepsItsAddressWhenChanged)
{
    const CodePage* held = &CodePage::system();
    CodePage::setSystem(QStringLiteral("KOI8-R"));
    EXPECT_EQ(&CodePage::system(), held);
    EXPECT_EQ(held->name(), QStringLiteral("KOI8-R"));
    EXPECT_EQ(static_cast<unsigned char>(held->encode(QString::fromUtf8("И"))[0]), 0xE9);
    CodePage::setSystem(QStringLiteral("windows-1251"));
    EXPECT_EQ(held->name(), QStringLiteral("windows-1251"));
}
