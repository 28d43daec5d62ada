#pragma once

#include "TMainWindow.h"

#include <memory>

class TMsgDlgConfirm;
class TOptions;

// The program's three forms, created in their fixed order: the main window, the
// confirmation dialog, the options dialog. The options are restored before the main
// window is first shown, so that the first record already sees the switches.
class AppForms
{
public:
    explicit AppForms(const MainWindowServices& services = {});
    ~AppForms();

    TMainWindow& mainWindow() { return *m_mainWindow; }
    TMsgDlgConfirm& confirmDialog() { return *m_confirm; }
    TOptions& options() { return *m_options; }

private:
    std::unique_ptr<TMainWindow> m_mainWindow;
    std::unique_ptr<TMsgDlgConfirm> m_confirm;
    // Destroyed first: it stores its values into the main window's settings file.
    std::unique_ptr<TOptions> m_options;
};
