#pragma once

#include "FileDialogs.h"

class FileDialogTitle;

// The window's open and save dialogs: a request without a title of its own takes the title the
// language file gave OpenDialog or SaveDialog.
class TitledFileDialogs : public FileDialogs
{
public:
    TitledFileDialogs(
        FileDialogs& dialogs, const FileDialogTitle& openDialog, const FileDialogTitle& saveDialog);

    std::optional<QString> openFile(const Request& request) override;
    std::optional<QString> saveFile(const Request& request) override;

private:
    FileDialogs& m_dialogs;
    const FileDialogTitle& m_openDialog;
    const FileDialogTitle& m_saveDialog;
};
