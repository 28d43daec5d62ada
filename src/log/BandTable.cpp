/*
 * Holds the fixed table of bands and looks up a row by its label. find() walks the same array that
 * all() hands out, so a row added there is known to both.
 */
#include "BandTable.h"

#include <QLatin1StringView>

namespace BandTable {

// The array is static, so the reference and the row pointers from find() stay valid while the
// program runs.
const std::array<BandInfo, kBandCount>& all()
{
    // kBandCount must match the rows: one too many does not compile, one too few leaves a last row
    // with null names.
    static constexpr std::array<BandInfo, kBandCount> bands { {
        { "0.136", "2190M", "", false },
        { "0.501", "560M", "", false },
        { "1.8", "160M", "1800", true },
        { "3.5", "80M", "3500", true },
        { "5.1", "60M", "", false },
        { "7", "40M", "7000", true },
        { "10", "30M", "", true },
        { "14", "20M", "14000", true },
        { "18", "17M", "", true },
        { "21", "15M", "21000", true },
        { "24", "12M", "", true },
        { "28", "10M", "28000", true },
        { "50", "6M", "50", true },
        { "70", "4M", "", false },
        { "144", "2M", "144", true },
        { "220", "1.25M", "222", false },
        { "430", "70CM", "432", true },
        { "902", "33CM", "902", false },
        { "1300", "23CM", "1.2G", true },
        { "2300", "13CM", "2.3G", false },
        { "3300", "9CM", "3.4G", false },
        { "5660", "6CM", "5.7G", false },
        { "10000", "3CM", "10G", false },
        { "24000", "1.25CM", "24G", false },
        { "47000", "6MM", "47G", false },
        { "75000", "4MM", "75G", false },
        // The Cabrillo band names since 2022; robots refuse the older 119G and 142G.
        { "120000", "2.5MM", "122G", false },
        { "142000", "2MM", "134G", false },
        { "241000", "1MM", "241G", false },
    } };
    return bands;
}

// Labels are compared as text, not as numbers: "7" finds the 40M row, "7.0" and "40M" find
// nothing.
const BandInfo* find(QStringView label)
{
    for (const BandInfo& band : all()) {
        if (label == QLatin1StringView(band.label))
            return &band;
    }
    return nullptr;
}

} // namespace BandTable
