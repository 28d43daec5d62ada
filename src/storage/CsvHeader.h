#pragma once

#include "CsvColumn.h"

#include <QString>

#include <vector>

// The first line of a log file: which cell holds which column.
namespace CsvHeader {

// Sets every column's physical cell index from the header's names (case does not matter,
// blanks and a type part after a colon are ignored, a later duplicate wins). Columns the
// header lacks get cells past its end and read as empty; their names are added to the
// header, which is returned. Throws CsvError (line 1) for an empty or unknown name.
QString process(const QString& header, std::vector<CsvColumn>& columns, const QString& tableName);

// The definition's names joined by the separator.
QString fromColumns(const std::vector<CsvColumn>& columns);

} // namespace CsvHeader
