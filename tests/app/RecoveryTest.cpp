/*
 * Checks that QSOs typed but never saved come back from the journal after the program was killed,
 * and what happens to journals that are refused, unreadable or not writable. The executable has
 * two roles: started with kChildSwitch it types QSOs into a real window, reports "durable" and
 * waits; otherwise it runs the tests, which start it again as that child. The two processes share
 * only the settings folder and the child's output. Answers must be queued before start(), because
 * the recovery question is asked during it.
 */
#include "AppForms.h"
#include "GuiDriver.h"
#include "JournalCommands.h"
#include "LogJournal.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// main() expects this first and the folder after it, just as killTypingProgram() passes them.
const char* kChildSwitch = "--type-three-qsos";
// Used on both sides: the child compares its grid with this list before it reports, and the tests
// expect the same list after recovery.
const QStringList kCalls { "UA3AAA", "DL1ABC", "OK1XYZ" };

// Types a QSO through the grid with Enter after each cell, in the grid's column order. The
// first one gives band, mode and date; the ones after it take them pre-filled.
void typeQso(GuiDriver& gui, const QString& call, const QString& time, bool first)
{
    // The cursor has to stand on the call of a pending record. typeCell() moves on to the next
    // cell by itself, so a bare enter() leaves a column as it is.
    gui.typeCell(call);
    gui.enter(); // RST rcvd
    gui.enter(); // RST sent
    gui.typeCell(QStringLiteral("ko85ss"));
    if (first) {
        gui.typeCell(QStringLiteral("144"));
        gui.typeCell(QStringLiteral("cw"));
    } else {
        gui.enter();
        gui.enter();
    }
    gui.typeCell(time);
    gui.enter(); // county
    gui.enter(); // serial sent
    gui.enter(); // serial received
    // Day, month and year without separators: 19 May 2012, the date
    // threeTypedQsosComeBackAfterAKill() expects.
    if (first)
        gui.typeCell(QStringLiteral("19052012"));
    else
        gui.enter();
    gui.enter(); // additional sent
    gui.enter(); // additional received
    gui.enter(); // own call, the last column: posts
}

// The program a user is typing into when it is killed: three QSOs typed through the real
// window, then "durable" once the journal has them on the disk, then waiting to be killed.
int typeThreeQsosAndWait(const QString& folder)
{
    // Declared before the forms, which get pointers to these three, and so destroyed after them.
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    RecordingDesktop desktop;
    AppForms forms(MainWindowServices { &prompts, &dialogs, &desktop, folder });
    TMainWindow& w = forms.mainWindow();
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 2;
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        return 2;
    GuiDriver gui(w);
    // The times become 1200, 1201 and 1202.
    for (int i = 0; i < kCalls.size(); ++i)
        typeQso(gui, kCalls[i], QStringLiteral("120%1").arg(i), i == 0);
    LogJournal* journal = w.journalCommands().journal();
    if (gui.calls() != kCalls || !journal || !journal->waitDurable(10000)) {
        std::fprintf(stdout, "failed: %s\n", qPrintable(gui.calls().join(u' ')));
        std::fflush(stdout);
        return 3;
    }
    std::fprintf(stdout, "durable\n");
    // Output to a pipe is buffered, and a killed process never flushes it: without this the parent
    // would not see the line.
    std::fflush(stdout);
    // Never left running should the test that started it be gone.
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void threeTypedQsosComeBackAfterAKill();
    void noSetsTheJournalAsideUntilTheNextCleanExit();
    void aJournalThatDoesNotReadIsShownAndTheProgramStarts();
    void aJournalThatCannotBeWrittenIsToldOnceAndTypingGoesOn();

private:
    void killTypingProgram();
    void start();
    QString recoverQuestion() const;
    QStringList journalFiles() const;

    std::unique_ptr<QTemporaryDir> folder;
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    RecordingDesktop desktop;
    std::unique_ptr<AppForms> forms;
    TMainWindow* w = nullptr;
};

void RecoveryTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

void RecoveryTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // Assigned in place, which drops old answers and records while the address handed to the forms
    // stays the same.
    prompts = ScriptedPrompts();
}

void RecoveryTest::cleanup()
{
    // The window goes first, as its journal lives in the folder that is removed last.
    forms.reset();
    w = nullptr;
    folder.reset();
}

void RecoveryTest::killTypingProgram()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QString::fromLatin1(kChildSwitch), folder->path() });
    QVERIFY(child.waitForStarted());
    QByteArray out;
    // The line may arrive in pieces, so reading goes on until a line break, the child's end or 30
    // seconds of silence. That is longer than the 10 seconds the child allows its journal.
    while (!out.contains("\n") && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    QCOMPARE(out, QByteArray("durable\n"));
    child.kill(); // SIGKILL: nothing of the program's own ending runs
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(journalFiles().size(), 1);
}

