/*
 * Types into the log grid with real key events and checks where the cursor goes, what reaches the
 * working table and which errors or questions come up. init() and cleanup() build and destroy a
 * window for each test; a test sets its entry switches after init() and before showWindow(), then
 * finds a new record waiting to be typed. Text goes from the open cell editor into the pending
 * record, and the record joins the log when it is posted. Messages appear here by name and
 * argument, as in "msgFieldError LOG_BAND", not in the words of a language file.
 */
#include "EntryFlowTest.h"

#include "EntryRules.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include <memory>

// Typed and stored dates are day first here, as in 01.06.2012, whatever the locale of the machine.
void EntryFlowTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

void EntryFlowTest::init()
{
    // Starts from the defaults again, so that a switch set by one test does not carry over into
    // the next.
    switches = EntrySwitches();
    QVERIFY(createWindow());
    w->rules().setOptions(switches);
}

void EntryFlowTest::cleanup() { destroyWindow(); }

void EntryFlowTest::skipFilledWalkJumpsOverTheReportsAndPostsAtTheEnd_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expectedCall");
    QTest::newRow("lower case") << "ua3abc"
                                << "UA3ABC";
    QTest::newRow("portable") << "dl1xyz/p"
                              << "DL1XYZ/P";
}

// With skip on, Enter passes over cells that already have a value: the pre-filled reports between
// call and locator are never visited. The serial number is visited because automatic numbering is
// off.
void EntryFlowTest::skipFilledWalkJumpsOverTheReportsAndPostsAtTheEnd()
{
    QFETCH(QString, call);
    QFETCH(QString, expectedCall);
    switches.skip = true;
    showWindow();
    QCOMPARE(gui->currentField(), Field::Call);
    gui->typeCell(call);
    QCOMPARE(gui->currentField(), Field::GridSquare);
    gui->typeCell(QStringLiteral("ko85ss"));
    QCOMPARE(gui->currentField(), Field::Band);
    gui->typeCell(QStringLiteral("144"));
    QCOMPARE(gui->currentField(), Field::Mode);
    gui->typeCell(QStringLiteral("cw"));
    QCOMPARE(gui->currentField(), Field::Time);
    gui->typeCell(QStringLiteral("1234"));
    QCOMPARE(gui->currentField(), Field::Cnty);
    for (Field f : { Field::Cnty, Field::NumberSent, Field::NumberRcvd }) {
        QCOMPARE(gui->currentField(), f);
        gui->enter();
    }
    QCOMPARE(gui->currentField(), Field::Date);
    gui->typeCell(QStringLiteral("01062012"));
    // Three columns are left after the date: the two additional numbers and the own call. Enter in
    // the last one posts the record.
    for (int i = 0; i < 3; ++i)
        gui->enter();
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().recordCount(), 1);
    const QsoRecord& r = w->table().record(0);
    QCOMPARE(r.text(Field::Call), expectedCall);
    QCOMPARE(r.text(Field::GridSquare), QStringLiteral("KO85SS"));
    QCOMPARE(r.text(Field::Time), QStringLiteral("12:34"));
    // QsoDate holds date and time in one value, so the time typed earlier has to be part of it.
    QCOMPARE(r.dateTime(Field::QsoDate)->days(),
        DateTime::fromDateAndTime(QDate(2012, 6, 1), QTime(12, 34)).days());
    // The next record is pre-filled and the cursor waits in the call column.
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    QCOMPARE(w->table().text(Field::Date), QStringLiteral("01.06.2012"));
    QCOMPARE(w->table().text(Field::Band), QStringLiteral("144"));
    QCOMPARE(gui->currentField(), Field::Call);
}

