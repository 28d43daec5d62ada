#include "FileCommands.h"

#include "CsvError.h"
#include "CsvTable.h"
#include "EntryRules.h"
#include "FileDialogs.h"
#include "MessageLabels.h"
#include "Prompts.h"
#include "TMainWindow.h"
#include "TableTransfer.h"

#include <QFileInfo>

namespace {

const QString kCsvFilter = QStringLiteral("CSV files|*.csv");

// Sets the loading form of the rules for as long as it lives, however the copy ends.
class LoadingScope
{
public:
    explicit LoadingScope(EntryRules& rules)
        : m_rules(rules)
    {
        m_rules.setLoading(true);
    }
    ~LoadingScope() { m_rules.setLoading(false); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    EntryRules& m_rules;
};

} // namespace

FileCommands::FileCommands(TMainWindow& window)
    : m_window(window)
{
    m_window.table().addObserver(this);
}

FileCommands::~FileCommands() { m_window.table().removeObserver(this); }

QString FileCommands::withCsvExtension(const QString& name)
{
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot > slash ? name.mid(dot) : QString();
    return extension == u".csv" ? name : name + QStringLiteral(".csv");
}

Prompts::Answer FileCommands::askSaveLog() const
{
    return m_window.prompts().questionYesNoCancel(
        m_window.messages().message(QStringLiteral("msgSaveLog")));
}

bool FileCommands::settleUnsavedChanges()
{
    if (!m_modified)
        return true;
    const Prompts::Answer answer = askSaveLog();
    if (answer == Prompts::Answer::Cancel)
        return false;
    return answer == Prompts::Answer::No || save(false);
}

void FileCommands::dropPendingRecord()
{
    WorkingTable& table = m_window.table();
    if (!table.isPending())
        return;
    m_window.rules().setCheckCancel(true);
    table.cancel();
    m_window.rules().setCheckCancel(false);
}

void FileCommands::aNewFileExecute()
{
    if (!m_window.rules().ConfirmPendingEdit())
        return;
    if (!m_window.prompts().question(m_window.messages().message(QStringLiteral("msgNewFile"))))
        return;
    if (!settleUnsavedChanges())
        return;
    m_window.SetCurrentFileName(QString());
    m_window.table().emptyTable();
    m_modified = false;
    m_window.aNewRecordExecute();
}

void FileCommands::aOpenFileExecute()
{
    if (!m_window.rules().ConfirmPendingEdit())
        return;
    if (!settleUnsavedChanges())
        return;
    const auto path = m_window.fileDialogs().openFile({ kCsvFilter, {}, {}, {} });
    if (!path)
        return;

    // The whole file is read before anything of the open log is touched: a file that does
    // not read leaves the log, the title and the current file as they were.
    CsvTable mdCsvLog;
    try {
        // The table reads a missing file as an empty log; a file that vanished after it was
        // chosen must not replace the open log with nothing.
        if (!QFileInfo(*path).isFile())
            throw CsvError(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(*path, QStringLiteral("No such file")));
        mdCsvLog.loadFromFile(*path);
    } catch (const CsvError& e) {
        showError(e, *path);
        return;
    }

    // Until every record of the file is in the log, the log is nameless and unsaved: a copy
    // that stops early (a rule refused a record and said why, or an error) must not let a
    // later Save write the shorter log over the file it came from.
    const int stored = mdCsvLog.recordCount();
    WorkingTable& table = m_window.table();
    m_window.SetCurrentFileName(QString());
    m_modified = true;
    int copied = 0;
    {
        WorkingTable::ControlsHold hold(table);
        table.emptyTable();
        LoadingScope loading(m_window.rules());
        copied = TableTransfer::loadFromDataSet(table, mdCsvLog);
    }
    for (Field f : { Field::Call, Field::Date, Field::Time, Field::Mode, Field::Band })
        table.setRequired(f, true);
    table.first();
    mdCsvLog.close();
    if (copied < stored)
        return;
    m_window.SetCurrentFileName(*path);
    m_modified = false;
}

void FileCommands::aSaveFileExecute()
{
    if (!m_window.rules().ConfirmPendingEdit())
        return;
    save(false);
}

void FileCommands::aSaveAsExecute()
{
    if (!m_window.rules().ConfirmPendingEdit())
        return;
    save(true);
}

bool FileCommands::save(bool askForName)
{
    const QString previous = m_window.sCurrentFileName;
    if (askForName || m_window.sCurrentFileName.isEmpty()) {
        const auto chosen = m_window.fileDialogs().saveFile({ kCsvFilter, {}, {}, {} });
        if (chosen)
            m_window.SetCurrentFileName(withCsvExtension(*chosen));
    }
    if (m_window.sCurrentFileName.isEmpty())
        return false;
    if (!writeLog(m_window.sCurrentFileName)) {
        // The log was not written under the new name: the title keeps naming the file the
        // log really is in.
        m_window.SetCurrentFileName(previous);
        return false;
    }
    return true;
}

bool FileCommands::writeLog(const QString& path)
{
    WorkingTable& table = m_window.table();
    CsvTable mdCsvLog;
    try {
        WorkingTable::ControlsHold hold(table);
        table.first();
        mdCsvLog.open();
        mdCsvLog.emptyTable();
        if (TableTransfer::saveToDataSet(table, mdCsvLog) < 0)
            return false;
        mdCsvLog.saveToFile(path);
    } catch (const CsvError& e) {
        showError(e, path);
        return false;
    }
    mdCsvLog.close();
    m_modified = false;
    return true;
}

void FileCommands::showError(const CsvError& error, const QString& path)
{
    QString text = QFileInfo(path).fileName();
    if (error.line() > 0)
        text += QStringLiteral(", line %1").arg(error.line());
    text += QStringLiteral(":\n") + error.message();
    if (!error.detail().isEmpty() && !error.message().contains(error.detail()))
        text += QStringLiteral("\n") + error.detail();
    m_window.prompts().error(text);
}

bool FileCommands::FormCloseQuery()
{
    if (m_modified) {
        // One question about the log; its answer settles the record being typed as well.
        const Prompts::Answer answer = askSaveLog();
        if (answer == Prompts::Answer::Cancel)
            return false;
        if (answer == Prompts::Answer::No) {
            dropPendingRecord();
            return true;
        }
        return m_window.rules().ConfirmPendingEdit() && save(false);
    }
    if (!m_window.prompts().question(m_window.messages().message(QStringLiteral("msgExit"))))
        return false;
    if (!m_window.rules().ConfirmPendingEdit())
        return false;
    // The record just settled may have been posted: it is not dropped without a word.
    return settleUnsavedChanges();
}
