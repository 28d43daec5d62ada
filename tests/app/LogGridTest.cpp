/*
 * Drives the main window's log grid with synthetic keys and clicks, then checks the outcome in
 * three places: the working table's records, the grid's own cursor and selection, and the prompts
 * that were recorded. Each test function takes its cases from the slot of the same name ending in
 * _data, and init and cleanup run around each case, so every case starts from a fresh window. Most
 * tests first post a few records through addPosted, which leaves the cursor on the last one. A
 * test that expects a question has to set the answer before the key that raises it.
 */
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <memory>

// The grid under the keyboard and the mouse: pick-list cells, the highlight after a refused
// move, what Delete removes, and hiding the column the cursor stands in.
class LogGridTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these private slots by name: initTestCase runs once before all tests, init and
    // cleanup around every data row.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with its _data slot by name alone, so renaming one without the other
    // leaves QFETCH with no data to fetch.
    void typingIntoAPrefilledPickListReplacesIt_data();
    void typingIntoAPrefilledPickListReplacesIt();
    void upAndDownLeaveAPickListCell_data();
    void upAndDownLeaveAPickListCell();
    void altDownOrF4OpensThePickList_data();
    void altDownOrF4OpensThePickList();
    void aRefusedMoveKeepsTheHighlightOnTheCursorsRow_data();
    void aRefusedMoveKeepsTheHighlightOnTheCursorsRow();
    void deleteAfterARefusedMoveRemovesTheRecordUnderTheCursor_data();
    void deleteAfterARefusedMoveRemovesTheRecordUnderTheCursor();
    void deleteRemovesTheRowsTheUserSelected_data();
    void deleteRemovesTheRowsTheUserSelected();
    void hidingTheCursorsColumnMovesTheCursorToAVisibleOne_data();
    void hidingTheCursorsColumnMovesTheCursorToAVisibleOne();

private:
    // Posted records with these calls; the cursor rests on the last, nothing pending.
    void addPosted(const QStringList& calls);
    QStringList calls() const;
    QPoint cellCentre(int row, Field field) const;
    void click(int row, Field field, Qt::KeyboardModifiers mods = Qt::NoModifier);
    QList<int> highlightedRows() const;
};

void LogGridTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

void LogGridTest::init()
{
    // QVERIFY returns from init on failure, so showWindow is never reached without a window.
    QVERIFY(createWindow());
    showWindow();
}

void LogGridTest::cleanup() { destroyWindow(); }

void LogGridTest::addPosted(const QStringList& calls)
{
    // The bands are handed out in turn and wrap after five: the first record gets 14, the second
    // 21, a sixth would get 14 again. Tests rely on this order, for instance on row 1 holding band
    // 21.
    const QStringList bands { "14", "21", "28", "144", "430" };
    for (int i = 0; i < calls.size(); ++i)
        gui->postQso(calls[i], bands[i % bands.size()]);
}

QStringList LogGridTest::calls() const { return gui->calls(); }

QPoint LogGridTest::cellCentre(int row, Field field) const
{
    LogGrid& g = w->grid();
    // visualRect answers in viewport coordinates, which is why click sends its event to the
    // viewport and not to the grid itself. Nothing scrolls here, so the cell must already be in
    // view.
    return g.visualRect(w->model().index(row, g.logicalColumn(field))).center();
}

void LogGridTest::click(int row, Field field, Qt::KeyboardModifiers mods)
{
    LogGrid& g = w->grid();
    g.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, mods, cellCentre(row, field));
}

