/*
 * Checks how CodePage turns text into bytes and back, and what it does with characters a page
 * lacks: canEncode and unencodable report them beforehand, encode writes a question mark for them.
 * Further tests cover cutting text to a byte limit, telling single-byte pages from the others and
 * recognising plain ASCII. CodePage::system is one object shared by the whole process, so a test
 * that changes it has to put windows-1251 back.
 */
#include "CodePage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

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
    // Missing characters are listed once, in order of first appearance: the second 日 is dropped,
    // while a and b can be encoded and don't appear.
    EXPECT_EQ(cp.unencodable(QString::fromUtf8("a日b本日ä")), QString::fromUtf8("日本ä"));
    // A real question mark is encodable, although the same byte also stands in for missing
    // characters.
    EXPECT_TRUE(cp.canEncode(QStringLiteral("?")));
}

TEST(CodePage, ACharacterThePageLacksIsWrittenAsAQuestionMark)
{
    struct Case
    {
        const char* page;
        const char* text;
        QByteArray bytes;
    };
    // Texts are UTF-8 written as escapes. In the second row D0 9C becomes CC, the three bytes E6
    // 97 A5 become one "?", and D0 B0 becomes E0. The four-byte character is a surrogate pair in a
    // QString and must still give a single "?". Its literal is split because "b" would otherwise
    // be read as part of the hex escape.
    const Case cases[] = {
        { "windows-1251", "sv1\xCE\x91\xCE\x92\xCE\x93", "sv1???" },
        { "windows-1251", "\xD0\x9C\xE6\x97\xA5\xD0\xB0", "\xCC?\xE0" },
        { "windows-1251",
            "a\xF0\x9F\x93\xBB"
            "b",
            "a?b" },
        { "KOI8-R", "RA3\xCE\xA9 \xD0\xAF", "RA3? \xF1" },
        // A control character the text itself holds stays what it is.
        { "windows-1251", "\x1A\xD0\x96\xCE\xA9", "\x1A\xC6?" },
    };
    for (const Case& c : cases) {
        const CodePage cp(QString::fromLatin1(c.page));
        ASSERT_TRUE(cp.isValid()) << c.page;
        EXPECT_EQ(cp.encode(QString::fromUtf8(c.text)), c.bytes) << c.page << " " << c.text;
    }
}

TEST(CodePage, TruncatesToBytesAtCharacterBoundaries)
{
    const CodePage cp("windows-1251");
    EXPECT_EQ(cp.truncated(QString::fromUtf8("абвгд"), 3), QString::fromUtf8("абв"));
    EXPECT_EQ(cp.truncated(QStringLiteral("ABC"), 20), QStringLiteral("ABC"));
    const CodePage utf8("UTF-8");
    // Each of these letters takes two bytes in UTF-8, so a limit of 5 leaves room for two letters
    // and 4 bytes; the third is dropped whole rather than cut.
    EXPECT_EQ(utf8.truncated(QString::fromUtf8("абвгд"), 5), QString::fromUtf8("аб"));
}

TEST(CodePage, UnknownNameIsInvalidAndSystemKeepsItsPage)
{
    EXPECT_FALSE(CodePage("no-such-code-page").isValid());
    CodePage::setSystem(QStringLiteral("no-such-code-page"));
    // The unknown name is not taken over: the system page is windows-1251 after the call.
    EXPECT_EQ(CodePage::system().name(), QStringLiteral("windows-1251"));
}

TEST(CodePage, TheProgramsCodePageKeepsItsAddressWhenChanged)
{
    // Code may keep a pointer to the system page, so setSystem has to change the object in place.
    // The byte check shows that the conversion changed along with the name: И is 0xE9 in KOI8-R
    // but 0xC8 in windows-1251.
    const CodePage* held = &CodePage::system();
    CodePage::setSystem(QStringLiteral("KOI8-R"));
    EXPECT_EQ(&CodePage::system(), held);
    EXPECT_EQ(held->name(), QStringLiteral("KOI8-R"));
    EXPECT_EQ(static_cast<unsigned char>(held->encode(QString::fromUtf8("И"))[0]), 0xE9);
    CodePage::setSystem(QStringLiteral("windows-1251"));
    EXPECT_EQ(held->name(), QStringLiteral("windows-1251"));
}

