#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole files in and out, for tests that check the bytes a program step wrote.
namespace TestFiles {

// The file's bytes; `ifMissing` when it cannot be read (a test that compares with an empty
// file passes a text of its own, so that a missing file cannot pass for an empty one).
inline QByteArray readBytes(const QString& path, const QByteArray& ifMissing = {})
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : ifMissing;
}

// Writes the bytes as the whole file; false when that failed.
inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace TestFiles
