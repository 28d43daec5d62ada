#pragma once

#include "QsoFields.h"

#include <QString>

// What the entry rules need to know of the log grid. A column index is the column's
// position in the grid's column list as the user has arranged it, counted from 0; hidden
// columns keep their positions.
class GridColumns
{
public:
    virtual ~GridColumns() = default;

    virtual int columnCount() const = 0;
    virtual Field fieldAt(int column) const = 0;
    virtual bool isColumnVisible(int column) const = 0;
    // The title the grid shows for the column.
    virtual QString columnTitle(int column) const = 0;

    virtual int currentColumn() const = 0;
    virtual void setCurrentColumn(int column) = 0;

    // Opens the current cell's editor and abandons it at once, so that the cell shows the
    // stored value again.
    virtual void refreshCurrentCell() = 0;
};
