#pragma once

#include "EdiTally.h"
#include "KeyIds.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The EDI score, in one place for the export and for any live view of the log. The per-QSO
// functions are pure; EdiTally and EdiMarks take QSOs in and out one at a time, so a view
// that follows the log's record events gets the same numbers as the export's full pass.
// Texts are taken as QStrings or as the records' UTF-8; both give the same results.

// Points for the distance of one QSO: the great-circle distance from the station's locator
// in whole kilometres (the fraction cut off), plus 1. Both locators must be usable; either
// case is read.
int ediDistancePoints(QStringView stationLocator, QStringView qsoLocator);

// ediDistancePoints from one station to many QSOs, at a small part of the cost: the station's
// position and the trigonometry of every latitude and longitude a locator can stand for are
// worked out once. A distance that comes within a hair of a whole kilometre, or one near the
// far side of the globe, is measured again the long way, so every result is the same as
// ediDistancePoints gives.
class EdiDistance
{
public:
    explicit EdiDistance(QStringView stationLocator);

    int points(std::string_view qsoLocator) const;
    int points(QStringView qsoLocator) const;

private:
    QString m_station;
    bool m_usable = false;
    double m_cosStation = 0.0;
    // By latitude index (field, square and subsquare of the latitude: 0 to 4319): the
    // haversine of the latitude difference and the cosine of the latitude; by longitude index
    // the haversine of the longitude difference.
    std::vector<double> m_latitudePart;
    std::vector<double> m_cosLatitude;
    std::vector<double> m_longitudePart;
};

// True for exactly six characters: two field letters A to R, two digits, two subsquare
// letters A to X, in either case (isUsableLocator of the UTF-8 text).
bool isUsableLocatorUtf8(std::string_view locator);

// Points of one QSO: its distance points times the band factor.
inline qint64 ediQsoPoints(int distancePoints, int bandFactor)
{
    return static_cast<qint64>(distancePoints) * bandFactor;
}

// The large square of a locator: its first four characters.
inline QString ediSquare(QStringView locator) { return locator.left(4).toString(); }

// The key two QSOs share when their large squares are the same: the first four characters,
// turned into capitals when asked (the square count and the new-square mark) or as they are.
std::string ediSquareKey(QStringView locator, bool capitals);
std::string ediSquareKey(std::string_view locator, bool capitals);

// What two calls share when the duplicate mark compares them: the call without regard to case.
inline QString ediCallKey(QStringView call) { return call.toString().toCaseFolded(); }
// The same of a UTF-8 call, as UTF-8; an ASCII call is folded without a QString.
std::string ediCallKeyUtf8(std::string_view call);

// The marks of a QSO line, from the QSOs before it on its band: "D" when an earlier QSO has the
// same call (compared without regard to case); "N" when the QSO is no duplicate and no earlier
// QSO that is none starts its locator with the same four characters (compared without regard to
// case, as the square count compares them, so "ko50" after "KO50" is not new).
class QsoSource;

class EdiMarks
{
public:
    enum Mark : std::uint8_t {
        Duplicate = 1,
        NewSquare = 2,
    };
    // The Duplicate bit of every QSO line of a log, in one pass from the first record to the
    // last: a call counts as worked before only on the same band (the label byte for byte).
    static std::vector<std::uint8_t> duplicatesOfLog(const QsoSource& records);

    QString duplicateMark(QStringView call) const;
    QString NewSquareMark(QStringView square) const;
    // The same of UTF-8 texts: a call, and a locator (its square is taken here).
    bool isDuplicate(std::string_view call) const;
    bool isNewSquare(std::string_view locator) const;

    // A QSO joins (or leaves) the earlier ones.
    void add(QStringView call, QStringView locator);
    void add(std::string_view call, std::string_view locator);
    void remove(QStringView call, QStringView locator);
    void clear();

    // The marks of the next QSO line (duplicate, new square), then the QSO joins the earlier
    // ones; a duplicate adds no square, as it claims none.
    std::pair<bool, bool> markAndAdd(std::string_view call, std::string_view locator);
    // Room for this many calls, so that a long log does not grow the table step by step.
    void reserve(int qsos)
    {
        m_calls.ids.reserve(static_cast<std::size_t>(qsos));
        m_calls.counts.reserve(static_cast<std::size_t>(qsos));
    }

private:
    // Keys with the number of earlier QSOs that carry each; a key whose count fell to 0 is not
    // among them.
    struct Counted
    {
        KeyIds ids;
        std::vector<int> counts;
        bool contains(std::string_view key) const;
        // The count before this one was added.
        int add(std::string_view key);
        void take(std::string_view key);
    };

    Counted m_calls;
    Counted m_squares;
};
