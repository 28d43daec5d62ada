#pragma once

#include "DateTime.h"

#include <QString>
#include <QStringView>

#include <optional>

// When a contest runs, as its rules state it year after year: "last weekend Mar 0000 48h" (the
// last full weekend of March, from Saturday 00:00 UTC for 48 hours), "3 weekend Mar 1200 24h",
// "1 Sat May 1300 18h". A full weekend is a Saturday whose Sunday is in the same month; the
// n-th weekday counts that weekday alone. The hours run from the start, which is inside the
// period and the end is not.
class ContestPeriod
{
public:
    struct Span
    {
        DateTime begin;
        DateTime end; // the first minute after the period
        bool operator==(const Span&) const = default;
    };

    // Nothing when the text does not read.
    static std::optional<ContestPeriod> parse(QStringView text);

    // The period in a year; nothing in a year whose month lacks the day (a fourth full
    // weekend of February can be missing).
    std::optional<Span> in(int year) const;
    QString text() const;

private:
    int m_ordinal = 1; // 1 to 4, or 0 for the last
    bool m_weekend = false;
    int m_weekday = 6; // Qt's numbering, Monday 1 to Sunday 7
    int m_month = 1;
    int m_startMinute = 0; // of the day, UTC
    int m_hours = 24;
};
