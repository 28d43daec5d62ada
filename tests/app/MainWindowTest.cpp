/*
 * Drives the main window with keys, clicks and actions and checks what the grid, the table behind
 * it and the scripted prompts then hold. Qt Test runs init() before and cleanup() after each test
 * function or data row, so each one meets a new window on a new temporary settings folder. The
 * window starts with one pending record, so tests can type into it at once. Where a command asks a
 * question, the answer is queued in prompts before the key or action that leads to the question;
 * afterwards the test compares the recorded questions or errors and the remaining calls.
 */
#include "IniFile.h"
#include "MainWindowFixture.h"
#include "MessageLabels.h"
#include "MsgDlgConfirm.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <memory>

// QObject has to stay the first base, as moc requires. The fixture is a private base, so its
// window, prompts and driver are used here as own members and not offered outside.
class MainWindowTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void titleCarriesTheVersion();
    void gridShowsTheFourteenColumnsInOrder();
    void hiddenComponentsExistWithTheirNames();
    void menusAndToolbarHoldTheCommands();
    void startsWithOnePendingRecord();
    void typedCallIsStoredInCapitals();
    void postRefusesAnEmptyRequiredColumn();
    void typedQsoIsPosted();
    void deleteAsksAndHonoursNo();
    void deleteRemovesTheCurrentRecord();
    void deleteRemovesExactlyTheSelectedRows();
    void deleteIsDisabledWhileARecordIsPending();
    void insertKeyInsertsBeforeTheCurrentRow();
    void downFromTheLastRowAppends();
    void anErrorInACommandIsShownAndTheProgramGoesOn();
    void aboutOpensTheMakersPage();
    void cornerMenuChoosesColumnsAndSelectsAll();
    void pickListsOfferTheListsAndTakeAnyText_data();
    void pickListsOfferTheListsAndTakeAnyText();

private:
    void addPosted(const QString& call);
    QStringList calls() const;

    // Holds on to the window's model, so it has to be gone before the window is.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Set once, before any window exists, so that number and date handling based on the default
// QLocale does not depend on the machine.
void MainWindowTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

void MainWindowTest::init()
{
    // On failure QVERIFY leaves init() at once, so the lines below never use a null w, and Qt Test
    // does not run the test function.
    QVERIFY(createWindow());
    // Attached before the window is shown, so changes of the model during the start are checked as
    // well. In QtTest mode a breach of the item model rules counts as a failure of the test that
    // is running.
    tester = std::make_unique<QAbstractItemModelTester>(
        &w->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    showWindow();
}

void MainWindowTest::cleanup()
{
    tester.reset();
    destroyWindow();
}

// Fills a record that is already pending instead of opening a second one:
// insertKeyInsertsBeforeTheCurrentRow() calls it on the inserted row and relies on that.
void MainWindowTest::addPosted(const QString& call) { gui->postQso(call); }

QStringList MainWindowTest::calls() const { return gui->calls(); }

void MainWindowTest::titleCarriesTheVersion()
{
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                 .match(buildVersion())
                 .hasMatch(),
        qPrintable(buildVersion()));
    QCOMPARE(shownTitle(*w), titleFor());
    // Only the last part of the path goes into the title, while the document keeps the whole path;
    // the space in the name must survive in both.
    w->SetCurrentFileName(QStringLiteral("/home/op/logs/field day.csv"));
    QCOMPARE(shownTitle(*w), titleFor(QStringLiteral("field day.csv")));
    QCOMPARE(w->document().sCurrentFileName(), QStringLiteral("/home/op/logs/field day.csv"));
}

