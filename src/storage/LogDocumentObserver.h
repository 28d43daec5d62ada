#pragma once

#include <QString>

// Told when the log's file or its unsaved state changes: the window's title follows them.
class LogDocumentObserver
{
public:
    virtual ~LogDocumentObserver() = default;

    virtual void fileNameChanged(const QString& /*fileName*/) { }
    virtual void modifiedChanged(bool /*modified*/) { }
};
