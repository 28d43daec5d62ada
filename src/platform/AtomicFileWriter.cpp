#include "AtomicFileWriter.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr qsizetype kBufferSize = 1 << 18;
// Written bytes after which the disk is asked to start on them.
constexpr qint64 kWritebackBytes = qint64(8) << 20;
// A replaced file of this size or more is freed after the rename, off the caller's thread.
constexpr off_t kFreeAsideFrom = off_t(16) << 20;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A new file gets what the user's umask allows; a replaced one keeps its permissions.
mode_t permissionsFor(const QByteArray& target)
{
    struct stat st
    {
    };
    if (::stat(target.constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Holds a large regular file that the rename is about to replace: the system frees a file's
// blocks when its last name and its last descriptor are gone, which for a few hundred
// megabytes takes a tenth of a second, and the rename would spend it on the caller's thread.
// With the file held open the rename only moves the name; the blocks are freed when the
// descriptor is closed on a thread of its own. A process that ends first leaves nothing
// behind: the system frees a file without a name when its last descriptor closes.
int holdReplacedFile(const QByteArray& target)
{
    const int fd = ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1
        || st.st_size < kFreeAsideFrom) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void freeAside(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_path(path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw AppError(QStringLiteral("Cannot create the file: it is a folder"), path);
    // The owner's write bit stands for the read-only mark of the file; it holds for root too.
    if (info.exists() && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        throw AppError(QStringLiteral("Cannot replace the file: it is read-only"), path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder), path);

    m_tempPath = QFile::encodeName(info.absoluteFilePath()) + ".XXXXXX";
    m_fd = ::mkstemp(m_tempPath.data());
    if (m_fd < 0) {
        const int error = errno;
        m_tempPath.clear();
        throw AppError(QStringLiteral("Cannot create the file: %1").arg(systemReason(error)), path);
    }
    ::fchmod(m_fd, permissionsFor(QFile::encodeName(info.absoluteFilePath())));
    m_buffer.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        throw AppError(QStringLiteral("The file is already closed"), m_path);
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        flushBuffer();
        // A large chunk goes to the file as it is, not copied into the buffer first.
        if (bytes.size() >= kBufferSize) {
            writeAll(bytes.data(), bytes.size());
            return;
        }
    }
    m_buffer.append(bytes);
}

void AtomicFileWriter::flushBuffer()
{
    writeAll(m_buffer.constData(), m_buffer.size());
    // Emptied, not freed: the next chunk goes into the same memory.
    m_buffer.resize(0);
}

void AtomicFileWriter::writeAll(const char* data, qsizetype left)
{
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(systemReason(errno));
        }
        data += written;
        left -= written;
        m_written += written;
    }
    startWriteback();
}

void AtomicFileWriter::startWriteback()
{
#ifdef __linux__
    // The disk starts on the bytes while the rest is still being written, so that the final
    // sync has little left to wait for. It only starts the writing: the sync before the
    // rename still decides, and a failure here (a file system without it) changes nothing.
    if (m_written - m_writebackStart < kWritebackBytes)
        return;
    ::sync_file_range(m_fd, m_writebackStart, m_written - m_writebackStart, SYNC_FILE_RANGE_WRITE);
    m_writebackStart = m_written;
#endif
}

void AtomicFileWriter::commit()
{
    if (m_fd < 0)
        throw AppError(QStringLiteral("The file is already closed"), m_path);
    flushBuffer();
    // Data that only sits in the page cache can still be lost to a full disk or a power cut:
    // the rename happens only after the disk has it.
    if (::fsync(m_fd) != 0)
        fail(systemReason(errno));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
        throw AppError(systemReason(error), m_path);
    }
    const QByteArray target = QFile::encodeName(QFileInfo(m_path).absoluteFilePath());
    const int replaced = holdReplacedFile(target);
    if (::rename(m_tempPath.constData(), target.constData()) != 0) {
        const int error = errno;
        if (replaced >= 0)
            ::close(replaced);
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
        throw AppError(systemReason(error), m_path);
    }
    m_tempPath.clear();
    freeAside(replaced);
    // The new name itself is made durable with its folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
    }
}

void AtomicFileWriter::fail(const QString& reason)
{
    discard();
    throw AppError(reason, m_path);
}

void AtomicFileWriter::writeFile(const QString& path, QByteArrayView bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}
