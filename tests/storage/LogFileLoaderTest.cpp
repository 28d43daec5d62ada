// The program's open against a reader written here from the file format: the same records, the
// same lost-character report, the same error with the same line, for every fixture of the
// reader, for the reader's edge cases and for generated logs, read in one range and split at
// every line feed.

#include "LogFileLoader.h"

#include "AppError.h"
#include "CaseName.h"
#include "CodePage.h"
#include "CsvError.h"
#include "LogGenerator.h"
#include "MessageTexts.h"
#include "ReferenceLogReader.h"
#include "RegionalSettings.h"
#include "StorageTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using StorageTest::fixture;
using StorageTest::kHeader;
using TestFiles::readBytes;
using TestFiles::writeBytes;

// Messages in words, so that a refusal worded with the label's name would show.
struct WordedMessages : MessageTexts
{
    QString message(const QString& name) const override
    {
        return QStringLiteral("<%1 in words>").arg(name);
    }
};

// The date format is fixed; only the time separator varies, which decides whether times such as
// 12:34 match the regional settings.
RegionalSettings withTimeSeparator(QChar separator)
{
    RegionalSettings rs;
    rs.dateOrder = RegionalSettings::DateOrder::DayMonthYear;
    rs.dateSeparator = u'.';
    rs.timeSeparator = separator;
    return rs;
}

// What an open gave: the records and the report, or the error.
struct Outcome
{
    // Filled only once the open has returned, so it stays empty after an error, and the line and
    // texts of the error stay at their defaults after a success.
    std::vector<QsoRecord> records;
    int lostValues = 0;
    int firstLostLine = 0;
    bool failed = false;
    bool fileError = false; // a CsvError, not a refused record
    QString reason;
    QString file;
    int line = 0;
};

// Runs one open and turns its result or its AppError into an Outcome. Other exceptions pass
// through: the logic_error thrown when the loader declines a file must fail the test, not become
// an outcome to compare.
template <typename Open> Outcome outcomeOf(Open open)
{
    Outcome o;
    try {
        const LogFileLoader::Loaded loaded = open();
        o.records = loaded.records;
        o.lostValues = loaded.valuesWithLostCharacters;
        o.firstLostLine = loaded.firstLostLine;
    } catch (const AppError& e) {
        o.failed = true;
        // The pointer form of dynamic_cast gives null for an AppError of another kind, which here
        // means that a record was refused.
        o.fileError = dynamic_cast<const CsvError*>(&e) != nullptr;
        o.reason = e.reason();
        o.file = e.file();
        o.line = e.line();
    }
    return o;
}

// Spells a record out as name=value pairs, so a failed comparison shows which field differs. A
// field without a value prints "(none)" and so stays distinct from an empty text.
std::string describe(const QsoRecord& r)
{
    std::string s;
    for (const FieldDef& f : QsoFields::all()) {
        s += std::string(f.name) + "=";
        if (!r.hasValue(f.field))
            s += "(none)";
        else if (f.type == FieldType::Text)
            s += r.textUtf8(f.field);
        else if (f.type == FieldType::Integer)
            s += std::to_string(*r.integer(f.field));
        else
            s += std::to_string(r.dateTime(f.field)->days());
        s += " ";
    }
    return s;
}

// Checks that two outcomes agree in everything; `how` names the way the second was read.
void expectSame(const Outcome& expected, const Outcome& actual, const std::string& how)
{
    // Adds `how` to each failure reported below; without it, one failing split among hundreds
    // could not be told apart.
    SCOPED_TRACE(how);
    EXPECT_EQ(actual.failed, expected.failed);
    EXPECT_EQ(actual.fileError, expected.fileError);
    EXPECT_EQ(actual.reason.toStdString(), expected.reason.toStdString());
    EXPECT_EQ(actual.file, expected.file);
    EXPECT_EQ(actual.line, expected.line);
    EXPECT_EQ(actual.lostValues, expected.lostValues);
    EXPECT_EQ(actual.firstLostLine, expected.firstLostLine);
    // Must stop here on a mismatch, as the loop indexes both vectors by the expected size.
    ASSERT_EQ(actual.records.size(), expected.records.size());
    for (std::size_t i = 0; i < expected.records.size(); ++i)
        EXPECT_EQ(describe(actual.records[i]), describe(expected.records[i])) << "record " << i;
    // Compares the records themselves as well, which catches a difference that the printed form
    // does not show.
    EXPECT_TRUE(actual.records == expected.records);
}

