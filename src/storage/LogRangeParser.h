#pragma once

#include "CsvLineScanner.h"
#include "QsoFields.h"
#include "QsoRecord.h"

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

class CodePageTable;
class MessageTexts;
struct RegionalSettings;

// How the lines of one log file are read: the same for every range of the file, and only read
// while the ranges are parsed.
struct LogLineFormat
{
    const CodePageTable* codePage = nullptr;
    const RegionalSettings* regional = nullptr;
    QString path;
    // The file began with the UTF-8 mark: its lines are UTF-8, not the code page.
    bool utf8 = false;
    // The column of each field (by field index), -1 for a field without one.
    std::array<int, kFieldCount> physical {};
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

    // A line the format does not take (too long, too many cells): the range stops there.
    bool failed = false;
    QString failure;
    int failureLine = 0;

    // The first record the loading rules refused; the records after it are not built, but
    // their lines are still checked, as the file is read whole first. Its message is worded
    // later, where the messages may be asked for (refusalOf).
    bool recordFailed = false;
    int recordLine = 0;
    qsizetype recordBegin = 0;
    qsizetype recordSize = 0;
};

// Reads lines of a log file straight into QSO records. Each cell becomes the record's value
// through the cell codec; a line that is short enough - with at most 119 separators - is read
// from the file's own bytes, any other one is checked against the line limits and cut to the
// part a record keeps in UTF-8 first. The QSO date comes from the loading rules. One parser per
// thread.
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
    QString refusalOf(const char* line, qsizetype size, int lineNo, const MessageTexts& messages);

private:
    // The line's values, from `data` (UTF-8 when `utf8`); returns the number of texts that
    // lost characters.
    int readRecord(const char* data, const CsvLine& line, bool utf8, QsoRecord& record);
    // Reads one line of the file into the range: a record, a line that breaks the limits, or
    // the record the loading rules refuse.
    void takeLine(const char* data, const CsvLine& line, LogRange& range);
    // The line's UTF-8 text into m_utf8, scanned into `text`.
    void toUtf8(const char* bytes, qsizetype size, int lineNo, CsvLine& text);
    void noteLost(int values, int lineNo, LogRange& range) const;

    const LogLineFormat& m_format;
    std::function<void(qsizetype)> m_release;
    std::string m_text;
    QByteArray m_utf8;
};
