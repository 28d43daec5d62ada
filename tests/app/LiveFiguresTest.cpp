#include "CheckLogCommand.h"
#include "CheckLogWindow.h"
#include "EntryOptions.h"
#include "EntryRules.h"
#include "LabelledEdit.h"
#include "LiveStatus.h"
#include "LogGenerator.h"
#include "MainWindowFixture.h"
#include "TOptions.h"

#include <QListWidget>
#include <QtTest>

namespace {

struct TypistSwitches : EntryOptions
{
    bool skipFilledField() const override { return true; }
    bool autoIncrementNumber() const override { return true; }
    bool copyNumberAdd() const override { return false; }
    bool swlMode() const override { return false; }
    QString stationCall() const override { return QStringLiteral("UA3ABC"); }
};

} // namespace

// The live figures as the typist meets them: real keys into the real grid, the marks read from
// the grid's model and the status bar read from its labels.
class LiveFiguresTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }
    void init();
    void cleanup();

    void aTypedDuplicateAndANewSquareAreMarkedAndTold();
    void postedMarksFollowAnEditOfTheEarlierQso();
    void checkLogListsTheProblemsAndEnterOrADoubleClickGoesToTheQso();
    void checkLogOfACleanLogSaysItIsReady();
    void aLongLogIsShownAtOnceAndItsFiguresFollow();

private:
    // After the first QSO: call, locator, time, the county passed, the received number, the
    // two exchange cells and own call passed; the last Enter posts.
    void typeQso(const QString& call, const QString& locator, const QString& time);
    QString indicator(int row) const
    {
        return w->model().headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    }
    bool tinted(int row, Field field) const
    {
        return w->model()
            .data(w->model().index(row, LogModel::columnOfField(field)), Qt::BackgroundRole)
            .isValid();
    }
    QString hint() const { return w->liveStatus().hintText(); }
    QString figures() const { return w->liveStatus().figuresText(); }

    TypistSwitches switches;
};

void LiveFiguresTest::init()
{
    QVERIFY(createWindow());
    w->rules().setOptions(switches);
    forms->options().leLocator()->setText(QStringLiteral("KO85SS"));
}

void LiveFiguresTest::cleanup() { destroyWindow(); }

void LiveFiguresTest::typeQso(const QString& call, const QString& locator, const QString& time)
{
    gui->typeCell(call);
    gui->typeCell(locator);
    gui->typeCell(time);
    gui->enter(); // LOG_CNTY
    gui->typeCell(QStringLiteral("001"));
    gui->enter();
    gui->enter();
    gui->enter();
}

