/*
 * Holds LiveFigures, which keeps a log's duplicates, new squares, points and longest QSOs up to
 * date, against other ways to the same numbers: a plain recomputation, the file the EDI writer
 * makes, records entered one at a time, and a pass made at once. Edits go through a WorkingTable
 * that has the figures as observer, and the figures read the records back through a QsoSource. The
 * last tests stop the pass over a long log at a gate on its own thread, and a further thread opens
 * the gate while the test waits.
 */
#include "LiveFigures.h"

#include "CodePage.h"
#include "EdiWriter.h"
#include "ExportTestSupport.h"
#include "Locator.h"
#include "QsoSource.h"
#include "RegionalSettings.h"
#include "TableQsoSource.h"
#include "WorkingTable.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <ostream>
#include <thread>
#include <vector>

namespace {

const QString kStation = QStringLiteral("KO85TS");

// The day, time, reports and numbers are the same for every QSO, so the figures can differ by
// call, locator and band alone.
QsoRecord qso(const char* call, const char* locator, const char* band = "144")
{
    QsoRecord r = ExportTest::record(
        { { Field::Call, call }, { Field::GridSquare, locator }, { Field::Band, band },
            { Field::Mode, "CW" }, { Field::Time, "10:00" }, { Field::RstSent, "599" },
            { Field::RstRcvd, "599" }, { Field::NumberSent, "1" }, { Field::NumberRcvd, "1" } });
    r.setDateTime(Field::Date, DateTime::fromDate(QDate(2024, 5, 4)));
    return r;
}

// The figures worked out from their definitions, record by record against every earlier one:
// slow, and independent of the incremental bookkeeping. A QSO that repeats a call on its band
// claims nothing: no count, no points, no square, no longest QSO.
struct Reference
{
    std::vector<LiveFigures::Marks> marks;
    // The index of the first record on the same band with the same call, or -1.
    std::vector<int> earlierSameCall;
    std::map<QString, LiveFigures::BandFigures> bands;

