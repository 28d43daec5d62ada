// Both dialects of the INI reader: the settings file and the language file. Every section,
// key and value the file gives is read back; then the file is written as the program would
// write it and read again, and must give the same sections, keys and values.
#include "FuzzInput.h"
#include "IniFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifndef SCRIBLOG_INI_DIALECT
#define SCRIBLOG_INI_DIALECT Settings
#endif

namespace {

// Every value of the file, section by section, as the program's lookups see it.
QStringList contents(const IniFile& ini)
{
    QStringList out;
    for (const QString& section : ini.sectionNames()) {
        out << QLatin1Char('[') + section + QLatin1Char(']');
        for (const QString& key : ini.keyNames(section)) {
            out << key + QLatin1Char('=') + ini.readString(section, key);
            (void)ini.readInteger(section, key, 0);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = inputFile(data, size, ".ini");
    const IniFile ini(path, QString(), IniFile::Dialect::SCRIBLOG_INI_DIALECT);
    const QStringList read = contents(ini);

    const QByteArray bytes = ini.toBytes();
    const QString again = inputFile(reinterpret_cast<const uint8_t*>(bytes.constData()),
        static_cast<size_t>(bytes.size()), "-written.ini");
    const IniFile reread(again, QString(), IniFile::Dialect::SCRIBLOG_INI_DIALECT);
    const QStringList written = contents(reread);
    if (written != read) {
        for (qsizetype i = 0; i < std::max(read.size(), written.size()); ++i)
            std::fprintf(
                stderr, "%s | %s\n", qPrintable(read.value(i)), qPrintable(written.value(i)));
        std::abort();
    }
    return 0;
}