QList<int> LogGridTest::highlightedRows() const
{
    QList<int> rows;
    // selectedRows reports only rows selected across all their columns, so a single highlighted
    // cell would not count.
    for (const QModelIndex& index : w->grid().selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no row order; sorting lets the result be compared with a plain
    // list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LogGridTest::typingIntoAPrefilledPickListReplacesIt_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("band 14 then 432") << int(Field::Band) << "432"
                                      << "432";
    QTest::newRow("mode CW then ssb") << int(Field::Mode) << "ssb"
                                      << "SSB";
}

void LogGridTest::typingIntoAPrefilledPickListReplacesIt()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    addPosted({ QStringLiteral("A") });
    w->aNewRecordExecute(); // pre-filled with band 14 and mode CW
    // Makes sure the cell really is filled beforehand; typing into an empty one would prove
    // nothing about replacing. Were the text appended instead, band 14 would end up as 14432.
    QCOMPARE(w->table().text(Field::Band), QStringLiteral("14"));
    gui->gotoCell(1, Field(field));
    gui->type(typed);
    gui->enter();
    QCOMPARE(w->table().rowText(1, Field(field)), stored);
}

void LogGridTest::upAndDownLeaveAPickListCell_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed"); // empty: the cell is opened with F2
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("stored");
    QTest::newRow("call, Down") << int(Field::Call) << int(Qt::Key_Down) << "" << 2 << "B";
    // Row 1 is B on band 21. Down must end on row 2 with B still on 21, which shows that the key
    // left the cell instead of stepping through the pick list.
    QTest::newRow("band, Down") << int(Field::Band) << int(Qt::Key_Down) << "" << 2 << "21";
    QTest::newRow("band, Up") << int(Field::Band) << int(Qt::Key_Up) << "" << 0 << "21";
    QTest::newRow("band typed, Down") << int(Field::Band) << int(Qt::Key_Down) << "7" << 2 << "7";
    QTest::newRow("mode typed, Up") << int(Field::Mode) << int(Qt::Key_Up) << "fm" << 0 << "FM";
}

void LogGridTest::upAndDownLeaveAPickListCell()
{
    QFETCH(int, field);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(QString, stored);
    addPosted({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    gui->gotoCell(1, Field(field));
    if (typed.isEmpty())
        gui->key(Qt::Key_F2);
    else
        gui->type(typed);
    // Typing opens the editor just as F2 does. Without an open editor the arrow would be an
    // ordinary grid move and the case would test nothing.
    QVERIFY(w->grid().isEditing());
    gui->key(Qt::Key(key));
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(w->table().currentRow(), row);
    QCOMPARE(w->grid().currentIndex().row(), row);
    QCOMPARE(gui->currentField(), Field(field));
    QVERIFY(!w->grid().isEditing());
    // Read from row 1, the row that was left, while the cursor is already on row 2 or 0.
    QCOMPARE(w->table().rowText(1, Field(field)), stored);
    // Leaving the row has also posted the edit.
    QVERIFY(!w->table().isPending());
}

void LogGridTest::altDownOrF4OpensThePickList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
}

void LogGridTest::altDownOrF4OpensThePickList()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    // The second record gives a plain Down somewhere to go, so the later check for row 0 can tell
    // whether Alt+Down was mistaken for a move.
    addPosted({ QStringLiteral("A"), QStringLiteral("B") });
    gui->gotoCell(0, Field::Band);
    gui->key(Qt::Key_F2);
    // While a cell is being edited, indexWidget returns its editor; the cast gives null if that
    // editor is not a combo box.
    auto* combo = qobject_cast<QComboBox*>(w->grid().indexWidget(w->grid().currentIndex()));
    QVERIFY(combo);
    gui->key(Qt::Key(key), Qt::KeyboardModifiers(mods));
    QTRY_VERIFY(combo->view()->isVisible());
    QCOMPARE(w->table().currentRow(), 0);
    // Closed here so that no popup is still open when cleanup destroys the window.
    combo->hidePopup();
}

void LogGridTest::aRefusedMoveKeepsTheHighlightOnTheCursorsRow_data()
{
    QTest::addColumn<bool>("badDate"); // else: a new record without a call
    QTest::addColumn<QString>("message");
    QTest::newRow("typed new record lacking its call") << false << "msgFieldError LOG_CALL";
    QTest::newRow("date that does not exist") << true << "msgDateError";
}

