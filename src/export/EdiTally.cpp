#include "EdiTally.h"

#include "EdiScoring.h"
#include "Utf8Text.h"

#include <algorithm>

namespace {

constexpr auto earlier = [](const auto& kept, qint64 orderKey) { return kept.orderKey < orderKey; };

} // namespace

EdiTally::EdiTally(Texts texts)
    : m_keepsTexts(false)
    , m_texts(std::move(texts))
{
}

void EdiTally::add(const QString& call, const QString& locator, int distancePoints, qint64 orderKey)
{
    add(Utf8Text::view(call.toUtf8()), Utf8Text::view(locator.toUtf8()), distancePoints, orderKey);
}

void EdiTally::add(
    std::string_view call, std::string_view locator, int distancePoints, qint64 orderKey)
{
    ++m_count;
    m_distancePoints += distancePoints;
    const std::uint32_t square = m_squares.idOf(ediSquareKey(locator, true));
    if (square >= m_inSquare.size())
        m_inSquare.resize(square + 1, 0);
    if (m_inSquare[square]++ == 0)
        ++m_squareCount;

    Bucket& bucket = *bucketOf(distancePoints, true);
    // A log read from the first record to the last only ever appends.
    const Kept kept { orderKey, square };
    if (bucket.empty() || bucket.back().orderKey < orderKey)
        bucket.push_back(kept);
    else
        bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), orderKey, earlier), kept);
    if (m_keepsTexts) {
        std::string text;
        text.reserve(call.size() + locator.size());
        text += call;
        text += locator;
        m_kept[orderKey] = { call.size(), std::move(text) };
    }
    if (!m_keepsTexts && !m_texts && !m_odxStale
        && (!m_odx || distancePoints > m_odx->distancePoints
            || (distancePoints == m_odx->distancePoints && orderKey < m_odxKey))) {
        m_odx = EdiOdx { Utf8Text::toQString(call), Utf8Text::toQString(locator), distancePoints };
        m_odxKey = orderKey;
    }
}

void EdiTally::remove(
    const QString& call, const QString& locator, int distancePoints, qint64 orderKey)
{
    if (m_keepsTexts) {
        const auto kept = m_kept.find(orderKey);
        const QByteArray callText = call.toUtf8();
        if (kept == m_kept.end() || kept->second.first != static_cast<std::size_t>(callText.size())
            || kept->second.second != callText.toStdString() + locator.toUtf8().toStdString())
            return;
    }
    remove(distancePoints, orderKey);
}

void EdiTally::remove(int distancePoints, qint64 orderKey)
{
    Bucket* bucket = bucketOf(distancePoints, false);
    if (!bucket)
        return;
    const auto it = std::lower_bound(bucket->begin(), bucket->end(), orderKey, earlier);
    if (it == bucket->end() || it->orderKey != orderKey)
        return;
    const std::uint32_t square = it->square;
    bucket->erase(it);
    dropIfEmpty(distancePoints);
    --m_count;
    m_distancePoints -= distancePoints;
    if (--m_inSquare[square] == 0)
        --m_squareCount;
    if (m_keepsTexts)
        m_kept.erase(orderKey);
    if (m_odx && orderKey == m_odxKey && distancePoints == m_odx->distancePoints)
        m_odxStale = true;
}

void EdiTally::clear()
{
    EdiTally empty;
    empty.m_keepsTexts = m_keepsTexts;
    empty.m_texts = std::move(m_texts);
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
        m_top = std::max(m_top, distancePoints);
        return &m_byDistance[at];
    }
    if (!create) {
        const auto it = m_otherDistances.find(distancePoints);
        return it == m_otherDistances.end() ? nullptr : &it->second;
    }
    return &m_otherDistances[distancePoints];
}

void EdiTally::dropIfEmpty(int distancePoints)
{
    if (distancePoints < 0 || distancePoints >= kArrayPoints) {
        const auto it = m_otherDistances.find(distancePoints);
        if (it != m_otherDistances.end() && it->second.empty())
            m_otherDistances.erase(it);
        return;
    }
    while (m_top >= 0 && m_byDistance[static_cast<std::size_t>(m_top)].empty())
        --m_top;
}

const EdiTally::Bucket* EdiTally::topBucket(int& distancePoints) const
{
    // The map holds numbers outside the array's: the greatest of them may lie above or below.
    distancePoints = m_top;
    const Bucket* bucket = m_top >= 0 ? &m_byDistance[static_cast<std::size_t>(m_top)] : nullptr;
    if (!m_otherDistances.empty() && (!bucket || m_otherDistances.begin()->first > m_top)) {
        distancePoints = m_otherDistances.begin()->first;
        bucket = &m_otherDistances.begin()->second;
    }
    return bucket;
}

std::optional<EdiOdx> EdiTally::odx() const
{
    if (!m_keepsTexts && !m_texts && !m_odxStale)
        return m_odx;
    int points = 0;
    const Bucket* bucket = topBucket(points);
    if (!bucket)
        return std::nullopt;
    const qint64 key = bucket->front().orderKey;
    EdiOdx odx { {}, {}, points };
    if (m_keepsTexts) {
        const auto& [callLength, text] = m_kept.at(key);
        const std::string_view both(text);
        odx.call = Utf8Text::toQString(both.substr(0, callLength));
        odx.locator = Utf8Text::toQString(both.substr(callLength));
    } else if (m_texts) {
        std::tie(odx.call, odx.locator) = m_texts(key);
    }
    return odx;
}
