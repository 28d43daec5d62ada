#pragma once

#include <QByteArray>
#include <QString>

class CodePageTable;
class CsvRecordStore;

// Reads a log file whole, turns it into UTF-8 and splits it into lines and cells. A line
// ends at CR, LF or CR LF, except inside quotes, so a quoted value keeps its line breaks.
// Errors name the file's line (1-based, counting every line break) where they happened.
class CsvFileReader
{
public:
    static constexpr int kMaxCells = 120;
    static constexpr int kMaxLineChars = 16382;
    static constexpr int kMaxLineBytes = 16383;
    static constexpr int kRecordTextSize = 2048;

    explicit CsvFileReader(const CodePageTable& codePage);

    // Reads the file; false when no file of that name exists. Throws CsvError when the file
    // cannot be opened or read.
    bool read(const QString& path);

    bool isUtf8() const { return m_utf8; }
    // The first line, without its line break.
    QString header() const { return m_header; }

    // Splits the lines after the header into records, skipping blank lines. Throws CsvError
    // for a line that is too long or has too many cells; `into` is then incomplete.
    void readRecords(CsvRecordStore& into);

    // The end of the line that starts at `begin`: the first CR or LF outside quotes.
    static qsizetype lineEnd(const char* data, qsizetype size, qsizetype begin);
    // Throws CsvError for a UTF-8 line longer than the limits or with too many cells.
    static void checkLine(
        const char* line, qsizetype size, int lineNo, int separators, const QString& path);

private:
    const CodePageTable& m_codePage;
    QString m_path;
    QByteArray m_text; // UTF-8
    QString m_header;
    qsizetype m_bodyBegin = 0;
    int m_bodyLine = 2;
    bool m_utf8 = false;
};
