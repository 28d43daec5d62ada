/*
 * Ties the log grid, its actions and the settings together so that user input goes through one
 * gate. The constructor builds the widgets and actions, attach() hands in the collaborators, and
 * the first show event restores layout, language and journal before a new record is opened. Menu,
 * key and grid events pass through runCommand(), which commits the open cell, runs the handler and
 * then refreshes the enable states. The record handlers change the shared working table, and the
 * model's signals bring the actions back in line with it. Closing asks the file commands first and
 * writes placement and column layout only once the answer allows it.
 */
#include "TMainWindow.h"

#include "AppPaths.h"
#include "CommandRunner.h"
#include "DataGrid.h"
#include "Desktop.h"
#include "EditCommands.h"
#include "EntryRules.h"
#include "FileCommands.h"
#include "FileDialogTitle.h"
#include "FormStore.h"
#include "GridLayoutBinding.h"
#include "GridLayoutStore.h"
#include "IniFile.h"
#include "JournalCommands.h"
#include "LanguageFileName.h"
#include "LiveStatus.h"
#include "LngComponents.h"
#include "LogGrid.h"
#include "LogItemDelegate.h"
#include "LogModel.h"
#include "MessageLabels.h"
#include "ProgramSettings.h"
#include "Prompts.h"
#include "TLngINISupp.h"
#include "TOptions.h"
#include "WidgetFormWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <tuple>

// The order of the steps matters. Menus and toolbar look up actions that createActions() has made,
// the grid needs the model, and createFormStorage() needs the message labels. The parts are still
// missing here, so the closing updateActions() sets only the record actions and leaves Undo and
// Redo alone.
TMainWindow::TMainWindow(LogDocument& document, IniFile& settings, QWidget* parent)
    : QMainWindow(parent)
    , m_document(document)
    , mdLog(document.table())
    , m_appStorage(settings)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Scriblog"));
    QFont tahoma(QStringLiteral("Tahoma"));
    setFont(tahoma);
    resize(676, 551);

    // Has to come first: action() finds an action by its object name and gives null for one not
    // yet created, and createMenus() uses the aUndo and aRedo members that are filled in here.
    createActions();
    createMenus();
    createToolBar();

    m_model = new LogModel(mdLog, this);
    dbgLog = new LogGrid(*m_model, this);
    setCentralWidget(dbgLog);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // The dialogs' titles come from the language file (none until it gives one).
    m_openDialogTitle = new FileDialogTitle(QStringLiteral("OpenDialog"), this);
    m_saveDialogTitle = new FileDialogTitle(QStringLiteral("SaveDialog"), this);

    // Needed before createFormStorage(), which fetches four of these labels and keeps pointers to
    // them.
    m_messages = std::make_unique<MessageLabels>(this);
    createHiddenGrid();
    createFormStorage();

    m_delegate = new LogItemDelegate(regionalSettings(), dbgLog);
    dbgLog->setItemDelegate(m_delegate);
    m_document.addObserver(this);

    // Edits that do not come from a command, such as typing in a cell, also change the table's
    // state, so the actions follow the model's signals as well as the end of runCommand().
    connect(m_model, &LogModel::tableStateChanged, this, &TMainWindow::updateActions);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TMainWindow::updateActions);
    // Enter can arrive from the grid itself or from the delegate of an open cell; both routes end
    // in dbgLogEnter().
    connect(
        dbgLog, &LogGrid::enterPressed, this, [this] { runCommand([this] { dbgLogEnter(); }); });
    connect(m_delegate, &LogItemDelegate::enterCommitted, this,
        [this] { runCommand([this] { dbgLogEnter(); }); });
    // The grid's keys call the handlers directly rather than trigger the actions, so the enable
    // states set by updateActions() do not hold them back.
    connect(dbgLog, &LogGrid::escapePressed, this,
        [this] { runCommand([this] { aCancelRecordExecute(); }); });
    connect(dbgLog, &LogGrid::insertPressed, this,
        [this] { runCommand([this] { aInsertRecordExecute(); }); });
    connect(dbgLog, &LogGrid::appendRequested, this,
        [this] { runCommand([this] { aNewRecordExecute(); }); });
    updateActions();
}

