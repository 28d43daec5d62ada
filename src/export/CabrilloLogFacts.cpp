#include "CabrilloLogFacts.h"

#include "BandTable.h"
#include "CabrilloRules.h"
#include "CabrilloTemplate.h"
#include "Conversions.h"
#include "KeyIds.h"
#include "QsoSource.h"
#include "StationData.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Letters in capitals, appended: calls and multipliers compare without regard to case.
void appendUpper(std::string& out, std::string_view text)
{
    for (char c : text)
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The key under which the contest's rule finds a duplicate, in key; false when the QSO is
// never one.
bool dupeKey(std::string& key, const QsoRecord& r, CabrilloRules::Dupes rule)
{
    key.clear();
    const std::string_view call = r.textUtf8(Field::Call);
    if (call.empty() || rule == CabrilloRules::Dupes::None)
        return false;
    appendUpper(key, call);
    if (rule == CabrilloRules::Dupes::Log)
        return true;
    key += '|';
    key += r.textUtf8(Field::Band);
    if (rule == CabrilloRules::Dupes::BandMode) {
        key += '|';
        key += cabrilloModeOf(r.textUtf8(Field::Mode));
    }
    return true;
}

std::vector<CabrilloLogFacts::OffPeriod> gapsOf(const QsoSource& records, int minimumMinutes)
{
    std::vector<CabrilloLogFacts::OffPeriod> out;
    if (minimumMinutes <= 0)
        return out;
    std::vector<DateTime> times;
    times.reserve(static_cast<std::size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        const std::optional<DateTime> when = records.at(i).dateTime(Field::QsoDate);
        // Day 0 is the date of a QSO whose date was never typed.
        if (when && when->days() >= 1.0)
            times.push_back(*when);
    }
    std::sort(times.begin(), times.end());
    // Whole minutes since day 0, as the file writes the times (the milliseconds rounded as
    // DateTime rounds them); only days from 1 on come here.
    const auto minuteOf
        = [](const DateTime& when) { return std::llround(when.days() * 86'400'000.0) / 60'000; };
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (minuteOf(times[i]) - minuteOf(times[i - 1]) >= minimumMinutes)
            out.push_back({ times[i - 1], times[i] });
    }
    return out;
}

} // namespace

CabrilloLogFacts CabrilloLogFacts::of(
    const QsoSource& records, const CabrilloRules& rules, const StationData& station)
{
    CabrilloLogFacts facts;
    std::string mode;
    bool oneMode = true;
    for (int i = 0; i < records.size() && oneMode; ++i) {
        const std::string_view m = cabrilloModeOf(records.at(i).textUtf8(Field::Mode));
        if (m.empty())
            continue;
        if (mode.empty())
            mode = m;
        else if (mode != m)
            oneMode = false;
    }
    if (oneMode)
        facts.mode = QString::fromStdString(mode);
    facts.contestId = rules.contestId(facts.mode);
    facts.offTimes = gapsOf(records, rules.minimumOffMinutes());

    if (!rules.scoreComputed())
        return facts;
    const CabrilloStation texts(station);
    std::optional<CabrilloColumn> multiplier = rules.multiplier();
    if (multiplier) {
        // The bare value: no fill, and a placeholder counts as no value.
        multiplier->width = 0;
        multiplier->emptyText.clear();
    }
    const bool perBand = rules.multiplierPer() == CabrilloRules::MultiplierPer::Band;
    // Flat tables of the keys met, not a heap node per QSO: a million-QSO log stays quick.
    KeyIds worked;
    KeyIds multipliers;
    worked.reserve(static_cast<std::size_t>(records.size()));
    qint64 points = 0;
    std::string key;
    std::string value;
    std::unordered_map<std::string, int> bandPoints;
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& r = records.at(i);
        if (dupeKey(key, r, rules.dupes())) {
            const std::size_t before = worked.size();
            worked.idOf(key);
            if (worked.size() == before)
                continue;
        }
        const std::string_view label = r.textUtf8(Field::Band);
        auto found = bandPoints.find(std::string(label));
        if (found == bandPoints.end()) {
            const BandInfo* band = bandOfLabel(label);
            const int p
                = rules.points(QString::fromLatin1(band ? band->cabrilloFrequency : "", -1));
            found = bandPoints.emplace(std::string(label), p).first;
        }
        points += found->second;
        if (!multiplier)
            continue;
        value.clear();
        appendCabrilloField(value, *multiplier, r, texts);
        const std::string_view mult = trimmed(value);
        if (mult.empty())
            continue;
        key.clear();
        if (perBand) {
            key += label;
            key += '|';
        }
        appendUpper(key, mult);
        multipliers.idOf(key);
    }
    facts.score = multiplier ? points * static_cast<qint64>(multipliers.size()) : points;
    return facts;
}
