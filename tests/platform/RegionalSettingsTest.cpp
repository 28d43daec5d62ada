/*
 * Checks that RegionalSettings takes the date order and the separators from a QLocale and builds
 * its input masks and date format from them. Fixed locales are passed in, so the results don't
 * depend on the settings of the machine.
 */
#include "RegionalSettings.h"

#include <gtest/gtest.h>

TEST(RegionalSettings, ReadsOrderAndSeparatorsFromTheLocale)
{
    struct Case
    {
        const char* locale;
        RegionalSettings::DateOrder order;
        char16_t dateSep;
        char16_t timeSep;
        char16_t decimal;
    };
    using O = RegionalSettings::DateOrder;
    // The C row expects day first with dots but a decimal point, a mix none of the other rows has.
    const Case cases[] = {
        { "ru_RU", O::DayMonthYear, u'.', u':', u',' },
        { "en_US", O::MonthDayYear, u'/', u':', u'.' },
        { "de_DE", O::DayMonthYear, u'.', u':', u',' },
        { "ja_JP", O::YearMonthDay, u'/', u':', u'.' },
        { "C", O::DayMonthYear, u'.', u':', u'.' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const auto rs = RegionalSettings::fromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(rs.dateOrder, c.order);
        EXPECT_EQ(rs.dateSeparator, QChar(c.dateSep));
        EXPECT_EQ(rs.timeSeparator, QChar(c.timeSep));
        EXPECT_EQ(rs.decimalSeparator, QChar(c.decimal));
    }
}

TEST(RegionalSettings, MasksKeepTheSeparatorsAndAFourDigitYear)
{
    const auto ru = RegionalSettings::fromLocale(QLocale(QStringLiteral("ru_RU")));
    // In a Qt input mask 9 is a required digit, 0 an optional one, and ";_" sets the blank
    // character. Day and month may thus be short, but the year needs four digits.
    EXPECT_EQ(ru.dateInputMask(), QStringLiteral("00.00.9999;_"));
    EXPECT_EQ(ru.timeInputMask(), QStringLiteral("09:99;_"));
    EXPECT_EQ(ru.dateFormat(), QStringLiteral("dd.MM.yyyy"));
    const auto ja = RegionalSettings::fromLocale(QLocale(QStringLiteral("ja_JP")));
    EXPECT_EQ(ja.dateInputMask(), QStringLiteral("9999/00/00;_"));
}
