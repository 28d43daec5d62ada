/*
 * Collects everything wrong with a log in one list and adds up its claimed figures on the way.
 * LogCheck::of first judges the station locator, lets TimeChecks append its findings, then walks
 * the records once, feeding the duplicate table, the tally, the band list and the serial checks.
 * Gaps in the serials can be told only after that walk, and a final sort brings the problems into
 * record order. Each problem carries only its kind, record numbers and texts; the sentence is
 * built when text() is called.
 */
#include "LogCheck.h"

#include "AppError.h"
#include "Conversions.h"
#include "DateTimeText.h"
#include "Locator.h"
#include "QsoSource.h"
#include "RegionalSettings.h"
#include "TimeChecks.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace {

// Ends the sentence of exactly those kinds for which stopsExport() is true; a kind added to one
// must be added to the other.
constexpr const char* kEdiStops = "; the EDI export stops here";

QString quoted(const QString& value) { return u'\'' + value + u'\''; }

// Serial numbers: the first record that sent each number, and what was wrong on the way.
class SerialCheck
{
public:
    // An empty text is passed over without a problem, yet its number stays unsent: 1, empty, 3
    // makes addSkipped() report 2 on the record that sent 3.
    void add(const QString& text, int record, std::vector<LogProblem>& problems)
    {
        if (text.isEmpty())
            return;
        const std::optional<int> number = parseStrictInt(text);
        // Zero and negative numbers count as unreadable too. None of these enters the map, so they
        // neither clash with later numbers nor shift the gaps.
        if (!number || *number < 1) {
            problems.push_back({ LogProblem::Kind::SerialUnreadable, record, 0, text, {} });
            return;
        }
        // try_emplace leaves an existing entry alone, so a number sent in records 4, 7 and 9 is
        // reported on 7 and on 9, both pointing to 4.
        const auto [it, isNew] = m_firstRecord.try_emplace(*number, record);
        if (!isNew) {
            problems.push_back({ LogProblem::Kind::SerialSentTwice, record, it->second,
                QString::number(*number), {} });
        }
    }

    // One problem per run of numbers never sent below the highest one, on the record that
    // sent the next number above the run.
    void addSkipped(std::vector<LogProblem>& problems) const
    {
        // Starting at 1 makes a log whose lowest number is 3 report 1 to 2 as skipped.
        int expected = 1;
        for (const auto& [number, record] : m_firstRecord) {
            if (number > expected) {
                // With 1, 2 and 5 sent, 5 meets an expected 3 and gives "3" and "4"; with 1 and 3
                // sent only 2 is missing, and the empty second text makes text() use the singular
                // sentence.
                const QString last
                    = number - 1 > expected ? QString::number(number - 1) : QString();
                problems.push_back({ LogProblem::Kind::SerialSkipped, record, 0,
                    QString::number(expected), last });
            }
            expected = number + 1;
        }
    }

private:
    // Must stay ordered by number: addSkipped() finds the gaps by walking it upwards, whatever
    // order the numbers were sent in.
    std::map<int, int> m_firstRecord;
};

} // namespace

bool LogProblem::stopsExport() const
{
    switch (kind) {
    case Kind::StationLocatorMissing:
    case Kind::StationLocatorUnusable:
    case Kind::LocatorMissing:
    case Kind::LocatorUnusable:
    case Kind::BandNotForEdi:
    case Kind::TimeUnreadable:
    case Kind::TimeMissing:
        return true;
    default:
        return false;
    }
}

QString LogProblem::text() const
{
    const QString stops = QString::fromLatin1(kEdiStops);
    switch (kind) {
    case Kind::StationLocatorMissing:
        return QStringLiteral("the station has no locator") + stops;
    case Kind::StationLocatorUnusable:
        return QStringLiteral("the station locator %1 is not a six-character locator")
                   .arg(quoted(value))
            + stops;
    case Kind::LocatorMissing:
        return QStringLiteral("no locator") + stops;
    case Kind::LocatorUnusable:
        return QStringLiteral("locator %1 is not a six-character locator").arg(quoted(value))
            + stops;
    case Kind::BandNotForEdi:
        return QStringLiteral("band %1 cannot be written as an EDI band (%2)")
                   .arg(value, otherValue)
            + stops;
    case Kind::TimeUnreadable:
        return QStringLiteral("time %1 cannot be read").arg(quoted(value)) + stops;
    case Kind::TimeMissing:
        return QStringLiteral("no time (fill-times gives it one)") + stops;
    case Kind::DateMissing:
        return QStringLiteral("no date; the files would date the QSO 1899-12-30");
    case Kind::DuplicateCall:
        return QStringLiteral("%1 on band %2 again, first in record %3")
            .arg(value, otherValue)
            .arg(otherRecord);
    case Kind::OutOfOrder:
        return QStringLiteral("%1 is earlier than %2 of record %3")
            .arg(value, otherValue)
            .arg(otherRecord);
    case Kind::TimeGoesBack:
        // The markers are filled by their numbers, not by their places, so the minutes come last
        // in the calls although %4 stands before %2.
        return QStringLiteral("%1 goes back more than %4 minutes from %2 of record %3: a misread "
                              "time?")
            .arg(value, otherValue)
            .arg(otherRecord)
            .arg(TimeChecks::kMisreadMinutes);
    case Kind::SerialSentTwice:
        return QStringLiteral("serial number %1 sent again, first in record %2")
            .arg(value)
            .arg(otherRecord);
    case Kind::SerialSkipped:
        return otherValue.isEmpty()
            ? QStringLiteral("serial number %1 was never sent").arg(value)
            : QStringLiteral("serial numbers %1 to %2 were never sent").arg(value, otherValue);
    case Kind::SerialUnreadable:
        return QStringLiteral("serial number %1 is not a number from 1 up").arg(quoted(value));
    }
    // Reached only by a value outside the enumeration, as every kind returns above.
    return QString();
}

