#pragma once

#include "LogDocument.h"
#include "RegionalSettings.h"
#include "TMainWindow.h"

#include <memory>

class IniFile;
class TMsgDlgConfirm;
class TOptions;

// The program: the settings file, the regional settings and the log document, made first and
// kept until every form is gone, then the three forms in their fixed order: the main window,
// the confirmation dialog, the options dialog. The options are restored before the main
// window is first shown, so that the first record already sees the switches.
class AppForms
{
public:
    explicit AppForms(const MainWindowServices& services = {});
    ~AppForms();
    AppForms(const AppForms&) = delete;
    AppForms& operator=(const AppForms&) = delete;

    IniFile& settings() { return *m_settings; }
    const RegionalSettings& regionalSettings() const { return m_regional; }
    LogDocument& document() { return m_document; }

    TMainWindow& mainWindow() { return *m_mainWindow; }
    TMsgDlgConfirm& confirmDialog() { return *m_confirm; }
    TOptions& options() { return *m_options; }

private:
    // Read first: it decides the code page that the log is held in.
    std::unique_ptr<IniFile> m_settings;
    RegionalSettings m_regional;
    LogDocument m_document;
    std::unique_ptr<TMainWindow> m_mainWindow;
    std::unique_ptr<TMsgDlgConfirm> m_confirm;
    // A child of the main window, which owns it and destroys it with itself.
    TOptions* m_options = nullptr;
};
