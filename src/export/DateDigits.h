#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <string>

// Dates and times written into export lines digit by digit, in a pattern of QDate's letters:
// yyyy, yy, MM, dd, HH, mm, ss and separators that are not letters. It gives what
// QDate::toString gives for the same pattern, without a locale; outside the years 1000 to
// 9999, and for a pattern with anything else in it, QDate::toString itself is asked.
class DateDigits
{
public:
    explicit DateDigits(const QString& pattern);

    void append(std::string& out, const QDate& date, const QTime& time = QTime(0, 0)) const;

    // Year, month and day of a valid date in the Gregorian calendar (days to civil, after
    // Howard Hinnant): the same as QDate::getDate from year 1 on, at a fraction of its cost.
    static void civilDate(const QDate& date, int& y, int& m, int& d);

private:
    QString m_pattern;
    std::string m_utf8;
    bool m_plain = true;
    bool m_hasTime = false;
    bool m_hasDate = false;
};
