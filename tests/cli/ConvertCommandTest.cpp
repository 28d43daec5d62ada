/*
 * Runs the log converter with real command lines and checks what a user would see: the exit
 * status, both output streams and the files left in a temporary working folder. Most command lines
 * are rows of one table, which a single parameterised test turns into arguments, runs and compares
 * with literal text or golden fixtures. The separate tests cover what a row cannot express: files
 * already in the way, several runs or outputs, and a copy of the program with settings, templates
 * or a language file around it. Tests share no state, as each one makes its own temporary folder.
 * Within a test the order of runs often matters, because a later run works on the files an earlier
 * one left.
 */
#include "ConvertRun.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// One run of the program on fixture logs: its arguments ("data:NAME" is a fixture), the exit
// status, what it prints, and the one file it writes into its working folder (none when
// `written` is empty).
struct ConvertCase
{
    // Becomes the last part of the test's name, so googletest needs it to be unique in the table,
    // not empty, and made of ASCII letters, digits or underscores.
    const char* name;
    // Passed in this order. The "data:" prefix is recognised at the start of an argument and
    // nowhere else, so a fixture has to be an argument of its own: "--ini", "data:x" works,
    // "--ini=data:x" would reach the program unchanged.
    std::vector<const char*> arguments;
    int exitCode;
    // Standard output: the text itself, or "golden:NAME" for a fixture holding it.
    const char* out;
    // Compared whole and as it stands, with no "golden:" form. An empty string therefore demands
    // that nothing at all is printed on standard error.
    const char* err;
    // The final file name, suffix included, relative to the working folder. "No file" is the empty
    // string and not a null pointer, because the test reads the first character without a check.
    const char* written;
    // Fixture with the exact bytes of the written file. It is read only when `written` is not
    // empty, so rows that write nothing leave it empty.
    const char* golden;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConvertCase. Without it a failing row would be shown as a dump of the struct's bytes instead of
// its name.
void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

// Turns a row's arguments into what the program receives. "data:cli/station.ini" loses its first
// five characters and becomes the path of the fixture cli/station.ini, while "nothere.csv" stays
// as it is and so is a name relative to the working folder.
QStringList argumentsOf(const ConvertCase& c)
{
    QStringList list;
    for (const char* a : c.arguments) {
        const QString argument = QString::fromUtf8(a);
        list << (argument.startsWith(u"data:") ? ConvertRun::fixture(argument.mid(5)) : argument);
    }
    return list;
}

// Gives the text a row expects on standard output. "golden:cli/check_vhf.txt" loses its
// seven-character prefix and the bytes of that fixture are returned; any other text, the empty one
// included, is returned unchanged.
QByteArray expectedText(const char* text)
{
    const QByteArray value(text);
    return value.startsWith("golden:")
        ? TestFiles::readBytes(ConvertRun::fixture(QString::fromUtf8(value.mid(7))))
        : value;
}

// Lists files and folders, but without QDir::Hidden names starting with a dot are left out on
// Unix. QDir sorts by name unless told otherwise, so the result can be compared with a list
// written in name order. Tests that must also notice hidden leftovers call entryList themselves
// with the Hidden flag.
QStringList visibleEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Every entry below a folder, as paths relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Folders are walked through but not listed themselves, so an empty folder leaves no trace in
    // the result. The Hidden and System flags let files through that a plain listing would pass
    // over.
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, and two of these listings are compared for equality, so they
    // must be sorted.
    files.sort();
    return files;
}

// Holds no state; it binds the row type to the parameterised test. Googletest builds a new object
// for each row.
class ConvertCommand : public testing::TestWithParam<ConvertCase>
{
};

// Runs one row in a new, empty folder and checks streams, status and files. The folder is listed
// after the run, so a stray or half-written visible file fails the row even when the texts and the
// status are right.
TEST_P(ConvertCommand, PrintsWritesAndExitsAsExpected)
{
    const ConvertCase& c = GetParam();
    QTemporaryDir folder;
    // A fatal check, because without a folder the program would have nowhere to run and the later
    // comparisons would mean nothing.
    ASSERT_TRUE(folder.isValid());
    const ConvertRun::Result result = ConvertRun::run(argumentsOf(c), folder.path());

    EXPECT_EQ(result.exitCode, c.exitCode);
    // Both sides are converted to std::string so that googletest prints a mismatch as readable
    // text, with a line-by-line difference for longer output.
    EXPECT_EQ(result.out.toStdString(), expectedText(c.out).toStdString());
    EXPECT_EQ(result.err.toStdString(), std::string(c.err));
    const QStringList entries = visibleEntries(folder.path());
    // The empty name is the mark for "writes nothing": then the folder must be empty. Otherwise it
    // must hold exactly the one named entry, so a second output beside the right one is a failure
    // too.
    if (*c.written == '\0') {
        EXPECT_TRUE(entries.isEmpty()) << entries.join(u' ').toStdString();
    } else {
        EXPECT_EQ(entries, QStringList { QString::fromUtf8(c.written) });
        const QByteArray golden = TestFiles::readBytes(ConvertRun::fixture(c.golden));
        // An empty golden file would match an empty output and prove nothing, so it fails here,
        // before the bytes are compared.
        ASSERT_FALSE(golden.isEmpty()) << c.golden;
        EXPECT_EQ(TestFiles::readBytes(QDir(folder.path()).filePath(QString::fromUtf8(c.written))),
            golden);
    }
}

// Rows that expect an export name the settings file themselves. Without --ini the program looks
// beside itself or in the user's configuration folder, and the result would depend on the machine.
const char* const kIni = "data:cli/station.ini";
// Six QSOs on one band, one of them a duplicate. The export rows count on the "6 QSO(s)" in their
// messages, so adding a record here changes many expected texts.
const char* const kVhf = "data:cli/vhf_144.csv";
// QSO 2 has no locator, which stops an EDI export; the check command lists this log's problems and
// exits with 1.
const char* const kProblems = "data:cli/problems.csv";
// Five QSOs, three of them without a written time. Records 2 and 3 can be filled, while record 5
// has no written time after it and stays empty.
const char* const kPaper = "data:cli/paper.csv";

