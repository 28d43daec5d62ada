/*
 * Drives New, Open, Save, Save As and the close question and checks what each leaves behind:
 * records, file name, modified flag, bytes on disk and texts shown. A session joins one document
 * to its rules, commands and runner, and the tests fill its two scripts before a command starts,
 * one queue for answers and one for chosen paths. Both are used up in the order the command asks,
 * so the order of the set-up lines matters. A dialog with nothing queued counts as cancelled.
 * Tests that walk through a table of cases build a new session per case, so no log or answer leaks
 * into the next.
 */
#include "FileCommands.h"

#include "CodePage.h"
#include "CommandRunner.h"
#include "EntryRules.h"
#include "EntryRulesFixture.h"
#include "LogDocument.h"
#include "QtPrinters.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"
#include "SmallFileSystem.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The file commands on a log document, without a window: the grid, the options and the
// message labels are the entry rules' fakes, the questions and dialogs are answered by a
// script, and errors reach the user through the command runner as in the program.
namespace {

using entry_rules_test::FakeColumns;
using entry_rules_test::FakeMessages;
using entry_rules_test::FakeOptions;

const QByteArray kHeader
    = "LOG_ID;LOG_CALL;LOG_RST_RCVD;LOG_RST_SENT;LOG_GRIDSQUARE;LOG_BAND;LOG_MODE;"
      "LOG_TIME;LOG_CNTY;LOG_QSO_DATE;LOG_DATE;LOG_NUMBER_RCVD;LOG_NUMBER_SENT;"
      "LOG_NUMBER_ADD_SENT;LOG_NUMBER_ADD_RCVD;LOG_MYCALL\r\n";

// The macro is joined to its neighbour at compile time, so the build has to define it as a quoted
// string literal.
QString fixture(const QString& name) { return QStringLiteral(SCRIBLOG_TEST_DATA "/csv/") + name; }

// A log document with its rules and file commands, as the program puts them together.
struct FileSession
{
    // The table gets the address of the rules, a member declared after the document and so
    // destroyed before it. The destructor takes the address back first, or the table would hold a
    // dangling pointer while the document goes down.
    FileSession() { document.table().setEvents(&rules); }
    ~FileSession() { document.table().setEvents(nullptr); }
    // The table points at the rules of this very session; a copy could carry that address past the
    // session's life.
    FileSession(const FileSession&) = delete;
    FileSession& operator=(const FileSession&) = delete;

    // The runner turns an exception from the command into an entry in prompts.errors(), so a test
    // can go on and check what a failed command left.
    void run(void (FileCommands::*command)())
    {
        runner.run([this, command] { (commands.*command)(); });
    }
    bool closeQuery()
    {
        // If the query throws, the assignment is not reached and this false is returned: a failed
        // save means the window stays open.
        bool mayClose = false;
        runner.run([this, &mayClose] { mayClose = commands.FormCloseQuery(); });
        return mayClose;
    }

    // Adds a record with just enough fields to be accepted. The ASSERT lines leave this helper,
    // not the test that called it, so a refused post shows up again in the caller's later checks.
    void addPosted(const QString& call)
    {
        WorkingTable& t = document.table();
        // The table may already stand in a new record, as it does after New. That one is filled in
        // instead of appending a second.
        if (!t.isPending()) {
            ASSERT_TRUE(t.append());
        }
        t.setText(Field::Call, call);
        t.setText(Field::Band, QStringLiteral("144"));
        t.setText(Field::Mode, QStringLiteral("CW"));
        t.setText(Field::Time, QStringLiteral("12:00"));
        t.setText(Field::Date, QStringLiteral("19.05.2012"));
        ASSERT_TRUE(t.post());
    }

    // Lists the calls of the posted records in table order. A new record still pending is not part
    // of recordCount(), so it does not appear here.
    QStringList calls() const
    {
        QStringList out;
        for (int i = 0; i < document.table().recordCount(); ++i)
            out << document.table().record(i).text(Field::Call);
        return out;
    }

    // Builds a name inside the temporary folder without creating the file, so it also serves for
    // files a command is expected to write or not to write.
    QString path(const QString& name) const { return dir.filePath(name); }

    // Members are built from top to bottom and several take references to earlier ones: the
    // document needs the code page and regional settings, the rules need the document's table, and
    // the commands need the rules. Keep that order when adding one.
    QTemporaryDir dir;
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs = entry_rules_test::dayMonthYear();
    LogDocument document { codePage, rs };
    FakeColumns columns;
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    FakeOptions options;
    FakeMessages messages;
    EntryRules rules { document.table(), columns, prompts, options, messages };
    FileCommands commands { document, rules, prompts, dialogs, messages };
    CommandRunner runner { prompts };
};

// Deriving from the session as well lets a test use its members directly, with a fresh log and
// empty scripts each time.
class FileCommandsTest : public ::testing::Test, public FileSession
{
};

} // namespace

