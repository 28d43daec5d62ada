#include "EdiScoring.h"

#include "Locator.h"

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
    m_byDistance.emplace(std::pair(-distancePoints, orderKey), std::pair(call, locator));
}

void EdiTally::remove(
    const QString& call, const QString& locator, int distancePoints, qint64 orderKey)
{
    const auto it = m_byDistance.find(std::pair(-distancePoints, orderKey));
    if (it == m_byDistance.end() || it->second != std::pair(call, locator))
        return;
    m_byDistance.erase(it);
    --m_count;
    m_distancePoints -= distancePoints;
    const QString square = normalizedLocator(ediSquare(locator));
    const auto s = m_squares.find(square);
    if (s != m_squares.end() && --s.value() == 0)
        m_squares.erase(s);
}

void EdiTally::clear() { *this = EdiTally(); }

std::optional<EdiOdx> EdiTally::odx() const
{
    if (m_byDistance.empty())
        return std::nullopt;
    const auto& [key, qso] = *m_byDistance.begin();
    return EdiOdx { qso.first, qso.second, -key.first };
}

QString EdiMarks::duplicateMark(QStringView call) const
{
    return m_calls.contains(call.toString().toCaseFolded()) ? QStringLiteral("D") : QString();
}

QString EdiMarks::NewSquareMark(QStringView square) const
{
    return m_squares.contains(square.toString()) ? QString() : QStringLiteral("N");
}

void EdiMarks::add(QStringView call, QStringView locator)
{
    ++m_calls[call.toString().toCaseFolded()];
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
    take(m_calls, call.toString().toCaseFolded());
    take(m_squares, ediSquare(locator));
}

void EdiMarks::clear()
{
    m_calls.clear();
    m_squares.clear();
}
