/*
 * Runs small logs built in memory through the EDI writer and the classes that count for it. Writer
 * tests send the records into a byte sink and compare the result with a golden file, or let the
 * write fail and compare the reason of the error. Statistics tests check a whole log at once, with
 * points, squares and duplicates worked out per band. The tally and the marks can also take QSOs
 * back, so their tests add and remove step by step and check the state in between.
 */
#include "EdiWriter.h"
#include "AppError.h"
#include "CodePage.h"
#include "ExportTestSupport.h"
#include "QsoSource.h"
#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::at;
using ExportTest::record;

// The Cyrillic texts go in as UTF-8 and leave through the windows-1251 code page that writeLog
// passes. The default locator is in lower case, so tests that keep it also cover a station locator
// typed that way.
StationData station(const char* locator = "ko85ts")
{
    StationData s;
    s.call = QStringLiteral("UA3ABC");
    s.locator = QString::fromLatin1(locator);
    s.name = QString::fromUtf8("Иван Петров");
    s.address = QString::fromUtf8("ул. Ленина 1");
    s.zipCode = QStringLiteral("101000");
    s.city = QString::fromUtf8("Москва");
    s.country = QString::fromUtf8("Россия");
    s.email = QStringLiteral("ua3abc@example.org");
    s.equipment = QStringLiteral("IC-9700");
    return s;
}

// Fixed separators keep the output independent of the machine. The colon fits the times given to
// qso(), such as "09:05".
RegionalSettings regional()
{
    RegionalSettings rs;
    rs.timeSeparator = u':';
    rs.decimalSeparator = u'.';
    return rs;
}

// The time is stored as the text it was given, while the date is parsed and stored as a value.
// That lets a test hand over an unreadable time such as "25:99", which then fails in the writer
// and not here. One report serves as both sent and received.
QsoRecord qso(const char* date,
    const char* time,
    const char* call,
    const char* locator,
    const char* mode,
    const char* rst,
    const char* sent,
    const char* rcvd,
    const char* band)
{
    QsoRecord r
        = record({ { Field::Call, call }, { Field::GridSquare, locator }, { Field::Mode, mode },
            { Field::RstSent, rst }, { Field::RstRcvd, rst }, { Field::NumberSent, sent },
            { Field::NumberRcvd, rcvd }, { Field::Band, band }, { Field::Time, time } });
    const QDate d = QDate::fromString(QString::fromLatin1(date), QStringLiteral("dd.MM.yyyy"));
    r.setDateTime(Field::Date, DateTime::fromDate(d));
    return r;
}

QByteArray writeLog(const std::vector<QsoRecord>& log,
    const EdiOptions& options,
    const StationData& s = station(),
    const RegionalSettings& rs = regional())
{
    ByteArraySink sink;
    EdiWriter::write(sink, SpanQsoSource(log), CodePage("windows-1251"), rs, s, options);
    return sink.bytes();
}

// The bytes are thrown away, only the failure counts. A write that succeeds returns a text that no
// expected message equals, so a check that has stopped working shows up as a mismatch.
QString errorOf(const std::vector<QsoRecord>& log, const StationData& s = station())
{
    try {
        writeLog(log, EdiOptions(), s);
    } catch (const AppError& e) {
        return e.reason();
    }
    return QStringLiteral("(no error)");
}

// Sent numbers 7 and 1234, a QSO at the station's own locator, a duplicate call in another
// case, and two squares that differ only in case; the station locator typed in lower case.
std::vector<QsoRecord> twoMeterLog()
{
    return {
        qso("13.12.2010", "09:05", "UA3ABC", "KO85TS", "CW", "599", "7", "12", "144"),
        qso("13.12.2010", "09:10", "RA3XYZ", "KO91AB", "SSB", "59", "1234", "3", "144"),
        qso("13.12.2010", "09:15", "ua3abc", "KO85UT", "CW", "599", "8", "13", "144"),
        qso("13.12.2010", "09:20", "UA1AAA", "ko91cd", "FM", "59", "9", "100", "144"),
    };
}

