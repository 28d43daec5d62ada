#pragma once

#include "JournalCodec.h"
#include "JournalFile.h"
#include "LogDocumentObserver.h"
#include "TableEvents.h"

#include <QString>

#include <cstdint>
#include <memory>

class LogDocument;

// The recovery journal of one open log: an observer of the document's record events that
// appends one small entry per posted, replaced or deleted record to a file of its own in the
// journal folder, written and synced by a worker thread so that the GUI thread never waits on
// the disk. The journal starts from the log as it was last opened or saved (the file is named,
// not copied); a save or an open empties it. A log replaced as a whole while unsaved is written
// as one snapshot, at the next change or at settle().
class LogJournal : private TableObserver, private LogDocumentObserver
{
public:
    // Starts a new journal file in folder (created when missing) for this document. Throws
    // AppError when the file cannot be made.
    LogJournal(LogDocument& document, const QString& folder);
    // Detaches. The file is kept while the log has unsaved changes (for the next start to
    // offer) and removed otherwise.
    ~LogJournal() override;
    LogJournal(const LogJournal&) = delete;
    LogJournal& operator=(const LogJournal&) = delete;

    // The program ends on purpose (after the save question): the journal is removed.
    void discard();
    // Writes a snapshot now when the log was replaced as a whole and is still unsaved.
    void settle();

    QString path() const { return m_file->path(); }
    // The number of the last write handed to the file; waitDurable() waits for it.
    std::uint64_t lastWrite() const { return m_lastWrite; }
    bool waitDurable(int timeoutMs) const { return m_file->waitDurable(m_lastWrite, timeoutMs); }
    JournalFile& file() { return *m_file; }

    // "scriblog-<process>-<time>-<count>.journal" in the folder.
    static QString newFileName(const QString& folder);

private:
    void recordInserted(int recordIndex) override;
    void recordReplaced(int recordIndex) override;
    void recordsDeleted(const std::vector<int>& recordIndexes) override;
    void logReplaced() override;
    void recordsAppended(int firstIndex, int count) override;
    void recordsInserted(const std::vector<int>& recordIndexes) override;
    void recordsReplaced(const std::vector<int>& recordIndexes) override;
    void logEmptied() override;
    void fileNameChanged(const QString& fileName) override;
    void modifiedChanged(bool modified) override;

    void detach();
    // The log now equals its file (or is a new empty log): the journal is emptied.
    void markClean();
    void write(QByteArrayView payload);

    LogDocument* m_document;
    std::unique_ptr<JournalFile> m_file;
    JournalCodec::BaseInfo m_base;
    bool m_clean = true;
    bool m_snapshotDue = false;
    std::uint64_t m_lastWrite = 0;
};