    static Reference of(const QsoSource& log, const QString& station)
    {
        Reference ref;
        // An unusable station locator leaves the whole log unscored, while QSOs are still counted
        // and duplicates still found.
        const bool scores = isUsableLocator(station);
        std::map<QString, QSet<QString>> squares;
        for (int i = 0; i < log.size(); ++i) {
            const QsoRecord& r = log.at(i);
            const QString band = r.text(Field::Band);
            const QString locator = r.text(Field::GridSquare);
            const bool usable = scores && isUsableLocator(locator);
            LiveFigures::Marks m;
            int earlier = -1;
            bool squareSeen = false;
            // The loop does not stop at the first match of the call, since a later record may
            // still hold the square.
            for (int j = 0; j < i; ++j) {
                const QsoRecord& e = log.at(j);
                if (e.text(Field::Band) != band)
                    continue;
                // The test earlier < 0 keeps the first match: of three QSOs with one call the
                // third points at the first, not the second.
                if (earlier < 0
                    && e.text(Field::Call).compare(r.text(Field::Call), Qt::CaseInsensitive) == 0)
                    earlier = j;
                const QString other = e.text(Field::GridSquare);
                // A duplicate claims no square, so it does not take one from a later QSO: RA3XYZ
                // in KO91, ra3xyz in IO91, then G4XYZ in IO91 leaves the square new for G4XYZ. The
                // mark of j is already final, as j < i.
                if (!ref.marks[static_cast<std::size_t>(j)].duplicate && isUsableLocator(other)
                    && other.left(4).compare(locator.left(4), Qt::CaseInsensitive) == 0)
                    squareSeen = true;
            }
            m.duplicate = earlier >= 0;
            m.newSquare = usable && !m.duplicate && !squareSeen;
            // operator[] makes the entry, so a band is listed even when its QSOs have no usable
            // locator and its points stay 0.
            LiveFigures::BandFigures& b = ref.bands[band];
            if (m.duplicate) {
                // 0 says scored but claiming nothing, -1 says the distance could not be worked
                // out.
                m.distancePoints = usable ? 0 : -1;
            } else {
                ++b.qsoCount;
            }
            if (usable && !m.duplicate) {
                // The kilometres are cut to a whole number and 1 is added: 524 and a fraction
                // gives 525, and a QSO within the station's own locator gives 1.
                m.distancePoints = static_cast<int>(LocatorDistance(
                                       normalizedLocator(station), normalizedLocator(locator)))
                    + 1;
                b.points += m.distancePoints;
                squares[band].insert(locator.left(4).toUpper());
                // Strictly greater, so that the earlier of two equally long QSOs stays.
                if (!b.odx || m.distancePoints > b.odx->distancePoints)
                    b.odx = EdiOdx { r.text(Field::Call), locator, m.distancePoints };
            }
            b.squareCount = static_cast<int>(squares[band].size());
            ref.marks.push_back(m);
            ref.earlierSameCall.push_back(earlier);
        }
        return ref;
    }
};

void expectSame(const LiveFigures& live, const Reference& ref, const std::string& where)
{
    SCOPED_TRACE(where);
    // ASSERT leaves this function alone, before the loops index past the shorter of the two; the
    // calling test goes on.
    ASSERT_EQ(live.recordCount(), static_cast<int>(ref.marks.size()));
    for (int i = 0; i < live.recordCount(); ++i) {
        const LiveFigures::Marks got = live.marks(i);
        const LiveFigures::Marks& want = ref.marks[static_cast<std::size_t>(i)];
        EXPECT_EQ(got.duplicate, want.duplicate) << "record " << i;
        EXPECT_EQ(got.newSquare, want.newSquare) << "record " << i;
        EXPECT_EQ(got.distancePoints, want.distancePoints) << "record " << i;
        EXPECT_EQ(live.earlierSameCall(i), ref.earlierSameCall[static_cast<std::size_t>(i)])
            << "record " << i;
    }
    QStringList bands;
    for (const auto& [name, want] : ref.bands) {
        bands << name;
        const LiveFigures::BandFigures got = live.band(name);
        EXPECT_EQ(got.qsoCount, want.qsoCount) << "band " << name.toStdString();
        EXPECT_EQ(got.squareCount, want.squareCount) << "band " << name.toStdString();
        EXPECT_EQ(got.points, want.points) << "band " << name.toStdString();
        ASSERT_EQ(got.odx.has_value(), want.odx.has_value()) << "band " << name.toStdString();
        if (want.odx) {
            EXPECT_EQ(got.odx->call, want.odx->call) << "band " << name.toStdString();
            EXPECT_EQ(got.odx->locator, want.odx->locator);
            EXPECT_EQ(got.odx->distancePoints, want.odx->distancePoints);
        }
    }
    QStringList liveBands = live.bands();
    liveBands.sort();
    bands.sort();
    EXPECT_EQ(liveBands, bands);
}

// One change of the log as the window makes it, through the working table.
struct Step
{
    const char* what;
    // An ASSERT inside returns from this function and not from the test, so the caller asks
    // HasFatalFailure() after each step.
    std::function<void(WorkingTable&)> apply;
};

void setFields(WorkingTable& t, const QsoRecord& r)
{
    for (Field f : { Field::Call, Field::GridSquare, Field::Band, Field::Mode, Field::Time })
        t.setText(f, r.text(f));
}

// The step keeps the pointers, not the text, so call, locator and band must be string literals or
// live as long as the step.
Step append(const char* call, const char* locator, const char* band = "144")
{
    return { "append", [=](WorkingTable& t) {
                ASSERT_TRUE(t.append());
                setFields(t, qso(call, locator, band));
                ASSERT_TRUE(t.post());
            } };
}

Step insertAt(int row, const char* call, const char* locator, const char* band = "144")
{
    return { "insert", [=](WorkingTable& t) {
                ASSERT_TRUE(t.moveTo(row));
                ASSERT_TRUE(t.insert());
                setFields(t, qso(call, locator, band));
                ASSERT_TRUE(t.post());
            } };
}

Step edit(int row, Field field, const char* text)
{
    return { "edit", [=](WorkingTable& t) {
                ASSERT_TRUE(t.moveTo(row));
                t.setText(field, QString::fromUtf8(text));
                ASSERT_TRUE(t.post());
            } };
}

Step deleteAt(int row)
{
    return { "delete", [=](WorkingTable& t) {
                ASSERT_TRUE(t.moveTo(row));
                ASSERT_TRUE(t.deleteCurrent());
            } };
}

Step deleteRows(QList<int> rows)
{
    return { "delete rows", [=](WorkingTable& t) { t.deleteRows(rows); } };
}

Step open(std::vector<QsoRecord> records)
{
    return { "open", [=](WorkingTable& t) { t.replaceRecords(records); } };
}

struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// Rows 0 to 3: four calls, three squares, since KO91CD lies in the square that KO91AB opened. The
// row numbers in the sequences build on this.
std::vector<Step> startLog()
{
    return { append("UA3ABC", "KO85TS"), append("RA3XYZ", "KO91AB"), append("UA1AAA", "KP40AA"),
        append("RK3DEF", "KO91CD") };
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Sequence> sequences()
{
    // Row 0 is UA3ABC, so every UA3ABC put in at row 1 is a duplicate of it. Every R1X goes in
    // before the earlier ones, so it becomes the first of its call and of the square KO91, and the
    // previous one turns into a duplicate.
    std::vector<Step> manyInsertsAtOnePlace = startLog();
    // Each insert halves the room between two order keys until it runs out.
    for (int i = 0; i < 30; ++i)
        manyInsertsAtOnePlace.push_back(insertAt(1, i % 2 ? "UA3ABC" : "R1X", "KO91AB"));
    // Twelve calls and squares, each again later; then the first twelve rows go at once, the
    // longest QSO among them: every key's first record is taken out in one event.
    std::vector<Step> firstsOfManyKeys;
    const char* calls[]
        = { "A1A", "B1B", "C1C", "D1D", "E1E", "F1F", "G1G", "H1H", "I1I", "J1J", "K1K", "L1L" };
    const char* squares[] = { "KO85TS", "KO91AB", "KP40AA", "JO62AA", "KN88LS", "KO04AA", "LO11AA",
        "KO95AB", "KO50AA", "KO51AA", "IO91WM", "KO80AA" };
    // The second round pairs the calls with the squares in reverse: A1A comes again in KO80AA, B1B
    // in IO91WM and L1L in KO85TS. All twelve are duplicates then and claim nothing.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 12; ++i)
            firstsOfManyKeys.push_back(append(calls[i], round == 0 ? squares[i] : squares[11 - i]));
    }
    // Now the second twelve become the first of their calls and open all twelve squares, and the
    // longest QSO passes from K1K to B1B, both in IO91WM.
    firstsOfManyKeys.push_back(deleteRows({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    firstsOfManyKeys.push_back(deleteAt(0));
    // In AFarDuplicateTakesThePlaceOfTheFirstWhenItGoes, ra3xyz is row 4, a duplicate of row 1,
    // and G4XYZ at row 5 opens IO91. Deleting row 1 makes ra3xyz row 3, the first of its call, and
    // the square passes to it from G4XYZ. Changing row 0 to RA3XYZ makes it a duplicate again, and
    // the square goes back.
    return {
        { "DeleteTheFirstsOfManyKeysAtOnce", firstsOfManyKeys },
        { "AppendDuplicatesAndNewSquares",
            startLog() + std::vector { append("ua3abc", "KO91EF"), append("UA3ABC", "ko91gh") } },
        { "EditTheCallIntoADuplicate",
            startLog() + std::vector { edit(2, Field::Call, "ra3xyz") } },
        { "EditTheCallOutOfADuplicate",
            startLog()
                + std::vector { append("RA3XYZ", "KO85TS"), edit(4, Field::Call, "RA3XYY") } },
        { "EditTheFirstOfTwoSoTheSecondIsFirst",
            startLog()
                + std::vector { append("RA3XYZ", "KO91AB"), edit(1, Field::Call, "RZ3ZZZ") } },
        { "DeleteTheEarlierDuplicate",
            startLog() + std::vector { append("RA3XYZ", "KO91XX"), deleteAt(1) } },
        // The duplicate is the farthest QSO and opens a square: it claims neither until the
        // first QSO of its call goes, and then both.
        { "AFarDuplicateTakesThePlaceOfTheFirstWhenItGoes",
            startLog()
                + std::vector { append("ra3xyz", "IO91WM"), append("G4XYZ", "io91aa"), deleteAt(1),
                    edit(0, Field::Call, "RA3XYZ") } },
        { "DeleteSeveralRowsAtOnce",
            startLog()
                + std::vector { append("UA3ABC", "KO91AB"), append("RA3XYZ", "KP40AB"),
                    deleteRows({ 0, 2, 4 }) } },
        { "ChangeTheBand",
            startLog()
                + std::vector { append("UA3ABC", "KO91AB"), edit(0, Field::Band, "432"),
                    edit(4, Field::Band, "432"), edit(0, Field::Band, "144") } },
        { "EditTheLocatorIntoAndOutOfASquare",
            startLog()
                + std::vector { edit(3, Field::GridSquare, "KP40ZZ"),
                    edit(2, Field::GridSquare, "KO85AA") } },
        { "InsertBeforeTheFirstOfACall",
            startLog()
                + std::vector { insertAt(0, "RA3XYZ", "KO91AB"), insertAt(2, "ua1aaa", "") } },
        { "ManyInsertsAtOnePlace", manyInsertsAtOnePlace },
        { "UnusableLocatorsAreNotScored",
            std::vector { append("A1A", "KO85"), append("B1B", "ZZ99AA"), append("C1C", ""),
                append("D1D", "KO85TS"), edit(0, Field::GridSquare, "KO85TT") } },
        { "OpenAnotherLog",
            startLog()
                + std::vector { open({ qso("DL1AA", "JO62AA"), qso("dl1aa", "JO62AB", "432"),
                                    qso("DL1AA", "JO62AC", "432"), qso("OK1XX", "jo70aa", "432") }),
                    append("OK1XX", "JO70AB", "432"), deleteAt(0) } },
        { "EmptyTheLogAndStartAgain",
            startLog() + std::vector { Step { "empty", [](WorkingTable& t) { t.emptyTable(); } } }
                + std::vector { append("UA3ABC", "KO85TS") } },
    };
}

class LiveFiguresEdits : public testing::TestWithParam<Sequence>
{
};

TEST_P(LiveFiguresEdits, EqualAFullRecomputationAfterEveryStep)
{
    WorkingTable table;
    const TableQsoSource log(table);
    LiveFigures live(log);
    live.setStationLocator(kStation);
    table.addObserver(&live);
    int changes = 0;
    // Set after the station locator, so changes counts what the steps cause.
    live.setChangedHandler([&changes] { ++changes; });

    int number = 0;
    for (const Step& step : GetParam().steps) {
        const int before = changes;
        step.apply(table);
        if (HasFatalFailure())
            return;
        const std::string where = "step " + std::to_string(++number) + " (" + step.what + ")";
        // A step may report more than once, but it has to report at least once.
        EXPECT_GT(changes, before) << where;
        expectSame(live, Reference::of(log, kStation), where);
        // The same records taken in by a single pass: if this agrees with the reference and the
        // figures above do not, the trouble lies in following the change.
        LiveFigures fresh(log);
        fresh.setStationLocator(kStation);
        expectSame(fresh, Reference::of(log, kStation), where + ", recomputed");
    }
    table.removeObserver(&live);
}

INSTANTIATE_TEST_SUITE_P(Sequences,
    LiveFiguresEdits,
    testing::ValuesIn(sequences()),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// What the EDI export writes for a log: the totals of its header and the marks and points of
// its QSO lines.
struct EdiFile
{
    int qsoCount = 0;
    qint64 total = 0;
    int squares = 0;
    QString odx;
    std::vector<QStringList> qsoLines;

    static EdiFile of(const std::vector<QsoRecord>& log)
    {
        StationData station;
        station.call = QStringLiteral("UA3ABC");
        station.locator = kStation;
        RegionalSettings regional;
        regional.timeSeparator = u':';
        regional.decimalSeparator = u'.';
        ByteArraySink sink;
        EdiWriter::write(
            sink, SpanQsoSource(log), CodePage("windows-1251"), regional, station, EdiOptions());
        EdiFile file;
        // True between the [QSORecords line and the [END line, neither of which is itself kept as
        // a QSO line.
        bool inQsos = false;
        // Reading the bytes back as Latin-1 gives one character for each byte, and the parts
        // compared here are plain ASCII.
        for (const QString& line :
            QString::fromLatin1(sink.bytes()).split(QStringLiteral("\r\n"))) {
            const QString value = line.section(u'=', 1);
            if (line.startsWith(QStringLiteral("CQSOs=")))
                file.qsoCount = value.section(u';', 0, 0).toInt();
            else if (line.startsWith(QStringLiteral("CQSOP=")))
                file.total = value.toLongLong();
            else if (line.startsWith(QStringLiteral("CWWLs=")))
                file.squares = value.section(u';', 0, 0).toInt();
            else if (line.startsWith(QStringLiteral("CODXC=")))
                file.odx = value;
            else if (line.startsWith(QStringLiteral("[QSORecords")))
                inQsos = true;
            else if (line.startsWith(QStringLiteral("[END")))
                inQsos = false;
            else if (inQsos)
                file.qsoLines.push_back(line.split(u';'));
        }
        return file;
    }
};

struct OneBandLog
{
    const char* name;
    // One band and at least one QSO: the test asks for the band of log.front() and compares it
    // with the whole file.
    std::vector<QsoRecord> log;
};

void PrintTo(const OneBandLog& l, std::ostream* os) { *os << l.name; }

class LiveFiguresMatchEdi : public testing::TestWithParam<OneBandLog>
{
};

TEST_P(LiveFiguresMatchEdi, NumberForNumber)
{
    const std::vector<QsoRecord>& log = GetParam().log;
    const EdiFile edi = EdiFile::of(log);
    const SpanQsoSource source(log);
    LiveFigures live(source);
    live.setStationLocator(kStation);

    const LiveFigures::BandFigures band = live.band(log.front().text(Field::Band));
    EXPECT_EQ(band.qsoCount, edi.qsoCount);
    EXPECT_EQ(band.points, edi.total);
    EXPECT_EQ(band.squareCount, edi.squares);
    ASSERT_TRUE(band.odx.has_value());
    // The file gives the distance in kilometres, the points less 1.
    EXPECT_EQ(QStringLiteral("%1;%2;%3")
                  .arg(band.odx->call, band.odx->locator)
                  .arg(band.odx->distancePoints - 1),
        edi.odx);
    // A duplicate has its line in the file too, though it claims nothing, so there is one line for
    // each record.
    ASSERT_EQ(edi.qsoLines.size(), log.size());
    for (int i = 0; i < live.recordCount(); ++i) {
        const QStringList& line = edi.qsoLines[static_cast<std::size_t>(i)];
        // Field 10 holds the points, 12 the N of a new square and 14 the D of a duplicate; the
        // three checks below would read past the list if a line were shorter.
        ASSERT_EQ(line.size(), 15) << "QSO line " << i + 1;
        const LiveFigures::Marks m = live.marks(i);
        EXPECT_EQ(QString::number(m.distancePoints), line[10]) << "QSO line " << i + 1;
        EXPECT_EQ(m.newSquare ? QStringLiteral("N") : QString(), line[12]) << "QSO line " << i + 1;
        EXPECT_EQ(m.duplicate ? QStringLiteral("D") : QString(), line[14]) << "QSO line " << i + 1;
    }
}

// By hand: the second log counts 3 QSOs and 2 squares, as ua3abc is a duplicate and ko91cd falls
// in KO91. The last one counts 5 QSOs in 5 squares, as dl1aa is a duplicate in JO62. In the first
// the distance is 0 km, for 1 point, and there is a longest QSO all the same.
std::vector<OneBandLog> oneBandLogs()
{
    return {
        { "OneQsoAtTheStationsOwnLocator", { qso("UA3ABC", "KO85TS") } },
        { "DuplicateInAnotherCaseAndSquaresDifferingInCase",
            { qso("UA3ABC", "KO85TS"), qso("RA3XYZ", "KO91AB"), qso("ua3abc", "KO85UT"),
                qso("UA1AAA", "ko91cd") } },
        { "TiedLongestQsoStaysWithTheEarlier",
            { qso("OH1AA", "KP20LE"), qso("OH2BB", "KP20LE"), qso("UA3ABC", "KO85TS") } },
        { "ManySquaresOn432",
            { qso("SP2XYZ", "JO94AA", "432"), qso("OK1XX", "JN79AA", "432"),
                qso("DL1AA", "JO62QM", "432"), qso("dl1aa", "JO62QN", "432"),
                qso("YL2AA", "KO26AA", "432"), qso("ES1AA", "KO29AA", "432") } },
    };
}

INSTANTIATE_TEST_SUITE_P(Logs,
    LiveFiguresMatchEdi,
    testing::ValuesIn(oneBandLogs()),
    [](const testing::TestParamInfo<OneBandLog>& info) { return std::string(info.param.name); });

// A QSO being typed is judged against the records before the place it will take: at the end of
// the log every record is earlier; inserted before the first of a call it is the first itself;
// an edited record never counts against itself.
TEST(LiveFiguresAssess, JudgesARecordByTheRecordsBeforeItsPlace)
{
    const std::vector<QsoRecord> log { qso("UA3ABC", "KO85TS"), qso("RA3XYZ", "KO91AB"),
        qso("UA3ABC", "KO91CD", "432"), qso("RA3XYZ", "KO91EF") };
    const SpanQsoSource source(log);
    LiveFigures live(source);
    live.setStationLocator(kStation);

    struct Case
    {
        const char* what;
        QsoRecord record;
        // The number the record would have: records 0 to place - 1 are earlier, so 4 is the end of
        // this log.
        int place;
        int earlier;
        bool newSquare;
    };
    // RA3XYZ at place 1 has just record 0 before it, so it is the first of its call and KO91 is
    // new; at place 3 it meets record 1 and claims nothing. On 1296 the log has no QSO, so both
    // the call and the square are new.
    const Case cases[] = {
        { "at the end, same call other case", qso("ra3xyz", "KO91AA"), 4, 1, false },
        { "at the end, same call on another band", qso("UA3ABC", "KP40AA", "1296"), 4, -1, true },
        { "at the end, the 432 call on 432", qso("ua3abc", "KO91CD", "432"), 4, 2, false },
        { "inserted before the first RA3XYZ", qso("RA3XYZ", "KO91AB"), 1, -1, true },
        { "record 4 edited where it stands", qso("RA3XYZ", "KO91EF"), 3, 1, false },
        { "record 2 edited where it stands", qso("RA3XYZ", "KO91AB"), 1, -1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LiveFigures::Assessment a = live.assess(c.record, c.place);
        EXPECT_EQ(a.earlierSameCall, c.earlier);
        EXPECT_EQ(a.newSquare, c.newSquare);
        EXPECT_TRUE(a.scored);
        // A call worked before claims nothing.
        EXPECT_EQ(a.distancePoints, c.earlier >= 0 ? 0 : static_cast<int>(a.km) + 1);
    }
    // KO85TS to KO91AB, as the EDI writer's own test scores it.
    EXPECT_EQ(live.assess(qso("X1X", "KO91AB"), 4).distancePoints, 525);

    // Three characters make no locator, so there is no distance and no square.
    const LiveFigures::Assessment unusable = live.assess(qso("X1X", "KO9"), 4);
    EXPECT_FALSE(unusable.scored);
    EXPECT_FALSE(unusable.newSquare);
    // A four-character station locator is unusable as well. The change reaches the whole log: the
    // points go back to 0 while the QSOs still count.
    live.setStationLocator(QStringLiteral("KO85"));
    EXPECT_FALSE(live.assess(qso("X1X", "KO91AB"), 4).scored);
    EXPECT_EQ(live.band(QStringLiteral("144")).points, 0);
    // The second RA3XYZ on 144 is a duplicate, and no QSO of the band.
    EXPECT_EQ(live.band(QStringLiteral("144")).qsoCount, 2);
}

struct MarkCount
{
    int duplicates = 0;
    int newSquares = 0;
};

// Every record's marks and earlier call in the two figures alike; how many of each mark.
MarkCount expectSameMarks(const LiveFigures& got, const LiveFigures& want)
{
    MarkCount count;
    // EXPECT and not ASSERT, which needs a function that returns nothing; the loop then runs to
    // the shorter of the two.
    EXPECT_EQ(got.recordCount(), want.recordCount());
    const int records = std::min(got.recordCount(), want.recordCount());
    for (int i = 0; i < records; ++i) {
        const LiveFigures::Marks a = got.marks(i);
        const LiveFigures::Marks b = want.marks(i);
        EXPECT_EQ(a.duplicate, b.duplicate) << "record " << i;
        EXPECT_EQ(a.newSquare, b.newSquare) << "record " << i;
        EXPECT_EQ(a.distancePoints, b.distancePoints) << "record " << i;
        EXPECT_EQ(got.earlierSameCall(i), want.earlierSameCall(i)) << "record " << i;
        count.duplicates += a.duplicate ? 1 : 0;
        count.newSquares += a.newSquare ? 1 : 0;
    }
    return count;
}

// A long log's pass enters the calls on a second thread, with the bands numbered there on their
// own: it must give what entering the same records one by one gives (the path every post
// takes), here on 9,000 records with calls repeated on other bands and in other case, Cyrillic
// calls, squares in capitals and in small letters, unusable locators and a band first met late.
TEST(LiveFiguresLongLog, OnePassEqualsEnteringTheRecordsOneByOne)
{
    // Shows the first count records of a vector that is already complete, so the log grows by
    // raising count and references to its records stay good.
    struct GrowingSource : QsoSource
    {
        const std::vector<QsoRecord>* records = nullptr;
        int count = 0;
        int size() const override { return count; }
        const QsoRecord& at(int index) const override
        {
            return (*records)[static_cast<std::size_t>(index)];
        }
    };
    const char* const bands[] = { "144", "432", "50", "1296" };
    std::vector<QsoRecord> log;
    for (int i = 0; i < 9000; ++i) {
        // 7919 and 3100 have no common factor, so n runs through all 3100 values before it
        // repeats: in 9,000 records 2,800 calls come three times and 300 twice.
        const int n = (i * 7919) % 3100;
        QString call = (n % 13 == 0 ? QString::fromUtf8("РА%1Ж") : QStringLiteral("UA%1X")).arg(n);
        if (i % 5 == 0)
            call = call.toLower();
        // The square hangs on n alone and the last letter on i, so a call met again is in the same
        // square with another locator. For n = 7 the locator is KO70H and a letter.
        QString locator = QString(QChar(u'J' + n % 6)) + QChar(u'N' + (n / 6) % 5)
            + QString::number(n % 10) + QString::number(n / 10 % 10) + QChar(u'A' + n % 24)
            + QChar(u'A' + i % 24);
        if (i % 11 == 0)
            locator = locator.toLower();
        // Four characters are not a usable locator: such a record gets no points and opens no
        // square.
        if (i % 17 == 0)
            locator = locator.left(4);
        // A call keeps its band, but now and then is worked on the next one too.
        const char* band = i >= 7000 && i % 3 == 0 ? "10G" : bands[(n + (i % 7 == 0 ? 1 : 0)) % 4];
        // The condition for 10G first holds at i = 7002, so the fifth band turns up long after the
        // other four.
        log.push_back(qso(call.toUtf8().constData(), locator.toUtf8().constData(), band));
    }
    GrowingSource whole;
    whole.records = &log;
    whole.count = static_cast<int>(log.size());
    const LiveFigures once(whole, kStation);

    GrowingSource growing;
    growing.records = &log;
    // Built on an empty log, count being 0, so every record comes in through recordInserted().
    LiveFigures oneByOne(growing, kStation);
    for (int i = 0; i < whole.count; ++i) {
        // The record must be readable before the figures are told of it.
        growing.count = i + 1;
        oneByOne.recordInserted(i);
    }

    const MarkCount marked = expectSameMarks(once, oneByOne);
    // The log is built to hold plenty of both, so that the comparison means something.
    EXPECT_GT(marked.duplicates, 3000);
    EXPECT_GT(marked.newSquares, 500);
    ASSERT_EQ(once.bands(), oneByOne.bands());
    EXPECT_EQ(once.bands().size(), 5);
    for (const QString& band : once.bands()) {
        const LiveFigures::BandFigures got = once.band(band);
        const LiveFigures::BandFigures want = oneByOne.band(band);
        EXPECT_EQ(got.qsoCount, want.qsoCount) << band.toStdString();
        EXPECT_EQ(got.squareCount, want.squareCount) << band.toStdString();
        EXPECT_EQ(got.points, want.points) << band.toStdString();
        ASSERT_TRUE(got.odx && want.odx) << band.toStdString();
        EXPECT_EQ(got.odx->call, want.odx->call) << band.toStdString();
        EXPECT_EQ(got.odx->locator, want.odx->locator) << band.toStdString();
    }
    // What is typed next is judged the same way by both.
    for (int i : { 0, 1, 4500, 8999 }) {
        const QsoRecord& r = log[static_cast<std::size_t>(i)];
        // At 0 nothing is earlier, at i the record stands in its own place, and at the end its own
        // entry in the log counts as an earlier QSO.
        for (int place : { 0, i, whole.count }) {
            EXPECT_EQ(
                once.assess(r, place).earlierSameCall, oneByOne.assess(r, place).earlierSameCall)
                << "record " << i << " at " << place;
            EXPECT_EQ(once.assess(r, place).newSquare, oneByOne.assess(r, place).newSquare)
                << "record " << i << " at " << place;
        }
    }
}

} // namespace

// ---- the pass over an opened long log, run aside ----

namespace {

// A long log whose reading stops at one record, on any thread but the test's, until the test
// opens the gate: the pass is then certainly still running when the test goes on.
class GatedLog : public QsoSource
{
public:
    explicit GatedLog(const WorkingTable& table)
        : m_table(table)
        , m_opened(m_gate.get_future().share())
    {
    }
    int size() const override { return m_table.recordCount(); }
    const QsoRecord& at(int index) const override
    {
        // Reads of this one record from other threads are held once arm() has been called; the
        // test's thread reads on, so it cannot shut itself out.
        if (index == kGateAt && m_armed && std::this_thread::get_id() != m_testThread) {
            m_reached = true;
            m_opened.wait();
        }
        return m_table.record(index);
    }
    void arm() { m_armed = true; }
    void open()
    {
        // A promise can be set once and throws at the second try, and both the opener thread and
        // the fixture's destructor call this; exchange() lets the first through.
        if (!m_open.exchange(true))
            m_gate.set_value();
    }
    // Opens the gate a little after the pass reached it, from another thread, while the test
    // waits on the figures.
    std::jthread openSoon()
    {
        return std::jthread([this] {
            // Gives up after 10,000 waits of at least 1 ms and opens the gate all the same, so a
            // pass that never comes by ends in a failed reached() and not in a hang.
            for (int waited = 0; !m_reached && waited < 10000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Time for the test to run into its wait; should it be late, the pass is merely
            // finished sooner and the result is the same.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            open();
        });
    }
    bool reached() const { return m_reached; }

    static constexpr int kGateAt = 1000;

private:
    const WorkingTable& m_table;
    // Declared before m_opened, whose initializer takes its future.
    std::promise<void> m_gate;
    std::shared_future<void> m_opened;
    std::atomic<bool> m_armed { false };
    std::atomic<bool> m_open { false };
    mutable std::atomic<bool> m_reached { false };
    std::thread::id m_testThread = std::this_thread::get_id();
};

// 70,000 QSOs on three bands with calls met again every 9,000 records and 1,200 squares: long
// enough for the pass to run aside.
std::vector<QsoRecord> longLog(int count = 70000)
{
    const char* const bands[] = { "144", "432", "1296" };
    std::vector<QsoRecord> log;
    log.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The band moves on by one with each block of 9,000, so a call is back on its first band
        // after 27,000 records: UA0X is on 144 at 0, 432 at 9000, 1296 at 18000 and 144 again at
        // 27000, a duplicate of record 0. In 70,000 records that makes 43,000 duplicates.
        const int n = i % 9000;
        const QString call = QStringLiteral("UA%1X").arg(n);
        // 6 * 5 * 10 * 4 = 1,200 squares, each part of the square taken from the next digits of n.
        const QString locator = QString(QChar(u'J' + n % 6)) + QChar(u'N' + n / 6 % 5)
            + QString::number(n / 30 % 10) + QString::number(n / 300 % 4) + QStringLiteral("AA");
        log.push_back(qso(
            call.toUtf8().constData(), locator.toUtf8().constData(), bands[(i / 9000 + n) % 3]));
    }
    return log;
}

// Every mark, earlier call and band figure of the figures against those of a pass made at once
// over the same records.
void expectSameAsAtOnce(const LiveFigures& figures, const WorkingTable& table)
{
    TableQsoSource source(table);
    const LiveFigures atOnce(source, kStation);
    // The first question to figures waits for a pass still running, so the gate must be open or
    // about to open by now.
    EXPECT_GT(expectSameMarks(figures, atOnce).duplicates, 1000);
    // A band keeps its place when its first QSO is deleted; a pass over the log as it stands
    // meets it later.
    QStringList bands = figures.bands();
    QStringList wanted = atOnce.bands();
    bands.sort();
    wanted.sort();
    ASSERT_EQ(bands, wanted);
    for (const QString& band : atOnce.bands()) {
        EXPECT_EQ(figures.band(band).qsoCount, atOnce.band(band).qsoCount);
        EXPECT_EQ(figures.band(band).squareCount, atOnce.band(band).squareCount);
        EXPECT_EQ(figures.band(band).points, atOnce.band(band).points);
    }
}

class LiveFiguresAside : public testing::Test
{
protected:
    LiveFiguresAside()
        : table(&codePage)
        , log(table)
        , figures(log, kStation)
    {
        table.setRegionalSettings(&regional);
        figures.setChangedHandler([this] { ++changes; });
        // Called from the thread of the pass, hence the atomic count; the thread id is written
        // before the count goes up, so a test that has seen 1 may read it.
        figures.setPassFinishedNotifier([this] {
            notifiedFrom = std::this_thread::get_id();
            ++notifications;
        });
        table.addObserver(&figures);
    }
    ~LiveFiguresAside() override
    {
        // A test that failed early must not leave the pass waiting at the gate.
        log.open();
        table.removeObserver(&figures);
    }

    // Opens the long log with the pass stopped at the gate.
    void openLongLog()
    {
        // Before the records go in, as the pass starts during replaceRecords().
        log.arm();
        table.replaceRecords(longLog());
        changes = 0;
        ASSERT_FALSE(figures.isReady());
    }

    // The members below build on those above them: the table on the code page and the settings,
    // the gate on the table, the figures on the gate. Keep the order.
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings regional;
    WorkingTable table;
    GatedLog log;
    LiveFigures figures;
    int changes = 0;
    std::atomic<int> notifications { 0 };
    std::thread::id notifiedFrom;
};

} // namespace

TEST_F(LiveFiguresAside, AQuestionWaitsForThePassAndTheEndIsToldOnce)
{
    openLongLog();
    // Started before the first question, which would otherwise wait on a gate that nobody opens.
    const std::jthread opener = log.openSoon();
    expectSameAsAtOnce(figures, table);
    EXPECT_TRUE(log.reached());
    EXPECT_TRUE(figures.isReady());
    EXPECT_EQ(notifications, 1);
    EXPECT_NE(notifiedFrom, std::this_thread::get_id());
    // Answering a question tells nobody; the owner's finishPass() does, once.
    EXPECT_EQ(changes, 0);
    figures.finishPass();
    EXPECT_EQ(changes, 1);
    figures.finishPass();
    EXPECT_EQ(changes, 1);
}

TEST_F(LiveFiguresAside, AShortLogIsComputedAtOnce)
{
    // The gate is not armed, and the pass is over when replaceRecords() returns, so the handler
    // has been called by then and the notifier not at all.
    table.replaceRecords(longLog(20000));
    EXPECT_TRUE(figures.isReady());
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(changes, 1);
}

// Each change of the log waits for the pass before it touches the records the pass reads.
struct ChangeWhilePassing
{
    const char* name;
    std::function<void(WorkingTable&)> change;
};

void PrintTo(const ChangeWhilePassing& change, std::ostream* out) { *out << change.name; }

class LiveFiguresAsideChange : public LiveFiguresAside,
                               public testing::WithParamInterface<ChangeWhilePassing>
{
};

TEST_P(LiveFiguresAsideChange, WaitsForThePassAndTheFiguresFollowIt)
{
    openLongLog();
    const std::jthread opener = log.openSoon();
    GetParam().change(table);
    EXPECT_TRUE(log.reached());
    expectSameAsAtOnce(figures, table);
    figures.finishPass();
    EXPECT_GE(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Changes,
    LiveFiguresAsideChange,
    testing::Values(ChangeWhilePassing { "QsoPostedAtTheEnd",
                        [](WorkingTable& t) {
                            ASSERT_TRUE(t.last() && t.append());
                            // UA5X is already on 144 at record 9005, so the new QSO is a duplicate
                            // and JN05, a square the log does not have, is not claimed.
                            setFields(t, qso("UA5X", "JN05AA", "144"));
                            ASSERT_TRUE(t.post());
                            ASSERT_EQ(t.recordCount(), 70001);
                        } },
        ChangeWhilePassing { "FirstQsoEdited",
            [](WorkingTable& t) {
                ASSERT_TRUE(t.first() && t.edit());
                // Record 0 was UA0X on 144: its next QSO there, record 27000, becomes the first,
                // and record 18007, UA7X on 144, becomes a duplicate of record 0.
                t.setText(Field::Call, QStringLiteral("UA7X"));
                ASSERT_TRUE(t.post());
            } },
        ChangeWhilePassing { "RowsDeleted",
            [](WorkingTable& t) {
                // These are the first UA0X on 144, the first UA5X on 1296 and the first UA0X on
                // 432, so each hands its call on to a QSO 27,000 records later.
                t.deleteRows({ 0, 5, 9000 });
            } },
        ChangeWhilePassing {
            "AnotherLogOpened", [](WorkingTable& t) { t.replaceRecords(longLog(66000)); } }),
    [](const testing::TestParamInfo<ChangeWhilePassing>& info) { return info.param.name; });
