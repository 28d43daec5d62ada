#pragma once

#include <QString>

class Desktop;
class FileDialogs;
class Prompts;

// What the program needs from the desktop and where it keeps its files; tests hand in scripted
// stand-ins and folders of their own. Whatever is left empty, the program chooses.
struct MainWindowServices
{
    Prompts* prompts = nullptr;
    FileDialogs* fileDialogs = nullptr;
    Desktop* desktop = nullptr;
    // Folder of the settings file; empty for the program's own.
    QString configFolder;
    // Folder of the language files that come with the program; empty for the program's own
    // folder, or for the settings folder when one is given (a test keeps both in one place).
    QString programFolder = {};
    // The user's documents folder, where the exports propose their files; empty for the
    // desktop's own.
    QString documentsFolder = {};
    // Where the map page is written; empty for the user's cache folder.
    QString cacheFolder = {};
    // Folder of the recovery journals; empty for the user's data folder, or for a "journal"
    // folder in the settings folder when one is given.
    QString journalFolder = {};
};