// Texts are matched to the last character, so a reworded message needs its rows changed too.
// Neighbouring string literals join into one, which is how long messages are wrapped; a comma lost
// between two fields would merge them and shift the ones after. An -o name without a suffix gets
// that of the format, "entry" becoming entry.edi and "filled" becoming filled.csv, while "out.log"
// keeps its own.
const ConvertCase kCases[] = {
    // Exports with the defaults of the dialogs: named after the station call ("/" -> "-"),
    // dates from the first and the last QSO, the SOAPBOX from the station's equipment.
    { "AdifNamedAfterTheStationCall", { "adif", kVhf, "--ini", kIni }, 0,
        "vhf_144.csv: 6 QSO(s) written to UA3ABC-P.adi\n", "", "UA3ABC-P.adi", "cli/vhf_144.adi" },
    { "EdiWithTheDialogsDefaults", { "edi", kVhf, "--ini", kIni, "--contest", "May VHF" }, 0,
        "vhf_144.csv: 6 QSO(s) written to UA3ABC-P.edi\n",
        "warning: These values of the file are empty, and contest robots may refuse it: PSect.\n",
        "UA3ABC-P.edi", "cli/vhf_144.edi" },
    { "EdiWithFactorSectionDatesAndOutput",
        { "edi", kVhf, "--ini", kIni, "--band-factor", "2", "--section=single", "--from",
            "2024-05-01", "--to", "2024-05-31", "-o", "entry" },
        0, "vhf_144.csv: 6 QSO(s) written to entry.edi\n", "", "entry.edi",
        "cli/vhf_144_factor2.edi" },
    { "CabrilloWithTemplateNameAndCategories",
        { "cabrillo", kVhf, "--ini", kIni, "--template", "ARRL-VHF", "--contest", "ARRL-VHF-SEP",
            "--category-band", "2m", "--category-operator", "single-op", "--category-time",
            "6-HOURS", "--category-mode", "mixed", "--category-power", "qrp", "--category-station",
            "portable", "--location", "DX", "--operators", "UA3ABC RA3XYZ", "--club",
            "Russian Contest Club", "--claimed-score", "30", "--call", "UA3ABC", "--soapbox",
            "Paper log typed" },
        0, "vhf_144.csv: 6 QSO(s) written to UA3ABC.cbr\n", "", "UA3ABC.cbr",
        "cli/vhf_144_arrl_vhf.cbr" },
    { "CabrilloWithTemplatePathAndOfftime",
        { "cabrillo", kVhf, "--ini", kIni, "--template", "data:cli/serial.txt", "--from",
            "2024-05-04 14:00", "--to", "2024-05-05T02:00", "--category-power", "HIGH", "-o",
            "out.log" },
        0, "vhf_144.csv: 6 QSO(s) written to out.log\n", "", "out.log", "cli/vhf_144_serial.cbr" },

    // The check: problems in record order, a summary line; exit 1 only when an export stops.
    { "CheckListsEveryProblem", { "check", kProblems, "--ini", kIni }, 1,
        "golden:cli/check_problems.txt", "", "", "" },
    { "CheckOfAOneBandLogWithADuplicateExitsZero", { "check", kVhf, "--ini", kIni }, 0,
        "golden:cli/check_vhf.txt", "", "", "" },
    { "CheckWithoutStationLocator", { "check", kVhf, "--ini", kIni, "--locator", "" }, 1,
        "golden:cli/check_no_station_locator.txt", "", "", "" },

    // Unwritten times: each filled one and each run left empty is named; the log is written
    // only when something was filled.
    { "FillTimesNamesWhatItFillsAndWritesTheLog",
        { "fill-times", kPaper, "--ini", kIni, "-o", "filled" }, 0,
        "paper.csv, record 2: time 00:00, date 2024-05-05\n"
        "paper.csv, record 3: time 00:10, date 2024-05-05\n"
        "paper.csv, record 5: left without a time (no written time after)\n"
        "paper.csv: 2 time(s) filled\n"
        "paper.csv: 5 QSO(s) written to filled.csv\n",
        "", "filled.csv", "cli/paper_filled.csv" },
    { "FillTimesWithNothingToFillWritesNothing", { "fill-times", kVhf, "--ini", kIni, "-o", "x" },
        0, "vhf_144.csv: no unwritten time can be filled; nothing written\n", "", "", "" },

    // Bad input: one line on standard error naming the file and the line or record, exit 1,
    // and nothing written.
    { "EdiStopsOnAMissingLocator", { "edi", kProblems, "--ini", kIni }, 1, "",
        "problems.csv: No locator in QSO 2\n", "", "" },
    { "EdiStopsOnAnUnusableStationLocator", { "edi", kVhf, "--ini", kIni, "--locator", "KO85" }, 1,
        "",
        "vhf_144.csv: The station locator in the options (field Locator) is not a six-character "
        "locator: KO85\n",
        "", "" },
    { "ALogWithATimeThatDoesNotRead",
        { "adif", "data:csv/bad_time_second_record.csv", "--ini", kIni }, 1, "",
        "bad_time_second_record.csv, line 3: This time cannot be read. Type hours and minutes "
        "(UTC), for example 1435. 19.05.2012 25:99\n",
        "", "" },
    { "AMissingLog", { "adif", "nothere.csv", "--ini", kIni }, 1, "",
        "nothere.csv: Cannot open file \"nothere.csv\". No such file\n", "", "" },
    { "AMissingSettingsFile", { "adif", kVhf, "--ini", "nothere.ini" }, 1, "",
        "nothere.ini: No such settings file\n", "", "" },
    { "ATemplateLineThatDoesNotRead",
        { "cabrillo", kVhf, "--ini", kIni, "--template", "data:cli/broken_template.txt" }, 1, "",
        "broken_template.txt, line 2: Error Cabrillo format mapping - CALL13\n", "", "" },
    { "AMissingTemplatePath", { "cabrillo", kVhf, "--ini", kIni, "--template", "./none.txt" }, 1,
        "", "none.txt: No such file or directory\n", "", "" },

    // Bad usage: exit 2.
    { "NoCommand", {}, 2, "", "scriblog-convert: no command given (see scriblog-convert --help)\n",
        "", "" },
    { "UnknownCommand", { "export", kVhf }, 2, "",
        "scriblog-convert: 'export' is not a command (see scriblog-convert --help)\n", "", "" },
    { "NoLogFile", { "adif", "--ini", kIni }, 2, "",
        "scriblog-convert: no log file given (see scriblog-convert adif --help)\n", "", "" },
    { "TwoLogFiles", { "check", kVhf, "other.csv" }, 2, "",
        "scriblog-convert: one log file only, 'other.csv' is a second one (see scriblog-convert "
        "check --help)\n",
        "", "" },
    { "AnOptionOfAnotherCommand", { "adif", kVhf, "--band-factor", "2" }, 2, "",
        "scriblog-convert: adif takes no option --band-factor (see scriblog-convert adif "
        "--help)\n",
        "", "" },
    { "AnOptionWithoutItsValue", { "edi", kVhf, "--contest" }, 2, "",
        "scriblog-convert: --contest needs a value (see scriblog-convert edi --help)\n", "", "" },
    { "CabrilloWithoutTemplate", { "cabrillo", kVhf, "--ini", kIni }, 2, "",
        "scriblog-convert: cabrillo needs --template NAME (see scriblog-convert cabrillo "
        "--help)\n",
        "", "" },
    { "ACategoryTheDialogDoesNotOffer",
        { "cabrillo", kVhf, "--template", "CQ-WW", "--category-power", "QRO" }, 2, "",
        "scriblog-convert: --category-power does not take 'QRO'; it takes HIGH, LOW, QRP\n", "",
        "" },
    // What the template's contest asks for, named option by option, before anything is written.
    { "TheValuesTheContestRequires", { "cabrillo", kVhf, "--ini", kIni, "--template", "ARRL-VHF" },
        2, "",
        "scriblog-convert: the contest of ARRL-VHF.txt needs --category-band, --category-mode, "
        "--category-operator, --category-power, --category-station, --location (see "
        "scriblog-convert cabrillo --help)\n",
        "", "" },
    { "TheValuesTheContestRequiresFromTheSettings",
        { "cabrillo", kVhf, "--ini", "data:cli/station_without_name.ini", "--template",
            "data:cli/needs_station.txt", "--category-power", "LOW", "--contest", "", "--locator",
            "" },
        2, "",
        "scriblog-convert: the contest of needs_station.txt needs --claimed-score, --contest, "
        "--locator, NAME (the station data of the settings) (see scriblog-convert cabrillo "
        "--help)\n",
        "", "" },
    { "AValueTheContestDoesNotTake",
        { "cabrillo", kVhf, "--ini", kIni, "--template", "ARRL-VHF", "--category-band", "80m" }, 2,
        "",
        "scriblog-convert: --category-band: the contest of ARRL-VHF.txt does not take '80M'; it "
        "takes ALL, 6M, 2M, 222, 432, 902, 1.2G, 2.3G, 3.4G, 5.7G, 10G, 24G, 47G, 75G, 122G, "
        "134G, 241G, Light, VHF-3-BAND, VHF-FM-ONLY\n",
        "", "" },
    { "ALocationTheContestHasNot",
        { "cabrillo", kVhf, "--ini", kIni, "--template", "RDXC-other-station", "--location", "MO" },
        2, "",
        "scriblog-convert: --location: the contest of RDXC-other-station.txt has no LOCATION (see "
        "scriblog-convert cabrillo --help)\n",
        "", "" },
    { "AClaimedScoreThatIsNoWholeNumber",
        { "cabrillo", kVhf, "--template", "CQ-WW", "--claimed-score", "12 345" }, 2, "",
        "scriblog-convert: --claimed-score takes a whole number, not '12 345'\n", "", "" },
    { "ABandFactorThatIsNoWholeNumber", { "edi", kVhf, "--band-factor", "1.5" }, 2, "",
        "scriblog-convert: --band-factor takes a whole number, not '1.5'\n", "", "" },
    { "ADateThatDoesNotRead", { "edi", kVhf, "--from", "04.05.2024" }, 2, "",
        "scriblog-convert: --from takes a date as 2024-05-04, not '04.05.2024'\n", "", "" },
    { "NoClobberWithAValue", { "adif", kVhf, "--no-clobber=yes" }, 2, "",
        "scriblog-convert: --no-clobber takes no value (see scriblog-convert adif --help)\n", "",
        "" },
    { "NoClobberOfACheck", { "check", kVhf, "--no-clobber" }, 2, "",
        "scriblog-convert: check takes no option --no-clobber (see scriblog-convert check "
        "--help)\n",
        "", "" },
    { "NoClobberWithNothingInTheWay", { "adif", kVhf, "--ini", kIni, "--no-clobber" }, 0,
        "vhf_144.csv: 6 QSO(s) written to UA3ABC-P.adi\n", "", "UA3ABC-P.adi", "cli/vhf_144.adi" },
    { "ContestIdWithoutAdif3", { "adif", kVhf, "--contest-id", "CQ-VHF" }, 2, "",
        "scriblog-convert: --contest-id goes with --adif3: ADIF 2.00 has no CONTEST_ID (see "
        "scriblog-convert adif --help)\n",
        "", "" },
    { "TemplateForAdif2", { "adif", kVhf, "--template", "CQ-WPX" }, 2, "",
        "scriblog-convert: --template goes with --adif3: ADIF 2.00 has no CONTEST_ID (see "
        "scriblog-convert adif --help)\n",
        "", "" },
    { "ASwitchGivenAValue", { "adif", kVhf, "--adif3=yes" }, 2, "",
        "scriblog-convert: --adif3 takes no value (see scriblog-convert adif --help)\n", "", "" },
    { "ImportWithoutItsLog", { "import", "data:adif/refused.adi" }, 2, "",
        "scriblog-convert: no log file given (see scriblog-convert import --help)\n", "", "" },
    { "ImportOfAMissingAdifFile", { "import", "none.adi", kVhf, "--ini", kIni, "-o", "out" }, 1, "",
        "none.adi: No such file or directory\n", "", "" },
    { "NoCallToNameTheFileAfter", { "adif", kVhf, "--ini", kIni, "--call", "" }, 2, "",
        "scriblog-convert: the station has no call to name the file after; give -o FILE or "
        "--call CALL\n",
        "", "" },
};

