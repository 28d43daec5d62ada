#pragma once

#include "CsvColumn.h"
#include "QsoFields.h"

#include <QString>

#include <vector>

// The column definition language of the log file: items such as "LOG_CALL:$20" separated by
// the cell separator, each a column name with an optional type letter and size.
namespace CsvFieldDef {

inline constexpr int kTextBufferSize = 2048;
inline constexpr char16_t kSeparator = u';';

// The columns of a saved log, in file order.
const QString& program();

// Parses a definition into its columns (physical positions still unknown). Errors name the
// table as "<tableName>: " where the format asks for it.
std::vector<CsvColumn> parse(const QString& definition,
    const QString& tableName = {},
    QChar separator = QChar(kSeparator),
    int textBufferSize = kTextBufferSize);

// The field of the file table that takes a column's values: the log's texts with their sizes,
// both dates as date-times.
const FieldDef& fileField(Field field);

// "<tableName>: <message>", or the message alone when the table has no name yet.
QString withTableName(const QString& tableName, const QString& message);

} // namespace CsvFieldDef
