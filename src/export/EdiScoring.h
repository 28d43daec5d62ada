#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// What two calls share when the duplicate mark compares them: the call without regard to case.
inline QString ediCallKey(QStringView call) { return call.toString().toCaseFolded(); }
// The same of a UTF-8 call, as UTF-8; an ASCII call is folded without a QString.
std::string ediCallKeyUtf8(std::string_view call);

// The longest QSO: call, locator and distance points (the band factor not applied).
struct EdiOdx
{
    QString call;
    QString locator;
    int distancePoints = 0;
};

// Sums over a set of QSOs: count, distance points, large squares (compared without regard
// to case) and the longest QSO. A QSO is added with a key that orders it in the log (its
// record index, say); among QSOs of equal distance the one with the smallest key is the ODX,
// as the earlier QSO keeps it.
class EdiTally
{
public:
    void add(const QString& call, const QString& locator, int distancePoints, qint64 orderKey);
    void add(std::string_view call, std::string_view locator, int distancePoints, qint64 orderKey);
    // Takes out a QSO added before with the same values and key.
    void remove(const QString& call, const QString& locator, int distancePoints, qint64 orderKey);
    // Takes out the QSO added before with these points and key, whatever its call and locator
    // are now: a view that follows a log sees the record only after it changed.
    void remove(int distancePoints, qint64 orderKey);
    void clear();

    int qsoCount() const { return m_count; }
    qint64 distancePointSum() const { return m_distancePoints; }
    // The claimed score: the sum of the QSO points at this band factor.
    qint64 total(int bandFactor) const { return m_distancePoints * bandFactor; }
    int squareCount() const { return static_cast<int>(m_squares.size()); }
    // Nothing in an empty tally.
    std::optional<EdiOdx> odx() const;

private:
    // A QSO as the longest-QSO search keeps it: its key, and its call and locator in one
    // UTF-8 text that holds a typical pair without a heap block of its own.
    struct Kept
    {
        qint64 orderKey = 0;
        std::string callAndLocator;
        quint16 callLength = 0;
    };
    // The QSOs of one distance, by ascending key.
    using Bucket = std::vector<Kept>;

    int m_count = 0;
    qint64 m_distancePoints = 0;
    // Large squares in capitals -> QSOs in them.
    std::unordered_map<std::string, int> m_squares;
    // By distance points, greatest first: a few thousand buckets however long the log is, so
    // a log read in order appends to a bucket instead of growing one tree node per QSO.
    std::map<int, Bucket, std::greater<>> m_byDistance;
};

// The marks of a QSO line, from the QSOs before it: "D" when an earlier QSO has the same call
// (compared without regard to case), "N" when no earlier QSO's locator starts with the same
// four characters (compared with case, so "ko50" and "KO50" are both new).
class EdiMarks
{
public:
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
    void reserve(int qsos) { m_calls.reserve(static_cast<std::size_t>(qsos)); }

private:
    static void take(std::unordered_map<std::string, int>& counts, const std::string& key);

    std::unordered_map<std::string, int> m_calls;
    std::unordered_map<std::string, int> m_squares;
};
