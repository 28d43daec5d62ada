/*
 * Checks the conversion of text to ASCII against a table of samples, and the test for ASCII by
 * itself. Each Case runs as one test. Its result must also pass isAscii(), so a letter without a
 * counterpart may not come through unchanged.
 */
#include "Transliteration.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char16_t* text;
    const char* ascii;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its ASCII form
// instead of its raw pointers.
void PrintTo(const Case& c, std::ostream* out) { *out << c.ascii; }

class TransliterationCase : public testing::TestWithParam<Case>
{
};

TEST_P(TransliterationCase, GivesThePassportForm)
{
    const QString text = QString::fromUtf16(GetParam().text);
    const QString ascii = Transliteration::toAscii(text);
    EXPECT_EQ(ascii.toStdString(), GetParam().ascii);
    EXPECT_TRUE(Transliteration::isAscii(ascii));
}

// Ж gives "Zh" before a small letter, but "ZH" among capitals or alone. A character without a
// counterpart gives one question mark: six for the Greek word, one for the emoji, although that
// takes two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(Texts,
    TransliterationCase,
    testing::Values(Case { u"UA3ABC, KO85SS", "UA3ABC, KO85SS" },
        Case { u"Иван Жуков", "Ivan Zhukov" },
        Case { u"ЖУКОВ", "ZHUKOV" },
        Case { u"ул. Щорса, д. 15", "ul. Shchorsa, d. 15" },
        Case { u"Хабаровск", "Khabarovsk" },
        Case { u"Юрьев-Польский", "Iurev-Polskii" },
        Case { u"Ёлкино, Объезд", "Elkino, Obieezd" },
        Case { u"Цвет, Чехов, Шишкин, Эдуард, Яна, Тыва",
            "Tsvet, Chekhov, Shishkin, Eduard, Iana, Tyva" },
        Case { u"Київ, Ґалаґан, Євген, Ірпінь", "Kiiv, Galagan, Ievgen, Irpin" },
        Case { u"Ўздзенне", "Uzdzenne" },
        Case { u"Ж", "ZH" },
        Case { u"Łódź, Straße, Ærø, Œuvre", "Lodz, Strasse, AEro, OEuvre" },
        Case { u"Müller, François, Škoda, Ångström", "Muller, Francois, Skoda, Angstrom" },
        Case { u"«Радио» — № 5", "\"Radio\" - No 5" },
        Case { u"Ελλάδα", "??????" },
        Case { u"QTH \U0001F4E1", "QTH ?" }));

TEST(Transliteration, TellsAsciiFromOtherText)
{
    EXPECT_TRUE(Transliteration::isAscii(u""));
    EXPECT_TRUE(Transliteration::isAscii(u"UA3ABC/P ~\x7f"));
    EXPECT_FALSE(Transliteration::isAscii(u"UA3ABC Иван"));
    EXPECT_FALSE(Transliteration::isAscii(u"caf\u00e9"));
}

} // namespace
