/*
 * Tests the Cabrillo export from single fields up to complete logs, and finally the date range of
 * a log. Most cases start from the fixed station() and cwQso() values and change a copy, so an
 * expected text can be traced back to those two. Header and QSO lines are compared as Unicode
 * strings, while writeLog() runs the whole writer into memory and yields the encoded bytes for the
 * golden files. Templates come from lists of lines where only their meaning matters, and from
 * temporary files where reading them is under test. Mapping and file errors are expected as
 * AppError.
 */
#include "CabrilloWriter.h"
#include "AppError.h"
#include "CabrilloHeader.h"
#include "CodePage.h"
#include "ExportTestSupport.h"
#include "QsoDateRange.h"
#include "QsoSource.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::at;
using ExportTest::record;

// The Cyrillic address makes the golden files depend on the code page as well. The call also
// stands in for records that have no own call.
StationData station()
{
    StationData s;
    s.call = QStringLiteral("UA3ABC");
    s.locator = QStringLiteral("KO85TS");
    s.address = QString::fromUtf8("Москва, ул. Ленина 1");
    return s;
}

// Needs no template file: the lines are parsed directly, and test.txt is only the name given to
// them.
QByteArray writeLog(const std::vector<QsoRecord>& records,
    const CabrilloOptions& options,
    const QStringList& templateLines,
    const StationData& s = station())
{
    ByteArraySink sink;
    const CodePage codePage("windows-1251");
    const CabrilloTemplate mapping = CabrilloTemplate::fromLines(templateLines, "test.txt");
    CabrilloWriter::write(sink, SpanQsoSource(records), codePage, s, options, mapping);
    return sink.bytes();
}

// Leaves out the own call, the received number and the locator on purpose of the cases below:
// MYCALL then falls back to the station, and NUMBER is empty until a test sets it.
QsoRecord cwQso()
{
    QsoRecord r = record({ { Field::Call, "DL1ABC" }, { Field::Band, "3.5" }, { Field::Mode, "CW" },
        { Field::NumberSent, "7" }, { Field::RstSent, "599" } });
    r.setDateTime(Field::QsoDate, at(2024, 3, 16, 12, 5));
    return r;
}

// The example of the mapping: FREQ:5, MODE:2 and MYNUMBER:3 for a CW QSO on 3.5 with sent
// number 7; every category chosen and a memo of two lines.
TEST(CabrilloWriter, ExampleLogMatchesTheGoldenFile)
{
    CabrilloOptions o;
    o.contestName = QStringLiteral("RDXC");
    o.begin = at(2024, 3, 16, 12, 0);
    o.end = at(2024, 3, 17, 11, 59);
    o.categoryAssisted = QStringLiteral("NON-ASSISTED");
    o.categoryBand = QStringLiteral("80M");
    o.categoryMode = QStringLiteral("CW");
    o.categoryOperator = QStringLiteral("SINGLE-OP");
    o.categoryPower = QStringLiteral("LOW");
    o.categoryStation = QStringLiteral("FIXED");
    o.categoryTransmitter = QStringLiteral("ONE");
    o.categoryOverlay = QStringLiteral("ROOKIE");
    // Two memo lines with Cyrillic text, so the golden file covers both the splitting into tags
    // and the encoding.
    o.equipment = QString::fromUtf8("IC-7300, 100 Вт\r\nДиполь 2x20 м");
    // The second QSO takes the awkward paths: PSK31 has no Cabrillo mode and band 10 no frequency,
    // so both fields are blank, and 1234 is longer than its three places and is kept whole.
    QsoRecord second = cwQso();
    second.setText(Field::Mode, u"PSK31");
    second.setText(Field::Band, u"10");
    second.setText(Field::NumberSent, u"1234");
    const QByteArray expected = TestFiles::readBytes(ExportTest::fixture("cabrillo_example.cbr"));
    // An empty fixture has nothing to compare with, so the test stops here.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(writeLog({ cwQso(), second }, o, { "FREQ:5", "MODE:2", "MYNUMBER:3" }), expected);
}

