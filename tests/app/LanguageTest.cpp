/*
 * Runs the whole main window on a temporary folder and checks which language file its texts come
 * from and what is written back. A test first puts language and settings files into the folder,
 * then calls start(), which builds the forms on it, and then reads texts from actions, menus, grid
 * headers and dialogs. Calling start() again on the same folder stands for the next start of the
 * program. Prompts and file dialogs are scripted, so their answers must be queued before the
 * action that asks; one test uses the real message boxes instead.
 */
#include "AppForms.h"
#include "GuiDriver.h"
#include "IniFile.h"
#include "LogGrid.h"
#include "LogModel.h"
#include "MessageLabels.h"
#include "MsgDlgConfirm.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"
#include "TLngINISupp.h"
#include "TOptions.h"
#include "TestFiles.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Replaces a file that is already there. Without the Text flag the bytes go out as given, so the
// \r\n in the callers' strings stays the same on each platform.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A language file as the build put it beside the program.
QByteArray shipped(const char* name)
{
    // The files are looked for beside the test's own executable, so the build has to put them
    // there too.
    return TestFiles::readBytes(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)));
}

// Answers every message box the real window puts up: records what it said and presses No (or
// OK). A box left open would stop the test; this one never is.
class BoxWatcher : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        Qt::TextFormat format;
        QMessageBox::StandardButtons buttons;
    };

    // A modal box runs its own event loop inside the call that opened it, and the timer still
    // fires there. That is how a box gets answered while the test itself is blocked in close() or
    // start().
    BoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxWatcher::answer);
        m_timer.start(20);
    }

    const QList<Box>& boxes() const { return m_boxes; }

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no message box up, or one not yet visible, nothing is done; the next tick, 20 ms
        // later, looks again.
        if (!box || !box->isVisible())
            return;
        // Recorded before the click, since the click ends the box and its caller may then destroy
        // it.
        m_boxes.append({ box->windowTitle(), box->text(), box->icon(), box->textFormat(),
            box->standardButtons() });
        // button() gives null for a button the box does not have, so a plain notice falls through
        // to OK. A box is expected to have one of the two.
        QAbstractButton* button = box->button(QMessageBox::No);
        if (!button)
            button = box->button(QMessageBox::Ok);
        button->click();
    }

    QTimer m_timer;
    QList<Box> m_boxes;
};

} // namespace

// Qt Test calls the private slots by name: init() and cleanup() run around each test, and for a
// test with a _data slot around each of its rows. Every row therefore gets a fresh folder.
class LanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void theFirstStartCreatesTheLanguageFileFromTheScreen();
    void theChosenRussianFileTranslatesActionsGridAndMessageBoxes();
    void theLanguageMenuSwitchesAndTheChoiceIsKeptForTheNextStart();
    void aChosenLanguageWithoutAFileFallsBackToScriblogLng_data();
    void aChosenLanguageWithoutAFileFallsBackToScriblogLng();
    void aMessageMissingFromTheLanguageFileComesFromTheSettingsFile();
    void theFileDialogsTakeTheirTitlesFromTheLanguageFile();

private:
    // A null pointer makes the window use its real message boxes.
    void start(Prompts* realOrScripted);
    QString path(const QString& name) const { return QDir(folder->path()).filePath(name); }
    QAction* action(const char* name) const { return w->action(QString::fromLatin1(name)); }
    QString gridTitle(Field field) const
    {
        return w->model()
            .headerData(LogModel::columnOfField(field), Qt::Horizontal, Qt::DisplayRole)
            .toString();
    }

    // The forms get pointers to these three and the path of the folder, so all of them are
    // declared before forms and outlive it. w points into forms and owns nothing.
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    RecordingDesktop desktop;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<AppForms> forms;
    TMainWindow* w = nullptr;
};