// Registers what FormShow() restores and FormClose() saves. The store gets a bare pointer to
// m_placement, so that member has to outlive it: it is declared before m_formStorage and is
// therefore destroyed after it.
void TMainWindow::createFormStorage()
{
    m_placement = std::make_unique<WidgetFormWindow>(this, WidgetFormWindow::Kind::MainWindow);
    m_formStorage
        = std::make_unique<FormStore>(m_appStorage, QStringLiteral("MainWindow"), m_placement.get(),
            FormStore::StoreWindowState | FormStore::StoreSize | FormStore::StoreLocation);
    // Each error text is registered under its label's name plus ".Caption", for example
    // "msgDateError.Caption". The lambdas copy the label pointer, because the loop variable is
    // gone by the time they run.
    for (const char* name : { "msgDateError", "msgBandError", "msgModeError", "msgTimeError" }) {
        QLabel* label = m_messages->label(QString::fromLatin1(name));
        m_formStorage->addProperty(StoredProperty::textProperty(
            QString::fromLatin1(name) + QStringLiteral(".Caption"),
            [label] { return label->text(); },
            [label](const QString& text) { label->setText(text); }));
    }
    // The grid is reached through the window when the lambdas run, not copied here, so they see
    // the columns as they are at that moment.
    m_formStorage->linkHiddenGrid(
        QStringLiteral("TMainWindow"), QStringLiteral("dbgLog1"),
        [this] { return GridLayoutBinding::capture(*dbgLog1, hiddenGridFieldNames()); },
        [this](const GridLayoutColumns& columns) { GridLayoutBinding::apply(*dbgLog1, columns); });
}

// Turns the window from a set of widgets into a working one. Until this has run, runCommand()
// drops every command, and the accessors such as rules() or prompts() must not be called because
// they use m_parts without a check.
void TMainWindow::attach(const MainWindowParts& parts)
{
    // The struct holds references, so this copies the references and not the parts; the caller
    // keeps ownership. It comes first because translator() below already reads m_parts.
    m_parts = std::make_unique<MainWindowParts>(parts);
    connect(m_model, &LogModel::failed, this,
        [this](const QString& message) { m_parts->prompts.error(message); });
    connect(&translator(), &TLngINISupp::languageChosen, this, &TMainWindow::languageChosen);
    // These actions were created without a handler, so this is where they get one. The lambdas
    // look up the command object at each trigger instead of keeping it.
    bindCommand(QStringLiteral("aNewFile"), [this] { fileCommands().aNewFileExecute(); });
    bindCommand(QStringLiteral("aOpenFile"), [this] { fileCommands().aOpenFileExecute(); });
    bindCommand(QStringLiteral("aSaveFile"), [this] { fileCommands().aSaveFileExecute(); });
    bindCommand(QStringLiteral("aSaveAs"), [this] { fileCommands().aSaveAsExecute(); });
    bindCommand(QStringLiteral("aUndo"), [this] { editCommands().aUndoExecute(); });
    bindCommand(QStringLiteral("aRedo"), [this] { editCommands().aRedoExecute(); });
}

// Adds a connection and replaces none: binding the same action twice would run both commands on
// one trigger. The name must be that of an existing action, since a null sender connects nothing.
void TMainWindow::bindCommand(const QString& actionName, std::function<void()> command)
{
    connect(action(actionName), &QAction::triggered, this,
        [this, command = std::move(command)] { runCommand(command); });
}

