/*
 * Changes a log of five QSOs with key presses, steps back and forth through the changes, and
 * compares the records, the cursor, the captions and the window title. init() posts the five,
 * clears the history and leaves an untouched sixth record pending, so a test starts with nothing
 * to undo. Tests that work on the five alone call dropFreshRecord() first. The window, the key
 * driver and the scripted prompts and file dialogs come from the fixture, and an answer or a file
 * name must be queued before the key or action that asks for it.
 */
#include "EditCommands.h"
#include "LogItemDelegate.h"
#include "MainWindowFixture.h"
#include "MessageLabels.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Edit > Undo and Redo through the window, with real keys: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in
// the grid step through the log's changes, in an open cell they are the cell's own; the
// captions name the step, the title shows the unsaved mark, New and Open start afresh.
class UndoTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theEditMenuHoldsUndoAndRedoEnabledWhenThereIsAStep();
    void keysInTheGridUndoAndRedoEveryKindOfChange_data();
    void keysInTheGridUndoAndRedoEveryKindOfChange();
    void keysInAnOpenCellUndoTheTypingOnly();
    void undoWhileAQsoIsTypedDropsTheTypingAfterAsking();
    void theTitleShowsTheUnsavedMark();
    void newAndOpenStartWithoutSteps();

private:
    void addPosted(const QString& call) { gui->postQso(call); }
    QStringList calls() const { return gui->calls(); }
    // The captions keep the & that marks the menu's access key, so the expected texts carry it
    // too.
    QString undoText() const { return w->action(QStringLiteral("aUndo"))->text(); }
    QString redoText() const { return w->action(QStringLiteral("aRedo"))->text(); }
    // The fresh record the window starts after a post at the end, as the user meets it.
    void startNextRecord();
    // Drops the fresh record without a question, as settleEmptyLog does at the start.
    void dropFreshRecord() { QVERIFY(settleEmptyLog()); }

    // Serves the window as both its settings and its program folder, and so has to outlive it.
    std::unique_ptr<QTemporaryDir> m_program;
};

void UndoTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

void UndoTest::init()
{
    // The program's own English texts, so the captions read as a user reads them.
    m_program = std::make_unique<QTemporaryDir>();
    // A copy is used because the window gets this folder for its settings too. QFile::copy()
    // returns false when the source is missing, which stops the test here instead of at a puzzling
    // caption.
    QVERIFY(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("Scriblog.lng"),
        m_program->filePath("Scriblog.lng")));
    QVERIFY(createWindow(MainWindowServices {
        .configFolder = m_program->path(), .programFolder = m_program->path() }));
    showWindow();
    QVERIFY(settleEmptyLog());
    // The five land in rows 0 to 4. Rows count from 0 and captions from 1, so OK1XYZ is in row 2
    // and is called QSO 3.
    for (const char* call : { "UA3AAA", "DL1ABC", "OK1XYZ", "SP9QQQ", "G4ABC" })
        addPosted(QString::fromLatin1(call));
    // The five QSOs stand for a log just opened.
    w->document().history().clear();
    // Comes after the history is cleared, and adds no step of its own: Undo is still disabled when
    // a test begins.
    startNextRecord();
    // Last, so that questions or errors from the setup do not enter into what the tests count.
    prompts.clear();
}

void UndoTest::cleanup()
{
    // The window goes first, while the folder it was given still exists.
    destroyWindow();
    m_program.reset();
}

void UndoTest::startNextRecord()
{
    // The record is appended on the table directly, past the window's own commands, so the
    // captions and enabled states have to be refreshed by hand afterwards.
    QVERIFY(w->table().append());
    w->updateActions();
    w->grid().setFocus();
    // Focus may arrive a little later, and keys sent before that would go to another widget.
    QTRY_VERIFY(w->grid().hasFocus());
}

