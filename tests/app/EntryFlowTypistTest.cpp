/*
 * Types QSOs into the log grid with key events, then checks what the log holds, how many keys it
 * took and where the cursor stands. A test that needs entry switches sets them before showWindow,
 * because showing the window starts the first record and its pre-filled values. Keys go in through
 * gui, results are read back from the window's table, and prompts collects the messages shown,
 * which several tests require to be empty. typeQso and postFirstQso are the shared ways to fill a
 * record, and the data functions carry the expected outcomes.
 */
#include "EntryFlowTest.h"

#include <QtTest>

#include <map>

// The typist's shortcuts: a log typed from the keyboard alone, and what each QSO costs.

void EntryFlowTest::typeQso(
    const QString& call, const QString& locator, const QString& time, const QString& rcvd)
{
    // Skip-filled order of a record whose date, band, mode, reports are pre-filled.
    gui->typeCell(call);
    gui->typeCell(locator);
    gui->typeCell(time);
    gui->enter(); // LOG_CNTY
    // The walk stops on the sent number only while that cell is empty. With autoNumber on it is
    // already filled and passed over, so an unconditional Enter would push the received number one
    // column too far.
    if (w->table().isFieldEmpty(Field::NumberSent))
        gui->enter();
    gui->typeCell(rcvd);
    gui->enter(); // LOG_NUMBER_ADD_SENT
    gui->enter(); // LOG_NUMBER_ADD_RCVD
    gui->enter(); // LOG_MYCALL, the last column: posts
}

