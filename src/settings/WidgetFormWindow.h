#pragma once

#include "FormWindow.h"

#include <QRect>

class QWidget;

// The placement of a real top-level widget, for a form store. The rectangle is the window's
// client area (QWidget::geometry), which the toolkit places exactly whatever the frame. The
// toolkit has no minimized and maximized positions: they are written as -1 and not applied.
class WidgetFormWindow : public FormWindow
{
public:
    enum class Kind {
        // The program's main window: it may be stored and restored minimized.
        MainWindow,
        // A dialog: a stored minimized state opens it normal, since a minimized modal dialog
        // would block the program with nothing on screen.
        Dialog
    };

    WidgetFormWindow(QWidget* window, Kind kind);

    WindowPlacement placement() const override;
    void setPlacement(const WindowPlacement& placement) override;
    void setShowState(WindowPlacement::ShowCmd state) override;
    bool isVisible() const override;
    QSize screenSize() const override;
    int pixelsPerInch() const override;
    void disableDefaultPositioning() override;

private:
    QRect insideScreen(QRect rect) const;

    QWidget* m_window;
    Kind m_kind;
    bool m_restoreToMaximized = false;
};