bool LogCheck::exportWouldStop() const
{
    return std::any_of(
        problems.begin(), problems.end(), [](const LogProblem& p) { return p.stopsExport(); });
}

LogCheck LogCheck::of(const QsoSource& records,
    const QString& stationLocator,
    const RegionalSettings& regional,
    bool serialsPerBand)
{
    using Kind = LogProblem::Kind;
    LogCheck check;
    // These references write straight into the result that is returned.
    std::vector<LogProblem>& problems = check.problems;
    LogSummary& summary = check.summary;

    summary.scored = isUsableLocator(stationLocator);
    if (stationLocator.isEmpty())
        problems.push_back({ Kind::StationLocatorMissing, 0, 0, {}, {} });
    else if (!summary.scored)
        problems.push_back({ Kind::StationLocatorUnusable, 0, 0, stationLocator, {} });

    // Rules of their own; the sort below puts each problem with its record, these first.
    TimeChecks::unwrittenTimes(records, problems);
    TimeChecks::timeOrder(records, problems);

    // Call and band (the call without regard to case) -> the first record.
    QHash<QString, int> firstOnBand;
    // By band when serials count on each band, else one for the whole log.
    std::map<QString, SerialCheck> serials;
    summary.qsoCount = records.size();
    // Problems name records from 1, while the tally is given the index from 0.
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& record = records.at(i);
        const int number = i + 1;
        const QString call = record.text(Field::Call);
        const QString band = record.text(Field::Band);

        // The first record of the call on the band; a duplicate claims nothing, as in the
        // EDI file.
        int firstOfCall = 0;
        // Records without a call are never duplicates of each other.
        if (!call.isEmpty()) {
            // The line break keeps call and band apart in the key. Only the call is upper-cased,
            // so bands that differ in case count as different.
            const QString key = call.toUpper() + u'\n' + band;
            const auto first = firstOnBand.constFind(key);
            if (first != firstOnBand.cend())
                firstOfCall = first.value();
            else
                firstOnBand.insert(key, number);
        }
        // Record numbers start at 1, which leaves 0 free to mean that no earlier record was found.
        const bool duplicate = firstOfCall > 0;

        const QString locator = record.text(Field::GridSquare);
        if (locator.isEmpty()) {
            problems.push_back({ Kind::LocatorMissing, number, 0, {}, {} });
        } else if (!isUsableLocator(locator)) {
            // The locator of a duplicate is still checked; only its points are left out.
            problems.push_back({ Kind::LocatorUnusable, number, 0, locator, {} });
        } else if (summary.scored && !duplicate) {
            summary.tally.add(call, locator, ediDistancePoints(stationLocator, locator), i);
        }

        // Each band is a file of its own, which needs a band the EDI format can name.
        if (!summary.bands.contains(band)) {
            // Appended before the test, so a band that fails is still listed and is reported once,
            // on its first record.
            summary.bands.append(band);
            try {
                // Called only to see whether it throws; the text it returns is not needed.
                EdiBandText(band);
            } catch (const AppError& e) {
                problems.push_back({ Kind::BandNotForEdi, number, 0, band, e.reason() });
            }
        }

        // An empty time is the rule of unwritten times below.
        const QString time = record.text(Field::Time);
        if (!time.isEmpty() && !DateTimeText::parseTime(time, regional))
            problems.push_back({ Kind::TimeUnreadable, number, 0, time, {} });

        if (!record.hasValue(Field::Date))
            problems.push_back({ Kind::DateMissing, number, 0, {}, {} });

        if (duplicate)
            problems.push_back({ Kind::DuplicateCall, number, firstOfCall, call, band });

        // The first use of a key creates its check. Duplicates are entered as well, since their
        // numbers were sent too.
        serials[serialsPerBand ? band : QString()].add(
            record.text(Field::NumberSent), number, problems);
    }

    // Has to wait for the last record: with 1, 3, 2 sent in that order, nothing is skipped.
    for (const auto& [band, check] : serials)
        check.addSkipped(problems);
    // Stability keeps the problems of one record in the order they were found; station problems
    // carry record 0 and so lead the list.
    std::stable_sort(problems.begin(), problems.end(),
        [](const LogProblem& a, const LogProblem& b) { return a.record < b.record; });
    return check;
}
