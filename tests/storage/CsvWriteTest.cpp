/*
 * Checks the text that CsvTable produces by comparing files, rows and single cells with what is
 * expected. A table is opened, or loaded from a file, before records are appended and set;
 * saveToFile then writes it out, and a second table often loads the result to show what survives.
 * The two records of fillExample correspond to the fixture two_qsos.csv, so a change to one needs
 * the same change in the other. The tests of failing saves share expectSaveFails and then look at
 * what is left on disk.
 */
#include "CodePage.h"
#include "CsvCellCodec.h"
#include "CsvError.h"
#include "CsvTable.h"
#include "StorageTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using StorageTest::fixture;
using TestFiles::readBytes;

// Without a time the result is midnight, so at(2012, 5, 19) equals what a column holding a bare
// date gives back.
DateTime at(int y, int m, int d, int hh = 0, int mm = 0)
{
    return DateTime::fromDateAndTime(QDate(y, m, d), QTime(hh, mm));
}

struct Qso
{
    const char* call;
    const char* rstRcvd;
    const char* rstSent;
    const char* time;
    const char* cnty; // nullptr: no value
    // Has to agree with the minutes in time, because it goes into QsoDate while time is stored as
    // text. It also picks the mode in fillExample: 34 gives CW, another value SSB.
    int minute;
    const char* rcvd;
    const char* sent;
};

// Appends two records to a table that is already open. Id and MyCall are not set, so their cells
// stay empty.
void fillExample(CsvTable& t)
{
    const Qso qsos[] = {
        { "N0CALL", "599", "599", "12:34", nullptr, 34, "017", "001" },
        { "N0CALL/P", "59", "57", "12:41", "Hill 7; north slope", 41, "012", "002" },
    };
    for (const Qso& q : qsos) {
        const int r = t.appendRecord();
        t.setValue(r, Field::Call, QString::fromLatin1(q.call));
        t.setValue(r, Field::RstRcvd, QString::fromLatin1(q.rstRcvd));
        t.setValue(r, Field::RstSent, QString::fromLatin1(q.rstSent));
        t.setValue(r, Field::GridSquare, QStringLiteral("JO30"));
        t.setValue(r, Field::Band, QStringLiteral("144"));
        t.setValue(r, Field::Mode, QString::fromLatin1(q.minute == 34 ? "CW" : "SSB"));
        t.setValue(r, Field::Time, QString::fromLatin1(q.time));
        // Skipping the call leaves the field without a value, which is written as the same empty
        // cell as an empty text.
        if (q.cnty)
            t.setValue(r, Field::Cnty, QString::fromLatin1(q.cnty));
        t.setValue(r, Field::QsoDate, at(2012, 5, 19, 12, q.minute));
        t.setValue(r, Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
        t.setValue(r, Field::NumberRcvd, QString::fromLatin1(q.rcvd));
        t.setValue(r, Field::NumberSent, QString::fromLatin1(q.sent));
    }
}

TEST(CsvWrite, TheTwoQsoExampleToTheByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("example.csv"));
    CsvTable t;
    t.open();
    fillExample(t);
    t.saveToFile(path);
    EXPECT_EQ(readBytes(path), readBytes(fixture(QStringLiteral("two_qsos.csv"))));
    // Saving changes neither the records nor their number.
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_TRUE(t.isOpen());
}

TEST(CsvWrite, TheExampleReadsBackToTheSameValues)
{
    CsvTable t;
    t.loadFromFile(fixture(QStringLiteral("two_qsos.csv")));
    ASSERT_EQ(t.recordCount(), 2);
    // Empty cells read back differently by type: Id has no value, whereas Cnty below is an empty
    // text.
    EXPECT_TRUE(isNull(t.value(0, Field::Id)));
    EXPECT_EQ(std::get<QString>(t.value(0, Field::Call)), QStringLiteral("N0CALL"));
    EXPECT_EQ(std::get<QString>(t.value(0, Field::Cnty)), QString());
    EXPECT_EQ(std::get<DateTime>(t.value(0, Field::QsoDate)), at(2012, 5, 19, 12, 34));
    EXPECT_EQ(std::get<DateTime>(t.value(0, Field::Date)), at(2012, 5, 19));
    EXPECT_EQ(std::get<QString>(t.value(0, Field::NumberRcvd)), QStringLiteral("017"));
    EXPECT_EQ(std::get<QString>(t.value(0, Field::NumberSent)), QStringLiteral("001"));
    EXPECT_EQ(std::get<QString>(t.value(1, Field::Cnty)), QStringLiteral("Hill 7; north slope"));
    EXPECT_EQ(std::get<QString>(t.value(1, Field::Mode)), QStringLiteral("SSB"));
    EXPECT_EQ(std::get<QString>(t.value(1, Field::MyCall)), QString());
}