TEST(CabrilloWriter, EmptyLogWithUntouchedDialogMatchesTheGoldenFile)
{
    CabrilloOptions o; // begin and end at day 0, nothing chosen, an empty memo
    const QByteArray expected = TestFiles::readBytes(ExportTest::fixture("cabrillo_empty_log.cbr"));
    ASSERT_FALSE(expected.isEmpty());
    // Without records no QSO line is built, so the two field lines leave no trace in the output.
    EXPECT_EQ(writeLog({}, o, { "FREQ:5", "CALL:13" }), expected);
}

TEST(CabrilloWriter, EveryMemoLineGetsItsOwnSoapboxTag)
{
    CabrilloOptions o;
    // Blank lines are dropped at the start and end of the memo but kept between text. In the last
    // case each lone carriage return is a break, so the middle line is empty and still gets a tag.
    // A line of spaces counts as blank, which leaves the second case with no tags.
    const struct
    {
        const char* memo;
        QStringList soapbox;
    } cases[] = {
        { "", {} },
        { "\r\n \r\n", {} },
        { "one line", { "SOAPBOX: one line" } },
        { "first\nsecond", { "SOAPBOX: first", "SOAPBOX: second" } },
        { "first\r\nsecond\r\n", { "SOAPBOX: first", "SOAPBOX: second" } },
        { "\r\nfirst\r\n\r\n", { "SOAPBOX: first" } },
        { "a\r\rc", { "SOAPBOX: a", "SOAPBOX: ", "SOAPBOX: c" } },
    };
    for (const auto& c : cases) {
        o.equipment = QString::fromUtf8(c.memo);
        const QStringList header = CabrilloWriter::headerLines(station(), o);
        // Everything after the last line of the station's data, the address.
        EXPECT_EQ(header.mid(header.indexOf(QRegularExpression("^ADDRESS: .*")) + 1), c.soapbox)
            << c.memo;
    }
}

TEST(CabrilloWriter, TimeCategoryIsWrittenOnlyWhenChosen)
{
    CabrilloOptions o;
    o.categoryOverlay = QStringLiteral("ROOKIE");
    // Searching for the bare tag also catches one written with an empty value.
    EXPECT_FALSE(CabrilloWriter::headerLines(station(), o).join('\n').contains("CATEGORY-TIME"));
    o.categoryTime = QStringLiteral("12-HOURS");
    const QStringList header = CabrilloWriter::headerLines(station(), o);
    // Checks the order too: the time tag must come directly after the overlay. If both were
    // absent, -1 would be compared with 0 and fail.
    EXPECT_EQ(
        header.indexOf("CATEGORY-TIME: 12-HOURS"), header.indexOf("CATEGORY-OVERLAY: ROOKIE") + 1);
}

