// Reading log files as the program opens them: which files read, what each cell gives, and the
// errors with their lines.

#include "CaseName.h"
#include "CodePage.h"
#include "CsvCellCodec.h"
#include "CsvError.h"
#include "CsvFieldDef.h"
#include "CsvHeader.h"
#include "LogFileLoader.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"
#include "StorageTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using StorageTest::fixture;

// The message labels' names stand for their texts.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

// The records of a file as the program opens it (the loader of the log document).
std::vector<QsoRecord> load(
    const QString& path, const CodePage& page = CodePage(QStringLiteral("windows-1251")))
{
    // Both objects are built on the first call and live to the end of the program, so they outlast
    // each loader made here. The settings are the defaults, whatever code page the caller gives.
    static const RegionalSettings regional;
    static const NameMessages messages;
    // Only the records are handed on; the report of lost characters is dropped. An error passes
    // through as its exception, which the tests below catch themselves.
    return LogFileLoader(page, regional, messages).load(path).records;
}

// A text field always holds a value once read, the empty text for an empty cell.
QString textOf(const std::vector<QsoRecord>& records, std::size_t record, Field field)
{
    // An EXPECT records the failure and goes on, so the next line has to stop the access itself. A
    // caller that takes the last record of an empty log passes 0 - 1, which wraps to a huge index
    // and ends here as a failed check.
    EXPECT_LT(record, records.size());
    if (record >= records.size())
        return {};
    EXPECT_TRUE(records[record].hasValue(field)) << QsoFields::name(field).toStdString();
    return records[record].text(field);
}

// The error decides which members count: without one only the number of records is compared, with
// one only the message, the line and the file name.
struct FileCase
{
    const char* file;
    int records; // expected records when the file reads
    const char* error; // expected message, "%f" standing for the file's path; nullptr: reads
    int line;
};

// GoogleTest finds this through the type of its argument and shows the file name in its output,
// where it would otherwise print the bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.file; }

class ReadFixture : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(ReadFixture, GivesRecordsOrTheError)
{
    const FileCase& c = GetParam();
    const QString path = fixture(QString::fromLatin1(c.file));
    // A missing file reads as an empty log, so without this check a lost fixture would pass for
    // the cases that expect no records, such as empty.csv and header_only.csv.
    ASSERT_TRUE(QFile::exists(path)) << c.file;
    if (!c.error) {
        std::vector<QsoRecord> records;
        // The vector is declared outside the macro because the count is compared after it; a
        // variable declared inside would end with the macro's own block.
        ASSERT_NO_THROW(records = load(path)) << c.file;
        EXPECT_EQ(records.size(), static_cast<std::size_t>(c.records)) << c.file;
        return;
    }
    try {
        load(path);
        // Reached only when the load returns. An exception of a type other than CsvError is not
        // caught below and fails the test by leaving it.
        ADD_FAILURE() << "no error for " << c.file;
    } catch (const CsvError& e) {
        QString expected = QString::fromUtf8(c.error);
        // The path depends on where the fixtures stand, so it is filled in at run time and the
        // whole message can then be compared, not just its end.
        expected.replace(QStringLiteral("%f"), path);
        EXPECT_EQ(e.message(), expected) << c.file;
        EXPECT_EQ(e.line(), c.line) << c.file;
        EXPECT_EQ(e.fileName(), path);
    }
}