TEST(CsvWrite, AnEmptyTableWritesTheHeaderAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    CsvTable t;
    t.open();
    t.saveToFile(path);
    // The header row has its own line end even when no record follows, and loading such a file
    // gives zero records, not an error.
    EXPECT_EQ(readBytes(path), QByteArray(StorageTest::kHeader) + "\r\n");
    CsvTable back;
    back.loadFromFile(path);
    EXPECT_EQ(back.recordCount(), 0);
}

// Puts one value into an otherwise empty record and checks the cell it turns into. A semicolon, a
// quotation mark or a line break causes quoting, with inner quotation marks doubled; backslashes,
// tabs and outer blanks do not.
TEST(CsvWrite, CellTextAndQuoting)
{
    struct Case
    {
        FieldValue value;
        Field field;
        const char* cell;
    };
    // The 30-digit case shows the size limit of its field: the first 20 digits are written.
    const Case cases[] = {
        { QStringLiteral("plain"), Field::Call, "plain" },
        { QStringLiteral("a;b"), Field::Cnty, "\"a;b\"" },
        { QStringLiteral("say \"hi\""), Field::Cnty, "\"say \"\"hi\"\"\"" },
        { QStringLiteral("one\r\ntwo"), Field::Cnty, "\"one\r\ntwo\"" },
        { QStringLiteral("back\\slash\ttab"), Field::Cnty, "back\\slash\ttab" },
        { QStringLiteral("  blanks  "), Field::Cnty, "  blanks  " },
        { QString(), Field::Call, "" },
        { FieldValue(), Field::Call, "" },
        { QStringLiteral("123456789012345678901234567890"), Field::NumberSent,
            "12345678901234567890" },
        { qint32(-42), Field::Id, "-42" },
        { at(2012, 5, 19, 7, 5), Field::QsoDate, "2012-05-19 07:05:00" },
        { FieldValue(), Field::Date, "" },
    };
    for (const Case& c : cases) {
        CsvTable t;
        t.open();
        const int r = t.appendRecord();
        t.setValue(r, c.field, c.value);
        const QString line = t.recordText(r);
        int position = 0;
        // The cell is found by column name, not by the order of the fields. The loop has no end
        // check of its own, so it relies on the field having a column.
        while (t.columns()[static_cast<std::size_t>(position)].name != QsoFields::name(c.field))
            ++position;
        const QString cell = line.split(u';').value(position);
        // A quoted cell may hold separators: take it from its place to the cells behind it.
        const int behind = kFieldCount - 1 - position;
        const QString expected = QString::fromUtf8(c.cell);
        // With p columns in front, kFieldCount - 1 - p separators follow the cell. This check
        // alone would accept stray text before the expected cell; the exact comparison below rules
        // that out.
        EXPECT_TRUE(line.endsWith(expected + QString(behind, u';'))) << line.toStdString();
        // The split cuts a quoted a;b in two, so such a cell is judged by the end of the row
        // alone.
        if (!expected.contains(u';')) {
            EXPECT_EQ(cell.toStdString(), expected.toStdString());
        }
    }
}

