#pragma once

#include "DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// Date and time cells of the log file. The written forms use "-" and ":" whatever the
// regional settings say, so a file reads the same on every machine.
namespace CsvDateTime {

// "yyyy-mm-dd hh:nn:ss" and its shorter forms; nothing when the text does not read.
std::optional<DateTime> parseDateTime(QStringView text);
// The same from the bytes of a cell whose characters are one byte each (ASCII, or an 8-bit
// code page, whose other characters are neither digits nor separators).
std::optional<DateTime> parseDateTime(std::string_view bytes);
// The day of such a cell, its time dropped: parseDateTime(bytes)->dateOnly(), worked out from
// the digits alone.
std::optional<DateTime> parseDateTimeDay(std::string_view bytes);
// Writes "yyyy-mm-dd hh:nn:ss" in ASCII at `out` (room for 40 bytes), the time 00:00:00 for
// `dayOnly`; returns the end of what was written.
char* writeDateTime(char* out, DateTime value, bool dayOnly = false);

} // namespace CsvDateTime
