/*
 * Drives the real main window and options dialog over a temporary folder and checks both what
 * lands in Scriblog.ini and what a later run shows from it. start() builds a complete set of forms
 * and quit() closes and destroys it, so a restart is quit() followed by start() while configDir
 * stays in place. Nothing but the folder is meant to carry values from one run to the next.
 * Prompts are answered from a queue that has to be filled before the action that raises them, and
 * the errors they record are counted by the tests.
 */
#include "AppForms.h"
#include "CodePage.h"
#include "EntryRules.h"
#include "GuiDriver.h"
#include "LabelledEdit.h"
#include "MessageLabels.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"
#include "SmallFileSystem.h"
#include "TOptions.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Options, window placement and grid layout written to Scriblog.ini and found again by a
// new run of the program over the same folder.
class SettingsRoundTripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstRunWritesTheFourSectionsInOrder();
    void optionsTypedAndConfirmedSurviveARestart();
    void cancelBringsBackTheStoredValues();
    void switchesShapeTheFirstRecordAfterARestart();
    void gridLayoutAndPlacementSurviveARestart();
    void brokenSettingsFileStillStarts();
    void aCodePageThatIsNotSingleByteIsRefusedAtStart_data();
    void aCodePageThatIsNotSingleByteIsRefusedAtStart();
    void aFullDiskIsShownOncePerRunOfFailedWrites();
    void cancelOnAFirstStartDropsWhatWasTyped();

private:
    void start(const QString& folder = QString());
    void quit();
    // Runs `inDialog` while the options dialog is open, started from the menu command.
    void withOptionsDialog(const std::function<void(TOptions&)>& inDialog);
    QByteArray iniBytes() const;

    // The forms hold pointers to these three services, so they are declared before forms and are
    // destroyed after it.
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    RecordingDesktop desktop;
    std::unique_ptr<QTemporaryDir> configDir;
    std::unique_ptr<AppForms> forms;
    // Points into forms: start() sets it, and it is good only until forms is reset.
    TMainWindow* w = nullptr;
};

void SettingsRoundTripTest::initTestCase()
{
    // Set before the first window is built, so that number and date formats do not depend on the
    // machine that runs the test.
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
}

void SettingsRoundTripTest::init()
{
    configDir = std::make_unique<QTemporaryDir>();
    QVERIFY(configDir->isValid());
}

void SettingsRoundTripTest::cleanup()
{
    // A test that stopped at a failed check, or one that never calls quit(), still has its window
    // here. It goes first because resetting configDir deletes the folder the forms were given.
    forms.reset();
    configDir.reset();
}

void SettingsRoundTripTest::start(const QString& folder)
{
    // Assigned in place, so the address handed to the forms stays the same while errors and
    // answers left from an earlier run are dropped. A test that compares prompts.errors() across a
    // quit() has to do so before the next start().
    prompts = ScriptedPrompts();
    forms = std::make_unique<AppForms>(MainWindowServices {
        &prompts, &dialogs, &desktop, folder.isEmpty() ? configDir->path() : folder });
    w = &forms->mainWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    takeLanguageFileWarning(prompts);
}

void SettingsRoundTripTest::quit()
{
    // The questions come up inside close(), so both answers must be queued beforehand and in the
    // order in which they are asked.
    prompts.answerYes(); // msgExit
    prompts.answerNo(); // the first record, untouched: drop it
    QVERIFY(w->close());
    // With the forms gone, the next start() can take its values only from the file, not from
    // widgets still in memory.
    forms.reset();
    w = nullptr;
}

void SettingsRoundTripTest::withOptionsDialog(const std::function<void(TOptions&)>& inDialog)
{
    TOptions& options = forms->options();
    bool ran = false;
    // The trigger below does not return until the dialog is closed, so the work is queued first
    // and runs from the dialog's own event loop. inDialog must therefore end by pressing OK or
    // Cancel, or the trigger would never come back. Capturing by reference works because the
    // locals live until then.
    QTimer::singleShot(0, &options, [&] {
        QVERIFY(options.isVisible());
        inDialog(options);
        ran = true;
    });
    w->action(QStringLiteral("aOptions"))->trigger();
    // Without this, a timer that never fired would let the test go on as if the dialog had been
    // filled in.
    QVERIFY(ran);
    QVERIFY(!options.isVisible());
}

