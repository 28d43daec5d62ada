/*
 * Converts column layouts to comma-separated INI values and back, one key per column. Writers
 * visit the columns in screenOrder and leave the caller's vector unchanged. Readers overwrite just
 * the settings whose numbers parse, through takeNumber, and then call renumberPositions, so the
 * vector passed in supplies the defaults. The hidden grid goes straight to an IniFile section,
 * while the log grid is written through the FormStore.
 */
#include "GridLayoutStore.h"

#include "FormStore.h"
#include "IniFile.h"
#include "IniUpdateBatch.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

QString columnKey(const QString& gridName, const QString& fieldName)
{
    return gridName + u'.' + fieldName;
}

// Sets target to the part at index when it reads as a decimal integer.
void takeNumber(const QStringList& parts, int index, int& target, int minimum = INT_MIN)
{
    // A value with too few parts leaves the remaining settings at what the caller had.
    if (index >= parts.size())
        return;
    bool ok = false;
    const int value = parts[index].trimmed().toInt(&ok, 10);
    // With minimum 0 a width of "-5" is refused and the old width stays.
    if (ok && value >= minimum)
        target = value;
}

} // namespace

std::vector<int> GridLayoutStore::screenOrder(const GridLayoutColumns& columns)
{
    std::vector<int> order(columns.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes, not columns: positions {2, 0, 2} give the order {1, 0, 2}, the tie staying in
    // logical order.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return columns[a].position < columns[b].position; });
    return order;
}

void GridLayoutStore::renumberPositions(GridLayoutColumns& columns)
{
    // The whole order is fixed before any position changes. Positions {5, 1, 5} become {1, 0, 2}.
    const auto order = screenOrder(columns);
    for (int rank = 0; rank < static_cast<int>(order.size()); ++rank)
        columns[order[rank]].position = rank;
}

void GridLayoutStore::writeHiddenGrid(
    IniFile& ini, const QString& section, const QString& gridName, const GridLayoutColumns& columns)
{
    // Needs a name: a temporary would end the batch at once, and the erase and each key would be
    // written separately.
    const IniUpdateBatch batch(ini);
    ini.eraseSectionsWithPrefix(section);
    for (int index : screenOrder(columns)) {
        const auto& column = columns[index];
        // A hidden column's real width is not stored, so reading it back keeps the width the
        // caller supplied.
        const int width = column.visible ? column.width : -1;
        ini.writeString(section, columnKey(gridName, column.fieldName),
            QStringLiteral("%1,%2").arg(column.position).arg(width));
    }
}

void GridLayoutStore::readHiddenGrid(
    const IniFile& ini, const QString& section, const QString& gridName, GridLayoutColumns& columns)
{
    for (auto& column : columns) {
        const QString key = columnKey(gridName, column.fieldName);
        if (!ini.hasKey(section, key))
            continue;
        const QStringList parts = ini.readString(section, key).split(u',');
        takeNumber(parts, 0, column.position);
        // A value such as "3" has no width part: the column becomes visible and its width stays.
        const QString widthText = parts.size() > 1 ? parts[1].trimmed() : QString();
        column.visible = widthText != u"-1";
        if (column.visible)
            takeNumber(parts, 1, column.width, 0);
    }
    // Columns without a key kept their old position, which may now equal a stored one; renumbering
    // removes such ties and gaps.
    renumberPositions(columns);
}

QString GridLayoutStore::logGridValue(const GridColumnLayout& column)
{
    // The order must match the part indexes in readLogGrid. A default column at position 2 gives
    // "2,64,0,1,0,7,0,0,1"; the width is stored even when the column is hidden.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9")
        .arg(column.position)
        .arg(column.width)
        .arg(column.sortMarker)
        .arg(column.visible ? 1 : 0)
        .arg(column.sortIndex)
        .arg(column.dropDownRows)
        .arg(column.dropDownWidth)
        .arg(column.linePosition)
        .arg(column.lineHeight);
}

void GridLayoutStore::writeLogGrid(
    FormStore& store, const QString& gridName, const GridLayoutColumns& columns)
{
    const IniUpdateBatch batch(store.ini());
    for (int index : screenOrder(columns)) {
        const auto& column = columns[index];
        store.WriteString(columnKey(gridName, column.fieldName), logGridValue(column));
    }
}

void GridLayoutStore::readLogGrid(
    const IniFile& ini, const QString& section, const QString& gridName, GridLayoutColumns& columns)
{
    for (auto& column : columns) {
        const QString key = columnKey(gridName, column.fieldName);
        if (!ini.hasKey(section, key))
            continue;
        const QStringList parts = ini.readString(section, key).split(u',');
        takeNumber(parts, 0, column.position);
        takeNumber(parts, 1, column.width, 0);
        takeNumber(parts, 2, column.sortMarker);
        // Goes through an int so that an absent or unreadable fourth part keeps the current
        // visibility; a number other than 0 means visible.
        int visible = column.visible ? 1 : 0;
        takeNumber(parts, 3, visible);
        column.visible = visible != 0;
        takeNumber(parts, 4, column.sortIndex);
        takeNumber(parts, 5, column.dropDownRows);
        takeNumber(parts, 6, column.dropDownWidth);
        takeNumber(parts, 7, column.linePosition);
        takeNumber(parts, 8, column.lineHeight);
    }
    renumberPositions(columns);
}