void UndoTest::theEditMenuHoldsUndoAndRedoEnabledWhenThereIsAStep()
{
    QMenu* edit = w->menuBar()->findChild<QMenu*>(QStringLiteral("miEdit"));
    QVERIFY(edit);
    QCOMPARE(edit->title(), QStringLiteral("&Edit"));
    // Comparing the whole list fixes the order and lets no other entry into the menu.
    QCOMPARE(edit->actions(),
        (QList<QAction*> {
            w->action(QStringLiteral("aUndo")), w->action(QStringLiteral("aRedo")) }));
    QList<QAction*> menus = w->menuBar()->actions();
    QCOMPARE(menus.indexOf(edit->menuAction()), 1); // beside File
    // Nothing to undo after an open, however many QSOs the log holds.
    QVERIFY(!w->action(QStringLiteral("aUndo"))->isEnabled());
    QVERIFY(!w->action(QStringLiteral("aRedo"))->isEnabled());
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
    QCOMPARE(redoText(), QStringLiteral("&Redo"));
    const QList<QKeySequence> undoKeys = w->action(QStringLiteral("aUndo"))->shortcuts();
    const QList<QKeySequence> redoKeys = w->action(QStringLiteral("aRedo"))->shortcuts();
    // contains() leaves room for further keys on the same action; the ones named here must be
    // among them.
    QVERIFY(undoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    QVERIFY(redoKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    QVERIFY(redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));

    dropFreshRecord();
    QVERIFY(w->table().moveTo(2));
    // With no rows selected, Ctrl+Delete takes the current row, here row 2, which the caption
    // calls QSO 3.
    w->grid().clearSelection();
    prompts.answerYes();
    gui->key(Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(w->action(QStringLiteral("aUndo"))->isEnabled());
    QCOMPARE(undoText(), QStringLiteral("&Undo delete of QSO 3"));
    QVERIFY(!w->action(QStringLiteral("aRedo"))->isEnabled());
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    // The delete was the one step in the history, so undoing it moves it over whole: Undo goes
    // grey and the same description appears under Redo.
    QVERIFY(!w->action(QStringLiteral("aUndo"))->isEnabled());
    QVERIFY(w->action(QStringLiteral("aRedo"))->isEnabled());
    QCOMPARE(redoText(), QStringLiteral("&Redo delete of QSO 3"));
}

void UndoTest::keysInTheGridUndoAndRedoEveryKindOfChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("caption"); // of Undo after the change
    // Undo puts the cursor where the change was. For a post or an import at the end those rows are
    // gone again, so it is the last QSO left, row 4.
    QTest::addColumn<int>("row"); // where Undo puts the cursor
    // Three rows use Ctrl+Y and three Ctrl+Shift+Z, so both keys are tried on different kinds of
    // change.
    QTest::addColumn<int>("redoKey"); // Qt::Key_Y (Ctrl+Y) or Qt::Key_Z (Ctrl+Shift+Z)
    QTest::newRow("post") << "post"
                          << "&Undo post of QSO 6" << 4 << int(Qt::Key_Y);
    QTest::newRow("insert") << "insert"
                            << "&Undo insert of QSO 2" << 1 << int(Qt::Key_Z);
    QTest::newRow("edit") << "edit"
                          << "&Undo edit of Call in QSO 4" << 3 << int(Qt::Key_Y);
    QTest::newRow("delete of one") << "delete one"
                                   << "&Undo delete of QSO 2" << 1 << int(Qt::Key_Z);
    // Rows 0, 2 and 4 are deleted together and come back as one step, with the cursor on the first
    // of them.
    QTest::newRow("delete of three") << "delete three"
                                     << "&Undo delete of 3 QSOs" << 0 << int(Qt::Key_Y);
    QTest::newRow("import") << "import"
                            << "&Undo import of 2 QSO(s)" << 4 << int(Qt::Key_Z);
}

// Makes one change, then expects Ctrl+Z to restore the calls as they were and the redo key to
// bring the change back. The data row gives the caption and the cursor row; the change itself is
// chosen by name in the branches below.
void UndoTest::keysInTheGridUndoAndRedoEveryKindOfChange()
{
    QFETCH(QString, change);
    QFETCH(QString, caption);
    QFETCH(int, row);
    QFETCH(int, redoKey);
    WorkingTable& t = w->table();
    // Just posted QSOs are listed. In the post case the sixth record is still pending here and
    // gone after Undo, yet both lists must be equal.
    const QStringList before = calls();
    if (change == u"post") {
        // Typed into the fresh record at the end, with keys.
        gui->gotoCell(5, Field::Time);
        gui->typeCell(QStringLiteral("1230"));
        gui->gotoCell(5, Field::Call);
        gui->typeCell(QStringLiteral("ra3new"));
        // Enter through the cells to the end of the row, which posts the QSO.
        for (int i = 0; i < LogModel::kColumnCount && t.recordCount() == 5; ++i)
            gui->enter();
        // The loop ends when the count goes from 5 to 6. It is also limited to one Enter for each
        // column, so a walk that never posts fails here instead of running forever.
        QCOMPARE(t.recordCount(), 6);
        QCOMPARE(t.record(5).text(Field::Call), QStringLiteral("RA3NEW"));
    } else {
        dropFreshRecord();
        if (change == u"insert") {
            // Insert opens a record at row 1, ahead of the old QSO 2, so the QSO posted into it
            // takes the number 2 and the later ones move down.
            QVERIFY(t.moveTo(1));
            gui->key(Qt::Key_Insert);
            addPosted(QStringLiteral("G4NEW"));
        } else if (change == u"edit") {
            gui->gotoCell(3, Field::Call);
            gui->typeCell(QStringLiteral("sp9xyz"));
            // typeCell() commits the cell to the pending record only; the step in the history is
            // made by the post.
            QVERIFY(t.post());
        } else if (change == u"delete one") {
            QVERIFY(t.moveTo(1));
            w->grid().clearSelection();
            prompts.answerYes();
            gui->key(Qt::Key_Delete, Qt::ControlModifier);
        } else if (change == u"delete three") {
            const QHeaderView* rows = w->grid().verticalHeader();
            // Clicks go to the header's viewport, so the position is taken in its coordinates. A
            // row that starts at 60 and is 20 high is clicked at 70.
            auto middleOf = [rows](int r) {
                return QPoint(
                    rows->width() / 2, rows->sectionViewportPosition(r) + rows->sectionSize(r) / 2);
            };
            // A plain click selects row 0 alone, and the Ctrl clicks add rows 2 and 4 to it, so
            // the deleted rows are not neighbours and each must return to its own place.
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, middleOf(0));
            for (int r : { 2, 4 })
                QTest::mouseClick(
                    rows->viewport(), Qt::LeftButton, Qt::ControlModifier, middleOf(r));
            prompts.answerYes();
            gui->key(Qt::Key_Delete, Qt::ControlModifier);
        } else if (change == u"import") {
            QsoRecord r;
            r.setText(Field::Call, QStringLiteral("UR5AAA"));
            QsoRecord s = r;
            s.setText(Field::Call, QStringLiteral("UR5BBB"));
            // Both records are passed in one call and make one step, as the caption "2 QSO(s)"
            // shows. The call bypasses the window, so updateActions() has to follow.
            QVERIFY(w->document().appendRecords({ r, s }));
            w->updateActions();
        }
        // The undo keys belong to the widget that has the focus, and the header clicks or the
        // closed cell may have left it elsewhere.
        w->grid().setFocus();
    }
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(" | ")));
    // A fresh record may be waiting again after a post; it is allowed as long as nothing has been
    // typed into it.
    QVERIFY(!t.isPending() || !t.isModified());
    const QStringList after = calls();
    // Without a real change, the comparison after Undo would succeed while proving nothing.
    QVERIFY(after != before);
    QCOMPARE(undoText(), caption);

    gui->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(calls(), before);
    QVERIFY(!t.isPending());
    QCOMPARE(t.currentRow(), row);
    // The table's current row and the grid's cursor are kept separately, so both are checked.
    QCOMPARE(w->grid().currentIndex().row(), row);
    if (change == u"edit")
        QCOMPARE(gui->currentField(), Field::Call);
    QCOMPARE(
        redoText(), QString(caption).replace(QStringLiteral("&Undo"), QStringLiteral("&Redo")));

    gui->key(Qt::Key(redoKey),
        redoKey == Qt::Key_Y ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(calls(), after);
    QCOMPARE(undoText(), caption);
    // Redoing the single step leaves nothing further to redo.
    QVERIFY(!w->action(QStringLiteral("aRedo"))->isEnabled());
    // A delete asks once. Undo and Redo must not add a question of their own to that.
    QVERIFY(prompts.questions().size() <= 1);
}

