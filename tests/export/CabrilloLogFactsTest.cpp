/*
 * Checks the facts drawn from a whole log under a contest's rules: the off times, the claimed
 * score, the common mode and the contest id. Most cases build their QSOs with qso and pass rule
 * lines to factsOf, which makes a template of them, takes its rules and runs CabrilloLogFacts::of
 * over the log. One case loads a shipped template instead, so its expected score also depends on
 * that data file.
 */
#include "CabrilloLogFacts.h"
#include "CabrilloTemplate.h"
#include "CodePage.h"
#include "ExportTestSupport.h"
#include "QsoSource.h"
#include "StationData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::at;
using ExportTest::record;
using OffPeriod = CabrilloLogFacts::OffPeriod;

QsoRecord qso(const char* call,
    const char* band,
    const char* mode,
    const DateTime& when,
    const char* exchange = "",
    const char* locator = "")
{
    // The exchange goes in as one text whose words the rules address by number: in "JOE CT",
    // NUMBERADD/1 is JOE and NUMBERADD/2 is CT.
    QsoRecord r = record({ { Field::Call, call }, { Field::Band, band }, { Field::Mode, mode },
        { Field::NumberAddRcvd, exchange }, { Field::GridSquare, locator } });
    // Date and Time stay unset, so the off times tested here can come from QsoDate alone.
    r.setDateTime(Field::QsoDate, when);
    return r;
}

CabrilloLogFacts factsOf(const std::vector<QsoRecord>& log, const QStringList& rules)
{
    // Lines before "[Contest]" are fields and lines after it are rules. With an empty rules list
    // the section has no keys and the defaults hold, such as a minimum off time of 60 minutes.
    const CabrilloTemplate t = CabrilloTemplate::fromLines(
        QStringList { "CALL:13", "NUMBERADD/1:3", "NUMBERADD/2:3", "[Contest]" } + rules);
    StationData station;
    station.call = QStringLiteral("UA3ABC");
    return CabrilloLogFacts::of(SpanQsoSource(log), t.rules(), station);
}

TEST(CabrilloOffTimes, AreTheGapsOfAtLeastTheMinimum)
{
    const DateTime t0 = at(2024, 3, 30, 12, 0);
    // DateTime counts in days, so a minute is 1/1440. Such fractions are not exact in floating
    // point; the checks below compare calendar dates and clock times, not raw day numbers.
    const auto minutes = [&](int m) { return DateTime(t0.days() + m / 1440.0); };
    const QsoRecord undated = record({ { Field::Call, "K1AR" } });
    // A gap counts when it is at least the minimum: in 0, 60, 65, 200 the steps are 60, 5 and 135
    // minutes, so the first and last are off times. With OffTime=30, 0 to 30 counts, but 30 to 59
    // is 29 minutes and does not. The unordered case holds the same four times and must give the
    // same periods, which needs the QSOs sorted by time first.
    const struct
    {
        const char* name;
        std::vector<int> times; // minutes after t0; -1 a QSO without a date
        QStringList rules;
        std::vector<std::pair<int, int>> off;
    } cases[] = {
        { "no gap", { 0, 10, 59, 100 }, {}, {} },
        { "one gap of exactly the minimum", { 0, 10, 70, 80 }, {}, { { 10, 70 } } },
        { "a gap one minute short", { 0, 59 }, {}, {} },
        { "two gaps", { 0, 60, 65, 200 }, {}, { { 0, 60 }, { 65, 200 } } },
        { "out of time order, as typed from paper", { 200, 0, 65, 60 }, {},
            { { 0, 60 }, { 65, 200 } } },
        { "the contest's own minimum", { 0, 30, 59 }, { "OffTime=30" }, { { 0, 30 } } },
        { "none wanted", { 0, 600 }, { "OffTime=none" }, {} },
        { "a QSO without a date takes no part", { 0, -1, 30 }, {}, {} },
        { "one QSO", { 0 }, {}, {} },
        { "across midnight", { 0, 12 * 60 + 5 }, {}, { { 0, 12 * 60 + 5 } } },
    };
    for (const auto& c : cases) {
        std::vector<QsoRecord> log;
        for (int m : c.times)
            log.push_back(m < 0 ? undated : qso("K1AR", "14", "CW", minutes(m)));
        std::vector<OffPeriod> expected;
        for (const auto& [a, b] : c.off)
            expected.push_back({ minutes(a), minutes(b) });
        const CabrilloLogFacts facts = factsOf(log, c.rules);
        // The loop below indexes offTimes by the expected count, so a shorter result has to end
        // the test here.
        ASSERT_EQ(facts.offTimes.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(facts.offTimes[i].begin.date(), expected[i].begin.date()) << c.name;
            EXPECT_EQ(facts.offTimes[i].begin.time(), expected[i].begin.time()) << c.name;
            EXPECT_EQ(facts.offTimes[i].end.time(), expected[i].end.time()) << c.name;
        }
    }
}