void LogGridTest::aRefusedMoveKeepsTheHighlightOnTheCursorsRow()
{
    QFETCH(bool, badDate);
    QFETCH(QString, message);
    addPosted({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    // The row the cursor must not leave: 1 for B with the bad date, 3 for the new record that
    // follows A, B and C.
    int stay = 1;
    if (badDate) {
        gui->gotoCell(1, Field::Date);
        // Day, month, year: 31 April 2012, and April has only 30 days.
        gui->type(QStringLiteral("31042012"));
    } else {
        // A record nobody typed into would be passed over; this one has its locator.
        w->aNewRecordExecute();
        w->table().setText(Field::GridSquare, QStringLiteral("KO85"));
        stay = 3;
    }
    click(0, Field::Call);
    // The whole list is compared, so a second message for the same click would fail as well.
    QCOMPARE(prompts.errors(), QStringList { message });
    QCOMPARE(w->table().currentRow(), stay);
    QCOMPARE(w->grid().currentIndex().row(), stay);
    // The click on row 0 may not leave its highlight there: the table, the grid's cursor and the
    // highlight must all name the same row.
    QCOMPARE(highlightedRows(), QList<int> { stay });
    // The highlight that follows the cursor does not count as rows picked by the user, so a later
    // Delete acts on the cursor's record.
    QVERIFY(w->grid().userSelectedRows().isEmpty());
}

void LogGridTest::deleteAfterARefusedMoveRemovesTheRecordUnderTheCursor_data()
{
    QTest::addColumn<bool>("badDate"); // else: a new record without a call
    QTest::addColumn<QStringList>("left");
    QTest::newRow("new record completed and posted") << false << QStringList { "A", "B", "C" };
    QTest::newRow("date abandoned with Escape") << true << QStringList { "A", "C" };
}

void LogGridTest::deleteAfterARefusedMoveRemovesTheRecordUnderTheCursor()
{
    QFETCH(bool, badDate);
    QFETCH(QStringList, left);
    addPosted({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    if (badDate) {
        gui->gotoCell(1, Field::Date);
        gui->type(QStringLiteral("31042012"));
        click(0, Field::Call);
        QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgDateError") });
        gui->key(Qt::Key_Escape); // the bad date is abandoned
    } else {
        w->aNewRecordExecute(); // band, mode pre-filled; call and time missing
        w->table().setText(Field::GridSquare, QStringLiteral("KO85"));
        click(0, Field::Call);
        QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgFieldError LOG_CALL") });
        QCOMPARE(gui->currentField(), Field::Call);
        gui->typeCell(QStringLiteral("ua3abc"));
        // The limit of five cells keeps the loop from running forever if the cursor never reaches
        // the time.
        for (int cell = 0; cell < 5 && gui->currentField() != Field::Time; ++cell)
            gui->enter(); // on over the filled cells
        gui->typeCell(QStringLiteral("1200"));
        w->action(QStringLiteral("aPostRecord"))->trigger();
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(calls(), (QStringList { "A", "B", "C", "UA3ABC" }));
        QCOMPARE(w->table().currentRow(), 3);
    }
    QVERIFY(!w->grid().isEditing());
    QVERIFY(!w->table().isPending());
    // Drops the refusal's message so that the list of questions below holds only the one about
    // deleting.
    prompts.clear();
    prompts.answerYes();
    gui->key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(prompts.questions(), QStringList { QStringLiteral("msgDeleteRecord") });
    QCOMPARE(calls(), left);
}

void LogGridTest::deleteRemovesTheRowsTheUserSelected_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QStringList>("left");
    // The records are A to E in rows 0 to 4. A click on row 3 removes D, Ctrl-clicks on 0 and 2
    // remove A and C, and a Shift-click from 1 to 3 removes B, C and D.
    QTest::newRow("plain click") << "click" << QStringList { "A", "B", "C", "E" };
    QTest::newRow("Ctrl-click") << "ctrl" << QStringList { "B", "D", "E" };
    QTest::newRow("Shift-click") << "shift" << QStringList { "A", "E" };
    QTest::newRow("Ctrl+A") << "all" << QStringList {};
    QTest::newRow("Ctrl-click, then a plain move")
        << "ctrl then down" << QStringList { "A", "B", "C", "E" };
}

void LogGridTest::deleteRemovesTheRowsTheUserSelected()
{
    QFETCH(QString, gesture);
    QFETCH(QStringList, left);
    addPosted({ "A", "B", "C", "D", "E" });
    if (gesture == u"click") {
        click(3, Field::Call);
    } else if (gesture.startsWith(u"ctrl")) {
        // Both Ctrl cases come through here; the longer one then moves down from row 2 to row 3,
        // so only D goes and A and C stay.
        click(0, Field::Call);
        click(2, Field::Call, Qt::ControlModifier);
        if (gesture.endsWith(u"down")) {
            gui->key(Qt::Key_Down); // a plain move from row 2 leaves only the cursor's row
        }
    } else if (gesture == u"shift") {
        click(1, Field::Call);
        click(3, Field::Call, Qt::ShiftModifier);
    } else {
        click(1, Field::Call);
        gui->key(Qt::Key_A, Qt::ControlModifier);
    }
    // Selecting alone must ask nothing; only Delete may prompt.
    QVERIFY(prompts.texts().isEmpty());
    prompts.answerYes();
    gui->key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(calls(), left);
    QVERIFY(w->grid().userSelectedRows().isEmpty());
}

void LogGridTest::hidingTheCursorsColumnMovesTheCursorToAVisibleOne_data()
{
    QTest::addColumn<int>("hidden");
    QTest::addColumn<int>("next");
    QTest::newRow("county: the next column") << int(Field::Cnty) << int(Field::NumberSent);
    QTest::newRow("own call, the last: the one before")
        << int(Field::MyCall) << int(Field::NumberAddRcvd);
}

void LogGridTest::hidingTheCursorsColumnMovesTheCursorToAVisibleOne()
{
    QFETCH(int, hidden);
    QFETCH(int, next);
    LogGrid& g = w->grid();
    gui->gotoCell(0, Field(hidden));
    // The corner button's menu, its column chooser, the column's entry: all by mouse.
    auto* corner = g.findChild<QAbstractButton*>();
    QVERIFY(corner);
    QTest::mouseClick(corner, Qt::LeftButton);
    // Popups may open and close with a delay, so these checks poll instead of looking once.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* chooser = menu->actions().value(0);
    // value(0) gives null for an empty menu, hence the test of the pointer before its submenu.
    QVERIFY(chooser && chooser->menu());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chooser).center());
    QTRY_VERIFY(chooser->menu()->isVisible());
    // The chooser lists the columns in the order the grid shows them.
    QMenu* columns = chooser->menu();
    // The entry is looked up by visual position, not by logical column, since the two differ once
    // columns are moved. Comparing the titles below confirms that the right entry was found.
    const int visual = g.horizontalHeader()->visualIndex(g.logicalColumn(Field(hidden)));
    QAction* entry = columns->actions().value(visual);
    QVERIFY(entry && entry->isChecked());
    QCOMPARE(entry->text(), w->model().columnTitle(Field(hidden)));
    QTest::mouseClick(columns, Qt::LeftButton, {}, columns->actionGeometry(entry).center());
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(g.isColumnHidden(g.logicalColumn(Field(hidden))));

    QCOMPARE(gui->currentField(), Field(next));
    QVERIFY(!g.isColumnHidden(g.currentIndex().column()));
    // Typing shows that the cursor's new cell really takes input: x must arrive there as X, and
    // the hidden field must stay empty.
    gui->type(QStringLiteral("x"));
    gui->key(Qt::Key_Tab);
    QCOMPARE(w->table().text(Field(next)), QStringLiteral("X"));
    QVERIFY(w->table().isFieldEmpty(Field(hidden)));
}

QTEST_MAIN(LogGridTest)
#include "LogGridTest.moc"