// The first line is taken for the header even when it holds a record, so its call sign is refused
// as an unknown field. The three records of blank_lines.csv include one made from a line of
// blanks.
INSTANTIATE_TEST_SUITE_P(Files,
    ReadFixture,
    ::testing::Values(FileCase { "two_qsos.csv", 2, nullptr, 0 },
        FileCase { "empty.csv", 0, nullptr, 0 },
        FileCase { "header_only.csv", 0, nullptr, 0 },
        FileCase { "header_reordered.csv", 1, nullptr, 0 },
        FileCase { "header_unknown_column.csv", 0,
            "%f: ProcessCsvHeaderRow: Field LOG_FREQ found in file, but not in field definitions",
            1 },
        FileCase { "first_line_record.csv", 0,
            "%f: ProcessCsvHeaderRow: Field DL1ABC found in file, but not in field definitions",
            1 },
        FileCase { "first_line_record_empty_cell.csv", 0,
            "%f: Error processing first line of CSV file", 1 },
        FileCase { "blank_lines.csv", 3, nullptr, 0 },
        FileCase { "line_ends_cr.csv", 2, nullptr, 0 },
        FileCase { "line_ends_lf.csv", 2, nullptr, 0 },
        FileCase { "line_ends_crlf.csv", 2, nullptr, 0 },
        FileCase { "no_final_line_end.csv", 2, nullptr, 0 },
        FileCase { "utf8_bom.csv", 1, nullptr, 0 },
        FileCase { "utf8_no_bom.csv", 1, nullptr, 0 },
        FileCase { "windows1251.csv", 1, nullptr, 0 },
        FileCase { "quoted_crlf.csv", 2, nullptr, 0 },
        FileCase { "fewer_and_more_cells.csv", 2, nullptr, 0 },
        FileCase { "odd_cells.csv", 1, nullptr, 0 },
        FileCase { "duplicate_column.csv", 1, nullptr, 0 }),
    [](const ::testing::TestParamInfo<FileCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a case name and wants each name
        // once, so the bare file name with its dot would not do.
        return caseName(info.index, info.param.file);
    });

TEST(LogFileRead, LineEndsAllGiveTheSameValues)
{
    for (const char* file : { "line_ends_cr.csv", "line_ends_lf.csv", "line_ends_crlf.csv",
             "no_final_line_end.csv", "blank_lines.csv" }) {
        const std::vector<QsoRecord> t = load(fixture(QString::fromLatin1(file)));
        // The place of the last record differs: blank_lines.csv has three records, with the line
        // of blanks in the middle, and the other files have two.
        const std::size_t last = t.size() - 1;
        EXPECT_EQ(textOf(t, 0, Field::Call), QStringLiteral("N0CALL")) << file;
        EXPECT_EQ(textOf(t, last, Field::Call), QStringLiteral("N0CALL/P")) << file;
        EXPECT_EQ(textOf(t, last, Field::Cnty), QStringLiteral("Hill 7; north slope")) << file;
        EXPECT_EQ(textOf(t, last, Field::MyCall), QString()) << file;
    }
}

// A line holding only blanks is kept as a record, unlike an empty line. Its text fields hold the
// empty text, while the identifier and the date, which are not texts, hold no value at all.
TEST(LogFileRead, ALineOfBlanksIsARecordWithoutValues)
{
    const std::vector<QsoRecord> t = load(fixture(QStringLiteral("blank_lines.csv")));
    // Stops the test before t[1] is indexed directly below; textOf checks its index, the plain
    // subscript does not.
    ASSERT_EQ(t.size(), 3U);
    EXPECT_EQ(textOf(t, 1, Field::Call), QString());
    EXPECT_EQ(textOf(t, 1, Field::Time), QString());
    EXPECT_TRUE(!t[1].hasValue(Field::Id));
    EXPECT_TRUE(!t[1].hasValue(Field::Date));
}

