#include "EntryFlowTest.h"

#include "EntryRules.h"

#include <QAction>
#include <QtTest>

// A new record that holds only its pre-filled values, the reports that follow a typed mode,
// and the moments a record starts and stops being typed.

void EntryFlowTest::anUntouchedNewRecordIsPassedOver()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    showWindow();
    postFirstQso(QDate(2012, 5, 19), QStringLiteral("12:08"));
    gui->postQso(QStringLiteral("UA3ABC"), QStringLiteral("144"), QStringLiteral("12:09"));
    QVERIFY(w->table().append());
    QCOMPARE(w->table().currentRow(), 2);

    // Save with Ctrl+S: no question, the two QSOs are written, and the cursor waits in the call
    // cell of a new record after them.
    dialogs.choose(folder.filePath(QStringLiteral("log.csv")));
    gui->key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QFile saved(folder.filePath(QStringLiteral("log.csv")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().count("\r\n"), 3);
    QCOMPARE(w->table().recordCount(), 2);
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    QCOMPARE(w->table().currentRow(), 2);
    QCOMPARE(gui->currentField(), Field::Call);
    QCOMPARE(w->table().text(Field::Band), QStringLiteral("144"));
    QVERIFY(!w->document().isModified());

    // Ctrl+Home goes to the first QSO without a refusal; the empty record is gone.
    gui->key(Qt::Key_Home, Qt::ControlModifier);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().currentRow(), 0);
    QCOMPARE(w->table().rowCount(), 2);
    QVERIFY(!w->table().isPending());

    // Escape on a new record nobody typed into drops it without asking.
    gui->key(Qt::Key_End, Qt::ControlModifier);
    gui->key(Qt::Key_Down);
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    gui->key(Qt::Key_Escape);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().rowCount(), 2);
    QCOMPARE(w->table().recordCount(), 2);
}

void EntryFlowTest::aTypedModeChangesThePrefilledReports_data()
{
    QTest::addColumn<QString>("modeBefore"); // empty: the first QSO of a log
    QTest::addColumn<QString>("typedReport"); // empty: the report is left as pre-filled
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rcvd");
    QTest::addColumn<QString>("sent");
    QTest::newRow("first QSO of a log, SSB") << ""
                                             << ""
                                             << "ssb"
                                             << "59"
                                             << "59";
    QTest::newRow("CW before, FM typed") << "CW"
                                         << ""
                                         << "fm"
                                         << "59"
                                         << "59";
    QTest::newRow("SSB before, CW typed") << "SSB"
                                          << ""
                                          << "cw"
                                          << "599"
                                          << "599";
    QTest::newRow("CW before, RTTY typed: both 599") << "CW"
                                                     << ""
                                                     << "rtty"
                                                     << "599"
                                                     << "599";
    QTest::newRow("a typed report stays") << ""
                                          << "579"
                                          << "ssb"
                                          << "579"
                                          << "59";
    QTest::newRow("a typed 599 stays too") << ""
                                           << "599"
                                           << "ssb"
                                           << "599"
                                           << "59";
}

void EntryFlowTest::aTypedModeChangesThePrefilledReports()
{
    QFETCH(QString, modeBefore);
    QFETCH(QString, typedReport);
    QFETCH(QString, mode);
    QFETCH(QString, rcvd);
    QFETCH(QString, sent);
    showWindow();
    int row = 0;
    if (!modeBefore.isEmpty()) {
        WorkingTable& t = w->table();
        t.setText(Field::Call, QStringLiteral("RK3AA"));
        t.setText(Field::Band, QStringLiteral("144"));
        t.setText(Field::Mode, modeBefore);
        t.setText(Field::Time, QStringLiteral("12:00"));
        w->rules().SetDefaultRst();
        QVERIFY(t.post());
        w->aNewRecordExecute();
        QCOMPARE(t.text(Field::RstRcvd), EntryRules::defaultRst(modeBefore));
        row = 1;
    }
    gui->gotoCell(row, Field::Call);
    gui->typeCell(QStringLiteral("ua3abc"));
    if (!typedReport.isEmpty()) {
        QCOMPARE(gui->currentField(), Field::RstRcvd);
        gui->typeCell(typedReport);
    }
    gui->gotoCell(row, Field::Mode);
    gui->typeCell(mode);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().text(Field::Mode), mode.toUpper());
    QCOMPARE(w->table().text(Field::RstRcvd), rcvd);
    QCOMPARE(w->table().text(Field::RstSent), sent);
}

