/*
 * Triggers the actions of a real window and compares its title, grid, table and files with what
 * the commands should leave. Each test, and each row of a data-driven one, starts with a new
 * window and temporary folder from init() and gives both up in cleanup(). A test queues answers
 * and paths, triggers an action and checks on the next lines, so the queues must be filled
 * beforehand and in the order the command asks. Several tests type a record straight into the
 * table, which the window and its document share.
 */
#include "EntryRules.h"
#include "FileCommands.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The file commands driven through the window's actions, with the dialogs and questions
// answered by a script: what the user sees of them in the title and the grid.
class FileMenuTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these three by name: the first runs once before the tests, the other two
    // around each test and each data row.
    void initTestCase();
    void init();
    void cleanup();

    void saveAsWritesEveryRecordWhereverTheCursorIs();
    void openShowsTheFileWithTheCursorOnTheFirstRecord();
    void newAsksAndEmptiesTheLog();
    void newAnsweredNoChangesNothing();
    // The suffix pairs this slot with the test of the same name, so both must be renamed together.
    void failedOpenKeepsTheLogTitleAndFile_data();
    void failedOpenKeepsTheLogTitleAndFile();
    void failedSaveKeepsTheOldFileAndSaysWhy();
    void openOfAFileWithABadRecordKeepsTheOpenLog();
    void saveAsksAboutATypedPendingRecordOnly();
    void unsavedChangesAreNotDroppedSilently_data();
    void unsavedChangesAreNotDroppedSilently();
    void exitAsksOnlyOneQuestionAboutUnsavedChanges();
    void exitPassesOverAnUntouchedNewRecord();
    void exitWithoutChangesAsksExitThenThePendingRecord();
    void roundTripKeepsEveryKindOfValue();

private:
    void addPosted(const QString& call, const QString& time = QStringLiteral("12:00"));
    // The tests look at the result right after this call, so the command has to be finished when
    // trigger() returns.
    void trigger(const char* name) { w->action(QString::fromLatin1(name))->trigger(); }
    QString path(const QString& name) const { return dir->filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes);

    // Held by pointer because one test object serves all the tests, while init() must give each a
    // new folder.
    std::unique_ptr<QTemporaryDir> dir;
};

// Sixteen columns, in the order a save writes them. The rows in the tests follow it, so the
// leading semicolon of a row is an empty LOG_ID and the call comes second.
static const QByteArray kHeader
    = "LOG_ID;LOG_CALL;LOG_RST_RCVD;LOG_RST_SENT;LOG_GRIDSQUARE;LOG_BAND;LOG_MODE;"
      "LOG_TIME;LOG_CNTY;LOG_QSO_DATE;LOG_DATE;LOG_NUMBER_RCVD;LOG_NUMBER_SENT;"
      "LOG_NUMBER_ADD_SENT;LOG_NUMBER_ADD_RCVD;LOG_MYCALL\r\n";

// The tests type dates as 19.05.2012, the form of this locale. It is set before init() builds the
// first window.
void FileMenuTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

// QVERIFY leaves init() at the first failure, and Qt Test then skips the test itself, so no test
// works on a half-prepared window.
void FileMenuTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(createWindow());
    showWindow();
    QVERIFY(settleEmptyLog());
}

void FileMenuTest::cleanup()
{
    // The window goes first, while the folder that its log's file may lie in still exists.
    destroyWindow();
    dir.reset();
}

// Posts a record with the fields the entry rules ask for. A failing QVERIFY marks the test as
// failed but returns from this helper only, so the caller runs on.
void FileMenuTest::addPosted(const QString& call, const QString& time)
{
    WorkingTable& t = w->table();
    // A save leaves the table in a new record after the last one, and an open leaves it on an
    // existing record. The first is filled in, the second needs an append.
    if (!t.isPending())
        QVERIFY(t.append());
    t.setText(Field::Call, call);
    t.setText(Field::Band, QStringLiteral("144"));
    t.setText(Field::Mode, QStringLiteral("CW"));
    t.setText(Field::Time, time);
    t.setText(Field::Date, QStringLiteral("19.05.2012"));
    QVERIFY(t.post());
}

