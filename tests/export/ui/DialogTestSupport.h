#pragma once

#include "ExportDialog.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// What every dialog test needs: the scripted desktop services, a documents folder and the
// station the dialogs are preset from.
struct DialogServices
{
    ScriptedFileDialogs fileDialogs;
    RecordingDesktop desktop;
    QTemporaryDir documents;

    ExportDialogContext context(const QString& formatPage)
    {
        StationData station;
        station.call = QStringLiteral("UA3ABC/P");
        station.locator = QStringLiteral("KO85TS");
        station.equipment = QStringLiteral("IC-9700, 4 x 11 el. yagi");
        return ExportDialogContext { fileDialogs, desktop, station, documents.path(), formatPage };
    }
};

// Shows the dialog and waits until it has the keyboard, as it has after opening.
inline bool showAndFocus(QDialog& dialog)
{
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog) && QTest::qWaitFor([&dialog] {
        QWidget* focus = QApplication::focusWidget();
        return focus && dialog.isAncestorOf(focus);
    });
}

namespace DialogKeys {

// Types into whatever widget has the focus, as the keyboard would.
inline void type(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClicks(target, text);
}

inline void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, k, modifiers);
}

// Moves the focus with Tab until the widget (or the edit inside it) has it.
inline void tabTo(QWidget* widget)
{
    for (int i = 0; i < 60; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == widget || (focus && widget->isAncestorOf(focus)))
            return;
        QTest::keyClick(focus ? focus : widget->window(), Qt::Key_Tab);
    }
    QFAIL(qPrintable(QStringLiteral("Tab never reached ") + widget->objectName()));
}

// Opens the list with the mouse and clicks the item.
inline void clickItem(QComboBox* list, const QString& item)
{
    const int row = list->findText(item);
    QVERIFY2(row >= 0, qPrintable(item));
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    // A fresh list ignores a release within a double-click interval of opening, as the
    // release of the click that opened it would otherwise choose an item.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect cell = view->visualRect(view->model()->index(row, list->modelColumn()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTRY_VERIFY(!view->isVisible());
}

} // namespace DialogKeys

// Writes an empty file, or creates a folder when the name ends with "/".
inline bool makeEntry(const QString& folder, const QString& name)
{
    if (name.endsWith(u'/'))
        return QDir(folder).mkpath(name);
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly);
}