void MainWindowTest::gridShowsTheFourteenColumnsInOrder()
{
    // Titles from the language file the first start created: the hidden grid gave it a key for
    // every column but the own call, which shows "ERROR" until a translator adds it.
    const QStringList expected { "LOG_CALL", "LOG_RST_RCVD", "LOG_RST_SENT", "LOG_GRIDSQUARE",
        "LOG_BAND", "LOG_MODE", "LOG_TIME", "LOG_CNTY", "LOG_NUMBER_SENT", "LOG_NUMBER_RCVD",
        "LOG_DATE", "LOG_NUMBER_ADD_SENT", "LOG_NUMBER_ADD_RCVD", "ERROR" };
    LogGrid& g = w->grid();
    QCOMPARE(g.objectName(), QStringLiteral("dbgLog"));
    QCOMPARE(g.model()->columnCount(), 14);
    // Columns are counted in the model's order. Dragging a header section changes only the visual
    // order, so this check would hold after a move too.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(g.model()->headerData(i, Qt::Horizontal).toString(), expected[i]);
    QCOMPARE(g.columnWidth(0), 98);
    QVERIFY(g.horizontalHeader()->sectionsMovable());
    QCOMPARE(g.selectionMode(), QAbstractItemView::ExtendedSelection);
}

void MainWindowTest::hiddenComponentsExistWithTheirNames()
{
    // In a new settings folder the text of each of these labels is its own name. The prompts show
    // these texts, which is why other tests expect questions such as msgDeleteRecord.
    for (const char* name : { "msgDateError", "msgTimeError", "msgCancelEdit", "msgFieldError",
             "msgNewFile", "msgSaveChanges", "msgExit", "msgDeleteRecord", "msgBandError",
             "msgModeError", "lbAllGridVisibleColumns" }) {
        auto* label = w->findChild<QLabel*>(QString::fromLatin1(name));
        // Checked before the label is used, and the name is printed so that a failure tells which
        // turn of the loop it was.
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString::fromLatin1(name));
        QVERIFY(!label->isVisible());
    }
    // The exception to the rule above: this label is empty, and so is the caption of the corner
    // menu's second entry, which cornerMenuChoosesColumnsAndSelectsAll() checks.
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lbAllGridSelectAll"))->text(), QString());

    const QTableView* hidden = w->findChild<QTableView*>(QStringLiteral("dbgLog1"));
    QVERIFY(hidden);
    QVERIFY(!hidden->isVisible());
    // The same thirteen keys as in the visible grid, in another order and without the own call,
    // the visible grid's fourteenth column.
    const QStringList expected { "LOG_DATE", "LOG_TIME", "LOG_BAND", "LOG_MODE", "LOG_CALL",
        "LOG_RST_RCVD", "LOG_NUMBER_RCVD", "LOG_RST_SENT", "LOG_NUMBER_SENT", "LOG_GRIDSQUARE",
        "LOG_CNTY", "LOG_NUMBER_ADD_RCVD", "LOG_NUMBER_ADD_SENT" };
    QCOMPARE(hidden->model()->columnCount(), 13);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(hidden->model()->headerData(i, Qt::Horizontal).toString(), expected[i]);

    // The dialog is reached through the forms, not searched for below the window. Its parts are
    // looked up as plain widgets, so their names are checked but not their types.
    TMsgDlgConfirm& confirm = forms->confirmDialog();
    QCOMPARE(confirm.objectName(), QStringLiteral("MsgDlgConfirm"));
    QVERIFY(!confirm.isVisible());
    for (const char* name : { "Image1", "lMsg", "btnOk", "btnCancel" })
        QVERIFY2(confirm.findChild<QWidget*>(QString::fromLatin1(name)), name);
}