void UndoTest::keysInAnOpenCellUndoTheTypingOnly()
{
    // A step that the log could undo, and then a cell opened on another QSO.
    dropFreshRecord();
    gui->gotoCell(0, Field::Call);
    gui->typeCell(QStringLiteral("ua3bbb"));
    QVERIFY(w->table().post());
    gui->gotoCell(1, Field::Call);
    gui->typeCell(QStringLiteral("dl2xx"));
    QVERIFY(w->table().post());
    // One step undone, so that the log has something to redo as well.
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->table().record(1).text(Field::Call), QStringLiteral("DL1ABC"));
    QCOMPARE(undoText(), QStringLiteral("&Undo edit of Call in QSO 1"));
    QCOMPARE(redoText(), QStringLiteral("&Redo edit of Call in QSO 2"));
    // At this point the log has a step in each direction, so a key that slipped past the open cell
    // would change these counts or one of the first two calls.
    const int steps = w->document().history().undoCount();

    gui->gotoCell(2, Field::Cnty);
    // Typed without committing, which leaves the editor open and focused for the lines that
    // follow. The text is put in capitals on the way in.
    gui->type(QStringLiteral("tula"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QVERIFY(w->grid().isEditing());
    QCOMPARE(editor->text(), QStringLiteral("TULA"));
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    // QLineEdit joins letters typed in a row into one step, so a single Ctrl+Z takes back the
    // whole word.
    QVERIFY(editor->text().isEmpty());
    QVERIFY(w->grid().isEditing());
    gui->key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("TULA"));
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    // The word is undone once more so that the second redo key has something to bring back in the
    // cell.
    gui->key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->text(), QStringLiteral("TULA"));
    // The log did not move, either way.
    QCOMPARE(w->table().record(0).text(Field::Call), QStringLiteral("UA3BBB"));
    QCOMPARE(w->table().record(1).text(Field::Call), QStringLiteral("DL1ABC"));
    QCOMPARE(w->document().history().undoCount(), steps);
    QCOMPARE(w->document().history().redoCount(), 1);

    // Closed with Escape, the cell leaves nothing behind; Ctrl+Z is the log's again.
    gui->key(Qt::Key_Escape);
    QVERIFY(!w->grid().isEditing());
    QVERIFY(!w->table().isPending());
    // The same key that worked on the cell's text now takes back the edit of QSO 1, which had
    // waited untouched in the history.
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->table().record(0).text(Field::Call), QStringLiteral("UA3AAA"));
    QVERIFY(prompts.errors().isEmpty());
}