// Opened without text translation, so the "\r\n" in the tests reaches the disk unchanged. The file
// is closed when f goes out of scope, before a command reads it.
void FileMenuTest::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void FileMenuTest::saveAsWritesEveryRecordWhereverTheCursorIs()
{
    for (int i = 0; i < 50; ++i)
        addPosted(QStringLiteral("R%1").arg(i));
    // Rows count from 0, so 49 is the last of the fifty records. A save that began at the cursor
    // would write just that one.
    QVERIFY(w->table().moveTo(49));
    dialogs.choose(path(QStringLiteral("fifty")));
    trigger("aSaveAs");
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    const QByteArray bytes = TestFiles::readBytes(path(QStringLiteral("fifty.csv")));
    // One line for the header and fifty for the records; the pending new record adds none.
    QCOMPARE(bytes.count("\r\n"), 51);
    QVERIFY(bytes.startsWith(kHeader));
    QVERIFY(bytes.contains(";R0;") && bytes.contains(";R49;"));
    QCOMPARE(dialogs.requests().back().filter, QStringLiteral("CSV files|*.csv"));
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("fifty.csv")));
    // The typing goes on in a new record after the last one; it does not make the log unsaved.
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    // Row 50 is one past the last record, and its band comes from the records before it.
    QCOMPARE(w->table().currentRow(), 50);
    QCOMPARE(w->table().text(Field::Band), QStringLiteral("144"));
    QVERIFY(!w->document().isModified());
}

void FileMenuTest::openShowsTheFileWithTheCursorOnTheFirstRecord()
{
    // In the third record the two dates disagree on purpose: LOG_QSO_DATE says 19 May, LOG_DATE
    // says 20 May.
    writeFile(QStringLiteral("three.csv"),
        kHeader
            + ";UA1A;599;599;KO85;144;CW;10:00;;2012-05-19 10:00:00;2012-05-19 00:00:00;1;1;;;\r\n"
              ";UA2B;59;59;KO86;430;SSB;10:05;;2012-05-19 10:05:00;2012-05-19 00:00:00;2;2;;;\r\n"
              ";UA3C;599;599;KO87;1300;FM;10:10;;2012-05-19 10:10:00;2012-05-20 "
              "00:00:00;3;3;;;\r\n");
    dialogs.choose(path(QStringLiteral("three.csv")));
    trigger("aOpenFile");
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    WorkingTable& t = w->table();
    QCOMPARE(t.recordCount(), 3);
    QCOMPARE(t.rowCount(), 3);
    // Unlike after a save, no new record is begun, which lets the cursor rest on the first one.
    QVERIFY(!t.isPending());
    QCOMPARE(t.currentRow(), 0);
    QCOMPARE(w->grid().currentIndex().row(), 0);
    QCOMPARE(t.record(2).text(Field::Mode), QStringLiteral("FM"));
    // The contact date is worked out from LOG_DATE and LOG_TIME, 20 May at 10:10; the 19 May
    // stored in the file's own column does not win.
    QCOMPARE(t.record(2).dateTime(Field::QsoDate)->days(),
        DateTime::fromDateAndTime(QDate(2012, 5, 20), QTime(10, 10)).days());
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("three.csv")));
    QVERIFY(t.isRequired(Field::Date));
    QVERIFY(!w->document().isModified());
    // A new record is pre-filled from the first record, where the cursor stands.
    trigger("aNewRecord");
    // 144 and CW belong to the first record. Copying from the last would give 1300, FM and
    // 20.05.2012.
    QCOMPARE(t.text(Field::Band), QStringLiteral("144"));
    QCOMPARE(t.text(Field::Mode), QStringLiteral("CW"));
    QCOMPARE(t.text(Field::Date), QStringLiteral("19.05.2012"));
}

