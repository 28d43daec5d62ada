#pragma once

#include "LogDocument.h"
#include "LogDocumentObserver.h"
#include "RegionalSettings.h"
#include "StationData.h"
#include "WorkingTable.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class CommandRunner;
class DataGrid;
class Desktop;
class EditCommands;
class EntryRules;
class FileCommands;
class FileDialogTitle;
class FileDialogs;
class FormStore;
class IniFile;
class JournalCommands;
class LiveStatus;
class LogGrid;
class LogItemDelegate;
class LogModel;
class MessageLabels;
class Prompts;
class QAction;
class QMenu;
class QToolButton;
class TLngINISupp;
class TOptions;
class WidgetFormWindow;

// The parts of the program that the window's own handlers call. AppForms makes them once the
// window's widgets are there and hands them in before the window is first shown; they outlive
// every handler.
struct MainWindowParts
{
    Prompts& prompts;
    Desktop& desktop;
    FileDialogs& fileDialogs;
    CommandRunner& runner;
    EntryRules& rules;
    TLngINISupp& translator;
    LiveStatus& live;
    FileCommands& fileCommands;
    EditCommands& edit;
    JournalCommands& journal;
    TOptions& options;
};

// The main window: the log grid over the log document's working table, the menus, the
// toolbar, the title and the window's own handlers. It shows and asks; AppForms builds the
// program around it and binds the other commands to its actions.
class TMainWindow : public QMainWindow, private LogDocumentObserver
{
    Q_OBJECT

public:
    TMainWindow(LogDocument& document, IniFile& settings, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Once, before the window is shown.
    void attach(const MainWindowParts& parts);

    LogDocument& document() const { return m_document; }
    WorkingTable& table() { return mdLog; }
    LogGrid& grid() const { return *dbgLog; }
    LogModel& model() const { return *m_model; }
    DataGrid& hiddenGrid() const { return *dbgLog1; }
    MessageLabels& messages() const { return *m_messages; }
    FormStore& formStorage() const { return *m_formStorage; }
    // The components whose titles the language file gives the open and save dialogs.
    const FileDialogTitle& openDialogTitle() const { return *m_openDialogTitle; }
    const FileDialogTitle& saveDialogTitle() const { return *m_saveDialogTitle; }
    const RegionalSettings& regionalSettings() const { return m_document.regionalSettings(); }
    // The settings file (AppStorage).
    IniFile& appStorage() const { return m_appStorage; }

    // The parts handed in by attach().
    EntryRules& rules() const { return m_parts->rules; }
    Prompts& prompts() const { return m_parts->prompts; }
    FileDialogs& fileDialogs() const { return m_parts->fileDialogs; }
    Desktop& desktop() const { return m_parts->desktop; }
    TLngINISupp& translator() const { return m_parts->translator; }
    LiveStatus& liveStatus() const { return m_parts->live; }
    FileCommands& fileCommands() const { return m_parts->fileCommands; }
    EditCommands& editCommands() const { return m_parts->edit; }
    JournalCommands& journalCommands() const { return m_parts->journal; }

    QAction* action(const QString& name) const;
    // Runs the command when the action is triggered, through runCommand().
    void bindCommand(const QString& actionName, std::function<void()> command);

    QString sVersion;

    // Names the log's file; the title follows through the document.
    void SetCurrentFileName(const QString& name) { m_document.SetCurrentFileName(name); }

    // Commands
    void aNewRecordExecute();
    void aPostRecordExecute();
    void aCancelRecordExecute();
    void aDeleteRecordExecute();
    void aInsertRecordExecute();
    void miAboutClick();

    // Re-evaluates which commands are enabled.
    void updateActions();

    // Runs a command: an error that no rule caught ends the command with an error box and
    // the program goes on.
    void runCommand(const std::function<void()>& command);

    // Puts the grid's cursor on a record, counting from 1, and the keyboard in the grid.
    void goToRecord(int record);

    // The station data as the options dialog holds it now.
    StationData stationData() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // LogDocumentObserver
    void fileNameChanged(const QString& fileName) override;
    void modifiedChanged(bool modified) override;

    void FormShow();
    void FormClose();
    void aOptionsExecute();
    QStringList logGridFieldNames() const;
    QStringList hiddenGridFieldNames() const;
    void createActions();
    void createMenus();
    void createToolBar();
    void createHiddenGrid();
    void createFormStorage();
    QString languageFile() const;
    void languageChosen(const QString& itemName);
    // Texts the window takes from translated components: the grid's corner menu and the export
    // button's hint.
    void showTranslatedMenuTexts();
    QAction* addCommand(
        const QString& name, const QString& caption, void (TMainWindow::*handler)());
    void dbgLogEnter();

    LogDocument& m_document;
    // The document's working table, under its own name.
    WorkingTable& mdLog;
    IniFile& m_appStorage;
    std::unique_ptr<MainWindowParts> m_parts;
    std::unique_ptr<MessageLabels> m_messages;
    LogModel* m_model = nullptr;
    LogItemDelegate* m_delegate = nullptr;
    LogGrid* dbgLog = nullptr;
    DataGrid* dbgLog1 = nullptr;
    FileDialogTitle* m_openDialogTitle = nullptr;
    FileDialogTitle* m_saveDialogTitle = nullptr;
    std::unique_ptr<WidgetFormWindow> m_placement;
    std::unique_ptr<FormStore> m_formStorage;
    QMenu* m_exportMenu = nullptr;
    QToolButton* m_exportButton = nullptr;
    // The record commands, whose enable state follows the table after every change.
    QAction* aNewRecord = nullptr;
    QAction* aPostRecord = nullptr;
    QAction* aCancelRecord = nullptr;
    QAction* aDeleteRecord = nullptr;
    QAction* aUndo = nullptr;
    QAction* aRedo = nullptr;
    bool m_shown = false;
};