// Typing that has not been posted is undone before any step of the log, and only after a question.
// "No" keeps the pending record as it is, "Yes" drops it, and the next Ctrl+Z reaches the edit
// posted earlier.
void UndoTest::undoWhileAQsoIsTypedDropsTheTypingAfterAsking()
{
    dropFreshRecord();
    gui->gotoCell(1, Field::Call);
    gui->typeCell(QStringLiteral("dl2xx"));
    QVERIFY(w->table().post());
    // QSO 6 typed into, its call committed: the typing is the latest change.
    startNextRecord();
    // Cleared so that the list of questions compared below holds the one asked by Ctrl+Z and
    // nothing older.
    prompts.clear();
    gui->gotoCell(5, Field::Call);
    gui->typeCell(QStringLiteral("ok2new"));
    QVERIFY(w->table().isPending() && w->table().isModified());
    // The caption names the typing although the edit of QSO 2 is also waiting, because it tells
    // what the next Ctrl+Z will do.
    QCOMPARE(undoText(), QStringLiteral("&Undo typing of QSO 6"));
    QVERIFY(!w->action(QStringLiteral("aRedo"))->isEnabled());

    prompts.answerNo(); // keep the QSO after all
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(prompts.questions(), QStringList { w->messages().message("msgCancelEdit") });
    QVERIFY(w->table().isPending());
    QCOMPARE(w->table().text(Field::Call), QStringLiteral("OK2NEW"));

    prompts.answerYes();
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!w->table().isPending());
    // The dropped record was never posted, so the log still has its five QSOs.
    QCOMPARE(w->table().recordCount(), 5);
    QCOMPARE(undoText(), QStringLiteral("&Undo edit of Call in QSO 2"));
    // The next Ctrl+Z is the log's.
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->table().record(1).text(Field::Call), QStringLiteral("DL1ABC"));
}

