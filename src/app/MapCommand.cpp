/*
 * Shows the log on a map, either by handing a query address to the configured service or by
 * writing a page of its own and opening that file; both ways use the same station and record data.
 */
#include "MapCommand.h"

#include "AtomicFileWriter.h"
#include "Desktop.h"
#include "EntryRules.h"
#include "MapLink.h"
#include "MapPage.h"
#include "TableQsoSource.h"
#include "WorkingTable.h"

#include <QDir>
#include <QUrl>

MapCommand::MapCommand(const MapCommandServices& services)
    : m_services(services)
{
}

QString MapCommand::pagePath() const
{
    return QDir(m_services.cacheFolder).filePath(QStringLiteral("map.html"));
}

void MapCommand::aShowMapExecute()
{
    // A refused edit ends the command here, before the table's cursor is moved.
    if (!m_services.rules.ConfirmPendingEdit())
        return;
    WorkingTable& table = m_services.table;
    const StationData station = m_services.station();
    const TableQsoSource records(table);
    {
        WorkingTable::ControlsHold hold(table);
        // The log is walked to its end; the cursor stays on the last record.
        table.last();
    }
    // Blanks around the address are trimmed, so a setting of nothing but spaces counts as no
    // service.
    const QString service = m_services.settings().mapUrl.trimmed();
    if (!service.isEmpty()) {
        m_services.desktop.openUrl(
            MapLink::url(service, MapLink::query(station.call, station.locator, records)));
        return;
    }
    const QString page = MapPage::html(
        station.call, station.locator, records, MapPage::Leaflet::load(m_services.leafletFolder));
    const QString path = pagePath();
    AtomicFileWriter::writeFile(path, page.toUtf8());
    m_services.desktop.openFile(path);
}
