// Both dialects of the INI reader: the settings file and the language file. Every section,
// key and value the file gives is read back.
#include "FuzzInput.h"
#include "IniFile.h"

#ifndef SCRIBLOG_INI_DIALECT
#define SCRIBLOG_INI_DIALECT Settings
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = inputFile(data, size, ".ini");
    IniFile ini(path, QString(), IniFile::Dialect::SCRIBLOG_INI_DIALECT);
    for (const QString& section : ini.sectionNames()) {
        for (const QString& key : ini.keyNames(section)) {
            (void)ini.readString(section, key);
            (void)ini.readInteger(section, key, 0);
        }
    }
    return 0;
}
