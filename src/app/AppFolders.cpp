/*
 * Works out each folder from what the services name, with fallbacks that depend on whether they
 * name a configuration folder.
 */
#include "AppFolders.h"

#include "AppPaths.h"
#include "MainWindowServices.h"
#include "MapPage.h"

#include <QStandardPaths>

QString AppFolders::documentsFolder() const
{
    return documents.isEmpty() ? AppPaths::documentsFolder() : documents;
}

AppFolders AppFolders::of(const MainWindowServices& services)
{
    AppFolders folders;
    // A given configuration folder also redirects the program and journal fallbacks. With only
    // configFolder set to /tmp/x, the program folder is /tmp/x and the journal /tmp/x/journal.
    const bool ownConfig = services.configFolder.isEmpty();
    folders.config = ownConfig ? AppPaths::configFolder() : services.configFolder;
    folders.program = services.programFolder;
    if (folders.program.isEmpty())
        folders.program = ownConfig ? AppPaths::programFolder() : folders.config;
    folders.journal = services.journalFolder;
    if (folders.journal.isEmpty()) {
        folders.journal = ownConfig
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                + QStringLiteral("/journal")
            : services.configFolder + QStringLiteral("/journal");
    }
    // The cache does not follow a given configuration folder: unless named itself, it stays in the
    // standard location.
    folders.cache = services.cacheFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        : services.cacheFolder;
    folders.leaflet = MapPage::Leaflet::defaultFolder();
    // Needs the config and program folders already settled above.
    folders.templates = AppPaths::templateFolders(folders.config, folders.program);
    folders.documents = services.documentsFolder;
    return folders;
}