TMainWindow::~TMainWindow()
{
    // Matches the addObserver() in the constructor, so the document does not notify a window that
    // is going away. Once the parts are reset, a late runCommand() returns at once and
    // updateActions() skips Undo and Redo.
    m_document.removeObserver(this);
    // The commands and rules it was given left before it: nothing here may reach them.
    m_parts.reset();
    // The grid, its model and its delegate are children that outlive this body. A cell still
    // open is abandoned rather than handed to the log, and nothing they do while they are
    // torn down reaches the window.
    dbgLog->refreshCurrentCell();
    // The lambdas were connected with the window as their context object, so disconnecting the
    // window as receiver drops them too. Otherwise they could run while the base class deletes the
    // children, after this class's members are gone.
    for (QObject* child : std::initializer_list<QObject*> { dbgLog, m_model, m_delegate })
        child->disconnect(this);
}

// The object name is the key by which action() finds the command later. A null handler leaves the
// action unconnected, to be wired by bindCommand() or by a direct connect.
QAction* TMainWindow::addCommand(
    const QString& name, const QString& caption, void (TMainWindow::*handler)())
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setToolTip(caption);
    if (handler)
        connect(a, &QAction::triggered, this,
            [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
    return a;
}

void TMainWindow::createActions()
{
    QStyle* st = style();
    auto icon = [st](QStyle::StandardPixmap p) { return st->standardIcon(p); };

    addCommand(QStringLiteral("aNewFile"), tr("New"), nullptr)->setIcon(icon(QStyle::SP_FileIcon));
    addCommand(QStringLiteral("aOpenFile"), tr("Open..."), nullptr)
        ->setIcon(icon(QStyle::SP_DialogOpenButton));
    addCommand(QStringLiteral("aSaveFile"), tr("Save"), nullptr)
        ->setIcon(icon(QStyle::SP_DialogSaveButton));
    addCommand(QStringLiteral("aSaveAs"), tr("Save As..."), nullptr);
    addCommand(QStringLiteral("aExportADIF"), tr("ADIF..."), nullptr);
    addCommand(QStringLiteral("aExportADIF3"), tr("ADIF 3..."), nullptr);
    addCommand(QStringLiteral("aImportADIF"), tr("Import ADIF..."), nullptr);
    addCommand(QStringLiteral("aExportEDI"), tr("EDI..."), nullptr);
    addCommand(QStringLiteral("aExportCabrillo"), tr("Cabrillo..."), nullptr);
    addCommand(QStringLiteral("aOptions"), tr("Options..."), &TMainWindow::aOptionsExecute);
    addCommand(QStringLiteral("aExit"), tr("Exit"), nullptr);
    addCommand(QStringLiteral("aShowMap"), tr("Show map"), nullptr)
        ->setIcon(icon(QStyle::SP_DriveNetIcon));
    addCommand(QStringLiteral("aCheckLog"), tr("Check log..."), nullptr);
    addCommand(QStringLiteral("aFillTimes"), tr("Fill unwritten times..."), nullptr);

    // The desktop's own keys where it names them; the common ones where it does not (a bare
    // X11 session has no binding for Quit or Save As).
    const std::tuple<const char*, QKeySequence::StandardKey, QKeySequence> fileKeys[] = {
        { "aNewFile", QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N) },
        { "aOpenFile", QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O) },
        { "aSaveFile", QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S) },
        { "aSaveAs", QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) },
        { "aExit", QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q) },
    };
    // The fallback replaces an empty list and is not added to a filled one. A desktop without a
    // Save As key gets Ctrl+Shift+S; one that names its own keys gets exactly those.
    for (const auto& [name, standard, fallback] : fileKeys) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
        if (keys.isEmpty())
            keys << fallback;
        action(QString::fromLatin1(name))->setShortcuts(keys);
    }
    // Exit skips runCommand() because closeEvent() goes through it itself; the menu entry and the
    // window's close button thus take the same path and ask the same question.
    connect(action(QStringLiteral("aExit")), &QAction::triggered, this, &QWidget::close);

    addCommand(QStringLiteral("aNewRecord"), tr("New record"), &TMainWindow::aNewRecordExecute)
        ->setIcon(icon(QStyle::SP_FileDialogNewFolder));
    QAction* del = addCommand(
        QStringLiteral("aDeleteRecord"), tr("Delete record"), &TMainWindow::aDeleteRecordExecute);
    del->setIcon(icon(QStyle::SP_TrashIcon));
    del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    del->setShortcutContext(Qt::WindowShortcut);
    addCommand(QStringLiteral("aPostRecord"), tr("Post record"), &TMainWindow::aPostRecordExecute)
        ->setIcon(icon(QStyle::SP_DialogApplyButton));
    addCommand(
        QStringLiteral("aCancelRecord"), tr("Cancel record"), &TMainWindow::aCancelRecordExecute)
        ->setIcon(icon(QStyle::SP_DialogCancelButton));
    // Undo and Redo take their captions from the step they would undo, not from the language
    // file's command keys (message labels word them). Ctrl+Y and Ctrl+Shift+Z both redo, as
    // on every desktop; inside an open cell the keys are the cell's own.
    const std::tuple<const char*, QKeySequence::StandardKey, QList<QKeySequence>> editKeys[] = {
        { "aUndo", QKeySequence::Undo, { QKeySequence(Qt::CTRL | Qt::Key_Z) } },
        { "aRedo", QKeySequence::Redo,
            { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                QKeySequence(Qt::CTRL | Qt::Key_Y) } },
    };
    // Unlike the file keys, the common keys come first and the desktop's are added without
    // duplicates. If the desktop lists Ctrl+Z and Alt+Backspace for Undo, the result is Ctrl+Z,
    // Alt+Backspace.
    for (const auto& [name, standard, common] : editKeys) {
        // The action's name stands in as its text until updateActions() runs with the parts
        // attached and sets the real caption.
        QAction* a = addCommand(QString::fromLatin1(name), QString::fromLatin1(name), nullptr);
        a->setProperty(LngComponents::kNotTranslated, true);
        QList<QKeySequence> keys = common;
        for (const QKeySequence& key : QKeySequence::keyBindings(standard)) {
            if (!keys.contains(key))
                keys << key;
        }
        a->setShortcuts(keys);
    }
    // Kept as members because updateActions() touches them after every command and would otherwise
    // search by name each time.
    aUndo = action(QStringLiteral("aUndo"));
    aRedo = action(QStringLiteral("aRedo"));
    aNewRecord = action(QStringLiteral("aNewRecord"));
    aPostRecord = action(QStringLiteral("aPostRecord"));
    aCancelRecord = action(QStringLiteral("aCancelRecord"));
    aDeleteRecord = action(QStringLiteral("aDeleteRecord"));
    // Shortcuts act while the window is focused, so they are part of the window.
    addActions(findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));
}

void TMainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mmMain"));
    QMenu* file = bar->addMenu(tr("File"));
    file->setObjectName(QStringLiteral("miFile"));
    file->addAction(action(QStringLiteral("aNewFile")));
    file->addAction(action(QStringLiteral("aOpenFile")));
    file->addAction(action(QStringLiteral("aSaveFile")));
    file->addAction(action(QStringLiteral("aSaveAs")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("aImportADIF")));
    QMenu* exportMenu = file->addMenu(tr("Export"));
    // showTranslatedMenuTexts() finds the menu by this name to word the toolbar button's hint, so
    // the two must change together.
    exportMenu->setObjectName(QStringLiteral("miExport"));
    for (const char* name : { "aExportADIF", "aExportADIF3", "aExportEDI", "aExportCabrillo" })
        exportMenu->addAction(action(QString::fromLatin1(name)));
    file->addAction(action(QStringLiteral("aCheckLog")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("aOptions")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("aExit")));

    QMenu* edit = bar->addMenu(tr("Edit"));
    edit->setObjectName(QStringLiteral("miEdit"));
    edit->addAction(aUndo);
    edit->addAction(aRedo);
    QMenu* log = bar->addMenu(tr("Log"));
    log->setObjectName(QStringLiteral("miLog"));
    log->addAction(action(QStringLiteral("aFillTimes")));

    QMenu* help = bar->addMenu(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("miHelp"));
    QAction* about = help->addAction(tr("About Scriblog"));
    about->setObjectName(QStringLiteral("miAbout"));
    connect(about, &QAction::triggered, this, [this] { runCommand([this] { miAboutClick(); }); });
}

