// Writing log files as the program saves them: the bytes of each value's cell, quoting, the code
// page, and what a save does to the file on disk when it works and when it fails.

#include "ByteSink.h"
#include "CodePage.h"
#include "CsvError.h"
#include "LogFileLoader.h"
#include "LogFileWriter.h"
#include "MessageTexts.h"
#include "ReferenceLogWriter.h"
#include "RegionalSettings.h"
#include "StorageTestSupport.h"
#include "WorkingTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using StorageTest::fixture;
using TestFiles::readBytes;

// Answers every lookup with the looked-up name itself, so the loader can be built without a table
// of real texts.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

// Built on the first call and kept until the program ends, so references to it can be handed out
// freely and it can serve as a default argument.
const CodePage& windows1251()
{
    static const CodePage page(QStringLiteral("windows-1251"));
    return page;
}

// Seconds are zero, and a date given alone means midnight. That lets at(2012, 5, 19) be compared
// with a value made from a date only.
DateTime at(int y, int m, int d, int hh = 0, int mm = 0)
{
    return DateTime::fromDateAndTime(QDate(y, m, d), QTime(hh, mm));
}

// A log of these records, as the working table holds them after they were posted.
struct Log
{
    // The table gets the address of the page and the member below a reference to it, so the page
    // must outlive the log. The table is initialised from the parameter because the codePage
    // member, declared after it, is not bound yet at that point.
    explicit Log(std::vector<QsoRecord> records, const CodePage& page = windows1251())
        : table(&page)
        , codePage(page)
    {
        table.replaceRecords(std::move(records));
    }

    // Goes through the writer's path-taking call and so touches the disk; bytes() below sends the
    // same table to a sink in memory.
    void save(const QString& path) const { LogFileWriter(codePage).save(table, path); }
    QByteArray bytes() const
    {
        ByteArraySink sink;
        LogFileWriter(codePage).write(table, sink);
        return sink.bytes();
    }

    WorkingTable table;
    const CodePage& codePage;
};

// Reads as windows-1251 whatever page the file was saved in, so a file in another page has to be
// checked by its raw bytes. The settings and messages are shared by all calls.
std::vector<QsoRecord> load(const QString& path)
{
    static const RegionalSettings regional;
    static const NameMessages messages;
    return LogFileLoader(windows1251(), regional, messages).load(path).records;
}

struct Qso
{
    // These literals are read as Latin-1, so an example in Cyrillic would need another conversion.
    const char* call;
    const char* rstRcvd;
    const char* rstSent;
    const char* time;
    const char* cnty; // nullptr: no value
    // Minute of the QSO's date and time, with the hour fixed at 12. It is not taken from the time
    // text above, so the two have to be kept in step by hand.
    int minute;
    const char* rcvd;
    const char* sent;
};

