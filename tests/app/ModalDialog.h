#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `open`, which shows a modal dialog of type Dialog and returns once it has closed, and
// hands the dialog to `drive` when it is up and has the keyboard. A dialog still open after
// `drive` is rejected, so a failing drive cannot hang the test. False when no dialog opened;
// `last` (if given) keeps following the dialog, to tell whether it was freed afterwards.
template <typename Dialog>
bool withModalDialog(const std::function<void()>& open,
    const std::function<void(Dialog&)>& drive,
    QPointer<QWidget>* last = nullptr)
{
    bool opened = false;
    QPointer<QWidget> shown;
    // A timer of this call's own: when no dialog opens, it dies with the call unfired.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        Dialog* dialog = nullptr;
        const bool up = QTest::qWaitFor([&] {
            dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            QWidget* focus = QApplication::focusWidget();
            return dialog && focus && dialog->isAncestorOf(focus);
        });
        if (!up)
            return;
        opened = true;
        shown = dialog;
        if (last)
            *last = dialog;
        drive(*dialog);
        if (shown && shown->isVisible())
            dialog->reject();
    });
    timer.start(0);
    open();
    return opened;
}
