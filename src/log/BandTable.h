#pragma once

#include <QStringView>

#include <array>

// One band the program knows: its label as the log stores it (the lower band edge in
// megahertz), its ADIF band name and its Cabrillo frequency field (empty where Cabrillo has
// none), and whether the grid's band column offers it. The grid's pick list, the known labels
// and the export conversions all read this one table.
struct BandInfo
{
    const char* label;
    const char* adifName;
    const char* cabrilloFrequency;
    bool offered;
};

namespace BandTable {

inline constexpr int kBandCount = 29;

// The bands in ascending order, from 136 kHz to 241 GHz.
const std::array<BandInfo, kBandCount>& all();

// The row of a label, compared character for character; nullptr for any other text.
const BandInfo* find(QStringView label);

} // namespace BandTable
