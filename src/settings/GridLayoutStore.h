#pragma once

#include "GridColumnLayout.h"

#include <QString>

class FormStore;
class IniFile;

// Reading and writing the two stored column layouts of the main window: the log grid's keys
// "dbgLog.<field>" with nine numbers each, and the hidden grid's own section with a position
// and a width per column.
class GridLayoutStore
{
public:
    // "<grid>.<field>" = "position,width" (width -1: hidden), in column order, into a section
    // that is erased first together with every section whose name begins like it.
    static void writeHiddenGrid(IniFile& ini,
        const QString& section,
        const QString& gridName,
        const GridLayoutColumns& columns);
    // Takes position and width of every column whose key is present; a column is hidden
    // exactly when its width reads "-1". The positions are then renumbered 0..n-1 in the order
    // read.
    static void readHiddenGrid(const IniFile& ini,
        const QString& section,
        const QString& gridName,
        GridLayoutColumns& columns);

    // "<grid>.<field>" = nine numbers, in column order, through the form store's WriteString.
    static void writeLogGrid(
        FormStore& store, const QString& gridName, const GridLayoutColumns& columns);
    // Applies the nine numbers to every column whose key is present; a missing or unreadable
    // number leaves that setting as it was. Positions are renumbered 0..n-1 afterwards.
    static void readLogGrid(const IniFile& ini,
        const QString& section,
        const QString& gridName,
        GridLayoutColumns& columns);

    static QString logGridValue(const GridColumnLayout& column);
    // Columns in screen order (by position, ties in logical order).
    static std::vector<int> screenOrder(const GridLayoutColumns& columns);
    static void renumberPositions(GridLayoutColumns& columns);
};
