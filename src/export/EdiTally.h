#pragma once

#include "KeyIds.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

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
//
// A tally made without arguments keeps every QSO's key, call and locator, so it can name the
// next longest QSO when the longest one is taken out. A tally over a log that lives longer
// than the tally keeps only a count per distance and the longest QSO; when that one is taken
// out it asks the log for the earliest QSO at the greatest distance left. With no one to ask
// it is for a log read once from first to last.
class EdiTally
{
public:
    // The earliest QSO of the tally at this distance: its order key, call and locator.
    struct Earliest
    {
        qint64 orderKey = 0;
        QString call;
        QString locator;
    };
    using FindEarliest = std::function<std::optional<Earliest>(int distancePoints)>;

    EdiTally() = default;
    explicit EdiTally(FindEarliest findEarliest);

    void add(const QString& call, const QString& locator, int distancePoints, qint64 orderKey);
    void add(std::string_view call, std::string_view locator, int distancePoints, qint64 orderKey);
    // Takes out a QSO added before with the same values and key.
    void remove(const QString& call, const QString& locator, int distancePoints, qint64 orderKey);
    // Takes out the QSO added before with these points and key, whatever its call is now: a
    // view that follows a log sees the record only after it changed. `locator` is the one it
    // was added with (its first four characters are enough).
    void remove(int distancePoints, qint64 orderKey, std::string_view locator);
    void clear();

    int qsoCount() const { return m_count; }
    qint64 distancePointSum() const { return m_distancePoints; }
    // The claimed score: the sum of the QSO points at this band factor.
    qint64 total(int bandFactor) const { return m_distancePoints * bandFactor; }
    int squareCount() const { return m_squareCount; }
    // Nothing in an empty tally.
    std::optional<EdiOdx> odx() const;

private:
    // A QSO as a tally with texts keeps it: its order key and its large square.
    struct Kept
    {
        qint64 orderKey = 0;
        std::uint32_t square = 0;
    };
    // The QSOs of one distance, by ascending key.
    using Bucket = std::vector<Kept>;

    // The id of the large square of a locator, given a new one if it has none yet.
    std::uint32_t squareId(std::string_view locator);
    void addSquare(std::uint32_t square);
    void takeSquare(std::uint32_t square);
    // Tally with texts: the bucket of a distance; nullptr when there is none and `create` is
    // false.
    Bucket* bucketOf(int distancePoints, bool create);
    void dropIfEmpty(int distancePoints);
    // Tally without texts: QSOs at a distance, changed by `by`.
    void count(int distancePoints, int by);
    // The greatest distance with a QSO; -1 in an empty tally.
    int greatestDistance() const;

    bool m_keepsTexts = true;
    FindEarliest m_findEarliest;
    int m_count = 0;
    qint64 m_distancePoints = 0;
    // Large squares in capitals, and the QSOs in each.
    KeyIds m_squares;
    // The id + 1 of a square by its place on the globe (0: none yet), once a QSO named it.
    std::vector<std::uint32_t> m_squareByPlace;
    std::vector<int> m_inSquare;
    int m_squareCount = 0;

    // By distance points: every distance on the globe indexes the arrays; any other number goes
    // to a map. A log read in order appends to a bucket instead of growing one node per QSO.
    static constexpr int kArrayPoints = 32768;
    std::vector<Bucket> m_byDistance;
    std::vector<int> m_atDistance;
    // The greatest distance with a QSO in the array, or -1.
    int m_top = -1;
    std::map<int, Bucket, std::greater<>> m_otherBuckets;
    std::map<int, int, std::greater<>> m_otherCounts;

    // Every QSO's call and locator by its key, when the tally keeps them: the call's length,
    // then both texts.
    std::unordered_map<qint64, std::pair<std::size_t, std::string>> m_kept;
    // Without texts: the longest QSO and its key, followed as QSOs come in; asked for again
    // once it is taken out.
    mutable std::optional<EdiOdx> m_odx;
    mutable qint64 m_odxKey = 0;
    mutable bool m_odxStale = false;
};
