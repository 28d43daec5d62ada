#pragma once

#include "AppForms.h"
#include "GuiDriver.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"

#include <QTemporaryDir>

#include <memory>

// The program's forms and main window on scripted prompts, scripted file dialogs and a
// recording desktop, for the Qt tests of the window. A test class derives from it, creates the
// window in init() and destroys it in cleanup(), so each test meets a new window on fresh
// prompts and a settings folder of its own.
class MainWindowFixture
{
protected:
    // A window whose settings, language file and journals live in a new temporary folder.
    bool createWindow();
    // A window on these folders (the settings folder among them); the test owns them.
    bool createWindow(MainWindowServices folders);
    // Shows the window and waits until it is on screen and has the keyboard. In a new
    // temporary settings folder the first start creates the language file after its warning;
    // that warning is taken out of the prompts.
    void showWindow();
    // Drops the record the window starts with, without a question: an empty, settled log.
    bool settleEmptyLog();
    void destroyWindow();

    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    RecordingDesktop desktop;
    std::unique_ptr<QTemporaryDir> configDir;
    std::unique_ptr<AppForms> forms;
    TMainWindow* w = nullptr;
    std::unique_ptr<GuiDriver> gui;

private:
    bool m_firstStart = false;
};
