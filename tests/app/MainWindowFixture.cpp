/*
 * Builds the program's forms over the scripted prompts, file dialogs and desktop, and takes them
 * down again. createWindow() has to come first: it sets the window pointer that showWindow() and
 * settleEmptyLog() use and destroyWindow() clears.
 */
#include "MainWindowFixture.h"

#include "EntryRules.h"

#include <QTest>

bool MainWindowFixture::createWindow()
{
    configDir = std::make_unique<QTemporaryDir>();
    if (!configDir->isValid())
        return false;
    const bool created = createWindow(MainWindowServices { .configFolder = configDir->path() });
    // Set after the call, because the overload clears the flag.
    m_firstStart = true;
    return created;
}

bool MainWindowFixture::createWindow(MainWindowServices folders)
{
    prompts = ScriptedPrompts();
    dialogs = ScriptedFileDialogs();
    desktop = RecordingDesktop();
    folders.prompts = &prompts;
    folders.fileDialogs = &dialogs;
    folders.desktop = &desktop;
    m_firstStart = false;
    forms = std::make_unique<AppForms>(folders);
    w = &forms->mainWindow();
    gui = std::make_unique<GuiDriver>(*w);
    return true;
}

void MainWindowFixture::showWindow()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (m_firstStart)
        takeLanguageFileWarning(prompts);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

bool MainWindowFixture::settleEmptyLog()
{
    w->rules().setCheckCancel(true);
    return w->table().cancel();
}

void MainWindowFixture::destroyWindow()
{
    // Leaving a test closes the window without questions.
    gui.reset();
    // The driver, built on the window, is already gone; the settings folder goes after the forms
    // that were given its path.
    forms.reset();
    w = nullptr;
    configDir.reset();
}
