/*
 * Gives access to the nine category members of CabrilloOptions by their header tag. One table of
 * member pointers serves reading and writing, so a tag reaches the same member both ways.
 */
#include "CabrilloOptions.h"

#include <QLatin1StringView>

#include <array>
#include <utility>

namespace {

using CategoryField = QString CabrilloOptions::*;

constexpr std::array<std::pair<const char*, CategoryField>, 9> kCategories { {
    { "CATEGORY-ASSISTED", &CabrilloOptions::categoryAssisted },
    { "CATEGORY-BAND", &CabrilloOptions::categoryBand },
    { "CATEGORY-MODE", &CabrilloOptions::categoryMode },
    { "CATEGORY-OPERATOR", &CabrilloOptions::categoryOperator },
    { "CATEGORY-POWER", &CabrilloOptions::categoryPower },
    { "CATEGORY-STATION", &CabrilloOptions::categoryStation },
    { "CATEGORY-TIME", &CabrilloOptions::categoryTime },
    { "CATEGORY-TRANSMITTER", &CabrilloOptions::categoryTransmitter },
    { "CATEGORY-OVERLAY", &CabrilloOptions::categoryOverlay },
} };

} // namespace

QString CabrilloOptions::category(const QString& tag) const
{
    for (const auto& [name, field] : kCategories) {
        if (tag == QLatin1StringView(name))
            return this->*field;
    }
    // A tag without a row reads as empty, just like a category left unset.
    return {};
}

void CabrilloOptions::setCategory(const QString& tag, const QString& value)
{
    // A tag without a row changes nothing and raises no error.
    for (const auto& [name, field] : kCategories) {
        if (tag == QLatin1StringView(name))
            this->*field = value;
    }
}