// The last argument names each test after its row instead of its index, for example
// Runs/ConvertCommand.PrintsWritesAndExitsAsExpected/NoCommand, so one row can be picked with
// --gtest_filter and keeps its name when rows are inserted before it.
INSTANTIATE_TEST_SUITE_P(Runs,
    ConvertCommand,
    testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

// --ascii writes the header's letters outside ASCII in Latin letters; the warnings the window
// asks about are printed either way, and the header lines take the station's own values.
TEST(ConvertCommandBands, AsciiWritesTheHeaderInLatinLettersAndWarnsAsTheWindowAsks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The exchange is two Cyrillic letters that look like the Latin "MO" expected under --ascii.
    // Retyping them on a Latin keyboard would remove the warning and the difference between the
    // two files.
    const QStringList arguments { "edi", ConvertRun::fixture("cli/vhf_144.csv"), "--ini",
        ConvertRun::fixture("cli/station.ini"), "--exchange", QString::fromUtf8("МО"),
        "--operators", "UA3ABC UA3XYZ", "--power", "100", "--antenna", "2x9 el. yagi",
        "--antenna-height", "12;180" };
    // Both runs share the folder, so they need different -o names; otherwise the second file would
    // replace the first before either is read.
    const ConvertRun::Result asTyped
        = ConvertRun::run(arguments + QStringList { "-o", "typed" }, folder.path());
    EXPECT_EQ(asTyped.exitCode, 0);
    // PSect is named because no --section is given; the table row with --section=single prints no
    // such warning. PExch is judged by the value as typed, which is why the same text is expected
    // from the --ascii run, whose file holds Latin letters.
    const std::string warnings
        = "warning: These values of the file are empty, and contest robots may refuse it: PSect.\n"
          "warning: These values hold characters outside ASCII, which contest robots refuse: "
          "PExch.\n";
    EXPECT_EQ(asTyped.err.toStdString(), warnings);
    const ConvertRun::Result ascii
        = ConvertRun::run(arguments + QStringList { "-o", "ascii", "--ascii" }, folder.path());
    EXPECT_EQ(ascii.exitCode, 0);
    EXPECT_EQ(ascii.err.toStdString(), warnings);
    const QByteArray file = ConvertRun::readBytes(QDir(folder.path()).filePath("ascii.edi"));
    // The line breaks on both sides pin a whole line: "PExch=MO" cannot match as the start of a
    // longer value, and the file must use CR LF.
    for (const char* line : { "\r\nPExch=MO\r\n", "\r\nMOpe1=UA3ABC UA3XYZ\r\n",
             "\r\nSPowe=100\r\n", "\r\nSAnte=2x9 el. yagi\r\n", "\r\nSAntH=12;180\r\n" })
        EXPECT_TRUE(file.contains(line)) << line;
    // Without --ascii the letters stay Cyrillic, one byte each: in windows-1251 the capitals start
    // at 0xC0, so М, twelve places on, is 0xCC and О is 0xCE.
    const QByteArray typed = ConvertRun::readBytes(QDir(folder.path()).filePath("typed.edi"));
    EXPECT_TRUE(typed.contains("\r\nPExch=\xcc\xce\r\n")); // windows-1251, as typed
}

// A log of two bands: a file for each, the band label after a "-" of the name given, each
// printed with its QSOs; the same files as two one-band logs would give.
TEST(ConvertCommandBands, ATwoBandLogIsWrittenAsAFileForEachBand)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ConvertRun::Result result
        = ConvertRun::run({ "edi", ConvertRun::fixture("cli/vhf_two_bands.csv"), "--ini",
                              ConvertRun::fixture("cli/station.ini"), "-o", "fd.edi" },
            folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Each line reports its own four QSOs rather than the eight of the whole log, and the 144 MHz
    // file comes first.
    EXPECT_EQ(result.out.toStdString(),
        "vhf_two_bands.csv: 4 QSO(s) written to fd-144.edi\n"
        "vhf_two_bands.csv: 4 QSO(s) written to fd-1300.edi\n");
    // The listing is in name order, not in the order of writing: "fd-1300" comes before "fd-144"
    // because "3" sorts before "4" at the second digit.
    EXPECT_EQ(visibleEntries(folder.path()), (QStringList { "fd-1300.edi", "fd-144.edi" }));
    const QByteArray twoMeters = ConvertRun::readBytes(QDir(folder.path()).filePath("fd-144.edi"));
    const QByteArray gigahertz = ConvertRun::readBytes(QDir(folder.path()).filePath("fd-1300.edi"));
    // Looking for both header lines in one piece also fixes their order and shows that the club is
    // written as an empty value, not left out.
    EXPECT_TRUE(twoMeters.contains("\r\nPBand=144 MHz\r\nPClub=\r\n"));
    // Four QSOs are written but three are counted. The fourth is the duplicate, whose record,
    // checked next, has 0 points and ends with D.
    EXPECT_TRUE(twoMeters.contains("\r\nCQSOs=3;1\r\n"));
    EXPECT_TRUE(twoMeters.contains(";KO95AB;0;;;;D\r\n"));
    EXPECT_TRUE(gigahertz.contains("\r\nPBand=1,3 GHz\r\nPClub=\r\n"));
    EXPECT_TRUE(gigahertz.contains("\r\nCQSOs=3;1\r\n"));
    // The squares of "ko95ab" and "KO95AB" are one: one N on each band.
    EXPECT_EQ(gigahertz.count(";;N;;"), 3);
    // The header's number of squares has to agree with the three N marks counted just above,
    // although the file holds four QSOs.
    EXPECT_TRUE(gigahertz.contains("\r\nCWWLs=3;0;1\r\n"));
}

// The log is the one whose QSO 2 has no locator, so the export fails part way through its work. An
// exporter that opened its target before checking the records would already have emptied the old
// file.
TEST(ConvertCommandFiles, AnExportThatStopsLeavesTheOldFileAsItWas)
{
    QTemporaryDir folder;
    // No -o is given below, so this must be exactly the name the program derives from the station
    // call. With any other name the old file would not be in the way and the test would pass
    // without testing anything.
    const QString old = QDir(folder.path()).filePath(QStringLiteral("UA3ABC-P.edi"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the entry sent last week\r\n");
    // Closing flushes Qt's buffer; the program must find these bytes on disk when it starts.
    file.close();

    const ConvertRun::Result result = ConvertRun::run(
        { QStringLiteral("edi"), ConvertRun::fixture(QStringLiteral("cli/problems.csv")),
            QStringLiteral("--ini"), ConvertRun::fixture(QStringLiteral("cli/station.ini")) },
        folder.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(TestFiles::readBytes(old), QByteArray("the entry sent last week\r\n"));
    // One entry in the listing also rules out a visible temporary file left by the failed run.
    EXPECT_EQ(visibleEntries(folder.path()), QStringList { QStringLiteral("UA3ABC-P.edi") });
}

// One export that meets an existing file. The name in `output` is used three times: for the file
// created beforehand, in the expected message and in the expected listing.
struct ClobberCase
{
    const char* command;
    const char* output; // the file in the way, as -o names it or as the call names it
    // Added after the log and the settings. Cabrillo lists every value the ARRL-VHF contest
    // requires, since a missing one ends the run with status 2 before the existing file matters.
    std::vector<const char*> options;
};

TEST(ConvertCommandFiles, NoClobberKeepsEveryExportsFileAndSaysWhich)
{
    const ClobberCase cases[] = {
        { "adif", "UA3ABC-P.adi", {} },
        { "edi", "entry.edi", { "-o", "entry" } },
        { "cabrillo", "UA3ABC-P.cbr",
            { "--template", "ARRL-VHF", "--location", "DX", "--category-band", "2M",
                "--category-mode", "MIXED", "--category-operator", "SINGLE-OP", "--category-power",
                "LOW", "--category-station", "FIXED" } },
    };
    for (const ClobberCase& c : cases) {
        // The checks below are shared by three commands; the trace adds the command to a failure
        // message, which would otherwise show the same line for all of them.
        SCOPED_TRACE(c.command);
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(c.output));
        const QByteArray before("an earlier entry\r\n");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        QStringList arguments { QString::fromLatin1(c.command),
            ConvertRun::fixture(QStringLiteral("cli/vhf_144.csv")), QStringLiteral("--ini"),
            ConvertRun::fixture(QStringLiteral("cli/station.ini")) };
        for (const char* option : c.options)
            arguments << QString::fromLatin1(option);

        // This run has to come before the one without the switch, which replaces the file that
        // must be seen unchanged here.
        const ConvertRun::Result kept = ConvertRun::run(
            arguments + QStringList { QStringLiteral("--no-clobber") }, folder.path());
        // A kept file counts as a failed export, status 1, and not as bad usage, status 2. The
        // message uses the final name, so "-o entry" is reported as entry.edi.
        EXPECT_EQ(kept.exitCode, 1);
        EXPECT_EQ(kept.err.toStdString(),
            std::string(c.output) + ": The file exists and --no-clobber keeps it\n");
        EXPECT_TRUE(kept.out.isEmpty());
        EXPECT_EQ(TestFiles::readBytes(path), before);
        // Hidden entries are included here, so a temporary file with a leading dot would be
        // noticed as well.
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { QString::fromLatin1(c.output) });

        // Without the switch the file is replaced, as always.
        const ConvertRun::Result replaced = ConvertRun::run(arguments, folder.path());
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
        // Being different is enough here: the test is about replacing the file, not about the
        // content of the export.
        EXPECT_NE(TestFiles::readBytes(path), before);
    }
}

TEST(ConvertCommandFiles, FillTimesRewritesTheLogItselfAndKeepsAnotherFileUnderNoClobber)
{
    QTemporaryDir folder;
    const QDir here(folder.path());
    // Works on a copy, because fill-times without -o rewrites the log it is given and the fixture
    // has to stay as it is for other tests.
    ASSERT_TRUE(QFile::copy(ConvertRun::fixture(QStringLiteral("cli/paper.csv")),
        here.filePath(QStringLiteral("log.csv"))));
    const QStringList settings { QStringLiteral("--ini"),
        ConvertRun::fixture(QStringLiteral("cli/station.ini")) };
    const QByteArray filled = ConvertRun::readBytes(ConvertRun::fixture("cli/paper_filled.csv"));
    // Stops here if the golden file is empty, since it is later compared with what the program
    // made of the log.
    ASSERT_FALSE(filled.isEmpty());

    // Another file in the way stays under --no-clobber; the log is not touched either.
    const QByteArray other("another log\r\n");
    QFile otherFile(here.filePath(QStringLiteral("other.csv")));
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write(other);
    otherFile.close();
    // The refused run comes first: it expects log.csv to be still equal to the fixture, which is
    // no longer so after the run in place below.
    const ConvertRun::Result kept = ConvertRun::run(
        QStringList { "fill-times", "log.csv", "-o", "other.csv", "--no-clobber" } + settings,
        folder.path());
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(kept.err.toStdString(), "other.csv: The file exists and --no-clobber keeps it\n");
    EXPECT_EQ(ConvertRun::readBytes(here.filePath(QStringLiteral("other.csv"))), other);
    EXPECT_EQ(ConvertRun::readBytes(here.filePath(QStringLiteral("log.csv"))),
        ConvertRun::readBytes(ConvertRun::fixture(QStringLiteral("cli/paper.csv"))));

    // Without -o the log's own file is rewritten, --no-clobber or not.
    const ConvertRun::Result inPlace = ConvertRun::run(
        QStringList { "fill-times", "log.csv", "--no-clobber" } + settings, folder.path());
    EXPECT_EQ(inPlace.exitCode, 0) << inPlace.err.toStdString();
    EXPECT_EQ(ConvertRun::readBytes(here.filePath(QStringLiteral("log.csv"))), filled);
    // Exactly the two known files remain, hidden ones counted, so neither the refused run nor the
    // rewrite in place left a temporary file behind.
    EXPECT_EQ(here.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList { QStringLiteral("log.csv"), QStringLiteral("other.csv") }));
}

TEST(ConvertCommandFiles, AnOutputThatIsAFolderIsRefusedWithItsName)
{
    QTemporaryDir folder;
    // A folder with the name of the output lets the write fail without changing any permissions,
    // so the test does not depend on the user it runs as.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.adi")));
    const ConvertRun::Result result = ConvertRun::run(
        { QStringLiteral("adif"), ConvertRun::fixture(QStringLiteral("cli/vhf_144.csv")),
            QStringLiteral("--ini"), ConvertRun::fixture(QStringLiteral("cli/station.ini")),
            QStringLiteral("-o"), QStringLiteral("taken.adi") },
        folder.path());
    EXPECT_EQ(result.exitCode, 1);
    // The wording after the name is left open. What is fixed is the file name in front, a single
    // line, and no "written to" line on standard output.
    EXPECT_TRUE(result.err.startsWith("taken.adi: ")) << result.err.toStdString();
    EXPECT_EQ(result.err.count('\n'), 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(visibleEntries(folder.path()), QStringList { QStringLiteral("taken.adi") });
    // The same listing with hidden entries: the failed write must not leave a temporary file
    // beside the folder either.
    EXPECT_TRUE(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size()
        == 1);
}

TEST(ConvertCommandFiles, TheSettingsAndTemplatesBesideTheProgramAreTheDefault)
{
    // A copy of the program in a folder of its own, with a settings file and a template
    // folder beside it, as an unpacked program has them.
    QTemporaryDir folder;
    QDir root(folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin/Cabrillo")));
    const QString program = root.filePath(QStringLiteral("bin/scriblog-convert"));
    // QFile::copy carries the permissions over, so the copy can be executed. SCRIBLOG_CONVERT must
    // expand to a string literal, as QStringLiteral accepts nothing else.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SCRIBLOG_CONVERT), program));
    // The fixture is renamed to Scriblog.ini, the name the program looks for when no --ini is
    // given.
    ASSERT_TRUE(QFile::copy(ConvertRun::fixture(QStringLiteral("cli/station.ini")),
        root.filePath(QStringLiteral("bin/Scriblog.ini"))));
    ASSERT_TRUE(QFile::copy(ConvertRun::fixture(QStringLiteral("cli/serial.txt")),
        root.filePath(QStringLiteral("bin/Cabrillo/Serial.txt"))));
    // The program runs in a folder apart from bin. Settings and templates can then be found only
    // by the program's own place, not by way of the working folder.
    ASSERT_TRUE(root.mkdir(QStringLiteral("work")));

    const QString work = root.filePath(QStringLiteral("work"));
    // Without --ini and with a bare template name, both lookups fall back to the folder of the
    // program. "Serial" has no slash and no suffix, yet it has to find Cabrillo/Serial.txt.
    const ConvertRun::Result result = ConvertRun::run(
        { QStringLiteral("cabrillo"), ConvertRun::fixture(QStringLiteral("cli/vhf_144.csv")),
            QStringLiteral("--template"), QStringLiteral("Serial"), QStringLiteral("--from"),
            QStringLiteral("2024-05-04 14:00"), QStringLiteral("--to"),
            QStringLiteral("2024-05-05 02:00"), QStringLiteral("--category-power"),
            QStringLiteral("HIGH") },
        work, program);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The golden file is the one of the table row that gives the template by path. The end of the
    // period is written with a blank here and with a "T" there, so both spellings must mean the
    // same time.
    EXPECT_EQ(TestFiles::readBytes(QDir(work).filePath(QStringLiteral("UA3ABC-P.cbr"))),
        TestFiles::readBytes(ConvertRun::fixture(QStringLiteral("cli/vhf_144_serial.cbr"))));
}

TEST(ConvertCommandFiles, AnInstalledProgramReadsTheShareFolderAndTheUsersFolders)
{
    // A copy of the program as the package installs it: in usr/bin, its templates in
    // usr/share/scriblog. The settings file and the user's own templates are in the user's
    // configuration folder; a user's template hides a shipped one of the same name.
    QTemporaryDir folder;
    QDir root(folder.path());
    for (const char* path :
        { "usr/bin", "usr/share/scriblog/Cabrillo", "home/.config/Scriblog/Cabrillo" })
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(path))) << path;
    const QString program = root.filePath(QStringLiteral("usr/bin/scriblog-convert"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SCRIBLOG_CONVERT), program));
    const QString serial = ConvertRun::fixture(QStringLiteral("cli/serial.txt"));
    // The user's ARRL-VHF.txt holds the serial template, not the shipped text. That makes it
    // visible which of the two files is read: the shipped one would ask for categories and a
    // location that the run below does not give.
    const std::pair<QString, QString> copies[] = {
        { serial, QStringLiteral("usr/share/scriblog/Cabrillo/Serial.txt") },
        { QStringLiteral(SCRIBLOG_SOURCE_DATA "/Cabrillo/ARRL-VHF.txt"),
            QStringLiteral("usr/share/scriblog/Cabrillo/ARRL-VHF.txt") },
        { ConvertRun::fixture(QStringLiteral("cli/station.ini")),
            QStringLiteral("home/.config/Scriblog/Scriblog.ini") },
        { serial, QStringLiteral("home/.config/Scriblog/Cabrillo/Mine.txt") },
        { serial, QStringLiteral("home/.config/Scriblog/Cabrillo/ARRL-VHF.txt") },
    };
    for (const auto& [from, to] : copies)
        ASSERT_TRUE(QFile::copy(from, root.filePath(to))) << to.toStdString();
    // This folder is the working folder of the runs and serves as the user's home too, since the
    // settings placed under its .config are expected to be found.
    const QString home = root.filePath(QStringLiteral("home"));
    // Taken before the first run, to be compared with a second listing after the last one.
    const QStringList installed = filesBelow(root.filePath(QStringLiteral("usr")));

    // The station call names the file: the settings came from the user's folder.
    const ConvertRun::Result adif = ConvertRun::run(
        { QStringLiteral("adif"), ConvertRun::fixture(QStringLiteral("cli/vhf_144.csv")) }, home,
        program);
    EXPECT_EQ(adif.exitCode, 0) << adif.err.toStdString();
    EXPECT_EQ(adif.out, QByteArray("vhf_144.csv: 6 QSO(s) written to UA3ABC-P.adi\n"));

    // Each name is found (shipped, the user's own, the user's in place of a shipped one) and
    // gives the serial template's file.
    for (const char* name : { "Serial", "Mine.txt", "ARRL-VHF" }) {
        // Each turn writes out.cbr again, replacing the file of the turn before. "Mine.txt" shows
        // that a template's name may also be given with its suffix.
        const ConvertRun::Result result = ConvertRun::run(
            { QStringLiteral("cabrillo"), ConvertRun::fixture(QStringLiteral("cli/vhf_144.csv")),
                QStringLiteral("--template"), QString::fromLatin1(name), QStringLiteral("--from"),
                QStringLiteral("2024-05-04 14:00"), QStringLiteral("--to"),
                QStringLiteral("2024-05-05 02:00"), QStringLiteral("--category-power"),
                QStringLiteral("HIGH"), QStringLiteral("-o"), QStringLiteral("out.cbr") },
            home, program);
        // The status is needed beside the comparison of bytes: a run that wrote nothing would
        // leave the previous turn's out.cbr, which has the right content.
        EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err.toStdString();
        EXPECT_EQ(TestFiles::readBytes(QDir(home).filePath(QStringLiteral("out.cbr"))),
            TestFiles::readBytes(ConvertRun::fixture(QStringLiteral("cli/vhf_144_serial.cbr"))))
            << name;
    }

    const ConvertRun::Result missing = ConvertRun::run(
        { QStringLiteral("cabrillo"), ConvertRun::fixture(QStringLiteral("cli/vhf_144.csv")),
            QStringLiteral("--template"), QStringLiteral("None") },
        home, program);
    EXPECT_EQ(missing.exitCode, 2);
    // The program reports the share folder with symbolic links resolved, so the expected path is
    // resolved in the same way. The two differ where the system's temporary folder is itself
    // reached through a link. The user's folder is expected as it was passed.
    const QString share
        = QFileInfo(root.filePath(QStringLiteral("usr/share/scriblog"))).canonicalFilePath();
    // The names of both folders are merged and sorted, with ARRL-VHF.txt listed once though both
    // have it. Passing both paths in one arg call replaces %1 and %2 in a single pass, so a
    // percent sign in a path does no harm.
    EXPECT_EQ(missing.err.toStdString(),
        QStringLiteral("scriblog-convert: --template: no template 'None' in %1/Cabrillo or "
                       "%2/Cabrillo; they hold ARRL-VHF.txt, Mine.txt, Serial.txt\n")
            .arg(QDir(home).filePath(QStringLiteral(".config/Scriblog")), share)
            .toStdString());
    // Nothing was added to the installed files, though this user could write there.
    EXPECT_EQ(filesBelow(root.filePath(QStringLiteral("usr"))), installed);
    // The program and two templates. Without this number two empty listings would compare equal
    // and the check above would prove nothing.
    EXPECT_EQ(installed.size(), 3);
}

