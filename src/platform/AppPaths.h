#pragma once

#include <QString>

// Where the program finds its files, and its version text.
namespace AppPaths {

// Folder of the running executable.
QString programFolder();

// Folder of the settings and language files: the program's folder when it can be written,
// otherwise the user's configuration folder (an installed program).
QString configFolder();

// The user's documents folder; empty when it cannot be found. Not created.
QString documentsFolder();

// The program's version: four numbers joined by ".".
QString versionText();

} // namespace AppPaths
