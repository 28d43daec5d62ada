#pragma once

#include "QsoRecord.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

class CodePage;
class MessageTexts;
struct RegionalSettings;

// Reads a log file straight into the records of a working table: every line split by the line
// scanner, every value decoded by the cell codec, every record given its QSO date by the loading
// rules, with the file's line in every message; read on both cores where the file allows it.
class LogFileLoader
{
public:
    struct Loaded
    {
        std::vector<QsoRecord> records;
        // Text values that held characters the code page lacks, and the line of the first.
        int valuesWithLostCharacters = 0;
        int firstLostLine = 0;
    };

    // The code page and the regional settings must outlive the loader; the messages word a
    // refused record. The code page holds every character in one byte, as every page the
    // settings take does; throws std::invalid_argument for another one.
    LogFileLoader(
        const CodePage& codePage, const RegionalSettings& regional, const MessageTexts& messages);

    // Reads the file; throws CsvError for the file and its lines, AppError naming the line for
    // a record the loading rules refuse. A file that does not exist reads as an empty log.
    Loaded load(const QString& path) const;
    // The same from bytes in memory, read in ranges that begin at the first line start at or
    // after each of the offsets of `splits` (one range when there is none).
    Loaded loadBytes(
        QByteArrayView bytes, const QString& path, const std::vector<qsizetype>& splits) const;

    // Where a file of this size is split for this machine's cores.
    static std::vector<qsizetype> splitsFor(qsizetype size);

private:
    Loaded read(QByteArrayView bytes,
        const QString& path,
        const std::vector<qsizetype>& splits,
        bool ownBytes) const;

    const CodePage& m_codePage;
    const RegionalSettings& m_regional;
    const MessageTexts& m_messages;
};
