/*
 * Builds one QSO line per contest case from the template files in the data folder and cuts it at
 * fixed column positions to see that each value sits where the contest's ruler puts it. The table
 * from rulerCases() feeds two checks: the parameterised test takes one case at a time, and the
 * last test compares the table's file names with the folder's contents. A template added to the
 * folder therefore fails until a case is written for it, and a case whose file is gone fails as
 * well. Records start from contest() and receive their exchange through nested with() calls.
 */
#include "CabrilloWriter.h"
#include "CodePage.h"
#include "ExportTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::at;
using ExportTest::record;

// One field of a QSO line as the contest's column ruler places it, columns counted from 1.
struct Column
{
    int first;
    int last;
    const char* value;
    // Tells which edge a value shorter than its columns must touch. Frequencies need the right
    // edge: 7000 in columns 6-10 leaves its blank in column 6. The default lets text columns be
    // written with three initialisers.
    bool rightAligned = false;
};

struct RulerCase
{
    // Becomes the test's name suffix, so it has to be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* templateFile;
    QsoRecord record;
    // Goes into the station, not the record; the VHF cases take their own square from it.
    const char* stationLocator;
    // Listed from left to right with at least one entry, because the last entry's end is taken as
    // the length of the whole line.
    std::vector<Column> columns;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const RulerCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// Sets what the contests have in common and leaves the exchange out. Contests without signal
// reports pass empty strings for both reports.
QsoRecord contest(const char* band,
    const char* mode,
    const DateTime& when,
    const char* myCall,
    const char* myRst,
    const char* call,
    const char* rst)
{
    QsoRecord r = record({ { Field::Band, band }, { Field::Mode, mode }, { Field::MyCall, myCall },
        { Field::RstSent, myRst }, { Field::Call, call }, { Field::RstRcvd, rst } });
    r.setDateTime(Field::QsoDate, when);
    return r;
}

// Takes the record by value and returns the changed copy, so calls can be nested and one base
// record can serve several cases unchanged.
QsoRecord with(QsoRecord r, Field field, const char* value)
{
    r.setText(field, QString::fromUtf8(value));
    return r;
}

// freq 6-10, mode 12-13, date 15-24, time 26-29, call 31-43, rst 45-47, exchange 49-54,
// call 56-68, rst 70-72, exchange 74-79.
std::vector<Column> generic(const char* freq,
    const char* mode,
    const char* date,
    const char* time,
    const char* myCall,
    const char* myRst,
    const char* myExch,
    const char* call,
    const char* rst,
    const char* exch)
{
    // Only the frequency is marked as right-aligned. A six-digit serial such as 000001 fills
    // columns 49-54 completely, so alignment makes no difference there.
    return { { 6, 10, freq, true }, { 12, 13, mode }, { 15, 24, date }, { 26, 29, time },
        { 31, 43, myCall }, { 45, 47, myRst }, { 49, 54, myExch }, { 56, 68, call },
        { 70, 72, rst }, { 74, 79, exch } };
}

std::vector<RulerCase> rulerCases()
{
    const QsoRecord dlDx
        = contest("14", "CW", at(2024, 8, 10, 0, 3), "DL1ABC", "599", "OK1XYZ", "599");
    const QsoRecord cqww
        = contest("14", "CW", at(2024, 11, 23, 0, 1), "DL1ABC", "599", "JA1XYZ", "599");
    const QsoRecord wpx
        = contest("21", "SSB", at(2024, 3, 30, 12, 0), "DL1ABC", "59", "PY2XYZ", "59");
    // This record and the next have the two calls swapped: the same template must fit both sides
    // of the contest, state against power.
    const QsoRecord arrlW
        = contest("7", "CW", at(2024, 2, 17, 0, 5), "W1XYZ", "599", "DL1ABC", "599");
    const QsoRecord arrlDx
        = contest("7", "CW", at(2024, 2, 17, 0, 5), "DL1ABC", "599", "W1XYZ", "599");
    const QsoRecord iaru
        = contest("14", "CW", at(2024, 7, 13, 12, 1), "DL1ABC", "599", "DA0HQ", "599");
    const QsoRecord rdxcDx
        = contest("14", "CW", at(2024, 3, 16, 12, 5), "DL1ABC", "599", "RA3XYZ", "599");
    const QsoRecord rdxcRu
        = contest("14", "CW", at(2024, 3, 16, 12, 5), "RA3XYZ", "599", "DL1ABC", "599");
    const QsoRecord qp = contest("7", "CW", at(2024, 5, 4, 13, 5), "K7ABC", "599", "W1XYZ", "599");
    // The reports are empty here because the VHF line has no columns for them.
    const QsoRecord vhf = contest("144", "SSB", at(2024, 6, 8, 18, 5), "K1XYZ", "", "W2ABC/R", "");
    // A band whose frequency column holds a designator instead of kilohertz: 1300 has to come out
    // as 1.2G.
    const QsoRecord uhf = contest("1300", "CW", at(2024, 6, 8, 18, 40), "K1XYZ", "", "W2ABC/R", "");
    const QsoRecord ss = contest("14", "CW", at(2024, 11, 2, 21, 5), "W1XYZ", "", "K6ABC", "");
    const QsoRecord naqp = contest("3.5", "SSB", at(2024, 1, 20, 18, 0), "N5KO", "", "W1AW", "");
    const QsoRecord spdx
        = contest("14", "CW", at(2024, 4, 6, 15, 1), "UA3ABC", "599", "SP5XYZ", "599");
    const QsoRecord okom
        = contest("7", "CW", at(2024, 11, 9, 12, 30), "UA3ABC", "599", "OK1XYZ", "599");
    const QsoRecord wag
        = contest("21", "SSB", at(2024, 10, 19, 16, 0), "UA3ABC", "59", "DL1ABC", "59");
    const QsoRecord iota
        = contest("14", "CW", at(2024, 7, 27, 12, 0), "GM3XYZ", "599", "K1ABC", "599");
    // freq 6-10, mode 12-13, date 15-24, time 26-29, call 31-43, rst 45-47, serial 49-52,
    // reference 54-59, call 61-73, rst 75-77, serial 79-82, reference 84-89.
    const auto iotaColumns = [](const char* mySerial, const char* myRef, const char* serial,
                                 const char* ref) {
        // Serials are four digits wide and zero-filled, so 234 becomes 0234 in columns 79-82,
        // followed by one space and the reference from column 84.
        return std::vector<Column> { { 6, 10, "14000", true }, { 12, 13, "CW" },
            { 15, 24, "2024-07-27" }, { 26, 29, "1200" }, { 31, 43, "GM3XYZ" }, { 45, 47, "599" },
            { 49, 52, mySerial, true }, { 54, 59, myRef }, { 61, 73, "K1ABC" }, { 75, 77, "599" },
            { 79, 82, serial, true }, { 84, 89, ref } };
    };
    const std::vector<Column> vhfColumns { { 6, 10, "144", true }, { 12, 13, "PH" },
        { 15, 24, "2024-06-08" }, { 26, 29, "1805" }, { 31, 47, "K1XYZ" }, { 49, 54, "FN42" },
        { 56, 72, "W2ABC/R" }, { 74, 79, "FN31" } };
    // The microwave QSO has the same date, calls and squares, so only frequency, mode and time are
    // replaced. The indexes follow the order of vhfColumns, where 0, 1 and 3 are those three;
    // reordering that list breaks them.
    std::vector<Column> uhfColumns = vhfColumns;
    uhfColumns[0].value = "1.2G";
    uhfColumns[1].value = "CW";
    uhfColumns[3].value = "1840";
    // Number fields are zero-filled to the template's width (1 becomes 000001), while the
    // additional exchange is text and stays as typed. Sweepstakes and NAQP split that text into
    // words: "B  88 SCV" must fill columns 72, 74-75 and 77-79 despite its double space. The IOTA
    // case without references expects dashes in place of the empty values.
    return {
        { "GenericSerial", "Generic-serial.txt",
            with(with(dlDx, Field::NumberSent, "1"), Field::NumberRcvd, "123"), "JO62QM",
            generic("14000", "CW", "2024-08-10", "0003", "DL1ABC", "599", "000001", "OK1XYZ", "599",
                "000123") },
        { "CqWw", "CQ-WW.txt",
            with(with(cqww, Field::NumberAddSent, "14"), Field::NumberAddRcvd, "25"), "",
            generic("14000", "CW", "2024-11-23", "0001", "DL1ABC", "599", "14", "JA1XYZ", "599",
                "25") },
        { "CqWpx", "CQ-WPX.txt", with(with(wpx, Field::NumberSent, "1"), Field::NumberRcvd, "457"),
            "",
            generic("21000", "PH", "2024-03-30", "1200", "DL1ABC", "59", "000001", "PY2XYZ", "59",
                "000457") },
        { "ArrlDxFromWVe", "ARRL-DX.txt",
            with(with(arrlW, Field::NumberAddSent, "MA"), Field::NumberAddRcvd, "100"), "",
            generic(
                "7000", "CW", "2024-02-17", "0005", "W1XYZ", "599", "MA", "DL1ABC", "599", "100") },
        { "ArrlDxFromDx", "ARRL-DX.txt",
            with(with(arrlDx, Field::NumberAddSent, "100"), Field::NumberAddRcvd, "MA"), "",
            generic(
                "7000", "CW", "2024-02-17", "0005", "DL1ABC", "599", "100", "W1XYZ", "599", "MA") },
        { "IaruHf", "IARU-HF.txt",
            with(with(iaru, Field::NumberAddSent, "28"), Field::NumberAddRcvd, "DARC"), "",
            generic("14000", "CW", "2024-07-13", "1201", "DL1ABC", "599", "28", "DA0HQ", "599",
                "DARC") },
        { "RdxcOtherStation", "RDXC-other-station.txt",
            with(with(rdxcDx, Field::NumberSent, "15"), Field::NumberAddRcvd, "MO"), "",
            generic("14000", "CW", "2024-03-16", "1205", "DL1ABC", "599", "000015", "RA3XYZ", "599",
                "MO") },
        { "RdxcRussianStation", "RDXC-Russian-station.txt",
            with(with(rdxcRu, Field::NumberAddSent, "MO"), Field::NumberAddRcvd, "15"), "",
            generic("14000", "CW", "2024-03-16", "1205", "RA3XYZ", "599", "MO", "DL1ABC", "599",
                "15") },
        { "SeventhAreaQsoParty", "7QP.txt",
            with(with(qp, Field::NumberAddSent, "ORDES"), Field::NumberAddRcvd, "MA"), "",
            generic("7000", "CW", "2024-05-04", "1305", "K7ABC", "599", "ORDES", "W1XYZ", "599",
                "MA") },
        // The exchange is the four-character square, whatever the locators hold.
        { "ArrlVhf", "ARRL-VHF.txt", with(vhf, Field::GridSquare, "FN31pr"), "fn42fr", vhfColumns },
        { "ArrlVhfMicrowave", "ARRL-VHF.txt", with(uhf, Field::GridSquare, "FN31PR"), "FN42",
            uhfColumns },
        { "ArrlSweepstakes", "ARRL-SS.txt",
            with(with(with(with(ss, Field::NumberSent, "12"), Field::NumberAddSent, "A 95 CT"),
                     Field::NumberRcvd, "7"),
                Field::NumberAddRcvd, "B  88 SCV"),
            "",
            { { 6, 10, "14000", true }, { 12, 13, "CW" }, { 15, 24, "2024-11-02" },
                { 26, 29, "2105" }, { 31, 40, "W1XYZ" }, { 42, 45, "0012", true }, { 47, 47, "A" },
                { 49, 50, "95" }, { 52, 54, "CT" }, { 56, 65, "K6ABC" }, { 67, 70, "0007", true },
                { 72, 72, "B" }, { 74, 75, "88" }, { 77, 79, "SCV" } } },
        { "NorthAmericanQsoParty", "NAQP.txt",
            with(with(naqp, Field::NumberAddSent, "TREY CA"), Field::NumberAddRcvd, "JOE CT"), "",
            { { 6, 10, "3500", true }, { 12, 13, "PH" }, { 15, 24, "2024-01-20" },
                { 26, 29, "1800" }, { 31, 40, "N5KO" }, { 42, 51, "TREY" }, { 53, 55, "CA" },
                { 57, 66, "W1AW" }, { 68, 77, "JOE" }, { 79, 81, "CT" } } },
        { "SpDx", "SP-DX.txt", with(with(spdx, Field::NumberSent, "5"), Field::NumberAddRcvd, "B"),
            "",
            generic("14000", "CW", "2024-04-06", "1501", "UA3ABC", "599", "000005", "SP5XYZ", "599",
                "B") },
        { "OkOmDx", "OK-OM-DX.txt",
            with(with(okom, Field::NumberSent, "15"), Field::NumberAddRcvd, "APH"), "",
            generic("7000", "CW", "2024-11-09", "1230", "UA3ABC", "599", "000015", "OK1XYZ", "599",
                "APH") },
        { "DarcWag", "DARC-WAG.txt",
            with(with(wag, Field::NumberSent, "123"), Field::NumberAddRcvd, "B36"), "",
            generic("21000", "PH", "2024-10-19", "1600", "UA3ABC", "59", "000123", "DL1ABC", "59",
                "B36") },
        { "RsgbIotaFromAnIsland", "RSGB-IOTA.txt",
            with(with(with(with(iota, Field::NumberSent, "1"), Field::NumberAddSent, "EU-005"),
                     Field::NumberRcvd, "234"),
                Field::NumberAddRcvd, "NA-046"),
            "", iotaColumns("0001", "EU-005", "0234", "NA-046") },
        { "RsgbIotaWithoutReferences", "RSGB-IOTA.txt",
            with(with(iota, Field::NumberSent, "1"), Field::NumberRcvd, "234"), "",
            iotaColumns("0001", "------", "0234", "------") },
    };
}

// The macro has to expand to a string literal, since it is joined to the folder name by literal
// concatenation.
QString templateFolder() { return QStringLiteral(SCRIBLOG_SOURCE_DATA "/Cabrillo"); }

class TemplateRuler : public testing::TestWithParam<RulerCase>
{
};

TEST_P(TemplateRuler, EveryFieldSitsInItsColumns)
{
    const RulerCase& c = GetParam();
    const CabrilloTemplate mapping = CabrilloTemplate::load(
        templateFolder() + u'/' + QString::fromLatin1(c.templateFile), CodePage("windows-1251"));
    // Should the station's call be used in place of the record's own, XX9XX would turn up in the
    // call column and fail the comparison.
    StationData station;
    station.call = QStringLiteral("XX9XX"); // every record names its own call
    station.locator = QString::fromLatin1(c.stationLocator);
    const QString line = CabrilloWriter::qsoLine(c.record, mapping, station);
    SCOPED_TRACE(line.toStdString());
    // The prefix takes five characters, which is why every ruler begins at column 6. Without it
    // the cuts below would mean nothing, so the test stops.
    ASSERT_TRUE(line.startsWith(QStringLiteral("QSO: ")));
    // Equal counts make sure that the loop over the expected columns leaves no field of the
    // template unchecked.
    ASSERT_EQ(mapping.columns().size(), c.columns.size());
    for (const Column& col : c.columns) {
        const QString value = QString::fromLatin1(col.value);
        // Ruler columns count from 1 and string positions from 0: columns 6-10 are mid(5, 5).
        const QString cells = line.mid(col.first - 1, col.last - col.first + 1);
        // mid() returns fewer characters when the line ends early, so this catches a last column
        // that lost its padding.
        EXPECT_EQ(cells.size(), col.last - col.first + 1) << col.value;
        EXPECT_EQ(cells.trimmed(), value) << "columns " << col.first << "-" << col.last;
        // The trimmed comparison ignores where the blanks are; this one fixes the side they are
        // on.
        EXPECT_TRUE(col.rightAligned ? cells.endsWith(value) : cells.startsWith(value))
            << col.value;
        // The smallest first column is 6, which gives index 4, the space of the prefix, so the
        // index stays inside the line.
        EXPECT_EQ(line.at(col.first - 2), u' ') << "no space before column " << col.first;
        // The last column ends the line and has no character after it to look at.
        if (col.last < line.size()) {
            EXPECT_EQ(line.at(col.last), u' ') << "no space after column " << col.last;
        }
    }
    // Nothing may follow the last column, and its padding must be kept: a generic line is 79
    // characters long even when the exchange is only MA.
    EXPECT_EQ(line.size(), c.columns.back().last);
}

// The lambda puts the case name into the test name, where the default would be a running index.
INSTANTIATE_TEST_SUITE_P(Contests,
    TemplateRuler,
    testing::ValuesIn(rulerCases()),
    [](const testing::TestParamInfo<RulerCase>& info) { return std::string(info.param.name); });

// The parameterised tests run under the suite name Contests/TemplateRuler, so this plain test can
// share the short name.
TEST(TemplateRuler, EveryShippedTemplateIsChecked)
{
    QStringList checked;
    for (const RulerCase& c : rulerCases())
        checked << QString::fromLatin1(c.templateFile);
    // Some templates serve two cases, such as ARRL-DX.txt, but the folder lists each file once.
    checked.removeDuplicates();
    checked.sort();
    // Subfolders are listed too, so a stray one also fails the comparison. The result is sorted
    // again because entryList() has an ordering of its own, which need not match the sort used for
    // the checked names.
    QStringList shipped = QDir(templateFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    shipped.sort();
    EXPECT_EQ(shipped, checked);
}

} // namespace