// Offsets just before each line feed of the file: a range then begins right after it, the
// first range ends at that line feed.
std::vector<qsizetype> lineFeeds(const QByteArray& bytes)
{
    std::vector<qsizetype> feeds;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Line feeds inside quoted values are taken too, so some of the splits made from them fall
        // in the middle of a record.
        if (bytes[i] == '\n')
            feeds.push_back(i);
    }
    return feeds;
}

class LoaderComparison
{
public:
    LoaderComparison(const QString& codePage, QChar timeSeparator)
        : m_codePage(codePage)
        , m_regional(withTimeSeparator(timeSeparator))
    {
    }

    Outcome reference(const QString& path) const
    {
        return outcomeOf([&] {
            const ReferenceLogReader::Result r
                = ReferenceLogReader::read(path, m_codePage, m_regional, m_messages);
            LogFileLoader::Loaded loaded;
            loaded.records = r.records;
            loaded.valuesWithLostCharacters = r.valuesWithLostCharacters;
            loaded.firstLostLine = r.firstLostLine;
            return loaded;
        });
    }

    Outcome fromBytes(
        const QByteArray& bytes, const QString& path, const std::vector<qsizetype>& splits) const
    {
        return outcomeOf([&] {
            return LogFileLoader(m_codePage, m_regional, m_messages).loadBytes(bytes, path, splits);
        });
    }

    Outcome fromFile(const QString& path) const
    {
        return outcomeOf(
            [&] { return LogFileLoader(m_codePage, m_regional, m_messages).load(path); });
    }

    // The file read in one range, split at every line feed, and split at every pair of them
    // when the file is short.
    void compareEverySplit(const QString& path, bool pairs = true) const
    {
        const QByteArray bytes = readBytes(path);
        const Outcome expected = reference(path);
        expectSame(expected, fromFile(path), "read from its file");
        expectSame(expected, fromBytes(bytes, path, {}), "one range");
        const std::vector<qsizetype> feeds = lineFeeds(bytes);
        for (std::size_t i = 0; i < feeds.size(); ++i) {
            expectSame(expected, fromBytes(bytes, path, { feeds[i] }),
                "split at " + std::to_string(feeds[i]));
            if (!pairs || feeds.size() > 24)
                continue;
            for (std::size_t j = i + 1; j < feeds.size(); ++j)
                expectSame(expected, fromBytes(bytes, path, { feeds[i], feeds[j] }),
                    "split at " + std::to_string(feeds[i]) + " and " + std::to_string(feeds[j]));
        }
    }

private:
    CodePage m_codePage;
    RegionalSettings m_regional;
    WordedMessages m_messages;
};

// One combination of code page and time separator; each fixture and each edge case is run under
// all of those listed below.
struct Setting
{
    const char* codePage;
    char16_t timeSeparator;
};

const Setting kSettings[] = {
    { "windows-1251", u':' },
    // A time separator the file's times do not use: every QSO date is worked out from texts.
    { "windows-1251", u'.' },
    // A page that leaves some of the file's bytes unassigned (they read as lost "?").
    { "windows-1252", u':' },
    { "KOI8-R", u':' },
};

// Any separator but the colon is labelled "_dot", so a setting with a third separator would need a
// label of its own to stay distinguishable.
std::string settingName(const Setting& s)
{
    return std::string(s.codePage) + (s.timeSeparator == u':' ? "_colon" : "_dot");
}