void FileMenuTest::newAsksAndEmptiesTheLog()
{
    // This row leaves LOG_QSO_DATE empty and gives LOG_DATE without a time of day; both are
    // accepted.
    writeFile(
        QStringLiteral("one.csv"), kHeader + ";UA1A;599;599;;144;CW;10:00;;;2012-05-19;;;;;\r\n");
    dialogs.choose(path(QStringLiteral("one.csv")));
    trigger("aOpenFile");
    QCOMPARE(w->table().recordCount(), 1);
    // One answer is enough, since the log was just opened and has no changes to ask about.
    prompts.answerYes();
    trigger("aNewFile");
    QCOMPARE(prompts.questions(), QStringList { QStringLiteral("msgNewFile") });
    WorkingTable& t = w->table();
    QCOMPARE(t.recordCount(), 0);
    QCOMPARE(t.state(), WorkingTable::State::Insert);
    // The opened record had band 144, so an empty band shows that the new record took nothing from
    // the old log.
    QCOMPARE(t.text(Field::Band), QString());
    QCOMPARE(t.text(Field::RstSent), QStringLiteral("599"));
    QCOMPARE(shownTitle(*w), titleFor());
    QVERIFY(w->document().sCurrentFileName().isEmpty());
    // The date became required when the file was opened, and New does not undo that.
    QVERIFY(t.isRequired(Field::Date));
}

void FileMenuTest::newAnsweredNoChangesNothing()
{
    addPosted(QStringLiteral("A"));
    // Gives the log a name without writing a file, so there is something to lose if No is ignored.
    w->SetCurrentFileName(path(QStringLiteral("a.csv")));
    // The record is unsaved, yet a single answer suffices: msgNewFile comes first, and No ends the
    // command before msgSaveLog.
    prompts.answerNo();
    trigger("aNewFile");
    QCOMPARE(w->table().recordCount(), 1);
    QCOMPARE(w->document().sCurrentFileName(), path(QStringLiteral("a.csv")));
}

void FileMenuTest::failedOpenKeepsTheLogTitleAndFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // part of the error text
    // LOG_CALL is a known column, so the message has to single out LOG_FOO.
    QTest::newRow("unknown column")
        << QByteArray("LOG_CALL;LOG_FOO\r\nA;B\r\n")
        << "ProcessCsvHeaderRow: Field LOG_FOO found in file, but not in field definitions";
    QTest::newRow("first line is a record")
        << QByteArray(";UA1A;599\r\n") << "Error processing first line of CSV file";
    // 120 semicolons separate 121 cells, one more than the limit. The header is valid, so the
    // record line is what fails.
    QTest::newRow("121 cells") << kHeader + QByteArray(120, ';') + "\r\n"
                               << "Internal Limit of MAXCOLUMNS (120)";
    // Empty bytes tell the test not to write the file at all, so the chosen path leads nowhere
    // when the command opens it.
    QTest::newRow("vanished after the dialog") << QByteArray() << "No such file";
}

void FileMenuTest::failedOpenKeepsTheLogTitleAndFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The record is posted but not saved, so the open first asks msgSaveLog; the No queued below
    // answers it.
    addPosted(QStringLiteral("KEEP"));
    w->SetCurrentFileName(path(QStringLiteral("current.csv")));
    if (!bytes.isEmpty())
        writeFile(QStringLiteral("bad.csv"), bytes);
    dialogs.choose(path(QStringLiteral("bad.csv")));
    prompts.answerNo(); // do not save the unsaved log first
    trigger("aOpenFile");
    QCOMPARE(prompts.errors().size(), 1);
    const QString error = prompts.errors().front();
    // The message has to begin with the file's name, whether the fault lies in its contents or the
    // file is absent.
    QVERIFY2(error.startsWith(QStringLiteral("bad.csv")), qPrintable(error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QCOMPARE(w->table().recordCount(), 1);
    QCOMPARE(w->table().record(0).text(Field::Call), QStringLiteral("KEEP"));
    QCOMPARE(w->document().sCurrentFileName(), path(QStringLiteral("current.csv")));
    // The log that stays was never saved: the title keeps the unsaved mark.
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("current.csv"), true));
}

