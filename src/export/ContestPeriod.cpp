/*
 * Turns a five-word rule into numbers, and those numbers into the UTC begin and end for a given
 * year. parse hands out an object only after each word has passed its check, so in and text index
 * the name tables and build times without checking again. text writes the five words back in the
 * tables' spelling, which parse reads to the same rule.
 */
#include "ContestPeriod.h"

#include "Conversions.h"

#include <QStringList>

#include <array>

namespace {

constexpr std::array<const char*, 12> kMonths { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
    "Aug", "Sep", "Oct", "Nov", "Dec" };
constexpr std::array<const char*, 7> kDays { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };

template <std::size_t N> int indexOf(const std::array<const char*, N>& names, QStringView text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text.compare(QLatin1StringView(names[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// False for an empty text, so a lone "h" is refused as a length.
bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

} // namespace

std::optional<ContestPeriod> ContestPeriod::parse(QStringView text)
{
    const QList<QStringView> parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 5)
        return std::nullopt;
    ContestPeriod p;
    if (parts[0].compare(u"last", Qt::CaseInsensitive) == 0) {
        p.m_ordinal = 0;
    } else if (parts[0].size() == 1 && parts[0][0] >= u'1' && parts[0][0] <= u'4') {
        p.m_ordinal = parts[0][0].unicode() - u'0';
    } else {
        return std::nullopt;
    }
    // A weekend is kept as its Saturday plus a flag; in needs the flag to drop a Saturday whose
    // Sunday is in the next month.
    if (parts[1].compare(u"weekend", Qt::CaseInsensitive) == 0) {
        p.m_weekend = true;
        p.m_weekday = 6;
    } else {
        const int day = indexOf(kDays, parts[1]);
        if (day < 0)
            return std::nullopt;
        p.m_weekday = day + 1;
    }
    const int month = indexOf(kMonths, parts[2]);
    if (month < 0)
        return std::nullopt;
    p.m_month = month + 1;
    const QStringView start = parts[3];
    // The digit check comes before toInt, which would take a sign: "+100" also has four
    // characters.
    if (start.size() != 4 || !allDigits(start))
        return std::nullopt;
    const int hour = start.left(2).toInt();
    const int minute = start.mid(2).toInt();
    if (hour > 23 || minute > 59)
        return std::nullopt;
    p.m_startMinute = hour * 60 + minute;
    const QStringView hours = parts[4];
    if (!hours.endsWith(u'h', Qt::CaseInsensitive) || !allDigits(hours.chopped(1)))
        return std::nullopt;
    // A number too large for an int gives nothing here; the rest must lie between 1 and 336 hours,
    // two weeks.
    const std::optional<int> count = parseStrictInt(hours.chopped(1));
    if (!count || *count < 1 || *count > 24 * 14)
        return std::nullopt;
    p.m_hours = *count;
    return p;
}

std::optional<ContestPeriod::Span> ContestPeriod::in(int year) const
{
    // The days of the month that qualify, first to last.
    QList<QDate> days;
    const QDate first(year, m_month, 1);
    // Ends when the month changes. An invalid first day, as in year 0, has month 0, so the loop
    // never runs and the result is nothing.
    for (QDate d = first; d.month() == m_month; d = d.addDays(1)) {
        if (d.dayOfWeek() != m_weekday)
            continue;
        if (m_weekend && d.addDays(1).month() != m_month)
            continue;
        days << d;
    }
    // In February 2026 the Saturdays are 7, 14, 21 and 28, but the 28th is followed by 1 March:
    // three weekends remain and ordinal 4 gives nothing.
    if (days.isEmpty() || m_ordinal > days.size())
        return std::nullopt;
    const QDate day = m_ordinal == 0 ? days.last() : days.at(m_ordinal - 1);
    const QDateTime begin(day, QTime(m_startMinute / 60, m_startMinute % 60), Qt::UTC);
    // The end may fall on a later date: 13:00 plus 18 hours is 07:00 the next day.
    const QDateTime end = begin.addSecs(static_cast<qint64>(m_hours) * 3600);
    return Span { DateTime::fromDateAndTime(begin.date(), begin.time()),
        DateTime::fromDateAndTime(end.date(), end.time()) };
}

QString ContestPeriod::text() const
{
    return QStringLiteral("%1 %2 %3 %4%5 %6h")
        .arg(m_ordinal == 0 ? QStringLiteral("last") : QString::number(m_ordinal),
            m_weekend ? QStringLiteral("weekend")
                      : QString::fromLatin1(kDays[static_cast<std::size_t>(m_weekday - 1)]),
            QString::fromLatin1(kMonths[static_cast<std::size_t>(m_month - 1)]))
        .arg(m_startMinute / 60, 2, 10, QChar(u'0'))
        .arg(m_startMinute % 60, 2, 10, QChar(u'0'))
        .arg(m_hours);
}