// The distances from KO85SS are those the converter's worked example prints: KO85TS 5 km,
// KO95AB 84 km.
void LiveFiguresTest::aTypedDuplicateAndANewSquareAreMarkedAndTold()
{
    showWindow();
    gui->typeCell(QStringLiteral("ua3xyz"));
    gui->typeCell(QStringLiteral("ko85ts"));
    gui->typeCell(QStringLiteral("144"));
    gui->typeCell(QStringLiteral("cw"));
    gui->typeCell(QStringLiteral("1402"));
    gui->enter();
    gui->typeCell(QStringLiteral("005"));
    gui->typeCell(QStringLiteral("04052024"));
    gui->enter();
    gui->enter();
    gui->enter();
    QCOMPARE(w->table().recordCount(), 1);
    QCOMPARE(figures(), QStringLiteral("Band 144: 1 QSOs, 1 squares, 6 points; ODX UA3XYZ 5 km"));

    // A new call in a new square: told as soon as each cell is left.
    gui->typeCell(QStringLiteral("ra3def"));
    QCOMPARE(hint(), QString());
    QCOMPARE(indicator(1), QStringLiteral("*"));
    gui->typeCell(QStringLiteral("ko95ab"));
    QCOMPARE(hint(), QStringLiteral("KO95AB: 84 km, 85 points; new square KO95"));
    QCOMPARE(indicator(1), QStringLiteral("*N"));
    gui->typeCell(QStringLiteral("1410"));
    gui->enter();
    gui->typeCell(QStringLiteral("017"));
    gui->enter();
    gui->enter();
    gui->enter();
    QCOMPARE(w->table().recordCount(), 2);
    QCOMPARE(figures(), QStringLiteral("Band 144: 2 QSOs, 2 squares, 91 points; ODX RA3DEF 84 km"));

    // The same call again on the same band: the row is marked, the typing goes on.
    gui->typeCell(QStringLiteral("Ra3Def"));
    QCOMPARE(hint(), QStringLiteral("Duplicate: RA3DEF on band 144 was worked at 14:10 (QSO 2)"));
    QCOMPARE(indicator(2), QStringLiteral("*D"));
    QCOMPARE(gui->currentField(), Field::GridSquare);
    gui->typeCell(QStringLiteral("ko95ab"));
    // A duplicate claims no points and opens no square.
    QCOMPARE(hint(),
        QStringLiteral("Duplicate: RA3DEF on band 144 was worked at 14:10 (QSO 2); KO95AB: 84 km, "
                       "0 points"));
    gui->typeCell(QStringLiteral("1505"));
    gui->enter();
    gui->typeCell(QStringLiteral("044"));
    gui->enter();
    gui->enter();
    gui->enter();
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->table().recordCount(), 3);
    QCOMPARE(w->table().record(2).text(Field::Call), QStringLiteral("RA3DEF"));
    // The duplicate is in the log but not in the figures, as in the EDI file.
    QCOMPARE(figures(), QStringLiteral("Band 144: 2 QSOs, 2 squares, 91 points; ODX RA3DEF 84 km"));

    // Posted, the marks stay with their rows: a new square tints its locator, a duplicate its
    // whole row.
    QCOMPARE(indicator(0), QStringLiteral("N"));
    QCOMPARE(indicator(1), QStringLiteral("N"));
    QCOMPARE(indicator(2), QStringLiteral("D"));
    QVERIFY(tinted(0, Field::GridSquare));
    QVERIFY(!tinted(0, Field::Call));
    QVERIFY(tinted(2, Field::Call));
    QVERIFY(tinted(2, Field::Time));
    QVERIFY(!tinted(1, Field::Call));
}

// Deleting or renaming the first QSO of a call frees the later one; the grid asks the figures
// again and nothing else is repainted by hand.
void LiveFiguresTest::postedMarksFollowAnEditOfTheEarlierQso()
{
    showWindow();
    gui->postQso(QStringLiteral("OH1AA"));
    gui->postQso(QStringLiteral("UA3XYZ"));
    gui->postQso(QStringLiteral("oh1aa"), QStringLiteral("144"), QStringLiteral("12:10"));
    gui->postQso(QStringLiteral("OH1AA"), QStringLiteral("432"), QStringLiteral("12:20"));
    QCOMPARE(indicator(2), QStringLiteral("D"));
    // The cursor's row, on another band: no mark.
    QCOMPARE(indicator(3), QStringLiteral("\u25B6"));
    QVERIFY(w->liveStatus().figuresText().startsWith(QStringLiteral("Band 432: 1 QSOs")));
    // The cursor on a posted duplicate: its hint and its band's figures.
    QTest::keyClick(&w->grid(), Qt::Key_Up);
    QCOMPARE(w->table().currentRow(), 2);
    QCOMPARE(indicator(2), QStringLiteral("\u25B6D"));
    QCOMPARE(hint(), QStringLiteral("Duplicate: OH1AA on band 144 was worked at 12:00 (QSO 1)"));
    QVERIFY(w->liveStatus().figuresText().startsWith(QStringLiteral("Band 144: 2 QSOs")));

    // The first OH1AA becomes OH2AA: typed into its call cell.
    gui->gotoCell(0, Field::Call);
    gui->type(QStringLiteral("oh2aa"));
    gui->enter();
    QTest::keyClick(&w->grid(), Qt::Key_Down);
    QVERIFY(!w->table().isPending());
    QCOMPARE(w->table().record(0).text(Field::Call), QStringLiteral("OH2AA"));
    QCOMPARE(indicator(2), QString());
    QVERIFY(!tinted(2, Field::Call));
    QVERIFY(hint().isEmpty());
}

