/*
 * Walks a text buffer line by line and finds the cells by offset, without copying text. next fills
 * a CsvLine with the line's bounds, number and separator offsets, and cell cuts a view out of the
 * same buffer from them. checkLimits has to see a line's full size and separator count before
 * keepRecordText shortens it.
 */
#include "CsvLineScanner.h"

#include "CsvError.h"

#include <algorithm>

namespace {

// The bytes that split lines and cells; every other byte is passed over at once.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special {};
    for (const char c : { '"', CsvLineScanner::kSeparator, '\r', '\n' })
        special[static_cast<unsigned char>(c)] = true;
    return special;
}();

// UTF-16 length of UTF-8 text, as the line length limit counts characters.
qsizetype utf16Length(const char* d, qsizetype size)
{
    // Continuation bytes add nothing; a lead byte from 0xF0 up adds two, for a surrogate pair.
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(d[i]);
        if ((c & 0xC0) != 0x80)
            n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

} // namespace

bool CsvLineScanner::next(CsvLine& line)
{
    const char* d = m_data;
    const qsizetype n = m_size;
    qsizetype pos = m_pos;
    if (pos >= n)
        return false;
    const qsizetype begin = pos;
    line.begin = begin;
    // The number is taken before breaks inside quotes advance m_line, so an error names the line
    // where the record starts.
    line.number = m_line;
    bool quoted = false;
    int separators = 0;
    for (; pos < n; ++pos) {
        const char c = d[pos];
        if (!kSpecial[static_cast<unsigned char>(c)])
            continue;
        if (c == '"') {
            quoted = !quoted;
        } else if (c == kSeparator) {
            if (!quoted) {
                // Separators past kMaxCells are still counted but not stored, so that checkLimits
                // can reject the line.
                if (separators < kMaxCells)
                    line.seps[static_cast<std::size_t>(separators)]
                        = static_cast<std::uint16_t>(std::min<qsizetype>(pos - begin, 0xFFFF));
                ++separators;
            }
        } else {
            if (!quoted)
                break;
            // A line break inside quotes is part of the value but still a line of the file.
            if (c == '\n' || !(pos + 1 < n && d[pos + 1] == '\n'))
                ++m_line;
        }
    }
    // Strips breaks only when the data ends inside an open quote; otherwise the scan stopped at
    // the first one.
    qsizetype end = pos;
    while (end > begin && (d[end - 1] == '\r' || d[end - 1] == '\n'))
        --end;
    line.end = end;
    line.separators = separators;
    if (pos < n) {
        ++m_line;
        pos += d[pos] == '\r' && pos + 1 < n && d[pos + 1] == '\n' ? 2 : 1;
    }
    m_pos = pos;
    return true;
}

std::string_view CsvLineScanner::cell(const char* data, const CsvLine& line, int index)
{
    if (index < 0 || index > line.separators || line.separators >= kMaxCells)
        return {};
    // For "ab;c;" the offsets are 2 and 4: cell 1 spans 3 to 4 and gives "c", cell 2 starts at the
    // line's end and is empty.
    const qsizetype start = index == 0 ? 0 : line.seps[static_cast<std::size_t>(index - 1)] + 1;
    const qsizetype end
        = index < line.separators ? line.seps[static_cast<std::size_t>(index)] : line.size();
    return std::string_view(data + line.begin + start, static_cast<std::size_t>(end - start));
}

void CsvLineScanner::keepRecordText(const char* utf8, CsvLine& line)
{
    // A cut inside a character moves back to its lead byte. Separators at or past the cut are
    // dropped, so cell returns an empty view for the cells behind them.
    const qsizetype size = line.size();
    qsizetype kept = std::min<qsizetype>(size, kRecordTextSize);
    while (kept < size && kept > 0
        && (static_cast<unsigned char>(utf8[line.begin + kept]) & 0xC0) == 0x80)
        --kept;
    while (line.separators > 0 && line.seps[static_cast<std::size_t>(line.separators - 1)] >= kept)
        --line.separators;
    line.end = line.begin + kept;
}

void CsvLineScanner::checkLimits(
    const char* utf8, qsizetype size, int separators, int lineNo, const QString& path)
{
    // UTF-8 never has fewer bytes than UTF-16 units, so the count runs only for lines whose byte
    // size is already over the limit.
    if (size > kMaxLineChars && utf16Length(utf8, size) > kMaxLineChars) {
        const QString start = QString::fromUtf8(utf8, std::min<qsizetype>(size, 160)).left(40);
        throw CsvError(QStringLiteral("CSV string is too long: %1...").arg(start), lineNo, path);
    }
    if (separators >= kMaxCells || size > kMaxLineBytes)
        throw CsvError(QStringLiteral("JvCsvData - Internal Limit of MAXCOLUMNS (%1) reached. CSV "
                                      "Data has too many columns")
                           .arg(kMaxCells),
            lineNo, path);
}
