/*
 * Turns a log into one HTML page that carries its own style, script and data. Leaflet::load()
 * reads the library from disk and rejects text that cannot be inlined, jsonData() reduces the
 * station and the records to a JSON object, and html() joins both with the fixed parts from
 * MapPageAssets. Positions and distances are worked out here, and the page's script reads them
 * from the data. No state is kept between calls; html() inlines the Leaflet text it is given, so
 * load() has to come first.
 */
#include "MapPage.h"

#include "AppError.h"
#include "Locator.h"
#include "MapPageAssets.h"
#include "QsoSource.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Returns the whole file decoded as UTF-8. A file that cannot be opened throws with the system's
// error text and the path, so the caller never mistakes it for an empty one.
QString readAsset(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(
            file.errorString() + QStringLiteral(" (the package libjs-leaflet provides it)"), path);
    return QString::fromUtf8(file.readAll());
}

// A locator's place on the map, or nothing when it cannot be placed.
QJsonObject place(const QString& locator)
{
    QJsonObject o;
    o.insert(QStringLiteral("locator"), locator);
    const bool usable = isUsableLocator(locator);
    o.insert(QStringLiteral("usable"), usable);
    // The coordinates exist only for a usable locator, so a reader must test "usable" first. The
    // locator itself goes out as the log has it; only the position uses the normalized form.
    if (usable) {
        const GeoPosition p = LocatorToPosition(normalizedLocator(locator));
        o.insert(QStringLiteral("lat"), p.latitude);
        o.insert(QStringLiteral("lon"), p.longitude);
    }
    return o;
}

} // namespace

MapPage::Leaflet MapPage::Leaflet::load(const QString& folder)
{
    const QDir dir(folder);
    Leaflet leaflet;
    const QString minified = dir.filePath(QStringLiteral("leaflet.min.js"));
    leaflet.script = readAsset(QFile::exists(minified) ? minified : dir.filePath("leaflet.js"));
    leaflet.styleSheet = readAsset(dir.filePath(QStringLiteral("leaflet.css")));
    // Inlined text must not be able to close its own element.
    if (leaflet.script.contains(QStringLiteral("</script"), Qt::CaseInsensitive))
        throw AppError(QStringLiteral("cannot be inlined in a page"), dir.filePath("leaflet.js"));
    if (leaflet.styleSheet.contains(QStringLiteral("</style"), Qt::CaseInsensitive))
        throw AppError(QStringLiteral("cannot be inlined in a page"), dir.filePath("leaflet.css"));
    return leaflet;
}

QByteArray MapPage::jsonData(
    const QString& stationCall, const QString& stationLocator, const QsoSource& records)
{
    QJsonObject station = place(stationLocator);
    station.insert(QStringLiteral("call"), stationCall);
    const bool stationPlaced = isUsableLocator(stationLocator);

    QJsonArray qsos;
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& record = records.at(i);
        const QString locator = record.text(Field::GridSquare);
        QJsonObject qso = place(locator);
        qso.insert(QStringLiteral("n"), i + 1);
        qso.insert(QStringLiteral("call"), record.text(Field::Call));
        qso.insert(QStringLiteral("mode"), record.text(Field::Mode));
        // A distance needs both ends; without one the key is left out, and the popup then shows no
        // distance line.
        if (stationPlaced && isUsableLocator(locator)) {
            const double km
                = LocatorDistance(normalizedLocator(stationLocator), normalizedLocator(locator));
            // Rounds to one decimal: 123.456 becomes 1234.56, then 1235, then 123.5.
            qso.insert(QStringLiteral("km"), std::round(km * 10) / 10);
        }
        qsos.append(qso);
    }
    QJsonObject root;
    root.insert(QStringLiteral("station"), station);
    root.insert(QStringLiteral("qsos"), qsos);

    // These characters can only stand inside JSON strings, where a \u escape means the same.
    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);
    QByteArray safe;
    safe.reserve(json.size());
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<')
            safe += "\\u003c";
        else if (c == '>')
            safe += "\\u003e";
        else if (c == '&')
            safe += "\\u0026";
        else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80'
            && (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            // U+2028 and U+2029 are the bytes E2 80 A8 and E2 80 A9 in UTF-8. Other characters
            // that begin with E2, such as the euro sign (E2 82 AC), are copied byte by byte.
            safe += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            // Skips the second and third byte; the loop's own step passes the first.
            i += 2;
        } else {
            safe += c;
        }
    }
    return safe;
}

QString MapPage::html(const QString& stationCall,
    const QString& stationLocator,
    const QsoSource& records,
    const Leaflet& leaflet)
{
    QString page;
    page += QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Scriblog map</title>\n<style>\n");
    page += leaflet.styleSheet;
    page += QStringLiteral("\n</style>\n<style>\n");
    // The page's own rules follow Leaflet's, so they win where both are equally specific.
    page += QString::fromUtf8(MapPageAssets::styleSheet());
    page += QStringLiteral("\n</style>\n</head>\n<body>\n");
    page += QString::fromUtf8(MapPageAssets::body());
    page += QStringLiteral("\n<script>\n");
    // Leaflet and the JSON element both precede the page's own script, which parses the data and
    // uses Leaflet's L object as soon as it runs.
    page += leaflet.script;
    page += QStringLiteral("\n</script>\n<script type=\"application/json\" id=\"scriblog-log\">");
    page += QString::fromUtf8(jsonData(stationCall, stationLocator, records));
    page += QStringLiteral("</script>\n<script>\n");
    page += QString::fromUtf8(MapPageAssets::script());
    page += QStringLiteral("\n</script>\n</body>\n</html>\n");
    return page;
}
