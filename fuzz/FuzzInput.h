#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

// The readers under test read files: each input is written to a file of this process's own
// and read from there, as the program would meet it.
inline QString inputFile(const uint8_t* data, size_t size, const char* suffix)
{
    // One file per suffix: a target may read two files of one input.
    const QString path
        = QStringLiteral("/tmp/scriblog-fuzz-%1%2").arg(::getpid()).arg(QLatin1String(suffix));
    const QByteArray name = path.toLocal8Bit();
    if (std::FILE* f = std::fopen(name.constData(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