struct SingleByteCase
{
    const char* name;
    bool singleByte;
};

void PrintTo(const SingleByteCase& c, std::ostream* os) { *os << c.name; }

class CodePageSingleByte : public testing::TestWithParam<SingleByteCase>
{
};

// The static function and the member must agree. A name that gives no valid page counts as not
// single-byte in both.
TEST_P(CodePageSingleByte, SaysWhetherEveryCharacterTakesOneByte)
{
    const SingleByteCase& c = GetParam();
    EXPECT_EQ(CodePage::isSingleByte(QString::fromLatin1(c.name)), c.singleByte);
    const CodePage page(QString::fromLatin1(c.name));
    EXPECT_EQ(page.isSingleByte(), c.singleByte);
}

INSTANTIATE_TEST_SUITE_P(Pages,
    CodePageSingleByte,
    testing::Values(SingleByteCase { "windows-1251", true },
        SingleByteCase { "windows-1252", true },
        SingleByteCase { "KOI8-R", true },
        SingleByteCase { "ISO-8859-5", true },
        SingleByteCase { "IBM866", true },
        SingleByteCase { "UTF-8", false },
        SingleByteCase { "UTF-16LE", false },
        SingleByteCase { "ISO-2022-JP", false },
        SingleByteCase { "Shift_JIS", false },
        SingleByteCase { "GBK", false },
        SingleByteCase { "Big5", false },
        SingleByteCase { "EUC-KR", false },
        SingleByteCase { "no-such-code-page", false }),
    [](const testing::TestParamInfo<SingleByteCase>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in case names, so "windows-1251"
        // becomes "windows_1251". The cast is needed because isalnum is undefined for negative
        // char values.
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(CodePage, AsciiTestsTextAndBytesAlike)
{
    EXPECT_TRUE(CodePage::isAscii(QStringView(u"UA3ABC;59;\r\n")));
    EXPECT_FALSE(CodePage::isAscii(QStringView(u"UA3ABC Ж")));
    EXPECT_TRUE(CodePage::isAscii(QByteArrayView("0123456789abcdefXYZ")));
    // A high byte at every position of the eight-byte steps and of the tail.
    for (int at = 0; at < 19; ++at) {
        // 19 bytes are two steps of eight plus a tail of three, so the high byte visits both steps
        // and the tail.
        QByteArray bytes(19, 'a');
        bytes[at] = static_cast<char>(0xC0);
        EXPECT_FALSE(CodePage::isAscii(bytes)) << "byte " << at;
    }
    EXPECT_TRUE(CodePage::isAscii(QByteArrayView()));
}

TEST(CodePage, ALongTextIsCheckedWholeAndItsMissingCharactersListedOnce)
{
    const CodePage cp("windows-1251");
    const QString cyrillic = QString::fromUtf8("Съешь же ещё этих мягких булок ").repeated(20000);
    EXPECT_TRUE(cp.canEncode(cyrillic));
    EXPECT_TRUE(cp.unencodable(cyrillic).isEmpty());
    // The unencodable characters sit in the middle and at the very end of more than a million
    // characters, so a check that stops early misses them. 𝄞 takes two UTF-16 units and must be
    // listed as a whole pair.
    const QString mixed = cyrillic + QString::fromUtf8("日") + cyrillic + QString::fromUtf8("日é𝄞");
    EXPECT_FALSE(cp.canEncode(mixed));
    EXPECT_EQ(cp.unencodable(mixed), QString::fromUtf8("日é𝄞"));
}