TEST(LogFileRead, HeaderOrderCaseBlanksAndTypePartsAreAccepted)
{
    const std::vector<QsoRecord> t = load(fixture(QStringLiteral("header_reordered.csv")));
    ASSERT_EQ(t.size(), 1U);
    EXPECT_EQ(textOf(t, 0, Field::Call), QStringLiteral("DL1ABC"));
    EXPECT_EQ(textOf(t, 0, Field::Mode), QStringLiteral("CW"));
    EXPECT_EQ(textOf(t, 0, Field::Band), QStringLiteral("144"));
    EXPECT_EQ(textOf(t, 0, Field::Time), QStringLiteral("12:34"));
    // The date holds the day alone. The time of the contact stays a text in its own field, checked
    // just above.
    EXPECT_EQ(*t[0].dateTime(Field::Date), DateTime::fromDate(QDate(2012, 5, 19)));
    // Columns the header lacks read as empty: a text, or no value.
    EXPECT_EQ(textOf(t, 0, Field::MyCall), QString());
    EXPECT_TRUE(!t[0].hasValue(Field::Id));
    // They stand behind the header's own names, at cells its lines do not have.
    std::vector<CsvColumn> columns = CsvFieldDef::parse(CsvFieldDef::program());
    // The call fills in the cell number of each column in the vector and returns the header
    // completed with the missing names. The five names given here differ in case, surrounding
    // blanks and type parts such as ":$20", none of which keeps them from being matched.
    const QString header = CsvHeader::process(
        QStringLiteral(" log_call ;\tLOG_MODE:$20\t; Log_Band ; LOG_DATE:@ ;log_time"), columns,
        {});
    EXPECT_TRUE(header.endsWith(QStringLiteral(";LOG_MYCALL")));
    for (const CsvColumn& c : columns) {
        if (c.name == QStringLiteral("LOG_BAND")) {
            // Cells are counted from 0 in the order of the header: log_call 0, LOG_MODE 1,
            // Log_Band 2, whatever place the definition gives the band.
            EXPECT_EQ(c.physical, 2);
        } else if (c.name == QStringLiteral("LOG_ID")) {
            // The header names five columns, cells 0 to 4, so the first missing one gets cell 5. A
            // line of five cells has nothing there, which is why the identifier above has no
            // value.
            EXPECT_EQ(c.physical, 5);
        }
    }
}

TEST(LogFileRead, ALaterDuplicateColumnWins)
{
    const std::vector<QsoRecord> t = load(fixture(QStringLiteral("duplicate_column.csv")));
    EXPECT_EQ(textOf(t, 0, Field::Call), QStringLiteral("SECOND"));
    EXPECT_EQ(textOf(t, 0, Field::Mode), QStringLiteral("CW"));
}

// A line that ends early is no error: the cells it lacks read as empty texts. Cells beyond the
// header's columns do not disturb the values before them.
TEST(LogFileRead, MissingAndExtraCells)
{
    const std::vector<QsoRecord> t = load(fixture(QStringLiteral("fewer_and_more_cells.csv")));
    ASSERT_EQ(t.size(), 2U);
    EXPECT_EQ(textOf(t, 0, Field::Call), QStringLiteral("DL1ABC"));
    EXPECT_EQ(textOf(t, 0, Field::Band), QString());
    EXPECT_EQ(textOf(t, 1, Field::Mode), QStringLiteral("CW"));
}

TEST(LogFileRead, CellsDecodeByTheirColumn)
{
    const std::vector<QsoRecord> t = load(fixture(QStringLiteral("odd_cells.csv")));
    ASSERT_EQ(t.size(), 1U);
    // A cell that does not fit its column's type costs only that value. The record stays, and the
    // date of 30 February below is dropped in the same way.
    EXPECT_TRUE(!t[0].hasValue(Field::Id)) << "LOG_ID that is no number";
    EXPECT_EQ(textOf(t, 0, Field::Call), QStringLiteral("DL1ABC")) << "needless quotes go";
    EXPECT_EQ(textOf(t, 0, Field::RstRcvd), QStringLiteral("59\"\"9")) << "quotes inside stay";
    EXPECT_EQ(textOf(t, 0, Field::RstSent), QStringLiteral("599")) << "blanks are trimmed";
    EXPECT_EQ(textOf(t, 0, Field::GridSquare), QStringLiteral("ab\"c;d\"e"))
        << "a quote opens mid-cell";
    EXPECT_EQ(textOf(t, 0, Field::Band), QString()) << "an empty quoted text";
    EXPECT_TRUE(!t[0].hasValue(Field::Date)) << "2012-02-30 does not exist";
}

