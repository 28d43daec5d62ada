#include "DateTime.h"

#include <cmath>

namespace {

constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;

qint64 zeroJulianDay() { return DateTime::zeroDate().toJulianDay(); }

// Whole days and milliseconds of the day, rounded to the millisecond as a whole.
void split(double days, qint64& wholeDays, qint64& ms)
{
    const auto totalMs = static_cast<qint64>(std::llround(days * static_cast<double>(kMsPerDay)));
    wholeDays = totalMs / kMsPerDay;
    ms = totalMs % kMsPerDay;
    if (ms < 0) {
        // Before day 0 the fraction still counts forward from midnight, as the day
        // number counts the date and its absolute fraction the time.
        ms = -ms;
    }
}

} // namespace

DateTime DateTime::fromDate(const QDate& date)
{
    return DateTime(static_cast<double>(date.toJulianDay() - zeroJulianDay()));
}

DateTime DateTime::fromTime(const QTime& time)
{
    return DateTime(static_cast<double>(time.msecsSinceStartOfDay()) / kMsPerDay);
}

DateTime DateTime::fromDateAndTime(const QDate& date, const QTime& time)
{
    const double d = static_cast<double>(date.toJulianDay() - zeroJulianDay());
    const double t = static_cast<double>(time.msecsSinceStartOfDay()) / kMsPerDay;
    return DateTime(d >= 0 ? d + t : d - t);
}

QDate DateTime::date() const
{
    qint64 wholeDays = 0;
    qint64 ms = 0;
    split(m_days, wholeDays, ms);
    return QDate::fromJulianDay(zeroJulianDay() + wholeDays);
}

QTime DateTime::time() const
{
    qint64 wholeDays = 0;
    qint64 ms = 0;
    split(m_days, wholeDays, ms);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

DateTime DateTime::dateOnly() const { return fromDate(date()); }