void PrintTo(const Setting& s, std::ostream* os) { *os << settingName(s); }

// ---- every fixture of the reader ----

class LoaderFixtureTest : public ::testing::TestWithParam<std::tuple<const char*, Setting>>
{
};

TEST_P(LoaderFixtureTest, GivesWhatTheFormatGives)
{
    const auto& [name, setting] = GetParam();
    LoaderComparison(QString::fromLatin1(setting.codePage), QChar(setting.timeSeparator))
        .compareEverySplit(fixture(QString::fromLatin1(name)));
}

// Listed by hand, so a new fixture is compared only after its name is added. Its line feeds decide
// how many splits it gets.
const char* const kFixtures[] = { "bad_time_after_two_line_value.csv", "bad_time_second_record.csv",
    "blank_lines.csv", "duplicate_column.csv", "empty.csv", "fewer_and_more_cells.csv",
    "first_line_record.csv", "first_line_record_empty_cell.csv", "header_only.csv",
    "header_reordered.csv", "header_unknown_column.csv", "line_ends_cr.csv", "line_ends_crlf.csv",
    "line_ends_lf.csv", "no_final_line_end.csv", "odd_cells.csv", "quoted_crlf.csv", "two_qsos.csv",
    "utf8_bom.csv", "utf8_bom_outside_code_page.csv", "utf8_no_bom.csv", "windows1251.csv" };

INSTANTIATE_TEST_SUITE_P(Fixtures,
    LoaderFixtureTest,
    ::testing::Combine(::testing::ValuesIn(kFixtures), ::testing::ValuesIn(kSettings)),
    [](const ::testing::TestParamInfo<LoaderFixtureTest::ParamType>& info) {
        // The index goes in with the text, and the result of caseName() is what googletest uses as
        // the test name.
        return caseName(info.index,
            std::string(std::get<0>(info.param)) + "_" + settingName(std::get<1>(info.param)));
    });

// ---- the reader's edge cases, written here ----

struct EdgeCase
{
    const char* name;
    QByteArray body; // the lines after the program's header, CR LF added where not given
};

void PrintTo(const EdgeCase& e, std::ostream* os) { *os << e.name; }

QByteArray line(const QByteArray& cells) { return cells + "\r\n"; }

// Builds a line of 16 cells, the first of them the empty identifier. The arguments are pasted in
// as they are: a value with a semicolon, a quote or a line break must arrive already quoted, or it
// changes the number of cells or lines.
QByteArray qso(const QByteArray& call,
    const QByteArray& time = "12:34",
    const QByteArray& cnty = {},
    const QByteArray& date = "2012-05-19 00:00:00")
{
    return line(
        ";" + call + ";599;599;KO85;144;CW;" + time + ";" + cnty + ";;" + date + ";001;002;;;");
}

// The fixed part already has 16 cells, so the loop adds cells - 16 more: manyCells(121) appends
// 105 times ";x". A count below 16 still gives 16 cells.
QByteArray manyCells(int cells)
{
    QByteArray l = ";UA1A;599;599;KO85;144;CW;12:34;;;2012-05-19;;;;;";
    for (int i = 16; i < cells; ++i)
        l += ";x";
    return line(l);
}

