#include "EdiScoring.h"

#include "Locator.h"

#include <algorithm>
#include <string_view>

int ediDistancePoints(QStringView stationLocator, QStringView qsoLocator)
{
    const double km
        = LocatorDistance(normalizedLocator(stationLocator), normalizedLocator(qsoLocator));
    return static_cast<int>(km) + 1;
}

void EdiTally::add(const QString& call, const QString& locator, int distancePoints, qint64 orderKey)
{
    ++m_count;
    m_distancePoints += distancePoints;
    ++m_squares[normalizedLocator(ediSquare(locator))];
    const QByteArray callText = call.toUtf8();
    Kept kept { orderKey, callText.toStdString() + locator.toUtf8().toStdString(),
        static_cast<quint16>(callText.size()) };
    Bucket& bucket = m_byDistance[distancePoints];
    // A log read from the first record to the last only ever appends.
    if (bucket.empty() || bucket.back().orderKey < orderKey)
        bucket.push_back(std::move(kept));
    else
        bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), orderKey,
                          [](const Kept& k, qint64 key) { return k.orderKey < key; }),
            std::move(kept));
}

void EdiTally::remove(
    const QString& call, const QString& locator, int distancePoints, qint64 orderKey)
{
    const auto bucket = m_byDistance.find(distancePoints);
    if (bucket == m_byDistance.end())
        return;
    const QByteArray callText = call.toUtf8();
    const std::string text = callText.toStdString() + locator.toUtf8().toStdString();
    for (const Kept& k : bucket->second) {
        if (k.orderKey == orderKey) {
            if (k.callAndLocator == text && k.callLength == callText.size())
                remove(distancePoints, orderKey);
            return;
        }
    }
}

void EdiTally::remove(int distancePoints, qint64 orderKey)
{
    const auto bucket = m_byDistance.find(distancePoints);
    if (bucket == m_byDistance.end())
        return;
    Bucket& kept = bucket->second;
    const auto it = std::lower_bound(kept.begin(), kept.end(), orderKey,
        [](const Kept& k, qint64 key) { return k.orderKey < key; });
    if (it == kept.end() || it->orderKey != orderKey)
        return;
    const QString locator = QString::fromUtf8(it->callAndLocator.substr(it->callLength));
    kept.erase(it);
    if (kept.empty())
        m_byDistance.erase(bucket);
    --m_count;
    m_distancePoints -= distancePoints;
    const auto s = m_squares.find(normalizedLocator(ediSquare(locator)));
    if (s != m_squares.end() && --s.value() == 0)
        m_squares.erase(s);
}

void EdiTally::clear() { *this = EdiTally(); }

std::optional<EdiOdx> EdiTally::odx() const
{
    if (m_byDistance.empty())
        return std::nullopt;
    const auto& [points, bucket] = *m_byDistance.begin();
    const Kept& first = bucket.front();
    const std::string_view text(first.callAndLocator);
    return EdiOdx { QString::fromUtf8(text.substr(0, first.callLength)),
        QString::fromUtf8(text.substr(first.callLength)), points };
}

QString EdiMarks::duplicateMark(QStringView call) const
{
    return m_calls.contains(ediCallKey(call)) ? QStringLiteral("D") : QString();
}

QString EdiMarks::NewSquareMark(QStringView square) const
{
    return m_squares.contains(square.toString()) ? QString() : QStringLiteral("N");
}

void EdiMarks::add(QStringView call, QStringView locator)
{
    ++m_calls[ediCallKey(call)];
    ++m_squares[ediSquare(locator)];
}

void EdiMarks::take(QHash<QString, int>& counts, const QString& key)
{
    const auto it = counts.find(key);
    if (it != counts.end() && --it.value() == 0)
        counts.erase(it);
}

void EdiMarks::remove(QStringView call, QStringView locator)
{
    take(m_calls, ediCallKey(call));
    take(m_squares, ediSquare(locator));
}

void EdiMarks::clear()
{
    m_calls.clear();
    m_squares.clear();
}
