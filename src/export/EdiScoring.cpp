#include "EdiScoring.h"

#include "Locator.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace {

// Field, square and subsquare along one axis: the latitudes (and longitudes) a locator names.
constexpr int kGridSteps = 18 * 10 * 24;
constexpr double kEarthRadiusKm = 6371.0;

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The key of a large square: its first four characters, in capitals when asked (as
// normalizedLocator makes them). ASCII stays as its bytes; anything else is kept as its UTF-16
// units behind a byte no ASCII key holds, so two keys are equal exactly when the texts are.
std::string squareKey(QStringView locator, bool capitals)
{
    const QStringView square = locator.left(4);
    std::string key;
    bool ascii = true;
    for (QChar c : square)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        for (QChar c : square) {
            const char b = static_cast<char>(c.unicode());
            key += capitals ? asciiUpper(b) : b;
        }
        return key;
    }
    const QString text = capitals ? normalizedLocator(square) : square.toString();
    key += '\xff';
    key.append(reinterpret_cast<const char*>(text.utf16()),
        static_cast<std::size_t>(text.size()) * sizeof(char16_t));
    return key;
}

std::string squareKey(std::string_view locator, bool capitals)
{
    const std::string_view square = locator.substr(0, 4);
    if (!Utf8Text::isAscii(square))
        return squareKey(Utf8Text::toQString(locator), capitals);
    std::string key(square);
    if (capitals)
        std::transform(key.begin(), key.end(), key.begin(), asciiUpper);
    return key;
}

bool inRange(char c, char low, char high)
{
    const char u = asciiUpper(c);
    return u >= low && u <= high;
}

double haversine(double radians)
{
    const double s = std::sin(radians / 2);
    return s * s;
}

double toRadians(double degrees) { return degrees * 3.14159265358979323846 / 180; }

// The latitude and longitude a locator's characters at these indexes name, as LocatorToPosition
// gives them.
GeoPosition positionOf(int latitudeIndex, int longitudeIndex)
{
    const QChar locator[6]
        = { QChar(u'A' + longitudeIndex / 240), QChar(u'A' + latitudeIndex / 240),
              QChar(u'0' + longitudeIndex / 24 % 10), QChar(u'0' + latitudeIndex / 24 % 10),
              QChar(u'A' + longitudeIndex % 24), QChar(u'A' + latitudeIndex % 24) };
    return LocatorToPosition(QStringView(locator, 6));
}

} // namespace

int ediDistancePoints(QStringView stationLocator, QStringView qsoLocator)
{
    const double km
        = LocatorDistance(normalizedLocator(stationLocator), normalizedLocator(qsoLocator));
    return static_cast<int>(km) + 1;
}

bool isUsableLocatorUtf8(std::string_view l)
{
    return l.size() == 6 && inRange(l[0], 'A', 'R') && inRange(l[1], 'A', 'R')
        && inRange(l[2], '0', '9') && inRange(l[3], '0', '9') && inRange(l[4], 'A', 'X')
        && inRange(l[5], 'A', 'X');
}

EdiDistance::EdiDistance(QStringView stationLocator)
    : m_station(stationLocator.toString())
    , m_usable(isUsableLocator(stationLocator))
{
    if (!m_usable)
        return;
    const GeoPosition station = LocatorToPosition(normalizedLocator(stationLocator));
    m_cosStation = std::cos(toRadians(station.latitude));
    m_latitudePart.resize(kGridSteps);
    m_cosLatitude.resize(kGridSteps);
    m_longitudePart.resize(kGridSteps);
    for (int i = 0; i < kGridSteps; ++i) {
        const GeoPosition p = positionOf(i, i);
        m_latitudePart[i] = haversine(toRadians(p.latitude - station.latitude));
        m_cosLatitude[i] = std::cos(toRadians(p.latitude));
        m_longitudePart[i] = haversine(toRadians(p.longitude - station.longitude));
    }
}

