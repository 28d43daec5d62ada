#pragma once

#include <QString>

class IniFile;

// The program-wide settings of the section "Program": the code page of the files and the web
// addresses the program opens. A missing key takes its default.
struct ProgramSettings
{
    static constexpr const char* kSection = "Program";

    QString codePage;
    // Scheme and host of a map service; the map command appends its path and query. Empty
    // (the default): the program writes its own map page.
    QString mapUrl;
    QString aboutUrl;
    QString adifFormatUrl;
    QString cabrilloFormatUrl;
    QString ediFormatUrl;
    // The language chosen from the Language menu: the name of its file without ".lng"; empty
    // for the program's own Scriblog.lng.
    QString language;

    static ProgramSettings defaults();
    static ProgramSettings read(const IniFile& ini);
};
