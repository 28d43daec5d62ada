#include "FileCommands.h"

#include "AppError.h"
#include "CodePage.h"
#include "EntryRules.h"
#include "FileDialogs.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "ReplaceQuestion.h"

namespace {

const QString kCsvFilter = QStringLiteral("CSV files|*.csv");

} // namespace

FileCommands::FileCommands(LogDocument& document,
    EntryRules& rules,
    Prompts& prompts,
    FileDialogs& fileDialogs,
    const MessageTexts& messages)
    : m_document(document)
    , m_rules(rules)
    , m_prompts(prompts)
    , m_fileDialogs(fileDialogs)
    , m_messages(messages)
{
}

QString FileCommands::withCsvExtension(const QString& name)
{
    // The last separator of either kind is found so that a dot in a folder name is not taken for
    // an extension: in "logs.old/june" the dot is at 4 and the slash at 8, so the extension is
    // empty and the result is "logs.old/june.csv". With neither dot nor slash both are -1, which
    // also gives an empty extension.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot > slash ? name.mid(dot) : QString();
    // The comparison is case-sensitive: "june.CSV" becomes "june.CSV.csv", and "june.txt" becomes
    // "june.txt.csv".
    return extension == u".csv" ? name : name + QStringLiteral(".csv");
}

Prompts::Answer FileCommands::askSaveLog() const
{
    return m_prompts.questionYesNoCancel(m_messages.message(QStringLiteral("msgSaveLog")));
}

bool FileCommands::settleUnsavedChanges()
{
    if (!m_document.isModified())
        return true;
    const Prompts::Answer answer = askSaveLog();
    if (answer == Prompts::Answer::Cancel)
        return false;
    // No goes on without saving. Yes goes on only when the save succeeded, so a log that could not
    // be saved is not replaced.
    return answer == Prompts::Answer::No || save(false);
}

void FileCommands::dropPendingRecord()
{
    WorkingTable& table = m_document.table();
    if (!table.isPending())
        return;
    // The flag is raised for this one cancel and lowered right after it, so that later cancels do
    // not run under it.
    m_rules.setCheckCancel(true);
    table.cancel();
    m_rules.setCheckCancel(false);
}

void FileCommands::aNewFileExecute()
{
    if (!m_rules.ConfirmPendingEdit())
        return;
    if (!m_prompts.question(m_messages.message(QStringLiteral("msgNewFile"))))
        return;
    if (!settleUnsavedChanges())
        return;
    m_document.newLog();
    // The first record of the new log, as the new-record command starts it.
    m_document.table().append();
}

void FileCommands::aOpenFileExecute()
{
    if (!m_rules.ConfirmPendingEdit())
        return;
    if (!settleUnsavedChanges())
        return;
    const auto path = m_fileDialogs.openFile({ kCsvFilter, {}, {}, {} });
    if (!path)
        return;
    // Nothing has been dropped up to here: when the file dialog is cancelled the old log stays
    // open, still unsaved if the answer was No.
    const LogDocument::OpenReport report = m_document.open(*path, m_messages);
    if (report.valuesWithLostCharacters > 0) {
        // Said once for the whole file: how much was lost and where to look first.
        m_prompts.error(formatAppError(m_document.lostCharactersWarning(report, *path)));
    }
}

// A save is often a pause in typing: the typing goes on in a new record after the last one,
// as after a post.
void FileCommands::aSaveFileExecute()
{
    if (!m_rules.ConfirmPendingEdit())
        return;
    if (save(false))
        m_rules.startRecordAfterLast();
}

void FileCommands::aSaveAsExecute()
{
    if (!m_rules.ConfirmPendingEdit())
        return;
    if (save(true))
        m_rules.startRecordAfterLast();
}

bool FileCommands::save(bool askForName)
{
    const QString ownFile = m_document.sCurrentFileName();
    QString path = ownFile;
    if (askForName || path.isEmpty()) {
        // Another file that exists is replaced only when the user says so; a No goes back to
        // the dialog. The log's own file is written as always.
        const ReplaceQuestion question(m_prompts, m_messages);
        const auto chosen = ReplaceQuestion::chooseFile(
            m_fileDialogs, { kCsvFilter, {}, {}, {} }, [&](const QString& name) {
                return question.mayReplace(withCsvExtension(name), ownFile);
            });
        if (chosen)
            path = withCsvExtension(*chosen);
    }
    if (path.isEmpty())
        return false;
    return m_document.save(path);
}

bool FileCommands::FormCloseQuery()
{
    if (m_document.isModified()) {
        // One question about the log; its answer settles the record being typed as well.
        const Prompts::Answer answer = askSaveLog();
        if (answer == Prompts::Answer::Cancel)
            return false;
        if (answer == Prompts::Answer::No) {
            dropPendingRecord();
            return true;
        }
        // The record is settled before the save so that it is in the file if it gets posted;
        // refusing either step keeps the window open.
        return m_rules.ConfirmPendingEdit() && save(false);
    }
    if (!m_prompts.question(m_messages.message(QStringLiteral("msgExit"))))
        return false;
    if (!m_rules.ConfirmPendingEdit())
        return false;
    // The record just settled may have been posted: it is not dropped without a word.
    return settleUnsavedChanges();
}
