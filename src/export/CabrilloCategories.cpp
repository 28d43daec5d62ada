/*
 * Holds the value lists of the nine CATEGORY-* header tags and finds a list by its tag. The lists
 * are function-local statics, built at the first call and shared from then on, so callers may keep
 * the references they get. values() walks a table that pairs a tag with its list function and
 * calls the one that matches. The order of a list counts: CabrilloRules::allowed() hands a
 * template's choice back in it.
 */
#include "CabrilloCategories.h"

#include <QLatin1StringView>

#include <array>
#include <utility>

namespace CabrilloCategories {

const QStringList& assisted()
{
    // Cabrillo spells the second value with a hyphen; robots refuse "NON ASSISTED".
    static const QStringList values { "ASSISTED", "NON-ASSISTED" };
    return values;
}

const QStringList& band()
{
    static const QStringList values { "ALL", "160M", "80M", "40M", "20M", "15M", "10M", "6M", "4M",
        "2M", "222", "432", "902", "1.2G", "2.3G", "3.4G", "5.7G", "10G", "24G", "47G", "75G",
        "122G", "134G", "241G", "Light", "VHF-3-BAND", "VHF-FM-ONLY" };
    return values;
}

const QStringList& mode()
{
    static const QStringList values { "SSB", "CW", "RTTY", "DIGI", "FM", "MIXED" };
    return values;
}

const QStringList& operators()
{
    static const QStringList values { "SINGLE-OP", "MULTI-OP", "CHECKLOG" };
    return values;
}

const QStringList& power()
{
    static const QStringList values { "HIGH", "LOW", "QRP" };
    return values;
}

const QStringList& station()
{
    static const QStringList values { "FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED",
        "ROVER-UNLIMITED", "EXPEDITION", "HQ", "SCHOOL", "DISTRIBUTED", "EXPLORER" };
    return values;
}

const QStringList& time()
{
    static const QStringList values { "6-HOURS", "8-HOURS", "12-HOURS", "24-HOURS" };
    return values;
}

const QStringList& transmitter()
{
    static const QStringList values { "ONE", "TWO", "LIMITED", "UNLIMITED", "SWL" };
    return values;
}

const QStringList& overlay()
{
    static const QStringList values { "CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH", "NOVICE-TECH",
        "YL" };
    return values;
}

const QStringList& values(const QString& tag)
{
    // The rows hold functions rather than lists, so a lookup builds just the list it returns. A
    // category without a row here gets the empty list.
    static const std::array<std::pair<const char*, const QStringList& (*)()>, 9> tags { {
        { "CATEGORY-ASSISTED", assisted },
        { "CATEGORY-BAND", band },
        { "CATEGORY-MODE", mode },
        { "CATEGORY-OPERATOR", operators },
        { "CATEGORY-POWER", power },
        { "CATEGORY-STATION", station },
        { "CATEGORY-TIME", time },
        { "CATEGORY-TRANSMITTER", transmitter },
        { "CATEGORY-OVERLAY", overlay },
    } };
    for (const auto& [name, list] : tags) {
        // The whole tag must match, capitals included: "category-band" finds nothing.
        if (tag == QLatin1StringView(name))
            return list();
    }
    // Static because it is returned by reference; a local list would be gone when the caller reads
    // it.
    static const QStringList none;
    return none;
}

} // namespace CabrilloCategories