TEST(FileCommandsExtension, AppendsCsvUnlessTheNameEndsInExactlyIt)
{
    // The match is case-sensitive and looks at the end of the whole name: "contest.CSV" gains a
    // second extension, and the dot in the folder "logs.2012" is not taken for one.
    const std::pair<const char*, const char*> cases[] = {
        { "/logs/contest", "/logs/contest.csv" },
        { "/logs/contest.CSV", "/logs/contest.CSV.csv" },
        { "/logs/contest.txt", "/logs/contest.txt.csv" },
        { "/logs/contest.csv", "/logs/contest.csv" },
        { "/logs.2012/contest", "/logs.2012/contest.csv" },
        { "C:\\logs.2012\\contest", "C:\\logs.2012\\contest.csv" },
    };
    for (const auto& [chosen, saved] : cases)
        EXPECT_EQ(
            FileCommands::withCsvExtension(QString::fromLatin1(chosen)), QString::fromLatin1(saved))
            << chosen;
}

TEST_F(FileCommandsTest, NewAsksThenStartsAnEmptyLogWithoutAFile)
{
    run(&FileCommands::aOpenFileExecute); // nothing chosen: nothing happens
    dialogs.choose(fixture(QStringLiteral("two_qsos.csv")));
    run(&FileCommands::aOpenFileExecute);
    ASSERT_EQ(document.table().recordCount(), 2);

    // No must leave both the two records and the file name as they were.
    prompts.answerNo();
    run(&FileCommands::aNewFileExecute);
    EXPECT_EQ(document.table().recordCount(), 2);
    EXPECT_EQ(document.sCurrentFileName(), fixture(QStringLiteral("two_qsos.csv")));

    // Clearing drops the earlier question, so the list below shows this round alone. It holds no
    // msgSaveLog, because a log just opened has no unsaved changes.
    prompts.clear();
    prompts.answerYes();
    run(&FileCommands::aNewFileExecute);
    EXPECT_EQ(prompts.texts(), QStringList { QStringLiteral("msgNewFile") });
    const WorkingTable& t = document.table();
    EXPECT_EQ(t.recordCount(), 0);
    // An empty log starts in a new record. Its report is pre-filled with 599, but the band is
    // blank: nothing is carried over from the log that was dropped.
    EXPECT_EQ(t.state(), WorkingTable::State::Insert);
    EXPECT_EQ(t.text(Field::Band), QString());
    EXPECT_EQ(t.text(Field::RstSent), QStringLiteral("599"));
    EXPECT_TRUE(document.sCurrentFileName().isEmpty());
    // The pre-filled values of the pending record do not count as a change.
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(t.isRequired(Field::Date)) << "the mark set by Open stays for the run";
}

TEST_F(FileCommandsTest, UnsavedChangesAreAskedAboutBeforeTheyAreDropped)
{
    struct Case
    {
        const char* command;
        std::function<void(FileSession&)> run;
        Prompts::Answer answer;
        // goesOn tells whether the command carries on after the question, saved whether the log
        // reached kept.csv first. No gives true and false, Cancel gives false for both.
        bool goesOn;
        bool saved;
    };
    const auto newFile = [](FileSession& t) { t.run(&FileCommands::aNewFileExecute); };
    const auto openFile = [](FileSession& t) { t.run(&FileCommands::aOpenFileExecute); };
    const auto exit = [](FileSession& t) { t.closeQuery(); };
    const Case cases[] = {
        { "new", newFile, Prompts::Answer::Yes, true, true },
        { "new", newFile, Prompts::Answer::No, true, false },
        { "new", newFile, Prompts::Answer::Cancel, false, false },
        { "open", openFile, Prompts::Answer::Yes, true, true },
        { "open", openFile, Prompts::Answer::No, true, false },
        { "open", openFile, Prompts::Answer::Cancel, false, false },
        { "exit", exit, Prompts::Answer::Yes, true, true },
        { "exit", exit, Prompts::Answer::No, true, false },
        { "exit", exit, Prompts::Answer::Cancel, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " answered " + std::to_string(int(c.answer)));
        FileSession t;
        t.addPosted(QStringLiteral("TYPED"));
        const QString kept = t.path(QStringLiteral("kept.csv"));
        const bool yes = c.answer == Prompts::Answer::Yes;
        // The save dialog (when Yes saves), then the open dialog.
        if (yes)
            t.dialogs.choose(kept);
        // With Yes on Open, the save dialog takes kept.csv and the open dialog this file. With No,
        // the save dialog does not appear and this is the first path taken.
        t.dialogs.choose(fixture(QStringLiteral("two_qsos.csv")));
        if (c.command == std::string("new"))
            t.prompts.answerYes(); // msgNewFile, asked first
        t.prompts.answer(c.answer);
        c.run(t);
        QStringList expected { QStringLiteral("msgSaveLog") };
        if (c.command == std::string("new"))
            expected.prepend(QStringLiteral("msgNewFile"));
        EXPECT_EQ(t.prompts.questions(), expected);
        EXPECT_EQ(QFile::exists(kept), c.saved);
        // The semicolons on both sides make this match a whole cell. Without a file the text
        // "<missing>" is searched, which holds no such cell, so No and Cancel give false.
        EXPECT_EQ(TestFiles::readBytes(kept, "<missing>").contains(";TYPED;"), yes);
        // New and Open replace the records when they go on, so TYPED must vanish then. The close
        // query is only asked whether it may close, so its records are not checked.
        if (c.command != std::string("exit")) {
            EXPECT_EQ(t.calls().contains(QStringLiteral("TYPED")), !c.goesOn);
        }
        EXPECT_TRUE(t.prompts.errors().isEmpty()) << t.prompts.errors().join(u'|').toStdString();
    }
}

