#pragma once

#include "ProgramSettings.h"
#include "StationData.h"

#include <QString>

#include <functional>

class Desktop;
class EntryRules;
class WorkingTable;

// What the map command works with.
struct MapCommandServices
{
    WorkingTable& table;
    EntryRules& rules;
    Desktop& desktop;
    std::function<StationData()> station;
    std::function<ProgramSettings()> settings;
    // Where the map page is written; it is replaced each time.
    QString cacheFolder;
    // Where the page's map library is read from.
    QString leafletFolder;
};

// The map of the log (aShowMap). With a map service address in the settings, the log goes to
// that service in the address's query; without one (the default, as no public service is
// known to answer that query) the program writes its own map page and opens it in the browser.
class MapCommand
{
public:
    explicit MapCommand(const MapCommandServices& services);

    void aShowMapExecute();

    // The page the command writes: the cache folder's "map.html".
    QString pagePath() const;

private:
    MapCommandServices m_services;
};
