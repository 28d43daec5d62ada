#pragma once

#include "CommandRunner.h"
#include "EntryOptions.h"
#include "LogDocument.h"
#include "LogDocumentObserver.h"
#include "RegionalSettings.h"
#include "StationData.h"
#include "WorkingTable.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class Desktop;
class EntryRules;
class ExportCommands;
class FileCommands;
class MapCommand;
class JournalCommands;
class CheckLogWindow;
class LiveStatus;
class FormStore;
class IniFile;
class TOptions;
class WidgetFormWindow;
class FileDialogs;
class DataGrid;
class LogGrid;
class LogItemDelegate;
class LogModel;
class TLngINISupp;
class TitledFileDialogs;
class MessageLabels;
class Prompts;
class QAction;
class QMenu;
class QTableView;
class QToolButton;

// What the window needs from the desktop; tests hand in scripted stand-ins.
struct MainWindowServices
{
    Prompts* prompts = nullptr;
    FileDialogs* fileDialogs = nullptr;
    Desktop* desktop = nullptr;
    // Folder of the settings file; empty for the program's own.
    QString configFolder;
    // Folder of the language files that come with the program; empty for the program's own
    // folder, or for the settings folder when one is given (a test keeps both in one place).
    QString programFolder = {};
    // The user's documents folder, where the exports propose their files; empty for the
    // desktop's own.
    QString documentsFolder = {};
    // Where the map page is written; empty for the user's cache folder.
    QString cacheFolder = {};
    // Folder of the recovery journals; empty for the user's data folder, or for a "journal"
    // folder in the settings folder when one is given.
    QString journalFolder = {};
};

// The main window: the log grid over the log document's working table, the menus, the
// toolbar and the commands. The document and the settings file are the program's; the window
// shows and edits them and follows the document's file in its title.
class TMainWindow : public QMainWindow, private LogDocumentObserver
{
    Q_OBJECT

public:
    TMainWindow(LogDocument& document,
        IniFile& settings,
        const MainWindowServices& services = {},
        QWidget* parent = nullptr);
    ~TMainWindow() override;

    LogDocument& document() const { return m_document; }
    WorkingTable& table() { return mdLog; }
    LogGrid& grid() const { return *dbgLog; }
    LogModel& model() const { return *m_model; }
    DataGrid& hiddenGrid() const { return *dbgLog1; }
    EntryRules& rules() const { return *m_rules; }
    MessageLabels& messages() const { return *m_messages; }
    Prompts& prompts() const { return *m_prompts; }
    FileDialogs& fileDialogs() const { return *m_fileDialogs; }
    Desktop& desktop() const { return *m_desktop; }
    const RegionalSettings& regionalSettings() const { return m_document.regionalSettings(); }

    // The options dialog is created after the window; until then every switch is off.
    void setEntryOptions(const EntryOptions* options);
    void setOptionsDialog(TOptions* options);

    // The settings file (AppStorage).
    IniFile& appStorage() const { return m_appStorage; }
    // The translator: every form it is given takes its texts from the language file. A dialog
    // made later is added and the file opened again before the dialog is shown.
    TLngINISupp& translator() const { return *Lis; }
    FormStore& formStorage() const { return *m_formStorage; }

    QAction* action(const QString& name) const;

    QString sVersion;

    // Names the log's file; the title follows through the document.
    void SetCurrentFileName(const QString& name) { m_document.SetCurrentFileName(name); }

    // Commands
    void aNewRecordExecute();
    void aPostRecordExecute();
    void aCancelRecordExecute();
    void aDeleteRecordExecute();
    void aInsertRecordExecute();
    // Lists every problem of the log in a window of its own.
    void aCheckLogExecute();
    void miAboutClick();

    // Re-evaluates which commands are enabled.
    void updateActions();

    // Runs a command: an error that no rule caught ends the command with an error box and
    // the program goes on.
    void runCommand(const std::function<void()>& command);

    FileCommands& fileCommands() const { return *m_fileCommands; }
    ExportCommands& exportCommands() const { return *m_exportCommands; }
    MapCommand& mapCommand() const { return *m_mapCommand; }
    JournalCommands& journalCommands() const { return *m_journalCommands; }
    LiveStatus& liveStatus() const { return *m_live; }
    // The check's window once Check log has run; null before.
    CheckLogWindow* checkLogWindow() const { return m_checkLog; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // LogDocumentObserver
    void fileNameChanged(const QString& fileName) override;

    void FormShow();
    void FormClose();
    void aOptionsExecute();
    QStringList logGridFieldNames() const;
    QStringList hiddenGridFieldNames() const;
    void createActions();
    void createMenus();
    void createToolBar();
    void createHiddenGrid();
    void createExportCommands(const MainWindowServices& services);
    QString languageFile() const;
    static QString journalFolder(const MainWindowServices& services);
    void languageChosen(const QString& itemName);
    // Texts the window takes from translated components: the grid's corner menu and the export
    // button's hint.
    void showTranslatedMenuTexts();
    QAction* addCommand(
        const QString& name, const QString& caption, void (TMainWindow::*handler)());
    void dbgLogEnter();
    StationData stationData() const;
    // Puts the grid's cursor on a record, counting from 1.
    void goToRecord(int record);

    LogDocument& m_document;
    // The document's working table, under its own name.
    WorkingTable& mdLog;
    IniFile& m_appStorage;
    std::unique_ptr<Prompts> m_ownPrompts;
    std::unique_ptr<FileDialogs> m_ownFileDialogs;
    std::unique_ptr<Desktop> m_ownDesktop;
    std::unique_ptr<TitledFileDialogs> m_titledFileDialogs;
    Prompts* m_prompts;
    FileDialogs* m_fileDialogs;
    Desktop* m_desktop;
    std::unique_ptr<CommandRunner> m_runner;
    std::unique_ptr<EntryOptions> m_noOptions;
    std::unique_ptr<MessageLabels> m_messages;
    LogModel* m_model = nullptr;
    LogItemDelegate* m_delegate = nullptr;
    LogGrid* dbgLog = nullptr;
    DataGrid* dbgLog1 = nullptr;
    std::unique_ptr<EntryRules> m_rules;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<ExportCommands> m_exportCommands;
    std::unique_ptr<MapCommand> m_mapCommand;
    std::unique_ptr<JournalCommands> m_journalCommands;
    std::unique_ptr<LiveStatus> m_live;
    CheckLogWindow* m_checkLog = nullptr;
    std::unique_ptr<WidgetFormWindow> m_placement;
    std::unique_ptr<FormStore> m_formStorage;
    TOptions* m_optionsDialog = nullptr;
    QMenu* m_exportMenu = nullptr;
    QToolButton* m_exportButton = nullptr;
    TLngINISupp* Lis = nullptr;
    // The record commands, whose enable state follows the table after every change.
    QAction* aNewRecord = nullptr;
    QAction* aPostRecord = nullptr;
    QAction* aCancelRecord = nullptr;
    QAction* aDeleteRecord = nullptr;
    bool m_shown = false;
};
