#pragma once

#include "ByteSink.h"

#include <QByteArray>
#include <QString>

// Writes a file so that the file of that name is either the old one or the complete new one:
// the bytes go to a temporary file in the same folder, every write and the final flush to the
// disk are checked, and only then is the temporary file renamed over the target. A failure
// throws AppError naming the target and the system's reason ("No space left on device") and
// removes the temporary file; the old file stays as it was.
class AtomicFileWriter : public ByteSink
{
public:
    // Creates the folder when it is missing and opens the temporary file. An existing target
    // that is a folder, or whose owner may not write it, is refused.
    explicit AtomicFileWriter(const QString& path);
    // Without a commit the temporary file is removed and the target is left alone.
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(QByteArrayView bytes) override;
    // Flushes, syncs and renames over the target; the writer is finished afterwards.
    void commit();

    QString path() const { return m_path; }

    // The whole content at once.
    static void writeFile(const QString& path, QByteArrayView bytes);

private:
    void flushBuffer();
    void writeAll(const char* data, qsizetype size);
    void startWriteback();
    void discard();
    [[noreturn]] void fail(const QString& reason);

    QString m_path;
    QByteArray m_tempPath;
    QByteArray m_buffer;
    int m_fd = -1;
    qint64 m_written = 0;
    qint64 m_writebackStart = 0;
};