// The header's lines for one case: what is chosen, what the station holds, what the template
// requires and what the log's facts are.
TEST(CabrilloHeader, WritesWhatHasAValueAndWhatTheContestRequires)
{
    StationData full = station();
    full.name = QStringLiteral("Ivan Petrov");
    full.email = QStringLiteral("ua3abc@example.org");
    // Lower case on purpose of the GRID-LOCATOR line, which must show KO85TS.
    full.locator = QStringLiteral("ko85ts");
    CabrilloOptions chosen;
    // The surrounding spaces must not reach the CONTEST line.
    chosen.contestName = QStringLiteral(" CQ-WPX-CW ");
    chosen.categoryPower = QStringLiteral("LOW");
    chosen.location = QStringLiteral("DX");
    chosen.operators = QStringLiteral("UA3ABC RA3XYZ");
    chosen.club = QStringLiteral("Russian Contest Club");
    // Values worked out from the log and not typed by the operator. Each off-time is a pair of
    // begin and end and yields one OFFTIME line.
    CabrilloLogFacts facts;
    facts.score = 1234;
    facts.offTimes = { { at(2024, 3, 30, 12, 5), at(2024, 3, 30, 13, 40) },
        { at(2024, 3, 31, 1, 0), at(2024, 3, 31, 8, 0) } };
    // Lines after [Contest] are settings and no longer fields. The Required list is separated by
    // spaces, and its order does not matter: NAME stands last here but comes before OPERATORS in
    // the header.
    const CabrilloTemplate required = CabrilloTemplate::fromLines({ "CALL:13", "[Contest]",
        "Required=CATEGORY-BAND CLAIMED-SCORE CLUB EMAIL LOCATION OPERATORS NAME" });
    // Has a call and nothing else, so any further station tag in the result comes from the rules
    // or the options.
    StationData bare;
    bare.call = QStringLiteral("UA3ABC");
    CabrilloOptions typed = chosen;
    // Differs from chosen only in the score, which must win over the 1234 in the facts.
    typed.claimedScore = QStringLiteral("98765");

    const struct
    {
        const char* name;
        StationData station;
        CabrilloOptions options;
        // A reference, so the case holds no rules of its own; `required` is declared before the
        // table and lives until the test ends.
        const CabrilloRules& rules;
        CabrilloLogFacts facts;
        // Compared as a whole, so an extra tag or a changed order fails just like a wrong value.
        QStringList lines;
    } cases[] = {
        { "nothing to say: no empty tags, but the power category", bare, CabrilloOptions(),
            CabrilloRules::defaults(), {},
            { "START-OF-LOG: 3.0", "CALLSIGN: UA3ABC",
                "CATEGORY-POWER: ", "CREATED-BY: Scriblog" } },
        { "every value known", full, chosen, CabrilloRules::defaults(), facts,
            { "START-OF-LOG: 3.0", "CALLSIGN: UA3ABC", "CATEGORY-POWER: LOW", "CLAIMED-SCORE: 1234",
                "CLUB: Russian Contest Club", "CONTEST: CQ-WPX-CW", "CREATED-BY: Scriblog",
                "EMAIL: ua3abc@example.org", "LOCATION: DX", "GRID-LOCATOR: KO85TS",
                "NAME: Ivan Petrov", QString::fromUtf8("ADDRESS: Москва, ул. Ленина 1"),
                "OPERATORS: UA3ABC RA3XYZ", "OFFTIME: 2024-03-30 1205 2024-03-30 1340",
                "OFFTIME: 2024-03-31 0100 2024-03-31 0800" } },
        { "a typed score wins over the count", bare, typed, CabrilloRules::defaults(), facts,
            { "START-OF-LOG: 3.0", "CALLSIGN: UA3ABC", "CATEGORY-POWER: LOW",
                "CLAIMED-SCORE: 98765", "CLUB: Russian Contest Club", "CONTEST: CQ-WPX-CW",
                "CREATED-BY: Scriblog", "LOCATION: DX", "OPERATORS: UA3ABC RA3XYZ",
                "OFFTIME: 2024-03-30 1205 2024-03-30 1340",
                "OFFTIME: 2024-03-31 0100 2024-03-31 0800" } },
        { "required tags stay, empty", bare, CabrilloOptions(), required.rules(), {},
            { "START-OF-LOG: 3.0", "CALLSIGN: UA3ABC", "CATEGORY-BAND: ", "CATEGORY-POWER: ",
                "CLAIMED-SCORE: ", "CLUB: ", "CREATED-BY: Scriblog",
                "EMAIL: ", "LOCATION: ", "NAME: ", "OPERATORS: " } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CabrilloWriter::headerLines(c.station, c.options, c.rules, c.facts), c.lines)
            << c.name;
    }
    // The missing tags come in header order. CATEGORY-POWER is among them although the template
    // does not list it, in line with the first case above, where it is written even when empty.
    EXPECT_EQ(CabrilloHeader::missing(bare, CabrilloOptions(), required.rules(), {}),
        (QStringList { "CATEGORY-BAND", "CATEGORY-POWER", "CLAIMED-SCORE", "CLUB", "EMAIL",
            "LOCATION", "NAME", "OPERATORS" }));
    // The typed score is enough although the facts are empty; name and e-mail come from the
    // station, and only the band category was not chosen.
    EXPECT_EQ(CabrilloHeader::missing(full, typed, required.rules(), {}),
        QStringList { "CATEGORY-BAND" });
}