void MainWindowTest::menusAndToolbarHoldTheCommands()
{
    QCOMPARE(w->menuBar()->objectName(), QStringLiteral("mmMain"));
    QMenu* file = w->menuBar()->findChild<QMenu*>(QStringLiteral("miFile"));
    QVERIFY(file);
    QStringList items;
    // Turns the menu into a list of names that can be compared in one step: a separator becomes
    // "-", and an entry that opens a submenu goes by the name of that menu, as miExport does.
    for (QAction* a : file->actions())
        items << (a->isSeparator() ? QStringLiteral("-")
                : a->menu()        ? a->menu()->objectName()
                                   : a->objectName());
    QCOMPARE(items,
        (QStringList { "aNewFile", "aOpenFile", "aSaveFile", "aSaveAs", "-", "aImportADIF",
            "miExport", "aCheckLog", "-", "aOptions", "-", "aExit" }));
    QVERIFY(w->findChild<QAction*>(QStringLiteral("miAbout")));

    QToolBar* bar = w->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QVERIFY(bar);
    QStringList buttons;
    // A toolbar has a widget for ordinary actions too, namely their tool buttons, so a widget
    // alone does not mark the export button; its name has to be compared.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            buttons << QStringLiteral("-");
        else if (QWidget* widget = bar->widgetForAction(a);
                 widget && widget->objectName() == u"tbExport")
            buttons << QStringLiteral("export");
        else
            buttons << a->objectName();
    }
    QCOMPARE(buttons,
        (QStringList { "aNewFile", "aOpenFile", "aSaveFile", "-", "aNewRecord", "aDeleteRecord",
            "-", "aPostRecord", "aCancelRecord", "-", "export", "-", "aShowMap" }));
    // The delete tests press this key combination, so they fail along with this line if the
    // shortcut changes.
    QCOMPARE(w->action(QStringLiteral("aDeleteRecord"))->shortcut(),
        QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void MainWindowTest::startsWithOnePendingRecord()
{
    WorkingTable& t = w->table();
    QCOMPARE(t.state(), WorkingTable::State::Insert);
    // A pending record takes up a row of the grid but is not yet a record of the log: one row, no
    // records.
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(t.recordCount(), 0);
    QCOMPARE(t.text(Field::RstRcvd), QStringLiteral("599"));
    QCOMPARE(t.text(Field::RstSent), QStringLiteral("599"));
    QVERIFY(w->action(QStringLiteral("aPostRecord"))->isEnabled());
    QVERIFY(w->action(QStringLiteral("aCancelRecord"))->isEnabled());
    QVERIFY(!w->action(QStringLiteral("aNewRecord"))->isEnabled());
    QCOMPARE(gui->currentField(), Field::Call);
}

void MainWindowTest::typedCallIsStoredInCapitals()
{
    // A driver of this test's own on the same window; inside this function it hides the fixture's
    // gui.
    GuiDriver gui(*w);
    gui.type(QStringLiteral("ua3abc"));
    // Typing alone leaves the cell editor open. Enter stores the text and closes it, so the cell
    // is read only after that.
    QVERIFY(w->grid().isEditing());
    gui.enter();
    QCOMPARE(gui.cell(0, Field::Call), QStringLiteral("UA3ABC"));
}

void MainWindowTest::postRefusesAnEmptyRequiredColumn()
{
    GuiDriver gui(*w);
    gui.typeCell(QStringLiteral("ua3abc"));
    w->action(QStringLiteral("aPostRecord"))->trigger();
    // Only the call was given, so the first required column found empty is the band. The message
    // is the label's text, a space and the column's title; the record stays pending and the cursor
    // moves to the column at fault.
    QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgFieldError LOG_BAND") });
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    QCOMPARE(gui.currentField(), Field::Band);
}

void MainWindowTest::typedQsoIsPosted()
{
    GuiDriver gui(*w);
    gui.typeCell(QStringLiteral("ua3abc"));
    gui.gotoCell(0, Field::Band);
    gui.typeCell(QStringLiteral("144"));
    gui.gotoCell(0, Field::Mode);
    gui.typeCell(QStringLiteral("cw"));
    gui.gotoCell(0, Field::Time);
    gui.typeCell(QStringLiteral("1234"));
    w->action(QStringLiteral("aPostRecord"))->trigger();
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(u'|')));
    QCOMPARE(w->table().recordCount(), 1);
    const QsoRecord& r = w->table().record(0);
    // What was typed is stored in its settled form: ua3abc as UA3ABC, cw as CW, 1234 as 12:34,
    // while 144 stays as it is.
    QCOMPARE(r.text(Field::Call), QStringLiteral("UA3ABC"));
    QCOMPARE(r.text(Field::Band), QStringLiteral("144"));
    QCOMPARE(r.text(Field::Mode), QStringLiteral("CW"));
    QCOMPARE(r.text(Field::Time), QStringLiteral("12:34"));
    QVERIFY(w->action(QStringLiteral("aNewRecord"))->isEnabled());
    QVERIFY(w->action(QStringLiteral("aDeleteRecord"))->isEnabled());
}