void FileMenuTest::openOfAFileWithABadRecordKeepsTheOpenLog()
{
    // The open log: two records, saved under a name, then one more typed.
    addPosted(QStringLiteral("KEEP1"));
    addPosted(QStringLiteral("KEEP2"));
    dialogs.choose(path(QStringLiteral("current.csv")));
    trigger("aSaveFile");
    addPosted(QStringLiteral("TYPED"));
    // The middle of three rows differs both from row 0, where a successful open puts the cursor,
    // and from the last row, so a moved cursor is noticed.
    QVERIFY(w->table().moveTo(1));
    // The first and third records are good and the second has the time 25:99. Neither good one may
    // reach the open log.
    const QByteArray bytes = kHeader
        + ";UA1A;599;599;;144;CW;10:00;;;2012-05-19;;;;;\r\n"
          ";UA2B;599;599;;144;CW;25:99;;;2012-05-19;;;;;\r\n"
          ";UA3C;599;599;;144;CW;10:10;;;2012-05-19;;;;;\r\n";
    writeFile(QStringLiteral("three.csv"), bytes);
    prompts.answerNo(); // do not save the typed record first
    dialogs.choose(path(QStringLiteral("three.csv")));
    // Ctrl+O, as the user opens a file.
    w->activateWindow();
    // A shortcut fires only in the active window, so the key press has to wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(&w->grid(), Qt::Key_O, Qt::ControlModifier);
    // One box naming the file, the line of the refused record and its value.
    QCOMPARE(prompts.errors(),
        QStringList { QStringLiteral("three.csv, line 3: msgTimeError 19.05.2012 25:99") });
    QCOMPARE(w->table().recordCount(), 3);
    QCOMPARE(w->table().record(2).text(Field::Call), QStringLiteral("TYPED"));
    // Table, grid and model are checked one by one, because a refused open could leave the view
    // out of step with a table that is intact.
    QCOMPARE(w->table().currentRow(), 1);
    QCOMPARE(w->grid().currentIndex().row(), 1);
    QCOMPARE(w->model().rowCount(), 3);
    QCOMPARE(w->document().sCurrentFileName(), path(QStringLiteral("current.csv")));
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("current.csv"), true));
    QVERIFY(w->document().isModified());
    // A successful open makes the date required; a refused one must not leave that mark behind.
    QVERIFY(!w->table().isRequired(Field::Date));
    QCOMPARE(TestFiles::readBytes(path(QStringLiteral("three.csv"))), bytes);
}

void FileMenuTest::failedSaveKeepsTheOldFileAndSaysWhy()
{
    addPosted(QStringLiteral("OLD"));
    dialogs.choose(path(QStringLiteral("log.csv")));
    trigger("aSaveFile");
    // The bytes are kept to prove later that the failed save did not touch this file, not even to
    // write the same records again.
    const QByteArray old = TestFiles::readBytes(path(QStringLiteral("log.csv")));
    QVERIFY(old.contains(";OLD;"));
    // A folder where the new name should go: the save cannot succeed.
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("blocked.csv")));
    addPosted(QStringLiteral("NEW"));
    dialogs.choose(path(QStringLiteral("blocked.csv")));
    trigger("aSaveAs");
    QCOMPARE(prompts.errors().size(), 1);
    QVERIFY2(prompts.errors().front().startsWith(QStringLiteral("blocked.csv")),
        qPrintable(prompts.errors().front()));
    // The new name may be taken over only once the write has succeeded; otherwise the next Save
    // would go to the blocked path.
    QCOMPARE(w->document().sCurrentFileName(), path(QStringLiteral("log.csv")));
    QCOMPARE(TestFiles::readBytes(path(QStringLiteral("log.csv"))), old);
    QVERIFY(w->document().isModified());
    // The folder blocked.csv is not a file and so not listed; a leftover from the failed save
    // would be.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { QStringLiteral("log.csv") });
}

