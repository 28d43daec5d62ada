#pragma once

#include <QPoint>

// A top-level window's placement as the settings file holds it. The normal rectangle is the
// window's place when neither minimized nor maximized; right and bottom lie just outside it
// (right = left + width).
struct WindowPlacement
{
    enum ShowCmd { Normal = 1, Minimized = 2, Maximized = 3 };

    int showCmd = Normal;
    int flags = 0;
    QPoint minPosition { -1, -1 };
    QPoint maxPosition { -1, -1 };
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