void RecoveryTest::start()
{
    forms = std::make_unique<AppForms>(
        MainWindowServices { &prompts, &dialogs, &desktop, folder->path() });
    w = &forms->mainWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

// Taken from the window's own label, so start() must have set w. A missing label gives an empty
// string, which is why the first test checks that the question is not empty.
QString RecoveryTest::recoverQuestion() const
{
    const auto* label = w->findChild<QLabel*>(QStringLiteral("msgRecoverLog"));
    return label ? label->text() : QString();
}

// The last star also takes in journals set aside, whose names contain ".aside". A missing folder
// gives an empty list.
QStringList RecoveryTest::journalFiles() const
{
    return QDir(folder->filePath(QStringLiteral("journal")))
        .entryList({ QStringLiteral("*.journal*") }, QDir::Files);
}

void RecoveryTest::threeTypedQsosComeBackAfterAKill()
{
    killTypingProgram();
    prompts.answerYes();
    start();
    QVERIFY(!recoverQuestion().isEmpty());
    QCOMPARE(prompts.questions(), QStringList { recoverQuestion() });
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(u'|')));
    GuiDriver gui(*w);
    QCOMPARE(gui.calls(), kCalls);
    const QsoRecord& last = w->table().record(2);
    QCOMPARE(last.text(Field::GridSquare), QStringLiteral("KO85SS"));
    QCOMPARE(last.text(Field::Band), QStringLiteral("144"));
    // The third QSO got its date pre-filled from the first; its own time was typed as 1202.
    QCOMPARE(last.dateTime(Field::QsoDate)->days(),
        DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, 2)).days());
    QVERIFY(w->document().isModified());
    QCOMPARE(shownTitle(*w), titleFor({}, true));
    // The log lives on in this run's journal; the old one is gone.
    QCOMPARE(journalFiles().size(), 1);

    // Ended again without the save question: the same log is offered again.
    LogJournal* journal = w->journalCommands().journal();
    QVERIFY(journal);
    QVERIFY(journal->waitDurable(5000));
    // Needed before start(), which builds the new forms before it lets go of old ones: two windows
    // would otherwise be alive on one folder.
    forms.reset();
    prompts = ScriptedPrompts();
    prompts.answerYes();
    start();
    QCOMPARE(GuiDriver(*w).calls(), kCalls);
}

void RecoveryTest::noSetsTheJournalAsideUntilTheNextCleanExit()
{
    killTypingProgram();
    prompts.answerNo();
    start();
    QCOMPARE(prompts.questions(), QStringList { recoverQuestion() });
    QVERIFY(GuiDriver(*w).calls().isEmpty());
    // No keeps the journal under another name; the clean exit below removes it.
    QCOMPARE(journalFiles().filter(QStringLiteral(".aside")).size(), 1);

    prompts.answerYes(); // msgExit
    prompts.answerNo(); // the pending first record, untouched: drop it
    QVERIFY(w->close());
    QVERIFY2(journalFiles().isEmpty(), qPrintable(journalFiles().join(u' ')));
}

void RecoveryTest::aJournalThatDoesNotReadIsShownAndTheProgramStarts()
{
    QVERIFY(QDir().mkpath(folder->filePath(QStringLiteral("journal"))));
    QFile bad(folder->filePath(QStringLiteral("journal/scriblog-1-1-1.journal")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("LOG_ID;LOG_CALL\r\nnot a journal at all\r\n");
    bad.close();
    start();
    QVERIFY(prompts.questions().isEmpty());
    QCOMPARE(prompts.errors().filter(QStringLiteral("not a recovery journal")).size(), 1);
    QVERIFY2(w->table().isPending(), "the start went on to the first record");
    // The unreadable file is kept, set aside, and not deleted.
    QCOMPARE(journalFiles().filter(QStringLiteral(".aside")).size(), 1);
}

void RecoveryTest::aJournalThatCannotBeWrittenIsToldOnceAndTypingGoesOn()
{
    start();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const auto* label = w->findChild<QLabel*>(QStringLiteral("msgJournalError"));
    QVERIFY(label && !label->text().isEmpty());
    // Taken away while the program runs, so later writes to the journal fail.
    QVERIFY(QDir(folder->filePath(QStringLiteral("journal"))).removeRecursively());
    GuiDriver gui(*w);
    LogJournal* journal = w->journalCommands().journal();
    QVERIFY(journal);
    for (int i = 0; i < 2; ++i) {
        typeQso(gui, kCalls[i], QStringLiteral("120%1").arg(i), i == 0);
        // True for a failed write as well, unlike a wait for the disk. The message may need the
        // event loop, hence the repeated compare; after the second QSO the count must still be 1.
        QVERIFY(journal->file().waitHandled(journal->lastWrite(), 5000));
        QTRY_COMPARE(prompts.errors().size(), 1);
    }
    QVERIFY2(
        prompts.errors()[0].startsWith(label->text() + u'\n'), qPrintable(prompts.errors()[0]));
    QCOMPARE(gui.calls(), kCalls.mid(0, 2));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Decided before qExec(), which would read the switch as an argument of its own. Both roles
    // need the application object above.
    if (argc == 3 && qstrcmp(argv[1], kChildSwitch) == 0)
        return typeThreeQsosAndWait(QString::fromLocal8Bit(argv[2]));
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecoveryTest.moc"
