#pragma once

#include "Prompts.h"
#include "TableEvents.h"

#include <QString>

class CsvError;
class TMainWindow;

// New, Open, Save, Save As and the close question. The log is read and written through the
// file table; the window title names the current file. Unlike a bare table, the commands
// remember whether the log changed since it was last saved or opened, and ask before that
// work would be dropped.
class FileCommands : private TableObserver
{
public:
    explicit FileCommands(TMainWindow& window);
    ~FileCommands() override;

    void aNewFileExecute();
    void aOpenFileExecute();
    void aSaveFileExecute();
    void aSaveAsExecute();
    // The close question; true when the window may close.
    bool FormCloseQuery();

    bool isModified() const { return m_modified; }

    // ".csv" is appended unless the name already ends in exactly that extension.
    static QString withCsvExtension(const QString& name);

private:
    void recordPosted(int) override { m_modified = true; }
    void recordDeleted(int) override { m_modified = true; }

    Prompts::Answer askSaveLog() const;
    // Asks whether unsaved changes should be saved first; false when the command must stop.
    bool settleUnsavedChanges();
    // Save with the dialog when the log has no file yet; false when nothing was written.
    bool save(bool askForName);
    bool writeLog(const QString& path);
    void showError(const CsvError& error, const QString& path);
    // A settled record dropped without a question: the user chose not to keep the log.
    void dropPendingRecord();

    TMainWindow& m_window;
    bool m_modified = false;
};