TEST(EdiWriter, TwoMeterLogMatchesTheGoldenFile)
{
    EdiOptions o;
    o.contestName = QString::fromUtf8("Полевой день");
    o.begin = QDate(2010, 12, 13);
    o.end = QDate(2010, 12, 13);
    o.category = QStringLiteral("SINGLE");
    const QByteArray expected = TestFiles::readBytes(ExportTest::fixture("edi_144.edi"));
    // An empty expected text would say nothing about the writer, so the test stops before
    // comparing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(writeLog(twoMeterLog(), o), expected);
}

// The 430 label with band factor 2: the points and totals doubled, the ODX distance not.
TEST(EdiWriter, BandFactorTwoOn430MatchesTheGoldenFile)
{
    EdiOptions o;
    o.contestName = QStringLiteral("FD");
    // The log runs over midnight, with its last QSO at 02:00 on the second day, so begin and end
    // differ here.
    o.begin = QDate(2011, 6, 4);
    o.end = QDate(2011, 6, 5);
    o.bandFactor = 2;
    const std::vector<QsoRecord> log {
        qso("04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "430"),
        qso("04.06.2011", "14:30", "RA3XYZ", "KO91AB", "CW", "599", "2", "17", "430"),
        qso("05.06.2011", "02:00", "SP2XYZ", "KO04AA", "AM", "59", "3", "1", "430"),
    };
    const QByteArray expected = TestFiles::readBytes(ExportTest::fixture("edi_430_factor2.edi"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(writeLog(log, o, station("KO85TS")), expected);
}

TEST(EdiWriter, GigahertzBandLineHasADecimalCommaWhateverTheRegionalSeparator)
{
    RegionalSettings comma = regional();
    comma.decimalSeparator = u',';
    const std::vector<QsoRecord> log { qso(
        "13.12.2010", "09:05", "UA3ABC", "KO85TS", "CW", "599", "1", "1", "1300") };
    const QByteArray underComma = writeLog(log, EdiOptions(), station(), comma);
    // The line breaks on both sides pin the whole line, not just a part of it. The second check
    // then asks for identical files under both separators, so no other line of this log may follow
    // the regional setting either.
    EXPECT_TRUE(underComma.contains("\r\nPBand=1,3 GHz\r\n"));
    EXPECT_EQ(writeLog(log, EdiOptions(), station(), regional()), underComma);
}

// The name is used unchanged as the GoogleTest name, so it must consist of letters and digits and
// be unique in the table.
struct CheckCase
{
    const char* name;
    std::vector<QsoRecord> log;
    const char* stationLocator;
    const char* message;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

std::vector<CheckCase> checkCases()
{
    // Date, time, mode, reports and numbers are fixed to values that can be written, so only the
    // call, locator or band of a row can cause its error.
    const auto ok = [](const char* call, const char* locator, const char* band) {
        return qso("13.12.2010", "09:05", call, locator, "CW", "599", "1", "1", band);
    };
    // Messages count QSOs from 1. The rows also pin the order of the checks: with a bad band in
    // QSO 2 and no locator in QSO 3, the locator is reported, so all locators are checked before
    // any band. Among several unusable bands, the one met first is named at its first QSO. ZZ85TS
    // has the right length, but its first pair goes beyond the letter R. An empty log has an empty
    // band label, which fails as a number.
    return {
        { "MissingLocatorNamesTheRecord", { ok("A1A", "KO85TS", "144"), ok("B1B", "", "144") },
            "KO85TS", "No locator in QSO 2" },
        { "FiveCharacterLocator", { ok("A1A", "KO85T", "144") }, "KO85TS",
            "The locator of QSO 1 is not a six-character locator: KO85T" },
        { "LocatorOutsideTheAlphabet",
            { ok("A1A", "KO85TS", "144"), ok("A1A", "KO85TS", "144"), ok("B1B", "ZZ85TS", "144") },
            "KO85TS", "The locator of QSO 3 is not a six-character locator: ZZ85TS" },
        { "BandWithoutAnEdiNameAmongOthers",
            { ok("A1A", "KO85TS", "144"), ok("B1B", "KO85TS", "144"), ok("C1C", "KO85TS", "3.5") },
            "KO85TS", "Band 3.5 cannot be written as an EDI band (QSO 3)" },
        { "TheFirstBandWithoutAnEdiNameIsNamedAtItsFirstQso",
            { ok("A1A", "KO85TS", "144"), ok("B1B", "KO85TS", "1.8"), ok("C1C", "KO85TS", "3.5"),
                ok("D1D", "KO85TS", "1.8") },
            "KO85TS", "Band 1.8 cannot be written as an EDI band (QSO 2)" },
        { "LocatorCheckComesBeforeTheBandCheck",
            { ok("A1A", "KO85TS", "144"), ok("B1B", "KO85TS", "3.5"), ok("C1C", "", "3.5") },
            "KO85TS", "No locator in QSO 3" },
        { "EmptyStationLocator", { ok("A1A", "KO85TS", "144") }, "",
            "The station has no locator in the options (field Locator)" },
        { "UnusableStationLocator", { ok("A1A", "KO85TS", "144") }, "KO85",
            "The station locator in the options (field Locator) is not a six-character locator: "
            "KO85" },
        { "HfLabelIsNotAWholeNumber", { ok("A1A", "KO85TS", "3.5") }, "KO85TS",
            "Band 3.5 cannot be written as an EDI band (QSO 1)" },
        { "EmptyLogHasNoBand", {}, "KO85TS", "'' is not a valid integer value" },
        { "TimeThatDoesNotRead",
            { ok("A1A", "KO85TS", "144"),
                qso("13.12.2010", "25:99", "B1B", "KO85TS", "CW", "599", "1", "1", "144") },
            "KO85TS", "QSO 2: '25:99' is not a valid time" },
    };
}

class EdiCheck : public testing::TestWithParam<CheckCase>
{
};

// The whole message is compared, so a change of wording in the writer needs the same change in the
// table.
TEST_P(EdiCheck, StopsWithItsMessage)
{
    const CheckCase& c = GetParam();
    EXPECT_EQ(errorOf(c.log, station(c.stationLocator)), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(Logs,
    EdiCheck,
    testing::ValuesIn(checkCases()),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The duplicate ua3abc (7 points at KO85UT) is written but claims nothing.
TEST(EdiStatistics, CountsScoresAndTheLongestQso)
{
    const std::vector<QsoRecord> log = twoMeterLog();
    const EdiStatistics stats = EdiStatistics::of(SpanQsoSource(log), QStringLiteral("KO85TS"));
    EXPECT_EQ(stats.qsoCount, 4);
    ASSERT_EQ(stats.bands.size(), std::size_t(1));
    const EdiBand& band = stats.bands.front();
    EXPECT_EQ(band.label, QStringLiteral("144"));
    // The band counts the QSOs that are written, 4, while its tally counts the 3 that score,
    // without the duplicate.
    EXPECT_EQ(band.qsoCount, 4);
    EXPECT_EQ(band.tally.qsoCount(), 3);
    // The QSO at the station's own locator has distance 0 and still earns 1 point, RA3XYZ earns
    // 525 and UA1AAA 516. That makes 1042, and 3126 with a band factor of 3 in the next check.
    EXPECT_EQ(band.tally.distancePointSum(), 1 + 525 + 516);
    EXPECT_EQ(band.tally.total(3), 3 * (1 + 525 + 516));
    // The squares are KO85 and KO91. The lower-case ko91cd belongs to KO91 and opens nothing new.
    EXPECT_EQ(band.tally.squareCount(), 2);
    // The lines below read through the optional, so an empty one has to end the test.
    ASSERT_TRUE(band.tally.odx().has_value());
    EXPECT_EQ(band.tally.odx()->call, QStringLiteral("RA3XYZ"));
    EXPECT_EQ(band.tally.odx()->distancePoints, 525);
    // One entry per QSO in log order. The last is 0 because RA3XYZ had already opened KO91.
    const std::vector<std::uint8_t> marks { EdiMarks::NewSquare, EdiMarks::NewSquare,
        EdiMarks::Duplicate, 0 };
    EXPECT_EQ(stats.marks, marks);
}

// Each band is counted on its own, in the order its first QSO comes; a call repeats only on
// its own band, and an "N" mark is given exactly once per square of the band.
TEST(EdiStatistics, EachBandHasItsOwnCountsMarksAndLongestQso)
{
    const std::vector<QsoRecord> log {
        qso("04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "432"),
        qso("04.06.2011", "14:05", "UR5ABC", "KN88LS", "SSB", "59", "1", "6", "144"),
        qso("04.06.2011", "14:10", "ur5abc", "kn88ls", "SSB", "59", "2", "7", "144"),
        qso("04.06.2011", "14:15", "RA3XYZ", "kn88aa", "CW", "599", "3", "8", "144"),
        qso("04.06.2011", "14:20", "RA3XYZ", "KO91AB", "CW", "599", "2", "9", "432"),
        qso("04.06.2011", "14:25", "SP2XYZ", "KO04AA", "CW", "599", "3", "1", "432"),
        qso("04.06.2011", "14:30", "sp2xyz", "JO94AA", "CW", "599", "4", "2", "432"),
    };
    const EdiStatistics stats = EdiStatistics::of(SpanQsoSource(log), QStringLiteral("KO85TS"));
    ASSERT_EQ(stats.bands.size(), std::size_t(2));
    EXPECT_EQ(stats.bands[0].label, QStringLiteral("432"));
    EXPECT_EQ(stats.bands[1].label, QStringLiteral("144"));
    // Gives for each QSO the index of its band in stats.bands: 0 is 432, which comes first in the
    // log, and 1 is 144.
    EXPECT_EQ(stats.bandOf, (std::vector<int> { 0, 1, 1, 1, 0, 0, 0 }));
    using M = EdiMarks::Mark;
    // UR5ABC is new again on 144 and opens KN88 there a second time, because the 432 QSO does not
    // count for that band. RA3XYZ at kn88aa gets no mark, as the square is already taken on 144.
    // The last QSO is marked only as a duplicate, although JO94 had not been worked on 432.
    const std::vector<std::uint8_t> marks { M::NewSquare, M::NewSquare, M::Duplicate, 0,
        M::NewSquare, M::NewSquare, M::Duplicate };
    EXPECT_EQ(stats.marks, marks);
    EXPECT_EQ(stats.bands[0].qsoCount, 4);
    EXPECT_EQ(stats.bands[0].tally.qsoCount(), 3);
    // KN88, KO91 and KO04. JO94 is left out because its only QSO is a duplicate.
    EXPECT_EQ(stats.bands[0].tally.squareCount(), 3);
    EXPECT_EQ(stats.bands[1].qsoCount, 3);
    EXPECT_EQ(stats.bands[1].tally.qsoCount(), 2);
    EXPECT_EQ(stats.bands[1].tally.squareCount(), 1);
    // The duplicate SP2XYZ at JO94AA is farther than any QSO of the band, and no ODX.
    EXPECT_EQ(stats.bands[0].tally.odx()->call, QStringLiteral("SP2XYZ"));
    EXPECT_EQ(stats.bands[0].tally.odx()->locator, QStringLiteral("KO04AA"));
}

TEST(EdiStatistics, EarlierQsoKeepsTheOdxOnATie)
{
    // The locators differ only in case, so both QSOs have the same points. A later QSO must have
    // more points, not equal ones, to take over the ODX.
    const std::vector<QsoRecord> log {
        qso("13.12.2010", "09:05", "FIRST", "KO91AB", "CW", "599", "1", "1", "144"),
        qso("13.12.2010", "09:06", "SECOND", "ko91ab", "CW", "599", "2", "1", "144"),
    };
    const EdiStatistics stats = EdiStatistics::of(SpanQsoSource(log), QStringLiteral("KO85TS"));
    EXPECT_EQ(stats.bands.front().tally.odx()->call, QStringLiteral("FIRST"));
}

TEST(EdiScoring, DistancePointsCutTheFractionAndAddOne)
{
    // The two locators are one degree of latitude apart, about 111.2 km: cut to 111, plus 1, gives
    // 112. Two equal locators give 0 plus 1.
    EXPECT_EQ(ediDistancePoints(u"KO50AA", u"KO51AA"), 112);
    EXPECT_EQ(ediDistancePoints(u"KO85TS", u"KO85TS"), 1);
    EXPECT_EQ(ediDistancePoints(u"ko50aa", u"KO51AA"), 112);
    EXPECT_EQ(ediQsoPoints(112, 2), 224);
    // A large band factor does not overflow the points of a long QSO.
    EXPECT_EQ(ediQsoPoints(20011, 1000000), 20011000000LL);
}

// What a live view does: QSOs come and go one at a time. Every step must give what a full
// recount of the remaining QSOs gives.
TEST(EdiTally, FollowsInsertsAndDeletesLikeAFullRecount)
{
    struct Qso
    {
        QString call;
        QString locator;
        // Gives the place of the QSO in the log, which need not be the order of insertion. E1E and
        // F1F share a locator and tie on points, so the lower key decides which one holds the ODX.
        qint64 key;
    };
    const std::vector<Qso> all {
        { "A1A", "KO91AB", 0 },
        { "B1B", "KO85TS", 1 },
        { "C1C", "ko91ab", 2 },
        { "D1D", "KN88LS", 3 },
        { "E1E", "KO04AA", 4 },
        { "F1F", "KO04AA", 5 },
    };
    // Builds a new tally by adding alone, in key order, so the reference never depends on
    // remove().
    const auto recount = [&](const std::vector<bool>& present) {
        EdiTally t;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (present[i])
                t.add(all[i].call, all[i].locator, ediDistancePoints(u"KO85TS", all[i].locator),
                    all[i].key);
        }
        return t;
    };
    // C1C comes in after E1E although its key is lower. Removing E1E must pass the ODX to F1F at
    // the same locator, and removing F1F later must bring it back to D1D. When A1A goes, KO91 must
    // stay counted, because C1C still holds it. The last step empties the tally.
    const std::vector<std::pair<bool, int>> steps { { true, 0 }, { true, 1 }, { true, 4 },
        { true, 2 }, { true, 5 }, { false, 4 }, { true, 3 }, { false, 0 }, { false, 5 },
        { true, 4 }, { false, 1 }, { false, 2 }, { false, 3 }, { false, 4 } };
    EdiTally live;
    std::vector<bool> present(all.size(), false);
    for (const auto& [insert, i] : steps) {
        const Qso& q = all[static_cast<std::size_t>(i)];
        // The tally is handed the points and does not work them out, so a removal passes the same
        // call, locator, points and key as the insert did.
        const int points = ediDistancePoints(u"KO85TS", q.locator);
        if (insert)
            live.add(q.call, q.locator, points, q.key);
        else
            live.remove(q.call, q.locator, points, q.key);
        present[static_cast<std::size_t>(i)] = insert;
        const EdiTally full = recount(present);
        EXPECT_EQ(live.qsoCount(), full.qsoCount());
        EXPECT_EQ(live.distancePointSum(), full.distancePointSum());
        EXPECT_EQ(live.squareCount(), full.squareCount());
        // Presence is compared first, since the calls and points can be read only when both sides
        // have an ODX.
        EXPECT_EQ(live.odx().has_value(), full.odx().has_value());
        if (live.odx() && full.odx()) {
            EXPECT_EQ(live.odx()->call, full.odx()->call);
            EXPECT_EQ(live.odx()->distancePoints, full.odx()->distancePoints);
        }
    }
    EXPECT_EQ(live.qsoCount(), 0);
    EXPECT_FALSE(live.odx().has_value());
}

TEST(EdiMarks, DuplicateAndNewSquareFromTheEarlierQsos)
{
    EdiMarks marks;
    EXPECT_EQ(marks.duplicateMark(u"UA3ABC"), QString());
    // The mark is asked for with the four-character square, while add() and remove() take the full
    // locator. Asking records nothing: the square stays new until a QSO is added.
    EXPECT_EQ(marks.NewSquareMark(u"KO85"), QStringLiteral("N"));
    marks.add(u"UA3ABC", u"KO85TS");
    EXPECT_EQ(marks.duplicateMark(u"ua3abc"), QStringLiteral("D"));
    EXPECT_EQ(marks.NewSquareMark(u"KO85"), QString());
    // The square count takes "ko85" for "KO85", and so does the mark.
    EXPECT_EQ(marks.NewSquareMark(u"ko85"), QString());
    EXPECT_EQ(marks.NewSquareMark(u"KO86"), QStringLiteral("N"));
    // The same call and square are now held by two QSOs. Removing one must leave both marks as
    // they are, which needs a count and not just a set of what was seen. They change back only
    // with the second removal, here with the call in the other case.
    marks.add(u"UA3ABC", u"KO85UT");
    marks.remove(u"UA3ABC", u"KO85TS");
    EXPECT_EQ(marks.duplicateMark(u"UA3ABC"), QStringLiteral("D"));
    EXPECT_EQ(marks.NewSquareMark(u"KO85"), QString());
    marks.remove(u"ua3abc", u"KO85UT");
    EXPECT_EQ(marks.duplicateMark(u"UA3ABC"), QString());
    EXPECT_EQ(marks.NewSquareMark(u"KO85"), QStringLiteral("N"));
}

TEST(EdiWriter, NameWithoutExtensionGetsEdi)
{
    // The ending is added only where there is none. An extension chosen by the user stays, even if
    // it is not edi.
    EXPECT_EQ(EdiWriter::fileName("/home/op/FD"), QStringLiteral("/home/op/FD.edi"));
    EXPECT_EQ(EdiWriter::fileName("/home/op/FD.txt"), QStringLiteral("/home/op/FD.txt"));
}

TEST(EdiWriter, EveryBandOfSeveralGetsItsLabelInTheFileName)
{
    EdiStatistics one;
    one.bands.resize(1);
    one.bands[0].label = QStringLiteral("144");
    EdiStatistics two = one;
    two.bands.resize(2);
    two.bands[1].label = QStringLiteral("1300");
    // With a single band the chosen name stays as it is. With several, the label goes in front of
    // the extension, and edi is added if there is none. The dot in the directory fd.2024 must not
    // be taken for an extension, so "log" in it becomes log-144.edi. The rows hold references to
    // the statistics, so one and two have to be complete before the table is read.
    const struct
    {
        const char* chosen;
        const EdiStatistics& statistics;
        QStringList names;
    } cases[] = {
        { "/home/op/UA3ABC-P.edi", one, { "/home/op/UA3ABC-P.edi" } },
        { "/home/op/UA3ABC-P.edi", two,
            { "/home/op/UA3ABC-P-144.edi", "/home/op/UA3ABC-P-1300.edi" } },
        { "/home/op/fd", two, { "/home/op/fd-144.edi", "/home/op/fd-1300.edi" } },
        { "/home/op/fd.2024/log.txt", two,
            { "/home/op/fd.2024/log-144.txt", "/home/op/fd.2024/log-1300.txt" } },
        { "/home/op/fd.2024/log", two,
            { "/home/op/fd.2024/log-144.edi", "/home/op/fd.2024/log-1300.edi" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EdiWriter::bandFileNames(QString::fromLatin1(c.chosen), c.statistics), c.names)
            << c.chosen;
}

} // namespace
