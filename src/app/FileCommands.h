#pragma once

#include "Prompts.h"

#include <QString>

class EntryRules;
class FileDialogs;
class LogDocument;
class MessageTexts;

// New, Open, Save, Save As and the close question, on the log document. Unlike a bare table,
// the document remembers whether the log changed since it was last saved or opened, and the
// commands ask before that work would be dropped. Files that cannot be read or written end
// the command with an AppError for the command runner to show; the log, its file and its
// unsaved state then stay as they were.
class FileCommands
{
public:
    FileCommands(LogDocument& document,
        EntryRules& rules,
        Prompts& prompts,
        FileDialogs& fileDialogs,
        const MessageTexts& messages);

    void aNewFileExecute();
    void aOpenFileExecute();
    void aSaveFileExecute();
    void aSaveAsExecute();
    // The close question; true when the window may close.
    bool FormCloseQuery();

    // ".csv" is appended unless the name already ends in exactly that extension.
    static QString withCsvExtension(const QString& name);

private:
    Prompts::Answer askSaveLog() const;
    // Asks whether unsaved changes should be saved first; false when the command must stop.
    bool settleUnsavedChanges();
    // Save with the dialog when the log has no file yet; false when nothing was written. A
    // file chosen in the dialog that exists and is not the log's own is replaced only after
    // the question msgReplaceFile.
    bool save(bool askForName);
    // A settled record dropped without a question: the user chose not to keep the log.
    void dropPendingRecord();

    LogDocument& m_document;
    EntryRules& m_rules;
    Prompts& m_prompts;
    FileDialogs& m_fileDialogs;
    const MessageTexts& m_messages;
};