void LiveFiguresTest::checkLogListsTheProblemsAndEnterOrADoubleClickGoesToTheQso()
{
    showWindow();
    gui->postQso(QStringLiteral("UA3ABC"));
    gui->postQso(QStringLiteral("RA3XYZ"), QStringLiteral("144"), QStringLiteral("12:05"));
    gui->postQso(QStringLiteral("ua3abc"), QStringLiteral("144"), QStringLiteral("12:10"));
    w->action(QStringLiteral("aCheckLog"))->trigger();
    CheckLogWindow* window = forms->checkLog().window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Check log"));
    QListWidget& list = window->list();
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    // Three QSOs without locator and date, the third a duplicate of the first.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines.contains(QStringLiteral("QSO 1: no locator (the EDI export stops here)")));
    QVERIFY(
        lines.contains(QStringLiteral("QSO 2: no date; the files would date the QSO 1899-12-30")));
    const QString duplicate = QStringLiteral("QSO 3: ua3abc on band 144 again, first in QSO 1");
    QVERIFY2(lines.contains(duplicate), qPrintable(lines.join(u'|')));
    QCOMPARE(lines.last(), duplicate);

    // Down to the last line and Enter: the grid's cursor goes to QSO 3.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    list.setFocus();
    for (int i = 0; i < list.count(); ++i)
        QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentRow(), list.count() - 1);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(w->table().currentRow(), 2);
    QCOMPARE(w->grid().currentIndex().row(), 2);

    // A double-click on the first line: QSO 1.
    const QRect first = list.visualItemRect(list.item(0));
    // A user's double-click: a click, then the second press that the system reports as a
    // double-click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(w->table().currentRow(), 2);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(w->table().currentRow(), 0);
    QCOMPARE(w->grid().currentIndex().row(), 0);
}

void LiveFiguresTest::checkLogOfACleanLogSaysItIsReady()
{
    showWindow();
    WorkingTable& t = w->table();
    const char* const qsos[][3] = { { "UA3XYZ", "KO85TS", "1" }, { "RA3DEF", "KO95AB", "2" } };
    for (const auto& q : qsos) {
        if (!t.isPending())
            QVERIFY(t.append());
        t.setText(Field::Call, QString::fromLatin1(q[0]));
        t.setText(Field::GridSquare, QString::fromLatin1(q[1]));
        t.setText(Field::NumberSent, QString::fromLatin1(q[2]));
        t.setText(Field::Band, QStringLiteral("144"));
        t.setText(Field::Mode, QStringLiteral("CW"));
        t.setText(Field::Time, QStringLiteral("12:0") + QString::fromLatin1(q[2]));
        t.setValue(Field::Date, DateTime::fromDate(QDate(2024, 5, 4)));
        QVERIFY(t.post());
    }
    w->action(QStringLiteral("aCheckLog"))->trigger();
    QListWidget& list = forms->checkLog().window()->list();
    QCOMPARE(list.count(), 1);
    QCOMPARE(
        list.item(0)->text(), QStringLiteral("No problems found: the log is ready to hand in."));
    // The line names no QSO: Enter on it leaves the grid's cursor where it was.
    const int row = t.currentRow();
    list.setCurrentRow(0);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(t.currentRow(), row);
}

void LiveFiguresTest::aLongLogIsShownAtOnceAndItsFiguresFollow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    LogGenerator({ 80000, 11, {} }).writeFile(path);
    showWindow();
    QVERIFY(settleEmptyLog());
    dialogs.choose(path);
    QTest::keyClick(&w->grid(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(w->windowTitle().contains(QStringLiteral("long.csv")));
    QCOMPARE(w->table().recordCount(), 80000);

    // The pass over the log runs aside; its end brings the figures and the marks.
    QTRY_VERIFY_WITH_TIMEOUT(!figures().isEmpty(), 20000);
    const LiveFigures& live = w->liveStatus().figures();
    QVERIFY(live.isReady());
    const QString band = w->table().currentRecord().text(Field::Band);
    QVERIFY2(figures().startsWith(
                 QStringLiteral("Band %1: %2 QSOs").arg(band).arg(live.band(band).qsoCount)),
        qPrintable(figures()));
    int duplicates = 0;
    int newSquares = 0;
    for (int row = 1; row < 2000; ++row) {
        const LiveFigures::Marks marks = live.marks(row);
        QCOMPARE(indicator(row).contains(u'D'), marks.duplicate);
        QCOMPARE(indicator(row).contains(u'N'), marks.newSquare);
        duplicates += marks.duplicate ? 1 : 0;
        newSquares += marks.newSquare ? 1 : 0;
    }
    QVERIFY(duplicates > 0);
    QVERIFY(newSquares > 0);
}

QTEST_MAIN(LiveFiguresTest)
#include "LiveFiguresTest.moc"
