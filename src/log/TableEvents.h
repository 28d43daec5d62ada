#pragma once

#include "QsoFields.h"

#include <QString>

#include <vector>

class WorkingTable;

// Rules attached to the working table. Each "before" rule may refuse the operation by
// returning false; it shows its own message first.
class TableEvents
{
public:
    virtual ~TableEvents() = default;

    virtual bool beforeInsert(WorkingTable&) { return true; }
    virtual void afterInsert(WorkingTable&) { }
    virtual bool beforePost(WorkingTable&) { return true; }
    virtual bool beforeCancel(WorkingTable&) { return true; }

    // A character typed into a field's cell, before the cell takes it: the character to put
    // there, or a null character to refuse it.
    virtual QChar keyPressed(WorkingTable&, Field, QChar key) { return key; }

    // A text typed into a field. Return false to refuse it (the field keeps its value),
    // true when the text was taken. `handled` is left false to let the table convert the
    // text itself.
    virtual bool setFieldText(WorkingTable&, Field, const QString&, bool& handled)
    {
        handled = false;
        return true;
    }
};

// Told about every change of the working table. The first group serves views (the grid's
// model) and is held off while the table's controls are disabled; the record events serve
// anything that keeps a copy of the log (a recovery journal, live figures) and are never held
// off: replayed in order on a copy of the log, they give the log as it stands.
class TableObserver
{
public:
    virtual ~TableObserver() = default;

    virtual void rowAboutToBeInserted(int /*row*/) { }
    virtual void rowInserted(int /*row*/) { }
    virtual void rowAboutToBeRemoved(int /*row*/) { }
    virtual void rowRemoved(int /*row*/) { }
    virtual void rowChanged(int /*row*/) { }
    virtual void aboutToReset() { }
    virtual void reset() { }
    virtual void currentChanged(int /*row*/) { }
    virtual void stateChanged() { }

    // The posted records are about to change (a post, a delete, another log): whoever still
    // reads them on another thread must be done first. Never held off.
    virtual void recordsChanging() { }

    // A new record became part of the log at this index; the records from there on moved
    // down by one.
    virtual void recordInserted(int /*recordIndex*/) { }
    // An edited record was posted over the record at this index.
    virtual void recordReplaced(int /*recordIndex*/) { }
    // These records left the log; the indexes are ascending and count the records as the log
    // stood before the delete.
    virtual void recordsDeleted(const std::vector<int>& /*recordIndexes*/) { }
    // Every record was replaced at once (a log opened, a bulk load): one event, however many
    // records came in.
    virtual void logReplaced() { }
    // These records were replaced at once (times filled in, an undone change of several):
    // the indexes are ascending. An observer that does not follow such a change hears each
    // one as a replaced record.
    virtual void recordsReplaced(const std::vector<int>& recordIndexes)
    {
        for (int index : recordIndexes)
            recordReplaced(index);
    }
    // These records came into the log at once (an undone delete of several): the indexes are
    // ascending and count the records as the log stands afterwards. An observer that does not
    // follow such a change takes it as a whole new log.
    virtual void recordsInserted(const std::vector<int>& /*recordIndexes*/) { logReplaced(); }
    // `count` records were added after the last one in one change (an import, a merge): they
    // stand from `firstIndex` to the end. An observer that does not follow such a change takes
    // it as a whole new log.
    virtual void recordsAppended(int /*firstIndex*/, int /*count*/) { logReplaced(); }
    // Every record was removed.
    virtual void logEmptied() { }
};
