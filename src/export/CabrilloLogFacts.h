#pragma once

#include "DateTime.h"

#include <QString>

#include <optional>
#include <vector>

class CabrilloRules;
class QsoSource;
struct StationData;

// What the Cabrillo header says about the log itself, found in one pass over its records with
// the template's rules: the one Cabrillo mode of its QSOs, the sponsor's id for it, the
// claimed score where the template counts it, and the periods the station was off the air.
struct CabrilloLogFacts
{
    struct OffPeriod
    {
        DateTime begin; // the QSO before the gap
        DateTime end; // the QSO after it
        bool operator==(const OffPeriod&) const = default;
    };

    // "CW", "PH", ... when every QSO with a Cabrillo mode has this one; empty otherwise.
    QString mode;
    QString contestId;
    // Counted by the template's rule: the points of the QSOs that are not duplicates by the
    // contest's rule, times the number of distinct multipliers (per band or per log).
    std::optional<qint64> score;
    // The gaps between consecutive QSOs, in time order, of at least the contest's minimum off
    // time. QSOs without a date take no part.
    std::vector<OffPeriod> offTimes;

    static CabrilloLogFacts of(
        const QsoSource& records, const CabrilloRules& rules, const StationData& station);
};