void EntryFlowTest::enterMovesOneColumnRightWithoutSkipFilled()
{
    showWindow();
    gui->typeCell(QStringLiteral("ua3abc"));
    QCOMPARE(gui->currentField(), Field::RstRcvd);
    gui->enter();
    QCOMPARE(gui->currentField(), Field::RstSent);
    // There are 14 columns counted from 0, so this is the last one, the own call.
    w->grid().setCurrentColumn(13);
    gui->enter(); // the last column posts: band, mode and time are still empty
    // Of the three missing values only the first in column order is reported, and the cursor is
    // taken to it.
    QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgFieldError LOG_BAND") });
    QCOMPARE(gui->currentField(), Field::Band);
}

void EntryFlowTest::prefillFollowsThePreviousMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rst");
    QTest::newRow("CW") << "CW"
                        << "599";
    QTest::newRow("SSB") << "SSB"
                         << "59";
    QTest::newRow("AM") << "AM"
                        << "59";
    QTest::newRow("FM") << "FM"
                        << "59";
    QTest::newRow("RTTY") << "RTTY"
                          << "599";
    QTest::newRow("typed lower case ssb") << "ssb"
                                          << "59";
}

// The values checked at the end are those of the new record after the posted one: it takes over
// band and mode, and its reports follow the mode, 59 for SSB, AM and FM and 599 for CW and RTTY.
void EntryFlowTest::prefillFollowsThePreviousMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, rst);
    switches.skip = true;
    showWindow();
    gui->typeCell(QStringLiteral("ua3abc"));
    gui->enter(); // locator left empty
    gui->typeCell(QStringLiteral("14"));
    gui->typeCell(mode);
    gui->typeCell(QStringLiteral("0905"));
    // Stops at the first message as well, since a refused post would otherwise keep the loop
    // running for good.
    while (w->table().recordCount() == 0 && prompts.texts().isEmpty())
        gui->enter();
    QCOMPARE(w->table().recordCount(), 1);
    QCOMPARE(w->table().text(Field::Mode), mode.toUpper());
    QCOMPARE(w->table().text(Field::RstRcvd), rst);
    QCOMPARE(w->table().text(Field::RstSent), rst);
    QCOMPARE(w->table().text(Field::Band), QStringLiteral("14"));
}

// The number offered is the count of posted records plus one: 1 in an empty log, 42 after the 41
// posted here. The records are set in the table directly; only the count matters.
void EntryFlowTest::serialNumberCountsTheLog()
{
    switches.autoNumber = true;
    showWindow();
    QCOMPARE(w->table().text(Field::NumberSent), QStringLiteral("1"));
    WorkingTable& t = w->table();
    for (int i = 0; i < 41; ++i) {
        t.setText(Field::Call, QStringLiteral("R%1").arg(i));
        t.setText(Field::Band, QStringLiteral("144"));
        t.setText(Field::Mode, QStringLiteral("CW"));
        t.setText(Field::Time, QStringLiteral("10:00"));
        QVERIFY(t.post());
        // The append after the last post leaves the 42nd record pending, and its number is the one
        // read below.
        QVERIFY(t.append());
    }
    QCOMPARE(t.recordCount(), 41);
    QCOMPARE(t.text(Field::NumberSent), QStringLiteral("42"));
}

void EntryFlowTest::typedTimesAreNormalisedOrRefused_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("blank 9 colon 05") << " 9:05"
                                      << "09:05";
    QTest::newRow("four digits") << "1234"
                                 << "12:34";
    QTest::newRow("midnight") << "0000"
                              << "00:00";
    QTest::newRow("24:00") << "2400"
                           << "";
    QTest::newRow("12:60") << "1260"
                           << "";
}