TEST(LogFileRead, AQuotedDateIsNoValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quoted.csv"));
    ASSERT_TRUE(TestFiles::writeBytes(path,
        "LOG_CALL;LOG_DATE;LOG_TIME\r\nDL1ABC;\"2012-05-19 00:00:00\";12:34\r\n"
        "DL2XYZ;2012-05-19 00:00:00;12:34\r\n"));
    // The two lines carry the same date, once in quotes and once without, so only the quotes can
    // explain the different results.
    const std::vector<QsoRecord> t = load(path);
    ASSERT_EQ(t.size(), 2U);
    EXPECT_FALSE(t[0].hasValue(Field::Date));
    EXPECT_EQ(*t[1].dateTime(Field::Date), DateTime::fromDate(QDate(2012, 5, 19)));
    // A date-time cell keeps its quotes, so they do not read as a date, in any form.
    EXPECT_FALSE(CsvCellCodec::readDay("\"2012-05-19\"", false));
    EXPECT_FALSE(CsvCellCodec::readDay("\"2012-05-19\"", true));
    EXPECT_FALSE(CsvCellCodec::readDay("", false));
    EXPECT_TRUE(CsvCellCodec::readDay("2012-05-19", true));
}

TEST(LogFileRead, AQuotedValueKeepsItsLineBreak)
{
    const std::vector<QsoRecord> t = load(fixture(QStringLiteral("quoted_crlf.csv")));
    ASSERT_EQ(t.size(), 2U);
    // The carriage return and the line feed both stay in the value. The break inside the quotes
    // must not start a record either, so the next call sign belongs to record 1.
    EXPECT_EQ(textOf(t, 0, Field::Cnty), QStringLiteral("first line\r\nsecond line"));
    EXPECT_EQ(textOf(t, 1, Field::Call), QStringLiteral("N0CALL"));
}

TEST(LogFileRead, CodePagesAndTheByteOrderMark)
{
    const QString cyrillic = QStringLiteral("Московская обл.");
    const std::vector<QsoRecord> withMark = load(fixture(QStringLiteral("utf8_bom.csv")));
    // The default page of load is windows-1251, so the right text here shows that the mark at the
    // start of the file overrides the page given.
    EXPECT_EQ(textOf(withMark, 0, Field::Cnty), cyrillic);
    EXPECT_EQ(textOf(withMark, 0, Field::Call), QStringLiteral("UA3ABC"));

    const std::vector<QsoRecord> ansi = load(fixture(QStringLiteral("windows1251.csv")));
    EXPECT_EQ(textOf(ansi, 0, Field::Cnty), cyrillic);

    // Without the mark the same UTF-8 bytes are taken for windows-1251 text.
    const std::vector<QsoRecord> noMark = load(fixture(QStringLiteral("utf8_no_bom.csv")));
    // The expected text is worked out from the same bytes, each read as one character: the 13
    // Cyrillic letters take two bytes each and the blank and the dot one, so 15 characters become
    // 28.
    const QString expected = CodePage(QStringLiteral("windows-1251")).decode(cyrillic.toUtf8());
    EXPECT_EQ(textOf(noMark, 0, Field::Cnty), expected);
    // Keeps the check above from passing on a text that was never misread, for example if both
    // sides were decoded as UTF-8.
    EXPECT_NE(textOf(noMark, 0, Field::Cnty), cyrillic);
}

TEST(LogFileRead, AnotherCodePageCanBeGiven)
{
    const CodePage koi8(QStringLiteral("KOI8-R"));
    ASSERT_TRUE(koi8.isValid());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("koi8.csv"));
    const QString cyrillic = QStringLiteral("Тверь");
    ASSERT_TRUE(
        TestFiles::writeBytes(path, "LOG_CALL;LOG_CNTY\r\nR1A;" + koi8.encode(cyrillic) + "\r\n"));
    const std::vector<QsoRecord> t = load(path, koi8);
    // The file has no mark, so its bytes are read in the page handed to the loader. Read as
    // windows-1251 they would give other letters.
    EXPECT_EQ(textOf(t, 0, Field::Cnty), cyrillic);
}