void EntryFlowTest::twentyQsosByKeyboardOnly()
{
    switches.skip = true;
    switches.autoNumber = true;
    showWindow();
    // The first QSO sets date, band and mode for the ones after it.
    gui->typeCell(QStringLiteral("ua3abc"));
    gui->typeCell(QStringLiteral("ko85ss"));
    gui->typeCell(QStringLiteral("144"));
    gui->typeCell(QStringLiteral("cw"));
    gui->typeCell(QStringLiteral("1200"));
    // Passes Cnty. After the received number the walk stops at the date, which is still empty in
    // this first record; later records take it over, so typeQso has no date step.
    gui->enter();
    gui->typeCell(QStringLiteral("001"));
    gui->typeCell(QStringLiteral("19052012"));
    gui->enter();
    gui->enter();
    gui->enter();
    // i is also the record index. For i = 5 the keys are rk5aa, lo15aa, 1205 and 006; adding 10
    // keeps the locator digits two characters long from 11 to 29.
    for (int i = 1; i < 20; ++i)
        typeQso(QStringLiteral("rk%1aa").arg(i), QStringLiteral("lo%1aa").arg(10 + i),
            QStringLiteral("12%1").arg(i, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    WorkingTable& t = w->table();
    QCOMPARE(t.recordCount(), 20);
    for (int i = 1; i < 20; ++i) {
        const QsoRecord& r = t.record(i);
        QCOMPARE(r.text(Field::Call), QStringLiteral("RK%1AA").arg(i));
        QCOMPARE(r.text(Field::GridSquare), QStringLiteral("LO%1AA").arg(10 + i));
        QCOMPARE(r.text(Field::Band), QStringLiteral("144"));
        QCOMPARE(r.text(Field::Mode), QStringLiteral("CW"));
        // The report was never typed: 599 is filled in for the CW mode taken over from the first
        // QSO.
        QCOMPARE(r.text(Field::RstSent), QStringLiteral("599"));
        // The sent number is stored without padding, while the received one keeps the zeros that
        // were typed: record 1 holds 2 and 002.
        QCOMPARE(r.text(Field::NumberSent), QString::number(i + 1));
        QCOMPARE(
            r.text(Field::NumberRcvd), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        // QsoDate joins the date and the time, so one comparison catches both a wrong pre-filled
        // date and a misread time.
        QCOMPARE(r.dateTime(Field::QsoDate)->days(),
            DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, i)).days());
    }
}

// The totals are characters plus one Enter per visited cell. Call 6, locator 6, full time 4 and
// number 3 make 19 characters; eight visited cells bring that to 27. Hiding four empty columns
// saves four Enters, giving 23, and typing only the minutes saves two more keys, giving 21.
void EntryFlowTest::typicalVhfQsoKeyCount_data()
{
    QTest::addColumn<bool>("hideUnused");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("keys");
    QTest::newRow("default columns, full time") << false << "1215" << 27;
    QTest::newRow("unused columns hidden, full time") << true << "1215" << 23;
    QTest::newRow("default columns, minutes alone") << false << "15" << 25;
    QTest::newRow("unused columns hidden, minutes alone") << true << "15" << 21;
}

// The keys a typist presses for one QSO of a VHF contest log after the first: call, locator,
// time and received serial number typed, everything else pre-filled or left empty.
void EntryFlowTest::typicalVhfQsoKeyCount()
{
    QFETCH(bool, hideUnused);
    QFETCH(QString, time);
    QFETCH(int, keys);
    switches.skip = true;
    switches.autoNumber = true;
    LogGrid& g = w->grid();
    if (hideUnused) {
        for (Field f : { Field::Cnty, Field::NumberAddSent, Field::NumberAddRcvd, Field::MyCall })
            g.setColumnHidden(g.logicalColumn(f), true);
    }
    showWindow();
    WorkingTable& t = w->table();
    // The first record is filled through the table and not by keys. It supplies the values the
    // second one is pre-filled from, and its 12:08 lets a bare 15 be read as 12:15.
    t.setText(Field::Call, QStringLiteral("RK3AA"));
    t.setText(Field::GridSquare, QStringLiteral("KO85AA"));
    t.setText(Field::Band, QStringLiteral("144"));
    t.setText(Field::Mode, QStringLiteral("CW"));
    t.setText(Field::Time, QStringLiteral("12:08"));
    t.setText(Field::NumberRcvd, QStringLiteral("001"));
    t.setValue(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    QVERIFY(t.post());
    w->aNewRecordExecute();

    const std::map<Field, QString> typed { { Field::Call, QStringLiteral("ua3abc") },
        { Field::GridSquare, QStringLiteral("ko85ss") }, { Field::Time, time },
        { Field::NumberRcvd, QStringLiteral("005") } };
    const int before = gui->keysPressed();
    // recordCount stays at 1 until the second QSO is posted, which ends the loop. The limit of 20
    // cells stops it if the walk never reaches the posting column.
    for (int cells = 0; t.recordCount() == 1 && cells < 20; ++cells) {
        // The field under the cursor decides what to type, so the same loop serves both column
        // layouts. A field without an entry gets Enter alone.
        const auto it = typed.find(gui->currentField());
        if (it != typed.end())
            gui->type(it->second);
        gui->enter();
    }
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(t.recordCount(), 2);
    const QsoRecord& r = t.record(1);
    QCOMPARE(r.text(Field::Call), QStringLiteral("UA3ABC"));
    QCOMPARE(r.text(Field::GridSquare), QStringLiteral("KO85SS"));
    QCOMPARE(r.text(Field::Time), QStringLiteral("12:15"));
    QCOMPARE(r.text(Field::NumberSent), QStringLiteral("2"));
    QCOMPARE(r.text(Field::NumberRcvd), QStringLiteral("005"));
    QCOMPARE(r.dateTime(Field::QsoDate)->days(),
        DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, 15)).days());
    // The next QSO waits in the call column.
    QCOMPARE(gui->currentField(), Field::Call);
    QCOMPARE(gui->keysPressed() - before, keys);
}

void EntryFlowTest::postFirstQso(const QDate& date, const QString& time)
{
    // The date goes in first because postQso posts the record, after which this call would no
    // longer reach it.
    w->table().setValue(Field::Date, DateTime::fromDate(date));
    gui->postQso(QStringLiteral("RK3AA"), QStringLiteral("144"), time);
}

// Each case starts on row 1 of three, in the GridSquare column, so a move up, down or sideways
// gives a different row or field. Enum values travel as int and are cast back in the test.
void EntryFlowTest::ctrlHomeAndCtrlEndKeepTheColumn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    QTest::newRow("Ctrl+End: last record, same column")
        << int(Qt::Key_End) << int(Qt::ControlModifier) << 2 << int(Field::GridSquare);
    QTest::newRow("Ctrl+Home: first record, same column")
        << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0 << int(Field::GridSquare);
    QTest::newRow("End: last column of the row")
        << int(Qt::Key_End) << int(Qt::NoModifier) << 1 << int(Field::MyCall);
    QTest::newRow("Home: first column of the row")
        << int(Qt::Key_Home) << int(Qt::NoModifier) << 1 << int(Field::Call);
}

