#pragma once

#include <QString>
#include <QStringList>

class CabrilloRules;
struct CabrilloLogFacts;
struct CabrilloOptions;
struct StationData;

// The header of a Cabrillo file. A tag is written when it has something to say, or when the
// template requires it (then possibly empty); CALLSIGN, CREATED-BY and CATEGORY-POWER always.
// LOCATION is what the contest asks for, the station's locator goes in GRID-LOCATOR, NAME and
// EMAIL are the station's, OFFTIME lines are the real gaps of the log, CLAIMED-SCORE is the
// typed score or the template's count. Every memo line gets its own SOAPBOX tag, since a line
// without a tag breaks every Cabrillo reader.
namespace CabrilloHeader {

QStringList lines(const StationData& station,
    const CabrilloOptions& options,
    const CabrilloRules& rules,
    const CabrilloLogFacts& facts);

// The value a header tag would carry, trimmed.
QString value(const QString& tag,
    const StationData& station,
    const CabrilloOptions& options,
    const CabrilloLogFacts& facts);

// The tags the template requires that would carry no value, in header order.
QStringList missing(const StationData& station,
    const CabrilloOptions& options,
    const CabrilloRules& rules,
    const CabrilloLogFacts& facts);

} // namespace CabrilloHeader