void MainWindowTest::deleteAsksAndHonoursNo()
{
    addPosted(QStringLiteral("A"));
    addPosted(QStringLiteral("B"));
    prompts.answerNo();
    gui->key(Qt::Key_Delete, Qt::ControlModifier);
    // The list holds one entry, so the question was asked exactly once.
    QCOMPARE(prompts.questions(), QStringList { QStringLiteral("msgDeleteRecord") });
    QCOMPARE(calls(), (QStringList { "A", "B" }));
}

void MainWindowTest::deleteRemovesTheCurrentRecord()
{
    for (const char* c : { "A", "B", "C" })
        addPosted(QString::fromLatin1(c));
    GuiDriver gui(*w);
    w->grid().clearSelection();
    QVERIFY(w->table().moveTo(1));
    // With nothing selected, the delete falls on the current record: row 1 of A, B, C, which is B.
    // Clearing again after the move keeps a selection made by the move from deciding the outcome.
    w->grid().clearSelection();
    prompts.answerYes();
    gui.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(calls(), (QStringList { "A", "C" }));
}

void MainWindowTest::deleteRemovesExactlyTheSelectedRows()
{
    for (const char* c : { "A", "B", "C", "D", "E" })
        addPosted(QString::fromLatin1(c));
    LogGrid& g = w->grid();
    // Ctrl+click on the row indicators selects rows 0, 2 and 4.
    const QHeaderView* rows = g.verticalHeader();
    // A point in the header viewport's coordinates, scrolling included. With a header 20 wide and
    // unscrolled rows 30 high, row 2 gives (10, 60 + 15).
    auto middleOf = [rows](int row) {
        return QPoint(
            rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
    };
    // Mouse events of a header are handled on its viewport. The first click has no modifier and so
    // starts a new selection; the Ctrl+clicks add to it.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, middleOf(0));
    for (int row : { 2, 4 })
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ControlModifier, middleOf(row));
    QCOMPARE(g.selectionModel()->selectedRows().size(), 3);
    prompts.answerYes();
    w->action(QStringLiteral("aDeleteRecord"))->trigger();
    // The gaps matter: were A removed first and the old row numbers still used, row 2 would then
    // be D and the wrong record would go.
    QCOMPARE(calls(), (QStringList { "B", "D" }));
    QVERIFY(!g.selectionModel()->hasSelection());
}

