#pragma once

#include "WindowPlacement.h"

#include <QSize>

// What a form store needs of the window whose placement it keeps.
class FormWindow
{
public:
    virtual ~FormWindow() = default;

    // The current placement; showCmd is 2 while the window (or, for the main window, the whole
    // program) is minimized.
    virtual WindowPlacement placement() const = 0;
    // Sets flags, minimized and maximized positions and the normal rectangle, without showing
    // a hidden window. The show state is set by setShowState.
    virtual void setPlacement(const WindowPlacement& placement) = 0;
    virtual void setShowState(WindowPlacement::ShowCmd state) = 0;
    virtual bool isVisible() const = 0;
    virtual QSize screenSize() const = 0;
    virtual int pixelsPerInch() const = 0;
    // After a stored placement applies, the window no longer places itself (a dialog centred
    // on its owner opens at the stored place instead).
    virtual void disableDefaultPositioning() = 0;
};