std::vector<EdgeCase> edgeCases()
{
    const QByteArray cyrillic = "\xCC\xEE\xF1\xEA\xE2\xE0"; // "Moskva" in windows-1251
    return {
        { "plain records", qso("UA1A") + qso("UA2B", "00:00") + qso("UA3C", "23:59") },
        { "quoted values with quotes and separators",
            qso("UA1A", "12:34", "\"a;b \"\"c\"\" d\"") + qso("\"UA2B\"") + qso("UA3C") },
        { "quoted line break spanning lines",
            qso("UA1A", "12:34", "\"one\r\ntwo\r\nthree\"") + qso("UA2B") + qso("UA3C") },
        { "lone line feeds and carriage returns inside quotes",
            qso("UA1A", "12:34", "\"a\nb\rc\"") + qso("UA2B") },
        { "blanks and tabs around cells",
            line(";  UA1A\t;599;599; KO85 ;144;CW; 12:34 ;  ;;"
                 " 2012-05-19 00:00:00 ;001;002;;;")
                + qso("UA2B") },
        { "texts longer than their fields",
            qso("UA1ABCDEFGHIJKLMNOPQRSTUVWXYZ") + qso("UA2B", "12:34", QByteArray(300, 'x'))
                + qso("UA3C", "12:34", "\"" + QByteArray(252, 'y') + "\"\"\"\"z\"") },
        { "cyrillic and unassigned bytes",
            qso("UA1A", "12:34", cyrillic) + qso("UA2B", "12:34", "a\x98z\x81q")
                + qso("UA3C", "12:34", cyrillic + "\x98") },
        { "identifier cells",
            line("17;UA1A;599;599;KO85;144;CW;12:34;;;2012-05-19;;;;;")
                + line("abc;UA2B;599;599;KO85;144;CW;12:34;;;2012-05-19;;;;;")
                + line("\"5\";UA3C;599;599;KO85;144;CW;12:34;;;2012-05-19;;;;;")
                + line("-2147483648;UA4D;599;599;KO85;144;CW;12:34;;;2012-05-19;;;;;")
                + line("2147483648;UA5E;599;599;KO85;144;CW;12:34;;;2012-05-19;;;;;") },
        { "date forms",
            qso("UA1A", "12:34", {}, "2012-05-19") + qso("UA2B", "12:34", {}, "2012/05/19 12-34-56")
                + qso("UA3C", "12:34", {}, "\"2012-05-19\"")
                + qso("UA4D", "12:34", {}, "2012-05-19 12:34") },
        // The last character of a date is not tested when the part before it is complete.
        { "a character past a complete part",
            qso("UA1A", "12:34", {}, "2012-05-19x")
                + qso("UA2B", "12:34", {}, "2012-05-19 12:34:56Z")
                + qso("UA3C", "12:34", {}, "2012-05-19 12:34:5")
                + qso("UA4D", "12:34", {}, "2012-05-19 1")
                + qso("UA5E", "12:34", {}, "2012-05-19xx") },
        { "times that need their texts",
            qso("UA1A", "12:34:56") + qso("UA2B", "1234") + qso("UA3C", "12.34")
                + qso("UA4D", "9:05") },
        { "a date that does not read",
            qso("UA1A") + qso("UA2B", "12:34", {}, "19.05.2012") + qso("UA3C") },
        { "a bad time in the first and the last record",
            qso("UA1A", "25:99") + qso("UA2B") + qso("UA3C") + qso("UA4D", "12:60") },
        { "blank lines and a line of blanks",
            "\r\n\r\n" + qso("UA1A") + "\r\n   \r\n\n\r" + qso("UA2B") },
        { "fewer and more cells",
            line(";UA1A;599")
                + line(";UA2B;599;599;KO85;144;CW;12:34;;;2012-05-19;1;2;3;4;5;6;7") },
        { "120 cells", qso("UA1A") + manyCells(120) + qso("UA2B") },
        { "121 cells after a refused record",
            qso("UA1A", "25:99") + qso("UA2B") + manyCells(121) + qso("UA3C") },
        { "a refused record after 121 cells", qso("UA1A") + manyCells(121) + qso("UA2B", "25:99") },
        { "a line too long",
            qso("UA1A") + qso("UA2B") + line(";UA3C;" + QByteArray(17000, 'x')) + qso("UA4D") },
        { "a line too long in cyrillic", qso("UA1A") + line(";UA3C;" + QByteArray(16400, '\xE0')) },
        { "a line over 2048 bytes in UTF-8",
            qso("UA1A")
                + line(";UA2B;599;599;KO85;144;CW;12:34;" + QByteArray(240, '\xE0')
                    + ";;2012-05-19;" + QByteArray(20, '\xE1') + ";" + QByteArray(20, '\xE2')
                    + ";;;" + QByteArray(900, '\xE3'))
                + qso("UA3C") },
        { "a plain line just under the long way",
            qso("UA1A")
                + line(";UA2B;599;599;KO85;144;CW;12:34;" + QByteArray(600, '\xE0')
                    + ";;2012-05-19;;;;;") },
        { "no final line end", qso("UA1A") + qso("UA2B").chopped(2) },
        { "line feeds only",
            QByteArray(qso("UA1A") + qso("UA2B") + qso("UA3C")).replace("\r\n", "\n") },
        { "carriage returns only", QByteArray(qso("UA1A") + qso("UA2B")).replace("\r\n", "\r") },
        { "an unclosed quote to the end",
            qso("UA1A") + line(";UA2B;599;599;KO85;144;CW;12:34;\"open") + qso("UA3C") },
    };
}

