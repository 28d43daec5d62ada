/*
 * Checks which problems LogCheck::of reports for a log held in memory, and what its summary says
 * about bands and points. The tests build QSO records with qso(), run them through checkOf(), or
 * through LogCheck::of directly for serials per band, and compare the result with expected values
 * made by problem(). Problems are compared as whole vectors, so their order counts as much as
 * their content. Record numbers start at 1, and 0 stands for the station itself. Nothing is shared
 * between tests: each builds its own log.
 */
#include "LogCheck.h"

#include "EdiStatistics.h"
#include "ExportTestSupport.h"
#include "QsoSource.h"
#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using Kind = LogProblem::Kind;

// Has to stay outside the unnamed namespace: googletest finds PrintTo by argument-dependent
// lookup, which searches the namespace of LogProblem and not an unnamed one nested in it.
void PrintTo(const LogProblem& p, std::ostream* os)
{
    *os << "record " << p.record << ": " << p.text().toStdString();
}

namespace {

using ExportTest::at;

// A QSO as the log holds it after the loading rules: the date and the time texts, the QSO
// date-time computed from them.
QsoRecord qso(const char* call,
    const char* band,
    const char* locator,
    int day,
    int hour,
    int minute,
    const char* sent = "")
{
    QsoRecord r = ExportTest::record({ { Field::Call, call }, { Field::Band, band },
        { Field::GridSquare, locator }, { Field::NumberSent, sent } });
    // Both numbers are padded to two digits with zeros, so hour 14 and minute 2 give "14:02".
    r.setText(Field::Time,
        QStringLiteral("%1:%2").arg(hour, 2, 10, QChar(u'0')).arg(minute, 2, 10, QChar(u'0')));
    // Date holds midnight of the day and QsoDate the full moment. They are set separately, so a
    // test can clear one and leave the other in place.
    r.setDateTime(Field::Date, at(2024, 5, day, 0, 0));
    r.setDateTime(Field::QsoDate, at(2024, 5, day, hour, minute));
    return r;
}

RegionalSettings regional() { return RegionalSettings {}; }

// Leaves out the last argument of LogCheck::of, so serials are checked over the whole log and not
// per band. The default station has a usable locator, which keeps station problems out of tests
// about something else.
LogCheck checkOf(const std::vector<QsoRecord>& log, const char* station = "KO85SS")
{
    return LogCheck::of(SpanQsoSource(log), QString::fromLatin1(station), regional());
}

// The arguments follow the order of LogProblem's own values. other is the earlier record that the
// problem refers to, as in a serial sent twice, and stays 0 where there is none.
LogProblem problem(
    Kind kind, int record, int other = 0, const char* value = "", const char* otherValue = "")
{
    return { kind, record, other, QString::fromUtf8(value), QString::fromUtf8(otherValue) };
}

} // namespace

TEST(LogCheck, ACleanOneBandLogHasNoProblemAndTheEdiExportsFigures)
{
    // Two entries look suspicious but must pass: the lower-case locator, and the last QSO, whose
    // clock time 00:12 is below 14:31 but falls on the next day.
    const std::vector<QsoRecord> log {
        qso("UA3XYZ", "144", "KO85TS", 4, 14, 2, "001"),
        qso("RA3DEF", "144", "ko95ab", 4, 14, 10, "002"),
        qso("UR5ABC", "144", "KO50AA", 4, 14, 31, "003"),
        qso("OH1AA", "144", "KP20LE", 5, 0, 12, "004"),
    };
    const LogCheck check = checkOf(log);
    EXPECT_TRUE(check.problems.empty());
    EXPECT_FALSE(check.exportWouldStop());
    EXPECT_EQ(check.summary.qsoCount, 4);
    EXPECT_EQ(check.summary.bands, QStringList { QStringLiteral("144") });
    ASSERT_TRUE(check.summary.scored);

    // The same figures as the EDI export's own pass.
    const EdiStatistics edi = EdiStatistics::of(SpanQsoSource(log), QStringLiteral("KO85SS"));
    const EdiTally& band = edi.bands.front().tally;
    EXPECT_EQ(check.summary.tally.total(1), band.total(1));
    EXPECT_EQ(check.summary.tally.squareCount(), band.squareCount());
    ASSERT_TRUE(check.summary.tally.odx());
    EXPECT_EQ(check.summary.tally.odx()->call, QStringLiteral("OH1AA"));
    EXPECT_EQ(check.summary.tally.odx()->distancePoints, band.odx()->distancePoints);
    // One term per QSO in log order, 1792 in all. Each is the distance in whole kilometres plus
    // one: KO85SS to KO85TS is about 5.2 km, which gives 6.
    EXPECT_EQ(check.summary.tally.total(1), 6 + 85 + 813 + 888);
}

