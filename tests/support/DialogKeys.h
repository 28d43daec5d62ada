#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

// Keys and clicks as a user gives them to a dialog: to whatever has the focus, or to the
// list that is opened with the mouse.
namespace DialogKeys {

// Types into the widget with the focus. Characters outside Latin-1 (Cyrillic) are sent with
// their text, as a keyboard layout for them would send them.
inline void type(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, k, modifiers);
}

// Puts the focus into the widget (or the edit inside it) as Tab would: a date edit starts at
// its first section, an edit's text is selected.
inline void focus(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(QApplication::focusWidget()
        && (QApplication::focusWidget() == widget
            || widget->isAncestorOf(QApplication::focusWidget())));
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
    // release of the click that opened it would otherwise choose an item. On a busy machine the
    // list may take the click as that release still; a user clicks again, and so does this.
    for (int attempt = 0; attempt < 5 && view->isVisible(); ++attempt) {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect cell = view->visualRect(view->model()->index(row, list->modelColumn()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::qWait(50);
    }
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentIndex(), row);
}

} // namespace DialogKeys
