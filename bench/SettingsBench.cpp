// Times the settings file on hostile input: a file of many distinct keys being read, and a
// large file of non-ASCII values being written back. Prints figures only.
//
//   scriblog_settings_bench [keys] [megabytes]     defaults: 100000 keys, 50 MB

#include "CodePage.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void report(const char* what, qint64 bytes, qint64 ms)
{
    std::printf("%-44s %8.1f MB %9lld ms\n", what, static_cast<double>(bytes) / 1e6,
        static_cast<long long>(ms));
}

// The file closes on return, so the caller can then open it by its path. A short write counts as
// failure.
bool put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Distinct keys in one section, as a damaged or hostile file may hold them.
QByteArray manyKeys(int keys)
{
    // The section name must match the one main() asks for in its key count and lookups.
    QByteArray file("[Options]\r\n");
    for (int i = 0; i < keys; ++i)
        file += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    return file;
}

// Cyrillic values in the code page, keys spread over a few sections.
QByteArray largeText(qint64 megabytes)
{
    // The phrase has 42 characters, so each value has 4200, encoded once and reused for every key.
    const QByteArray value = CodePage::system().encode(QString::fromUtf8("Съешь же ещё этих мягких "
                                                                         "французских булок")
                                                           .repeated(100));
    QByteArray file;
    // The loop tests the size before adding, so the last value may pass the target; the room for
    // two extra values covers that with its key and section line.
    file.reserve(megabytes * 1000 * 1000 + value.size() * 2);
    int key = 0;
    while (file.size() < megabytes * 1000 * 1000) {
        // Keys 0, 1000, 2000 and so on open a new section, while the key number runs on: Section1
        // starts with Value1000.
        if (key % 1000 == 0)
            file += "[Section" + QByteArray::number(key / 1000) + "]\r\n";
        file += "Value" + QByteArray::number(key++) + "=" + value + "\r\n";
    }
    return file;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int keys = argc > 1 ? std::atoi(argv[1]) : 100000;
    const qint64 megabytes = argc > 2 ? std::atoll(argv[2]) : 50;
    QTemporaryDir dir;
    QElapsedTimer timer;

    const QString keysPath = dir.filePath(QStringLiteral("keys.ini"));
    if (!put(keysPath, manyKeys(keys)))
        return 1;
    timer.start();
    IniFile keyFile(keysPath);
    // Taken before the keys are counted and printed, so that work stays out of the figure.
    const qint64 keysRead = timer.elapsed();
    std::printf("%d keys read: %lld in the section\n", keys,
        static_cast<long long>(keyFile.keyNames(QStringLiteral("Options")).size()));
    report("read, distinct keys", QFileInfo(keysPath).size(), keysRead);
    timer.start();
    // The file spells the names Key0, Key1000; asking in capitals makes the lookup depend on
    // matching without regard to case.
    for (int i = 0; i < keys; i += 1000)
        keyFile.readString(QStringLiteral("Options"), QStringLiteral("KEY%1").arg(i));
    report("look up every 1000th key", QFileInfo(keysPath).size(), timer.elapsed());

    const QString largePath = dir.filePath(QStringLiteral("large.ini"));
    if (!put(largePath, largeText(megabytes)))
        return 1;
    // Measured before writeString() below changes the file, so the read is reported with the size
    // it really had.
    const qint64 largeSize = QFileInfo(largePath).size();
    timer.start();
    IniFile largeFile(largePath);
    report("read, non-ASCII values", largeSize, timer.elapsed());
    timer.start();
    // Encodes in memory only, which separates this cost from the write to disk timed next.
    const QByteArray bytes = largeFile.toBytes();
    report("encode the whole file", bytes.size(), timer.elapsed());
    timer.start();
    // The generated file has only numbered sections, so this value brings a new Options section
    // with it.
    largeFile.writeString(
        QStringLiteral("Options"), QStringLiteral("leCall_Text"), QStringLiteral("UA1ABC"));
    report("one value written (file rewritten)", QFileInfo(largePath).size(), timer.elapsed());
    return 0;
}