TEST(LogCheck, ListsEveryProblemInRecordOrder)
{
    std::vector<QsoRecord> log {
        qso("UA3XYZ", "144", "KO85TS", 4, 14, 2, "001"),
        qso("RA3DEF", "144", "", 4, 14, 10, "002"),
        qso("UR5ABC", "144", "KO50", 4, 14, 31, "002"),
        qso("ua3xyz", "144", "KO85TS", 4, 14, 20, "005"),
        qso("LY2XX", "432", "KO24PR", 4, 14, 40, "006"),
        qso("OH1AA", "432", "KP20LE", 4, 14, 50, "7a"),
        qso("UA3XYZ", "432", "RR99XX", 4, 15, 0, "008"),
    };
    // Index 5 is record 6. Its QsoDate stays at 14:50, so losing both texts yields TimeMissing and
    // DateMissing but no TimeGoesBack.
    log[5].setText(Field::Time, QString());
    log[5].clear(Field::Date);
    const LogCheck check = checkOf(log);
    // Within one record the locator comes first, then time and date, the duplicate, and the serial
    // last. The serials read 1, 2, 2, 5, 6, 7a, 8: the gap 3 to 4 is reported at the record that
    // sent 5, and 7 counts as skipped at record 7 because "7a" is no number.
    const std::vector<LogProblem> expected {
        problem(Kind::LocatorMissing, 2),
        problem(Kind::LocatorUnusable, 3, 0, "KO50"),
        problem(Kind::SerialSentTwice, 3, 2, "2"),
        problem(Kind::TimeGoesBack, 4, 3, "2024-05-04 14:20", "2024-05-04 14:31"),
        problem(Kind::DuplicateCall, 4, 1, "ua3xyz", "144"),
        problem(Kind::SerialSkipped, 4, 0, "3", "4"),
        problem(Kind::TimeMissing, 6),
        problem(Kind::DateMissing, 6),
        problem(Kind::SerialUnreadable, 6, 0, "7a"),
        problem(Kind::SerialSkipped, 7, 0, "7"),
    };
    EXPECT_EQ(check.problems, expected);
    EXPECT_TRUE(check.exportWouldStop());
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(check.summary.bands, (QStringList { QStringLiteral("144"), QStringLiteral("432") }));
    // UA3XYZ on 432 is no duplicate of UA3XYZ on 144; RR99XX is the longest QSO.
    EXPECT_EQ(check.summary.tally.odx()->locator, QStringLiteral("RR99XX"));
}

TEST(LogCheck, OnlyTheEdiExportsChecksStopAnExport)
{
    const std::vector<std::pair<Kind, bool>> kinds {
        { Kind::StationLocatorMissing, true },
        { Kind::StationLocatorUnusable, true },
        { Kind::LocatorMissing, true },
        { Kind::LocatorUnusable, true },
        { Kind::BandNotForEdi, true },
        { Kind::TimeUnreadable, true },
        { Kind::TimeMissing, true },
        { Kind::DateMissing, false },
        { Kind::DuplicateCall, false },
        { Kind::OutOfOrder, false },
        { Kind::TimeGoesBack, false },
        { Kind::SerialSentTwice, false },
        { Kind::SerialSkipped, false },
        { Kind::SerialUnreadable, false },
    };
    for (const auto& [kind, stops] : kinds) {
        // No log is involved here: the kind alone must decide both the flag and the wording, so
        // the text shown to the user cannot disagree with stopsExport().
        const LogProblem p = problem(kind, 1);
        EXPECT_EQ(p.stopsExport(), stops) << p.text().toStdString();
        EXPECT_EQ(p.text().contains(QStringLiteral("EDI export stops")), stops)
            << p.text().toStdString();
    }

    // A log with only a robot's problems does not stop an export.
    const std::vector<QsoRecord> duplicates {
        qso("UA3XYZ", "144", "KO85TS", 4, 14, 2),
        qso("UA3XYZ", "144", "KO85TS", 4, 14, 5),
    };
    const LogCheck check = checkOf(duplicates);
    // Neither QSO has a sent serial, and empty serials raise no problem, so the duplicate is the
    // only one left.
    ASSERT_EQ(check.problems.size(), 1U);
    EXPECT_FALSE(check.exportWouldStop());
    // The duplicate claims nothing, as in the EDI file.
    EXPECT_EQ(check.summary.tally.qsoCount(), 1);
    EXPECT_EQ(check.summary.tally.total(1), checkOf({ duplicates[0] }).summary.tally.total(1));
}

