#pragma once

#include "ProgramSettings.h"
#include "ReplaceQuestion.h"
#include "StationData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Desktop;
class EntryRules;
class ExportDialog;
struct ExportDialogContext;
class FileDialogs;
class IniFile;
class QWidget;
class TLngINISupp;
class WorkingTable;

// What the export commands work with: the log and its rules, the desktop's dialogs and
// applications, the translator for their own dialogs, and the station data and addresses as
// they stand when a command runs.
struct ExportCommandServices
{
    WorkingTable& table;
    EntryRules& rules;
    FileDialogs& fileDialogs;
    Desktop& desktop;
    TLngINISupp& translator;
    // The window the dialogs are centred on.
    QWidget* dialogParent = nullptr;
    std::function<StationData()> station;
    std::function<ProgramSettings()> settings;
    // Where the Cabrillo templates are listed from, in order.
    QStringList templateFolders;
    // The user's documents folder, where the files are proposed; empty when there is none.
    std::function<QString()> documentsFolder;
    // Asked before an export replaces a file that exists.
    ReplaceQuestion replaceQuestion;
    // Where the dialogs keep the values that stay from one export to the next; none: nothing
    // is kept.
    IniFile* dialogValues = nullptr;
    // Asks for the CONTEST_ID of an ADIF 3 file, starting from the value given: the id, or
    // nothing when the user cancels.
    std::function<std::optional<QString>(const QString&)> askContestId = {};
};

// File > Export: ADIF, ADIF 3, Cabrillo and EDI. Each command settles the record being typed, asks
// for what it needs, and writes the whole log through the atomic writer, so that a failure
// leaves no file behind. A file that exists is replaced only after the replace question; a No
// goes back to the save dialog or the export dialog, with the name kept. Failures are thrown
// (AppError) for the window's command runner to show; a refused question or a cancelled dialog ends
// the command without a word.
class ExportCommands
{
public:
    explicit ExportCommands(const ExportCommandServices& services);

    void aExportADIFExecute();
    // ADIF 3.1.4 for logbook services and other loggers: asks once for the CONTEST_ID, then
    // for the file.
    void aExportADIF3Execute();
    void aExportCabrilloExecute();
    void aExportEDIExecute();

private:
    // Cancels a record still being typed under the cancel rule; false when the user wants to
    // keep it.
    bool cancelPendingRecord();
    // The chosen name as the file to write: a name without a folder is taken to be in the
    // documents folder. Throws when no name was given.
    QString targetPath(const QString& chosen) const;
    // The export dialog's check of the name typed before it closes with OK: the replace
    // question about the file the writer would write (writerFileName adds its extension).
    std::function<bool(const QString&)> replaceCheck(
        QString (*writerFileName)(const QString&)) const;
    ExportDialogContext dialogContext(const StationData& station,
        const QString& formatPage,
        QString (*writerFileName)(const QString&)) const;
    // Translates the dialog and shows it; true when the user confirmed it with OK.
    bool confirmed(ExportDialog& dialog);
    // The save dialog of the ADIF exports, with the replace question; nothing when cancelled.
    std::optional<QString> chooseAdifFile(QString (*writerFileName)(const QString&));

    ExportCommandServices m_services;
    // Proposed for the next ADIF 3 file: the CONTEST_ID given last in this run, or the one of
    // the template the last Cabrillo export used, whichever came later.
    QString m_contestId;
};