// One record, one template and the exact line they must give, trailing blanks included.
struct LineCase
{
    const char* name;
    // The template's lines in order, each a field name, a colon and a width.
    QStringList mapping;
    QsoRecord record;
    // A standard string, so that long padding can be computed and appended.
    std::string line;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

std::vector<LineCase> lineCases()
{
    // Fourteen characters, one more than the CALL:13 it is used with.
    QsoRecord longCall = cwQso();
    longCall.setText(Field::Call, u"UA3ABC/RA9XYZP");
    QsoRecord numbers = cwQso();
    numbers.setText(Field::NumberRcvd, u"12");
    QsoRecord bigNumber = cwQso();
    bigNumber.setText(Field::NumberRcvd, u"1234");
    QsoRecord own = cwQso();
    own.setText(Field::MyCall, u"RA3XYZ");
    // Without a date the QSO is written as day zero, 1899-12-30 at 0000.
    QsoRecord noDate = record({ { Field::Call, "K1AR" } });
    // The locator has lower-case letters at the end: LOCATOR must keep them, while GRID takes the
    // first four characters in capitals.
    QsoRecord vhf = record({ { Field::Band, "1300" }, { Field::Mode, "SSB" },
        { Field::GridSquare, "KO91ab" }, { Field::RstRcvd, "59" }, { Field::NumberAddRcvd, "MO" },
        { Field::NumberAddSent, "14" } });
    // Each field is padded to its width and never cut, and one space separates it from the next: "
    // 3500", "CW" and "007" give "QSO:  3500 CW 007". An unknown name adds nothing but keeps its
    // separator, hence two spaces between the CWs. A width of zero or below means no padding. With
    // words, the highest one taken carries the rest, so NUMBERADD/2 of "  B 88  SCV X " is "88
    // SCV X". For the widest field, the six letters of DL1ABC and 994 blanks make 1000.
    return {
        { "EmptyTemplate", {}, cwQso(), "QSO: " },
        { "PartExample", { "FREQ:5", "MODE:2", "MYNUMBER:3" }, cwQso(), "QSO:  3500 CW 007" },
        { "LowerCaseFreqIsAnUnknownName", { "freq:5", "MODE:2" }, cwQso(), "QSO:  CW" },
        { "UnknownNameIsEmpty", { "MODE:2", "X-FIELD:9", "MODE:2" }, cwQso(), "QSO: CW  CW" },
        { "LongCallIsNeverCut", { "CALL:13", "MODE:2" }, longCall, "QSO: UA3ABC/RA9XYZP CW" },
        { "BandWithoutFrequency", { "FREQ:5", "MODE:2" },
            record({ { Field::Band, "10" }, { Field::Mode, "CW" } }), "QSO:       CW" },
        { "ModeWithoutCabrilloCode", { "MODE:2", "CALL:6" },
            record({ { Field::Mode, "PSK31" }, { Field::Call, "K1AR" } }), "QSO:  K1AR  " },
        { "ReceivedNumberZeroFilled", { "NUMBER:3" }, numbers, "QSO: 012" },
        { "LongNumberKept", { "NUMBER:3" }, bigNumber, "QSO: 1234" },
        { "ZeroAndNegativeWidths", { "CALL:0", "CALL:-4", "MYNUMBER:-1" }, cwQso(),
            "QSO: DL1ABC DL1ABC 7" },
        { "DateAndTimeOfTheQso", { "DATE:10", "TIME:4" }, cwQso(), "QSO: 2024-03-16 1205" },
        { "NoQsoDateIsDayZero", { "DATE:1", "TIME:1", "CALL:5" }, noDate,
            "QSO: 1899-12-30 0000 K1AR " },
        { "OwnCallOfTheRecord", { "MYCALL:8", "MYRST:4" }, own, "QSO: RA3XYZ   599 " },
        { "StationCallForAnEmptyOwnCall", { "MYCALL:8" }, cwQso(), "QSO: UA3ABC  " },
        { "LocatorsAndAdditionalNumbers",
            { "FREQ:5", "MODE:2", "MYLOCATOR:7", "LOCATOR:7", "RST:3", "MYNUMBERADD:3",
                "NUMBERADD:3" },
            vhf, "QSO:  1.2G PH KO85TS  KO91ab  59  14  MO " },
        { "GridSquaresInCapitals", { "MYGRID:6", "GRID:5", "MYGRID:2" }, vhf,
            "QSO: KO85   KO91  KO85" },
        { "GridOfAShortLocator", { "GRID:4", "CALL:2" },
            record({ { Field::GridSquare, "ko9" }, { Field::Call, "K1AR" } }), "QSO: KO9  K1AR" },
        // The last word a template takes carries the rest; a word that is not there is empty.
        { "WordsOfAnExchange", { "NUMBERADD/1:3", "NUMBERADD/2:4", "CALL:2" },
            record({ { Field::NumberAddRcvd, "  B 88  SCV X " }, { Field::Call, "K1AR" } }),
            "QSO: B   88  SCV X K1AR" },
        { "WordsInAnyOrder", { "NUMBERADD/3:3", "NUMBERADD/1:2", "NUMBERADD/5:1" },
            record({ { Field::NumberAddRcvd, "B 88 SCV" } }), "QSO: SCV B   " },
        { "WordOfAnUnknownName", { "REF/1:3", "CALL/0:2" }, cwQso(), "QSO:  " },
        { "WidthOfAThousand", { "MODE:2", "CALL:1000" }, cwQso(),
            "QSO: CW DL1ABC" + std::string(994, ' ') },
    };
}

class CabrilloLine : public testing::TestWithParam<LineCase>
{
};

TEST_P(CabrilloLine, IsBuiltFieldByField)
{
    const LineCase& c = GetParam();
    const CabrilloTemplate mapping = CabrilloTemplate::fromLines(c.mapping);
    // The record's own values come first; the station fills in only what the record does not have,
    // such as the call.
    EXPECT_EQ(
        CabrilloWriter::qsoLine(c.record, mapping, station()), QString::fromStdString(c.line));
}

INSTANTIATE_TEST_SUITE_P(Templates,
    CabrilloLine,
    testing::ValuesIn(lineCases()),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CabrilloField, ReadsOneTemplateLine)
{
    EXPECT_EQ(CabrilloField(u"FREQ:5", cwQso(), station()), QStringLiteral(" 3500"));
    EXPECT_EQ(CabrilloField(u"CALL:8", cwQso(), station()), QStringLiteral("DL1ABC  "));
    // A plus sign before the width is accepted and changes nothing.
    EXPECT_EQ(CabrilloField(u"MYNUMBER:+4", cwQso(), station()), QStringLiteral("0007"));
    // An unknown name gives an empty text, not four blanks.
    EXPECT_EQ(CabrilloField(u"NOSUCH:4", cwQso(), station()), QString());
}

TEST(CabrilloField, BadLinesAreMappingErrors)
{
    // Covers a missing colon or width, text, spaces and fractions in the width, a second colon,
    // and widths beyond the limit: 1001 is refused while 1000 passes in lineCases().
    for (const char* line : { "", "FREQ", "FREQ:", "FREQ:five", "FREQ: 5", "FREQ:5 ", "FREQ;5",
             "CALL:3:4", "FREQ:1.5", "CALL:1001", "CALL:100000000", "CALL:2000000000" }) {
        try {
            CabrilloField(QString::fromLatin1(line), cwQso(), station());
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // lines are still tried.
            ADD_FAILURE() << "no error for '" << line << "'";
        } catch (const AppError& e) {
            // The message ends with the offending line unchanged; for the empty line it stops
            // after the dash and space.
            EXPECT_EQ(e.reason(),
                QStringLiteral("Error Cabrillo format mapping - ") + QString::fromLatin1(line));
        }
    }
}

TEST(CabrilloTemplate, AnEmptyPlaceholderStandsForAnEmptyValueAndIsNotZeroFilled)
{
    // The placeholder is padded on the right like text: "---" becomes six characters in NUMBER:6.
    // Zero-filling it would give 000---.
    const CabrilloTemplate mapping = CabrilloTemplate::fromLines({ "NUMBER:6", "NUMBERADD:7",
        "CALL:4", "[Contest]", "Empty.NUMBER=---", "Empty.NUMBERADD=-" });
    QsoRecord none = cwQso();
    EXPECT_EQ(CabrilloWriter::qsoLine(none, mapping, station()),
        QStringLiteral("QSO: ---    -       DL1ABC"));
    // Once there is a value the placeholder no longer applies, and 5 is zero-filled to 000005
    // again.
    none.setText(Field::NumberRcvd, u"5");
    none.setText(Field::NumberAddRcvd, u"EU-005");
    EXPECT_EQ(CabrilloWriter::qsoLine(none, mapping, station()),
        QStringLiteral("QSO: 000005 EU-005  DL1ABC"));
}

TEST(CabrilloTemplate, ErrorNamesTheTemplateFileAndLineWhenTheFirstQsoIsBuilt)
{
    // Parsing accepts the blank second line; the error appears only when a field is built from it.
    const CabrilloTemplate mapping
        = CabrilloTemplate::fromLines({ "FREQ:5", "", "CALL:13" }, "/x/Cabrillo/CQ-WW.txt");
    // An empty log never reads the template's fields.
    CabrilloOptions o;
    EXPECT_NO_THROW(writeLog({}, o, mapping.lines()));
    try {
        CabrilloWriter::qsoLine(cwQso(), mapping, station());
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("Error Cabrillo format mapping - "));
        // Lines count from 1, and the blank one is counted, so the user is pointed to the right
        // place in the file.
        EXPECT_EQ(e.line(), 2);
        // The message shows only the file's name, without the folders of its path.
        EXPECT_EQ(formatAppError(e),
            QStringLiteral("CQ-WW.txt, line 2: Error Cabrillo format mapping - "));
    }
}