QByteArray SettingsRoundTripTest::iniBytes() const
{
    return TestFiles::readBytes(configDir->filePath(QStringLiteral("Scriblog.ini")));
}

void SettingsRoundTripTest::firstRunWritesTheFourSectionsInOrder()
{
    start();
    quit();
    const QByteArray ini = iniBytes();
    QList<QByteArray> sections;
    // Splitting at LF leaves a CR at the end of each header, which trimmed() takes off before the
    // names are compared in file order.
    for (const QByteArray& line : ini.split('\n')) {
        if (line.startsWith('['))
            sections << line.trimmed();
    }
    QCOMPARE(sections,
        (QList<QByteArray> { "[MainWindow]", "[MainWindow\\TMainWindowdbgLog1]", "[Options]",
            "[Options\\MainWindow_Lines]" }));
    // Keys ending in a comma are matched as prefixes, so the numbers after them are left open. The
    // last entry spans two lines and so also fixes their order: the item comes before its count.
    for (const char* key : { "cbSkipFilledField_Checked=FALSE",
             "cbAutoIncrementNumber_Checked=FALSE", "cbCopyNumberAdd_Checked=FALSE",
             "cbSWLMode_Checked=FALSE", "msgDateError_Caption=msgDateError",
             "dbgLog.LOG_CALL=0,98,", "dbgLog1.LOG_DATE=0,", "Item0=MainWindow\r\nCount=1\r\n" })
        QVERIFY2(ini.contains(key), key);
    QVERIFY(!ini.contains("\n\n")); // every line ends with CR LF
}

void SettingsRoundTripTest::optionsTypedAndConfirmedSurviveARestart()
{
    start();
    withOptionsDialog([](TOptions& options) {
        QLineEdit* call = options.leCall()->lineEdit();
        call->setFocus();
        QTest::keyClicks(call, QStringLiteral("ua1abc/p"));
        // The call is put in capitals as it is typed, while the address further down must come
        // back with its small letters.
        QCOMPARE(call->text(), QStringLiteral("UA1ABC/P"));
        QLineEdit* address = options.leAddress()->lineEdit();
        QTest::keyClicks(address, QStringLiteral("lenina 1"));
        options.cbAutoIncrementNumber()->click();
        QTest::mouseClick(options.btnOk(), Qt::LeftButton);
    });
    // Checked before quit(), which shows that OK itself writes the file and the values do not wait
    // for the exit.
    QVERIFY(iniBytes().contains("leCall_Text=UA1ABC/P\r\n"));
    quit();
    start();
    TOptions& options = forms->options();
    QCOMPARE(options.stationCall(), QStringLiteral("UA1ABC/P"));
    QCOMPARE(options.leAddress()->lineEdit()->text(), QStringLiteral("lenina 1"));
    QVERIFY(options.autoIncrementNumber());
    // This switch was not clicked, so its staying off shows that the restored states are not mixed
    // up between check boxes.
    QVERIFY(!options.skipFilledField());
}

void SettingsRoundTripTest::cancelBringsBackTheStoredValues()
{
    start();
    withOptionsDialog([](TOptions& options) {
        QTest::keyClicks(options.leLocator()->lineEdit(), QStringLiteral("ko85"));
        QTest::mouseClick(options.btnOk(), Qt::LeftButton);
    });
    withOptionsDialog([](TOptions& options) {
        QLineEdit* locator = options.leLocator()->lineEdit();
        // Selecting the text makes the new locator replace KO85 instead of being typed in beside
        // it.
        locator->selectAll();
        QTest::keyClicks(locator, QStringLiteral("lo01"));
        QCOMPARE(locator->text(), QStringLiteral("LO01"));
        QTest::mouseClick(options.btnCancel(), Qt::LeftButton);
    });
    // KO85 was confirmed and LO01 was not, so Cancel has to restore the field as well as leave the
    // file alone.
    QCOMPARE(forms->options().leLocator()->lineEdit()->text(), QStringLiteral("KO85"));
    QVERIFY(iniBytes().contains("leLocator_Text=KO85\r\n"));
}

