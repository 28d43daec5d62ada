#pragma once

#include "JournalCodec.h"
#include "QsoRecord.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

// Rebuilds a log from the bytes of a recovery journal, without a window. Entries are applied
// in order to a copy of the log; a torn last entry (a kill in the middle of a write) ends the
// journal quietly, and everything before it counts. Damage that is not a torn end - an entry
// that does not read or does not fit the log - throws AppError naming the journal and the
// entry.
class JournalReader
{
public:
    // The records of the file a journal starts from. Throws AppError when the file does not
    // read or is no longer the file the journal was written against.
    using BaseLoader = std::function<std::vector<QsoRecord>(const JournalCodec::BaseInfo&)>;

    struct Result
    {
        // False for a journal without a change: nothing to bring back.
        bool hasChanges = false;
        QString fileName;
        std::vector<QsoRecord> records;
        int entries = 0;
        // Bytes at the end that did not make a whole entry.
        qsizetype tornBytes = 0;
    };

    static Result read(QByteArrayView bytes, const BaseLoader& loadBase, const QString& name = {});
};