class LoaderEdgeCaseTest : public ::testing::TestWithParam<std::tuple<EdgeCase, Setting>>
{
};

TEST_P(LoaderEdgeCaseTest, GivesWhatTheFormatGives)
{
    const auto& [edge, setting] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("edge.csv"));
    ASSERT_TRUE(writeBytes(path, QByteArray(kHeader) + "\r\n" + edge.body));
    LoaderComparison(QString::fromLatin1(setting.codePage), QChar(setting.timeSeparator))
        .compareEverySplit(path);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases,
    LoaderEdgeCaseTest,
    ::testing::Combine(::testing::ValuesIn(edgeCases()), ::testing::ValuesIn(kSettings)),
    [](const ::testing::TestParamInfo<LoaderEdgeCaseTest::ParamType>& info) {
        // The names of the edge cases hold blanks, which googletest does not accept in test names,
        // so they go through caseName() first.
        return caseName(info.index,
            std::string(std::get<0>(info.param).name) + "_" + settingName(std::get<1>(info.param)));
    });

// ---- generated logs ----

TEST(LoaderGeneratedLog, GivesWhatTheFormatGivesWhereverItIsSplit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const std::uint64_t seed : { 1ULL, 20240504ULL, 77ULL }) {
        const QString path = dir.filePath(QStringLiteral("generated_%1.csv").arg(seed));
        LogGenerator({ 3000, seed, {} }).writeFile(path);
        const QByteArray bytes = readBytes(path);
        const LoaderComparison compare(QStringLiteral("windows-1251"), u':');
        const Outcome expected = compare.reference(path);
        ASSERT_FALSE(expected.failed) << expected.reason.toStdString();
        ASSERT_EQ(expected.records.size(), 3000U);
        expectSame(expected, compare.fromFile(path), "read from its file");
        expectSame(expected, compare.fromBytes(bytes, path, {}), "one range");
        // Splits spread over the file, one at a time and three at once, and splits that fall
        // inside the quoted values the generator writes.
        const std::vector<qsizetype> feeds = lineFeeds(bytes);
        for (std::size_t k = 1; k < 8; ++k) {
            const qsizetype at = feeds[feeds.size() * k / 8];
            expectSame(
                expected, compare.fromBytes(bytes, path, { at }), "split at " + std::to_string(at));
        }
        expectSame(expected,
            compare.fromBytes(
                bytes, path, { bytes.size() / 4, bytes.size() / 2, bytes.size() * 3 / 4 }),
            "four ranges");
        for (qsizetype i = 0, shown = 0; i < bytes.size() && shown < 20; ++i) {
            if (bytes[i] == '"') {
                expectSame(expected, compare.fromBytes(bytes, path, { i }),
                    "split at a quote at " + std::to_string(i));
                ++shown;
            }
        }
    }
}

