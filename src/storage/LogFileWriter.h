#pragma once

#include "CodePageTable.h"
#include "QsoRecord.h"

#include <QString>

class ByteSink;
class CodePage;
class WorkingTable;

// Writes the posted records of a log as a log file: the header of the program's columns, then
// one line per record straight from its values into bytes of the code page (texts fitted to
// their fields and quoted where they must be, dates as "yyyy-mm-dd hh:nn:ss"), each line ended
// by CR LF. Long logs are formatted on both cores, in blocks of records handed to the sink in
// file order.
class LogFileWriter
{
public:
    // The code page must hold every character in one byte (CodePage::isSingleByte), as every
    // page the settings take does; throws std::invalid_argument for another one.
    explicit LogFileWriter(const CodePage& codePage);

    // Writes every record, from the first, through a temporary file in the same folder that
    // then replaces the target; missing folders are created. Throws CsvError: "Cannot create
    // file" when the file cannot be made, "Stream write error" (with the system's reason) when
    // it cannot be written whole; the old file then stays as it was.
    void save(const WorkingTable& log, const QString& path) const;
    // The same bytes into a sink.
    void write(const WorkingTable& log, ByteSink& sink) const;

private:
    // The longest line a record can give, quotes doubled.
    static constexpr int kLongestLine = 4096;

    char* writeLine(char* out, const QsoRecord& record) const;

    CodePageTable m_codePage;
};