// A refused time keeps the cell open and stores nothing. An accepted one is stored as HH:mm: "
// 9:05" becomes 09:05 and "1234" becomes 12:34. 0000 is a valid time, 2400 is not.
void EntryFlowTest::typedTimesAreNormalisedOrRefused()
{
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    showWindow();
    gui->gotoCell(0, Field::Time);
    gui->typeCell(keys);
    if (stored.isEmpty()) {
        QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgTimeError") });
        QVERIFY(w->grid().isEditing());
        gui->key(Qt::Key_Tab); // Tab does not get past a refused text either
        // Enter brought the first error and Tab the second.
        QCOMPARE(prompts.errors().size(), 2);
        QVERIFY(w->grid().isEditing());
        QCOMPARE(gui->currentField(), Field::Time);
        QCOMPARE(w->table().text(Field::Time), QString());
        gui->key(Qt::Key_Escape); // abandon the edit
        QVERIFY(!w->grid().isEditing());
    } else {
        QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(u'|')));
        QCOMPARE(w->table().text(Field::Time), stored);
        // Tab commits a cell too and moves one column right.
        gui->type(QStringLiteral("ru"));
        gui->key(Qt::Key_Tab);
        QCOMPARE(w->table().text(Field::Cnty), QStringLiteral("RU"));
        QCOMPARE(gui->currentField(), Field::NumberSent);
    }
}

void EntryFlowTest::typedDatesAreReadOrRefused_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("stored"); // invalid: refused
    QTest::newRow("1 June 2012") << "01062012" << QDate(2012, 6, 1);
    QTest::newRow("29 February 2012") << "29022012" << QDate(2012, 2, 29);
    QTest::newRow("29 February 2013") << "29022013" << QDate();
    QTest::newRow("31 April") << "31042012" << QDate();
    QTest::newRow("1 January 1900") << "01011900" << QDate(1900, 1, 1);
    QTest::newRow("year 1850") << "19051850" << QDate();
    QTest::newRow("year 12") << "19050012" << QDate();
    QTest::newRow("year 4500") << "19054500" << QDate();
}

// Eight digits are read as day, month and year. A date missing from the calendar is refused, such
// as 29 February in 2013, which is no leap year, and so is a year too far off: 1900 is taken, 1850
// and 4500 are not.
void EntryFlowTest::typedDatesAreReadOrRefused()
{
    QFETCH(QString, keys);
    QFETCH(QDate, stored);
    showWindow();
    gui->gotoCell(0, Field::Date);
    gui->typeCell(keys);
    if (!stored.isValid()) {
        QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgDateError") });
        QVERIFY(w->grid().isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // The editor shows the date with dots between its parts; they are removed to compare it
        // with the bare digits typed.
        QCOMPARE(editor->text().remove(u'.'), keys); // what was typed stays
        QVERIFY(isNull(w->table().value(Field::Date)));
    } else {
        QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(u'|')));
        QCOMPARE(std::get<DateTime>(w->table().value(Field::Date)).date(), stored);
    }
}

void EntryFlowTest::enterInTheLastColumnMidLogPostsAndStays()
{
    showWindow();
    WorkingTable& t = w->table();
    for (const char* call : { "A1A", "B2B", "C3C" }) {
        t.setText(Field::Call, QString::fromLatin1(call));
        t.setText(Field::Band, QStringLiteral("144"));
        t.setText(Field::Mode, QStringLiteral("CW"));
        t.setText(Field::Time, QStringLiteral("10:00"));
        QVERIFY(t.post());
        // No record is started after the third, so the table is left with three posted records and
        // nothing pending.
        if (t.recordCount() < 3)
            QVERIFY(t.append());
    }
    gui->gotoCell(1, Field::MyCall);
    gui->typeCell(QStringLiteral("r1abc"));
    // On the last row Enter in this column would go on to a new record; in the middle of the log
    // the change is posted and the cursor stays in its cell.
    QCOMPARE(t.state(), WorkingTable::State::Browse);
    QCOMPARE(t.recordCount(), 3);
    QCOMPARE(t.currentRow(), 1);
    QCOMPARE(t.record(1).text(Field::MyCall), QStringLiteral("R1ABC"));
    QCOMPARE(gui->currentField(), Field::MyCall);
}

