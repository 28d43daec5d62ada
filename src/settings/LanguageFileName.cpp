/*
 * Turns a stored language name into a file path; chosen tests the name with isItemName before
 * using it in a path.
 */
#include "LanguageFileName.h"

#include <QDir>
#include <QFileInfo>

namespace LanguageFileName {

bool isItemName(const QString& name)
{
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // The empty test comes first because name[0] needs at least one character.
    if (name.isEmpty() || digit(name[0]))
        return false;
    for (QChar c : name) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || digit(c) || c == u'_'))
            return false;
    }
    return true;
}

QString chosen(const QString& programFolder, const QString& configFolder, const QString& language)
{
    const QDir program(programFolder);
    if (isItemName(language)) {
        const QString file = language + QStringLiteral(".lng");
        // A file found just in the configuration folder still yields the program folder's path.
        if (QFileInfo::exists(program.filePath(file))
            || QFileInfo::exists(QDir(configFolder).filePath(file)))
            return program.filePath(file);
    }
    return program.filePath(QStringLiteral("Scriblog.lng"));
}

} // namespace LanguageFileName