TEST(ConvertCommandFiles, MessagesComeFromTheLanguageTheSettingsChoose)
{
    // The language chosen in the window's menu is kept in the settings file; the converter's
    // messages of the loading rules come from that language file, as the window's do.
    QTemporaryDir folder;
    QDir root(folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    const QString program = root.filePath(QStringLiteral("bin/scriblog-convert"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SCRIBLOG_CONVERT), program));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SCRIBLOG_SOURCE_DATA "/Russian.lng"),
        root.filePath(QStringLiteral("bin/Russian.lng"))));
    QFile ini(root.filePath(QStringLiteral("bin/Scriblog.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The section is appended to the fixture's bytes, so the fixture has to end with a line break;
    // otherwise "[Program]" would become part of its last line. The value is the language file's
    // name without ".lng".
    ini.write(TestFiles::readBytes(ConvertRun::fixture(QStringLiteral("cli/station.ini")))
        + "[Program]\r\nLanguage=Russian\r\n");
    ini.close();

    // No --ini is given: the settings beside the copied program are the ones that hold the
    // language, and naming the fixture would bypass them.
    const ConvertRun::Result result = ConvertRun::run(
        { QStringLiteral("adif"),
            ConvertRun::fixture(QStringLiteral("csv/bad_time_second_record.csv")) },
        folder.path(), program);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.toStdString(),
        "bad_time_second_record.csv, line 3: Время не распознано. Введите часы и минуты (UTC), "
        "например 1435. 19.05.2012 25:99\n");

    // The checks of the EDI export too: the Russian file keeps their fixed Russian texts.
    const ConvertRun::Result edi = ConvertRun::run(
        { QStringLiteral("edi"), ConvertRun::fixture(QStringLiteral("cli/problems.csv")) },
        folder.path(), program);
    EXPECT_EQ(edi.exitCode, 1);
    // With English messages the same log gives "No locator in QSO 2".
    EXPECT_EQ(edi.err.toStdString(), "problems.csv: Не задан локатор строка 2\n");
}

TEST(ConvertCommandHelp, HelpAndVersionExitZero)
{
    QTemporaryDir folder;
    const ConvertRun::Result version
        = ConvertRun::run({ QStringLiteral("--version") }, folder.path());
    EXPECT_EQ(version.exitCode, 0);
    // The version macro must be a string literal, since it is joined to the text around it by the
    // compiler. Comparing the whole output shows that nothing else is printed.
    EXPECT_EQ(version.out, QByteArray("scriblog-convert " SCRIBLOG_VERSION "\n"));

    const ConvertRun::Result program = ConvertRun::run({ QStringLiteral("--help") }, folder.path());
    EXPECT_EQ(program.exitCode, 0);
    EXPECT_TRUE(program.out.endsWith(
        "\n\nVersion " SCRIBLOG_VERSION ", as the window's About item shows it.\n"))
        << program.out.toStdString();
    // The line break, the two blanks and the blank after the name pin an entry of the command
    // list; the bare word elsewhere in the help would not match.
    for (const char* command : { "adif", "cabrillo", "edi", "check", "import" })
        EXPECT_TRUE(program.out.contains(QByteArray("\n  ") + command + ' ')) << command;

    // Each command names exactly its own options.
    const std::pair<const char*, std::vector<const char*>> commands[] = {
        { "adif", { "--output", "--ini", "--call", "--locator" } },
        { "cabrillo", { "--output", "--template", "--contest", "--category-band", "--from" } },
        { "edi", { "--output", "--band-factor", "--section", "--from", "--to" } },
        { "check", { "--ini", "--call", "--locator" } },
        { "import", { "--output", "--all-or-nothing", "--with-duplicates", "--time-order" } },
    };
    // The tables name options that must appear, not all there are. What must stay out is checked
    // below for three options that belong to certain commands.
    for (const auto& [command, options] : commands) {
        const ConvertRun::Result help = ConvertRun::run(
            { QString::fromLatin1(command), QStringLiteral("--help") }, folder.path());
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.startsWith(QByteArray("Usage: scriblog-convert ") + command))
            << command;
        for (const char* option : options)
            EXPECT_TRUE(help.out.contains(option)) << command << " " << option;
        // Compares two truth values, so it works both ways: the option has to appear in the help
        // of edi and must not appear in any other. The string_view makes == compare the letters
        // and not the pointers.
        EXPECT_EQ(help.out.contains("--band-factor"), std::string_view(command) == "edi")
            << command;
        // Two commands take a template: cabrillo for the layout of the file, adif for the contest
        // it names when ADIF 3 is written.
        EXPECT_EQ(help.out.contains("--template"),
            std::string_view(command) == "cabrillo" || std::string_view(command) == "adif")
            << command;
        EXPECT_EQ(help.out.contains("--adif3"), std::string_view(command) == "adif") << command;
    }
}

