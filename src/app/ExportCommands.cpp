#include "ExportCommands.h"

#include "Adif3Writer.h"
#include "AdifWriter.h"
#include "AppError.h"
#include "AppPaths.h"
#include "AtomicFileWriter.h"
#include "CabrilloWriter.h"
#include "Desktop.h"
#include "EdiWriter.h"
#include "EntryRules.h"
#include "ExportFileName.h"
#include "FileDialogs.h"
#include "IniFile.h"
#include "LabelledEdit.h"
#include "QsoDateRange.h"
#include "TExportCBR.h"
#include "TExportEDI.h"
#include "TLngINISupp.h"
#include "TableQsoSource.h"
#include "WorkingTable.h"

#include <QDir>
#include <QFileInfo>

ExportCommands::ExportCommands(const ExportCommandServices& services)
    : m_services(services)
{
}

bool ExportCommands::cancelPendingRecord()
{
    WorkingTable& table = m_services.table;
    // A new record nobody typed into is not part of the log and stays for the next QSO.
    if (table.state() == WorkingTable::State::Insert && !table.isModified())
        return true;
    return !table.isPending() || table.cancel();
}

QString ExportCommands::targetPath(const QString& chosen) const
{
    // Trimming comes first, so a name of nothing but spaces counts as no name.
    const QString name = chosen.trimmed();
    // The name was trimmed first, so one of nothing but spaces counts as no name.
    if (name.isEmpty())
        throw AppError(QStringLiteral("No file name was given"));
    if (QFileInfo(name).isAbsolute())
        return name;
    // Not the program's working folder, which the user never sees.
    const QString documents = m_services.documentsFolder();
    // With the documents folder /home/op/Documents, "june.adi" becomes
    // /home/op/Documents/june.adi, and "logs/june.adi" keeps its subfolder below it. Only when
    // there is no documents folder does the name fall back to the working folder.
    return documents.isEmpty() ? QFileInfo(name).absoluteFilePath()
                               : QDir(documents).absoluteFilePath(name);
}

std::function<bool(const QString&)> ExportCommands::replaceCheck(
    QString (*writerFileName)(const QString&)) const
{
    return [this, writerFileName](const QString& typed) {
        // No name at all is the command's own error, after the dialog has closed.
        if (typed.trimmed().isEmpty())
            return true;
        return m_services.replaceQuestion.mayReplace(writerFileName(targetPath(typed)));
    };
}

ExportDialogContext ExportCommands::dialogContext(const StationData& station,
    const QString& formatPage,
    QString (*writerFileName)(const QString&)) const
{
    return ExportDialogContext { m_services.fileDialogs, m_services.desktop, station,
        m_services.documentsFolder(), formatPage, replaceCheck(writerFileName) };
}

