#pragma once

#include "CsvColumn.h"
#include "CsvLineScanner.h"
#include "LoadingRules.h"
#include "QsoFields.h"
#include "QsoRecord.h"
#include "WorkingTable.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CodePage;
class CodePageTable;
class MessageTexts;
struct RegionalSettings;

// How the lines of one log file are read: the same for every range of the file, and only read
// while the ranges are parsed.
struct LogLineFormat
{
    const CodePage* codePage = nullptr;
    const CodePageTable* table = nullptr;
    const RegionalSettings* regional = nullptr;
    QString path;
    // The file began with the UTF-8 mark: its lines are UTF-8, not the code page.
    bool utf8 = false;
    // The file table's columns, standing where the file's header put them.
    std::vector<CsvColumn> columns;
    // The column of each field (by field index), -1 for a field without one.
    std::array<int, kFieldCount> physical {};

    // A byte of the code page as it ends up in a record's text: its UTF-8 bytes, or "?" for a
    // byte the page leaves unassigned (a lost character).
    struct ByteText
    {
        std::array<char, 3> bytes {};
        std::uint8_t size = 0;
        bool lost = false;
    };
    std::array<ByteText, 256> byteText {};

    // Fills byteText from the code page's own conversions, so a byte reads exactly as it does
    // through the file table.
    void prepareBytes();
};

// What one range of a file's lines gave.
struct LogRange
{
    std::vector<QsoRecord> records;
    // Where the line after the last one read begins, and that line's number. A range that is
    // read on from another place starts with its line number counted from 0.
    qsizetype next = 0;
    int line = 1;
    int lostValues = 0;
    // Line of the first record with a lost character; 0 when there is none.
    int firstLostLine = 0;

    // A line the file table would not read (too long, too many cells): the range stops there.
    bool failed = false;
    QString failure;
    int failureLine = 0;

    // The first record the loading rules refused, or whose values failed; the records after
    // it are not built, but their lines are still checked, as the file is read whole first.
    bool recordFailed = false;
    int recordLine = 0;
    // A refusal is worded later, where the messages may be asked for; an exception's text is
    // kept as it came.
    bool refusal = false;
    QString recordError;
    qsizetype recordBegin = 0;
    qsizetype recordSize = 0;
};

// Reads lines of a log file straight into QSO records. A plain line - short enough, with
// at most 119 separators - is split on its bytes and each cell is turned into the record's
// text through a byte table; any other line, and any record whose QSO date the loading rules
// must work out from its texts, goes through the file table's decoding and the working table
// with the loading rules, exactly as a whole file did before. One parser per thread.
class LogRangeParser
{
public:
    explicit LogRangeParser(const LogLineFormat& format);

    // Reads the lines that begin at or after range.next and before `stop` (a line that begins
    // before it is read to its end) from the bytes [0, size) of the file's body.
    void parse(const char* data, qsizetype size, qsizetype stop, LogRange& range);

    // Called now and then with the offset below which the bytes are no longer needed.
    void setRelease(std::function<void(qsizetype)> release) { m_release = std::move(release); }

    // The loading rules' message for the refused record of this line, in `messages`' words.
    QString refusalOf(
        const char* line, qsizetype size, int lineNo, const MessageTexts& messages) const;

private:
    bool fastRecord(const char* data, const CsvLine& line, LogRange& range);
    void slowLine(const char* data, qsizetype begin, qsizetype size, int lineNo, LogRange& range);
    // Appends a text cell's value to m_text, cut to `size` characters; true when a character
    // was lost.
    bool appendText(std::string_view cell, int size);
    void noteLost(int values, int lineNo, LogRange& range) const;

    const LogLineFormat& m_format;
    std::function<void(qsizetype)> m_release;
    std::string m_text;
    // Fields in the file table's column order, with their columns.
    std::vector<std::pair<Field, const CsvColumn*>> m_columnFields;
};