void TMainWindow::createToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    // An empty string stands for a separator; the last one sets the export button apart from the
    // record commands.
    for (const char* name : { "aNewFile", "aOpenFile", "aSaveFile", "", "aNewRecord",
             "aDeleteRecord", "", "aPostRecord", "aCancelRecord", "" }) {
        if (*name)
            bar->addAction(action(QString::fromLatin1(name)));
        else
            bar->addSeparator();
    }
    // Holds the same action objects as File > Export, so text and enable state agree in both
    // places. The window is its parent because setMenu() does not take ownership.
    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("pmExport"));
    for (const char* name : { "aExportADIF", "aExportADIF3", "aExportEDI", "aExportCabrillo" })
        m_exportMenu->addAction(action(QString::fromLatin1(name)));
    m_exportButton = new QToolButton(bar);
    m_exportButton->setObjectName(QStringLiteral("tbExport"));
    m_exportButton->setMenu(m_exportMenu);
    // The button has no command of its own: a press opens the menu straight away.
    m_exportButton->setPopupMode(QToolButton::InstantPopup);
    m_exportButton->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_exportButton->setToolTip(tr("Export"));
    bar->addWidget(m_exportButton);
    bar->addSeparator();
    bar->addAction(action(QStringLiteral("aShowMap")));
}

// Builds a second grid that serves only to carry a stored column layout, through the link made in
// createFormStorage(). The array fixes the order of its columns.
void TMainWindow::createHiddenGrid()
{
    static const Field fields[] = { Field::Date, Field::Time, Field::Band, Field::Mode, Field::Call,
        Field::RstRcvd, Field::NumberRcvd, Field::RstSent, Field::NumberSent, Field::GridSquare,
        Field::Cnty, Field::NumberAddRcvd, Field::NumberAddSent };
    QStringList names;
    for (Field field : fields)
        names << QsoFields::name(field);
    dbgLog1 = new DataGrid(QStringLiteral("dbgLog1"), names, this);
    // An explicit hide is needed: Qt shows a child together with its parent unless the child was
    // hidden itself.
    dbgLog1->hide();
}

// Searches all descendants and gives null for an unknown name. Callers use the result unchecked,
// so renaming an action means changing every place that spells its name.
QAction* TMainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

void TMainWindow::runCommand(const std::function<void()>& command)
{
    // Nothing runs before the parts are there; the window is not shown before.
    if (!m_parts)
        return;
    // The lambda holds the command by reference, and closeEvent() reads its answer right after the
    // call, so the runner has to finish the command before run() returns. If the open cell cannot
    // be committed the command is skipped, yet the actions are still refreshed.
    m_parts->runner.run([this, &command] {
        // What is typed in an open cell belongs to the record before any command acts on it.
        if (dbgLog && !dbgLog->commitOpenEditor())
            return;
        command();
    });
    updateActions();
}

// A pending record allows Post and Cancel and blocks New and Delete; without one it is the other
// way round. New is derived from Post, and Delete from New, so the lines must stay in this order.
void TMainWindow::updateActions()
{
    const bool pending = mdLog.isPending();
    aPostRecord->setEnabled(pending);
    aCancelRecord->setEnabled(pending);
    aNewRecord->setEnabled(!aPostRecord->isEnabled());
    aDeleteRecord->setEnabled(aNewRecord->isEnabled());
    if (m_parts) {
        const EditCommands& edit = m_parts->edit;
        aUndo->setEnabled(edit.canUndo());
        aUndo->setText(edit.undoCaption());
        aRedo->setEnabled(edit.canRedo());
        aRedo->setText(edit.redoCaption());
    }
}

