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
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("Scriblog.ini")); }
    static constexpr int kParts
        = FormStore::StoreWindowState | FormStore::StoreSize | FormStore::StoreLocation;

private Q_SLOTS:
    void normalWindowComesBackAtItsPlaceAndSize()
    {
        {
            IniFile ini(path());
            QMainWindow window;
            WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
            FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
            store.RestoreFormPlacement();
            window.setGeometry(40, 50, 300, 200);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            store.SaveFormPlacement();
            QCOMPARE(ini.readString("MainWindow", "NormPos"), QStringLiteral("40,50,340,250"));
            QCOMPARE(ini.readString("MainWindow", "ShowCmd"), QStringLiteral("1"));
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
            window.setGeometry(40, 50, 300, 200);
            window.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(window.isMaximized());
            store.SaveFormPlacement();
            QCOMPARE(ini.readString("MainWindow", "ShowCmd"), QStringLiteral("3"));
            QCOMPARE(ini.readString("MainWindow", "NormPos"), QStringLiteral("40,50,340,250"));
        }
        QMainWindow window;
        WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
        FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
        store.RestoreFormPlacement();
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
        ini.writeString("MainWindow", "Flags", "2");
        ini.writeString("MainWindow", "NormPos", "40,50,340,250");
        QMainWindow window;
        WidgetFormWindow placement(&window, WidgetFormWindow::Kind::MainWindow);
        FormStore store(ini, QStringLiteral("MainWindow"), &placement, kParts);
        store.RestoreFormPlacement();
        QCOMPARE(window.windowState(), Qt::WindowMinimized | Qt::WindowMaximized);
        QCOMPARE(placement.placement().flags, 2);
        QCOMPARE(placement.placement().showCmd, int(WindowPlacement::Minimized));
    }
};

QTEST_MAIN(WidgetFormWindowTest)
#include "WidgetFormWindowTest.moc"
