#include "LogJournal.h"

#include "LogDocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>

#include "AppError.h"

LogJournal::LogJournal(LogDocument& document, const QString& folder)
    : m_document(&document)
{
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Cannot create the folder of the recovery journal"), folder);
    m_file = std::make_unique<JournalFile>(newFileName(folder));
    m_document->table().addObserver(this);
    m_document->addObserver(this);
    // Unsaved changes made before the journal existed are in no file, so such a log starts with a
    // snapshot instead of a base.
    if (m_document->isModified()) {
        m_snapshotDue = true;
        settle();
    } else {
        markClean();
    }
}

LogJournal::~LogJournal()
{
    if (!m_document)
        return;
    // Asked before detach(), which sets m_document to null.
    const bool keep = m_document->isModified();
    detach();
    if (!keep)
        m_file->remove();
}

void LogJournal::detach()
{
    m_document->removeObserver(this);
    m_document->table().removeObserver(this);
    // The null tells the destructor that discard() has already detached and removed the file.
    m_document = nullptr;
}

void LogJournal::discard()
{
    if (m_document)
        detach();
    m_file->remove();
}

QString LogJournal::newFileName(const QString& folder)
{
    // Two documents of one program may start their journals in the same millisecond.
    static std::atomic<int> made { 0 };
    return QStringLiteral("%1/scriblog-%2-%3-%4.journal")
        .arg(folder)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(++made);
}

void LogJournal::settle()
{
    if (m_snapshotDue && m_document && m_document->isModified())
        write({});
}

void LogJournal::markClean()
{
    // Nothing follows the clear until the first change, so a log without changes leaves an empty
    // journal.
    m_lastWrite = m_file->clear();
    m_clean = true;
    m_snapshotDue = false;
    m_base = {};
    m_base.fileName = m_document->sCurrentFileName();
    m_base.records = m_document->table().recordCount();
    if (!m_base.fileName.isEmpty()) {
        const QFileInfo info(m_base.fileName);
        // Recovery compares this size and time with the file before it applies any entry to it.
        m_base.fileSize = info.size();
        m_base.fileTimeMs = info.lastModified().toMSecsSinceEpoch();
    }
}

void LogJournal::write(QByteArrayView payload)
{
    QByteArray bytes;
    // The first insert after a save queues mark, Base and Inserted as one write, the next insert
    // only Inserted. With a snapshot due, the first write is mark and Snapshot, without a Base.
    if (m_clean)
        bytes.append(JournalCodec::kMark.data(), JournalCodec::kMark.size());
    if (m_snapshotDue) {
        // The snapshot holds the change that brought it about.
        JournalCodec::appendEntry(bytes,
            JournalCodec::snapshotPayload(m_document->sCurrentFileName(), m_document->table()));
        m_snapshotDue = false;
    } else {
        if (m_clean)
            JournalCodec::appendEntry(bytes, JournalCodec::basePayload(m_base));
        JournalCodec::appendEntry(bytes, payload);
    }
    m_clean = false;
    m_lastWrite = m_file->append(std::move(bytes));
}

void LogJournal::recordInserted(int recordIndex)
{
    // The record is read back from the table, so this has to run once the table holds it at
    // recordIndex.
    write(JournalCodec::recordPayload(
        JournalCodec::EntryType::Inserted, recordIndex, m_document->table().record(recordIndex)));
}

void LogJournal::recordReplaced(int recordIndex)
{
    write(JournalCodec::recordPayload(
        JournalCodec::EntryType::Replaced, recordIndex, m_document->table().record(recordIndex)));
}

void LogJournal::recordsDeleted(const std::vector<int>& recordIndexes)
{
    write(JournalCodec::deletedPayload(recordIndexes));
}

void LogJournal::logReplaced()
{
    // An open replaces the log and then counts it saved; only a log still unsaved afterwards
    // needs its records in the journal.
    m_snapshotDue = true;
}

void LogJournal::recordsAppended(int firstIndex, int)
{
    // One entry for the whole change: a kill tears all of it or none, never half an import.
    write(JournalCodec::appendedPayload(m_document->table(), firstIndex));
}

void LogJournal::recordsInserted(const std::vector<int>& recordIndexes)
{
    write(JournalCodec::recordsPayload(
        JournalCodec::EntryType::InsertedMany, m_document->table(), recordIndexes));
}

void LogJournal::recordsReplaced(const std::vector<int>& recordIndexes)
{
    // One entry for the whole change: a kill keeps all of it or none.
    write(JournalCodec::recordsPayload(
        JournalCodec::EntryType::ReplacedMany, m_document->table(), recordIndexes));
}

void LogJournal::logEmptied() { write(JournalCodec::emptiedPayload()); }

void LogJournal::fileNameChanged(const QString&)
{
    // A save of a log without changes under another name: the journal starts from that file.
    if (!m_document->isModified())
        markClean();
}

void LogJournal::modifiedChanged(bool modified)
{
    // Turning modified writes nothing, as the record events do that. Turning unmodified also drops
    // a snapshot still due, for instance after an open.
    if (!modified)
        markClean();
}