TEST(LogFileRead, TextIsCutToTheFieldSizeInCodePageBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    const QString longCall = QString(30, u'Ж');
    const QString longMyCall = QString(60, u'M');
    // The file is UTF-8 with the mark, so the size in the file and the size in the code page
    // differ for the Cyrillic call.
    ASSERT_TRUE(TestFiles::writeBytes(path,
        "\xEF\xBB\xBFLOG_CALL;LOG_NUMBER_SENT;LOG_MYCALL\r\n" + longCall.toUtf8() + ";"
            + QByteArray(30, '7') + ";" + longMyCall.toUtf8() + "\r\n"));
    const std::vector<QsoRecord> t = load(path);
    // The call has room for 20 bytes of windows-1251, where each of these letters takes one.
    // Counted in UTF-8, at two bytes a letter, only 10 of the 30 would be left.
    EXPECT_EQ(textOf(t, 0, Field::Call), QString(20, u'Ж'));
    EXPECT_EQ(textOf(t, 0, Field::NumberSent), QString(20, u'7'));
    EXPECT_EQ(textOf(t, 0, Field::MyCall), QString(50, u'M'));
}

// A call and empty cells behind it: the columns the header lacks take those cells, so they
// must hold what the loading rules take (an empty time and date).
QString lineOfCells(int cells)
{
    // The call is the first cell, so the loop starts at 1 and n cells have n - 1 separators: 3
    // gives "DL1ABC;;".
    QStringList parts;
    parts << QStringLiteral("DL1ABC");
    for (int i = 1; i < cells; ++i)
        parts << QString();
    return parts.join(u';');
}

struct GeneratedCase
{
    const char* name;
    QByteArray body; // lines after a LOG_CALL header
    const char* error; // nullptr: reads
    int line;
    int records;
};

TEST(LogFileRead, LimitsOfALine)
{
    const QByteArray longLine = QByteArray(20000, 'A');
    const QByteArray cyrillicLine = QString(9000, u'Ж').toUtf8(); // 9000 characters, 18000 bytes
    const GeneratedCase cases[] = {
        { "120 cells", lineOfCells(120).toLatin1() + "\r\n", nullptr, 0, 1 },
        { "121 cells", "DL1ABC\r\n" + lineOfCells(121).toLatin1() + "\r\n",
            "JvCsvData - Internal Limit of MAXCOLUMNS (120) reached. CSV Data has too many columns",
            3, 0 },
        { "separators inside quotes do not count", "\"" + QByteArray(200, ';') + "\"\r\n", nullptr,
            0, 1 },
        { "20000 characters", "DL1ABC\r\n\r\n" + longLine + "\r\n",
            "CSV string is too long: AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...", 4, 0 },
        { "16382 characters", QByteArray(16382, 'B') + "\r\n", nullptr, 0, 1 },
        { "16383 characters", QByteArray(16383, 'B') + "\r\n",
            "CSV string is too long: BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB...", 2, 0 },
        { "18000 bytes of UTF-8", cyrillicLine + "\r\n",
            "JvCsvData - Internal Limit of MAXCOLUMNS (120) reached. CSV Data has too many columns",
            2, 0 },
        { "line count goes on through a quoted line break",
            "\"a\r\nb\"\r\n\n" + lineOfCells(121).toLatin1(),
            "JvCsvData - Internal Limit of MAXCOLUMNS (120) reached. CSV Data has too many columns",
            5, 0 },
    };
    QTemporaryDir dir;
    for (const GeneratedCase& c : cases) {
        const QString path = dir.filePath(QStringLiteral("generated.csv"));
        // The mark matters for the Cyrillic case: without it the 18000 bytes would be read as
        // 18000 characters of windows-1251, and the line would be refused as too long, not with
        // the column message.
        ASSERT_TRUE(TestFiles::writeBytes(path, "\xEF\xBB\xBFLOG_CALL\r\n" + c.body));
        try {
            const std::vector<QsoRecord> t = load(path);
            // Getting this far means that the file was read, so a case that expects an error fails
            // here.
            EXPECT_EQ(c.error, nullptr) << c.name;
            EXPECT_EQ(t.size(), static_cast<std::size_t>(c.records)) << c.name;
        } catch (const CsvError& e) {
            // An unexpected error ends the whole test, not just this case, and the text of the
            // error is printed because there is nothing to compare it with.
            ASSERT_NE(c.error, nullptr) << c.name << ": " << e.what();
            EXPECT_EQ(e.message(), QString::fromLatin1(c.error)) << c.name;
            EXPECT_EQ(e.line(), c.line) << c.name;
        }
    }
}

