#include "Locator.h"

#include <gtest/gtest.h>

namespace {

struct DistanceCase
{
    const char* from;
    const char* to;
    double km;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.from << "-" << c.to; }

const DistanceCase kDistances[] = {
    { "KO50AA", "KO51AA", 111.19 }, // one square north
    { "KO50AA", "KO60AA", 142.88 }, // one square east at about 50 degrees north
    { "KO50AB", "KO50AC", 4.63 }, // one subsquare north
    { "AA00AA", "RR99XX", 20010.45 }, // the grid's opposite corners
    { "KO85TS", "KO85TS", 0.0 },
};

class LocatorDistanceCase : public testing::TestWithParam<DistanceCase>
{
};

TEST_P(LocatorDistanceCase, IsTheSameInBothDirections)
{
    const DistanceCase& c = GetParam();
    const double there = LocatorDistance(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
    const double back = LocatorDistance(QString::fromLatin1(c.to), QString::fromLatin1(c.from));
    EXPECT_NEAR(there, c.km, 0.005);
    EXPECT_EQ(there, back);
}

INSTANTIATE_TEST_SUITE_P(Pairs,
    LocatorDistanceCase,
    testing::ValuesIn(kDistances),
    [](const testing::TestParamInfo<DistanceCase>& info) {
        return std::string(info.param.from) + "_" + info.param.to;
    });

TEST(LocatorDistance, OneSquareNorthScores112Points)
{
    EXPECT_EQ(static_cast<int>(LocatorDistance(u"KO50AA", u"KO51AA")) + 1, 112);
}

TEST(LocatorToPosition, GivesTheCentreOfTheSubsquare)
{
    const GeoPosition p = LocatorToPosition(u"KO50AB");
    EXPECT_NEAR(p.latitude, 50.0625, 1e-9);
    EXPECT_NEAR(p.longitude, 30.0417, 5e-5);
    EXPECT_DOUBLE_EQ(p.longitude, 30 + 0.5 / 12);

    const GeoPosition sw = LocatorToPosition(u"AA00AA");
    EXPECT_DOUBLE_EQ(sw.latitude, -90 + 0.5 / 24);
    EXPECT_DOUBLE_EQ(sw.longitude, -180 + 0.5 / 12);
    const GeoPosition ne = LocatorToPosition(u"RR99XX");
    EXPECT_DOUBLE_EQ(ne.latitude, 90 - 0.5 / 24);
    EXPECT_DOUBLE_EQ(ne.longitude, 180 - 0.5 / 12);
}

TEST(LocatorToPosition, ReadsLettersByTheirCodes)
{
    // A lower-case letter lies 32 codes above its capital: far outside the globe. Callers
    // upper-case first.
    EXPECT_GT(LocatorToPosition(u"ko50ab").latitude, 90);
    const GeoPosition upper = LocatorToPosition(normalizedLocator(u"ko50ab"));
    EXPECT_DOUBLE_EQ(upper.latitude, 50.0625);
}

struct ValidityCase
{
    const char* locator;
    bool usable;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ValidityCase& c, std::ostream* os) { *os << '"' << c.locator << '"'; }

const ValidityCase kValidity[] = {
    { "KO85TS", true },
    { "ko85ts", true },
    { "Ko85tS", true },
    { "AA00AA", true },
    { "RR99XX", true },
    { "SA00AA", false }, // field letters end at R
    { "AS00AA", false },
    { "KO85YA", false }, // subsquare letters end at X
    { "KO85AY", false },
    { "KOA5AA", false },
    { "KO8AAA", false },
    { "KO85T", false },
    { "KO85", false },
    { "", false },
    { "KO85TS1", false },
    { "KO85TS ", false },
    { " KO85TS", false },
    { "KO 5TS", false },
};

class LocatorValidity : public testing::TestWithParam<ValidityCase>
{
};

TEST_P(LocatorValidity, SixCharactersOfTheLocatorAlphabet)
{
    EXPECT_EQ(isUsableLocator(QString::fromLatin1(GetParam().locator)), GetParam().usable);
}

INSTANTIATE_TEST_SUITE_P(Locators,
    LocatorValidity,
    testing::ValuesIn(kValidity),
    [](const testing::TestParamInfo<ValidityCase>& info) {
        std::string name;
        for (const char* p = info.param.locator; *p; ++p)
            name += (*p == ' ') ? '_' : *p;
        return (name.empty() ? std::string("empty") : name) + "_" + std::to_string(info.index);
    });

TEST(LocatorValidity, NonAsciiLettersAreRefused)
{
    // Full Unicode case mapping would turn the sharp s into "SS"; the check must not.
    EXPECT_FALSE(isUsableLocator(QString::fromUtf8("KO50Aß")));
    EXPECT_FALSE(isUsableLocator(QString::fromUtf8("КО50АА"))); // Cyrillic look-alikes
    EXPECT_EQ(normalizedLocator(u"ko50ab"), QStringLiteral("KO50AB"));
}

} // namespace
