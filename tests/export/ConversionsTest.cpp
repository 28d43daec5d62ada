/*
 * Checks how band labels, mode names and typed numbers turn into the spellings of ADIF, Cabrillo
 * and EDI. Two tables hold the expected texts, and each row runs as a test of its own under a name
 * built from its label or mode and its index. One more test compares the band table with the
 * program's list of known bands, so the two have to change together. The locale test switches the
 * process-wide default locale and puts it back, as later tests run in the same process.
 */
#include "Conversions.h"
#include "AppError.h"
#include "QsoFields.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// An empty adif or cabrillo means that the conversion returns an empty text, while a null edi
// means that it throws. The difference matters because edi is tested as a pointer: an empty string
// there would ask for an empty result, not for an exception.
struct BandCase
{
    const char* label;
    const char* adif;
    const char* cabrillo;
    const char* edi; // nullptr: not a whole number, the conversion fails
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const BandCase& c, std::ostream* os) { *os << '"' << c.label << '"'; }

// Every label the program knows, and texts that look like one but are not.
const BandCase kBands[] = {
    { "0.136", "2190M", "", nullptr },
    { "0.501", "560M", "", nullptr },
    { "1.8", "160M", "1800", nullptr },
    { "3.5", "80M", "3500", nullptr },
    { "5.1", "60M", "", nullptr },
    { "7", "40M", "7000", "PBand=7 MHz" },
    { "10", "30M", "", "PBand=10 MHz" },
    { "14", "20M", "14000", "PBand=14 MHz" },
    { "18", "17M", "", "PBand=18 MHz" },
    { "21", "15M", "21000", "PBand=21 MHz" },
    { "24", "12M", "", "PBand=24 MHz" },
    { "28", "10M", "28000", "PBand=28 MHz" },
    { "50", "6M", "50", "PBand=50 MHz" },
    { "70", "4M", "", "PBand=70 MHz" },
    { "144", "2M", "144", "PBand=144 MHz" },
    { "220", "1.25M", "222", "PBand=220 MHz" },
    { "430", "70CM", "432", "PBand=432 MHz" },
    { "902", "33CM", "902", "PBand=0,902 GHz" },
    { "1300", "23CM", "1.2G", "PBand=1,3 GHz" },
    { "2300", "13CM", "2.3G", "PBand=2,3 GHz" },
    { "3300", "9CM", "3.4G", "PBand=3,3 GHz" },
    { "5660", "6CM", "5.7G", "PBand=5,66 GHz" },
    { "10000", "3CM", "10G", "PBand=10 GHz" },
    { "24000", "1.25CM", "24G", "PBand=24 GHz" },
    { "47000", "6MM", "47G", "PBand=47 GHz" },
    { "75000", "4MM", "75G", "PBand=75 GHz" },
    { "120000", "2.5MM", "122G", "PBand=120 GHz" },
    { "142000", "2MM", "134G", "PBand=142 GHz" },
    { "241000", "1MM", "241G", "PBand=241 GHz" },
    // Not in the table: typed labels, near misses, the empty text.
    { "432", "", "", "PBand=432 MHz" },
    { "433", "", "", "PBand=0,433 GHz" },
    { "1200", "", "", "PBand=1,2 GHz" },
    { "1.80", "", "", nullptr },
    { " 1.8", "", "", nullptr },
    { "144 ", "", "", nullptr },
    { "", "", "", nullptr },
    { "2m", "", "", nullptr },
};

class BandConversion : public testing::TestWithParam<BandCase>
{
};

TEST_P(BandConversion, GivesTheRowOfItsLabel)
{
    const BandCase& c = GetParam();
    const QString label = QString::fromLatin1(c.label);
    EXPECT_EQ(AdifBandName(label), QString::fromLatin1(c.adif));
    EXPECT_EQ(CabrilloFrequency(label), QString::fromLatin1(c.cabrillo));
    if (c.edi) {
        EXPECT_EQ(EdiBandText(label), QString::fromLatin1(c.edi));
    } else {
        // ADD_FAILURE only records the failure and throws nothing, so it cannot land in the catch
        // below. The reason has to quote the label as it was given: "3.5" yields "'3.5' is not a
        // valid integer value", and " 1.8" keeps its leading space.
        try {
            EdiBandText(label);
            ADD_FAILURE() << "no conversion error for " << c.label;
        } catch (const AppError& e) {
            EXPECT_EQ(e.reason(), QStringLiteral("'%1' is not a valid integer value").arg(label));
        }
    }
}

// GoogleTest takes only letters, digits and underscores in a test name, and no name twice. Other
// characters therefore become underscores, and the index separates labels that end up alike: "1.8"
// gives label_1_8_2 and the empty label gives label_empty_35.
std::string bandCaseName(const testing::TestParamInfo<BandCase>& info)
{
    std::string name;
    for (const char* p = info.param.label; *p; ++p)
        name += (*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'z') ? *p : '_';
    return "label_" + (name.empty() ? std::string("empty") : name) + "_"
        + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Labels, BandConversion, testing::ValuesIn(kBands), bandCaseName);

