#pragma once

#include "AppFolders.h"
#include "CommandRunner.h"
#include "IniFile.h"
#include "LogDocument.h"
#include "MainWindowServices.h"
#include "RegionalSettings.h"
#include "TMainWindow.h"
#include "WorkingTable.h"

#include <memory>

class CheckLogCommand;
class Desktop;
class EditCommands;
class EntryRules;
class ExportCommands;
class FileCommands;
class FileDialogs;
class ImportCommand;
class FillTimesCommand;
class JournalCommands;
class LiveStatus;
class MapCommand;
class Prompts;
class TLngINISupp;
class TMsgDlgConfirm;
class TOptions;
class TitledFileDialogs;

// The program: it chooses the services and folders, reads the settings file, makes the log
// document, the three forms in their fixed order (the main window, the confirmation dialog,
// the options dialog), the translator, the entry rules, the commands, the recovery journal and
// the live figures, binds the commands to the window's actions, and owns all of it. The
// members are declared in the order they are made and go in the reverse order: whatever uses
// another part is made after it and leaves before it. The options are restored before the
// main window is first shown, so that the first record already sees the switches.
class AppForms
{
public:
    explicit AppForms(const MainWindowServices& services = {});
    ~AppForms();
    AppForms(const AppForms&) = delete;
    AppForms& operator=(const AppForms&) = delete;

    const AppFolders& folders() const { return m_folders; }
    IniFile& settings() { return *m_settings; }
    const RegionalSettings& regionalSettings() const { return m_regional; }
    LogDocument& document() { return m_document; }

    TMainWindow& mainWindow() { return *m_mainWindow; }
    TMsgDlgConfirm& confirmDialog() { return *m_confirm; }
    TOptions& options() { return *m_options; }
    TLngINISupp& translator() { return *m_translator; }
    EntryRules& rules() { return *m_rules; }
    FileCommands& fileCommands() { return *m_fileCommands; }
    EditCommands& editCommands() { return *m_editCommands; }
    JournalCommands& journalCommands() { return *m_journalCommands; }
    ExportCommands& exportCommands() { return *m_exportCommands; }
    ImportCommand& importCommand() { return *m_importCommand; }
    MapCommand& mapCommand() { return *m_mapCommand; }
    CheckLogCommand& checkLog() { return *m_checkLog; }
    FillTimesCommand& fillTimes() { return *m_fillTimes; }
    LiveStatus& liveStatus() { return *m_live; }

private:
    void bindCommands();

    const AppFolders m_folders;
    // Read first: it names the code page that the log is held in.
    std::unique_ptr<IniFile> m_settings;
    RegionalSettings m_regional;
    LogDocument m_document;
    std::unique_ptr<Desktop> m_ownDesktop;
    Desktop& m_desktop;
    std::unique_ptr<TMainWindow> m_mainWindow;
    // Message boxes and file dialogs open over the main window.
    std::unique_ptr<Prompts> m_ownPrompts;
    Prompts& m_prompts;
    std::unique_ptr<FileDialogs> m_ownFileDialogs;
    std::unique_ptr<TitledFileDialogs> m_fileDialogs;
    CommandRunner m_runner;
    // The settings file's failed writes are shown while there is somebody to show them.
    IniFile::WriteFailureReport m_settingsFailures;
    std::unique_ptr<TMsgDlgConfirm> m_confirm;
    std::unique_ptr<TOptions> m_options;
    std::unique_ptr<TLngINISupp> m_translator;
    std::unique_ptr<EntryRules> m_rules;
    WorkingTable::EventsAttachment m_rulesAttached;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<EditCommands> m_editCommands;
    std::unique_ptr<JournalCommands> m_journalCommands;
    std::unique_ptr<ExportCommands> m_exportCommands;
    std::unique_ptr<ImportCommand> m_importCommand;
    std::unique_ptr<MapCommand> m_mapCommand;
    std::unique_ptr<CheckLogCommand> m_checkLog;
    std::unique_ptr<FillTimesCommand> m_fillTimes;
    std::unique_ptr<LiveStatus> m_live;
};