TEST_F(FileCommandsTest, OpenSaysOnceHowManyValuesLostCharactersAndWhere)
{
    const QString file = fixture(QStringLiteral("utf8_bom_outside_code_page.csv"));
    dialogs.choose(file);
    run(&FileCommands::aOpenFileExecute);
    EXPECT_EQ(prompts.errors(),
        QStringList { QStringLiteral(
            "utf8_bom_outside_code_page.csv, line 3: 2 value(s) held characters that the code page "
            "windows-1251 lacks; they read as \"?\" and a save would keep the \"?\"") });
    // The message is a warning, not a refusal: all three records are in the log and the file name
    // is taken over.
    EXPECT_EQ(document.table().recordCount(), 3);
    EXPECT_EQ(document.sCurrentFileName(), file);
    // Values now read as "?" differ from the file, yet the log counts as unmodified, so leaving it
    // asks no save question.
    EXPECT_FALSE(document.isModified());

    // A file that the code page holds whole opens without a word.
    prompts.clear();
    dialogs.choose(fixture(QStringLiteral("utf8_bom.csv")));
    run(&FileCommands::aOpenFileExecute);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
}

TEST_F(FileCommandsTest, AnOpenThatFailsShowsFileLineAndValueAndKeepsTheLog)
{
    // KEEP is saved to give the log a name, and TYPED then makes it unsaved. The failed open has
    // to preserve the name, both records and the unsaved state.
    addPosted(QStringLiteral("KEEP"));
    dialogs.choose(path(QStringLiteral("current.csv")));
    run(&FileCommands::aSaveFileExecute);
    addPosted(QStringLiteral("TYPED"));
    prompts.answerNo(); // do not save first
    dialogs.choose(fixture(QStringLiteral("bad_time_second_record.csv")));
    run(&FileCommands::aOpenFileExecute);
    EXPECT_EQ(prompts.errors(),
        QStringList {
            QStringLiteral("bad_time_second_record.csv, line 3: msgTimeError 19.05.2012 25:99") });
    // The file's first record was read without complaint before the error, yet it must not show up
    // here: nothing enters the log until the whole file has been accepted.
    EXPECT_EQ(calls(), (QStringList { "KEEP", "TYPED" }));
    EXPECT_EQ(document.sCurrentFileName(), path(QStringLiteral("current.csv")));
    EXPECT_TRUE(document.isModified());
}

TEST_F(FileCommandsTest, SaveAskForANameOnceAndSaveAsWritesAgainWhenCancelled)
{
    addPosted(QStringLiteral("A"));
    // The name is chosen without an extension; the document must remember the completed one,
    // contest.csv, or the next Save would go elsewhere.
    dialogs.choose(path(QStringLiteral("contest")));
    run(&FileCommands::aSaveFileExecute);
    const QString file = path(QStringLiteral("contest.csv"));
    EXPECT_EQ(document.sCurrentFileName(), file);
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests().back().filter, QStringLiteral("CSV files|*.csv"));

    addPosted(QStringLiteral("B"));
    run(&FileCommands::aSaveFileExecute);
    EXPECT_EQ(dialogs.requests().size(), 1u) << "the file has a name: no dialog";
    EXPECT_TRUE(TestFiles::readBytes(file, "<missing>").contains(";B;"));

    addPosted(QStringLiteral("C"));
    // No path is queued, so the dialog returns without a name. As the log already has one, Save As
    // then writes to contest.csv, and C is found there.
    run(&FileCommands::aSaveAsExecute); // the dialog is cancelled
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_TRUE(TestFiles::readBytes(file, "<missing>").contains(";C;"));
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
}