void FileMenuTest::saveAsksAboutATypedPendingRecordOnly()
{
    addPosted(QStringLiteral("A"));
    // A new record holding only its pre-filled values is not asked about and not saved.
    QVERIFY(w->table().append());
    dialogs.choose(path(QStringLiteral("a.csv")));
    trigger("aSaveFile");
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    // The header and record A make two line ends. A third would mean that the pre-filled record
    // had been written.
    QCOMPARE(TestFiles::readBytes(path(QStringLiteral("a.csv"))).count("\r\n"), 2);
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    QCOMPARE(w->table().currentRow(), 1);

    // A record with something typed into it is asked about. Yes: the empty call is reported
    // and nothing is saved.
    w->table().setText(Field::GridSquare, QStringLiteral("KO85"));
    prompts.answerYes();
    trigger("aSaveFile");
    QCOMPARE(prompts.texts(), (QStringList { "msgSaveChanges", "msgFieldError LOG_CALL" }));
    // The refused post keeps the typed locator in the pending record, so the user can add the call
    // and try again.
    QVERIFY(w->table().isModified());
    // No: the record is dropped and the log saved.
    prompts.clear();
    prompts.answerNo();
    trigger("aSaveFile");
    QCOMPARE(prompts.texts(), QStringList { QStringLiteral("msgSaveChanges") });
    // Still two lines: the dropped record left no trace in the file.
    QCOMPARE(TestFiles::readBytes(path(QStringLiteral("a.csv"))).count("\r\n"), 2);
    // The first save gave the log its name, so the two later ones open no dialog.
    QCOMPARE(dialogs.requests().size(), std::size_t(1));
}

void FileMenuTest::unsavedChangesAreNotDroppedSilently_data()
{
    // The answer travels as an int, which needs no registration with Qt's type system, and is
    // turned back into the enum in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves") << int(Prompts::Answer::Yes) << true << true;
    QTest::newRow("no discards") << int(Prompts::Answer::No) << true << false;
    QTest::newRow("cancel stops") << int(Prompts::Answer::Cancel) << false << false;
}

void FileMenuTest::unsavedChangesAreNotDroppedSilently()
{
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    addPosted(QStringLiteral("TYPED"));
    prompts.answerYes(); // msgNewFile
    prompts.answer(Prompts::Answer(answer)); // msgSaveLog
    // Queued for all three rows but used only after Yes, when the unnamed log needs a path. With
    // No and Cancel the file must not appear.
    dialogs.choose(path(QStringLiteral("kept.csv")));
    trigger("aNewFile");
    QCOMPARE(prompts.questions(), (QStringList { "msgNewFile", "msgSaveLog" }));
    // After New the table holds one pending record, which is not counted, hence 0. Cancel leaves
    // TYPED, hence 1.
    QCOMPARE(w->table().recordCount(), goesOn ? 0 : 1);
    QCOMPARE(QFile::exists(path(QStringLiteral("kept.csv"))), saved);
}

void FileMenuTest::exitAsksOnlyOneQuestionAboutUnsavedChanges()
{
    addPosted(QStringLiteral("TYPED"));
    prompts.answerCancel();
    // Cancel at the save question makes close() return false and leaves the window visible, so the
    // same window can be closed again below.
    QVERIFY(!w->close());
    QCOMPARE(prompts.questions(), QStringList { QStringLiteral("msgSaveLog") });
    QVERIFY(w->isVisible());
    prompts.clear();
    prompts.answerYes();
    // The log has no name yet, so Yes leads to the save dialog, and the window closes after the
    // write.
    dialogs.choose(path(QStringLiteral("exit.csv")));
    QVERIFY(w->close());
    // The save question takes the place of msgExit; a log with unsaved changes is not asked about
    // twice.
    QCOMPARE(prompts.questions(), QStringList { QStringLiteral("msgSaveLog") });
    QVERIFY(TestFiles::readBytes(path(QStringLiteral("exit.csv"))).contains(";TYPED;"));
}

