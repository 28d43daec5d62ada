#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

// The user's regional settings as the log needs them: the order of day, month and year
// in a short date, the date and time separators and the decimal separator.
struct RegionalSettings
{
    enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

    DateOrder dateOrder = DateOrder::DayMonthYear;
    QChar dateSeparator = u'.';
    QChar timeSeparator = u':';
    QChar decimalSeparator = u'.';

    // Read from the locale's short date and time formats. A short date format that is not
    // numeric (the C locale's "d MMM yyyy") gives day.month.year.
    static RegionalSettings fromLocale(const QLocale& locale = QLocale());

    // Date as text: two-digit day and month and a four-digit year, in the locale's order.
    QString dateFormat() const;
    // Input mask of a date cell for QLineEdit: optional day and month digits, a required
    // four-digit year, the separators fixed.
    QString dateInputMask() const;
    // Input mask of a time cell: an optional and a required hour digit, two minute digits.
    QString timeInputMask() const;
};
