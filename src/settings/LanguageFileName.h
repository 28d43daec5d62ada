#pragma once

#include <QString>

// Which language file the program applies, decided without a window, so that the window and
// the converter read their message texts from the same file.
namespace LanguageFileName {

// True for a name a language menu item can have: letters, digits and "_", not starting with
// a digit.
bool isItemName(const QString& name);

// The language chosen from the menu at an earlier run (its file name without ".lng") while
// its file is still in one of the two folders, else Scriblog.lng; as a path in the program's
// folder. A name that is no language file's name (a path, say) is not followed.
QString chosen(const QString& programFolder, const QString& configFolder, const QString& language);

} // namespace LanguageFileName
