#pragma once

#include <QString>

class IniFile;

// The program-wide settings of the section "Program": the code page of the files and the web
// addresses the program opens. A missing key takes its default.
struct ProgramSettings
{
    static constexpr const char* kSection = "Program";

    QString codePage;
    // Scheme and host of the map service; the map command appends its path and query.
    QString mapUrl;
    QString aboutUrl;
    QString adifFormatUrl;
    QString cabrilloFormatUrl;
    QString ediFormatUrl;

    static ProgramSettings defaults();
    static ProgramSettings read(const IniFile& ini);
};
