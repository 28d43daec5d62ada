/*
 * Stands in for a real window when a form's placement is stored and restored: tests set its public
 * fields, hand it to a FormStore and look at what changed. The placement and the show state are
 * kept apart and joined when the placement is read.
 */
#pragma once

#include "FormWindow.h"

// A window that only remembers what the store tells it.
class FakeFormWindow : public FormWindow
{
public:
    WindowPlacement current;
    WindowPlacement::ShowCmd state = WindowPlacement::Normal;
    bool visible = false;
    QSize screen { 1280, 1024 };
    int ppi = 96;
    bool positionsItself = true;
    int placementsSet = 0;

    // Starts as a window of 566 by 438 (923 - 357 and 731 - 293), which fits on the 1280 by 1024
    // screen.
    FakeFormWindow()
    {
        current.left = 357;
        current.top = 293;
        current.right = 923;
        current.bottom = 731;
    }

    WindowPlacement placement() const override
    {
        WindowPlacement p = current;
        // The state always wins over the showCmd stored in current, so a showCmd given to
        // setPlacement does not come back here; only setShowState or the field itself changes it.
        p.showCmd = state;
        return p;
    }
    void setPlacement(const WindowPlacement& placement) override
    {
        current = placement;
        ++placementsSet;
    }
    void setShowState(WindowPlacement::ShowCmd s) override { state = s; }
    bool isVisible() const override { return visible; }
    QSize screenSize() const override { return screen; }
    int pixelsPerInch() const override { return ppi; }
    void disableDefaultPositioning() override { positionsItself = false; }
};
