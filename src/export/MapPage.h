#pragma once

#include <QByteArray>
#include <QString>

class QsoSource;

// A map of the log as one self-contained HTML page: the station's square, every QSO with a
// usable locator as a marker at its subsquare centre (coloured by mode, with call, locator,
// mode and distance in its popup) and a great-circle line from the station, the Maidenhead
// field and square grid with labels, and a list of the QSOs that have no usable locator.
// Map tiles come from OpenStreetMap when the browser is online; the grid, markers and lines
// need no network. The log enters the page only as JSON data, never as markup or script.
class MapPage
{
public:
    // The Leaflet library the page inlines, so that it needs no server.
    struct Leaflet
    {
        QString script;
        QString styleSheet;

        // Debian's libjs-leaflet installs it here.
        static QString defaultFolder() { return QStringLiteral("/usr/share/javascript/leaflet"); }
        // Reads leaflet.min.js (or leaflet.js) and leaflet.css; throws AppError naming the file
        // that is missing or unfit to be inlined.
        static Leaflet load(const QString& folder = defaultFolder());
    };

    // The station and the log as JSON, with "<", ">", "&", U+2028 and U+2029 written as
    // \u escapes so that nothing in it can end the script element that holds it.
    static QByteArray jsonData(
        const QString& stationCall, const QString& stationLocator, const QsoSource& records);

    static QString html(const QString& stationCall,
        const QString& stationLocator,
        const QsoSource& records,
        const Leaflet& leaflet);
};