TEST(CsvWrite, ValuesSurviveASaveAndAnOpen)
{
    // Texts that could confuse a reader of quoted cells. By the doubling rule a single quotation
    // mark is written as four, and two of them as six.
    const QString values[] = {
        QStringLiteral("semi;colon"),
        QStringLiteral("\"quoted\" and \"\"doubled\"\""),
        QStringLiteral("two\r\nlines"),
        QStringLiteral("Нижегородская обл."),
        QStringLiteral("\""),
        QStringLiteral("\"\""),
        QStringLiteral("ends with \""),
        QStringLiteral(""),
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.csv"));
    CsvTable t;
    t.open();
    for (const QString& v : values) {
        const int r = t.appendRecord();
        t.setValue(r, Field::Cnty, v);
        t.setValue(r, Field::Call, QStringLiteral("  UA3ABC\t"));
    }
    // Nothing is set in this record, so its row is separators alone. It must still count as a
    // record after loading.
    const int bare = t.appendRecord();
    t.saveToFile(path);

    CsvTable back;
    back.loadFromFile(path);
    ASSERT_EQ(back.recordCount(), static_cast<int>(std::size(values)) + 1);
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
        EXPECT_EQ(
            std::get<QString>(back.value(i, Field::Cnty)).toStdString(), values[i].toStdString());
        // Blanks and tabs at the ends are lost; the text is not.
        EXPECT_EQ(std::get<QString>(back.value(i, Field::Call)), QStringLiteral("UA3ABC"));
    }
    // Missing values: texts come back empty, integers and dates as no value.
    EXPECT_EQ(std::get<QString>(back.value(bare, Field::Cnty)), QString());
    EXPECT_TRUE(isNull(back.value(bare, Field::Id)));
    EXPECT_TRUE(isNull(back.value(bare, Field::QsoDate)));
}

TEST(CsvWrite, TheFileIsInTheCodePageWithoutAMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cp.csv"));
    const QString cyrillic = QStringLiteral("Тверь");
    CsvTable t;
    t.open();
    t.setValue(t.appendRecord(), Field::Cnty, cyrillic);
    t.saveToFile(path);
    const QByteArray bytes = readBytes(path);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // A table built without a page writes windows-1251. The separators on both sides pin down the
    // whole cell, unquoted and with nothing added.
    EXPECT_TRUE(
        bytes.contains(";" + CodePage(QStringLiteral("windows-1251")).encode(cyrillic) + ";"));
    EXPECT_TRUE(bytes.endsWith(";;;;;;;\r\n"));

    // The table takes the address of the page, so the page is declared first and outlives it.
    const CodePage koi8(QStringLiteral("KOI8-R"));
    CsvTable k(&koi8);
    k.open();
    k.setValue(k.appendRecord(), Field::Cnty, cyrillic);
    k.saveToFile(path);
    EXPECT_TRUE(readBytes(path).contains(";" + koi8.encode(cyrillic) + ";"));
}

TEST(CsvWrite, APageThatIsNotSingleByteKeepsItsLettersInsteadOfQuestionMarks)
{
    // ISO-2022-JP switches to two-byte letters with escapes; it holds Cyrillic that way.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jis.csv"));
    const QString cyrillic = QStringLiteral("Тверь");
    const CodePage jis(QStringLiteral("ISO-2022-JP"));
    CsvTable t(&jis);
    t.open();
    t.setValue(t.appendRecord(), Field::Cnty, cyrillic);
    t.saveToFile(path);
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.contains(jis.encode(cyrillic))) << bytes.toStdString();
    // A replacement letter by letter would turn the five letters into five question marks.
    EXPECT_FALSE(bytes.contains("?????"));
}

TEST(CsvWrite, RecordsReadInAnotherOrderAreWrittenInDefinitionOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reordered.csv"));
    CsvTable t;
    t.loadFromFile(fixture(QStringLiteral("header_reordered.csv")));
    // Loading is enough to make the table ready for saving, without open(). The columns go back to
    // the default order, as the reloaded header shows.
    t.saveToFile(path);
    CsvTable back;
    back.loadFromFile(path);
    ASSERT_EQ(back.recordCount(), 1);
    EXPECT_EQ(back.headerText(), QString::fromLatin1(StorageTest::kHeader));
    EXPECT_EQ(std::get<QString>(back.value(0, Field::Call)), QStringLiteral("DL1ABC"));
    EXPECT_EQ(std::get<QString>(back.value(0, Field::Mode)), QStringLiteral("CW"));
    EXPECT_EQ(std::get<QString>(back.value(0, Field::Time)), QStringLiteral("12:34"));
}

