#pragma once

#include "CsvColumn.h"
#include "FieldValue.h"
#include "QsoFields.h"
#include "QsoRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

class CodePageTable;

// Turns one cell of a line into a field value and back, by the column's letter and the
// field's type. Text cells are quoted only where a separator, quote or line break needs it.
namespace CsvCellCodec {

// `cell` is the cell's UTF-8 bytes as they stand in the line, blanks included. The
// field's size limits the text read. Errors name the table for the caller. `lost` is set when
// a text held characters that the code page lacks (they read as "?").
FieldValue decode(std::string_view cell,
    const CsvColumn& column,
    const FieldDef& field,
    const CodePageTable& codePage,
    const QString& tableName,
    bool* lost = nullptr);

// The cell text of a value in UTF-8; an empty cell for no value.
QByteArray encode(const FieldValue& value,
    const CsvColumn& column,
    const FieldDef& field,
    const CodePageTable& codePage,
    const QString& tableName);

// Appends the cell text of a record's field, as encode() would give it, without building
// intermediate texts where the value is plain ASCII that fits its field.
void appendCell(QByteArray& out,
    const QsoRecord& record,
    Field field,
    const CsvColumn& column,
    const FieldDef& fileField,
    const CodePageTable& codePage,
    const QString& tableName);

// A record's field as a value: no value when the field was never set, the day alone for a
// date field.
FieldValue fieldValue(const QsoRecord& record, Field field);

// A cell without the blanks and tabs at its ends.
std::string_view trimmed(std::string_view cell);
// A decimal integer with an optional sign; nothing for any other text or a number outside
// 32 bits.
std::optional<qint32> readInteger(std::string_view text);

// Text as a cell: quoted, inner quotes doubled, when it holds a separator, a quote, CR or LF.
QString quoted(const QString& text, bool always = false);

// The longest text a cell of the log's own columns holds.
inline constexpr int kLongestText = 256;

// Writes a record's UTF-8 text as its cell in an 8-bit code page: the text as the page holds it
// ("?" for a character it lacks, a pair of surrogates being one), cut to `size` characters (at
// most kLongestText), quoted where a separator, a quote, CR or LF asks for it. Needs room for
// 2 * size + 2 bytes; returns the end of what was written.
char* writeText(char* out, std::string_view utf8, int size, const CodePageTable& codePage);

} // namespace CsvCellCodec