// These values have to match the fixture two_qsos.csv, which several tests compare byte for byte
// with a save of them. Change one and the other must follow. Id and MyCall stay unset.
std::vector<QsoRecord> example()
{
    const Qso qsos[] = {
        { "N0CALL", "599", "599", "12:34", nullptr, 34, "017", "001" },
        { "N0CALL/P", "59", "57", "12:41", "Hill 7; north slope", 41, "012", "002" },
    };
    std::vector<QsoRecord> records;
    for (const Qso& q : qsos) {
        QsoRecord r;
        r.setText(Field::Call, QString::fromLatin1(q.call));
        r.setText(Field::RstRcvd, QString::fromLatin1(q.rstRcvd));
        r.setText(Field::RstSent, QString::fromLatin1(q.rstSent));
        r.setText(Field::GridSquare, u"JO30");
        r.setText(Field::Band, u"144");
        // The minute doubles as the key to the mode: 34 gives CW, and the other QSO, at 41, gives
        // SSB.
        r.setText(Field::Mode, QString::fromLatin1(q.minute == 34 ? "CW" : "SSB"));
        r.setText(Field::Time, QString::fromLatin1(q.time));
        // A null pointer leaves the field without a value, which is not the same in a record as an
        // empty text, though both are written as an empty cell.
        if (q.cnty)
            r.setText(Field::Cnty, QString::fromLatin1(q.cnty));
        // This field carries day and time, the next one the day alone.
        r.setDateTime(Field::QsoDate, at(2012, 5, 19, 12, q.minute));
        r.setDateTime(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
        r.setText(Field::NumberRcvd, QString::fromLatin1(q.rcvd));
        r.setText(Field::NumberSent, QString::fromLatin1(q.sent));
        records.push_back(r);
    }
    return records;
}

// Compares whole files, so separators, quotes and line ends count as much as the values.
TEST(LogFileWrite, TheTwoQsoExampleToTheByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("example.csv"));
    const Log log(example());
    log.save(path);
    EXPECT_EQ(readBytes(path), readBytes(fixture(QStringLiteral("two_qsos.csv"))));
    // Saving changes neither the records nor their number.
    EXPECT_EQ(log.table.recordCount(), 2);
    // example() is called again for a fresh copy, as the first vector was moved into the table.
    EXPECT_TRUE(log.table.record(0) == example()[0]);
}

// Opens the fixture, not a file saved here. Together with the byte comparison above, that covers
// both directions.
TEST(LogFileWrite, TheExampleReadsBackToTheSameValues)
{
    const std::vector<QsoRecord> t = load(fixture(QStringLiteral("two_qsos.csv")));
    ASSERT_EQ(t.size(), 2U);
    // An empty cell is read according to the field: Id gets no value, while Cnty below gets an
    // empty text even though the example never set it. A log read back is therefore not equal to
    // the one saved in every detail.
    EXPECT_FALSE(t[0].hasValue(Field::Id));
    EXPECT_EQ(t[0].text(Field::Call), QStringLiteral("N0CALL"));
    EXPECT_TRUE(t[0].hasValue(Field::Cnty));
    EXPECT_EQ(t[0].text(Field::Cnty), QString());
    EXPECT_EQ(*t[0].dateTime(Field::QsoDate), at(2012, 5, 19, 12, 34));
    EXPECT_EQ(*t[0].dateTime(Field::Date), at(2012, 5, 19));
    EXPECT_EQ(t[0].text(Field::NumberRcvd), QStringLiteral("017"));
    EXPECT_EQ(t[0].text(Field::NumberSent), QStringLiteral("001"));
    // The semicolon is part of the text here; only the quotes around the cell keep it from
    // starting a new one.
    EXPECT_EQ(t[1].text(Field::Cnty), QStringLiteral("Hill 7; north slope"));
    EXPECT_EQ(t[1].text(Field::Mode), QStringLiteral("SSB"));
    EXPECT_TRUE(t[1].hasValue(Field::MyCall));
    EXPECT_EQ(t[1].text(Field::MyCall), QString());
}

// The header line is written with its line end even when there are no records, and such a file
// opens as a log of none.
TEST(LogFileWrite, AnEmptyLogWritesTheHeaderAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    Log({}).save(path);
    EXPECT_EQ(readBytes(path), QByteArray(StorageTest::kHeader) + "\r\n");
    EXPECT_TRUE(load(path).empty());
}

