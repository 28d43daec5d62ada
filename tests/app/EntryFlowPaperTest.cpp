#include "EntryFlowTest.h"

#include <QAction>
#include <QtTest>

#include <map>

// A paper log whose times were written only every few QSOs.

void EntryFlowTest::minutesAloneLookPastUnwrittenTimes()
{
    switches.later = true;
    showWindow();
    postFirstQso(QDate(2012, 5, 19), QStringLiteral("23:50"));
    gui->postQso(QStringLiteral("UA3ABC"), QStringLiteral("144"), QString());
    w->aNewRecordExecute();
    gui->gotoCell(2, Field::Time);
    // 23:50 two QSOs up: "05" is five past midnight of the next day.
    gui->typeCell(QStringLiteral("05"));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().rowText(2, Field::Time), QStringLiteral("00:05"));
    QCOMPARE(std::get<DateTime>(w->table().value(Field::Date)).date(), QDate(2012, 5, 20));
}

void EntryFlowTest::aPaperLogWithTimesEveryFifthQso_data()
{
    QTest::addColumn<bool>("later");
    QTest::addColumn<int>("keys");
    // Every time typed, the unwritten ones worked out by hand from the written ones around them:
    // 38 keys for the first QSO, 20 or 21 for each after it (call, locator, minutes, serial).
    QTest::newRow("before: every time typed") << false << 428;
    // The fifteen unwritten times passed with one Enter each instead of two digits and Enter;
    // the fill command itself is not typed here.
    QTest::newRow("after: times left for later, then filled") << true << 398;
}

// Twenty QSOs typed with real keys, the way a VHF log is typed (skip filled cells, serial count,
// the unused columns hidden); the sheet has times at QSOs 1, 5, 10, 15 and 20 only.
void EntryFlowTest::aPaperLogWithTimesEveryFifthQso()
{
    QFETCH(bool, later);
    QFETCH(int, keys);
    switches.skip = true;
    switches.autoNumber = true;
    switches.later = later;
    LogGrid& g = w->grid();
    for (Field f : { Field::Cnty, Field::NumberAddSent, Field::NumberAddRcvd, Field::MyCall })
        g.setColumnHidden(g.logicalColumn(f), true);
    showWindow();

    // Minutes of 12:00 on; the ones the sheet has are written, the others are what filling
    // gives (and what a typist works out without it).
    const int minutes[20]
        = { 0, 3, 6, 9, 12, 16, 20, 23, 27, 31, 34, 37, 41, 44, 47, 50, 53, 56, 59, 62 };
    const auto written = [](int qso) { return qso == 0 || qso % 5 == 4; };
    WorkingTable& t = w->table();
    for (int qso = 0; qso < 20; ++qso) {
        std::map<Field, QString> cells { { Field::Call, QStringLiteral("rk%1aa").arg(qso) },
            { Field::GridSquare, QStringLiteral("ko%1aa").arg(50 + qso) },
            { Field::NumberRcvd, QStringLiteral("%1").arg(qso + 1, 3, 10, QLatin1Char('0')) } };
        if (qso == 0) {
            cells[Field::Band] = QStringLiteral("144");
            cells[Field::Mode] = QStringLiteral("cw");
            cells[Field::Time] = QStringLiteral("1200");
            cells[Field::Date] = QStringLiteral("19052012");
        } else if (written(qso) || !later) {
            cells[Field::Time]
                = QStringLiteral("%1").arg(minutes[qso] % 60, 2, 10, QLatin1Char('0'));
        }
        for (int cell = 0; t.recordCount() == qso && cell < 20; ++cell) {
            const auto it = cells.find(gui->currentField());
            if (it != cells.end())
                gui->type(it->second);
            gui->enter();
        }
        QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
        QCOMPARE(t.recordCount(), qso + 1);
    }
    if (later) {
        QCOMPARE(t.record(1).text(Field::Time), QString());
        prompts.answerYes();
        w->action(QStringLiteral("aFillTimes"))->trigger();
        QCOMPARE(prompts.questions().size(), 1);
    }
    for (int qso = 0; qso < 20; ++qso) {
        const QTime time = QTime(12, 0).addSecs(minutes[qso] * 60);
        QCOMPARE(t.record(qso).text(Field::Time), time.toString(QStringLiteral("HH:mm")));
        QCOMPARE(t.record(qso).dateTime(Field::QsoDate)->days(),
            DateTime::fromDateAndTime(QDate(2012, 5, 19), time).days());
    }
    QCOMPARE(gui->keysPressed(), keys);
}
