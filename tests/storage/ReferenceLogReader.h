#pragma once

#include "QsoRecord.h"

#include <QString>

#include <vector>

class CodePage;
class MessageTexts;
struct RegionalSettings;

// A slow reader of log files for the tests to hold the program's reader against, written from
// the file format alone and sharing nothing with the program's reader: the file is split into
// lines and cells by a loop of its own, every line decoded to text with the code page's own
// converter, every cell decoded by its column's rule, and every record posted through the
// loading rules in a working table, one after the other, once the whole file has been read.
namespace ReferenceLogReader {

struct Result
{
    std::vector<QsoRecord> records;
    // Text values that held characters the code page lacks, and the file's line of the first.
    int valuesWithLostCharacters = 0;
    int firstLostLine = 0;
};

// Throws CsvError for a file that cannot be read and for a line the format refuses, AppError
// naming the line for a record the loading rules refuse. A file that does not exist reads as
// an empty log.
Result read(const QString& path,
    const CodePage& codePage,
    const RegionalSettings& regional,
    const MessageTexts& messages);

} // namespace ReferenceLogReader
