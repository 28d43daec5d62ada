#include "CabrilloLogFacts.h"

#include "BandTable.h"
#include "CabrilloRules.h"
#include "CabrilloTemplate.h"
#include "Conversions.h"
#include "QsoSource.h"
#include "StationData.h"
#include "Utf8Text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// The key under which the contest's rule finds a duplicate; empty: the QSO is never one.
std::string dupeKey(const QsoRecord& r, CabrilloRules::Dupes rule)
{
    const std::string call = upper(r.textUtf8(Field::Call));
    if (call.empty())
        return {};
    switch (rule) {
    case CabrilloRules::Dupes::None:
        return {};
    case CabrilloRules::Dupes::Log:
        return call;
    case CabrilloRules::Dupes::Band:
        return call + '|' + std::string(r.textUtf8(Field::Band));
    case CabrilloRules::Dupes::BandMode:
        return call + '|' + std::string(r.textUtf8(Field::Band)) + '|'
            + std::string(cabrilloModeOf(r.textUtf8(Field::Mode)));
    }
    return {};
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
    for (std::size_t i = 1; i < times.size(); ++i) {
        const QDateTime a(times[i - 1].date(), times[i - 1].time(), Qt::UTC);
        const QDateTime b(times[i].date(), times[i].time(), Qt::UTC);
        // Whole minutes, as the file writes the times.
        const qint64 minutes = (b.toSecsSinceEpoch() / 60) - (a.toSecsSinceEpoch() / 60);
        if (minutes >= minimumMinutes)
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
    std::unordered_set<std::string> worked;
    std::unordered_set<std::string> multipliers;
    qint64 points = 0;
    std::string value;
    std::unordered_map<std::string, int> bandPoints;
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& r = records.at(i);
        const std::string key = dupeKey(r, rules.dupes());
        if (!key.empty() && !worked.insert(key).second)
            continue;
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
        std::string mult = upper(trimmed(value));
        if (mult.empty())
            continue;
        if (perBand)
            mult = std::string(r.textUtf8(Field::Band)) + '|' + mult;
        multipliers.insert(mult);
    }
    facts.score = multiplier ? points * static_cast<qint64>(multipliers.size()) : points;
    return facts;
}