// The cell of a field in the line of a record that holds only that field.
TEST(LogFileWrite, CellTextAndQuoting)
{
    struct Case
    {
        // Also finds the column: the field's name is looked up in the header below.
        Field field;
        std::function<void(QsoRecord&)> set;
        // The expected bytes as they stand in the file, with the enclosing and doubled quotes.
        const char* cell;
    };
    // The returned function outlives this call, so it captures the field and the pointer by value.
    // The pointer must lead to something lasting, as the literals below do.
    const auto text = [](Field f, const char* t) {
        return [f, t](QsoRecord& r) { r.setText(f, QString::fromUtf8(t)); };
    };
    const auto nothing = [](QsoRecord&) {};
    // A separator, a quote or a line feed brings quotes around the cell; tabs, backslashes and
    // outer blanks do not. The 30 digits given to NumberSent come out as the first 20. Empty text
    // and no value give the same empty cell.
    const Case cases[] = {
        { Field::Call, text(Field::Call, "plain"), "plain" },
        { Field::Cnty, text(Field::Cnty, "a;b"), "\"a;b\"" },
        { Field::Cnty, text(Field::Cnty, "say \"hi\""), "\"say \"\"hi\"\"\"" },
        { Field::Cnty, text(Field::Cnty, "one\r\ntwo"), "\"one\r\ntwo\"" },
        { Field::Cnty, text(Field::Cnty, "lone\nfeed"), "\"lone\nfeed\"" },
        { Field::Cnty, text(Field::Cnty, "back\\slash\ttab"), "back\\slash\ttab" },
        { Field::Cnty, text(Field::Cnty, "  blanks  "), "  blanks  " },
        { Field::Call, text(Field::Call, ""), "" },
        { Field::Call, nothing, "" },
        { Field::NumberSent, text(Field::NumberSent, "123456789012345678901234567890"),
            "12345678901234567890" },
        { Field::Id, [](QsoRecord& r) { r.setInteger(Field::Id, -42); }, "-42" },
        { Field::QsoDate,
            [](QsoRecord& r) { r.setDateTime(Field::QsoDate, at(2012, 5, 19, 7, 5)); },
            "2012-05-19 07:05:00" },
        { Field::Date, nothing, "" },
    };
    const QList<QByteArray> names = QByteArray(StorageTest::kHeader).split(';');
    for (const Case& c : cases) {
        QsoRecord r;
        c.set(r);
        // Piece 0 is the header and piece 1 the record's line. If the cell holds a line feed, this
        // is only the part before it.
        const QByteArray line = Log({ r }).bytes().split('\n').value(1);
        const qsizetype position = names.indexOf(QsoFields::name(c.field).toLatin1());
        ASSERT_GE(position, 0);
        // A quoted cell may hold separators and line breaks: take it from its place to the
        // empty cells behind it.
        const qsizetype behind = names.size() - 1 - position;
        const QByteArray expected = QByteArray(c.cell) + QByteArray(behind, ';') + "\r\n";
        // Checks the cell together with everything after it, which works for quoted cells too but
        // does not show what stands in front.
        EXPECT_TRUE(Log({ r }).bytes().endsWith(expected)) << c.cell;
        // Plain splitting finds the cell by its column only when the cell has no separator or line
        // feed of its own. The line still ends in a carriage return, so a case for the last column
        // would have to allow for it.
        if (!QByteArray(c.cell).contains(';') && !QByteArray(c.cell).contains('\n')) {
            EXPECT_EQ(line.split(';').value(position).toStdString(), std::string(c.cell));
        }
    }
}

// Each text goes through a file and back, with stress on quotes: alone, in pairs, and at the end
// of a cell, where the closing quote follows directly.
TEST(LogFileWrite, ValuesSurviveASaveAndAnOpen)
{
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
    std::vector<QsoRecord> records;
    for (const QString& v : values) {
        QsoRecord r;
        r.setText(Field::Cnty, v);
        // The writer is expected to keep outer blanks, as the cell cases above show, so what is
        // missing later was dropped on opening.
        r.setText(Field::Call, u"  UA3ABC\t");
        records.push_back(r);
    }
    records.emplace_back(); // nothing set
    Log(records).save(path);

    const std::vector<QsoRecord> back = load(path);
    // Eight values and the bare record make nine. The test must stop here if the count is wrong,
    // because the lines below index by it.
    ASSERT_EQ(back.size(), std::size(values) + 1);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(back[i].text(Field::Cnty).toStdString(), values[i].toStdString());
        // Blanks and tabs at the ends are lost; the text is not.
        EXPECT_EQ(back[i].text(Field::Call), QStringLiteral("UA3ABC"));
    }
    // Missing values: texts come back empty, integers and dates as no value.
    const QsoRecord& bare = back.back();
    EXPECT_TRUE(bare.hasValue(Field::Cnty));
    EXPECT_EQ(bare.text(Field::Cnty), QString());
    EXPECT_FALSE(bare.hasValue(Field::Id));
    EXPECT_FALSE(bare.hasValue(Field::Date));
}

