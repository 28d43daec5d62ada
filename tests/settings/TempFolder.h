/*
 * Turns plain file names into paths inside one temporary directory, which disappears with the
 * object.
 */
#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A fresh folder per test, with helpers to put and take whole files.
class TempFolder
{
public:
    QString path(const QString& name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(name);
    }

    // A file that can't be opened is skipped silently, so a missing subfolder shows up later, when
    // the content is read.
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QByteArray take(const QString& name) const { return TestFiles::readBytes(path(name)); }

    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    QStringList entries() const
    {
        // Hidden entries are listed too, so leftover dot files are noticed.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    QTemporaryDir m_dir;
};
