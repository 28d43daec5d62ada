/*
 * Pins down the day count behind DateTime and the reading and writing of date and time text. A
 * date and time form one double: whole days from 30 December 1899, with the time of day as the
 * fraction. The parsers return an optional that stays empty when the text is refused, and the case
 * tables mark such input with an invalid QDate or QTime, or with nullopt for minutes.
 */
#include "DateTime.h"
#include "DateTimeText.h"
#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <optional>

TEST(DateTime, DayZeroIsThe30thOfDecember1899)
{
    EXPECT_EQ(DateTime::fromDate(QDate(1899, 12, 30)).days(), 0.0);
    EXPECT_EQ(DateTime::fromDate(QDate(1900, 1, 1)).days(), 2.0);
    EXPECT_EQ(DateTime::fromDate(QDate(2012, 5, 19)).days(), 41048.0);
    const DateTime noon = DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, 0));
    EXPECT_DOUBLE_EQ(noon.days(), 41048.5);
    EXPECT_EQ(noon.date(), QDate(2012, 5, 19));
    EXPECT_EQ(noon.time(), QTime(12, 0));
    EXPECT_EQ(noon.dateOnly().days(), 41048.0);
}

TEST(DateTime, TimeWithoutDateStandsOnDayZero)
{
    const DateTime t = DateTime::fromTime(QTime(9, 5));
    EXPECT_EQ(t.date(), QDate(1899, 12, 30));
    EXPECT_EQ(t.time(), QTime(9, 5));
    const DateTime before = DateTime::fromDateAndTime(QDate(1899, 12, 29), QTime(6, 0));
    // Before day zero the fraction counts away from zero: day -1 at 06:00, a quarter of a day, is
    // -1.25 and not -0.75. Reading it back has to cut toward zero for the date and drop the sign
    // of the fraction for the time.
    EXPECT_DOUBLE_EQ(before.days(), -1.25);
    EXPECT_EQ(before.date(), QDate(1899, 12, 29));
    EXPECT_EQ(before.time(), QTime(6, 0));
}

TEST(DateTimeText, ReadsDatesInTheRegionalOrder)
{
    RegionalSettings dmy;
    RegionalSettings mdy;
    mdy.dateOrder = RegionalSettings::DateOrder::MonthDayYear;
    mdy.dateSeparator = u'/';
    struct Case
    {
        const RegionalSettings* rs;
        const char* text;
        QDate expected; // invalid: refused
    };
    const Case cases[] = {
        { &dmy, "01.06.2012", QDate(2012, 6, 1) },
        { &dmy, " 1. 6.2012", QDate(2012, 6, 1) },
        { &dmy, "29.02.2012", QDate(2012, 2, 29) },
        { &dmy, "29.02.2013", {} },
        { &dmy, "31.04.2012", {} },
        { &dmy, "  .  .    ", {} },
        { &dmy, "", {} },
        { &dmy, "01/06/2012", {} },
        { &dmy, "00.06.2012", {} },
        { &dmy, "01.13.2012", {} },
        { &mdy, "06/01/2012", QDate(2012, 6, 1) },
        { &mdy, "02/30/2012", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = DateTimeText::parseDate(QString::fromLatin1(c.text), *c.rs);
        // A default QDate is invalid, so the expected value also says whether the text is
        // accepted. The optional is read only when it holds a date, as reading an empty one is
        // undefined.
        EXPECT_EQ(d.has_value(), c.expected.isValid());
        if (d) {
            EXPECT_EQ(*d, c.expected);
        }
    }
    EXPECT_EQ(DateTimeText::formatDate(QDate(2012, 6, 1), dmy), QStringLiteral("01.06.2012"));
    EXPECT_EQ(DateTimeText::formatDate(QDate(2012, 6, 1), mdy), QStringLiteral("06/01/2012"));
}

TEST(DateTimeText, ReadsTimesOfDay)
{
    const RegionalSettings rs;
    struct Case
    {
        const char* text;
        QTime expected;
    };
    const Case cases[] = {
        { " 9:05", QTime(9, 5) },
        { "23:59", QTime(23, 59) },
        { "00:00", QTime(0, 0) },
        { "12:34:56", QTime(12, 34, 56) },
        { "24:00", {} },
        { "12:60", {} },
        { "12:30:60", {} },
        { "  :  ", {} },
        { "", {} },
        { "9", {} },
        { "12.30", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = DateTimeText::parseTime(QString::fromLatin1(c.text), rs);
        // QTime(0, 0) is valid while a default QTime is not, so midnight is told apart from a
        // refusal.
        EXPECT_EQ(t.has_value(), c.expected.isValid());
        if (t) {
            EXPECT_EQ(*t, c.expected);
        }
    }
    // Seconds are cut off when a time is written.
    EXPECT_EQ(DateTimeText::formatTime(QTime(9, 5, 30), rs), QStringLiteral("09:05"));
}

TEST(DateTimeText, ReadsMinutesTypedAlone)
{
    const RegionalSettings rs;
    struct Case
    {
        const char* text;
        std::optional<int> minutes;
    };
    // One or two digits pass, also with one separator and blanks behind them. A digit after the
    // separator makes it a whole or half-typed time, which is no shorthand.
    const Case cases[] = {
        { "5", 5 },
        { "45", 45 },
        { "05", 5 },
        { "99", 99 }, // whether the minutes exist is the rule's business
        { " 5:  ", 5 }, // as the masked cell hands them over
        { "5 :  ", 5 },
        { "45:  ", 45 },
        { "", std::nullopt },
        { "  :  ", std::nullopt },
        { "123", std::nullopt },
        { "12:3 ", std::nullopt },
        { "12:34", std::nullopt },
        { " 1: 2", std::nullopt },
        { "4a", std::nullopt },
        { "45::", std::nullopt },
        { "45.", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeText::minuteShorthand(QString::fromLatin1(c.text), rs), c.minutes)
            << '"' << c.text << '"';
}

TEST(DateTimeText, CombinesDateAndTimeWithDayZeroAndMidnightForEmptyParts)
{
    const RegionalSettings rs;
    EXPECT_EQ(
        DateTimeText::combine(QStringLiteral("19.05.2012"), QStringLiteral("12:34"), rs)->days(),
        DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, 34)).days());
    EXPECT_EQ(
        DateTimeText::combine(QString(), QStringLiteral("09:05"), rs)->date(), QDate(1899, 12, 30));
    EXPECT_EQ(
        DateTimeText::combine(QStringLiteral("19.05.2012"), QString(), rs)->time(), QTime(0, 0));
    // Empty parts have defaults, but a part whose text does not read leaves the whole result
    // empty.
    EXPECT_FALSE(DateTimeText::combine(QStringLiteral("19.05.2012"), QStringLiteral("xx"), rs));
}
