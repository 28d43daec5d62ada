#pragma once

#include "QsoFields.h"

#include <QString>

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

// Told about every change of the working table, for the grid's model and for anything
// that keeps a copy of the log (a recovery journal, live statistics).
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

    // The one place where a record becomes part of the log or leaves it.
    virtual void recordPosted(int /*recordIndex*/) { }
    virtual void recordDeleted(int /*recordIndex*/) { }
};
