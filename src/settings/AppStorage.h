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
    // changed the code page, reads the file again in it.
    static std::unique_ptr<IniFile> open(const QString& configFolder, const QString& seedFolder);
    // The same with the program's own folders.
    static std::unique_ptr<IniFile> open();
};
