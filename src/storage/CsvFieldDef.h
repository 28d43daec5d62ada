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

// The field a column's values are read into and written from: the log's texts with their
// sizes, both dates as date-times (a file holds a date as that day at 00:00:00).
const FieldDef& fileField(Field field);

// "<tableName>: <message>", or the message alone when the table has no name yet.
QString withTableName(const QString& tableName, const QString& message);

} // namespace CsvFieldDef