TEST(BandConversion, EveryKnownLabelHasATestCase)
{
    for (const QString& label : QsoFields::knownBands()) {
        bool found = false;
        for (const BandCase& c : kBands)
            found = found || label == QLatin1StringView(c.label);
        EXPECT_TRUE(found) << label.toStdString();
    }
    // The loop alone would still pass if the program's list lost a label, since it only looks for
    // labels that are there. The fixed count catches that, and has to be raised along with a new
    // label and its row.
    EXPECT_EQ(QsoFields::knownBands().size(), 29);
}

// The format writes GHz bands with a decimal comma: the same bytes under any locale.
TEST(BandConversion, GigahertzTakeADecimalCommaUnderAnyLocale)
{
    for (const char* name : { "C", "en_US", "de_DE", "ru_RU", "fr_FR" }) {
        SCOPED_TRACE(name);
        // A default-constructed QLocale takes the default of the moment, so it must be created
        // before setDefault. The checks are EXPECT and not ASSERT, so a mismatch does not leave
        // the loop before the old default is restored.
        const QLocale before;
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(EdiBandText(u"1300"), QStringLiteral("PBand=1,3 GHz"));
        // The number is divided by 1000 for GHz: 433 needs a leading zero, 5660 loses its last
        // zero, and 10000 comes out whole, with no comma at all.
        EXPECT_EQ(EdiBandText(u"433"), QStringLiteral("PBand=0,433 GHz"));
        EXPECT_EQ(EdiBandText(u"5660"), QStringLiteral("PBand=5,66 GHz"));
        EXPECT_EQ(EdiBandText(u"10000"), QStringLiteral("PBand=10 GHz"));
        EXPECT_EQ(EdiBandText(u"144"), QStringLiteral("PBand=144 MHz"));
        QLocale::setDefault(before);
    }
}

// An empty cabrillo stands for a mode with no Cabrillo text. The EDI code is a digit in every row,
// 0 where the mode has no code of its own, as for TOR, which still has a Cabrillo text.
struct ModeCase
{
    const char* mode;
    const char* cabrillo;
    const char* ediCode;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << '"' << c.mode << '"'; }

const ModeCase kModes[] = {
    { "CW", "CW", "2" },
    { "FM", "FM", "6" },
    { "SSB", "PH", "1" },
    { "AM", "PH", "5" },
    { "RTTY", "RY", "7" },
    { "TOR", "RY", "0" },
    { "SSTV", "", "8" },
    { "ATV", "", "9" },
    { "PSK31", "", "0" },
    { "PKT", "", "0" },
    { "JT65", "", "0" },
    { "cw", "", "0" },
    { "ssb", "", "0" },
    { "Cw", "", "0" },
    { "CW ", "", "0" },
    { "", "", "0" },
};

class ModeConversion : public testing::TestWithParam<ModeCase>
{
};

// Neither conversion folds case or trims: "CW" gives CW and 2, while "cw" and "CW " both give an
// empty text and 0.
TEST_P(ModeConversion, MatchesWithCase)
{
    const ModeCase& c = GetParam();
    const QString mode = QString::fromLatin1(c.mode);
    EXPECT_EQ(CabrilloMode(mode), QString::fromLatin1(c.cabrillo));
    EXPECT_EQ(ModeToEdiCode(mode), QString::fromLatin1(c.ediCode));
}

// Both cases of letters are kept, so "CW" becomes CW_0 and "cw" becomes cw_11. The trailing space
// of "CW " turns into an underscore, giving CW__14.
std::string modeCaseName(const testing::TestParamInfo<ModeCase>& info)
{
    std::string name;
    for (const char* p = info.param.mode; *p; ++p)
        name += (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')
            ? *p
            : '_';
    return (name.empty() ? std::string("empty") : name) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeConversion, testing::ValuesIn(kModes), modeCaseName);

TEST(StrictInt, ReadsOnlyWholeNumbersWithinThirtyTwoBits)
{
    EXPECT_EQ(parseStrictInt(u"144"), 144);
    EXPECT_EQ(parseStrictInt(u"-5"), -5);
    EXPECT_EQ(parseStrictInt(u"+7"), 7);
    EXPECT_EQ(parseStrictInt(u"2147483647"), 2147483647);
    // The lowest 32-bit value is written as a difference because 2147483648 by itself does not fit
    // an int.
    EXPECT_EQ(parseStrictInt(u"-2147483648"), -2147483647 - 1);
    EXPECT_EQ(parseStrictInt(u"2147483648"), std::nullopt);
    // This number is too big even for 64 bits, so collecting the digits in a wider integer and
    // checking the range at the end would not be enough.
    EXPECT_EQ(parseStrictInt(u"99999999999999999999"), std::nullopt);
    EXPECT_EQ(parseStrictInt(u""), std::nullopt);
    EXPECT_EQ(parseStrictInt(u"-"), std::nullopt);
    EXPECT_EQ(parseStrictInt(u" 5"), std::nullopt);
    EXPECT_EQ(parseStrictInt(u"5 "), std::nullopt);
    EXPECT_EQ(parseStrictInt(u"1.8"), std::nullopt);
    EXPECT_EQ(parseStrictInt(u"١٢"), std::nullopt); // Arabic-Indic digits are not read
}

} // namespace