// ADIF 3 of the converter: the fixed time SOURCE_DATE_EPOCH names, the build's version.
TEST(ConvertCommandFiles, Adif3WithContestIdMatchesItsGoldenFile)
{
    QTemporaryDir folder;
    // The variable makes the creation time in the file repeatable: 1714826096 seconds after the
    // start of 1970 is 2024-05-04 12:34:56 UTC. With the real clock the golden file could never
    // match.
    const ConvertRun::Result result = ConvertRun::run(
        { QStringLiteral("adif"), ConvertRun::fixture(QStringLiteral("cli/vhf_144.csv")),
            QStringLiteral("--ini"), ConvertRun::fixture(QStringLiteral("cli/station.ini")),
            QStringLiteral("--adif3"), QStringLiteral("--contest-id"), QStringLiteral("CQ-VHF"),
            QStringLiteral("-o"), QStringLiteral("entry") },
        folder.path(), {}, { QStringLiteral("SOURCE_DATE_EPOCH=1714826096") });
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QByteArray("vhf_144.csv: 6 QSO(s) written to entry.adi\n"));
    const QByteArray version(SCRIBLOG_VERSION);
    const QByteArray expected
        = ConvertRun::readBytes(ConvertRun::fixture(QStringLiteral("cli/vhf_144_adif3.adi")))
              .replace("<PROGRAMVERSION:7>0.1.0.0",
                  "<PROGRAMVERSION:" + QByteArray::number(version.size()) + ">" + version);
    // Shows that the golden file was really read and holds records before it is used as the
    // expected text.
    ASSERT_TRUE(expected.contains("<EOR>"));
    EXPECT_EQ(ConvertRun::readBytes(QDir(folder.path()).filePath(QStringLiteral("entry.adi")))
                  .toStdString(),
        expected.toStdString());
}

