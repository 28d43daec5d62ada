/*
 * Turns locators into positions, distances and large-square numbers by arithmetic on their
 * character codes. LocatorDistance() gets both of its points from LocatorToPosition(), which
 * checks nothing, so isUsableLocator() and normalizedLocator() belong before it.
 * largeSquarePlace() stands apart: it reads bytes and does its own checking.
 */
#include "Locator.h"

#include <cmath>

namespace {

// Worked in the widest floating type the platform has, then stored as double, so that the
// published distances (KO50AA-KO51AA 111.19 km) come out to the last digit.
using Wide = long double;
constexpr Wide kPi = 3.141592653589793238462643383279502884L;
constexpr Wide kEarthRadiusKm = 6371;

int code(QStringView text, qsizetype i) { return i < text.size() ? text[i].unicode() : 0; }

Wide radians(Wide degrees) { return degrees * kPi / 180; }

// Touches only a to z. A Unicode upper-casing would also turn some foreign letters, such as the
// dotless i, into Latin capitals and let them pass the range tests.
char16_t asciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? static_cast<char16_t>(u - (u'a' - u'A')) : u;
}

bool inRange(QChar c, char16_t low, char16_t high)
{
    const char16_t u = asciiUpper(c);
    return u >= low && u <= high;
}

} // namespace

GeoPosition LocatorToPosition(QStringView locator)
{
    // Still counted from the south pole and the date line, in whole degrees: KO50AA gives 14 * 10
    // + 0 = 140 and 10 * 20 + 5 * 2 = 210.
    const int latitudeDegrees = (code(locator, 1) - 'A') * 10 + (code(locator, 3) - '0');
    const int longitudeDegrees = (code(locator, 0) - 'A') * 20 + (code(locator, 2) - '0') * 2;
    GeoPosition p;
    // A subsquare is 1/24 degree high and 1/12 degree wide; the added half moves from its corner
    // to its centre. KO50AA ends at about 50.021 north, 30.042 east.
    p.latitude = static_cast<double>(
        latitudeDegrees + (static_cast<Wide>(code(locator, 5) - 'A') + 0.5L) / 24 - 90);
    p.longitude = static_cast<double>(
        longitudeDegrees + (static_cast<Wide>(code(locator, 4) - 'A') + 0.5L) / 12 - 180);
    return p;
}

double LocatorDistance(QStringView ownLocator, QStringView otherLocator)
{
    const GeoPosition a = LocatorToPosition(ownLocator);
    const GeoPosition b = LocatorToPosition(otherLocator);
    // The casts to double here and below round the intermediate values, so dropping one can change
    // the last digits of a distance.
    const auto dLat = static_cast<double>(radians(static_cast<Wide>(b.latitude) - a.latitude));
    const auto dLon = static_cast<double>(radians(static_cast<Wide>(b.longitude) - a.longitude));
    const Wide sinLat = std::sin(static_cast<Wide>(dLat) / 2);
    const Wide sinLon = std::sin(static_cast<Wide>(dLon) / 2);
    const Wide latitudePart = sinLat * sinLat;
    const Wide longitudePart
        = std::cos(radians(a.latitude)) * std::cos(radians(b.latitude)) * sinLon * sinLon;
    const auto h = static_cast<double>(latitudePart + longitudePart);
    const auto c = static_cast<double>(
        2 * std::atan2(std::sqrt(static_cast<Wide>(h)), std::sqrt(1 - static_cast<Wide>(h))));
    return static_cast<double>(kEarthRadiusKm * c);
}

bool isUsableLocator(QStringView locator)
{
    // Must come first, as the tests below index six characters.
    if (locator.size() != 6)
        return false;
    return inRange(locator[0], u'A', u'R') && inRange(locator[1], u'A', u'R')
        && inRange(locator[2], u'0', u'9') && inRange(locator[3], u'0', u'9')
        && inRange(locator[4], u'A', u'X') && inRange(locator[5], u'A', u'X');
}

QString normalizedLocator(QStringView locator)
{
    QString upper(locator.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < locator.size(); ++i)
        upper[i] = QChar(asciiUpper(locator[i]));
    return upper;
}

int largeSquarePlace(std::string_view locator, bool anyCase)
{
    if (locator.size() < 4)
        return -1;
    const auto field = [anyCase](char c) {
        if (anyCase && c >= 'a' && c <= 'r')
            return c - 'a';
        return c >= 'A' && c <= 'R' ? c - 'A' : -1;
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
    const int longitude = field(locator[0]);
    const int latitude = field(locator[1]);
    const int tens = digit(locator[2]);
    const int ones = digit(locator[3]);
    if (longitude < 0 || latitude < 0 || tens < 0 || ones < 0)
        return -1;
    // KO50 gives ((10 * 18 + 14) * 10 + 5) * 10 + 0 = 19450, and the last square, RR99, gives
    // 32399.
    return ((longitude * 18 + latitude) * 10 + tens) * 10 + ones;
}
