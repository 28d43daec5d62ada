#pragma once

#include "QsoRecord.h"

#include <vector>

// Keeps what the changes of the working table's posted records took away, so that they can be
// undone: told by the table before its observers, with the records a change removed or
// overwrote handed over by move, so that undo costs no copy of the log. Not told of the
// single changes inside a bulk change, which ends in logReset().
class TableHistory
{
public:
    virtual ~TableHistory() = default;

    // These records came into the log; the indexes are ascending and count the records as the
    // log stands afterwards (a post, an insert, an undone delete).
    virtual void recordsInserted(const std::vector<int>& recordIndexes) = 0;
    // `count` records were added after the last one in one change (an import, a merge).
    virtual void recordsAppended(int firstIndex, int count) = 0;
    // The records at these indexes (ascending) were replaced; `before` is what stood there, in
    // the same order.
    virtual void recordsReplaced(std::vector<int> recordIndexes, std::vector<QsoRecord> before) = 0;
    // These records left the log; the indexes are ascending and count the records as the log
    // stood before, `records` are the records themselves in the same order.
    virtual void recordsRemoved(std::vector<int> recordIndexes, std::vector<QsoRecord> records) = 0;
    // The whole log was replaced or emptied (another log, a bulk load): nothing before it can be
    // undone.
    virtual void logReset() = 0;
};