struct TemplateBytes
{
    // Serves as the name of the temporary file as well, so it must be a valid and unique file
    // name.
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

TEST(CabrilloTemplate, ReadsByteOrderMarksElseTheCodePage)
{
    const QString cyrillic = QString::fromUtf8("ПОЛЕ:3");
    // A final break ends its line and does not start another, but a second one adds an empty line.
    // The UTF-16 arrays state their length because they contain zero bytes, at which a plain C
    // string would end. Literals are split where the next character would be taken into the
    // escape: \xBF before F, and \0 before 5.
    const TemplateBytes cases[] = {
        { "plain", "FREQ:5\r\nMODE:2\r\n", { "FREQ:5", "MODE:2" } },
        { "no final break", "FREQ:5\nMODE:2", { "FREQ:5", "MODE:2" } },
        { "second final break", "FREQ:5\r\n\r\n", { "FREQ:5", "" } },
        { "blank inside", "FREQ:5\n\nMODE:2\n", { "FREQ:5", "", "MODE:2" } },
        { "old Mac breaks", "FREQ:5\rMODE:2\r", { "FREQ:5", "MODE:2" } },
        { "empty", "", {} },
        { "only a break", "\r\n", { "" } },
        { "utf-8 bom",
            "\xEF\xBB\xBF"
            "FREQ:5\r\n\xD0\x9F\xD0\x9E\xD0\x9B\xD0\x95:3",
            { "FREQ:5", cyrillic } },
        { "utf-16le bom",
            QByteArray("\xFF\xFE"
                       "F\0:\0"
                       "5\0\n\0",
                10),
            { "F:5" } },
        { "utf-16be bom",
            QByteArray("\xFE\xFF\0F\0:\0"
                       "5",
                8),
            { "F:5" } },
        { "windows-1251", "FREQ:5\r\n\xCF\xCE\xCB\xC5:3\r\n", { "FREQ:5", cyrillic } },
    };
    QTemporaryDir dir;
    for (const TemplateBytes& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing writes out the buffered bytes before load() opens the same path.
        f.close();
        const CabrilloTemplate t = CabrilloTemplate::load(path, CodePage("windows-1251"));
        EXPECT_EQ(t.lines(), c.lines) << c.name;
        EXPECT_EQ(t.fileName(), path);
    }
}

TEST(CabrilloTemplate, MissingFileOrFolderIsAnErrorNamingIt)
{
    QTemporaryDir dir;
    // The folder exists but cannot be read as a template, so it must fail just like the absent
    // file.
    for (const QString& path : { dir.filePath("none.txt"), dir.path() }) {
        try {
            CabrilloTemplate::load(path, CodePage("windows-1251"));
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.file(), path);
            // Only checked for being present, since its wording is not fixed here.
            EXPECT_FALSE(e.reason().isEmpty());
        }
    }
}