TEST(LogFileRead, ALongLineKeepsItsFirst2048Bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.csv"));
    // The county cell ends past byte 2048, so the call behind it is not kept.
    const QByteArray cnty(2100, 'C');
    ASSERT_TRUE(TestFiles::writeBytes(path, "LOG_CNTY;LOG_CALL\r\n" + cnty + ";DL1ABC\r\n"));
    const std::vector<QsoRecord> t = load(path);
    ASSERT_EQ(t.size(), 1U);
    // Two cuts follow each other: of the 2100 letters the line keeps 2048, and of those the field
    // keeps 254.
    EXPECT_EQ(textOf(t, 0, Field::Cnty), QString(254, u'C'));
    // The lost call is no error; the record stays and its call reads as an empty text.
    EXPECT_EQ(textOf(t, 0, Field::Call), QString());
}

TEST(LogFileRead, ABinaryFileFailsOnItsFirstLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("binary.csv"));
    QByteArray bytes("\x89PNG\r\n\x1a\n");
    // The factor is odd, so each run of 256 steps yields every byte value once, among them zero
    // bytes, quotes and line feeds. The sequence is the same in every run of the test.
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>((i * 7919 + 13) % 256));
    ASSERT_TRUE(TestFiles::writeBytes(path, bytes));
    try {
        load(path);
        ADD_FAILURE() << "a binary file read";
    } catch (const CsvError& e) {
        EXPECT_EQ(e.line(), 1);
        // The header ends at the first line break, so the name refused is the byte 0x89 followed
        // by "PNG". In windows-1251 that byte is the per mille sign, U+2030.
        EXPECT_EQ(e.message().toStdString(),
            (path
                + QStringLiteral(": ProcessCsvHeaderRow: Field \u2030PNG found in file, but not in "
                                 "field definitions"))
                .toStdString());
    }
}

TEST(LogFileRead, AMissingFileReadsAsAnEmptyLog)
{
    QTemporaryDir dir;
    // No exception may come here, unlike for a folder or a locked file: those exist and fail on
    // opening, a file that is not there counts as a log without records.
    EXPECT_TRUE(load(dir.filePath(QStringLiteral("nothing-here.csv"))).empty());
    // The header a file without one stands for: the definition's names in their order.
    EXPECT_EQ(CsvHeader::fromColumns(CsvFieldDef::parse(CsvFieldDef::program())),
        QString::fromLatin1(StorageTest::kHeader));
}

TEST(LogFileRead, AFolderCannotBeOpened)
{
    QTemporaryDir dir;
    try {
        load(dir.path());
        ADD_FAILURE() << "a folder read as a log";
    } catch (const CsvError& e) {
        // Only the start is compared, since the reason that follows comes from the system and
        // differs between platforms.
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(dir.path())))
            << e.what();
    }
}