void FileMenuTest::exitPassesOverAnUntouchedNewRecord()
{
    // Nothing is typed into the new record, so after msgExit it is dropped without a question, and
    // its empty call is not reported.
    QVERIFY(w->table().append());
    prompts.answerYes(); // msgExit
    QVERIFY(w->close());
    QCOMPARE(prompts.questions(), QStringList { QStringLiteral("msgExit") });
    QVERIFY(prompts.errors().isEmpty());
}

void FileMenuTest::exitWithoutChangesAsksExitThenThePendingRecord()
{
    QVERIFY(w->table().append());
    // One typed field is enough to have the record asked about, while the missing call keeps it
    // from being posted.
    w->table().setText(Field::GridSquare, QStringLiteral("KO85"));
    prompts.answerNo(); // msgExit
    QVERIFY(!w->close());
    // No to leaving ends the matter: the pending record is not mentioned.
    QCOMPARE(prompts.questions(), QStringList { QStringLiteral("msgExit") });
    // Yes, then Yes to post the incomplete record: the missing call keeps the window open.
    prompts.clear();
    // The first Yes answers msgExit, the second msgSaveChanges.
    prompts.answerYes();
    prompts.answerYes();
    QVERIFY(!w->close());
    QCOMPARE(
        prompts.texts(), (QStringList { "msgExit", "msgSaveChanges", "msgFieldError LOG_CALL" }));
    // Yes, then No: the record is dropped and the window closes.
    prompts.clear();
    prompts.answerYes();
    prompts.answerNo();
    QVERIFY(w->close());
    QCOMPARE(prompts.questions(), (QStringList { "msgExit", "msgSaveChanges" }));
}

// Saves two records and reads them back from the same file, to show which values return as typed
// and which come back changed.
void FileMenuTest::roundTripKeepsEveryKindOfValue()
{
    WorkingTable& t = w->table();
    QVERIFY(t.append());
    t.setText(Field::Call, QStringLiteral("UA3ABC"));
    t.setText(Field::Band, QStringLiteral("144"));
    t.setText(Field::Mode, QStringLiteral("CW"));
    t.setText(Field::Time, QStringLiteral("09:05"));
    t.setText(Field::Date, QStringLiteral("13.12.2010"));
    // A quote, the separator and a line break inside one value break the file unless it is quoted
    // on writing and joined again on reading. The letters outside ASCII test the encoding.
    t.setText(Field::Cnty, QString::fromUtf8("Hill \"7\"; north\r\nslope Київ"));
    t.setText(Field::NumberAddRcvd, QStringLiteral("  padded  "));
    QVERIFY(t.post());
    // This record follows the value that spans two lines, so it is read correctly only if the
    // reader finds the true end of the first one.
    addPosted(QStringLiteral("UA1A"));
    dialogs.choose(path(QStringLiteral("trip.csv")));
    trigger("aSaveFile");
    // The save left no unsaved changes, so the open asks nothing and one path is enough.
    dialogs.choose(path(QStringLiteral("trip.csv")));
    trigger("aOpenFile");
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(t.recordCount(), 2);
    const QsoRecord& r = t.record(0);
    QCOMPARE(r.text(Field::Cnty), QString::fromUtf8("Hill \"7\"; north\r\nslope Київ"));
    // The outer spaces are not kept: "  padded  " comes back as "padded".
    QCOMPARE(r.text(Field::NumberAddRcvd), QStringLiteral("padded"));
    QVERIFY(r.hasValue(Field::GridSquare)); // an empty text comes back as an empty text
    // Both cells are empty in the file, but the locator returns as an empty text and the number as
    // no value at all.
    QVERIFY(!r.hasValue(Field::Id));
    // This field was never typed; it comes from the date 13.12.2010 and the time 09:05.
    QCOMPARE(r.dateTime(Field::QsoDate)->days(),
        DateTime::fromDateAndTime(QDate(2010, 12, 13), QTime(9, 5)).days());
    QCOMPARE(t.record(1).text(Field::Call), QStringLiteral("UA1A"));
}

// The class with Q_OBJECT is defined in this source, so its generated moc code has to be included
// at the end, after the class.
QTEST_MAIN(FileMenuTest)
#include "FileMenuTest.moc"