void EntryFlowTest::clickingAwayFromARefusedDateKeepsItForCorrection()
{
    showWindow();
    LogGrid& g = w->grid();
    gui->gotoCell(0, Field::Date);
    gui->type(QStringLiteral("31042012"));
    const QModelIndex call = w->model().index(0, g.logicalColumn(Field::Call));
    // On a real screen the click first gives the focus to the grid, then moves the cursor.
    g.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(call).center());
    // Both the loss of focus and the click try to leave the cell, yet the error may be shown only
    // once.
    QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgDateError") });
    QCOMPARE(gui->currentField(), Field::Date);
    QVERIFY(g.isEditing());
    auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
    QVERIFY(editor);
    QCOMPARE(editor->text().remove(u'.'), QStringLiteral("31042012"));
}

void EntryFlowTest::aCommandTakesWhatIsTypedInTheOpenCell()
{
    showWindow();
    gui->type(QStringLiteral("ua3abc"));
    QVERIFY(w->grid().isEditing());
    // Triggering the action leaves the focus in the cell editor, so the command itself has to
    // fetch the text from it.
    w->action(QStringLiteral("aPostRecord"))->trigger();
    // The call went into the record first, so the check stops at the band.
    QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgFieldError LOG_BAND") });
    QCOMPARE(w->table().text(Field::Call), QStringLiteral("UA3ABC"));
}

void EntryFlowTest::movedAndHiddenColumnsAreWalkedInTheirNewOrder()
{
    switches.skip = true;
    LogGrid& g = w->grid();
    QHeaderView* header = g.horizontalHeader();
    // Time right after the call; the county, number and own-call columns hidden.
    header->moveSection(header->visualIndex(g.logicalColumn(Field::Time)), 1);
    for (Field f : { Field::Cnty, Field::NumberAddSent, Field::NumberAddRcvd, Field::MyCall })
        g.setColumnHidden(g.logicalColumn(f), true);
    showWindow();
    QCOMPARE(gui->currentField(), Field::Call);
    gui->typeCell(QStringLiteral("ua3abc"));
    QCOMPARE(gui->currentField(), Field::Time);
    gui->typeCell(QStringLiteral("1530"));
    QCOMPARE(gui->currentField(), Field::GridSquare);
    gui->typeCell(QStringLiteral("ko85"));
    gui->typeCell(QStringLiteral("7"));
    gui->typeCell(QStringLiteral("ssb"));
    // The county column between the time and the serial number is hidden, so the walk goes from
    // the mode straight to the number sent.
    QCOMPARE(gui->currentField(), Field::NumberSent);
    gui->enter();
    gui->typeCell(QStringLiteral("5"));
    QCOMPARE(gui->currentField(), Field::Date);
    gui->enter();
    // The hidden last columns are passed over; the last column posts.
    QCOMPARE(w->table().recordCount(), 1);
    QCOMPARE(w->table().record(0).text(Field::Time), QStringLiteral("15:30"));
    QCOMPARE(w->table().record(0).text(Field::NumberRcvd), QStringLiteral("5"));
    QCOMPARE(gui->currentField(), Field::Call);
}

void EntryFlowTest::escapeAsksBeforeDroppingARecord_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes drops") << true;
    QTest::newRow("no keeps") << false;
}

// typeCell() has already closed the cell, so Escape is meant for the whole record and not for the
// text of one cell. A pending record counts as a row: dropping it leaves 0 rows, keeping it leaves
// 1.
void EntryFlowTest::escapeAsksBeforeDroppingARecord()
{
    QFETCH(bool, yes);
    showWindow();
    gui->typeCell(QStringLiteral("ua3abc"));
    yes ? prompts.answerYes() : prompts.answerNo();
    gui->key(Qt::Key_Escape);
    QCOMPARE(prompts.questions(), QStringList { QStringLiteral("msgCancelEdit") });
    QCOMPARE(w->table().isPending(), !yes);
    QCOMPARE(w->table().rowCount(), yes ? 0 : 1);
    if (!yes)
        QCOMPARE(w->table().text(Field::Call), QStringLiteral("UA3ABC"));
}

