/*
 * Translates between a grid header and a stored column list. An entry's index is the logical
 * column, which stays fixed, while its position is the place on screen, which changes when columns
 * are dragged.
 */
#include "GridLayoutBinding.h"

#include "GridLayoutStore.h"

#include <QHeaderView>
#include <QTableView>

namespace GridLayoutBinding {

GridLayoutColumns capture(const QTableView& grid, const QStringList& fieldNames)
{
    const QHeaderView* header = grid.horizontalHeader();
    GridLayoutColumns columns;
    // Stops at the shorter of the two, so a column without a field name is left out.
    for (int logical = 0; logical < header->count() && logical < fieldNames.size(); ++logical) {
        GridColumnLayout c;
        c.fieldName = fieldNames[logical];
        c.position = header->visualIndex(logical);
        c.visible = !header->isSectionHidden(logical);
        // A hidden section reports no size; keep a usable width for when it is shown again.
        const int width = header->sectionSize(logical);
        c.width = width > 0 ? width : header->defaultSectionSize();
        columns.push_back(c);
    }
    return columns;
}

void apply(QTableView& grid, const GridLayoutColumns& columns)
{
    QHeaderView* header = grid.horizontalHeader();
    // Columns beyond the stored list keep their present width and visibility.
    const int count = std::min(header->count(), static_cast<int>(columns.size()));
    for (int logical = 0; logical < count; ++logical) {
        const GridColumnLayout& c = columns[static_cast<std::size_t>(logical)];
        if (c.width > 0)
            header->resizeSection(logical, c.width);
        header->setSectionHidden(logical, !c.visible);
    }
    const std::vector<int> order = GridLayoutStore::screenOrder(columns);
    for (int visual = 0; visual < static_cast<int>(order.size()) && visual < header->count();
         ++visual) {
        // Places are filled from the left, and each move shifts only columns not yet placed. With
        // the order 2, 0, 1, column 2 moves to place 0, which already leaves 0 and 1 behind it.
        // The present place is looked up anew for each move because earlier moves change it.
        const int logical = order[static_cast<std::size_t>(visual)];
        if (logical < header->count())
            header->moveSection(header->visualIndex(logical), visual);
    }
}

} // namespace GridLayoutBinding
