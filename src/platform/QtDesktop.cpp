/*
 * Passes web addresses and local files to the desktop's own handlers.
 */
#include "QtDesktop.h"

#include <QDesktopServices>

bool QtDesktop::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool QtDesktop::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
