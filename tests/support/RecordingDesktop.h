#pragma once

#include "Desktop.h"

#include <QStringList>
#include <QUrl>

// Records what the program hands to the desktop instead of opening it.
class RecordingDesktop : public Desktop
{
public:
    bool openUrl(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    bool openFile(const QString& path) override
    {
        files << path;
        return true;
    }

    QList<QUrl> urls;
    QStringList files;
};
