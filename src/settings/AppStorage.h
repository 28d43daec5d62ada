#pragma once

#include "IniFile.h"
#include "ProgramSettings.h"

#include <QString>

#include <memory>

// Opens the program's settings file "Scriblog.ini" and puts its code page into effect.
class AppStorage
{
public:
    static constexpr const char* kFileName = "Scriblog.ini";

    // Reads configFolder/Scriblog.ini (or, when that file does not exist yet, the copy in
    // seedFolder), sets the program's code page from the section "Program" and, when that
    // changed the code page, reads the file again in it. A code page the program cannot use
    // (codePageProblem) gives windows-1251 instead.
    static std::unique_ptr<IniFile> open(const QString& configFolder, const QString& seedFolder);
    // The same for a settings file of any name (the converter's --ini); no seed when empty.
    static std::unique_ptr<IniFile> openFile(const QString& path, const QString& seedPath);
    // The same with the program's own folders.
    static std::unique_ptr<IniFile> open();

    // What the start-up tells the user when the setting CodePage of the section "Program" names
    // a code page that the program cannot use: one it does not know, or one that is not a true
    // single-byte page (UTF-8, ISO-2022-JP), in which the log files would lose every letter
    // outside ASCII. Empty when the setting is absent or usable.
    static QString codePageProblem(const IniFile& ini);
};