TEST(CabrilloWriter, WritesWithTheTemplateTheOptionsName)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("Serial.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MODE:2\r\nMYNUMBER:3\r\n");
    f.close();
    CabrilloOptions o;
    o.templatePath = f.fileName();
    ByteArraySink sink;
    const std::vector<QsoRecord> log { cwQso() };
    // No mapping is passed, so the writer has to load the one named in the options.
    CabrilloWriter::write(sink, SpanQsoSource(log), CodePage("windows-1251"), station(), o);
    // Compares only the tail, with the breaks around it: the QSO line built from the file's two
    // fields, then the closing tag.
    EXPECT_TRUE(sink.bytes().endsWith("\r\nQSO: CW 007\r\nEND-OF-LOG: \r\n"));
}

TEST(CabrilloWriter, NameWithoutExtensionGetsCbr)
{
    EXPECT_EQ(CabrilloWriter::fileName("/home/op/RDXC"), QStringLiteral("/home/op/RDXC.cbr"));
    // An extension that is already there is kept, even when it is not cbr.
    EXPECT_EQ(CabrilloWriter::fileName("/home/op/RDXC.log"), QStringLiteral("/home/op/RDXC.log"));
}

TEST(QsoDateRange, FirstAndLastQsoOfTheLog)
{
    // Has no date at all, which counts as day zero and so sorts before any dated QSO.
    QsoRecord noDate;
    auto dated = [](const DateTime& when) {
        QsoRecord r;
        r.setDateTime(Field::QsoDate, when);
        return r;
    };
    const DateTime a = at(2024, 3, 16, 12, 5);
    const DateTime b = at(2024, 3, 17, 1, 0);
    // Records need not be in time order: b before a still gives a as the earliest. An empty log
    // leaves both ends at the default value. One undated record pulls the earliest down to that
    // value but leaves the latest at a.
    const struct
    {
        std::vector<QsoRecord> log;
        DateTime earliest;
        DateTime latest;
    } cases[] = {
        { {}, DateTime(), DateTime() },
        { { dated(b), dated(a) }, a, b },
        { { dated(a), dated(b), dated(a) }, a, b },
        { { dated(a), noDate }, DateTime(), a },
    };
    for (const auto& c : cases) {
        const QsoDateRange range = QsoDateRange::of(SpanQsoSource(c.log));
        EXPECT_EQ(range.earliest, c.earliest);
        EXPECT_EQ(range.latest, c.latest);
    }
}

} // namespace