// Gives each import test a folder of its own with log.csv, a log that has a header and no records.
// Imports without -o change that file in place, so the runs within one test build on each other,
// while the next test starts again from the header.
class ConvertImport : public testing::Test
{
protected:
    // A fatal failure here keeps googletest from running the test body, so the tests can rely on
    // the log being there.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(ConvertRun::fixture(QStringLiteral("csv/header_only.csv")), log()));
    }
    // The full path, for reading the log in a test. The program gets the bare name "log.csv",
    // which is the same file because it runs in this folder.
    QString log() const { return QDir(folder.path()).filePath(QStringLiteral("log.csv")); }
    // Imports an ADIF fixture into log.csv and returns the result without judging it, since some
    // tests expect a failure. The options go last; unless they hold -o, the log itself is
    // rewritten.
    ConvertRun::Result import(const char* adif, const QStringList& options = {}) const
    {
        QStringList arguments { QStringLiteral("import"),
            ConvertRun::fixture(QStringLiteral("adif/") + QString::fromLatin1(adif)),
            QStringLiteral("log.csv"), QStringLiteral("--ini"),
            ConvertRun::fixture(QStringLiteral("cli/station.ini")) };
        return ConvertRun::run(arguments + options, folder.path());
    }
    // The calls of a log file's records, in order.
    static QStringList calls(const QString& path)
    {
        QStringList out;
        const QList<QByteArray> lines = ConvertRun::readBytes(path).split('\n');
        // Starts at 1 to skip the header line.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // The text ends with a line break, so the split leaves an empty last piece, which is
            // passed over. The call is the second field: "x;DL1AB;y" gives DL1AB. value(1) returns
            // an empty string for a line with too few fields, where an index would be out of
            // range.
            if (!lines[i].trimmed().isEmpty())
                out << QString::fromLatin1(lines[i].split(';').value(1));
        }
        return out;
    }

    // Belongs to the fixture object, which googletest makes anew for each test; the folder and its
    // files are removed with it.
    QTemporaryDir folder;
};

