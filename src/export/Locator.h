#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// A point on the globe in degrees, north and east positive.
struct GeoPosition
{
    double latitude = 0.0;
    double longitude = 0.0;
};

// Centre of the subsquare of a six-character Maidenhead locator (field letters, square
// digits, subsquare letters, longitude before latitude). The first six characters are read
// by their codes without any check: callers test the locator with isUsableLocator and
// upper-case it first. A shorter text reads its missing characters as code 0.
GeoPosition LocatorToPosition(QStringView locator);

// Great-circle distance in kilometres between the centres of two locators, on a sphere of
// radius 6371 km (the haversine formula). The same in both directions.
double LocatorDistance(QStringView ownLocator, QStringView otherLocator);

// True for exactly six characters: two field letters A to R, two digits, two subsquare
// letters A to X, in either case.
bool isUsableLocator(QStringView locator);

// The locator with its letters a to z in capitals, as the distance needs it.
QString normalizedLocator(QStringView locator);

// The large squares of the globe: 18 x 18 fields of 10 x 10 squares.
inline constexpr int kLargeSquares = 32400;

// Where the large square a locator's first four bytes name lies, 0 to kLargeSquares - 1: two
// field letters A to R (in either case when `anyCase`, else capitals only), two digits. -1 for
// anything else. Lets a count per square be an array instead of a table of texts.
int largeSquarePlace(std::string_view locator, bool anyCase);
