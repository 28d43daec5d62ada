/*
 * Saves and restores the placement of a real QMainWindow through WidgetFormWindow, FormStore and
 * an IniFile, then checks the ini text or the window itself. The tests build these in the same
 * order (ini, window, adapter, store) and call RestoreFormPlacement before the window is shown.
 * They share one ini path, so a test that must start without stored values removes the file first.
 */
#include "WidgetFormWindow.h"
#include "FormStore.h"
#include "IniFile.h"

#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The main window's placement through a real top-level widget.
class WidgetFormWindowTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, not one test function, so a file written by one function
    // is still there for the next.
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("Scriblog.ini")); }
    // State, size and location are all requested, since the tests check the show state as well as
    // the full rectangle.
    static constexpr int kParts
        = FormStore::StoreWindowState | FormStore::StoreSize | FormStore::StoreLocation;

private Q_SLOTS:
    void normalWindowComesBackAtItsPlaceAndSize()
    {
        {
            // The inner scope destroys the first store, window and IniFile, so the second half can
            // learn the placement only from the file.
            IniFile ini(path());
            QMainWindow window;
            WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
            FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
            store.RestoreFormPlacement();
            window.setGeometry(40, 50, 300, 200);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            store.SaveFormPlacement();
            // The four numbers are left, top, right and bottom, with right and bottom one past the
            // last pixel: 40 + 300 = 340 and 50 + 200 = 250.
            QCOMPARE(ini.readString("MainWindow", "NormPos"), QStringLiteral("40,50,340,250"));
            QCOMPARE(ini.readString("MainWindow", "ShowCmd"), QStringLiteral("1"));
            // The same rectangle is also stored under a key that carries the screen size; on an
            // 800x600 screen that is "NormPos(800x600)".
            const QSize screen = window.screen()->size();
            QCOMPARE(ini.readString("MainWindow",
                         QStringLiteral("NormPos(%1x%2)").arg(screen.width()).arg(screen.height())),
                QStringLiteral("40,50,340,250"));
        }
        IniFile ini(path());
        QMainWindow window;
        WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
        FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
        store.RestoreFormPlacement();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), QRect(40, 50, 300, 200));
    }

    void maximizedWindowKeepsItsNormalRectangle()
    {
        QFile::remove(path());
        IniFile ini(path());
        {
            QMainWindow window;
            WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
            FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
            store.RestoreFormPlacement();
            // Set before maximizing, this becomes the normal rectangle, which must be saved
            // instead of the one that fills the screen.
            window.setGeometry(40, 50, 300, 200);
            window.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The window system may apply the maximized state some time after the window is
            // exposed, so the check polls before anything is saved.
            QTRY_VERIFY(window.isMaximized());
            store.SaveFormPlacement();
            QCOMPARE(ini.readString("MainWindow", "ShowCmd"), QStringLiteral("3"));
            QCOMPARE(ini.readString("MainWindow", "NormPos"), QStringLiteral("40,50,340,250"));
        }
        QMainWindow window;
        WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
        FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
        store.RestoreFormPlacement();
        // Restoring sets the state while the window is still hidden; the normal rectangle can be
        // seen only after showNormal() below.
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showNormal();
        QTRY_COMPARE(window.geometry(), QRect(40, 50, 300, 200));
    }

    void mainWindowMayStartMinimized()
    {
        QFile::remove(path());
        IniFile ini(path());
        // Only the show state is stored here, with no rectangle, so the state must be restored
        // without one.
        ini.writeString("MainWindow", "ShowCmd", "2");
        QMainWindow window;
        WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
        FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
        store.RestoreFormPlacement();
        QVERIFY(window.windowState() & Qt::WindowMinimized);
        QVERIFY(!(window.windowState() & Qt::WindowMaximized));
    }

    void minimizedFromMaximizedRestoresToMaximized()
    {
        QFile::remove(path());
        IniFile ini(path());
        ini.writeString("MainWindow", "ShowCmd", "2");
        // Together with ShowCmd 2 this flag records that the minimized window was maximized
        // before, so both state bits are expected after restoring.
        ini.writeString("MainWindow", "Flags", "2");
        ini.writeString("MainWindow", "NormPos", "40,50,340,250");
        QMainWindow window;
        WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
        FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
        store.RestoreFormPlacement();
        QCOMPARE(window.windowState(), Qt::WindowMinimized | Qt::WindowMaximized);
        QCOMPARE(placement.placement().flags, 2);
        // With both bits set, the minimized state decides showCmd, while the maximized one
        // survives only in flags.
        QCOMPARE(placement.placement().showCmd, int(WindowPlacement::Minimized));
    }

    // A placement stored on a larger screen (or the corner of one) comes back inside the
    // available area of this one, whole.
    void aPlaceOffTheScreenIsMovedInside_data()
    {
        QTest::addColumn<QString>("normPos");
        QTest::addColumn<QRect>("expected"); // in the area's own coordinates, -1: at its far edge
        // The size is 1814 - 1214 = 600 by 1387 - 987 = 400; it must stay the same while the
        // rectangle moves to the far corner.
        QTest::newRow("bottom right of a 1280x1024 screen")
            << QStringLiteral("1214,987,1814,1387") << QRect(-1, -1, 600, 400);
        QTest::newRow("left of and above the screen")
            << QStringLiteral("-500,-300,-100,-100") << QRect(0, 0, 400, 200);
        // The 0x0 rectangle is a marker that the test replaces with the whole available area,
        // whose size is known only at run time.
        QTest::newRow("larger than the screen")
            << QStringLiteral("0,0,3000,2000") << QRect(0, 0, 0, 0);
        QTest::newRow("inside stays where it was")
            << QStringLiteral("40,50,340,250") << QRect(40, 50, 300, 200);
    }

    void aPlaceOffTheScreenIsMovedInside()
    {
        QFETCH(QString, normPos);
        QFETCH(QRect, expected);
        QFile::remove(path());
        IniFile ini(path());
        ini.writeString("MainWindow", "NormPos", normPos);
        QMainWindow window;
        const QRect area = window.screen()->availableGeometry();
        // The largest row that must keep its size is 600x400, so a smaller area would make the
        // expectations impossible to meet.
        QVERIFY(area.width() >= 600 && area.height() >= 400);
        if (expected.isNull())
            expected = QRect(QPoint(0, 0), area.size());
        // QRect::right() is left + width - 1, so the far edge is width - 1: in an area 800 wide, a
        // 600 wide rectangle gets right 799 and left 200.
        if (expected.left() < 0)
            expected.moveRight(area.width() - 1);
        if (expected.top() < 0)
            expected.moveBottom(area.height() - 1);
        // Done last, because the markers above are tested in the area's own coordinates, and the
        // area need not begin at 0,0 of the desktop.
        expected.translate(area.topLeft());
        WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
        FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
        store.RestoreFormPlacement();
        QCOMPARE(window.geometry(), expected);
        // Shown, the window system may shift it by its frame; all of it stays in sight.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect shown = window.geometry();
        QCOMPARE(shown.size(), expected.size());
        const QRect inSight = area.intersected(shown);
        // Up to four pixels may be out of sight in each direction; on failure the message gives
        // the actual geometry.
        QVERIFY2(inSight.width() >= shown.width() - 4 && inSight.height() >= shown.height() - 4,
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(shown.x())
                           .arg(shown.y())
                           .arg(shown.width())
                           .arg(shown.height())));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(WidgetFormWindowTest)
#include "WidgetFormWindowTest.moc"
