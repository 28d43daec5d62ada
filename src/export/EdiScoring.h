#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The EDI score, in one place for the export and for any live view of the log. The per-QSO
// functions are pure; EdiTally and EdiMarks take QSOs in and out one at a time, so a view
// that follows the log's record events gets the same numbers as the export's full pass.

// Points for the distance of one QSO: the great-circle distance from the station's locator
// in whole kilometres (the fraction cut off), plus 1. Both locators must be usable; either
// case is read.
int ediDistancePoints(QStringView stationLocator, QStringView qsoLocator);

// Points of one QSO: its distance points times the band factor.
inline qint64 ediQsoPoints(int distancePoints, int bandFactor)
{
    return static_cast<qint64>(distancePoints) * bandFactor;
}

// The large square of a locator: its first four characters.
inline QString ediSquare(QStringView locator) { return locator.left(4).toString(); }

// What two calls share when the duplicate mark compares them: the call without regard to case.
inline QString ediCallKey(QStringView call) { return call.toString().toCaseFolded(); }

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
    QHash<QString, int> m_squares;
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

    // A QSO joins (or leaves) the earlier ones.
    void add(QStringView call, QStringView locator);
    void remove(QStringView call, QStringView locator);
    void clear();

private:
    static void take(QHash<QString, int>& counts, const QString& key);

    QHash<QString, int> m_calls;
    QHash<QString, int> m_squares;
};