TEST(LoaderGeneratedLog, ALogLargeEnoughToBeSplitReadsTheSameFromItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    LogGenerator({ 20000, 5, {} }).writeFile(path);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_FALSE(LogFileLoader::splitsFor(QFileInfo(path).size()).empty());
    }
    const LoaderComparison compare(QStringLiteral("windows-1251"), u':');
    const Outcome expected = compare.reference(path);
    ASSERT_EQ(expected.records.size(), 20000U);
    expectSame(expected, compare.fromFile(path), "read from its file");
}

// ---- the split's edges, spelled out ----

class LoaderSplitTest : public ::testing::Test
{
protected:
    LoaderSplitTest()
        : compare(QStringLiteral("windows-1251"), u':')
    {
    }

    // Writes the header and `body` to a file and returns its path. The check is an EXPECT because
    // ASSERT can be used only in functions returning void. The file name is fixed, so a second
    // call in one test would overwrite the first file.
    QString write(const QByteArray& body)
    {
        const QString path = dir.filePath(QStringLiteral("split.csv"));
        EXPECT_TRUE(writeBytes(path, QByteArray(kHeader) + "\r\n" + body));
        return path;
    }

    QTemporaryDir dir;
    LoaderComparison compare;
};

TEST_F(LoaderSplitTest, AQuotedLineBreakAcrossTheSplitKeepsItsRecordWhole)
{
    const QString path
        = write(qso("UA1A") + qso("UA2B", "12:34", "\"north\r\nslope\"") + qso("UA3C"));
    const QByteArray bytes = readBytes(path);
    // The line feed inside the quoted value: the second range would begin in mid-record.
    const qsizetype inside = bytes.indexOf("north\r\n") + 6;
    const Outcome split = compare.fromBytes(bytes, path, { inside });
    ASSERT_FALSE(split.failed) << split.reason.toStdString();
    ASSERT_EQ(split.records.size(), 3U);
    EXPECT_EQ(split.records[1].text(Field::Cnty), QStringLiteral("north\r\nslope"));
    EXPECT_EQ(split.records[2].text(Field::Call), QStringLiteral("UA3C"));
    expectSame(compare.reference(path), split, "split inside the quotes");
}

TEST_F(LoaderSplitTest, ABadLineInTheSecondRangeIsReportedWithItsLineInTheFile)
{
    const QString path = write(qso("UA1A") + qso("UA2B", "12:34", "\"a\r\nb\"") + qso("UA3C")
        + manyCells(121) + qso("UA4D"));
    const QByteArray bytes = readBytes(path);
    const Outcome split = compare.fromBytes(bytes, path, { bytes.indexOf("UA3C") - 2 });
    EXPECT_TRUE(split.failed);
    EXPECT_TRUE(split.fileError);
    // Header 1, UA1A 2, UA2B 3-4, UA3C 5, the long line 6.
    EXPECT_EQ(split.line, 6);
    EXPECT_TRUE(split.reason.contains(QStringLiteral("MAXCOLUMNS (120)")));
    expectSame(compare.reference(path), split, "bad line in the second range");
}

TEST_F(LoaderSplitTest, ABadLineInTheFirstRangeWinsOverOneInTheSecond)
{
    const QString path = write(
        qso("UA1A") + manyCells(125) + qso("UA2B") + line(";UA3C;" + QByteArray(17000, 'x')));
    const QByteArray bytes = readBytes(path);
    const Outcome split = compare.fromBytes(bytes, path, { bytes.indexOf("UA2B") - 2 });
    EXPECT_EQ(split.line, 3);
    EXPECT_TRUE(split.reason.contains(QStringLiteral("MAXCOLUMNS")));
    expectSame(compare.reference(path), split, "bad lines in both ranges");
}