void SettingsRoundTripTest::switchesShapeTheFirstRecordAfterARestart()
{
    start();
    withOptionsDialog([](TOptions& options) {
        QTest::keyClicks(options.leCall()->lineEdit(), QStringLiteral("r3a"));
        options.cbAutoIncrementNumber()->click();
        options.cbSWLMode()->click();
        QTest::mouseClick(options.btnOk(), Qt::LeftButton);
    });
    // The first run already had its first record when the options were changed, so a new run is
    // needed to see a record that starts with them.
    quit();
    start();
    // The options are restored before the window is shown, so the first record sees them.
    QCOMPARE(w->table().text(Field::NumberSent), QStringLiteral("1"));
    QCOMPARE(w->table().text(Field::MyCall), QStringLiteral("R3A"));
}

void SettingsRoundTripTest::gridLayoutAndPlacementSurviveARestart()
{
    start();
    LogGrid& g = w->grid();
    g.setColumnHidden(g.logicalColumn(Field::Cnty), true);
    // moveSection() takes visual positions, so the logical column is converted first. Time goes to
    // position 1, right behind Call at 0.
    g.horizontalHeader()->moveSection(
        g.horizontalHeader()->visualIndex(g.logicalColumn(Field::Time)), 1);
    g.setColumnWidth(g.logicalColumn(Field::GridSquare), 77);
    w->resize(800, 500);
    // Read back rather than assumed to be 800 by 500, since a minimum size or the window system
    // may have adjusted the request.
    const QSize size = w->size();
    quit();
    QVERIFY(iniBytes().contains("dbgLog.LOG_CNTY="));
    start();
    LogGrid& again = w->grid();
    QVERIFY(again.isColumnHidden(again.logicalColumn(Field::Cnty)));
    QCOMPARE(again.fieldAt(1), Field::Time);
    QCOMPARE(again.fieldAt(0), Field::Call);
    QCOMPARE(again.columnWidth(again.logicalColumn(Field::GridSquare)), 77);
    QCOMPARE(w->size(), size);
    // The first record's cursor walk knows the new order.
    QCOMPARE(GuiDriver(*w).currentField(), Field::Call);
}

