/*
 * Finds the date span of a log in a single pass over its records.
 */
#include "QsoDateRange.h"

#include "QsoSource.h"

namespace {

DateTime qsoDate(const QsoRecord& record)
{
    return record.dateTime(Field::QsoDate).value_or(DateTime());
}

} // namespace

QsoDateRange QsoDateRange::of(const QsoSource& records)
{
    QsoDateRange range;
    // Without this start value, the default date would remain the minimum for a log whose dates
    // are all later.
    if (records.size() > 0)
        range.earliest = qsoDate(records.at(0));
    for (int i = 0; i < records.size(); ++i) {
        const DateTime when = qsoDate(records.at(i));
        if (when < range.earliest)
            range.earliest = when;
        if (when > range.latest)
            range.latest = when;
    }
    return range;
}