TEST(CsvWrite, MissingFoldersAreCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/c/log.csv"));
    CsvTable t;
    t.open();
    fillExample(t);
    t.saveToFile(path);
    EXPECT_EQ(readBytes(path), readBytes(fixture(QStringLiteral("two_qsos.csv"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0)
        << "no temporary file is left behind";
}

TEST(CsvWrite, ASaveReplacesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    // Filler far longer than the new contents: if the save wrote over the start without cutting
    // the file, a tail of x would remain and the comparison would fail.
    ASSERT_TRUE(TestFiles::writeBytes(path, QByteArray(5000, 'x')));
    CsvTable t;
    t.open();
    fillExample(t);
    t.saveToFile(path);
    EXPECT_EQ(readBytes(path), readBytes(fixture(QStringLiteral("two_qsos.csv"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("log.csv") });
}

// Tries a save that has to fail with a CsvError carrying the path. The callers give the message up
// to the path, so the reason behind it is not compared. An exception of another type is not caught
// here and fails the calling test.
void expectSaveFails(const QString& path, const QString& messageStart)
{
    CsvTable t;
    t.open();
    fillExample(t);
    try {
        t.saveToFile(path);
        ADD_FAILURE() << "saved to " << path.toStdString();
    } catch (const CsvError& e) {
        EXPECT_TRUE(e.message().startsWith(messageStart)) << e.what();
        EXPECT_EQ(e.fileName(), path);
    }
    // The table keeps its records after a failed save.
    EXPECT_EQ(t.recordCount(), 2);
}

TEST(CsvWrite, AFailedSaveLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QByteArray old = "old log\r\n";
    // A folder in the place of the file.
    const QString folder = dir.filePath(QStringLiteral("taken.csv"));
    // The subfolder keeps taken.csv from being empty, and finding it afterwards shows that the
    // save did not clear the folder away.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    expectSaveFails(folder, QStringLiteral("Cannot create file \"%1\". ").arg(folder));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());

    // A path under a regular file: its folder cannot be made.
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    ASSERT_TRUE(TestFiles::writeBytes(plain, old));
    const QString under = plain + QStringLiteral("/log.csv");
    expectSaveFails(under, QStringLiteral("Cannot create file \"%1\". ").arg(under));
    EXPECT_EQ(readBytes(plain), old);
}

TEST(CsvWrite, AFolderWithoutWritePermission)
{
    if (StorageTest::runningAsRoot())
        GTEST_SKIP() << "running as root: folder permissions do not stop root from writing";
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/log.csv");
    const QByteArray old = "old log\r\n";
    ASSERT_TRUE(TestFiles::writeBytes(path, old));
    // Read and search permission remain but write is gone, so no file can be created in the folder
    // or renamed into it. The old file keeps its own permissions, so writing straight into it
    // could succeed and would show up here.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    expectSaveFails(path, QStringLiteral("Cannot create file \"%1\". ").arg(path));
    EXPECT_EQ(readBytes(path), old);
    // Gives write permission back; otherwise the temporary folder could not delete its contents at
    // the end of the test.
    QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(CsvWrite, AReadOnlyFileIsNotReplaced)
{
    if (StorageTest::runningAsRoot())
        GTEST_SKIP() << "running as root: file permissions do not stop root from writing";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readonly.csv"));
    const QByteArray old = "old log\r\n";
    ASSERT_TRUE(TestFiles::writeBytes(path, old));
    // The folder stays writable, and on POSIX systems a rename may replace a read-only file there.
    // The refusal therefore cannot be left to the rename.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    expectSaveFails(path, QStringLiteral("Cannot create file \"%1\". ").arg(path));
    EXPECT_EQ(readBytes(path), old);
}

// Compares two ways of filling a record: appendRecord with a whole QsoRecord, and an empty record
// whose fields are set one by one. Both must give the same row in either column order.
TEST(CsvWrite, AWholeQsoIsWrittenAsItsFieldsWouldBe)
{
    QsoRecord plain;
    plain.setText(Field::Call, u"DL1ABC");
    plain.setDateTime(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    plain.setDateTime(Field::QsoDate, at(2012, 5, 19, 23, 59));
    plain.setText(Field::MyCall, u"");
    QsoRecord tricky;
    tricky.setInteger(Field::Id, -7);
    tricky.setText(Field::Call, u"a;b");
    tricky.setText(Field::Cnty, u"Нижний \"Новгород\"\r\nобл.");
    // 25 characters, above the 20 that NumberSent keeps. The field below gets 25 Cyrillic letters,
    // which take two bytes each in UTF-8, so cutting by bytes and by characters would differ.
    tricky.setText(Field::NumberSent, QString(25, u'9'));
    tricky.setText(Field::NumberRcvd, QString(25, u'Ж'));
    tricky.setText(Field::MyCall, u"  R1ABC ");
    const QsoRecord records[] = { plain, tricky, QsoRecord() };

    for (const char* layout : { "", "header_reordered.csv" }) {
        CsvTable t;
        if (*layout)
            t.loadFromFile(fixture(QString::fromLatin1(layout)));
        else
            t.open();
        // The loaded layout brings a record of its own, so the final count is relative: three
        // records, each appended in both ways, make six more.
        const int first = t.recordCount();
        for (const QsoRecord& q : records) {
            const int whole = t.appendRecord(q);
            const int byField = t.appendRecord();
            for (const FieldDef& f : QsoFields::all())
                t.setValue(byField, f.field, CsvCellCodec::fieldValue(q, f.field));
            EXPECT_EQ(t.recordText(whole).toStdString(), t.recordText(byField).toStdString())
                << layout;
        }
        EXPECT_EQ(t.recordCount(), first + 6);
    }
}

TEST(CsvWrite, FieldsWithoutAColumnFail)
{
    CsvTable t;
    // Set before open(). A column may give a kind and a size, as in $20, or neither, as LOG_BAND
    // does.
    t.setFieldDef(QStringLiteral("LOG_CALL:$20;LOG_BAND"));
    t.open();
    const int r = t.appendRecord();
    t.setValue(r, Field::Call, QStringLiteral("DL1ABC"));
    EXPECT_EQ(t.recordText(r), QStringLiteral("DL1ABC;"));
    try {
        t.setValue(r, Field::Mode, QStringLiteral("CW"));
        ADD_FAILURE() << "a field without a column was set";
    } catch (const CsvError& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Unable to locate CSV file information for field LOG_MODE"));
    }
}

TEST(CsvWrite, OtherColumnKindsWriteTheirForms)
{
    CsvTable t;
    // The sign after the colon selects how a value is written, and some forms lose part of it.
    // With ! the 7 becomes 1; / drops the time of day; # writes date and time in hexadecimal; ~
    // quotes text that does not need it; $ writes plain text.
    t.setFieldDef(QStringLiteral("LOG_ID:!;LOG_QSO_DATE:/;LOG_DATE:#;LOG_CALL:~10;LOG_TIME:$5"));
    t.open();
    const int r = t.appendRecord();
    t.setValue(r, Field::Id, qint32(7));
    t.setValue(r, Field::QsoDate, at(2012, 5, 19, 12, 34));
    // Written as 4FB79370, which is 1337430896: the seconds from the start of 1970 to 2012-05-19
    // 12:34:56, with no time zone applied.
    t.setValue(r, Field::Date, DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, 34, 56)));
    t.setValue(r, Field::Call, QStringLiteral("DL1ABC"));
    t.setValue(r, Field::Time, QStringLiteral("12:34:56"));
    // The declared size of a text column does not cut: the field's own size does.
    EXPECT_EQ(t.recordText(r), QStringLiteral("1;2012-05-19;4FB79370;\"DL1ABC\";12:34:56"));
    // What the form dropped stays dropped: 1 comes back instead of 7, and midnight instead of
    // 12:34 below.
    EXPECT_EQ(std::get<qint32>(t.value(r, Field::Id)), 1);
    EXPECT_EQ(std::get<DateTime>(t.value(r, Field::QsoDate)), at(2012, 5, 19));
    EXPECT_EQ(std::get<DateTime>(t.value(r, Field::Date)),
        DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, 34, 56)));
    EXPECT_EQ(std::get<QString>(t.value(r, Field::Call)), QStringLiteral("DL1ABC"));
}

} // namespace
