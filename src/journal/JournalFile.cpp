/*
 * Writes journal bytes to a locked file on a worker thread, so that queuing them does not wait for
 * the disk. append() and clear() queue a job and return its sequence number; run() takes the whole
 * queue, writes it, syncs once and then moves the durable and the handled number forward. The
 * mutex guards the queue, the numbers, the error and the callbacks, whereas the descriptor and the
 * broken flag belong to the worker while it runs. After a write error nothing more is written
 * until clear() has emptied the file.
 */
#include "JournalFile.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

JournalFile::JournalFile(const QString& path)
    : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    // The journal holds the log's contents: only its owner reads it.
    m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0)
        throw AppError(
            QStringLiteral("Cannot create the recovery journal. %1").arg(systemError(errno)), path);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept now because close() and unlink() may change errno.
        const int error = errno;
        ::close(m_fd);
        ::unlink(native.constData());
        throw AppError(
            QStringLiteral("Cannot lock the recovery journal. %1").arg(systemError(error)), path);
    }
    // Started last, so the worker finds an open, locked descriptor and no exception above can
    // leave a thread running.
    m_worker = std::thread([this] { run(); });
}

JournalFile::~JournalFile()
{
    stop();
    if (m_fd >= 0)
        ::close(m_fd);
}

// Jobs already queued are still handled, because run() leaves only once the queue is empty. A
// second call finds nothing to join. It must not be called from a callback on the worker, which
// would then join itself.
void JournalFile::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void JournalFile::remove()
{
    stop();
    ::unlink(QFile::encodeName(m_path).constData());
    if (m_fd >= 0)
        ::close(m_fd);
    // Keeps the destructor from closing a descriptor number that may have been reused.
    m_fd = -1;
}

std::uint64_t JournalFile::append(QByteArray bytes)
{
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(Job { false, std::move(bytes) });
        sequence = ++m_queued;
    }
    m_changed.notify_all();
    return sequence;
}

std::uint64_t JournalFile::clear()
{
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(m_mutex);
        // Waiting jobs are dropped but their numbers stay used: with 4 and 5 waiting, this job
        // becomes 6, and once it is done durable() returns 6 and waits for 4 or 5 succeed too. A
        // batch the worker has already taken is finished first.
        m_queue.clear();
        m_queue.push_back(Job { true, {} });
        sequence = ++m_queued;
    }
    m_changed.notify_all();
    return sequence;
}

std::uint64_t JournalFile::durable() const
{
    std::lock_guard lock(m_mutex);
    return m_durable;
}

bool JournalFile::waitDurable(std::uint64_t sequence, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return m_durable >= sequence || !m_error.isEmpty();
    }) && m_durable >= sequence;
}

// True means that the worker is through with the job and its callbacks have returned, whether or
// not the write succeeded.
bool JournalFile::waitHandled(std::uint64_t sequence, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_handled >= sequence; });
}

void JournalFile::setFailureCallback(std::function<void(const QString&)> callback)
{
    std::unique_lock lock(m_mutex);
    m_onFailure = callback;
    // A failure the worker met before the callback was set is not lost.
    const QString error = m_error;
    // Released first so that the callback may call back into this object.
    lock.unlock();
    if (callback && !error.isEmpty())
        callback(error);
}

void JournalFile::setDurableCallback(std::function<void(std::uint64_t)> callback)
{
    std::lock_guard lock(m_mutex);
    m_onDurable = std::move(callback);
}

QString JournalFile::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

bool JournalFile::writeAll(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        // write() may take only a part: of 100 bytes, 60 may go now and 40 in the next round.
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool JournalFile::reopen(QString& failure)
{
    // The folder may have gone with the file.
    QDir().mkpath(QFileInfo(m_path).path());
    const QByteArray native = QFile::encodeName(m_path);
    const int fd
        = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = systemError(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        failure = systemError(errno);
        ::close(fd);
        ::unlink(native.constData());
        return false;
    }
    ::close(m_fd);
    // Replaced only after the new file is open and locked; on failure the old descriptor stays, so
    // a later clear() can try again.
    m_fd = fd;
    return true;
}

bool JournalFile::empty(QString& failure)
{
    // A link count of 0 means the file was deleted while open: truncating it would succeed, but
    // nothing written later could be found under its path.
    struct stat status = {};
    if (::fstat(m_fd, &status) == 0 && status.st_nlink == 0)
        return reopen(failure);
    if (::ftruncate(m_fd, 0) != 0) {
        failure = systemError(errno);
        return false;
    }
    return true;
}

void JournalFile::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        std::deque<Job> jobs;
        jobs.swap(m_queue);
        const std::uint64_t last = m_queued;
        const bool wasFailing = !m_error.isEmpty();
        lock.unlock();

        // Everything queued goes out in one run of writes and one sync.
        // After a failed write the file may end in a torn entry: nothing more is added to it
        // until it is emptied.
        QString failure;
        bool cleared = false;
        for (const Job& job : jobs) {
            if (job.clear) {
                if (!empty(failure)) {
                    m_broken = true;
                    // The rest of the batch is dropped, as it was meant to follow an emptied file.
                    break;
                }
                m_broken = false;
                cleared = true;
            } else if (!m_broken && !writeAll(job.bytes)) {
                failure = systemError(errno);
                m_broken = true;
            }
        }
        if (!m_broken && ::fdatasync(m_fd) != 0) {
            failure = systemError(errno);
            m_broken = true;
        }
        // Writes to a file deleted under the program (its folder removed) succeed but keep
        // nothing.
        struct stat status = {};
        if (!m_broken && ::fstat(m_fd, &status) == 0 && status.st_nlink == 0) {
            failure = QStringLiteral("The file was deleted.");
            m_broken = true;
        }

        lock.lock();
        std::function<void(std::uint64_t)> onDurable;
        if (!m_broken) {
            m_durable = last;
            onDurable = m_onDurable;
            if (cleared)
                m_error.clear();
        } else if (!failure.isEmpty()) {
            m_error = failure;
        }
        const bool failing = !m_error.isEmpty();
        std::function<void(const QString&)> onFailure;
        // Only a change of state is reported: once when failing starts, and once with an empty
        // text after a clear() has ended it.
        if (failing != wasFailing)
            onFailure = m_onFailure;
        const QString error = m_error;
        m_changed.notify_all();
        lock.unlock();
        if (onDurable)
            onDurable(last);
        if (onFailure)
            onFailure(error);
        lock.lock();
        m_handled = last;
        m_changed.notify_all();
    }
}
