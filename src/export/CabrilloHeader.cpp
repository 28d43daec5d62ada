/*
 * Builds the header lines of a Cabrillo file from the station's data, the export options and the
 * facts found in the log. lines() walks CabrilloRules::headerTags() and asks value() for the text
 * of a tag; missing() asks the same function, so a tag it reports is one that lines() writes with
 * nothing after the colon.
 */
#include "CabrilloHeader.h"

#include "CabrilloLogFacts.h"
#include "CabrilloOptions.h"
#include "CabrilloRules.h"
#include "CabrilloTemplate.h"
#include "StationData.h"

namespace {

QString stamp(const DateTime& when)
{
    return when.date().toString(QStringLiteral("yyyy-MM-dd")) + u' '
        + when.time().toString(QStringLiteral("HHmm"));
}

} // namespace

namespace CabrilloHeader {

QString value(const QString& tag,
    const StationData& station,
    const CabrilloOptions& options,
    const CabrilloLogFacts& facts)
{
    if (tag.startsWith(u"CATEGORY-"))
        return options.category(tag).trimmed();
    if (tag == u"CALLSIGN")
        return station.call.trimmed();
    // A typed score wins over the counted one. With neither, the value is empty and missing() can
    // report the tag.
    if (tag == u"CLAIMED-SCORE") {
        const QString typed = options.claimedScore.trimmed();
        if (!typed.isEmpty() || !facts.score)
            return typed;
        return QString::number(*facts.score);
    }
    if (tag == u"CLUB")
        return options.club.trimmed();
    if (tag == u"CONTEST")
        return options.contestName.trimmed();
    if (tag == u"EMAIL")
        return station.email.trimmed();
    if (tag == u"LOCATION")
        return options.location.trimmed();
    if (tag == u"GRID-LOCATOR")
        return station.locator.trimmed().toUpper();
    if (tag == u"NAME")
        return station.name.trimmed();
    if (tag == u"ADDRESS")
        return station.address.trimmed();
    if (tag == u"OPERATORS")
        return options.operators.trimmed();
    return {};
}

QStringList lines(const StationData& station,
    const CabrilloOptions& options,
    const CabrilloRules& rules,
    const CabrilloLogFacts& facts)
{
    QStringList out { QStringLiteral("START-OF-LOG: 3.0") };
    for (const QString& tag : CabrilloRules::headerTags()) {
        const QString text = value(tag, station, options, facts);
        // An empty value still gets its line when the template requires the tag; CALLSIGN does not
        // even need that.
        if (!text.isEmpty() || tag == u"CALLSIGN" || rules.isRequired(tag))
            out << tag + QStringLiteral(": ") + text;
        // Tied to the place of CONTEST in the tag list, not to its value: the line is written even
        // where an empty CONTEST was left out just above.
        if (tag == u"CONTEST")
            out << QStringLiteral("CREATED-BY: Scriblog");
    }
    for (const CabrilloLogFacts::OffPeriod& off : facts.offTimes)
        out << QStringLiteral("OFFTIME: ") + stamp(off.begin) + u' ' + stamp(off.end);
    QStringList memo = CabrilloTemplate::splitLines(options.equipment);
    // Blank lines are dropped at the two ends of the memo. One between two text lines stays as an
    // empty SOAPBOX line and keeps the paragraphs apart.
    while (!memo.isEmpty() && memo.last().trimmed().isEmpty())
        memo.removeLast();
    while (!memo.isEmpty() && memo.first().trimmed().isEmpty())
        memo.removeFirst();
    for (const QString& line : memo)
        out << QStringLiteral("SOAPBOX: ") + line;
    return out;
}

QStringList missing(const StationData& station,
    const CabrilloOptions& options,
    const CabrilloRules& rules,
    const CabrilloLogFacts& facts)
{
    QStringList out;
    for (const QString& tag : CabrilloRules::headerTags()) {
        if (rules.isRequired(tag) && value(tag, station, options, facts).isEmpty())
            out << tag;
    }
    return out;
}

} // namespace CabrilloHeader
