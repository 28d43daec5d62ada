#include "EdiScoring.h"

#include "Locator.h"
#include "QsoSource.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Field, square and subsquare along one axis: the latitudes (and longitudes) a locator names.
constexpr int kGridSteps = 18 * 10 * 24;
constexpr double kEarthRadiusKm = 6371.0;

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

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

// Calls compared without regard to case, for a pass over a whole log: a key of up to 14 ASCII
// characters and its band is held in two words (the band in the next to last byte, the length in
// the last, so no key is all zero) in an open-addressed table made for the whole log, one probe
// where a text key takes several.
class ShortCallSet
{
public:
    static constexpr std::size_t kLongest = 14;
    static constexpr int kBands = 255;

    explicit ShortCallSet(std::size_t expected)
    {
        std::size_t capacity = 16;
        while (capacity < expected + expected / 2)
            capacity *= 2;
        m_keys.assign(capacity, Key {});
        m_mask = capacity - 1;
    }

    // Folds an ASCII key of up to 14 characters on one of the first 255 bands into its words;
    // false for any other.
    static bool pack(std::string_view key, int band, std::uint64_t (&words)[2])
    {
        if (key.size() > kLongest || band < 0 || band >= kBands)
            return false;
        unsigned char bytes[16] = {};
        for (std::size_t i = 0; i < key.size(); ++i) {
            const auto c = static_cast<unsigned char>(key[i]);
            if (c >= 0x80)
                return false;
            bytes[i] = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
        }
        bytes[14] = static_cast<unsigned char>(band + 1);
        bytes[15] = static_cast<unsigned char>(key.size() + 1);
        std::memcpy(words, bytes, sizeof bytes);
        return true;
    }

    // Every byte of the key moves every bit of the hash (the finish of MurmurHash3).
    static std::uint64_t hash(const std::uint64_t (&words)[2])
    {
        std::uint64_t h = words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    }

    // Asks the memory for the key's first slot before it is needed: a long log's table is far
    // larger than the caches, so nearly every key would wait for its slot.
    void prefetch(std::uint64_t hash) const
    {
        __builtin_prefetch(&m_keys[static_cast<std::size_t>(hash) & m_mask]);
    }

    // Adds the key of this hash; true when it was there before.
    bool add(const std::uint64_t (&words)[2], std::uint64_t hash)
    {
        for (std::size_t i = static_cast<std::size_t>(hash) & m_mask;; i = (i + 1) & m_mask) {
            Key& slot = m_keys[i];
            if (slot.words[0] == words[0] && slot.words[1] == words[1])
                return true;
            if (slot.words[1] == 0) {
                slot.words[0] = words[0];
                slot.words[1] = words[1];
                // The table never fills: it has half as many slots again as the log has QSOs.
                return false;
            }
        }
    }

private:
    struct Key
    {
        std::uint64_t words[2] = { 0, 0 };
    };
    std::vector<Key> m_keys;
    std::size_t m_mask = 0;
};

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

// The key of a large square: its first four characters, in capitals when asked (as
// normalizedLocator makes them). ASCII stays as its bytes; anything else is kept as its UTF-16
// units behind a byte no ASCII key holds, so two keys are equal exactly when the texts are.
std::string ediSquareKey(QStringView locator, bool capitals)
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

std::string ediSquareKey(std::string_view locator, bool capitals)
{
    const std::string_view square = locator.substr(0, 4);
    if (!Utf8Text::isAscii(square))
        return ediSquareKey(Utf8Text::toQString(locator), capitals);
    std::string key(square);
    if (capitals)
        std::transform(key.begin(), key.end(), key.begin(), asciiUpper);
    return key;
}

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

bool EdiMarks::Counted::contains(std::string_view key) const
{
    const std::optional<std::uint32_t> id = ids.find(key);
    return id && counts[*id] > 0;
}

int EdiMarks::Counted::add(std::string_view key)
{
    const std::uint32_t id = ids.idOf(key);
    if (id >= counts.size())
        counts.resize(id + 1, 0);
    return counts[id]++;
}

void EdiMarks::Counted::take(std::string_view key)
{
    const std::optional<std::uint32_t> id = ids.find(key);
    if (id && counts[*id] > 0)
        --counts[*id];
}

