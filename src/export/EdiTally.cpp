/*
 * Keeps running sums over QSOs so that totals, square count and longest QSO can be read without
 * going over the log again. A tally either files QSOs with their texts in sorted buckets by
 * distance, or holds bare counts and a cached longest QSO. Both modes share the square counts and
 * m_top, which must follow each add and remove. odx() starts from the greatest distance in use,
 * and without texts it may call back for the QSO's details.
 */
#include "EdiTally.h"

#include "EdiScoring.h"
#include "Locator.h"
#include "Utf8Text.h"

#include <algorithm>

namespace {

// Compares a kept entry with a bare key, as std::lower_bound needs to search a bucket by order
// key.
constexpr auto earlier = [](const auto& kept, qint64 orderKey) { return kept.orderKey < orderKey; };

} // namespace

// An empty function is accepted here: odx() tests it before calling.
EdiTally::EdiTally(FindEarliest findEarliest)
    : m_keepsTexts(false)
    , m_findEarliest(std::move(findEarliest))
{
}

// The table stores id + 1 because 0 marks a place without an id, so id 0 is held as 1. A locator
// with no place (negative) gets its id by key on each call.
std::uint32_t EdiTally::squareId(std::string_view locator)
{
    // Nearly every QSO names a square met before: its place finds its id without hashing.
    const int place = largeSquarePlace(locator, true);
    if (place < 0)
        return m_squares.idOf(ediSquareKey(locator, true));
    if (m_squareByPlace.empty())
        m_squareByPlace.assign(kLargeSquares, 0);
    std::uint32_t& idPlusOne = m_squareByPlace[static_cast<std::size_t>(place)];
    if (idPlusOne == 0)
        idPlusOne = m_squares.idOf(ediSquareKey(locator, true)) + 1;
    return idPlusOne - 1;
}

void EdiTally::addSquare(std::uint32_t square)
{
    if (square >= m_inSquare.size())
        m_inSquare.resize(square + 1, 0);
    // Only the step from 0 to 1 makes a new square; a second QSO there leaves m_squareCount alone.
    if (m_inSquare[square]++ == 0)
        ++m_squareCount;
}

void EdiTally::takeSquare(std::uint32_t square)
{
    // The tests run left to right, so a count is lowered only if it exists and is above 0, and the
    // square is dropped when its last QSO goes.
    if (square < m_inSquare.size() && m_inSquare[square] > 0 && --m_inSquare[square] == 0)
        --m_squareCount;
}

void EdiTally::add(const QString& call, const QString& locator, int distancePoints, qint64 orderKey)
{
    // The temporary byte arrays live until this call ends, so the views into them stay valid
    // throughout.
    add(Utf8Text::view(call.toUtf8()), Utf8Text::view(locator.toUtf8()), distancePoints, orderKey);
}

void EdiTally::add(
    std::string_view call, std::string_view locator, int distancePoints, qint64 orderKey)
{
    ++m_count;
    m_distancePoints += distancePoints;
    const std::uint32_t square = squareId(locator);
    addSquare(square);
    if (m_keepsTexts) {
        Bucket& bucket = *bucketOf(distancePoints, true);
        // A log read from the first record to the last only ever appends.
        const Kept kept { orderKey, square };
        if (bucket.empty() || bucket.back().orderKey < orderKey)
            bucket.push_back(kept);
        else
            bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), orderKey, earlier), kept);
        std::string text;
        text.reserve(call.size() + locator.size());
        text += call;
        text += locator;
        m_kept[orderKey] = { call.size(), std::move(text) };
        return;
    }
    count(distancePoints, 1);
    // A tie goes to the smaller key: with 500 points kept under key 7, key 3 replaces it and key 9
    // does not. While the cache is stale it still holds the removed QSO, so nothing is compared
    // with it.
    if (!m_odxStale
        && (!m_odx || distancePoints > m_odx->distancePoints
            || (distancePoints == m_odx->distancePoints && orderKey < m_odxKey))) {
        m_odx = EdiOdx { Utf8Text::toQString(call), Utf8Text::toQString(locator), distancePoints };
        m_odxKey = orderKey;
    }
}

void EdiTally::remove(
    const QString& call, const QString& locator, int distancePoints, qint64 orderKey)
{
    const QByteArray locatorText = locator.toUtf8();
    if (m_keepsTexts) {
        const auto kept = m_kept.find(orderKey);
        const QByteArray callText = call.toUtf8();
        // The call's length is compared too, since "AB" + "C" and "A" + "BC" join to the same
        // text. A mismatch leaves the tally untouched.
        if (kept == m_kept.end() || kept->second.first != static_cast<std::size_t>(callText.size())
            || kept->second.second != callText.toStdString() + locatorText.toStdString())
            return;
    }
    remove(distancePoints, orderKey, Utf8Text::view(locatorText));
}

