#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

// One line of a log file as the scanner found it: where it stands in the bytes, on which line
// of the file it begins, and where its separators are.
struct CsvLine
{
    static constexpr int kMaxCells = 120;

    qsizetype begin = 0;
    // Past its last byte; the line breaks that end it are not part of it.
    qsizetype end = 0;
    // The 1-based line of the file where it begins: every CR, LF and CR LF counts, also
    // those inside quotes.
    int number = 0;
    // Separators outside quotes, also those past the cell limit.
    int separators = 0;
    // Offsets from `begin` of the first kMaxCells separators (0xFFFF for one farther out:
    // such a line is far beyond the limits and is refused before its cells are read).
    std::array<std::uint16_t, kMaxCells> seps {};

    qsizetype size() const { return end - begin; }
    bool isBlank() const { return end == begin; }
};

// Splits the bytes of a log file into lines and the lines into cells, in one pass. A line
// ends at CR, LF or CR LF outside quotes; every quote flips the inside-quotes state (a quote
// pair inside quotes flips it twice and so keeps it), so a quoted value keeps its line breaks
// and its separators. Works on the file's bytes in any code page that keeps ASCII as it is,
// and on UTF-8.
class CsvLineScanner
{
public:
    static constexpr int kMaxCells = CsvLine::kMaxCells;
    static constexpr int kMaxLineChars = 16382;
    static constexpr int kMaxLineBytes = 16383;
    // Bytes of line text a record keeps.
    static constexpr int kRecordTextSize = 2048;
    static constexpr char kSeparator = ';';

    // Scans [from, size) of `data`; `line` is the file's line number at `from`.
    CsvLineScanner(const char* data, qsizetype size, qsizetype from = 0, int line = 1)
        : m_data(data)
        , m_size(size)
        , m_pos(from)
        , m_line(line)
    {
    }

    // The next line, blank lines included; false at the end of the bytes.
    bool next(CsvLine& line);

    // Where the next line begins, and its line number.
    qsizetype position() const { return m_pos; }
    int lineNumber() const { return m_line; }

    // The cell at a 0-based index, untrimmed; empty for a cell the line does not reach. The
    // line must be within the cell limit.
    static std::string_view cell(const char* data, const CsvLine& line, int index);
    // Cuts UTF-8 line text to the bytes a record keeps, at a character boundary; the cells
    // beyond them are dropped.
    static void keepRecordText(const char* utf8, CsvLine& line);

    // Throws CsvError naming the line for UTF-8 line text longer than the limits or with
    // too many separators.
    static void checkLimits(
        const char* utf8, qsizetype size, int separators, int lineNo, const QString& path);

private:
    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos;
    int m_line;
};