// Serials that count per band start at 1 on each band: checked per band they are right, over
// the whole log they clash.
TEST(LogCheck, SerialsPerBandAreCheckedOnEachBand)
{
    const std::vector<QsoRecord> log {
        qso("UA3XYZ", "144", "KO85TS", 4, 14, 2, "001"),
        qso("RA3DEF", "432", "KO85TS", 4, 14, 3, "001"),
        qso("UR5ABC", "144", "KO85TS", 4, 14, 4, "002"),
        qso("OH1AA", "432", "KO85TS", 4, 14, 5, "003"),
    };
    // Per band, 144 has 1, 2 and 432 has 1, 3, so only 2 is missing, at record 4. Over the whole
    // log the same serials read 1, 1, 2, 3: no gap, but 1 is sent twice.
    EXPECT_EQ(LogCheck::of(SpanQsoSource(log), QStringLiteral("KO85SS"), regional(), true).problems,
        (std::vector<LogProblem> { problem(Kind::SerialSkipped, 4, 0, "2") }));
    EXPECT_EQ(checkOf(log).problems,
        (std::vector<LogProblem> { problem(Kind::SerialSentTwice, 2, 1, "1") }));
}

// Several bands are several EDI files; only a band the format cannot name stops the export,
// named at its first QSO.
TEST(LogCheck, EveryBandNeedsAnEdiName)
{
    const std::vector<QsoRecord> log {
        qso("UA3XYZ", "144", "KO85TS", 4, 14, 2),
        qso("RA3DEF", "432", "KO85TS", 4, 14, 3),
        qso("UR5ABC", "3.5", "KO85TS", 4, 14, 4),
        qso("OH1AA", "3.5", "KO85TS", 4, 14, 5),
        qso("LY2XX", "1.8", "KO85TS", 4, 14, 6),
    };
    // Record 4 is on 3.5 as well and adds nothing, since that band was already named at record 3.
    const std::vector<LogProblem> expected {
        problem(Kind::BandNotForEdi, 3, 0, "3.5", "'3.5' is not a valid integer value"),
        problem(Kind::BandNotForEdi, 5, 0, "1.8", "'1.8' is not a valid integer value"),
    };
    const LogCheck check = checkOf(log);
    EXPECT_EQ(check.problems, expected);
    EXPECT_TRUE(check.exportWouldStop());
    EXPECT_FALSE(checkOf({ log[0], log[1] }).exportWouldStop());
}

TEST(LogCheck, TheStationsLocatorAndTheBandAreCheckedAsTheEdiExportDoes)
{
    const std::vector<QsoRecord> hf { qso("UA3XYZ", "3.5", "KO85TS", 4, 14, 2) };
    const struct
    {
        const char* station;
        std::vector<LogProblem> expected;
        // Scoring depends on the station's locator and not on the band: the last case is scored
        // although 3.5 has no EDI name.
        bool scored;
    } cases[] = {
        { "",
            { problem(Kind::StationLocatorMissing, 0),
                problem(Kind::BandNotForEdi, 1, 0, "3.5", "'3.5' is not a valid integer value") },
            false },
        { "KO85",
            { problem(Kind::StationLocatorUnusable, 0, 0, "KO85"),
                problem(Kind::BandNotForEdi, 1, 0, "3.5", "'3.5' is not a valid integer value") },
            false },
        { "ko85ss",
            { problem(Kind::BandNotForEdi, 1, 0, "3.5", "'3.5' is not a valid integer value") },
            true },
    };
    for (const auto& c : cases) {
        const LogCheck check = checkOf(hf, c.station);
        EXPECT_EQ(check.problems, c.expected) << c.station;
        EXPECT_EQ(check.summary.scored, c.scored) << c.station;
    }
}

TEST(LogCheck, SerialNumbersAreCheckedFromOneToTheHighestSent)
{
    // Gaps are judged against the whole log: in 1, 2, 6, 3, 4, 5 the later records fill what 6
    // seemed to skip. A log starting at 2 lacks 1, a long gap is one problem holding its first and
    // last number, and zero or negative serials are unreadable.
    const struct
    {
        std::vector<const char*> sent;
        std::vector<LogProblem> expected;
    } cases[] = {
        { { "001", "002", "003" }, {} },
        { { "", "", "" }, {} },
        { { "002", "003" }, { problem(Kind::SerialSkipped, 1, 0, "1") } },
        { { "1", "2", "6", "3", "4", "5" }, {} },
        { { "1", "2", "2", "3" }, { problem(Kind::SerialSentTwice, 3, 2, "2") } },
        { { "1", "0", "-2" },
            { problem(Kind::SerialUnreadable, 2, 0, "0"),
                problem(Kind::SerialUnreadable, 3, 0, "-2") } },
        { { "1", "1000" }, { problem(Kind::SerialSkipped, 2, 0, "2", "999") } },
    };
    for (const auto& c : cases) {
        std::vector<QsoRecord> log;
        for (std::size_t i = 0; i < c.sent.size(); ++i) {
            // Distinct calls and a minute that grows with the index rule out duplicates and time
            // problems, leaving only those about serials. The temporary behind constData() lives
            // until the end of this statement, long enough for qso() to read it.
            log.push_back(qso(QStringLiteral("CALL%1").arg(i).toLatin1().constData(), "144",
                "KO85TS", 4, 14, static_cast<int>(i), c.sent[i]));
        }
        EXPECT_EQ(checkOf(log).problems, c.expected) << c.sent.size();
    }
}
