/*
 * Checks how TimeFill gives times to records that lack one, using short logs written as text. Each
 * case is turned into records, TimeFill::plan works out the entries and the runs it leaves alone,
 * and TimeFill::apply writes the entries into the log. The result is turned back into the same
 * notation and compared. A second test looks at the QSO date that apply sets along with the time.
 */
#include "TimeFill.h"

#include "DateTime.h"
#include "QsoRecord.h"
#include "QtPrinters.h"
#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Reason = TimeFill::LeftRun::Reason;

// A record as a paper log gives it: "19.05 12:00", "19.05" (the time left unwritten), "12:00"
// (no date) or "" (neither).
QsoRecord written(const char* text)
{
    QsoRecord r;
    QString s = QString::fromLatin1(text);
    // The dot in third place tells a date from a time such as "12:00". Only the day is read; month
    // and year are fixed at May 2012, so a case must stay within that month.
    if (s.size() >= 5 && s[2] == u'.') {
        const QDate date(2012, 5, s.left(2).toInt());
        r.setDateTime(Field::Date, DateTime::fromDate(date));
        // Skips the date and the space after it. For "19.05" alone this is past the end and gives
        // an empty string, so no time is set.
        s = s.mid(6);
    }
    // Stored as text, so that a time that can't be read, such as "25:00", stays in the record as
    // written.
    if (!s.isEmpty())
        r.setText(Field::Time, s);
    return r;
}

// A record after filling, in the same notation: "20.05 00:10".
QString shown(const QsoRecord& r)
{
    QString out;
    if (const auto date = r.dateTime(Field::Date))
        out = date->date().toString(QStringLiteral("dd.MM")) + u' ';
    // Trimming drops the space after the date when there is no time, so an unfilled record reads
    // "19.05" again.
    return (out + r.text(Field::Time)).trimmed();
}

// filled needs one text for each record of log, as the loop below reads both by the same index. A
// run in left gives its first and last record, both included: { 0, 1 } is two records.
struct Case
{
    const char* name;
    std::vector<const char*> log;
    std::vector<const char*> filled;
    std::vector<TimeFill::LeftRun> left;
};

