#pragma once

#include "QsoRecord.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

class CodePage;
class MessageTexts;
struct RegionalSettings;

// Reads a log file straight into the records of a working table: what the file table and the
// loading rules give, record for record, with the same messages on the same lines, but built
// from the file's bytes without the file table's copy of the log in between, and read on both
// cores where the file allows it.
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
    // refused record.
    LogFileLoader(
        const CodePage& codePage, const RegionalSettings& regional, const MessageTexts& messages);

    // Reads the file; throws AppError (CsvError for the file and its lines) as an open through
    // the file table would, and nothing when the file does not exist. Nothing either when its
    // code page takes more than one byte for a character: readThroughTable reads such a file.
    std::optional<Loaded> load(const QString& path) const;
    // The same from bytes in memory, read in ranges that begin at the first line start at or
    // after each of the offsets of `splits` (one range when there is none).
    std::optional<Loaded> loadBytes(
        QByteArrayView bytes, const QString& path, const std::vector<qsizetype>& splits) const;

    // The file table's way: the whole file read into the file table, then every record copied
    // through the loading rules into a working table.
    static Loaded readThroughTable(const QString& path,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const MessageTexts& messages);

    // Where a file of this size is split for this machine's cores.
    static std::vector<qsizetype> splitsFor(qsizetype size);

private:
    std::optional<Loaded> read(QByteArrayView bytes,
        const QString& path,
        const std::vector<qsizetype>& splits,
        bool ownBytes) const;

    const CodePage& m_codePage;
    const RegionalSettings& m_regional;
    const MessageTexts& m_messages;
};