void MainWindowTest::deleteIsDisabledWhileARecordIsPending()
{
    addPosted(QStringLiteral("A"));
    QVERIFY(w->table().append());
    QVERIFY(!w->action(QStringLiteral("aDeleteRecord"))->isEnabled());
    // The shortcut of a disabled action does not fire, so no question appears and no answer is
    // queued for one. The count stays at 1 because the pending record is not part of it.
    gui->key(Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(prompts.questions().isEmpty());
    QCOMPARE(w->table().recordCount(), 1);
}

void MainWindowTest::insertKeyInsertsBeforeTheCurrentRow()
{
    addPosted(QStringLiteral("A"));
    addPosted(QStringLiteral("C"));
    // Row 1 is C. The inserted record takes over row 1 and C moves down to row 2. The table and
    // the grid each have a current row, and both must follow.
    QVERIFY(w->table().moveTo(1));
    GuiDriver gui(*w);
    gui.key(Qt::Key_Insert);
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    QCOMPARE(w->table().currentRow(), 1);
    QCOMPARE(w->grid().currentIndex().row(), 1);
    gui.typeCell(QStringLiteral("b"));
    addPosted(QStringLiteral("B"));
    QCOMPARE(calls(), (QStringList { "A", "B", "C" }));
}

void MainWindowTest::downFromTheLastRowAppends()
{
    addPosted(QStringLiteral("A"));
    // With one record, row 0 is also the last row, so Down has nowhere to go and opens a pending
    // record as row 1.
    QVERIFY(w->table().moveTo(0));
    gui->key(Qt::Key_Down);
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    QCOMPARE(w->table().rowCount(), 2);
    QCOMPARE(w->grid().currentIndex().row(), 1);
}

void MainWindowTest::anErrorInACommandIsShownAndTheProgramGoesOn()
{
    // The exception must end inside runCommand(), with its text shown unchanged; if it got out,
    // the test function would be left by it.
    w->runCommand([] { throw std::runtime_error("Cannot open file \"x.csv\". No such file"); });
    QCOMPARE(prompts.errors(),
        QStringList { QStringLiteral("Cannot open file \"x.csv\". No such file") });
    QVERIFY(w->isVisible());
}

void MainWindowTest::aboutOpensTheMakersPage()
{
    QAction* about = w->findChild<QAction*>(QStringLiteral("miAbout"));
    about->trigger();
    QCOMPARE(prompts.texts(), QStringList { QStringLiteral("Scriblog ") + buildVersion() });
    // Written between two triggers of the same window, so the setting must take effect without a
    // restart. The single address expected below also shows that the first trigger opened none.
    w->appStorage().writeString(QStringLiteral("Program"), QStringLiteral("AboutUrl"),
        QStringLiteral("https://example.org/scriblog"));
    about->trigger();
    QCOMPARE(desktop.urls, QList<QUrl> { QUrl(QStringLiteral("https://example.org/scriblog")) });
}

void MainWindowTest::cornerMenuChoosesColumnsAndSelectsAll()
{
    for (const char* c : { "A", "B", "C" })
        addPosted(QString::fromLatin1(c));
    LogGrid& g = w->grid();
    QMenu* menu = g.cornerMenu();
    QCOMPARE(menu->actions().size(), 2);
    QMenu* columns = menu->actions()[0]->menu();
    QVERIFY(columns);
    // The captions come from the two hidden labels.
    QCOMPARE(columns->title(), QStringLiteral("lbAllGridVisibleColumns"));
    QCOMPARE(menu->actions()[1]->text(), QString());

    // The menu is never popped up here, so the signal it would send is sent by hand before its
    // entries are read.
    Q_EMIT columns->aboutToShow();
    QCOMPARE(columns->actions().size(), 14);
    // Entries follow the grid's column order counted from 0, which puts LOG_CNTY at 7. Triggering
    // the checked entry unchecks it and hides the column.
    QAction* cnty = columns->actions()[7];
    QCOMPARE(cnty->text(), QStringLiteral("LOG_CNTY"));
    QVERIFY(cnty->isChecked());
    cnty->trigger();
    QVERIFY(g.isColumnHidden(g.logicalColumn(Field::Cnty)));

    menu->actions()[1]->trigger();
    QCOMPARE(g.selectionModel()->selectedRows().size(), 3);
}

void MainWindowTest::pickListsOfferTheListsAndTakeAnyText_data()
{
    // The enum travels as a plain int and is cast back in the test, so it needs no registration as
    // a meta type.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("band") << int(Field::Band) << 13 << "1.8"
                          << "1300"
                          << "433"
                          << "433";
    QTest::newRow("mode") << int(Field::Mode) << 71 << "AM"
                          << "WSPR"
                          << "psk2k"
                          << "PSK2K";
}

void MainWindowTest::pickListsOfferTheListsAndTakeAnyText()
{
    QFETCH(int, field);
    QFETCH(int, items);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    GuiDriver gui(*w);
    gui.gotoCell(0, Field(field));
    gui.key(Qt::Key_F2);
    // For a cell being edited, indexWidget() returns its editor. Any other kind of editor makes
    // the cast null, and the check below ends the test.
    auto* combo = qobject_cast<QComboBox*>(w->grid().indexWidget(w->grid().currentIndex()));
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), items);
    QCOMPARE(combo->itemText(0), first);
    QCOMPARE(combo->itemText(items - 1), last);
    gui.type(typed);
    gui.enter();
    // Read from the pending record: Enter has stored the cell, but nothing is posted.
    QCOMPARE(w->table().text(Field(field)), stored);
}

// Supplies main() with an application object. The .moc file has to be included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