TEST(TimeFill, RunsOfUnwrittenTimesAreSpreadBetweenTheWrittenOnes)
{
    // The gap is divided into one more step than there are records to fill, and each time is
    // rounded to the nearest minute, halves upwards. From 12:00 to 12:10 with three records a step
    // is 2.5 minutes: 12:02:30 gives 12:03, then 12:05, and 12:07:30 gives 12:08.
    const Case cases[] = {
        { "a run in the middle", { "19.05 12:00", "19.05", "19.05", "19.05 12:09" },
            { "19.05 12:00", "19.05 12:03", "19.05 12:06", "19.05 12:09" }, {} },
        { "an uneven spread, nearest whole minutes",
            { "19.05 12:00", "19.05", "19.05", "19.05", "19.05 12:10" },
            { "19.05 12:00", "19.05 12:03", "19.05 12:05", "19.05 12:08", "19.05 12:10" }, {} },
        { "more QSOs than minutes never go back",
            { "19.05 12:00", "19.05", "19.05", "19.05", "19.05 12:01" },
            { "19.05 12:00", "19.05 12:00", "19.05 12:01", "19.05 12:01", "19.05 12:01" }, {} },
        { "the same time on both sides", { "19.05 12:00", "19.05", "19.05 12:00" },
            { "19.05 12:00", "19.05 12:00", "19.05 12:00" }, {} },
        { "a run at the start is left", { "19.05", "19.05", "19.05 12:00", "19.05", "19.05 12:10" },
            { "19.05", "19.05", "19.05 12:00", "19.05 12:05", "19.05 12:10" },
            { { 0, 1, Reason::BeforeFirstTime } } },
        { "a run at the end is left", { "19.05 12:00", "19.05", "19.05" },
            { "19.05 12:00", "19.05", "19.05" }, { { 1, 2, Reason::AfterLastTime } } },
        { "past midnight the date follows", { "19.05 23:50", "19.05", "19.05", "20.05 00:20" },
            { "19.05 23:50", "20.05 00:00", "20.05 00:10", "20.05 00:20" }, {} },
        { "a record without a date gets the date of its time", { "19.05 23:40", "", "20.05 00:20" },
            { "19.05 23:40", "20.05 00:00", "20.05 00:20" }, {} },
        { "a written time that goes back leaves its run, the others are filled",
            { "19.05 12:30", "19.05", "19.05 12:10", "19.05", "19.05 12:20" },
            { "19.05 12:30", "19.05", "19.05 12:10", "19.05 12:15", "19.05 12:20" },
            { { 1, 1, Reason::TimeGoesBack } } },
        { "a time that does not read leaves its run",
            { "19.05 12:00", "19.05 25:00", "19.05", "19.05 12:10" },
            { "19.05 12:00", "19.05 25:00", "19.05", "19.05 12:10" },
            { { 2, 2, Reason::TimeUnreadable } } },
        { "a log without dates", { "12:00", "", "12:04" }, { "12:00", "12:02", "12:04" }, {} },
        { "no time at all", { "19.05", "19.05" }, { "19.05", "19.05" },
            { { 0, 1, Reason::BeforeFirstTime } } },
        { "nothing to fill", { "19.05 12:00", "19.05 12:01" }, { "19.05 12:00", "19.05 12:01" },
            {} },
    };
    const RegionalSettings regional;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QsoRecord> log;
        for (const char* r : c.log)
            log.push_back(written(r));
        // The lambda names its return type because it would otherwise return a copy of each
        // record. The plan is complete before apply changes the log it was made from.
        const TimeFill::Plan plan = TimeFill::plan(
            static_cast<int>(log.size()), [&log](int i) -> const QsoRecord& { return log[i]; },
            regional);
        EXPECT_EQ(plan.left, c.left);
        // Records in a left run have no entry, so they must come out as they went in.
        for (const TimeFill::Entry& entry : plan.entries)
            TimeFill::apply(log[static_cast<std::size_t>(entry.record)], entry, regional);
        std::vector<QString> got;
        std::vector<QString> expected;
        for (std::size_t i = 0; i < log.size(); ++i) {
            got.push_back(shown(log[i]));
            expected.push_back(QString::fromLatin1(c.filled[i]));
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(TimeFill, AFilledRecordGetsTheQsoDateAPostWouldGiveIt)
{
    std::vector<QsoRecord> log { written("19.05 23:50"), written("19.05"), written("20.05 00:10") };
    const RegionalSettings regional;
    const TimeFill::Plan plan = TimeFill::plan(
        3, [&log](int i) -> const QsoRecord& { return log[i]; }, regional);
    ASSERT_EQ(plan.entries.size(), 1U);
    // Halfway between 23:50 and 00:10 is midnight, which belongs to the next day, so the written
    // 19 May gives way to 20 May.
    EXPECT_EQ(plan.entries[0], (TimeFill::Entry { 1, QTime(0, 0), QDate(2012, 5, 20) }));
    TimeFill::apply(log[1], plan.entries[0], regional);
    EXPECT_EQ(log[1].dateTime(Field::QsoDate),
        DateTime::fromDateAndTime(QDate(2012, 5, 20), QTime(0, 0)));

    // Without a date the QSO date is the time on day 0, as for a posted record.
    QsoRecord undated = written("");
    TimeFill::apply(undated, { 0, QTime(12, 2), std::nullopt }, regional);
    EXPECT_EQ(undated.dateTime(Field::QsoDate), DateTime::fromTime(QTime(12, 2)));
    // The day 0 in the QSO date must not turn up as a date of the record.
    EXPECT_FALSE(undated.hasValue(Field::Date));
}

} // namespace
