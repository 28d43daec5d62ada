/*
 * Drives a LogDocument through opening, clearing, saving, streaming and appending, and compares
 * the records, the file name, the unsaved state and the notifications afterwards. The fixture
 * registers one recorder with both the document and its table, so the events of the two form a
 * single sequence whose order can be checked. Tests that look at events clear the list once their
 * preparation is done. Operations that fail are expected to leave the state as it was and to send
 * no event.
 */
#include "LogDocument.h"

#include "AppError.h"
#include "ByteSink.h"
#include "CodePage.h"
#include "LogDocumentObserver.h"
#include "MessageTexts.h"
#include "ReferenceLogWriter.h"
#include "RegionalSettings.h"
#include "SmallFileSystem.h"
#include "StorageTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StorageTest::fixture;
using TestFiles::readBytes;

// The message labels' names stand for their texts.
struct NameMessages : MessageTexts
{
    // With labels as texts, an expected reason can be written as msgTimeError followed by the date
    // and time.
    QString message(const QString& name) const override { return name; }
};

// Everything observers of the log and of the document are told, in order.
struct Told : TableObserver, LogDocumentObserver
{
    // Plain strings in one list, so that comparing the whole vector catches a wrong order or an
    // extra event as well as a missing one.
    std::vector<std::string> events;
    void recordInserted(int i) override { events.push_back("inserted " + std::to_string(i)); }
    void recordReplaced(int i) override { events.push_back("replaced " + std::to_string(i)); }
    void recordsDeleted(const std::vector<int>&) override { events.push_back("deleted"); }
    void logReplaced() override { events.push_back("log replaced"); }
    void logEmptied() override { events.push_back("log emptied"); }
    void recordsAppended(int first, int count) override
    {
        events.push_back("appended " + std::to_string(first) + " " + std::to_string(count));
    }
    void fileNameChanged(const QString& name) override
    {
        // Keeps the last part of the path, since the temporary folder differs from run to run. An
        // empty name gives "file " with the blank at the end.
        events.push_back("file " + QFileInfo(name).fileName().toStdString());
    }
    void modifiedChanged(bool modified) override
    {
        events.push_back(modified ? "modified" : "saved");
    }
};

// Fixed settings keep the tests independent of the machine's locale: dates in error texts read
// 19.05.2012.
RegionalSettings dayMonthYear()
{
    RegionalSettings rs;
    rs.dateOrder = RegionalSettings::DateOrder::DayMonthYear;
    rs.dateSeparator = u'.';
    rs.timeSeparator = u':';
    return rs;
}

class LogDocumentTest : public ::testing::Test
{
protected:
    LogDocumentTest()
    {
        document.table().addObserver(&told);
        document.addObserver(&told);
    }
    // told is the last member and so is destroyed first. Removing it here keeps the document and
    // the table from holding a pointer to it while they are destroyed.
    ~LogDocumentTest() override
    {
        document.removeObserver(&told);
        document.table().removeObserver(&told);
    }

