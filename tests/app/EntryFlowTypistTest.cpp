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
    gui->enter();
    gui->typeCell(QStringLiteral("001"));
    gui->typeCell(QStringLiteral("19052012"));
    gui->enter();
    gui->enter();
    gui->enter();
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
        QCOMPARE(r.text(Field::RstSent), QStringLiteral("599"));
        QCOMPARE(r.text(Field::NumberSent), QString::number(i + 1));
        QCOMPARE(
            r.text(Field::NumberRcvd), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        QCOMPARE(r.dateTime(Field::QsoDate)->days(),
            DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, i)).days());
    }
}

void EntryFlowTest::typicalVhfQsoKeyCount_data()
{
    QTest::addColumn<bool>("hideUnused");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("keys");
    QTest::newRow("default columns, full time") << false << "1215" << 27;
    QTest::newRow("unused columns hidden, full time") << true << "1215" << 23;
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
    for (int cells = 0; t.recordCount() == 1 && cells < 20; ++cells) {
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
