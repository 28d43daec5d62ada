#pragma once

#include "CabrilloColumn.h"
#include "ContestPeriod.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What a template says about its contest, from the "Key=value" lines after its "[Contest]"
// line: the sponsor's ids, what LOCATION means, the header tags and category values the
// sponsor's robot wants, how the claimed score is counted, the minimum off time, the contest
// period, the duplicate rule and the exchange. A template without those lines has the rules
// of no contest in particular (defaults()): nothing required but the power category, every
// category value allowed, the score typed, off periods from 60 minutes, duplicates per band.
//
// A key may end in ".MODE" (a Cabrillo mode: CW, PH, FM, RY, DG); that value is the one for a
// log made only of QSOs of that mode.
class CabrilloRules
{
public:
    enum class Location { Text, None, Section, District, Island, County };
    enum class Dupes { Band, BandMode, Log, None };
    enum class MultiplierPer { Log, Band };

    static constexpr int kDefaultOffMinutes = 60;

    // The header tags a template may require, in the order the header writes them.
    static const QStringList& headerTags();
    // The CATEGORY-* tags.
    static const QStringList& categoryTags();

    static CabrilloRules defaults();
    // Reads the rules lines; firstLine is the file line of lines[0], for the errors. Throws
    // AppError naming the file and the line that does not read. columns: the template's QSO
    // line, for the defaults of the exchange and the serials.
    static CabrilloRules read(const QStringList& lines,
        const std::vector<CabrilloColumn>& columns,
        const QString& fileName,
        int firstLine);

    // True when the template has a "[Contest]" part.
    bool described() const { return m_described; }
    QString title() const { return m_title; }

    // The sponsor's CONTEST: id and the ADIF CONTEST_ID, for a log whose QSOs are all of the
    // one Cabrillo mode given (empty: a log of several modes or none). Empty when the template
    // names none.
    QString contestId(QStringView cabrilloMode = {}) const;
    QString adifContestId(QStringView cabrilloMode = {}) const;

    Location location() const { return m_location; }
    // Tags that must carry a value (CATEGORY-POWER always does).
    const QStringList& requiredTags() const { return m_required; }
    bool isRequired(const QString& tag) const { return m_required.contains(tag); }
    // The values a category tag may take: the template's subset of the current list, in the
    // current list's order.
    QStringList allowed(const QString& categoryTag) const;

    // Whether the template counts the claimed score itself.
    bool scoreComputed() const { return m_scoreComputed; }
    // The points of a QSO on a band (its Cabrillo frequency field, "14000", "222", "1.2G").
    int points(QStringView cabrilloFrequency) const;
    // The column whose distinct values are the multipliers; nothing: the score is the points.
    std::optional<CabrilloColumn> multiplier() const { return m_multiplier; }
    MultiplierPer multiplierPer() const { return m_multiplierPer; }

    // Gaps between QSOs of at least this many minutes are off times; 0: no OFFTIME lines.
    int minimumOffMinutes() const { return m_offMinutes; }

    // The contest's periods in a year, for a log of one Cabrillo mode (see contestId); empty
    // when the template names none.
    std::vector<ContestPeriod::Span> periods(int year, QStringView cabrilloMode = {}) const;
    Dupes dupes() const { return m_dupes; }
    bool serials() const { return m_serials; }
    // The columns that must hold a value on every QSO, sent and received.
    const std::vector<CabrilloColumn>& sentColumns() const { return m_sent; }
    const std::vector<CabrilloColumn>& receivedColumns() const { return m_received; }
    // What an empty column writes instead of nothing ("------" for a missing reference).
    QString emptyText(const CabrilloColumn& column) const;

private:
    QString byMode(const QHash<QString, QString>& values, QStringView mode) const;

    bool m_described = false;
    QString m_title;
    QHash<QString, QString> m_contest; // mode ("" for all) to id
    QHash<QString, QString> m_adif;
    Location m_location = Location::Text;
    QStringList m_required;
    QHash<QString, QStringList> m_allowed;
    bool m_scoreComputed = false;
    int m_points = 1;
    QHash<QString, int> m_bandPoints;
    std::optional<CabrilloColumn> m_multiplier;
    MultiplierPer m_multiplierPer = MultiplierPer::Log;
    int m_offMinutes = kDefaultOffMinutes;
    QHash<QString, std::vector<ContestPeriod>> m_periods; // mode ("" for all) to periods
    Dupes m_dupes = Dupes::Band;
    bool m_serials = false;
    std::vector<CabrilloColumn> m_sent;
    std::vector<CabrilloColumn> m_received;
    QHash<QString, QString> m_empty; // column name to its text
};