TEST_F(FileCommandsTest, ASaveWithoutANameThatIsCancelledWritesNothing)
{
    addPosted(QStringLiteral("A"));
    run(&FileCommands::aSaveFileExecute);
    EXPECT_TRUE(document.sCurrentFileName().isEmpty());
    // Cancelling is not an error, but the record is still unsaved and must be asked about later.
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {});
}

TEST_F(FileCommandsTest, ASaveOntoAFullDiskSaysWhyAndKeepsTheOldFileAndTheName)
{
    const QString mountPoint = path(QStringLiteral("small"));
    // Being local, the disk is destroyed before the session's temporary folder, which holds its
    // mount point.
    SmallFileSystem disk(mountPoint);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    // Twelve records fit on the disk; the 300 added after the first save do not.
    for (int i = 0; i < 12; ++i)
        addPosted(QStringLiteral("OLD%1").arg(i));
    const QString file = mountPoint + QStringLiteral("/log.csv");
    dialogs.choose(file);
    run(&FileCommands::aSaveAsExecute);
    ASSERT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    const QByteArray old = TestFiles::readBytes(file, "<missing>");
    for (int i = 0; i < 300; ++i)
        addPosted(QStringLiteral("NEW%1").arg(i));

    // Save As under a new name, then Save under the old one: neither fits.
    dialogs.choose(mountPoint + QStringLiteral("/other.csv"));
    run(&FileCommands::aSaveAsExecute);
    // The failed Save As must not have changed the name, so this Save aims at log.csv again. That
    // is why the two errors name different files.
    run(&FileCommands::aSaveFileExecute);
    EXPECT_EQ(prompts.errors(),
        (QStringList { "other.csv: Stream write error: No space left on device",
            "log.csv: Stream write error: No space left on device" }));
    // The old bytes survive a write that ran out of space, so the new contents may not be written
    // straight over the existing file.
    EXPECT_EQ(TestFiles::readBytes(file, "<missing>"), old);
    EXPECT_EQ(document.sCurrentFileName(), file);
    EXPECT_TRUE(document.isModified());
    // Hidden files are listed too, so a partial or temporary file left by either failed save would
    // show.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("log.csv") });

    // The close question: Yes tries to save, fails, and the window stays open.
    prompts.clear();
    prompts.answerYes();
    // The save error ends the query before it can say yes, and the false set in closeQuery() comes
    // back.
    EXPECT_FALSE(closeQuery());
    EXPECT_EQ(prompts.questions(), QStringList { QStringLiteral("msgSaveLog") });
    EXPECT_EQ(prompts.errors().size(), 1);
    EXPECT_EQ(TestFiles::readBytes(file, "<missing>"), old);
}

TEST_F(FileCommandsTest, TheCloseQuestionWithoutChangesAsksToExitThenAboutThePendingRecord)
{
    struct Case
    {
        const char* name;
        std::vector<Prompts::Answer> answers;
        bool closes;
        QStringList shown;
        // True unless a case says otherwise; the last one gives false to leave the new record
        // untouched.
        bool typed = true;
    };
    using A = Prompts::Answer;
    const Case cases[] = {
        { "no to exit", { A::No }, false, { "msgExit" } },
        { "yes, then post the incomplete record", { A::Yes, A::Yes }, false,
            { "msgExit", "msgSaveChanges", "msgFieldError LOG_CALL" } },
        { "yes, then drop it", { A::Yes, A::No }, true, { "msgExit", "msgSaveChanges" } },
        { "yes, and a record nobody typed into is passed over", { A::Yes }, true, { "msgExit" },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileSession t;
        // Nothing has been posted, so the log itself is unmodified and the query begins with
        // msgExit instead of msgSaveLog.
        ASSERT_TRUE(t.document.table().append());
        // A locator alone makes the record worth asking about but not fit to post: the call is
        // empty, so answering Yes twice ends in "msgFieldError LOG_CALL" and the window stays
        // open.
        if (c.typed)
            t.document.table().setText(Field::GridSquare, QStringLiteral("KO85"));
        for (A a : c.answers)
            t.prompts.answer(a);
        EXPECT_EQ(t.closeQuery(), c.closes);
        // texts() holds questions and errors together in the order shown, which is how the post
        // error is seen to follow its question.
        EXPECT_EQ(t.prompts.texts(), c.shown);
    }
}