TEST_F(ConvertImport, ALogWithItsHeaderOnlyTakesTheRecordsAndIsSavedInPlace)
{
    const ConvertRun::Result result = import("lowercase_tags.adi");
    EXPECT_EQ(result.exitCode, 0);
    // The import's report goes to standard error, even on success, whereas the exports print their
    // summary on standard output.
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(result.err.toStdString(),
        "lowercase_tags.adi: 2 of the file's 2 record(s) were added to the log.\n");
    EXPECT_EQ(ConvertRun::readBytes(log()),
        ConvertRun::readBytes(ConvertRun::fixture(QStringLiteral("cli/imported_lowercase.csv"))));

    // The same file again: every record repeats a QSO of the log now.
    const ConvertRun::Result again = import("lowercase_tags.adi");
    // Repeated records are left out but are not an error: nothing is added and the status is still
    // 0.
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("0 of the file's 2 record(s) were added to the log.\n\n"
                                   "2 record(s) repeat QSOs of the log"))
        << again.err.toStdString();
    EXPECT_EQ(calls(log()), (QStringList { "DL1AB", "OK1XYZ" }));
    // The third import depends on the two before it. The log holds two QSOs, the switch adds the
    // same two again behind them, and so four are expected.
    const ConvertRun::Result asked = import("lowercase_tags.adi", { "--with-duplicates" });
    EXPECT_EQ(asked.exitCode, 0);
    EXPECT_TRUE(asked.err.contains("and were added all the same:")) << asked.err.toStdString();
    EXPECT_EQ(calls(log()), (QStringList { "DL1AB", "OK1XYZ", "DL1AB", "OK1XYZ" }));
}

