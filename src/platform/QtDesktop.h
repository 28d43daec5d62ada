/*
 * Desktop service that leaves the choice of application to the system.
 */
#pragma once

#include "Desktop.h"

class QtDesktop : public Desktop
{
public:
    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
};