QString EdiMarks::duplicateMark(QStringView call) const
{
    return isDuplicate(Utf8Text::view(call.toUtf8())) ? QStringLiteral("D") : QString();
}

QString EdiMarks::NewSquareMark(QStringView square) const
{
    return m_squares.contains(ediSquareKey(square, true)) ? QString() : QStringLiteral("N");
}

bool EdiMarks::isDuplicate(std::string_view call) const
{
    return m_calls.contains(ediCallKeyUtf8(call));
}

bool EdiMarks::isNewSquare(std::string_view locator) const
{
    return !m_squares.contains(ediSquareKey(locator, true));
}

void EdiMarks::add(QStringView call, QStringView locator)
{
    m_calls.add(ediCallKeyUtf8(Utf8Text::view(call.toUtf8())));
    m_squares.add(ediSquareKey(locator, true));
}

void EdiMarks::add(std::string_view call, std::string_view locator)
{
    m_calls.add(ediCallKeyUtf8(call));
    m_squares.add(ediSquareKey(locator, true));
}

std::pair<bool, bool> EdiMarks::markAndAdd(std::string_view call, std::string_view locator)
{
    const bool duplicate = m_calls.add(ediCallKeyUtf8(call)) > 0;
    const bool newSquare = !duplicate && m_squares.add(ediSquareKey(locator, true)) == 0;
    return { duplicate, newSquare };
}

void EdiMarks::remove(QStringView call, QStringView locator)
{
    m_calls.take(ediCallKeyUtf8(Utf8Text::view(call.toUtf8())));
    m_squares.take(ediSquareKey(locator, true));
}

void EdiMarks::clear()
{
    m_calls = {};
    m_squares = {};
}

std::vector<std::uint8_t> EdiMarks::duplicatesOfLog(const QsoSource& records)
{
    // Short calls go to a table of their own, the others (calls whose folding is not plain
    // ASCII, and those of a log with more bands than the table tells apart) by their band and
    // folded text.
    ShortCallSet shortCalls(static_cast<std::size_t>(records.size()));
    Counted otherCalls;
    std::vector<std::string_view> bands;
    const auto bandOf = [&bands](std::string_view label) {
        const auto found = std::find(bands.begin(), bands.end(), label);
        if (found != bands.end())
            return static_cast<int>(found - bands.begin());
        bands.push_back(label);
        return static_cast<int>(bands.size()) - 1;
    };
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(records.size()), 0);
    // A few calls are packed and their slots fetched before the first of them is added.
    constexpr int kAhead = 16;
    struct Packed
    {
        bool isShort = false;
        int band = 0;
        std::uint64_t words[2] = { 0, 0 };
        std::uint64_t hash = 0;
    };
    Packed packed[kAhead];
    for (int begin = 0; begin < records.size(); begin += kAhead) {
        const int end = std::min(records.size(), begin + kAhead);
        for (int i = begin; i < end; ++i) {
            Packed& p = packed[i - begin];
            const QsoRecord& record = records.at(i);
            p.band = bandOf(record.textUtf8(Field::Band));
            p.isShort = ShortCallSet::pack(record.textUtf8(Field::Call), p.band, p.words);
            if (p.isShort) {
                p.hash = ShortCallSet::hash(p.words);
                shortCalls.prefetch(p.hash);
            }
        }
        for (int i = begin; i < end; ++i) {
            Packed& p = packed[i - begin];
            bool duplicate = false;
            if (p.isShort) {
                duplicate = shortCalls.add(p.words, p.hash);
            } else {
                const std::string key = ediCallKeyUtf8(records.at(i).textUtf8(Field::Call));
                if (ShortCallSet::pack(key, p.band, p.words)) {
                    duplicate = shortCalls.add(p.words, ShortCallSet::hash(p.words));
                } else {
                    std::string banded;
                    banded.reserve(key.size() + 4);
                    banded.append(reinterpret_cast<const char*>(&p.band), sizeof p.band);
                    banded += key;
                    duplicate = otherCalls.add(banded) > 0;
                }
            }
            marks[static_cast<std::size_t>(i)] = duplicate ? Duplicate : 0;
        }
    }
    return marks;
}
