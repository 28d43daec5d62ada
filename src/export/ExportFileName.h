#pragma once

#include <QString>

// File names of the export files.
namespace ExportFileName {

// The path with ".extension" appended when its file name has no extension of its own; a name
// with any extension (even a lone trailing point) keeps it.
QString withDefaultExtension(const QString& path, const QString& extension);

// The name an export proposes: the station call with every "/" turned into "-", then
// ".extension" ("UA3ABC/P" -> "UA3ABC-P.adi"), inside the given folder when there is one.
QString proposed(const QString& folder, const QString& stationCall, const QString& extension);

} // namespace ExportFileName