    // Adds a record in the steps of typed input: append, set the fields, post. This also marks the
    // document as modified. A failed ASSERT leaves this helper, not the calling test.
    void add(const QString& call, const QString& cnty = {})
    {
        WorkingTable& t = document.table();
        ASSERT_TRUE(t.append());
        t.setText(Field::Call, call);
        t.setText(Field::Band, QStringLiteral("144"));
        t.setText(Field::Mode, QStringLiteral("CW"));
        t.setText(Field::Time, QStringLiteral("12:00"));
        t.setText(Field::Cnty, cnty);
        t.setValue(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
        ASSERT_TRUE(t.post());
    }

    // Lists the posted records; one still pending is not included.
    QStringList calls() const
    {
        QStringList out;
        for (int i = 0; i < document.table().recordCount(); ++i)
            out << document.table().record(i).text(Field::Call);
        return out;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs = dayMonthYear();
    NameMessages messages;
    LogDocument document { codePage, rs };
    Told told;
};

// A file that does not open, and what the error says about it.
struct BadFile
{
    // Serves as the file name without .csv and as the suffix of the test name, so it is limited to
    // letters, digits and underscores.
    const char* name;
    QByteArray bytes; // empty: the fixture of that name
    // 0 when the file could not be opened at all, so that no line is to blame.
    int line;
    QString reason; // the start of the reason
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// beside the one from LogDocumentTest.
class BadOpen : public LogDocumentTest, public ::testing::WithParamInterface<BadFile>
{
};

// A successful open moves to row 0, takes the new name and clears the unsaved flag. The test
// starts from row 1, another name and unsaved records, so a half-finished open would show.
TEST_P(BadOpen, LeavesTheLogItsFileAndItsUnsavedStateAlone)
{
    const BadFile& c = GetParam();
    add(QStringLiteral("KEEP1"));
    add(QStringLiteral("KEEP2"));
    document.SetCurrentFileName(path(QStringLiteral("current.csv")));
    ASSERT_TRUE(document.isModified());
    ASSERT_TRUE(document.table().moveTo(1));
    told.events.clear();

    QString file = fixture(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
    if (!c.bytes.isEmpty()) {
        file = path(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
        ASSERT_TRUE(TestFiles::writeBytes(file, c.bytes));
    }
    try {
        document.open(file, messages);
        FAIL() << "opened " << c.name;
    } catch (const AppError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(e.line(), c.line);
        EXPECT_TRUE(e.reason().startsWith(c.reason)) << e.reason().toStdString();
    }
    EXPECT_EQ(calls(), (QStringList { "KEEP1", "KEEP2" }));
    EXPECT_EQ(document.table().currentRow(), 1);
    EXPECT_EQ(document.sCurrentFileName(), path(QStringLiteral("current.csv")));
    EXPECT_TRUE(document.isModified());
    // A successful open makes Date a required field; a failed one must not.
    EXPECT_FALSE(document.table().isRequired(Field::Date));
    EXPECT_EQ(told.events, std::vector<std::string> {});
}

const QByteArray kHeader = StorageTest::kHeader;

INSTANTIATE_TEST_SUITE_P(Files,
    BadOpen,
    ::testing::Values(BadFile { "header_unknown_column", {}, 1,
                          QStringLiteral("ProcessCsvHeaderRow: Field LOG_FREQ found in file") },
        BadFile { "cells_121", kHeader + "\r\n" + QByteArray(120, ';') + "\r\n", 2,
            QStringLiteral("JvCsvData - Internal Limit of MAXCOLUMNS (120) reached") },
        BadFile {
            "bad_time_second_record", {}, 3, QStringLiteral("msgTimeError 19.05.2012 25:99") },
        BadFile { "bad_time_after_two_line_value", {}, 5,
            QStringLiteral("msgTimeError 19.05.2012 25:99") },
        BadFile { "no_such_file", {}, 0, QStringLiteral("Cannot open file \"") },
        BadFile { "header_beyond_the_line_limit", QByteArray(20000, 'A') + "\r\n", 1,
            QStringLiteral("CSV string is too long: ") + QString(40, u'A')
                + QStringLiteral("...") }),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(LogDocumentTest, AnOpenReplacesTheWholeLogInOneEvent)
{
    add(QStringLiteral("OLD"));
    told.events.clear();
    const QString file = fixture(QStringLiteral("two_qsos.csv"));
    const LogDocument::OpenReport report = document.open(file, messages);
    EXPECT_EQ(report.records, 2);
    EXPECT_EQ(report.valuesWithLostCharacters, 0);
    EXPECT_EQ(calls(), (QStringList { "N0CALL", "N0CALL/P" }));
    EXPECT_EQ(document.table().currentRow(), 0);
    EXPECT_FALSE(document.table().isPending());
    EXPECT_EQ(document.sCurrentFileName(), file);
    EXPECT_FALSE(document.isModified());
    for (Field f : { Field::Call, Field::Date, Field::Time, Field::Mode, Field::Band })
        EXPECT_TRUE(document.table().isRequired(f));
    EXPECT_EQ(*document.table().record(1).dateTime(Field::QsoDate),
        DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, 41)));
    // The document counts itself unsaved for the moment the records change hands.
    EXPECT_EQ(
        told.events, (std::vector<std::string> { "log replaced", "file two_qsos.csv", "saved" }));
}

TEST_F(LogDocumentTest, AnOpenCountsTheValuesThatLostCharactersAndNamesTheFirstLine)
{
    const LogDocument::OpenReport report
        = document.open(fixture(QStringLiteral("utf8_bom_outside_code_page.csv")), messages);
    EXPECT_EQ(report.records, 3);
    EXPECT_EQ(report.valuesWithLostCharacters, 2);
    EXPECT_EQ(report.firstLostLine, 3);
    const WorkingTable& t = document.table();
    EXPECT_EQ(t.record(0).text(Field::Cnty), QString::fromUtf8("Москва"));
    EXPECT_EQ(t.record(1).text(Field::Cnty), QStringLiteral("Orl?ans"));
    EXPECT_EQ(t.record(2).text(Field::Cnty), QStringLiteral("?? ??"));
}

TEST_F(LogDocumentTest, NewEmptiesTheLogWithoutAFile)
{
    add(QStringLiteral("A"));
    document.SetCurrentFileName(path(QStringLiteral("a.csv")));
    told.events.clear();
    document.newLog();
    EXPECT_EQ(document.table().recordCount(), 0);
    EXPECT_TRUE(document.sCurrentFileName().isEmpty());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(told.events, (std::vector<std::string> { "log emptied", "file ", "saved" }));
}

TEST_F(LogDocumentTest, SaveWritesEveryRecordAndNamesTheFile)
{
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("R%1").arg(i));
    // Neither the position in the middle nor the unfinished record may cost data: the new record
    // goes to the end, as index 5, and save posts it before writing.
    ASSERT_TRUE(document.table().moveTo(3));
    ASSERT_TRUE(document.table().append());
    document.table().setText(Field::Call, QStringLiteral("PENDING"));
    told.events.clear();
    const QString file = path(QStringLiteral("sub/log.csv"));
    ASSERT_TRUE(document.save(file));
    EXPECT_EQ(document.sCurrentFileName(), file);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.table().currentRow(), 0);
    // No modified event appears, because the five records had already set the flag.
    EXPECT_EQ(told.events, (std::vector<std::string> { "inserted 5", "file log.csv", "saved" }));
    const QByteArray bytes = readBytes(file);
    // The header, five records and the one that was pending make seven line ends.
    EXPECT_EQ(bytes.count("\r\n"), 7);
    EXPECT_TRUE(bytes.startsWith(QByteArray(StorageTest::kHeader) + "\r\n"));
    EXPECT_TRUE(bytes.contains(";PENDING;"));
}

TEST_F(LogDocumentTest, AStreamedSaveWritesWhatTheFormatGivesAndWhatASaveWrites)
{
    // Enough records for several blocks, with texts the code page holds and texts it lacks.
    for (int i = 0; i < 6000; ++i)
        add(QStringLiteral("UA%1ABC").arg(i),
            i % 3 ? QString::fromUtf8("Москва; \"центр\"") : QStringLiteral("Orléans"));
    ByteArraySink streamed;
    document.write(streamed);

    std::vector<QsoRecord> records;
    for (int i = 0; i < document.table().recordCount(); ++i)
        records.push_back(document.table().record(i));
    // 1 << 18 is 262144 bytes, so the 6000 rows have to average about 44 bytes each.
    EXPECT_GT(streamed.bytes().size(), 1 << 18) << "more than one block";
    // Compared inside EXPECT_TRUE, so a mismatch does not print hundreds of kilobytes.
    EXPECT_TRUE(streamed.bytes() == ReferenceLogWriter::bytes(records, codePage));
    ASSERT_TRUE(document.save(path(QStringLiteral("log.csv"))));
    EXPECT_TRUE(readBytes(path(QStringLiteral("log.csv"))) == streamed.bytes());
}

TEST_F(LogDocumentTest, ASaveOntoAFullDiskKeepsTheOldFileTheNameAndTheUnsavedState)
{
    const QString mountPoint = path(QStringLiteral("small"));
    // Mounted inside the fixture's temporary folder. As a local it is destroyed before that folder
    // is.
    SmallFileSystem disk(mountPoint);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    add(QStringLiteral("OLD"));
    const QString file = mountPoint + QStringLiteral("/log.csv");
    ASSERT_TRUE(document.save(file));
    const QByteArray old = readBytes(file);
    // The single record fits on the small disk; the 300 added here are meant to exhaust it during
    // the second save.
    for (int i = 0; i < 300; ++i)
        add(QStringLiteral("NEW%1").arg(i));
    // A different current name makes it visible if the failed save took over the name it was
    // given.
    document.SetCurrentFileName(path(QStringLiteral("elsewhere.csv")));
    told.events.clear();
    try {
        document.save(file);
        FAIL() << "a save onto a full disk reported success";
    } catch (const AppError& e) {
        EXPECT_EQ(formatAppError(e),
            QStringLiteral("log.csv: Stream write error: No space left on device"));
    }
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("log.csv") });
    EXPECT_EQ(document.sCurrentFileName(), path(QStringLiteral("elsewhere.csv")));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(told.events, std::vector<std::string> {});
}

