/*
 * Hands open and save requests on to another FileDialogs, filling an empty title in a copy, so the
 * caller's request stays as it was.
 */
#include "TitledFileDialogs.h"

#include "FileDialogTitle.h"

namespace {

FileDialogs::Request titled(FileDialogs::Request request, const FileDialogTitle& dialog)
{
    // Reads the title anew for each request, so a title changed later is picked up.
    if (request.title.isEmpty())
        request.title = dialog.title();
    return request;
}

} // namespace

TitledFileDialogs::TitledFileDialogs(
    FileDialogs& dialogs, const FileDialogTitle& openDialog, const FileDialogTitle& saveDialog)
    : m_dialogs(dialogs)
    , m_openDialog(openDialog)
    , m_saveDialog(saveDialog)
{
}

std::optional<QString> TitledFileDialogs::openFile(const Request& request)
{
    return m_dialogs.openFile(titled(request, m_openDialog));
}

std::optional<QString> TitledFileDialogs::saveFile(const Request& request)
{
    return m_dialogs.saveFile(titled(request, m_saveDialog));
}