// Checks the raw bytes against the page's own encoding, once for each of two pages.
TEST(LogFileWrite, TheFileIsInTheCodePageWithoutAMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cp.csv"));
    const QString cyrillic = QStringLiteral("Тверь");
    QsoRecord r;
    r.setText(Field::Cnty, cyrillic);
    Log({ r }).save(path);
    const QByteArray bytes = readBytes(path);
    // These three bytes are the UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // The separators on both sides show that this is the whole cell and that Cyrillic text alone
    // brings no quotes.
    EXPECT_TRUE(bytes.contains(";" + windows1251().encode(cyrillic) + ";"));
    // Fields without a value still get their separators, so the line does not end at its last
    // filled cell.
    EXPECT_TRUE(bytes.endsWith(";;;;;;;\r\n"));

    // Must be declared before the log that refers to it. The save below goes to the same path and
    // replaces the first file.
    const CodePage koi8(QStringLiteral("KOI8-R"));
    Log({ r }, koi8).save(path);
    EXPECT_TRUE(readBytes(path).contains(";" + koi8.encode(cyrillic) + ";"));
}

// The column order of the file a log came from is not kept: a save uses the standard header.
// Reading the result back shows that the values moved with their columns.
TEST(LogFileWrite, RecordsReadInAnotherOrderAreWrittenInDefinitionOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reordered.csv"));
    Log(load(fixture(QStringLiteral("header_reordered.csv")))).save(path);
    EXPECT_TRUE(readBytes(path).startsWith(QByteArray(StorageTest::kHeader) + "\r\n"));
    const std::vector<QsoRecord> back = load(path);
    ASSERT_EQ(back.size(), 1U);
    EXPECT_EQ(back[0].text(Field::Call), QStringLiteral("DL1ABC"));
    EXPECT_EQ(back[0].text(Field::Mode), QStringLiteral("CW"));
    EXPECT_EQ(back[0].text(Field::Time), QStringLiteral("12:34"));
    EXPECT_EQ(*back[0].dateTime(Field::Date), at(2012, 5, 19));
}

