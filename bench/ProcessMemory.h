#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A line of this process's /proc status in KiB ("VmRSS:", "VmHWM:"), -1 where there is none.
inline long statusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted(key);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').front().toLong();
    }
    return -1;
}