TEST_F(LoaderSplitTest, ARefusalIsWordedInTheMessagesOfTheOpen)
{
    // The first range refuses nothing; the second refuses its second record. The parser of
    // the second range runs on its own thread and must not ask for the message there.
    const QString path = write(qso("UA1A") + qso("UA2B") + qso("UA3C") + qso("UA4D", "25:99"));
    const QByteArray bytes = readBytes(path);
    const Outcome split = compare.fromBytes(bytes, path, { bytes.indexOf("UA3C") - 2 });
    EXPECT_TRUE(split.failed);
    EXPECT_FALSE(split.fileError);
    EXPECT_EQ(split.line, 5);
    EXPECT_EQ(split.reason, QStringLiteral("<msgTimeError in words> 19.05.2012 25:99"));
    expectSame(compare.reference(path), split, "refusal in the second range");
}

TEST_F(LoaderSplitTest, ABadLineAnywhereWinsOverARefusedRecordBeforeIt)
{
    const QString path = write(qso("UA1A", "25:99") + qso("UA2B") + qso("UA3C") + manyCells(130));
    const QByteArray bytes = readBytes(path);
    const Outcome split = compare.fromBytes(bytes, path, { bytes.indexOf("UA3C") - 2 });
    EXPECT_TRUE(split.fileError);
    EXPECT_EQ(split.line, 5);
    expectSame(compare.reference(path), split, "refusal first, bad line second");
}

TEST_F(LoaderSplitTest, ARefusedRecordIsToldFromItsOwnBytesAfterMegabytesMoreAreRead)
{
    // The bytes behind the lines read are given back as the open goes on; a refused record
    // near the start of a long file is worded from its bytes only after the whole file was
    // read, so they must still be there.
    // It stands beyond the first page; the lines after it are long enough to be read the
    // long way, which a refusal does not stop.
    QByteArray body;
    for (int i = 0; i < 200; ++i)
        body += qso("UA1A");
    body += qso("UA2B", "25:99");
    const QByteArray longLine = qso("UA3C", "12:34", QByteArray(800, 'x'));
    // Grows the body to at least 24 MiB, 25165824 bytes, all of it behind the refused record.
    while (body.size() < (qsizetype(24) << 20))
        body += longLine;
    const QString path = write(body);
    // Read from the file and not from a byte array, because the giving back of bytes already read
    // is what is being tested.
    const Outcome opened = compare.fromFile(path);
    EXPECT_TRUE(opened.failed);
    EXPECT_FALSE(opened.fileError);
    EXPECT_EQ(opened.line, 202);
    EXPECT_EQ(opened.reason, QStringLiteral("<msgTimeError in words> 19.05.2012 25:99"));
}

TEST_F(LoaderSplitTest, EmptyRangesReadNothingTwice)
{
    const QString path = write(qso("UA1A") + qso("UA2B") + "\r\n\r\n");
    const QByteArray bytes = readBytes(path);
    const Outcome expected = compare.reference(path);
    ASSERT_EQ(expected.records.size(), 2U);
    // Splits past the end, at the very end, at the blank lines, and two at the same place.
    for (const std::vector<qsizetype>& splits : std::vector<std::vector<qsizetype>> {
             { bytes.size() }, { bytes.size() + 100 }, { bytes.size() - 1 }, { bytes.size() - 3 },
             { bytes.indexOf("UA2B"), bytes.indexOf("UA2B") }, { 0 }, { -5 } })
        expectSame(expected, compare.fromBytes(bytes, path, splits),
            "splits from " + std::to_string(splits.front()));
}

TEST(LogFileLoader, RefusesACodePageOfMoreThanOneBytePerCharacter)
{
    // The settings take no such page; the reader must not quietly take its bytes one by one.
    const RegionalSettings regional;
    const WordedMessages messages;
    for (const char* name : { "UTF-8", "ISO-2022-JP", "Shift_JIS" }) {
        const CodePage page(QString::fromLatin1(name));
        ASSERT_TRUE(page.isValid()) << name;
        EXPECT_THROW(LogFileLoader(page, regional, messages), std::invalid_argument) << name;
    }
}

} // namespace