void UndoTest::theTitleShowsTheUnsavedMark()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vhf.csv"));
    // The choice is queued before Save As is triggered, since the file dialog is answered inside
    // the trigger.
    dialogs.choose(path);
    dropFreshRecord();
    w->action(QStringLiteral("aSaveAs"))->trigger();
    // The five posts had never been saved; the title is compared from this clean state onwards.
    QVERIFY(!w->document().isModified());
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("vhf.csv")));
    QVERIFY(!w->isWindowModified());

    QVERIFY(w->table().moveTo(0));
    w->grid().clearSelection();
    prompts.answerYes();
    gui->key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("vhf.csv"), true));
    w->action(QStringLiteral("aSaveFile"))->trigger();
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("vhf.csv")));
    // An undo is a change like any other: unsaved again, and a save keeps the steps.
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    // The log again holds the five QSOs it began with, but the file was saved with four, so the
    // mark has to return.
    QCOMPARE(calls().size(), 5);
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("vhf.csv"), true));
    QVERIFY(w->isWindowModified());
}

// The log is saved with four QSOs and read back, which makes the count tell the cases apart: if
// the delete could still be undone after the open, Ctrl+Z would make it five.
void UndoTest::newAndOpenStartWithoutSteps()
{
    dropFreshRecord();
    QVERIFY(w->table().moveTo(0));
    w->grid().clearSelection();
    prompts.answerYes();
    gui->key(Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(w->action(QStringLiteral("aUndo"))->isEnabled());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("four.csv"));
    dialogs.choose(path);
    w->action(QStringLiteral("aSaveAs"))->trigger();
    QVERIFY2(w->action(QStringLiteral("aUndo"))->isEnabled(), "a save keeps the steps");

    dialogs.choose(path);
    w->action(QStringLiteral("aOpenFile"))->trigger();
    QCOMPARE(calls().size(), 4);
    QVERIFY(!w->action(QStringLiteral("aUndo"))->isEnabled());
    // Pressed although the action is disabled, to show that the key finds no other way to the old
    // steps.
    gui->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(calls().size(), 4);

    QVERIFY(w->table().moveTo(0));
    // The delete gives the opened log a step for New to drop and an unsaved change for it to ask
    // about.
    prompts.answerYes();
    gui->key(Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(w->action(QStringLiteral("aUndo"))->isEnabled());
    prompts.answerYes(); // new log
    prompts.answerNo(); // not saved first
    w->action(QStringLiteral("aNewFile"))->trigger();
    QVERIFY(!w->action(QStringLiteral("aUndo"))->isEnabled());
    QVERIFY(!w->action(QStringLiteral("aRedo"))->isEnabled());
    // With the history empty the caption also loses its description, so no text from the previous
    // log remains in the menu.
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
