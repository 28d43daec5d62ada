#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A journal file owned by this running program: created new, locked with flock for as long as
// it is open (the lock goes with the process, however it ends, so a journal whose lock can be
// taken has no owner), written by a worker thread. Writes are queued and return at once; the
// worker writes them in order and syncs them to the disk, and counts them durable only then.
class JournalFile
{
public:
    // Creates and locks a new file at path. Throws AppError when it cannot.
    explicit JournalFile(const QString& path);
    // Writes what is queued, syncs it and closes the file; the file stays on disk.
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    QString path() const { return m_path; }

    // Queues bytes for the end of the file; returns their number in the order of writes.
    std::uint64_t append(QByteArray bytes);
    // Queues emptying the file; what was queued before it is not written.
    std::uint64_t clear();
    // Stops the worker and deletes the file.
    void remove();

    // The number of the last write that is on the disk.
    std::uint64_t durable() const;
    // Waits until write `sequence` is on the disk; false after the timeout or when writing
    // failed.
    bool waitDurable(std::uint64_t sequence, int timeoutMs) const;
    // Waits until the worker has dealt with write `sequence`, on the disk or failed, and has
    // made its callbacks for it; false after the timeout.
    bool waitHandled(std::uint64_t sequence, int timeoutMs) const;
    // Called on the worker thread after each sync with the number of the last write it holds.
    void setDurableCallback(std::function<void(std::uint64_t)> callback);
    // Called on the worker thread when writing starts to fail (with the reason) and when it
    // works again after the file was emptied (with an empty text): once per change, not once
    // per write. Set while writing fails already, it is called at once with the reason.
    void setFailureCallback(std::function<void(const QString&)> callback);
    // Why the last write or sync failed; empty while all went well.
    QString error() const;

private:
    struct Job
    {
        bool clear = false;
        QByteArray bytes;
    };

    void run();
    void stop();
    bool writeAll(const QByteArray& bytes);
    // Empties the file; one that was deleted under the program is made anew at its path.
    bool empty(QString& failure);
    bool reopen(QString& failure);

    QString m_path;
    int m_fd = -1;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Job> m_queue;
    std::uint64_t m_queued = 0;
    std::uint64_t m_durable = 0;
    std::uint64_t m_handled = 0;
    bool m_stopping = false;
    // Only the worker touches it.
    bool m_broken = false;
    QString m_error;
    std::function<void(std::uint64_t)> m_onDurable;
    std::function<void(const QString&)> m_onFailure;
    std::thread m_worker;
};
