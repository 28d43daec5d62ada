#pragma once

#include "TableEvents.h"
#include "UndoHistory.h"
#include "WorkingTable.h"

#include <QString>

#include <vector>

class AppError;
class ByteSink;
class CodePage;
class LogDocumentObserver;
class MessageTexts;
struct RegionalSettings;

// The log being edited: the working table, the file it belongs to (sCurrentFileName) and
// whether it changed since it was last opened or saved. Opening reads the file through
// LogFileLoader, saving writes it through LogFileWriter. Everything that works on a whole log - the
// window's file commands, the command-line converter, a recovery journal - works through this
// document; it knows no window. The code page and the regional settings are handed in and must
// outlive it.
class LogDocument : private TableObserver
{
public:
    // What an open found besides the records.
    struct OpenReport
    {
        int records = 0;
        // Text values that held characters the code page lacks; they read as "?".
        int valuesWithLostCharacters = 0;
        // The file's line of the first of them; 0 when there is none.
        int firstLostLine = 0;
    };

    LogDocument(const CodePage& codePage, const RegionalSettings& regional);
    ~LogDocument() override;
    LogDocument(const LogDocument&) = delete;
    LogDocument& operator=(const LogDocument&) = delete;

    WorkingTable& table() { return mdLog; }
    const WorkingTable& table() const { return mdLog; }
    // Undo and redo of the log's changes since it was opened or begun; a new or opened log
    // starts without any.
    UndoHistory& history() { return m_history; }
    const UndoHistory& history() const { return m_history; }
    const CodePage& codePage() const { return m_codePage; }
    const RegionalSettings& regionalSettings() const { return m_regional; }

    // Full path of the log's file; empty while the log has none.
    QString sCurrentFileName() const { return m_fileName; }
    void SetCurrentFileName(const QString& name);
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    void addObserver(LogDocumentObserver* observer);
    void removeObserver(LogDocumentObserver* observer);

    // An empty log without a file and without unsaved changes. A record still pending is
    // settled by the table's rules first.
    void newLog();

    // Reads the whole file and copies its records through the loading rules into a new
    // table; only when every record is in does that table's content replace the log (one
    // logReplaced for the observers), the file become the current one and the log count as
    // saved. Anything that fails - the file, a line, a record whose date and time do not
    // read - throws AppError naming the file, the line where there is one and the reason,
    // and leaves the log, its file and its unsaved state exactly as they were. The texts of
    // the rules' messages come from `messages`.
    OpenReport open(const QString& path, const MessageTexts& messages);
    // What an open whose report counts values with lost characters tells the user, once for
    // the whole file: how many, the code page, and the line of the first one.
    AppError lostCharactersWarning(const OpenReport& report, const QString& path) const;

    // Settles a pending record, then writes every record, from the first, to the file at
    // path (see LogFileWriter::save); the file becomes the current one and the log counts as
    // saved, with the cursor on the first record. False when the pending record was refused
    // (its rule has shown why) and nothing was written. A file that cannot be written throws
    // AppError; the old file, the current file and the unsaved state stay as they were.
    bool save(const QString& path);
    // Adds records to the end of the log as one change (an import, a merge of sheets): a
    // record still pending is settled by the table's rules first, then the records come in at
    // once, the cursor on the first of them; the journal and the other record observers hear
    // one recordsAppended and the log counts as changed. The records are taken as the log
    // holds them, their QSO dates computed (LoadingRules). False when the pending record was
    // refused (its rule has shown why) and nothing was added.
    bool appendRecords(std::vector<QsoRecord> records);
    // Puts records brought back from a recovery journal in the place of the log: they keep
    // the file name they had and count as unsaved. A log with a file needs dates, as after
    // an open.
    void restore(std::vector<QsoRecord> records, const QString& fileName);

    // The bytes the file would get, for a caller that has its own destination.
    void write(ByteSink& sink) const;

private:
    void requireDates();
    void recordInserted(int) override { setModified(true); }
    void recordReplaced(int) override { setModified(true); }
    void recordsDeleted(const std::vector<int>&) override { setModified(true); }
    void logReplaced() override { setModified(true); }
    void recordsAppended(int, int) override { setModified(true); }
    void recordsInserted(const std::vector<int>&) override { setModified(true); }
    void logEmptied() override { setModified(true); }

    const CodePage& m_codePage;
    const RegionalSettings& m_regional;
    WorkingTable mdLog;
    UndoHistory m_history { mdLog };
    QString m_fileName;
    bool m_modified = false;
    std::vector<LogDocumentObserver*> m_observers;
};
