/*
 * Takes over a journal by locking it and keeps the descriptor in m_fd while the journal is read,
 * renamed or deleted. findOrphan() comes first and sets m_fd and m_path; read() works on that
 * descriptor, and setAside(), remove() or release() ends the hold. JournalReader rebuilds the
 * records and calls back into loadBase() for the log file the journal starts from.
 */
#include "JournalRecovery.h"

#include "AppError.h"
#include "CodePage.h"
#include "LogDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// An open, locked descriptor of a journal whose owner is gone; -1 when it is in use.
int lockOwnerless(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // LOCK_NB fails at once instead of waiting for a running owner. The lock lasts as long as the
    // descriptor, so the caller has to keep it open and close it in the end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray readAll(int fd)
{
    QFile file;
    // The QFile only borrows the descriptor; closing it here would give up the lock.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    // Reading moves the descriptor's position, so going back to the start lets the same journal be
    // read again.
    file.seek(0);
    return file.readAll();
}

std::vector<QsoRecord> loadBase(
    const JournalCodec::BaseInfo& base, const LogDocument& document, const MessageTexts& messages)
{
    // The journal began with a log that had no file yet, so there are no records to load.
    if (base.fileName.isEmpty())
        return {};
    const QFileInfo info(base.fileName);
    if (!info.exists())
        throw AppError(
            QStringLiteral("The log file the unsaved changes belong to is gone"), base.fileName);
    // The entries name records by index, so they fit only the very file they were written against.
    if (info.size() != base.fileSize || info.lastModified().toMSecsSinceEpoch() != base.fileTimeMs)
        throw AppError(
            QStringLiteral("The log file was changed after the unsaved changes were made"),
            base.fileName);
    // The file is opened in a document of its own, which leaves the caller's document as it is.
    LogDocument copy(document.codePage(), document.regionalSettings());
    copy.open(base.fileName, messages);
    return copy.table().takeRecords();
}

} // namespace

JournalRecovery::JournalRecovery(const QString& folder)
    : m_folder(folder)
{
}

JournalRecovery::~JournalRecovery() { release(); }

void JournalRecovery::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool JournalRecovery::findOrphan()
{
    release();
    const QFileInfoList found = QDir(m_folder).entryInfoList(
        { QStringLiteral("scriblog-*.journal") }, QDir::Files, QDir::Time);
    const auto markSize = JournalCodec::kMark.size();
    for (const QFileInfo& info : found) {
        const QString path = info.absoluteFilePath();
        const int fd = lockOwnerless(path);
        if (fd < 0)
            continue;
        // A journal no larger than its mark holds no change: its program ended with the log
        // saved, or before the first post reached the disk.
        if (info.size() <= markSize) {
            ::unlink(QFile::encodeName(path).constData());
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_path = path;
        return true;
    }
    return false;
}

JournalReader::Result JournalRecovery::read(
    const LogDocument& document, const MessageTexts& messages) const
{
    const QByteArray bytes = readAll(m_fd);
    return JournalReader::read(
        bytes,
        [&](const JournalCodec::BaseInfo& base) { return loadBase(base, document, messages); },
        m_path);
}

void JournalRecovery::restore(LogDocument& document, JournalReader::Result result)
{
    document.restore(std::move(result.records), result.fileName);
}

void JournalRecovery::setAside()
{
    if (m_path.isEmpty())
        return;
    // The added suffix takes the name out of the pattern findOrphan() looks for. The lock is held
    // until the rename is done.
    QFile::rename(m_path, m_path + QLatin1String(kSetAsideSuffix));
    release();
}

void JournalRecovery::remove()
{
    if (m_path.isEmpty())
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    release();
}

void JournalRecovery::removeSetAside(const QString& folder)
{
    const QFileInfoList found = QDir(folder).entryInfoList(
        { QStringLiteral("scriblog-*.journal") + QLatin1String(kSetAsideSuffix) }, QDir::Files);
    for (const QFileInfo& info : found)
        QFile::remove(info.absoluteFilePath());
}