void LanguageTest::init()
{
    // The same object serves all tests; assigning a new one drops answers and texts left from the
    // test before.
    prompts = ScriptedPrompts();
    dialogs = ScriptedFileDialogs();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void LanguageTest::cleanup()
{
    // The forms go first, while the folder they work in still exists; resetting the folder deletes
    // it from the disk.
    forms.reset();
    w = nullptr;
    folder.reset();
}

void LanguageTest::start(Prompts* realOrScripted)
{
    // The old window must be gone before the new one reads the folder. The assignment alone would
    // build the new forms first and only then destroy the old.
    forms.reset();
    forms = std::make_unique<AppForms>(
        MainWindowServices { realOrScripted, &dialogs, &desktop, folder->path() });
    w = &forms->mainWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void LanguageTest::theFirstStartCreatesTheLanguageFileFromTheScreen()
{
    start(&prompts);
    QCOMPARE(prompts.texts(), QStringList { TLngINISupp::kFileNotFound });
    // Compared byte for byte with a stored file, so a change to the texts or names collected from
    // the screen needs that file changed as well.
    QCOMPARE(TestFiles::readBytes(path("Scriblog.lng")),
        TestFiles::readBytes(QStringLiteral(SCRIBLOG_TEST_DATA "/lng/created_from_screen.lng")));
    QCOMPARE(forms->options().windowTitle(), QString());
    QCOMPARE(forms->confirmDialog().windowTitle(), QString());
    QCOMPARE(gridTitle(Field::Call), QStringLiteral("LOG_CALL"));
    QCOMPARE(gridTitle(Field::MyCall), QStringLiteral("ERROR"));
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Scriblog  - ")));
}

void LanguageTest::theChosenRussianFileTranslatesActionsGridAndMessageBoxes()
{
    writeAll(path("Russian.lng"), shipped("Russian.lng"));
    // The setting holds the file's name without .lng.
    writeAll(path("Scriblog.ini"), "[Program]\r\nLanguage=Russian\r\n");
    // Watching begins before the start, so that a warning during it would be answered and recorded
    // instead of blocking the test.
    BoxWatcher boxes;
    start(nullptr); // the real message boxes
    QVERIFY(boxes.boxes().isEmpty());

    QCOMPARE(action("aNewFile")->text(), QString::fromUtf8("&Новый журнал"));
    // The ampersand marks the shortcut letter in the menu text; the tooltip must come without it.
    QCOMPARE(action("aNewFile")->toolTip(), QString::fromUtf8("Новый журнал"));
    QCOMPARE(action("aPostRecord")->text(), QString::fromUtf8("Записать связь"));
    QCOMPARE(w->findChild<QMenu*>("miFile")->title(), QString::fromUtf8("&Файл"));
    QCOMPARE(gridTitle(Field::Call), QString::fromUtf8("Позывной"));
    QCOMPARE(gridTitle(Field::GridSquare), QString::fromUtf8("Локатор"));
    QCOMPARE(gridTitle(Field::MyCall), QString::fromUtf8("Мой позывной"));
    QCOMPARE(forms->options().windowTitle(), QString::fromUtf8("Настройки"));
    QCOMPARE(forms->options().btnCancel()->text(), QString::fromUtf8("Отмена"));
    QCOMPARE(forms->confirmDialog().windowTitle(), QString::fromUtf8("Подтверждение"));
    QCOMPARE(w->grid().cornerMenu()->actions()[1]->text(), QString::fromUtf8("Выделить все"));
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Scriblog  - ")));
    // A complete language file is only read: the start must not rewrite a byte of it.
    QCOMPARE(TestFiles::readBytes(path("Russian.lng")), shipped("Russian.lng"));

    // Closing asks the Russian question in a plain question box; No keeps the window open.
    QVERIFY(!w->close());
    QCOMPARE(boxes.boxes().size(), 1);
    const BoxWatcher::Box& box = boxes.boxes()[0];
    QCOMPARE(box.text, QString::fromUtf8("Выйти из Scriblog?"));
    QCOMPARE(box.title, QString());
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(w->isVisible());
}

void LanguageTest::theLanguageMenuSwitchesAndTheChoiceIsKeptForTheNextStart()
{
    writeAll(path("Scriblog.lng"), shipped("Scriblog.lng"));
    writeAll(path("Russian.lng"), shipped("Russian.lng"));
    start(&prompts);
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(action("aExit")->text(), QStringLiteral("E&xit"));

    QMenu* languages = w->translator().languageMenu();
    QVERIFY(languages);
    QCOMPARE(w->menuBar()->actions().last(), languages->menuAction());
    // Keyed by object name, which is the file's name without .lng, so the order of the items in
    // the menu does not matter.
    QMap<QString, QString> items;
    for (QAction* item : languages->actions())
        items[item->objectName()] = item->text();
    QCOMPARE(items,
        (QMap<QString, QString> {
            { "Scriblog", "English" }, { "Russian", QString::fromUtf8("Русский") } }));
    QVERIFY(languages->findChild<QAction*>("Scriblog")->isChecked());

    // The open window changes its texts at once, without a new start.
    languages->findChild<QAction*>("Russian")->trigger();
    QCOMPARE(action("aExit")->text(), QString::fromUtf8("В&ыход"));
    QCOMPARE(gridTitle(Field::Band), QString::fromUtf8("Диапазон"));
    QCOMPARE(w->findChild<QToolButton*>("tbExport")->toolTip(), QString::fromUtf8("Экспорт"));
    QCOMPARE(w->grid().cornerMenu()->actions()[0]->text(), QString::fromUtf8("Столбцы"));
    // A new IniFile reads the settings from the disk while the window is still open, so the choice
    // must be stored when it is made and not at closing.
    QCOMPARE(
        IniFile(path("Scriblog.ini")).readString("Program", "Language"), QStringLiteral("Russian"));
    QCOMPARE(TestFiles::readBytes(path("Russian.lng")), shipped("Russian.lng"));
    QCOMPARE(TestFiles::readBytes(path("Scriblog.lng")), shipped("Scriblog.lng"));

    prompts.answerYes(); // msgExit
    prompts.answerNo(); // drop the untouched first record
    QVERIFY(w->close());
    start(&prompts);
    QCOMPARE(action("aExit")->text(), QString::fromUtf8("В&ыход"));
    // The menu is fetched anew: start() destroyed the first window, and the pointer in languages
    // went with it.
    QVERIFY(w->translator().languageMenu()->findChild<QAction*>("Russian")->isChecked());

    // And back: English again, also for the start after.
    w->translator().languageMenu()->findChild<QAction*>("Scriblog")->trigger();
    QCOMPARE(action("aExit")->text(), QStringLiteral("E&xit"));
    QCOMPARE(IniFile(path("Scriblog.ini")).readString("Program", "Language"),
        QStringLiteral("Scriblog"));
}

void LanguageTest::aChosenLanguageWithoutAFileFallsBackToScriblogLng_data()
{
    // The first row names a file that is not there, the next two carry a path. The last one names
    // a file the test does put into the folder, and it must be passed over all the same.
    QTest::addColumn<QByteArray>("chosen");
    QTest::newRow("file gone") << QByteArray("Russian");
    QTest::newRow("a path") << QByteArray("../Russian");
    QTest::newRow("a full path") << QByteArray("/tmp/Russian");
    QTest::newRow("two dots") << QByteArray("Russian.old");
}

void LanguageTest::aChosenLanguageWithoutAFileFallsBackToScriblogLng()
{
    QFETCH(QByteArray, chosen);
    writeAll(path("Scriblog.lng"), shipped("Scriblog.lng"));
    writeAll(path("Russian.old.lng"), shipped("Russian.lng"));
    writeAll(path("Scriblog.ini"), "[Program]\r\nLanguage=" + chosen + "\r\n");
    start(&prompts);
    // The fallback is silent: no warning comes up as long as Scriblog.lng is there.
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(w->translator().FileName(), path("Scriblog.lng"));
    QCOMPARE(action("aExit")->text(), QStringLiteral("E&xit"));
    // The folder holds just the two files put there, so none was created for the language not
    // found.
    QCOMPARE(QDir(folder->path()).entryList({ "*.lng" }, QDir::Files, QDir::Name),
        (QStringList { "Russian.old.lng", "Scriblog.lng" }));
}

void LanguageTest::aMessageMissingFromTheLanguageFileComesFromTheSettingsFile()
{
    QByteArray english = shipped("Scriblog.lng");
    const qsizetype at = english.indexOf("msgDateError=");
    // Cuts the whole line with its line end: for a key at 100 and the newline at 130, 130 + 1 -
    // 100 = 31 bytes go. The key has to be in the shipped file.
    english.remove(at, english.indexOf('\n', at) + 1 - at);
    writeAll(path("Scriblog.lng"), english);
    // In the settings file the same message has _Caption after its name and stands under the
    // window's section.
    writeAll(path("Scriblog.ini"), "[MainWindow]\r\nmsgDateError_Caption=Bad date!\r\n");
    start(&prompts);
    QCOMPARE(w->messages().message(QStringLiteral("msgDateError")), QStringLiteral("Bad date!"));
    QByteArray expected = english;
    // The text found is also added to the language file, right after the LOG_MYCALL line, and all
    // other bytes stay as they were.
    expected.replace("LOG_MYCALL=My call\r\n", "LOG_MYCALL=My call\r\nmsgDateError=Bad date!\r\n");
    QCOMPARE(TestFiles::readBytes(path("Scriblog.lng")), expected);
}

void LanguageTest::theFileDialogsTakeTheirTitlesFromTheLanguageFile()
{
    writeAll(path("Scriblog.lng"), shipped("Scriblog.lng"));
    start(&prompts);
    // One cancel for each of the two dialogs; a cancelled dialog is still recorded with its title.
    dialogs.cancel();
    dialogs.cancel();
    prompts.answerNo(); // the pending first record is dropped before the open dialog
    action("aOpenFile")->trigger();
    action("aSaveAs")->trigger();
    QCOMPARE(dialogs.requests().size(), size_t(2));
    QCOMPARE(dialogs.requests()[0].title, QStringLiteral("Open log"));
    QCOMPARE(dialogs.requests()[1].title, QStringLiteral("Save log as"));
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc makes for it is included
// below, after the declaration it needs.
QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