TEST(CabrilloScore, IsThePointsOfTheQsosThatCountTimesTheirMultipliers)
{
    const DateTime t = at(2024, 1, 20, 18, 0);
    // Calls in any case are one station; the multiplier is the exchange's second word.
    const std::vector<QsoRecord> log {
        qso("W1AW", "14", "CW", t, "JOE CT"),
        qso("w1aw", "14", "CW", t, "JOE CT"), // a duplicate per band
        qso("W1AW", "7", "CW", t, "JOE ct"), // the same station on another band
        qso("W1AW", "7", "SSB", t, "JOE CT"), // and another mode
        qso("K6AB", "14", "CW", t, "BOB CA"),
        qso("N5KO", "14", "CW", t, "TREY"), // no location: no multiplier
        qso("VE3XY", "1300", "CW", t, "AL ON"),
    };
    // By band, w1aw on 14 and the SSB QSO on 7 are duplicates, which leaves 5 of 7. With band-mode
    // the SSB QSO counts again, giving 6; over the whole log only four calls remain. "CT" and "ct"
    // must be one multiplier, or the per-log case would be 5 * 4 and not 5 * 3. Without a
    // Multiplier rule the score is the plain sum of points.
    const struct
    {
        const char* name;
        QStringList rules;
        // An empty optional means no score was computed, which differs from a computed score of 0.
        std::optional<qint64> score;
    } cases[] = {
        { "typed: nothing counted", { "Score=typed" }, std::nullopt },
        { "per band, duplicates per band",
            { "Score=computed", "Multiplier=NUMBERADD/2", "MultiplierPer=band" },
            // 5 QSOs (W1AW twice again on 14 and 7); 14: CT CA, 7: CT, 1300: ON = 4
            5 * 4 },
        { "per log", { "Score=computed", "Multiplier=NUMBERADD/2", "MultiplierPer=log" }, 5 * 3 },
        { "duplicates per band and mode", { "Score=computed", "Dupes=band-mode" }, 6 },
        { "duplicates in the whole log", { "Score=computed", "Dupes=log" }, 4 },
        { "no duplicates", { "Score=computed", "Dupes=none" }, 7 },
        { "points by band", { "Score=computed", "Points=2", "Points.1.2G=5", "Dupes=log" },
            2 + 2 + 2 + 5 },
        { "points only, the first word as multiplier",
            { "Score=computed", "Multiplier=NUMBERADD/1", "Dupes=log" },
            // JOE BOB TREY AL
            4 * 4 },
    };
    for (const auto& c : cases) {
        const CabrilloLogFacts facts = factsOf(log, c.rules);
        EXPECT_EQ(facts.score, c.score) << c.name;
    }
}

TEST(CabrilloScore, OfTheShippedVhfTemplateCountsGridSquaresPerBand)
{
    const DateTime t = at(2024, 6, 8, 18, 5);
    // Bands are logged as 430 and 1300 but scored under the Cabrillo names 432 and 1.2G. Only the
    // first four characters of a locator make the square, so FN31pr and FN31xx are one on 144. The
    // FM QSO is a duplicate in spite of its other mode.
    const std::vector<QsoRecord> log {
        qso("W2ABC", "144", "SSB", t, "", "FN31pr"),
        qso("K1XYZ", "144", "SSB", t, "", "FN31xx"), // the same square
        qso("W2ABC", "430", "SSB", t, "", "FN31pr"), // 2 points on 432
        qso("W3DEF", "1300", "CW", t, "", "FM29"), // 3 points on 1.2G
        qso("W2ABC", "144", "FM", t, "", "FN31pr"), // a duplicate on the band
        qso("W4GHI", "144", "SSB", t, "", ""), // no grid: points, no square
    };
    // If the points or the multiplier rule in this data file change, the sum below has to be
    // worked out again.
    const CabrilloTemplate vhf = CabrilloTemplate::load(
        QStringLiteral(SCRIBLOG_SOURCE_DATA "/Cabrillo/ARRL-VHF.txt"), CodePage("windows-1251"));
    const CabrilloLogFacts facts
        = CabrilloLogFacts::of(SpanQsoSource(log), vhf.rules(), StationData());
    // Points 1 + 1 + 2 + 3 + 1 = 8; squares FN31 on 144, FN31 on 432, FM29 on 1.2G = 3.
    EXPECT_EQ(facts.score, 8 * 3);
    EXPECT_EQ(facts.contestId, QStringLiteral("ARRL-VHF-JUN"));
}

TEST(CabrilloLogFacts, TheContestIdFollowsTheModeOfTheWholeLog)
{
    const DateTime t = at(2024, 3, 30, 0, 0);
    // Only CW has an id of its own. PH, a mixed log and an empty log all fall back to the plain
    // Contest key; the last two have an empty mode.
    const QStringList ids { "Contest=CQ-WPX-SSB", "Contest.CW=CQ-WPX-CW" };
    const struct
    {
        const char* name;
        std::vector<QsoRecord> log;
        const char* mode;
        const char* id;
    } cases[] = {
        { "all CW", { qso("A1A", "14", "CW", t), qso("B1B", "7", "CW", t) }, "CW", "CQ-WPX-CW" },
        { "SSB and AM are both PH", { qso("A1A", "14", "SSB", t), qso("B1B", "7", "AM", t) }, "PH",
            "CQ-WPX-SSB" },
        { "modes without a Cabrillo name do not count",
            { qso("A1A", "14", "CW", t), qso("B1B", "7", "PSK31", t) }, "CW", "CQ-WPX-CW" },
        { "mixed", { qso("A1A", "14", "CW", t), qso("B1B", "7", "SSB", t) }, "", "CQ-WPX-SSB" },
        { "empty log", {}, "", "CQ-WPX-SSB" },
    };
    for (const auto& c : cases) {
        const CabrilloLogFacts facts = factsOf(c.log, ids);
        EXPECT_EQ(facts.mode, QString::fromLatin1(c.mode)) << c.name;
        EXPECT_EQ(facts.contestId, QString::fromLatin1(c.id)) << c.name;
    }
}

} // namespace
