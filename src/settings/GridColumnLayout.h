#pragma once

#include <QString>

#include <vector>

// One grid column's stored layout. A layout is a vector of these in the grid's own (logical)
// column order; position is the column's place on screen, counted from 0.
struct GridColumnLayout
{
    QString fieldName;
    int position = 0;
    int width = 64;
    bool visible = true;
    int sortMarker = 0;
    int sortIndex = 0;
    int dropDownRows = 7;
    int dropDownWidth = 0;
    int linePosition = 0;
    int lineHeight = 1;
};

using GridLayoutColumns = std::vector<GridColumnLayout>;