// Builds a record without a table, so nothing is reported. It has the five fields that become
// required after an open.
QsoRecord imported(const char* call)
{
    QsoRecord r;
    r.setText(Field::Call, QString::fromLatin1(call));
    r.setText(Field::Band, QStringLiteral("144"));
    r.setText(Field::Mode, QStringLiteral("CW"));
    r.setText(Field::Time, QStringLiteral("13:00"));
    r.setDateTime(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    return r;
}

TEST_F(LogDocumentTest, AppendedRecordsComeInAsOneChangeAfterThePendingRecordIsSettled)
{
    add(QStringLiteral("OLD"));
    const QString file = path(QStringLiteral("a.csv"));
    // Saving clears the unsaved state, so that the append below has a flag to change.
    ASSERT_TRUE(document.save(file));
    ASSERT_TRUE(document.table().append());
    document.table().setText(Field::Call, QStringLiteral("TYPED"));
    document.table().setText(Field::Band, QStringLiteral("144"));
    document.table().setText(Field::Mode, QStringLiteral("CW"));
    document.table().setText(Field::Time, QStringLiteral("12:30"));
    told.events.clear();

    ASSERT_TRUE(document.appendRecords({ imported("NEW1"), imported("NEW2") }));
    EXPECT_EQ(calls(), (QStringList { "OLD", "TYPED", "NEW1", "NEW2" }));
    EXPECT_EQ(document.table().currentRow(), 2) << "on the first record that came in";
    EXPECT_FALSE(document.table().isPending());
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.sCurrentFileName(), file);
    // The pending record is posted first and becomes index 1; the two imported ones follow as a
    // single event, from index 2 with count 2. The flag changes once, ahead of both.
    EXPECT_EQ(told.events, (std::vector<std::string> { "modified", "inserted 1", "appended 2 2" }));

    told.events.clear();
    ASSERT_TRUE(document.appendRecords({}));
    EXPECT_EQ(told.events, std::vector<std::string> {}) << "nothing to add is no change";
}

TEST_F(LogDocumentTest, AppendingStopsWhenThePendingRecordIsRefused)
{
    struct Refusing : TableEvents
    {
        bool beforePost(WorkingTable&) override { return false; }
    } refusing;
    add(QStringLiteral("OLD"));
    document.setModified(false);
    // Set after the first record is in, since that one would have been refused too.
    document.table().setEvents(&refusing);
    ASSERT_TRUE(document.table().append());
    document.table().setText(Field::Call, QStringLiteral("TYPED"));
    told.events.clear();
    EXPECT_FALSE(document.appendRecords({ imported("NEW1") }));
    // refusing is a local of the test while the table lives on in the fixture, so it is detached
    // before it goes.
    document.table().setEvents(nullptr);
    EXPECT_EQ(calls(), QStringList { "OLD" });
    EXPECT_TRUE(document.table().isPending()) << "the typed record is left as it was";
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(told.events, std::vector<std::string> {});
}

} // namespace
