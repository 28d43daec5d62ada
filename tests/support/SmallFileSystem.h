#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A file system of 16 KB mounted over a folder, where the machine lets the test mount one (it
// needs root): a real full disk for the writers to meet.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString& folder)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted
            = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16k") == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_folder).constData());
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }

    // Takes every free byte with a file of its own, so that the next write finds the disk full.
    void fill() const
    {
        QFile filler(fillerPath());
        if (filler.open(QIODevice::WriteOnly))
            filler.write(QByteArray(64 * 1024, 'f'));
    }
    // Gives the bytes back.
    void release() const { QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("/filler"); }

    QString m_folder;
    bool m_mounted = false;
};
