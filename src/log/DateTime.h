#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <compare>
#include <optional>

// A calendar date and a time of day held as one number of days. Day 0 is 30 December
// 1899, so a value without a date holds only the time of day on that day.
class DateTime
{
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days)
        : m_days(days)
    {
    }

    static DateTime fromDate(const QDate& date);
    static DateTime fromDateAndTime(const QDate& date, const QTime& time);
    static DateTime fromTime(const QTime& time);
    static QDate zeroDate() { return QDate(1899, 12, 30); }

    // The years a log file holds; a date outside them would not read back.
    static constexpr int kFirstFileYear = 1900;
    static constexpr int kLastFileYear = 3999;

    double days() const { return m_days; }

    // The calendar date and the time of day, to the millisecond.
    QDate date() const;
    QTime time() const;
    // The date part alone (the time cut off).
    DateTime dateOnly() const;

    auto operator<=>(const DateTime&) const = default;

private:
    double m_days = 0.0;
};