void TMainWindow::fileNameChanged(const QString& name)
{
    QString title = QStringLiteral("Scriblog  - ") + sVersion;
    if (!name.isEmpty()) {
        // Takes the later of the two separators, so paths of either style work: in
        // "C:\logs\may.log" the last backslash is at 7 and the title shows [may.log]. Without a
        // separator the result is -1, and mid(0) keeps the whole name.
        const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
        title += QStringLiteral(" [") + name.mid(slash + 1) + u']';
    }
    // The desktop's mark of unsaved changes, shown while the window is modified.
    setWindowTitle(title + QStringLiteral("[*]"));
    // Set after the title, because Qt shows the modified state through the [*] placeholder just
    // put there.
    setWindowModified(m_document.isModified());
}

void TMainWindow::modifiedChanged(bool modified) { setWindowModified(modified); }

void TMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        // Set before FormShow() runs, so a show event arriving meanwhile does not start it again.
        // It is set even when runCommand() drops the call, which is why attach() has to come
        // before the first show.
        m_shown = true;
        runCommand([this] { FormShow(); });
    }
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    // Starts as false so that the window stays open whenever the question is not answered, for
    // instance when the open cell cannot be committed and FormCloseQuery() is not reached.
    bool mayClose = false;
    runCommand([this, &mayClose] { mayClose = fileCommands().FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    runCommand([this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

void TMainWindow::FormClose()
{
    // The save question has been answered: nothing is left to recover.
    journalCommands().FormClose();
    m_formStorage->SaveFormPlacement();
    // FormShow() reads this layout back under the names "MainWindow" and "dbgLog"; a change to
    // either name here or there loses the stored columns.
    GridLayoutStore::writeLogGrid(*m_formStorage, QStringLiteral("dbgLog"),
        GridLayoutBinding::capture(*dbgLog, logGridFieldNames()));
}

// Lists the names in model column order, 0 to kColumnCount - 1, so that position and name agree
// when a layout is captured or applied.
QStringList TMainWindow::logGridFieldNames() const
{
    QStringList names;
    for (int column = 0; column < LogModel::kColumnCount; ++column)
        names << QsoFields::name(LogModel::fieldOfColumn(column));
    return names;
}

QStringList TMainWindow::hiddenGridFieldNames() const { return dbgLog1->fieldNames(); }

void TMainWindow::aOptionsExecute()
{
    m_parts->options.exec();
    // Passed on however the dialog ended, as its result is not looked at.
    liveStatus().setStationLocator(stationData().locator);
}

// Gives default station data while no parts are attached, so it can be called early, unlike the
// accessors.
StationData TMainWindow::stationData() const
{
    return m_parts ? m_parts->options.stationData() : StationData();
}

void TMainWindow::goToRecord(int record)
{
    // A number outside 1 to recordCount() is ignored, which also covers an empty log.
    if (record < 1 || record > mdLog.recordCount())
        return;
    // A new record pending before it takes a row of its own.
    int row = record - 1;
    // Record 5 is normally row 4. With an inserted record pending at row 2, or at row 4 itself, it
    // has moved down to row 5; one pending at row 7 leaves it at 4.
    if (mdLog.state() == WorkingTable::State::Insert && mdLog.currentRow() <= row)
        ++row;
    mdLog.moveTo(row);
    activateWindow();
    dbgLog->setFocus();
}

// Runs once, inside runCommand(), so the action states are refreshed when it is done. The parts
// must be attached, since nearly every step from the rules onward uses them.
void TMainWindow::FormShow()
{
    // The present columns are captured first and handed to readLogGrid() as the starting point;
    // the result is then applied to the grid.
    GridLayoutColumns layout = GridLayoutBinding::capture(*dbgLog, logGridFieldNames());
    GridLayoutStore::readLogGrid(
        m_appStorage, QStringLiteral("MainWindow"), QStringLiteral("dbgLog"), layout);
    GridLayoutBinding::apply(*dbgLog, layout);
    m_formStorage->RestoreFormPlacement();

    sVersion = AppPaths::versionText();
    // The title names the document's file (none at start) with the version just read.
    fileNameChanged(m_document.sCurrentFileName());
    rules().setCheckCancel(false);
    // File name and menu bar are set before Open(). The menu texts and live figures follow it
    // because they are taken from components that the language file words.
    translator().SetFileName(languageFile());
    translator().SetMenu(menuBar());
    translator().Open();
    showTranslatedMenuTexts();
    liveStatus().setStationLocator(stationData().locator);
    journalCommands().FormShow();
    // Comes after the journal's turn, so the new record is appended to whatever log that leaves,
    // and typing can start at once.
    aNewRecordExecute();
    dbgLog->setFocus();
}

QString TMainWindow::languageFile() const
{
    return LanguageFileName::chosen(translator().folders().program, translator().folders().config,
        ProgramSettings::read(m_appStorage).language);
}

// Stores the choice in the settings section of ProgramSettings, from which languageFile() takes
// the language at the next start.
void TMainWindow::languageChosen(const QString& itemName)
{
    m_appStorage.writeString(
        QString::fromLatin1(ProgramSettings::kSection), QStringLiteral("Language"), itemName);
    showTranslatedMenuTexts();
}

// These texts are copies and do not change along with the labels and the menu they come from, so
// this has to run again after each change of language.
void TMainWindow::showTranslatedMenuTexts()
{
    dbgLog->setCornerMenuCaptions(m_messages->message(QStringLiteral("lbAllGridVisibleColumns")),
        m_messages->message(QStringLiteral("lbAllGridSelectAll")));
    if (const QMenu* exportMenu = findChild<QMenu*>(QStringLiteral("miExport")))
        m_exportButton->setToolTip(LngComponents::hint(exportMenu->title()));
    liveStatus().refreshTexts();
}

// The record handlers act on the table alone. Committing the open cell and refreshing the actions
// is left to runCommand(), so call them through it.
void TMainWindow::aNewRecordExecute() { mdLog.append(); }

void TMainWindow::aInsertRecordExecute() { mdLog.insert(); }

void TMainWindow::aPostRecordExecute() { mdLog.post(); }

void TMainWindow::aCancelRecordExecute() { mdLog.cancel(); }

void TMainWindow::aDeleteRecordExecute()
{
    // updateActions() looks only at the pending state and leaves Delete enabled on an empty log,
    // so the empty case is caught here.
    if (mdLog.isPending() || mdLog.recordCount() == 0)
        return;
    if (!prompts().question(m_messages->message(QStringLiteral("msgDeleteRecord"))))
        return;
    // The selected rows go together; with no selection only the current record is deleted.
    const QList<int> rows = dbgLog->userSelectedRows();
    {
        // The hold lasts for the inner block only, so it is released before the selection is
        // cleared.
        WorkingTable::ControlsHold hold(mdLog);
        if (rows.isEmpty())
            mdLog.deleteCurrent();
        else
            mdLog.deleteRows(rows);
    }
    // Row numbers shift after a delete: with rows 2 and 3 gone, the former row 4 is row 2, so the
    // old selection no longer stands for the records the user picked.
    dbgLog->clearSelection();
}

// A page address in the settings replaces the built-in message with the version.
void TMainWindow::miAboutClick()
{
    const QString page = ProgramSettings::read(m_appStorage).aboutUrl;
    if (page.isEmpty())
        prompts().message(QStringLiteral("Scriblog ") + sVersion);
    else
        desktop().openUrl(QUrl(page));
}

// runCommand() has already committed the open cell by now, so the move to the next cell starts
// from a value that is in the record.
void TMainWindow::dbgLogEnter() { rules().MoveToNextCell(); }
