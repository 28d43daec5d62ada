#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Where a writer puts the bytes of a file, chunk by chunk, so that a long log is streamed out
// instead of being built whole in memory. A sink that cannot take the bytes throws AppError.
class ByteSink
{
public:
    virtual ~ByteSink() = default;
    virtual void write(QByteArrayView bytes) = 0;
};

// Collects the bytes in memory: for tests and for small files.
class ByteArraySink : public ByteSink
{
public:
    void write(QByteArrayView bytes) override { m_bytes.append(bytes); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
