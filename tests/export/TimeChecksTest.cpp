/*
 * Runs the unwritten-time check and the time-order check over short logs and compares all the
 * problems they report, then checks how two problems made by hand read and whether they stop an
 * export. A log is a list of time strings; timed() makes a record of each, and a SpanQsoSource
 * hands the records to the checks. Both checks add to one vector, so the order of the calls
 * decides the order of the expected problems.
 */
#include "TimeChecks.h"

#include "ExportTestSupport.h"
#include "QsoSource.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using Kind = LogProblem::Kind;

namespace {

// "23:58" on 4 May 2024, "+00:03" on the day after, "" left unwritten, "-" without a date.
QsoRecord timed(const char* text)
{
    QString t = QString::fromLatin1(text);
    QsoRecord r = ExportTest::record({ { Field::Call, "UA3ABC" }, { Field::Band, "144" } });
    if (t == u"-") {
        r.setText(Field::Time, QStringLiteral("12:00"));
        // Day zero stands for no date. The time text is written all the same, so the
        // unwritten-time check has nothing to report and the order check alone decides.
        r.setDateTime(Field::QsoDate, ExportTest::at(1899, 12, 30, 12, 0));
        return r;
    }
    int day = 4;
    if (t.startsWith(u'+')) {
        day = 5;
        t = t.mid(1);
    }
    r.setDateTime(Field::Date, ExportTest::at(2024, 5, day, 0, 0));
    if (t.isEmpty()) {
        // Midnight without a Time text is the same moment as a QSO made at 00:00, so the empty
        // text alone marks the time as unwritten.
        r.setDateTime(Field::QsoDate, ExportTest::at(2024, 5, day, 0, 0));
        return r;
    }
    r.setText(Field::Time, t);
    r.setDateTime(
        Field::QsoDate, ExportTest::at(2024, 5, day, t.left(2).toInt(), t.mid(3).toInt()));
    return r;
}

struct Case
{
    const char* name;
    std::vector<const char*> log;
    // Kind, record, earlier record.
    std::vector<std::tuple<Kind, int, int>> expected;
};

} // namespace

TEST(TimeChecks, UnwrittenTimesAndTimesGoingBack)
{
    // Records count from 1, and 0 means no earlier record. The limit is 10 minutes: 12:20 to 12:10
    // is out of order, 12:20 to 12:09 goes back. In the log with a gap, 12:15 is compared with
    // 12:30 of record 2, since record 3 has no time.
    const Case cases[] = {
        { "in order", { "12:00", "12:00", "12:05" }, {} },
        { "a small step back is out of order", { "12:00", "12:05", "12:01" },
            { { Kind::OutOfOrder, 3, 2 } } },
        { "ten minutes back is still out of order", { "12:00", "12:20", "12:10" },
            { { Kind::OutOfOrder, 3, 2 } } },
        { "eleven minutes back goes back", { "12:00", "12:20", "12:09" },
            { { Kind::TimeGoesBack, 3, 2 } } },
        { "an hour misread", { "14:05", "14:10", "13:12", "14:15" },
            { { Kind::TimeGoesBack, 3, 2 } } },
        { "past midnight is forward", { "23:58", "+00:03" }, {} },
        { "an unwritten time is its own problem, not midnight going back",
            { "12:00", "", "", "12:10" },
            { { Kind::TimeMissing, 2, 0 }, { Kind::TimeMissing, 3, 0 } } },
        { "the step back is measured from the last written time", { "12:00", "12:30", "", "12:15" },
            { { Kind::TimeMissing, 3, 0 }, { Kind::TimeGoesBack, 4, 2 } } },
        { "a QSO without a date is passed over", { "12:00", "-", "12:01" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QsoRecord> log;
        for (const char* t : c.log)
            log.push_back(timed(t));
        std::vector<LogProblem> problems;
        TimeChecks::unwrittenTimes(SpanQsoSource(log), problems);
        TimeChecks::timeOrder(SpanQsoSource(log), problems);
        std::vector<std::tuple<Kind, int, int>> got;
        for (const LogProblem& p : problems)
            got.emplace_back(p.kind, p.record, p.otherRecord);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(TimeChecks, AnUnwrittenTimeStopsTheEdiExportAndSaysHowToFillIt)
{
    const LogProblem missing { Kind::TimeMissing, 3, 0, {}, {} };
    EXPECT_TRUE(missing.stopsExport());
    EXPECT_EQ(missing.text(),
        QStringLiteral("no time (fill-times gives it one); the EDI export stops here"));
    const LogProblem back { Kind::TimeGoesBack, 3, 2, QStringLiteral("2024-05-04 13:12"),
        "2024-05-04 14:10" };
    EXPECT_FALSE(back.stopsExport());
    EXPECT_EQ(back.text(),
        QStringLiteral("2024-05-04 13:12 goes back more than 10 minutes from 2024-05-04 14:10 of "
                       "record 2: a misread time?"));
}