void EdiTally::remove(int distancePoints, qint64 orderKey, std::string_view locator)
{
    if (m_keepsTexts) {
        Bucket* bucket = bucketOf(distancePoints, false);
        if (!bucket)
            return;
        const auto it = std::lower_bound(bucket->begin(), bucket->end(), orderKey, earlier);
        if (it == bucket->end() || it->orderKey != orderKey)
            return;
        // The square is read from the entry, so this must come before the erase; the locator
        // argument is not used in this mode.
        takeSquare(it->square);
        bucket->erase(it);
        dropIfEmpty(distancePoints);
        m_kept.erase(orderKey);
    } else {
        // Without texts only the distance can be checked, not the key. An unknown distance returns
        // here, before any count could fall below 0.
        const bool known = distancePoints >= 0 && distancePoints < kArrayPoints
            ? static_cast<std::size_t>(distancePoints) < m_atDistance.size()
                && m_atDistance[static_cast<std::size_t>(distancePoints)] > 0
            : m_otherCounts.contains(distancePoints);
        if (!known)
            return;
        count(distancePoints, -1);
        if (const std::optional<std::uint32_t> square = m_squares.find(ediSquareKey(locator, true)))
            takeSquare(*square);
        // The search for a successor waits until odx() is asked, so several removals in a row cost
        // one query.
        if (m_odx && orderKey == m_odxKey && distancePoints == m_odx->distancePoints)
            m_odxStale = true;
    }
    --m_count;
    m_distancePoints -= distancePoints;
}

void EdiTally::clear()
{
    // A default tally keeps texts and has no callback, so both settings are carried over before
    // the rest is reset.
    EdiTally empty;
    empty.m_keepsTexts = m_keepsTexts;
    empty.m_findEarliest = std::move(m_findEarliest);
    *this = std::move(empty);
}

EdiTally::Bucket* EdiTally::bucketOf(int distancePoints, bool create)
{
    if (distancePoints >= 0 && distancePoints < kArrayPoints) {
        const auto at = static_cast<std::size_t>(distancePoints);
        if (at >= m_byDistance.size()) {
            if (!create)
                return nullptr;
            m_byDistance.resize(at + 1);
        }
        if (m_byDistance[at].empty() && !create)
            return nullptr;
        // With create, m_top rises while the bucket may still be empty, so the caller must put a
        // QSO in at once.
        m_top = std::max(m_top, distancePoints);
        return &m_byDistance[at];
    }
    if (!create) {
        const auto it = m_otherBuckets.find(distancePoints);
        return it == m_otherBuckets.end() ? nullptr : &it->second;
    }
    return &m_otherBuckets[distancePoints];
}

void EdiTally::dropIfEmpty(int distancePoints)
{
    if (distancePoints < 0 || distancePoints >= kArrayPoints) {
        const auto it = m_otherBuckets.find(distancePoints);
        if (it != m_otherBuckets.end() && it->second.empty())
            m_otherBuckets.erase(it);
        return;
    }
    // Emptied array buckets stay in place; m_top walks down past them to the next filled one, or
    // to -1.
    while (m_top >= 0 && m_byDistance[static_cast<std::size_t>(m_top)].empty())
        --m_top;
}

void EdiTally::count(int distancePoints, int by)
{
    if (distancePoints < 0 || distancePoints >= kArrayPoints) {
        // Entries at 0 are erased so that the map's first key is a distance that has a QSO.
        if ((m_otherCounts[distancePoints] += by) == 0)
            m_otherCounts.erase(distancePoints);
        return;
    }
    const auto at = static_cast<std::size_t>(distancePoints);
    if (at >= m_atDistance.size())
        m_atDistance.resize(at + 1, 0);
    m_atDistance[at] += by;
    if (by > 0)
        m_top = std::max(m_top, distancePoints);
    while (m_top >= 0 && m_atDistance[static_cast<std::size_t>(m_top)] == 0)
        --m_top;
}

int EdiTally::greatestDistance() const
{
    // The maps hold numbers outside the arrays': the greatest of them may lie above or below.
    int points = m_top;
    // The maps sort downwards, so begin() is their greatest. An m_top of -1 means no array entry
    // and must stay out of the maximum: with only -5 in the map, max(-1, -5) would wrongly give
    // -1.
    if (m_keepsTexts && !m_otherBuckets.empty())
        points = m_top >= 0 ? std::max(m_top, m_otherBuckets.begin()->first)
                            : m_otherBuckets.begin()->first;
    if (!m_keepsTexts && !m_otherCounts.empty())
        points = m_top >= 0 ? std::max(m_top, m_otherCounts.begin()->first)
                            : m_otherCounts.begin()->first;
    return points;
}

std::optional<EdiOdx> EdiTally::odx() const
{
    if (m_count == 0)
        return std::nullopt;
    const int points = greatestDistance();
    if (m_keepsTexts) {
        const Bucket& bucket = points >= 0 && points < kArrayPoints
            ? m_byDistance[static_cast<std::size_t>(points)]
            : m_otherBuckets.at(points);
        // Buckets ascend by key, so the front is the earliest QSO at this distance.
        const auto& [callLength, text] = m_kept.at(bucket.front().orderKey);
        const std::string_view both(text);
        return EdiOdx { Utf8Text::toQString(both.substr(0, callLength)),
            Utf8Text::toQString(both.substr(callLength)), points };
    }
    if (m_odxStale) {
        // These points with empty texts stand as the answer if there is no callback or it finds
        // nothing.
        m_odx = EdiOdx { {}, {}, points };
        if (m_findEarliest) {
            if (const std::optional<Earliest> found = m_findEarliest(points)) {
                m_odx = EdiOdx { found->call, found->locator, points };
                m_odxKey = found->orderKey;
            }
        }
        m_odxStale = false;
    }
    return m_odx;
}