TEST(LogFileRead, AnUnreadableFileCannotBeOpened)
{
    if (StorageTest::runningAsRoot())
        GTEST_SKIP() << "running as root: file permissions do not stop root from reading";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.csv"));
    // The permissions are taken from a copy in the temporary folder, so the fixture stays readable
    // for the other tests.
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("two_qsos.csv")), path));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    try {
        load(path);
        ADD_FAILURE() << "an unreadable file read";
    } catch (const CsvError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)));
        // The message must go on after the fixed part, so that the user is told some reason.
        EXPECT_GT(e.message().size(), QStringLiteral("Cannot open file \"%1\". ").arg(path).size());
    }
}

TEST(LogFileRead, AFailedLoadLeavesNothingForTheNext)
{
    // One loader, as a document keeps using it: a file whose header names another order, one
    // that fails, then one in the definition's order, which must read by its own header.
    const CodePage page(QStringLiteral("windows-1251"));
    const RegionalSettings regional;
    const NameMessages messages;
    // The page, settings and messages are declared before the loader and so outlive it, whether it
    // copies them or refers to them.
    const LogFileLoader loader(page, regional, messages);
    EXPECT_EQ(loader.load(fixture(QStringLiteral("header_reordered.csv"))).records.size(), 1U);
    EXPECT_THROW(loader.load(fixture(QStringLiteral("header_unknown_column.csv"))), CsvError);
    // If the column order of the first file or the half-read header of the second were still in
    // force, these values would come from the wrong cells.
    const std::vector<QsoRecord> t = loader.load(fixture(QStringLiteral("two_qsos.csv"))).records;
    ASSERT_EQ(t.size(), 2U);
    EXPECT_EQ(textOf(t, 0, Field::Call), QStringLiteral("N0CALL"));
    EXPECT_EQ(textOf(t, 0, Field::RstRcvd), QStringLiteral("599"));
    EXPECT_EQ(textOf(t, 1, Field::Mode), QStringLiteral("SSB"));
}

TEST(LogFileRead, TheHeaderObeysTheLineLimitAndNamesInMessagesAreCut)
{
    struct Case
    {
        const char* name;
        QByteArray header;
        QString message; // after the table name, where the message carries one
    };
    // The name has 100 characters, of which a message shows the first 40: "LOG_" and 36 times X,
    // then three dots.
    const QString longName = QStringLiteral("LOG_") + QString(96, u'X');
    const Case cases[] = {
        { "first line of 20000 characters", QByteArray(20000, 'A'),
            QStringLiteral("CSV string is too long: ") + QString(40, u'A')
                + QStringLiteral("...") },
        { "first line of 9000 Cyrillic letters", QString(9000, QChar(0x0416)).toUtf8(),
            QStringLiteral(
                "JvCsvData - Internal Limit of MAXCOLUMNS (120) reached. CSV Data has too "
                "many columns") },
        { "an unknown name of 100 characters", ("LOG_CALL;" + longName).toLatin1(),
            QStringLiteral("ProcessCsvHeaderRow: Field ") + longName.left(40)
                + QStringLiteral("... found in file, but not in field definitions") },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("header.csv"));
    for (const Case& c : cases) {
        // With the mark the 9000 letters count as 9000 characters, under the length limit, so that
        // case reaches the column message. The record after the header is never read, as each
        // header is refused.
        ASSERT_TRUE(TestFiles::writeBytes(path, "\xEF\xBB\xBF" + c.header + "\r\n;DL1ABC\r\n"));
        try {
            load(path);
            ADD_FAILURE() << c.name << ": read";
        } catch (const CsvError& e) {
            EXPECT_EQ(e.line(), 1) << c.name;
            // Only the end is compared because some messages begin with the path. For the unknown
            // name the text after the path has 116 characters, under the 120 allowed below; with
            // the name uncut it would have 173.
            EXPECT_TRUE(e.message().endsWith(c.message)) << c.name << ": " << e.what();
            // The reason stays short, whatever the size of the first line.
            EXPECT_LT(e.message().size(), path.size() + 120) << c.name;
        }
    }
}

} // namespace
