#pragma once

#include <QByteArray>

#include <cstdint>
#include <string_view>
#include <vector>

// The records of the file table: each is the UTF-8 text of its line plus the positions of
// its separators, all in two shared buffers, so a million records cost a few allocations.
// Records read from a file point into the file's own text; a record being set is moved to
// the end of the buffer, where its cells can grow in place.
class CsvRecordStore
{
public:
    static constexpr char kSeparator = ';';

    void clear();
    void reserve(qsizetype records, qsizetype bytes);
    int count() const { return static_cast<int>(m_records.size()); }

    // Takes over a whole text; records are then added as slices of it.
    void adoptText(QByteArray text);
    // A record from the slice [begin, begin + size) of the text, with separators at the
    // given offsets from its start.
    void appendSlice(qsizetype begin, qsizetype size, const std::uint16_t* separators, int count);
    // A record with the given line text and separator offsets, at the end of the text.
    int appendLine(std::string_view text, const std::uint16_t* separators, int count);
    // A record of `cells` empty cells at the end of the text.
    int appendEmpty(int cells);

    std::string_view line(int record) const;
    // The bytes of a cell, untrimmed; empty for a cell that the line does not reach.
    std::string_view cell(int record, int index) const;
    int cellCount(int record) const;
    // The 1-based line of the adopted text where the record starts (CR, LF and CR LF each
    // end a line, also inside quotes); 0 for a record that was not read from it or has been
    // changed since. Counted when asked: it serves error messages, not every record.
    int lineOf(int record) const;
    // Replaces a cell's bytes, adding empty cells first when the line is shorter.
    void setCell(int record, int index, std::string_view bytes);

private:
    struct Record
    {
        qsizetype begin;
        std::uint32_t sepBegin;
        std::uint16_t size; // lines stay far below 64 KiB: values are cut to their fields
        std::uint16_t sepCount;
    };

    void moveToEnd(Record& r);

    QByteArray m_text;
    qsizetype m_adoptedSize = 0;
    std::vector<std::uint16_t> m_seps;
    std::vector<Record> m_records;
};
