#pragma once

#include <QString>
#include <QUrl>

// Hands web pages and files to the desktop's default applications.
class Desktop
{
public:
    virtual ~Desktop() = default;

    virtual bool openUrl(const QUrl& url) = 0;
    // Opens a file with the application the desktop associates with it.
    virtual bool openFile(const QString& path) = 0;
};
