#pragma once

#include "QsoRecord.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

class ByteSink;
class CodePageTable;
class WorkingTable;

// Writes the posted records of a log as a file of the program's columns, straight from the
// records into bytes of an 8-bit code page: the bytes the file table writes (texts fitted to
// their fields, quoted where they must be, dates as "yyyy-mm-dd hh:nn:ss"), without the UTF-8
// line of each record in between. Long logs are formatted on both cores, in blocks of records
// handed to the sink in file order.
class LogFileWriter
{
public:
    // The code page must hold every character in one byte (CodePageTable::isSingleByte).
    explicit LogFileWriter(const CodePageTable& codePage);

    void write(const WorkingTable& log, ByteSink& sink) const;
    // The line of one record, CR LF included, appended to `out`.
    void appendLine(QByteArray& out, const QsoRecord& record) const;

private:
    // The longest text field and the longest line a record can give, quotes doubled.
    static constexpr int kLongestText = 256;
    static constexpr int kLongestLine = 4096;

    char* writeLine(char* out, const QsoRecord& record) const;
    char* writeText(char* out, std::string_view utf8, int size) const;

    // The byte of each character below U+10000 that the page holds; -1 for the others.
    std::vector<std::int16_t> m_byteOf;
};
