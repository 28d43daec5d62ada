#pragma once

#include <QString>

#include <optional>

// Open and save dialogs. A filter is written as "description|pattern". A save dialog does not
// ask about a file that exists: the program adds the extension after it closes and asks then
// (ReplaceQuestion).
class FileDialogs
{
public:
    struct Request
    {
        QString filter; // "CSV files|*.csv"
        QString folder; // initial folder, empty for the dialog's own choice
        QString fileName; // proposed name (save only)
        QString title; // empty for the dialog's default title
    };

    virtual ~FileDialogs() = default;

    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> openFile(const Request& request) = 0;
    virtual std::optional<QString> saveFile(const Request& request) = 0;
};