int EdiDistance::points(std::string_view qsoLocator) const
{
    if (!m_usable || !isUsableLocatorUtf8(qsoLocator))
        return ediDistancePoints(m_station, Utf8Text::toQString(qsoLocator));
    const auto at = [&](int i, char base) { return asciiUpper(qsoLocator[i]) - base; };
    const int latitude = at(1, 'A') * 240 + at(3, '0') * 24 + at(5, 'A');
    const int longitude = at(0, 'A') * 240 + at(2, '0') * 24 + at(4, 'A');
    const double h = m_latitudePart[latitude]
        + m_cosStation * m_cosLatitude[latitude] * m_longitudePart[longitude];
    // The long way wherever the last digits could tip the whole kilometres: this sum differs
    // from it by far less than a millionth of a kilometre.
    constexpr double kMargin = 1e-6;
    if (h > 1 - 1e-9)
        return ediDistancePoints(m_station, Utf8Text::toQString(qsoLocator));
    const double km = kEarthRadiusKm * 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
    const double fraction = km - std::floor(km);
    if (fraction < kMargin || fraction > 1 - kMargin)
        return ediDistancePoints(m_station, Utf8Text::toQString(qsoLocator));
    return static_cast<int>(km) + 1;
}

int EdiDistance::points(QStringView qsoLocator) const
{
    return points(qsoLocator.toUtf8().toStdString());
}

std::string ediCallKeyUtf8(std::string_view call)
{
    if (!Utf8Text::isAscii(call))
        return ediCallKey(Utf8Text::toQString(call)).toStdString();
    std::string key(call);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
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
    ++m_squares[squareKey(locator, true)];
    std::string text;
    text.reserve(call.size() + locator.size());
    text += call;
    text += locator;
    Kept kept { orderKey, std::move(text), static_cast<quint16>(call.size()) };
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
    const std::string key
        = squareKey(std::string_view(it->callAndLocator).substr(it->callLength), true);
    kept.erase(it);
    if (kept.empty())
        m_byDistance.erase(bucket);
    --m_count;
    m_distancePoints -= distancePoints;
    const auto s = m_squares.find(key);
    if (s != m_squares.end() && --s->second == 0)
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
    return EdiOdx { Utf8Text::toQString(text.substr(0, first.callLength)),
        Utf8Text::toQString(text.substr(first.callLength)), points };
}

QString EdiMarks::duplicateMark(QStringView call) const
{
    return isDuplicate(Utf8Text::view(call.toUtf8())) ? QStringLiteral("D") : QString();
}

QString EdiMarks::NewSquareMark(QStringView square) const
{
    return m_squares.contains(squareKey(square, false)) ? QString() : QStringLiteral("N");
}

bool EdiMarks::isDuplicate(std::string_view call) const
{
    return m_calls.contains(ediCallKeyUtf8(call));
}

bool EdiMarks::isNewSquare(std::string_view locator) const
{
    return !m_squares.contains(squareKey(locator, false));
}

void EdiMarks::add(QStringView call, QStringView locator)
{
    ++m_calls[ediCallKeyUtf8(Utf8Text::view(call.toUtf8()))];
    ++m_squares[squareKey(locator, false)];
}

void EdiMarks::add(std::string_view call, std::string_view locator)
{
    ++m_calls[ediCallKeyUtf8(call)];
    ++m_squares[squareKey(locator, false)];
}

void EdiMarks::take(std::unordered_map<std::string, int>& counts, const std::string& key)
{
    const auto it = counts.find(key);
    if (it != counts.end() && --it->second == 0)
        counts.erase(it);
}

void EdiMarks::remove(QStringView call, QStringView locator)
{
    take(m_calls, ediCallKeyUtf8(Utf8Text::view(call.toUtf8())));
    take(m_squares, squareKey(locator, false));
}

void EdiMarks::clear()
{
    m_calls.clear();
    m_squares.clear();
}