// Nothing below the temporary folder exists beforehand, so the save has to make all three levels
// itself.
TEST(LogFileWrite, MissingFoldersAreCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/c/log.csv"));
    Log(example()).save(path);
    // Only the top folder is listed. The new folder a does not count, since the filter takes files
    // alone, hidden ones included.
    EXPECT_EQ(readBytes(path), readBytes(fixture(QStringLiteral("two_qsos.csv"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0)
        << "no temporary file is left behind";
}

TEST(LogFileWrite, ASaveReplacesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    // The old content is long, so a save that wrote over it without cutting it off would leave x
    // bytes after the new lines.
    ASSERT_TRUE(TestFiles::writeBytes(path, QByteArray(5000, 'x')));
    Log(example()).save(path);
    EXPECT_EQ(readBytes(path), readBytes(fixture(QStringLiteral("two_qsos.csv"))));
    // The exact list also catches a temporary file left beside the log, even a hidden one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("log.csv") });
}

// Saves the example and expects a CsvError that names the path as it was given. Only the start of
// the message is compared. The checks do not end the calling test, which can go on to look at the
// disk.
void expectSaveFails(const QString& path, const QString& messageStart)
{
    const Log log(example());
    try {
        log.save(path);
        // Reached only when the save returned without throwing.
        ADD_FAILURE() << "saved to " << path.toStdString();
    } catch (const CsvError& e) {
        EXPECT_TRUE(e.message().startsWith(messageStart)) << e.what();
        EXPECT_EQ(e.fileName(), path);
    }
    // The log keeps its records after a failed save.
    EXPECT_EQ(log.table.recordCount(), 2);
}

TEST(LogFileWrite, AFailedSaveLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QByteArray old = "old log\r\n";
    // A folder in the place of the file.
    const QString folder = dir.filePath(QStringLiteral("taken.csv"));
    // The folder is given a child so that it is not empty; finding the child afterwards shows that
    // the save did not clear the folder away to make room.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    expectSaveFails(folder, QStringLiteral("Cannot create file \"%1\". ").arg(folder));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());

    // A path under a regular file: its folder cannot be made.
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    ASSERT_TRUE(TestFiles::writeBytes(plain, old));
    // Uses the regular file as if it were a folder. The save tries to make missing folders, and
    // here it must fail without harming that file.
    const QString under = plain + QStringLiteral("/log.csv");
    expectSaveFails(under, QStringLiteral("Cannot create file \"%1\". ").arg(under));
    EXPECT_EQ(readBytes(plain), old);
}

TEST(LogFileWrite, AFolderWithoutWritePermission)
{
    if (StorageTest::runningAsRoot())
        GTEST_SKIP() << "running as root: folder permissions do not stop root from writing";
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/log.csv");
    const QByteArray old = "old log\r\n";
    ASSERT_TRUE(TestFiles::writeBytes(path, old));
    // The old file has to be written before this, while the folder still accepts new entries.
    // Afterwards the folder can be read and entered, but nothing can be created in it. The file's
    // own permissions are unchanged, so the refusal comes from the folder.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    expectSaveFails(path, QStringLiteral("Cannot create file \"%1\". ").arg(path));
    EXPECT_EQ(readBytes(path), old);
    // Gives the write permission back, without which the temporary folder could not delete the
    // file inside when it is destroyed.
    QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// On Unix-like systems a rename can replace a read-only file if the folder is writable, so the
// folder alone would not stop the save. The file's own permission has to be respected.
TEST(LogFileWrite, AReadOnlyFileIsNotReplaced)
{
    if (StorageTest::runningAsRoot())
        GTEST_SKIP() << "running as root: file permissions do not stop root from writing";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readonly.csv"));
    const QByteArray old = "old log\r\n";
    ASSERT_TRUE(TestFiles::writeBytes(path, old));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    expectSaveFails(path, QStringLiteral("Cannot create file \"%1\". ").arg(path));
    EXPECT_EQ(readBytes(path), old);
}

// Compares a mixed log with the reference writer, then checks parts of it against bytes spelled
// out here, so the result does not rest on the reference alone.
TEST(LogFileWrite, AWholeQsoIsWrittenAsItsFieldsWouldBe)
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
    // Both numbers are 25 characters long and are expected as 20 in the file; for the Cyrillic one
    // that is also 20 bytes, as the page uses one byte per character.
    tricky.setText(Field::NumberSent, QString(25, u'9'));
    tricky.setText(Field::NumberRcvd, QString(25, u'Ж'));
    tricky.setText(Field::MyCall, u"  R1ABC ");
    const std::vector<QsoRecord> records = { plain, tricky, QsoRecord() };
    const QByteArray written = Log(records).bytes();
    EXPECT_EQ(
        written.toStdString(), ReferenceLogWriter::bytes(records, windows1251()).toStdString());
    // Seven separators between Call and Cnty mean six empty cells. The inner quotes are doubled by
    // hand here, and the line break stays as it is inside the quoted cell.
    EXPECT_TRUE(written.contains(
        ";\"a;b\";;;;;;;\"" + windows1251().encode(u"Нижний \"\"Новгород\"\"\r\nобл.") + "\";"));
    EXPECT_TRUE(written.contains(";" + windows1251().encode(QString(20, u'Ж')) + ";"
        + QByteArray(20, '9') + ";;;  R1ABC \r\n"));
}

} // namespace
