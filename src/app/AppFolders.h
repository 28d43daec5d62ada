#pragma once

#include <QString>
#include <QStringList>

struct MainWindowServices;

// The folders the program works in, chosen once at start: those the services name, the
// program's own for the rest.
struct AppFolders
{
    // The settings file and the language files written by the user.
    QString config;
    // The language files and Cabrillo templates that come with the program.
    QString program;
    QString journal;
    // Where the map page is written.
    QString cache;
    // Where the map page's library is read from.
    QString leaflet;
    // Where the Cabrillo templates are listed from, in order.
    QStringList templates;
    // The user's documents folder as the services name it; empty for the desktop's own, which
    // is asked each time (documentsFolder()).
    QString documents;

    QString documentsFolder() const;

    static AppFolders of(const MainWindowServices& services);
};