void EntryFlowTest::ctrlHomeAndCtrlEndKeepTheColumn()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, row);
    QFETCH(int, field);
    showWindow();
    WorkingTable& t = w->table();
    for (const char* call : { "A1A", "B2B", "C3C" })
        gui->postQso(QString::fromLatin1(call));
    gui->gotoCell(1, Field::GridSquare);
    gui->key(Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(t.currentRow(), row);
    QCOMPARE(gui->currentField(), Field(field));
    QCOMPARE(w->grid().selectionModel()->selectedRows().size(), 1);
    QCOMPARE(w->grid().selectionModel()->selectedRows().first().row(), row);
    // What is typed next lands in that cell of that record, and nowhere else.
    gui->typeCell(QStringLiteral("ko85"));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    // Looks at two columns on all three rows, so text landing in a wrong record shows up. In the
    // Home case the target is Call, so both columns must stay empty everywhere.
    for (int r = 0; r < 3; ++r) {
        for (Field f : { Field::GridSquare, Field::MyCall }) {
            const QString expected = r == row && f == Field(field) ? QStringLiteral("KO85") : "";
            QCOMPARE(t.rowText(r, f), expected);
        }
    }
}

void EntryFlowTest::downAfterCtrlEndStartsTheNextQso()
{
    switches.skip = true;
    showWindow();
    postFirstQso(QDate(2012, 5, 19), QStringLiteral("12:08"));
    gui->postQso(QStringLiteral("UA3ABC"), QStringLiteral("144"), QStringLiteral("12:09"));
    gui->gotoCell(0, Field::Call);
    gui->key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w->table().currentRow(), 1);
    QCOMPARE(gui->currentField(), Field::Call);
    // Row 1 is the last posted record, so Down has no row to move to and starts a record at row 2
    // instead, keeping the column.
    gui->key(Qt::Key_Down);
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    QCOMPARE(w->table().currentRow(), 2);
    QCOMPARE(gui->currentField(), Field::Call);
    gui->typeCell(QStringLiteral("dl1xyz"));
    QCOMPARE(w->table().rowText(2, Field::Call), QStringLiteral("DL1XYZ"));
    QCOMPARE(w->table().record(1).text(Field::Call), QStringLiteral("UA3ABC"));
}

// Minutes above those of the previous QSO stay in its hour; smaller ones belong to the next hour.
void EntryFlowTest::minutesTypedAloneContinueTheHour_data()
{
    QTest::addColumn<QString>("before"); // empty: the first QSO of the log
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<QDate>("date");
    const QDate may19(2012, 5, 19);
    QTest::newRow("same hour") << "14:38"
                               << "45"
                               << "14:45" << may19;
    // A single digit counts as whole minutes: 9 is less than 38, so 14 becomes 15 and the time is
    // 15:09.
    QTest::newRow("one digit") << "14:38"
                               << "9"
                               << "15:09" << may19;
    QTest::newRow("hour advances") << "14:58"
                                   << "05"
                                   << "15:05" << may19;
    // The hour after 23 is 00, and the record's date has to move on with it.
    QTest::newRow("past midnight, the next day") << "23:58"
                                                 << "05"
                                                 << "00:05" << QDate(2012, 5, 20);
    QTest::newRow("a whole time as before") << "14:38"
                                            << "1230"
                                            << "12:30" << may19;
    QTest::newRow("first QSO needs the whole time") << ""
                                                    << "45"
                                                    << "" << QDate();
}

void EntryFlowTest::minutesTypedAloneContinueTheHour()
{
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(QDate, date);
    showWindow();
    int row = 0;
    // With no previous time the record started by showWindow is used, at row 0. Otherwise that
    // record is posted and a second one is opened at row 1.
    if (!before.isEmpty()) {
        postFirstQso(QDate(2012, 5, 19), before);
        w->aNewRecordExecute();
        row = 1;
    }
    gui->gotoCell(row, Field::Time);
    gui->typeCell(keys);
    if (stored.isEmpty()) {
        // A refusal leaves the editor open and stores nothing in the field, so the typist can
        // correct the entry.
        QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgTimeError") });
        QVERIFY(w->grid().isEditing());
        QVERIFY(w->table().isFieldEmpty(Field::Time));
        return;
    }
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().rowText(row, Field::Time), stored);
    const FieldValue day = w->table().value(Field::Date);
    QCOMPARE(std::get<DateTime>(day).date(), date);
    // The skip switch is off here, so Enter goes to the very next column.
    QCOMPARE(gui->currentField(), Field::Cnty); // Enter walked on
}
