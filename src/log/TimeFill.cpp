#include "TimeFill.h"

#include "DateTime.h"
#include "DateTimeText.h"
#include "QsoRecord.h"
#include "RegionalSettings.h"
#include "WorkingTable.h"

#include <algorithm>

namespace {

constexpr qint64 kMinutesPerDay = 24 * 60;

// A written time: the minute it stands for, counted over the days when the record is dated.
struct Written
{
    bool readable = false;
    bool dated = false;
    qint64 minute = 0;
};

Written writtenTime(const QsoRecord& record, const RegionalSettings& regional)
{
    Written w;
    const auto time = DateTimeText::parseTime(record.text(Field::Time), regional);
    if (!time)
        return w;
    w.readable = true;
    qint64 day = 0;
    if (const auto date = record.dateTime(Field::Date)) {
        w.dated = true;
        day = date->date().toJulianDay();
    }
    w.minute = day * kMinutesPerDay + time->hour() * 60 + time->minute();
    return w;
}

bool isUnwritten(const QsoRecord& record) { return record.text(Field::Time).isEmpty(); }

} // namespace

TimeFill::Plan TimeFill::plan(int count, const RecordAt& recordAt, const RegionalSettings& regional)
{
    using Reason = LeftRun::Reason;
    Plan plan;
    int i = 0;
    while (i < count) {
        if (!isUnwritten(recordAt(i))) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < count && isUnwritten(recordAt(i)))
            ++i;
        const int last = i - 1;
        if (first == 0) {
            plan.left.push_back({ first, last, Reason::BeforeFirstTime });
            continue;
        }
        if (i == count) {
            plan.left.push_back({ first, last, Reason::AfterLastTime });
            continue;
        }
        const Written before = writtenTime(recordAt(first - 1), regional);
        const Written after = writtenTime(recordAt(i), regional);
        if (!before.readable || !after.readable) {
            plan.left.push_back({ first, last, Reason::TimeUnreadable });
            continue;
        }
        // A dated and an undated time cannot be compared; they count as going back.
        if (before.dated != after.dated || after.minute < before.minute) {
            plan.left.push_back({ first, last, Reason::TimeGoesBack });
            continue;
        }
        const qint64 span = after.minute - before.minute;
        const qint64 steps = last - first + 2;
        for (int r = first; r <= last; ++r) {
            const qint64 step = r - first + 1;
            // The nearest whole minute of the even spread: never before the time before the
            // run, never after the time after it, and never going back within it.
            const qint64 minute = before.minute + (span * step * 2 + steps) / (steps * 2);
            const qint64 ofDay = minute % kMinutesPerDay;
            Entry entry { r, QTime(static_cast<int>(ofDay / 60), static_cast<int>(ofDay % 60)),
                std::nullopt };
            if (before.dated)
                entry.date = QDate::fromJulianDay(minute / kMinutesPerDay);
            plan.entries.push_back(entry);
        }
    }
    return plan;
}

void TimeFill::apply(QsoRecord& record, const Entry& entry, const RegionalSettings& regional)
{
    record.setText(Field::Time, DateTimeText::formatTime(entry.time, regional));
    if (entry.date)
        record.setDateTime(Field::Date, DateTime::fromDate(*entry.date));
    // As a post computes it: the stored date, or day 0 without one.
    const std::optional<DateTime> date = record.dateTime(Field::Date);
    record.setDateTime(Field::QsoDate,
        date ? DateTime::fromDateAndTime(date->date(), entry.time)
             : DateTime::fromTime(entry.time));
}

TimeFill::Plan TimeFill::plan(const WorkingTable& table)
{
    return plan(
        table.recordCount(), [&table](int i) -> const QsoRecord& { return table.record(i); },
        table.regionalSettings());
}

void TimeFill::apply(WorkingTable& table, const Plan& plan)
{
    // Only the records that get a time are copied and replaced, in one change: a long log is
    // not copied whole, and the change can be undone as one step.
    std::vector<const Entry*> entries;
    for (const Entry& entry : plan.entries)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
        [](const Entry* a, const Entry* b) { return a->record < b->record; });
    std::vector<int> indexes;
    std::vector<QsoRecord> records;
    for (const Entry* entry : entries) {
        if (indexes.empty() || indexes.back() != entry->record) {
            indexes.push_back(entry->record);
            records.push_back(table.record(entry->record));
        }
        apply(records.back(), *entry, table.regionalSettings());
    }
    table.replaceRecordsAt(std::move(indexes), std::move(records));
}
