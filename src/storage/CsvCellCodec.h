#pragma once

#include "DateTime.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

class CodePageTable;

// The cells of a log file and the values of a QSO record, by the column's type and the code
// page: text cells both ways, the integer and the day that a file's cells give. The reader
// and the writer of the log file go through here for every value.
namespace CsvCellCodec {

// The longest text a cell of the log's own columns holds.
inline constexpr int kLongestText = 256;

// A cell without the blanks and tabs at its ends.
std::string_view trimmed(std::string_view cell);

// A decimal integer with an optional sign; nothing for any other text (quotes included), for
// an empty cell and for a number outside 32 bits.
std::optional<qint32> readInteger(std::string_view cell);

// The day of a date-time cell (its bytes trimmed), its time dropped; nothing for an empty cell
// or one that does not read ("yyyy-mm-dd hh:nn:ss" and its shorter forms, quotes not removed).
std::optional<DateTime> readDay(std::string_view cell, bool utf8);

// Appends the value of a text cell (its bytes trimmed) to a record's UTF-8 texts: without the
// quotes around it and with its doubled quotes undone when it stands in quotes, as the code
// page holds it ("?" for a character the page lacks), cut to `size` characters. `utf8`: the
// cell is UTF-8 (a file with the byte-order mark, or a line converted already), else bytes of
// the page. True when a character was lost. Every text value read from a log file comes
// through here.
bool appendText(
    std::string& out, std::string_view cell, int size, const CodePageTable& codePage, bool utf8);

// Writes a record's UTF-8 text as its cell in an 8-bit code page: the text as the page holds it
// ("?" for a character it lacks, a pair of surrogates being one), cut to `size` characters (at
// most kLongestText), quoted where a separator, a quote, CR or LF asks for it. Needs room for
// 2 * size + 2 bytes; returns the end of what was written. Every text value written to a log
// file comes through here.
char* writeText(char* out, std::string_view utf8, int size, const CodePageTable& codePage);

} // namespace CsvCellCodec
