#pragma once

#include <QString>
#include <QStringList>

// Where the program finds its files, and its version text.
namespace AppPaths {

// Where the files of a program whose executable sits in `executableFolder` are.
struct Layout
{
    // The shipped language files and the "Cabrillo" folder of templates.
    QString programFolder;
    // True for an installed program: an executable in ".../bin" with its files in
    // "../share/scriblog". Such a program never writes into its program folder, even where
    // it could (run by root); the user's files go to the user's folders.
    bool installed = false;
};
Layout layoutOf(const QString& executableFolder);

// Folder of the shipped language files and templates: beside the executable, or the share
// folder of an installed program.
QString programFolder();

// Folder of the settings and language files: the program's folder when it can be written and
// the program is not installed, otherwise the user's configuration folder.
QString configFolder();

// The folders the Cabrillo templates are listed from, in order: the user's own ("Cabrillo" in
// the settings folder) before the shipped ones, one entry when both are the same folder.
QStringList templateFolders(const QString& configFolder, const QString& programFolder);

// The user's documents folder; empty when it cannot be found. Not created.
QString documentsFolder();

// The program's version: four numbers joined by ".".
QString versionText();

} // namespace AppPaths
