/*
 * Walks a log from front to back and appends a LogProblem for a time that is unwritten or earlier
 * than the one before it. The two checks share no state, so either may run first, and both number
 * records from 1.
 */
#include "TimeChecks.h"

#include "DateTime.h"
#include "QsoSource.h"

#include <cmath>

namespace {

QString stamp(const DateTime& value)
{
    return value.date().toString(QStringLiteral("yyyy-MM-dd")) + u' '
        + value.time().toString(QStringLiteral("HH:mm"));
}

} // namespace

namespace TimeChecks {

void unwrittenTimes(const QsoSource& records, std::vector<LogProblem>& problems)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).text(Field::Time).isEmpty())
            problems.push_back({ LogProblem::Kind::TimeMissing, i + 1, 0, {}, {} });
    }
}

void timeOrder(const QsoSource& records, std::vector<LogProblem>& problems)
{
    int lastRecord = 0;
    DateTime last;
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& record = records.at(i);
        if (!record.hasValue(Field::Date) || record.text(Field::Time).isEmpty())
            continue;
        const DateTime at = record.dateTime(Field::QsoDate).value_or(DateTime());
        // From 12:30 back to 12:20 is 10 minutes, OutOfOrder; back to 12:19 is 11, TimeGoesBack.
        if (lastRecord > 0 && at < last) {
            // Whole minutes: the stored values carry the rounding of their day fractions.
            const bool misread
                = std::llround((last.days() - at.days()) * 24 * 60) > kMisreadMinutes;
            problems.push_back(
                { misread ? LogProblem::Kind::TimeGoesBack : LogProblem::Kind::OutOfOrder, i + 1,
                    lastRecord, stamp(at), stamp(last) });
        }
        // A record that went back is still the next one's reference: of 12:00, 14:00, 12:05, 12:06
        // just 12:05 is reported.
        lastRecord = i + 1;
        last = at;
    }
}

} // namespace TimeChecks