TEST_F(ConvertImport, RefusedRecordsAreReportedAndTheGoodOnesComeInUnlessAllOrNothing)
{
    const QByteArray before = ConvertRun::readBytes(log());
    // This run goes first because it must change nothing. Of the 14 records 12 are refused, and
    // with the switch those also keep out the two good ones. Only the beginning of the report is
    // compared; the next run checks the list in full.
    const ConvertRun::Result whole = import("refused.adi", { "--all-or-nothing" });
    EXPECT_EQ(whole.exitCode, 1);
    EXPECT_TRUE(whole.err.startsWith("refused.adi: 0 of the file's 14 record(s) were added to the "
                                     "log.\nNothing was added: the import was to be all or "
                                     "nothing.\n\n12 record(s) could not be imported:\nline 4: "
                                     "no call\n"))
        << whole.err.toStdString();
    EXPECT_EQ(ConvertRun::readBytes(log()), before) << "the log's file is not touched";

    // Without the switch the two good records are written, yet the status is still 1 because
    // others were refused. A caller cannot take status 1 to mean that no file was made.
    const ConvertRun::Result result = import("refused.adi", { "-o", "merged" });
    EXPECT_EQ(result.exitCode, 1);
    // Five refused records are named and the rest are summed up: 12 - 5 gives "and 7 more".
    EXPECT_EQ(result.err.toStdString(),
        "refused.adi: 2 of the file's 14 record(s) were added to the log.\n"
        "\n"
        "12 record(s) could not be imported:\n"
        "line 4: no call\n"
        "line 5: NODAT, no date\n"
        "line 6: BADDT, date '20240231' cannot be read\n"
        "line 7: NOTIM, no time\n"
        "line 8: BADTM, time '2460' cannot be read\n"
        "and 7 more\n");
    EXPECT_EQ(ConvertRun::readBytes(log()), before) << "-o writes elsewhere";
    EXPECT_EQ(calls(QDir(folder.path()).filePath(QStringLiteral("merged.csv"))),
        (QStringList { "GOOD1", "GOOD2" }));

    // Relies on merged.csv from the run before. The message about the existing file has to come
    // first, and the refused records do not hide it.
    const ConvertRun::Result kept = import("refused.adi", { "-o", "merged", "--no-clobber" });
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_TRUE(kept.err.startsWith("merged.csv: The file exists")) << kept.err.toStdString();
}

TEST_F(ConvertImport, TimeOrderSortsTheRecordsThatComeIn)
{
    QFile adif(QDir(folder.path()).filePath(QStringLiteral("late.adi")));
    ASSERT_TRUE(adif.open(QIODevice::WriteOnly));
    // The later QSO stands first, 13:00 before 12:00, so file order and time order differ. The
    // number in a tag is the length of its value, <CALL:4>LATE and <CALL:5>EARLY, and has to be
    // changed along with the value.
    adif.write("<EOH>\n<CALL:4>LATE<QSO_DATE:8>20240504<TIME_ON:4>1300<BAND:2>2M<MODE:2>CW<EOR>\n"
               "<CALL:5>EARLY<QSO_DATE:8>20240504<TIME_ON:4>1200<BAND:2>2M<MODE:2>CW<EOR>\n");
    adif.close();
    const QStringList arguments { QStringLiteral("import"), adif.fileName(),
        QStringLiteral("log.csv"), QStringLiteral("--ini"),
        ConvertRun::fixture(QStringLiteral("cli/station.ini")) };
    // Written to another file, so log.csv still has no records when the second run starts. Had
    // this run filled the log, the second would find both QSOs repeated and add nothing.
    EXPECT_EQ(
        ConvertRun::run(arguments + QStringList { "-o", "file.csv" }, folder.path()).exitCode, 0);
    EXPECT_EQ(calls(QDir(folder.path()).filePath(QStringLiteral("file.csv"))),
        (QStringList { "LATE", "EARLY" }));
    // Without -o the sorted records go into log.csv itself, which is why the two results are read
    // from different files.
    EXPECT_EQ(
        ConvertRun::run(arguments + QStringList { "--time-order" }, folder.path()).exitCode, 0);
    EXPECT_EQ(calls(log()), (QStringList { "EARLY", "LATE" }));
}

TEST(ConvertCommandFiles, Adif3TakesTheContestOfATemplateUnlessOneIsGiven)
{
    struct Case
    {
        QStringList options;
        // Holds the complete tag with the value's length, 10 for CQ-WPX-SSB. The <EOR> behind it
        // fixes CONTEST_ID as the last field of a record.
        const char* contest; // nullptr: no CONTEST_ID
    };
    // The log has CW, SSB and FM QSOs: a template's plain ADIF id, not its CW one.
    const Case cases[] = {
        { { "--template", "CQ-WPX" }, "<CONTEST_ID:10>CQ-WPX-SSB<EOR>" },
        { { "--template", "ARRL-VHF" }, "<CONTEST_ID:12>ARRL-VHF-JUN<EOR>" },
        { { "--template", "ARRL-VHF", "--contest-id", "CQ-VHF" }, "<CONTEST_ID:6>CQ-VHF<EOR>" },
        { { "--template", "Generic-serial" }, nullptr },
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const ConvertRun::Result result = ConvertRun::run(
            QStringList { QStringLiteral("adif"),
                ConvertRun::fixture(QStringLiteral("cli/vhf_144.csv")), QStringLiteral("--ini"),
                ConvertRun::fixture(QStringLiteral("cli/station.ini")), QStringLiteral("--adif3"),
                QStringLiteral("-o"), QStringLiteral("out") }
                + c.options,
            folder.path());
        // The options joined by blanks name the case in failure messages, as all cases share the
        // checks below.
        const std::string name = c.options.join(u' ').toStdString();
        EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err.toStdString();
        const QByteArray bytes
            = ConvertRun::readBytes(QDir(folder.path()).filePath(QStringLiteral("out.adi")));
        // One end mark for each of the log's six QSOs. The contest is then expected six times as
        // well, so it has to be in every record and not just in the first.
        EXPECT_EQ(bytes.count("<EOR>"), 6) << name;
        // When no contest is expected, the search is for the tag's name alone, so an empty or
        // differently filled CONTEST_ID would fail as well.
        if (c.contest)
            EXPECT_EQ(bytes.count(c.contest), 6) << name;
        else
            EXPECT_FALSE(bytes.contains("CONTEST_ID")) << name;
    }
}

} // namespace