void EntryFlowTest::downOnTheLastRowTakesTheCellAndStartsANewRecord()
{
    switches.skip = true;
    showWindow();
    postFirstQso(QDate(2012, 5, 19), QStringLiteral("12:08"));
    w->aNewRecordExecute();
    gui->type(QStringLiteral("ua3abc"));
    QVERIFY(w->grid().isEditing());
    // Band, mode and time come from the pre-fill and the locator is not required, but the
    // time is: Down asks for it as a post does.
    gui->key(Qt::Key_Down);
    QCOMPARE(prompts.errors(), QStringList { QStringLiteral("msgFieldError LOG_TIME") });
    QCOMPARE(w->table().text(Field::Call), QStringLiteral("UA3ABC"));
    prompts.clear();
    gui->typeCell(QStringLiteral("1210"));
    gui->gotoCell(1, Field::GridSquare);
    gui->type(QStringLiteral("ko85"));
    QVERIFY(w->grid().isEditing());
    gui->key(Qt::Key_Down);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().recordCount(), 2);
    QCOMPARE(w->table().record(1).text(Field::GridSquare), QStringLiteral("KO85"));
    QCOMPARE(w->table().state(), WorkingTable::State::Insert);
    QCOMPARE(w->table().currentRow(), 2);
    // The next keys go into the new record, not on into the locator typed before.
    gui->typeCell(QStringLiteral("dl1xyz"));
    QCOMPARE(w->table().rowText(2, Field::Call), QStringLiteral("DL1XYZ"));
    QCOMPARE(w->table().record(1).text(Field::GridSquare), QStringLiteral("KO85"));
}

void EntryFlowTest::typingIntoAPostedRecordStartsEditingAtOnce()
{
    showWindow();
    postFirstQso(QDate(2012, 5, 19), QStringLiteral("12:08"));
    gui->postQso(QStringLiteral("UA3ABC"), QStringLiteral("144"), QStringLiteral("12:09"));
    QAction* post = w->action(QStringLiteral("aPostRecord"));
    QAction* cancel = w->action(QStringLiteral("aCancelRecord"));
    QAction* newRecord = w->action(QStringLiteral("aNewRecord"));
    QAction* del = w->action(QStringLiteral("aDeleteRecord"));
    gui->gotoCell(0, Field::GridSquare);
    QVERIFY(!post->isEnabled() && newRecord->isEnabled() && del->isEnabled());

    gui->type(QStringLiteral("k"));
    QVERIFY(w->grid().isEditing());
    QCOMPARE(w->table().state(), WorkingTable::State::Edit);
    QVERIFY(post->isEnabled() && cancel->isEnabled());
    QVERIFY(!newRecord->isEnabled() && !del->isEnabled());
    QCOMPARE(
        w->model().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("I"));

    // Escape in the cell abandons the text and with it the edit, which changed nothing:
    // no question.
    gui->key(Qt::Key_Escape);
    QVERIFY(!w->grid().isEditing());
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QVERIFY(!w->table().isPending());
    QVERIFY(newRecord->isEnabled() && del->isEnabled());

    // Typed and posted through the Post command while the cell is still open.
    gui->type(QStringLiteral("ko85"));
    post->trigger();
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QVERIFY(!w->table().isPending());
    QCOMPARE(w->table().record(0).text(Field::GridSquare), QStringLiteral("KO85"));
    QCOMPARE(w->table().recordCount(), 2);
}