// ConfirmPendingEdit() returns true when the calling command may go on and false when it must
// stop. The refused post leaves the record pending, which is why the second call asks again.
void EntryFlowTest::confirmPendingEditYesAndNo()
{
    showWindow();
    EntryRules& rules = w->rules();
    // A record nobody typed into is not asked about and stays for the next QSO.
    QVERIFY(rules.ConfirmPendingEdit());
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    gui->gotoCell(0, Field::GridSquare);
    gui->typeCell(QStringLiteral("ko85"));
    // Yes with an empty call: the post is refused and the command must stop.
    prompts.answerYes();
    QVERIFY(!rules.ConfirmPendingEdit());
    QCOMPARE(prompts.texts(), (QStringList { "msgSaveChanges", "msgFieldError LOG_CALL" }));
    // No drops the record without a second question.
    prompts.clear();
    prompts.answerNo();
    QVERIFY(rules.ConfirmPendingEdit());
    QCOMPARE(prompts.texts(), QStringList { QStringLiteral("msgSaveChanges") });
    QVERIFY(!w->table().isPending());
}

void EntryFlowTest::characterOutsideTheCodePageIsRefused()
{
    showWindow();
    gui->type(QStringLiteral("ab"));
    // There is no key code for this character, so the event carries it as text.
    QTest::sendKeyEvent(
        QTest::Click, gui->focus(), Qt::Key_unknown, QString::fromUtf8("日"), Qt::NoModifier);
    QCOMPARE(prompts.errors(), QStringList { QString::fromUtf8("msgCharsetError 日") });
    QTest::sendKeyEvent(
        QTest::Click, gui->focus(), Qt::Key_unknown, QString::fromUtf8("ж"), Qt::NoModifier);
    gui->enter();
    // The refused character never entered the cell and typing went on after it. The Latin letters
    // were turned into capitals, while ж stays as it was typed.
    QCOMPARE(w->table().text(Field::Call), QString::fromUtf8("ABж"));
}

void EntryFlowTest::pastedTextOutsideTheCodePageIsRefused()
{
    showWindow();
    gui->type(QStringLiteral("a"));
    QApplication::clipboard()->setText(QString::fromUtf8("b\u65e5c"));
    gui->key(Qt::Key_V, Qt::ControlModifier);
    gui->enter();
    QCOMPARE(prompts.errors(), QStringList { QString::fromUtf8("msgCharsetError \u65e5") });
    QVERIFY(w->grid().isEditing()); // the pasted text stays in the cell to be corrected
    // One bad character holds back the whole text; the good letters around it are not stored
    // either.
    QVERIFY(w->table().isFieldEmpty(Field::Call));
    // Pasted text is taken as it is otherwise: no capitals.
    prompts.clear();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    // The refused text is still in the editor and would end up in front of the next paste.
    editor->clear();
    QApplication::clipboard()->setText(QStringLiteral("ua3abc"));
    gui->key(Qt::Key_V, Qt::ControlModifier);
    gui->enter();
    QVERIFY(prompts.errors().isEmpty());
    QCOMPARE(w->table().text(Field::Call), QStringLiteral("ua3abc"));
}

void EntryFlowTest::aPasteOfSeveralLinesKeepsTheFirst_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("stored");
    QTest::newRow("two lines") << "ua3abc\nrk3aa"
                               << "ua3abc";
    // A cell copied from a spreadsheet ends in a line break, which must neither reach the call nor
    // count as an error.
    QTest::newRow("a spreadsheet cell") << "UA3ABC\r\n"
                                        << "UA3ABC";
    QTest::newRow("one line") << "UA3ABC/P"
                              << "UA3ABC/P";
}

void EntryFlowTest::aPasteOfSeveralLinesKeepsTheFirst()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, stored);
    showWindow();
    gui->gotoCell(0, Field::Call);
    // F2 opens the cell for editing, so the paste goes into its editor.
    gui->key(Qt::Key_F2);
    QApplication::clipboard()->setText(clipboard);
    gui->key(Qt::Key_V, Qt::ControlModifier);
    gui->enter();
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().text(Field::Call), stored);
}

// The EntryFlowTest methods defined in other source files, such as those about paper logs, run
// from this main as well.
QTEST_MAIN(EntryFlowTest)
