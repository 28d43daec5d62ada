/*
 * Builds export file names by text work alone, with "/" as the folder separator.
 */
#include "ExportFileName.h"

namespace ExportFileName {

QString withDefaultExtension(const QString& path, const QString& extension)
{
    // Without a "/" this is -1 + 1 = 0. A point in a folder name, as in "a.b/log", does not count.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    if (path.indexOf(u'.', nameStart) >= 0)
        return path;
    return path + u'.' + extension;
}

QString proposed(const QString& folder, const QString& stationCall, const QString& extension)
{
    QString name = stationCall;
    name.replace(u'/', u'-');
    name += u'.' + extension;
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace ExportFileName