bool ExportCommands::confirmed(ExportDialog& dialog)
{
    // The dialog takes its texts from the language file, which gains its missing keys.
    m_services.translator.addForm(&dialog);
    // The form has to be registered before this call for its texts to be included. When Open
    // reports false the dialog is not shown, and the caller ends as if it had been cancelled.
    if (!m_services.translator.Open())
        return false;
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> ExportCommands::chooseAdifFile(QString (*writerFileName)(const QString&))
{
    FileDialogs::Request request;
    request.filter = QStringLiteral("ADIF files|*.adi");
    request.folder = m_services.documentsFolder();
    request.fileName
        = ExportFileName::proposed(QString(), m_services.station().call, QStringLiteral("adi"));
    const std::optional<QString> chosen = ReplaceQuestion::chooseFile(
        m_services.fileDialogs, request, [this, writerFileName](const QString& name) {
            return m_services.replaceQuestion.mayReplace(writerFileName(targetPath(name)));
        });
    if (!chosen)
        return std::nullopt;
    return writerFileName(targetPath(*chosen));
}

void ExportCommands::aExportADIFExecute()
{
    if (!m_services.rules.ConfirmPendingEdit())
        return;
    WorkingTable& table = m_services.table;
    WorkingTable::ControlsHold hold(table);
    const std::optional<QString> path = chooseAdifFile(&AdifWriter::fileName);
    if (!path)
        return;
    AtomicFileWriter file(*path);
    AdifWriter::write(file, TableQsoSource(table), table.codePage(), table.regionalSettings());
    file.commit();
}

void ExportCommands::aExportADIF3Execute()
{
    if (!m_services.rules.ConfirmPendingEdit())
        return;
    WorkingTable& table = m_services.table;
    WorkingTable::ControlsHold hold(table);
    if (m_services.askContestId) {
        const std::optional<QString> contestId = m_services.askContestId(m_contestId);
        if (!contestId)
            return;
        m_contestId = contestId->trimmed();
    }
    const std::optional<QString> path = chooseAdifFile(&AdifWriter::fileName);
    if (!path)
        return;
    AtomicFileWriter file(*path);
    Adif3Writer::write(file, TableQsoSource(table),
        Adif3Writer::optionsFor(m_services.station(), m_contestId, AppPaths::versionText()));
    file.commit();
}

void ExportCommands::aExportCabrilloExecute()
{
    if (!cancelPendingRecord())
        return;
    WorkingTable& table = m_services.table;
    WorkingTable::ControlsHold hold(table);
    const TableQsoSource records(table);
    const QsoDateRange range = QsoDateRange::of(records);
    const StationData station = m_services.station();

    TExportCBR dialog(
        dialogContext(station, m_services.settings().cabrilloFormatUrl, &CabrilloWriter::fileName),
        m_services.templateFolders, m_services.dialogParent);
    dialog.setDateRange(range.earliest, range.latest);
    dialog.setLog(&records, &table.codePage());
    // The operators and the club stay from one export to the next, as the options dialog
    // keeps its values.
    const std::pair<LabelledEdit*, const char*> kept[]
        = { { dialog.leOperators(), "leOperators_Text" }, { dialog.leClub(), "leClub_Text" } };
    if (m_services.dialogValues) {
        for (const auto& [edit, key] : kept)
            edit->setText(
                m_services.dialogValues->readString(dialog.objectName(), QString::fromLatin1(key)));
    }
    if (!confirmed(dialog))
        return;
    if (m_services.dialogValues) {
        for (const auto& [edit, key] : kept)
            m_services.dialogValues->writeString(
                dialog.objectName(), QString::fromLatin1(key), edit->text().trimmed());
    }

    const CabrilloOptions options = dialog.options();
    // Named after the shipped templates' folder, the last one listed.
    if (options.templatePath.isEmpty())
        throw AppError(QStringLiteral("No QSO line template was chosen"),
            m_services.templateFolders.isEmpty() ? QString() : m_services.templateFolders.last());
    const QString path = CabrilloWriter::fileName(targetPath(dialog.fileName()));
    // A template that cannot be read ends the export before the file is begun.
    const CabrilloTemplate mapping = CabrilloTemplate::load(options.templatePath, table.codePage());
    // The contest chosen here is the one an ADIF 3 file of the same log is proposed for.
    if (const QString adifId = Adif3Writer::contestIdOf(mapping.rules(), records, station);
        !adifId.isEmpty())
        m_contestId = adifId;
    AtomicFileWriter file(path);
    // The rules of the same template, applied to the same log, as the dialog showed them.
    CabrilloWriter::write(
        file, records, table.codePage(), station, options, mapping, dialog.facts());
    file.commit();
    if (options.openFileAfterExport)
        m_services.desktop.openFile(path);
}

void ExportCommands::aExportEDIExecute()
{
    if (!cancelPendingRecord())
        return;
    WorkingTable& table = m_services.table;
    WorkingTable::ControlsHold hold(table);
    const TableQsoSource records(table);
    const QsoDateRange range = QsoDateRange::of(records);
    const StationData station = m_services.station();
    // The checks come before the dialog: a log they refuse is not worth its questions.
    const EdiStatistics statistics
        = EdiStatistics::of(records, station.locator, m_services.rules.messages());

    ExportDialogContext context
        = dialogContext(station, m_services.settings().ediFormatUrl, &EdiWriter::fileName);
    // Every band's file is asked about before it is replaced.
    context.mayWriteFile = [this, &statistics](const QString& typed) {
        if (typed.trimmed().isEmpty())
            return true;
        for (const QString& path : EdiWriter::bandFileNames(targetPath(typed), statistics)) {
            if (!m_services.replaceQuestion.mayReplace(path))
                return false;
        }
        return true;
    };
    context.settings = m_services.dialogValues;
    TExportEDI dialog(context, m_services.dialogParent);
    dialog.setDateRange(range.earliest.date(), range.latest.date());
    QStringList bands;
    for (const EdiBand& band : statistics.bands) {
        if (band.qsoCount > 0)
            bands << band.label;
    }
    dialog.setBands(bands);
    if (!confirmed(dialog))
        return;

    dialog.storeKeptValues();
    EdiOptions options = dialog.options();
    const QStringList paths = EdiWriter::bandFileNames(targetPath(dialog.fileName()), statistics);
    // What a robot would refuse is asked about before anything is written.
    StationData written = station;
    switch (EdiWriter::warnings(station, options)
                .ask(m_services.rules.prompts(), m_services.rules.messages())) {
    case ExportWarnings::Choice::Stop:
        return;
    case ExportWarnings::Choice::Ascii:
        EdiWriter::transliterate(written, options);
        break;
    case ExportWarnings::Choice::AsTyped:
        break;
    }
    EdiWriter::writeBandFiles(
        paths, records, table.codePage(), table.regionalSettings(), written, options, statistics);
    if (options.openFileAfterExport) {
        for (const QString& path : paths)
            m_services.desktop.openFile(path);
    }
}
