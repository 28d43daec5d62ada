/*
 * Builds the program's objects and ties them together. The constructor settles the folders, opens
 * the settings, makes the document and the main window, then the command objects, which work on
 * that one document or its table. The window reaches some of them through the parts given to
 * attach() and the others through actions bound by name in bindCommands(). Changes in the undo
 * history come back to the window through a handler, which the destructor removes before anything
 * is destroyed.
 */
#include "AppForms.h"

#include "AppError.h"
#include "AppStorage.h"
#include "CheckLogCommand.h"
#include "CodePage.h"
#include "EditCommands.h"
#include "EntryRules.h"
#include "ExportCommands.h"
#include "FileCommands.h"
#include "FillTimesCommand.h"
#include "FormStore.h"
#include "ImportCommand.h"
#include "IniFile.h"
#include "JournalCommands.h"
#include "LiveStatus.h"
#include "LogGrid.h"
#include "MapCommand.h"
#include "MessageBoxPrompts.h"
#include "MessageLabels.h"
#include "MsgDlgConfirm.h"
#include "ProgramSettings.h"
#include "QtDesktop.h"
#include "QtFileDialogs.h"
#include "TLngINISupp.h"
#include "TOptions.h"
#include "TitledFileDialogs.h"

#include <QStatusBar>

