#pragma once

#include "GridColumnLayout.h"

#include <QStringList>

class QTableView;

// Takes a grid's column layout (order, widths, hidden columns) from its header and puts a
// stored one back.
namespace GridLayoutBinding {

// One entry per logical column, named by fieldNames[logical].
GridLayoutColumns capture(const QTableView& grid, const QStringList& fieldNames);
// Widths, visibility and then the order of the columns.
void apply(QTableView& grid, const GridLayoutColumns& columns);

} // namespace GridLayoutBinding