void SettingsRoundTripTest::brokenSettingsFileStillStarts()
{
    QFile f(configDir->filePath(QStringLiteral("Scriblog.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Each bad value sits among good ones, because a value that cannot be read must fall back to
    // its default without taking its neighbours along. "maybe" leaves SWL mode off, "x,y" leaves
    // the first column at its width of 98, and 99999999999999 does not fit a 32-bit integer. The
    // call and the message caption must still be read, the call without its surrounding blanks,
    // although raw bytes stand between them.
    f.write(
        "garbage before any section\r\n[Options]\r\ncbSWLMode_Checked=maybe\r\nNormPos=a,b,c,d\r\n"
        "ShowCmd=x\r\nleCall_Text=  UA9XX  "
        "\r\n\x01\x02\xff\xfe\r\n[MainWindow]\r\ndbgLog.LOG_CALL=x,y\r\n"
        "NormPos=10,10,99999999999999,20\r\nmsgDateError_Caption=Bad "
        "date!\r\n[Unknown]\r\nkey=value\r\n");
    // Closed before start(), so that the buffered bytes are in the file when the forms read it.
    f.close();
    start();
    QCOMPARE(forms->options().stationCall(), QStringLiteral("UA9XX"));
    QVERIFY(!forms->options().swlMode());
    QCOMPARE(w->messages().message(QStringLiteral("msgDateError")), QStringLiteral("Bad date!"));
    QCOMPARE(w->grid().columnWidth(0), 98);
    QVERIFY(w->isVisible());
    QCOMPARE(w->table().rowCount(), 1);
}

void SettingsRoundTripTest::aCodePageThatIsNotSingleByteIsRefusedAtStart_data()
{
    QTest::addColumn<QString>("codePage");
    // The two differ in kind: ISO-2022-JP switches character sets with escape sequences, UTF-8
    // uses one to four bytes for a character.
    QTest::newRow("ISO-2022-JP") << QStringLiteral("ISO-2022-JP");
    QTest::newRow("UTF-8") << QStringLiteral("UTF-8");
}

void SettingsRoundTripTest::aCodePageThatIsNotSingleByteIsRefusedAtStart()
{
    QFETCH(QString, codePage);
    QFile f(configDir->filePath(QStringLiteral("Scriblog.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Program]\r\nCodePage=" + codePage.toLatin1() + "\r\n");
    f.close();
    start();
    // One box has to name both the refused setting and the code page used in its place.
    QCOMPARE(prompts.errors().size(), 1);
    const QString box = prompts.errors().front();
    QVERIFY2(box.contains(QStringLiteral("CodePage=") + codePage), qPrintable(box));
    QVERIFY2(box.contains(QStringLiteral("windows-1251")), qPrintable(box));
    QCOMPARE(CodePage::system().name(), QStringLiteral("windows-1251"));
    quit();
    // quit() leaves prompts as they were, so the count covers the exit too: the refusal is not
    // reported a second time.
    QCOMPARE(prompts.errors().size(), 1);
}

// A box appears at the first failed write, and further failures stay quiet until a write succeeds.
// The error count goes 1 for R1A, still 1 for R2A, still 1 after R3A is stored, 2 for R4A, and
// still 2 after the exit.
void SettingsRoundTripTest::aFullDiskIsShownOncePerRunOfFailedWrites()
{
    const QString folder = configDir->filePath(QStringLiteral("small"));
    SmallFileSystem disk(folder);
    if (!disk.mounted())
        QSKIP("mounting a small file system needs root");
    auto pressOkWithCall = [this](const QString& call) {
        withOptionsDialog([call](TOptions& options) {
            QLineEdit* edit = options.leCall()->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, call);
            QTest::mouseClick(options.btnOk(), Qt::LeftButton);
        });
    };
    // iniBytes() looks in configDir itself, but here the settings live on the small disk mounted
    // below it.
    auto stored
        = [&folder] { return TestFiles::readBytes(folder + QStringLiteral("/Scriblog.ini")); };
    start(folder);
    // Filled only after start(), so that the failures counted below begin with the first OK.
    disk.fill();
    pressOkWithCall(QStringLiteral("r1a"));
    QCOMPARE(
        prompts.errors(), QStringList { QStringLiteral("Scriblog.ini: No space left on device") });
    pressOkWithCall(QStringLiteral("r2a"));
    QCOMPARE(prompts.errors().size(), 1);
    // The failed write does not undo the choice: the running program uses R2A although the disk
    // does not hold it.
    QCOMPARE(forms->options().stationCall(), QStringLiteral("R2A"));

    disk.release();
    pressOkWithCall(QStringLiteral("r3a"));
    QCOMPARE(prompts.errors().size(), 1);
    QVERIFY(stored().contains("leCall_Text=R3A\r\n"));

    disk.fill();
    pressOkWithCall(QStringLiteral("r4a"));
    QCOMPARE(prompts.errors().size(), 2);
    QCOMPARE(prompts.errors().back(), QStringLiteral("Scriblog.ini: No space left on device"));
    // The exit writes fail too, within the same run of failures: no third box.
    quit();
    QCOMPARE(prompts.errors().size(), 2);
    // The failed writes of R4A left the last good file whole instead of cutting it short.
    QVERIFY(stored().contains("leCall_Text=R3A\r\n"));
}

// Unlike cancelBringsBackTheStoredValues, nothing was confirmed before, so Cancel has to go back
// to empty fields. The file is checked twice because the exit writes it again and could bring back
// text that Cancel had dropped.
void SettingsRoundTripTest::cancelOnAFirstStartDropsWhatWasTyped()
{
    start();
    withOptionsDialog([](TOptions& options) {
        QTest::keyClicks(options.leCall()->lineEdit(), QStringLiteral("ua1abc"));
        QTest::keyClicks(options.leLocator()->lineEdit(), QStringLiteral("ko85ab"));
        QTest::mouseClick(options.btnCancel(), Qt::LeftButton);
    });
    QCOMPARE(forms->options().stationCall(), QString());
    QCOMPARE(forms->options().stationLocator(), QString());
    QVERIFY(iniBytes().contains("leCall_Text=\r\nleLocator_Text=\r\n"));
    quit();
    QVERIFY(iniBytes().contains("leCall_Text=\r\nleLocator_Text=\r\n"));
}

QTEST_MAIN(SettingsRoundTripTest)
#include "SettingsRoundTripTest.moc"