namespace {

// Tests the services' folder and not folders.config, because the latter is filled with a default
// and is no sign that a folder was asked for. When one was, folders.config holds that same folder
// and is passed for both arguments.
std::unique_ptr<IniFile> openSettings(const MainWindowServices& services, const AppFolders& folders)
{
    if (services.configFolder.isEmpty())
        return AppStorage::open();
    return AppStorage::open(folders.config, folders.config);
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order written here,
// so the declarations must keep each one after those it uses: the folders before the settings, the
// document before the window, the window before the prompts, dialogs and rules that take it. For
// the desktop, prompts and file dialogs, an own object is made only when the services give a null
// pointer. A given one is not owned here and has to outlive this object.
AppForms::AppForms(const MainWindowServices& services)
    : m_folders(AppFolders::of(services))
    , m_settings(openSettings(services, m_folders))
    , m_regional(RegionalSettings::fromLocale())
    , m_document(CodePage::system(), m_regional)
    , m_ownDesktop(services.desktop ? nullptr : std::make_unique<QtDesktop>())
    , m_desktop(services.desktop ? *services.desktop : *m_ownDesktop)
    , m_mainWindow(std::make_unique<TMainWindow>(m_document, *m_settings))
    , m_ownPrompts(
          services.prompts ? nullptr : std::make_unique<MessageBoxPrompts>(m_mainWindow.get()))
    , m_prompts(services.prompts ? *services.prompts : *m_ownPrompts)
    , m_ownFileDialogs(
          services.fileDialogs ? nullptr : std::make_unique<QtFileDialogs>(m_mainWindow.get()))
    , m_fileDialogs(std::make_unique<TitledFileDialogs>(
          services.fileDialogs ? *services.fileDialogs : *m_ownFileDialogs,
          m_mainWindow->openDialogTitle(),
          m_mainWindow->saveDialogTitle()))
    , m_runner(m_prompts)
    , m_settingsFailures(
          *m_settings, [this](const AppError& error) { m_prompts.error(formatAppError(error)); })
    , m_confirm(std::make_unique<TMsgDlgConfirm>())
    , m_options(std::make_unique<TOptions>(*m_settings, m_mainWindow.get()))
    , m_translator(std::make_unique<TLngINISupp>(m_mainWindow.get(),
          m_prompts,
          TLngINISupp::Folders { m_folders.program, m_folders.config }))
    , m_rules(std::make_unique<EntryRules>(m_document.table(),
          m_mainWindow->grid(),
          m_prompts,
          *m_options,
          m_mainWindow->messages()))
    , m_rulesAttached(m_document.table(), *m_rules)
    , m_fileCommands(std::make_unique<FileCommands>(
          m_document, *m_rules, m_prompts, *m_fileDialogs, m_mainWindow->messages()))
    , m_editCommands(std::make_unique<EditCommands>(
          m_document, *m_rules, m_mainWindow->grid(), m_mainWindow->messages()))
    , m_journalCommands(std::make_unique<JournalCommands>(
          m_document, m_prompts, m_mainWindow->messages(), m_folders.journal))
{
    // The settings file's troubles are told, not dropped: a code page it names that the
    // program cannot use, and (through m_settingsFailures) a write that failed.
    if (const QString problem = AppStorage::codePageProblem(*m_settings); !problem.isEmpty())
        m_prompts.error(problem);

    // The callbacks below capture this reference, and so the window object itself. They stay valid
    // after the constructor returns, for as long as m_mainWindow holds the window.
    TMainWindow& window = *m_mainWindow;
    // Read when a command runs: the options may have changed since the last one.
    auto station = [this] { return m_options->stationData(); };
    auto settings = [this] { return ProgramSettings::read(*m_settings); };
    auto documents = [this] { return m_folders.documentsFolder(); };
    // The station, settings and documents folder are passed as callbacks, while the template
    // folders are the list fixed at start. The last callback asks for the contest id, offering the
    // value it is handed.
    m_exportCommands = std::make_unique<ExportCommands>(ExportCommandServices { m_document.table(),
        *m_rules, *m_fileDialogs, m_desktop, *m_translator, &window, station, settings,
        m_folders.templates, documents, ReplaceQuestion(m_prompts, window.messages()),
        m_settings.get(), [this, &window](const QString& value) {
            return m_prompts.text(window.messages().message(QStringLiteral("msgContestId")), value);
        } });
    m_importCommand = std::make_unique<ImportCommand>(
        m_document, *m_rules, m_prompts, *m_fileDialogs, window.messages());
    m_mapCommand = std::make_unique<MapCommand>(MapCommandServices { m_document.table(), *m_rules,
        m_desktop, station, settings, m_folders.cache, m_folders.leaflet });
    m_checkLog = std::make_unique<CheckLogCommand>(CheckLogServices {
        m_document.table(), window.messages(), m_regional, station, &window, [&window](int record) {
            window.runCommand([&window, record] { window.goToRecord(record); });
        } });
    m_fillTimes
        = std::make_unique<FillTimesCommand>(m_document, *m_rules, m_prompts, window.messages());
    m_live = std::make_unique<LiveStatus>(
        m_document.table(), window.model(), window.messages(), *window.statusBar());

    m_options->FormStorage().RestoreFormPlacement();
    // Dereferences the live status and the command objects, so it has to come after all of them
    // are made. The export, import, map, check and fill-times commands are not among these parts;
    // the window gets them from bindCommands().
    window.attach(MainWindowParts { m_prompts, m_desktop, *m_fileDialogs, m_runner, *m_rules,
        *m_translator, *m_live, *m_fileCommands, *m_editCommands, *m_journalCommands, *m_options });
    bindCommands();
    // The language file translates the forms in the order they were made.
    m_translator->addForm(&window);
    m_translator->addForm(m_confirm.get());
    m_translator->addForm(m_options.get());
}

// The body of a destructor runs before any member is destroyed, so the history and the window both
// still exist when the handler is taken away.
AppForms::~AppForms()
{
    // The window goes before the document, whose history would tell it of changes.
    m_document.history().setChangedHandler(nullptr);
}

// Each lambda captures this and follows the command's pointer when the action runs, not when it is
// bound. A command object replaced later would therefore be picked up without binding again, but
// an empty pointer would fail only when the user triggers the action.
void AppForms::bindCommands()
{
    TMainWindow& window = *m_mainWindow;
    window.bindCommand(
        QStringLiteral("aExportADIF"), [this] { m_exportCommands->aExportADIFExecute(); });
    window.bindCommand(
        QStringLiteral("aExportADIF3"), [this] { m_exportCommands->aExportADIF3Execute(); });
    window.bindCommand(
        QStringLiteral("aImportADIF"), [this] { m_importCommand->aImportADIFExecute(); });
    window.bindCommand(
        QStringLiteral("aExportCabrillo"), [this] { m_exportCommands->aExportCabrilloExecute(); });
    window.bindCommand(
        QStringLiteral("aExportEDI"), [this] { m_exportCommands->aExportEDIExecute(); });
    window.bindCommand(QStringLiteral("aShowMap"), [this] { m_mapCommand->aShowMapExecute(); });
    window.bindCommand(QStringLiteral("aCheckLog"), [this] { m_checkLog->aCheckLogExecute(); });
    window.bindCommand(QStringLiteral("aFillTimes"), [this] { m_fillTimes->aFillTimesExecute(); });
    // Undo and Redo name the step they would take: their captions follow every step.
    m_document.history().setChangedHandler([&window] { window.updateActions(); });
}
