#include "DuplicateFinder.h"

#include "QsoRecord.h"
#include "WorkingTable.h"

#include <cstdlib>

DuplicateFinder::DuplicateFinder(const WorkingTable& log)
{
    m_byKey.reserve(log.recordCount());
    for (int i = 0; i < log.recordCount(); ++i)
        add(log.record(i), i);
}

std::optional<std::pair<QString, qint64>> DuplicateFinder::keyOf(const QsoRecord& record)
{
    const std::optional<DateTime> when = record.dateTime(Field::QsoDate);
    const QString call = record.text(Field::Call).trimmed().toUpper();
    if (!when || call.isEmpty())
        return std::nullopt;
    // Whole minutes from the calendar, so that days before 1899 (negative numbers that count
    // the time forward from the day) compare as well as the others.
    const QDate date = when->date();
    const QTime time = when->time();
    const qint64 minute = date.toJulianDay() * 24 * 60 + time.hour() * 60 + time.minute();
    // A unit separator cannot be typed into a call: the two parts never run together.
    return std::pair { call + QChar(0x1F) + record.text(Field::Band), minute };
}

void DuplicateFinder::add(const QsoRecord& record, int index)
{
    if (auto key = keyOf(record))
        m_byKey[key->first].emplace_back(key->second, index);
}

std::optional<int> DuplicateFinder::find(const QsoRecord& record) const
{
    const auto key = keyOf(record);
    if (!key)
        return std::nullopt;
    const auto it = m_byKey.constFind(key->first);
    if (it == m_byKey.cend())
        return std::nullopt;
    // A call is worked a handful of times on one band: the list is short.
    for (const auto& [minute, index] : *it) {
        if (std::llabs(minute - key->second) <= kWindowMinutes)
            return index;
    }
    return std::nullopt;
}

bool DuplicateFinder::repeats(const QsoRecord& a, const QsoRecord& b)
{
    const auto first = keyOf(a);
    const auto second = keyOf(b);
    return first && second && first->first == second->first
        && std::llabs(first->second - second->second) <= kWindowMinutes;
}
