/*
 * Carries out one ConvertRequest: reads the settings, opens the log, runs the command asked for
 * and gives the exit status. run() keeps that order, because the log needs the language from the
 * settings, and the commands work on what both steps leave in the members. The exports write new
 * files from the log's records, while import and fill-times change the log itself and save it.
 * Trouble travels as exceptions, which run() turns into a line on the error stream and a status.
 */
#include "Converter.h"

#include "Adif3Writer.h"
#include "AdifImport.h"
#include "AdifWriter.h"
#include "AppError.h"
#include "AppPaths.h"
#include "AppStorage.h"
#include "AtomicFileWriter.h"
#include "CabrilloHeader.h"
#include "CabrilloWriter.h"
#include "CodePage.h"
#include "ConvertArguments.h"
#include "EdiWriter.h"
#include "ExportFileName.h"
#include "FormStore.h"
#include "IniFile.h"
#include "LanguageMessages.h"
#include "LogCheck.h"
#include "LogDocument.h"
#include "ProgramSettings.h"
#include "QsoDateRange.h"
#include "StationSettings.h"
#include "TableQsoSource.h"
#include "TimeFill.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// Takes the regional settings from the locale once, so that the log, the exports and the check all
// work with the same ones. The settings file and the log are read later, by run().
Converter::Converter(const ConvertRequest& request, QTextStream& out, QTextStream& err)
    : m_request(request)
    , m_out(out)
    , m_err(err)
    , m_regional(RegionalSettings::fromLocale())
{
}

// Defined here, where LogDocument and LanguageMessages are complete types, as deleting them
// through their smart pointers requires.
Converter::~Converter() = default;

// UsageError is itself a std::exception, so its handler has to stay above the general one; below
// it, a wrong command line would give kBadInput. The commands throw UsageError too, for example
// for an unknown template, so kBadUsage can come after the log was opened.
int Converter::run()
{
    try {
        readSettings();
        openLog();
        return execute();
    } catch (const UsageError& e) {
        m_err << e.message() << Qt::endl;
        return kBadUsage;
    } catch (const AppError& e) {
        m_err << errorLine(e) << Qt::endl;
        return kBadInput;
    } catch (const std::exception& e) {
        // Such an exception names no file, so the log's name is put in front of its text.
        m_err << QFileInfo(m_request.logPath).fileName() << ": " << QString::fromUtf8(e.what())
              << Qt::endl;
        return kBadInput;
    }
}

// An error that carries no file is taken to be about the log: its reason and line number are kept
// and the log's path is filled in.
QString Converter::errorLine(const AppError& error) const
{
    if (!error.file().isEmpty())
        return formatAppError(error);
    return formatAppError(AppError(error.reason(), m_request.logPath, error.line()));
}

void Converter::readSettings()
{
    if (m_request.iniPath.isEmpty()) {
        // Where the window finds it: beside the program, or in the user's folder when the
        // program is installed or its folder cannot be written.
        m_settings = AppStorage::open();
    } else {
        // Tested first so that a mistyped path gets its own message, apart from a file that exists
        // but cannot be read.
        if (!QFileInfo(m_request.iniPath).isFile())
            throw AppError(QStringLiteral("No such settings file"), m_request.iniPath);
        m_settings = AppStorage::openFile(m_request.iniPath, QString());
        if (!m_settings->wasRead())
            throw AppError(QStringLiteral("The settings file cannot be read"), m_request.iniPath);
    }
    // A problem with the code page is only a warning, and the run goes on.
    if (const QString problem = AppStorage::codePageProblem(*m_settings); !problem.isEmpty())
        m_err << "warning: " << problem << Qt::endl;

    // The file is read first and the command line laid over it. Call and locator are optionals, so
    // an option given with an empty value also replaces the stored one. The settings file is not
    // changed by this.
    m_station = StationSettings::read(*m_settings);
    if (m_request.call)
        m_station.call = *m_request.call;
    if (m_request.locator)
        m_station.locator = *m_request.locator;
}

// Needs m_settings, which readSettings() has filled. The messages are made before the document
// because open() takes them, and the later steps share them.
void Converter::openLog()
{
    m_messages = std::make_unique<LanguageMessages>(AppPaths::programFolder(),
        AppPaths::configFolder(), ProgramSettings::read(*m_settings).language);
    m_document = std::make_unique<LogDocument>(CodePage::system(), m_regional);
    const LogDocument::OpenReport report = m_document->open(m_request.logPath, *m_messages);
    // Characters lost in reading do not stop the run; the user is told and the command works with
    // what was read.
    if (report.valuesWithLostCharacters > 0) {
        m_err << "warning: "
              << formatAppError(m_document->lostCharactersWarning(report, m_request.logPath))
              << Qt::endl;
    }
}

int Converter::execute()
{
    // The exports and the check read the log through this source. import() and fillTimes() work on
    // m_document directly, because they change it.
    const TableQsoSource records(m_document->table());
    switch (m_request.command) {
    case ConvertRequest::Command::Adif:
        writeAdif(records);
        break;
    case ConvertRequest::Command::Cabrillo:
        writeCabrillo(records);
        break;
    case ConvertRequest::Command::Edi:
        writeEdi(records);
        break;
    case ConvertRequest::Command::Check:
        // check and import choose their own status. The other commands report failure by throwing,
        // so coming back from them means kDone.
        return check(records);
    case ConvertRequest::Command::Import:
        return import();
    case ConvertRequest::Command::FillTimes:
        fillTimes();
        break;
    }
    return kDone;
}

// Both branches give an absolute path, so that the callers can compare the result with the log's
// own path and tell saving in place from writing another file.
QString Converter::logOutputPath() const
{
    if (m_request.output.isEmpty())
        return QFileInfo(m_request.logPath).absoluteFilePath();
    return QFileInfo(ExportFileName::withDefaultExtension(m_request.output, QStringLiteral("csv")))
        .absoluteFilePath();
}

void Converter::writeLog(const QString& path)
{
    // The log's own file is rewritten in place, as the window's Save does; any other file
    // that exists is kept under --no-clobber.
    if (path != QFileInfo(m_request.logPath).absoluteFilePath())
        refuseToClobber(path);
    m_document->save(path);
    reportWritten(path, m_document->table().recordCount());
}

// Plans first, prints the plan, then applies and saves it. The order matters: the lines compare
// the planned dates with those in the table, and after apply() there would be no difference left
// to show.
void Converter::fillTimes()
{
    using Reason = TimeFill::LeftRun::Reason;
    const QString log = QFileInfo(m_request.logPath).fileName();
    const TimeFill::Plan plan = TimeFill::plan(m_document->table());
    for (const TimeFill::Entry& entry : plan.entries) {
        const std::optional<DateTime> date
            = m_document->table().record(entry.record).dateTime(Field::Date);
        // Records are counted from 0 in the plan and from 1 in the messages, so entry.record 4 is
        // shown as record 5.
        QString line = QStringLiteral("%1, record %2: time %3")
                           .arg(log)
                           .arg(entry.record + 1)
                           .arg(entry.time.toString(QStringLiteral("HH:mm")));
        // The date is named only when filling changes it. If a record dated 2024-05-04 is planned
        // for 00:05 on 2024-05-05, the line ends in ", date 2024-05-05"; with the same date it
        // ends after the time.
        if (entry.date && (!date || date->date() != *entry.date))
            line += QStringLiteral(", date ") + entry.date->toString(QStringLiteral("yyyy-MM-dd"));
        m_out << line << '\n';
    }
    for (const TimeFill::LeftRun& run : plan.left) {
        // A run includes both its ends: first 2 and last 4 is shown as "records 3 to 5", and first
        // and last 2 as "record 3".
        const QString records = run.first == run.last
            ? QStringLiteral("record %1").arg(run.first + 1)
            : QStringLiteral("records %1 to %2").arg(run.first + 1).arg(run.last + 1);
        const char* why = "";
        switch (run.reason) {
        case Reason::BeforeFirstTime:
            why = "no written time before";
            break;
        case Reason::AfterLastTime:
            why = "no written time after";
            break;
        case Reason::TimeGoesBack:
            why = "the time after is earlier than the one before";
            break;
        case Reason::TimeUnreadable:
            why = "a time next to it cannot be read";
            break;
        }
        m_out << log << ", " << records << ": left without a time (" << why << ")\n";
    }
    // With nothing to fill no file is written, not even one named by -o. This is no failure, and
    // execute() still gives kDone.
    if (plan.entries.empty()) {
        m_out << log << ": no unwritten time can be filled; nothing written" << Qt::endl;
        return;
    }
    m_out << log << ": " << plan.entries.size() << " time(s) filled" << Qt::endl;
    TimeFill::apply(m_document->table(), plan);
    writeLog(logOutputPath());
}

// The path an export starts from: the -o name, or else one made from the station call. It uses
// m_station, so --call also changes the default name. A missing call is a usage error only when -o
// is missing too.
QString Converter::outputPath(const QString& extension) const
{
    QString chosen = m_request.output;
    if (chosen.isEmpty()) {
        if (m_station.call.isEmpty()) {
            throw UsageError(QStringLiteral("scriblog-convert: the station has no call to name "
                                            "the file after; give -o FILE or --call CALL"));
        }
        chosen = ExportFileName::proposed(QString(), m_station.call, extension);
    }
    return QFileInfo(ExportFileName::withDefaultExtension(chosen, extension)).absoluteFilePath();
}

void Converter::refuseToClobber(const QString& path) const
{
    const QFileInfo target(path);
    // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
    // well; otherwise --no-clobber would let such a link through.
    if (m_request.noClobber && (target.exists() || target.isSymLink()))
        throw AppError(QStringLiteral("The file exists and --no-clobber keeps it"), path);
}

void Converter::reportWritten(const QString& path, int records)
{
    // The path arrives absolute and is shown as seen from the current folder: /home/op/out/a.adi
    // becomes out/a.adi when the program runs in /home/op.
    m_out << QStringLiteral("%1: %2 QSO(s) written to %3")
                 .arg(QFileInfo(m_request.logPath).fileName())
                 .arg(records)
                 .arg(QDir::current().relativeFilePath(path))
          << Qt::endl;
}

void Converter::writeAdif(const QsoSource& records)
{
    const QString path = AdifWriter::fileName(outputPath(QStringLiteral("adi")));
    // The contest given, else the one the template names, as the window proposes it; a
    // template that cannot be read ends the export before the file is begun.
    QString contestId = m_request.contestId;
    // The template is read only to find a contest id, so one given with --contest-id makes that
    // needless.
    if (m_request.adif3 && contestId.isEmpty() && !m_request.templateName.isEmpty()) {
        const CabrilloTemplate mapping
            = CabrilloTemplate::load(templatePath(), m_document->codePage());
        contestId = Adif3Writer::contestIdOf(mapping.rules(), records, m_station);
    }
    refuseToClobber(path);
    AtomicFileWriter file(path);
    if (m_request.adif3) {
        Adif3Writer::write(
            file, records, Adif3Writer::optionsFor(m_station, contestId, AppPaths::versionText()));
    } else {
        // ADIF 2 is written with the log's code page and the regional settings; the ADIF 3 writer
        // above is given neither.
        AdifWriter::write(file, records, m_document->codePage(), m_regional);
    }
    // Reached only when the writer has not thrown, so a half-written export is never committed,
    // and the report below names a finished file.
    file.commit();
    reportWritten(path, records.size());
}

QString Converter::templatePath() const
{
    const QString name = m_request.templateName;
    // A slash makes the name a path: "./mine.txt" is used as it stands, from the current folder,
    // while "mine.txt" is looked for in the template folders.
    if (name.contains(u'/'))
        return name;
    // A name is an entry of the folders the window lists, with or without its ".txt"; the
    // user's own folder comes first, as in the window's list.
    const QStringList folders
        = AppPaths::templateFolders(AppPaths::configFolder(), AppPaths::programFolder());
    // Collected for the error message alone. A lookup that succeeds returns from inside the loop
    // and the names are dropped.
    QStringList entries;
    for (const QDir folder : folders) {
        // The name as typed is tried before the one with ".txt", and both in one folder before the
        // next folder is looked at.
        for (const QString& candidate : { name, name + QStringLiteral(".txt") }) {
            if (QFileInfo(folder.filePath(candidate)).isFile())
                return folder.filePath(candidate);
        }
        for (const QString& entry : folder.entryList(QDir::Files, QDir::Name)) {
            // A file present in both folders is listed once.
            if (!entries.contains(entry))
                entries << entry;
        }
    }
    entries.sort(Qt::CaseInsensitive);
    QStringList shown;
    for (const QString& folder : folders)
        shown << QDir(folder).path();
    throw UsageError(
        QStringLiteral("scriblog-convert: --template: no template '%1' in %2; %3 %4")
            .arg(name, shown.join(QStringLiteral(" or ")),
                folders.size() == 1 ? QStringLiteral("it holds") : QStringLiteral("they hold"),
                entries.isEmpty() ? QStringLiteral("none") : entries.join(u", ")));
}

// Whatever can refuse the export comes before the writer: the template's name, an existing file,
// the template's content, then the values. The two ends of the range are filled in separately, so
// --from alone still ends at the last QSO.
void Converter::writeCabrillo(const QsoSource& records)
{
    const QsoDateRange range = QsoDateRange::of(records);
    CabrilloOptions options = m_request.cabrillo;
    options.templatePath = templatePath();
    options.begin = m_request.from.value_or(range.earliest);
    options.end = m_request.to.value_or(range.latest);
    options.equipment = m_request.soapbox.value_or(m_station.equipment);
    options.openFileAfterExport = false;

    const QString path = CabrilloWriter::fileName(outputPath(QStringLiteral("cbr")));
    refuseToClobber(path);
    // A template that cannot be read ends the export before the file is begun.
    const CabrilloTemplate mapping
        = CabrilloTemplate::load(options.templatePath, m_document->codePage());
    // A field line that does not read is the template's fault, told before any missing value;
    // an empty log never reads the fields.
    if (records.size() > 0)
        mapping.columns();
    // Needs the template's rules, so it follows the load. The value check and the writer get the
    // same facts, so what was checked is what is written.
    const CabrilloLogFacts facts = CabrilloLogFacts::of(records, mapping.rules(), m_station);
    // As the dialog proposes it.
    if (!m_request.contestGiven)
        options.contestName = facts.contestId;
    // Comes after the contest name is settled, because the check looks for lacking values and must
    // see the id the template supplied.
    checkCabrilloValues(options, mapping, facts);
    AtomicFileWriter file(path);
    CabrilloWriter::write(
        file, records, m_document->codePage(), m_station, options, mapping, facts);
    file.commit();
    reportWritten(path, records.size());
}

// Throws UsageError for the first value the contest does not take, and after that for all lacking
// values together. Option values were already compared with the general lists in parse(); here the
// template's own rules decide.
void Converter::checkCabrilloValues(const CabrilloOptions& options,
    const CabrilloTemplate& mapping,
    const CabrilloLogFacts& facts) const
{
    const CabrilloRules& rules = mapping.rules();
    const QString name = QFileInfo(mapping.fileName()).fileName();
    // Turns a Cabrillo tag into the option that sets it, so that messages speak of what the user
    // can type: CATEGORY-BAND gives --category-band, and CALLSIGN gives --call through the table.
    const auto optionOf = [](const QString& tag) {
        static const QHash<QString, QString> options { { "CONTEST", "--contest" },
            { "LOCATION", "--location" }, { "CLAIMED-SCORE", "--claimed-score" },
            { "OPERATORS", "--operators" }, { "CLUB", "--club" }, { "CALLSIGN", "--call" },
            { "GRID-LOCATOR", "--locator" } };
        if (tag.startsWith(u"CATEGORY-"))
            return QStringLiteral("--") + tag.toLower();
        // The station's own data, which only the settings file holds.
        return options.value(tag, tag + QStringLiteral(" (the station data of the settings)"));
    };
    // The dialog offers only these; the file must not say what the window cannot.
    if (rules.location() == CabrilloRules::Location::None && !options.location.isEmpty()) {
        throw UsageError(QStringLiteral("scriblog-convert: --location: the contest of %1 has no "
                                        "LOCATION (see scriblog-convert cabrillo --help)")
                             .arg(name));
    }
    for (const QString& tag : CabrilloRules::categoryTags()) {
        // An empty category is passed over here; if the contest needs it, it turns up among the
        // lacking values below.
        const QString value = options.category(tag);
        const QStringList allowed = rules.allowed(tag);
        if (!value.isEmpty() && !allowed.contains(value)) {
            throw UsageError(QStringLiteral("scriblog-convert: %1: the contest of %2 does not "
                                            "take '%3'; it takes %4")
                                 .arg(optionOf(tag), name, value, allowed.join(u", ")));
        }
    }
    // Gathered before throwing, so that one run names everything that has to be added.
    QStringList lacking;
    for (const QString& tag : CabrilloHeader::missing(m_station, options, rules, facts))
        lacking << optionOf(tag);
    if (!lacking.isEmpty()) {
        throw UsageError(QStringLiteral("scriblog-convert: the contest of %1 needs %2 (see "
                                        "scriblog-convert cabrillo --help)")
                             .arg(name, lacking.join(u", ")));
    }
}

void Converter::writeEdi(const QsoSource& records)
{
    const QsoDateRange range = QsoDateRange::of(records);
    EdiOptions options = m_request.edi;
    // What the dialog keeps between exports, where the command line gives nothing else.
    EdiOptions kept;
    // Reads the texts the export dialog stored. Each property writes through a pointer into kept,
    // so kept has to outlive the store; the lambdas copy that pointer, because the variable itself
    // ends with each round.
    FormStore store(*m_settings, QStringLiteral("ExportEDI"), nullptr, 0);
    for (const auto& [name, field] : EdiOptions::keptTexts()) {
        QString* value = &(kept.*field);
        store.addProperty(StoredProperty::textProperty(
            QString::fromLatin1(name) + QStringLiteral(".Text"), [value] { return *value; },
            [value](const QString& text) { *value = text; }));
    }
    // Fills kept through the setters, so all properties have to be added before this call.
    store.RestoreFormPlacement();
    // The command line wins over the stored text, and only an empty field is filled. "--power="
    // therefore counts as not given and takes the stored power.
    for (const auto& [name, field] : EdiOptions::keptTexts()) {
        if ((options.*field).isEmpty())
            options.*field = kept.*field;
    }
    options.begin = m_request.from ? m_request.from->date() : range.earliest.date();
    options.end = m_request.to ? m_request.to->date() : range.latest.date();
    options.openFileAfterExport = false;

    const QString chosen = outputPath(QStringLiteral("edi"));
    // The checks come first: a log they refuse leaves nothing behind, not even a folder.
    const EdiStatistics statistics = EdiStatistics::of(records, m_station.locator, *m_messages);
    // One path for each band, in the order of statistics.bands; the report at the end pairs the
    // two by index.
    const QStringList paths = EdiWriter::bandFileNames(chosen, statistics);
    // All paths are tested before the first file is written, so an existing file for the second
    // band does not leave the first band's file behind.
    for (const QString& path : paths)
        refuseToClobber(path);
    // What the window asks about is told here, and the export goes on.
    for (const QString& line : EdiWriter::warnings(m_station, options).lines(*m_messages))
        m_err << "warning: " << line << Qt::endl;
    // transliterate() changes what it is given, so it works on a copy and m_station keeps its
    // letters. The warnings above have already been made from the unchanged texts.
    StationData written = m_station;
    if (m_request.ascii)
        EdiWriter::transliterate(written, options);
    EdiWriter::writeBandFiles(
        paths, records, m_document->codePage(), m_regional, written, options, statistics);
    for (std::size_t band = 0; band < statistics.bands.size(); ++band)
        reportWritten(paths.at(static_cast<qsizetype>(band)), statistics.bands[band].qsoCount);
}

// The status depends on exportWouldStop(), not on the list being empty, so a log can have problems
// printed and still give kDone.
int Converter::check(const QsoSource& records)
{
    const LogCheck result
        = LogCheck::of(records, m_station.locator, m_regional, m_station.serialPerBand);
    const QString log = QFileInfo(m_request.logPath).fileName();
    for (const LogProblem& problem : result.problems) {
        // Here record numbers already count from 1, unlike those in fillTimes(), so nothing is
        // added; 0 marks a problem of the log as a whole.
        if (problem.record > 0)
            m_out << log << ", record " << problem.record << ": " << problem.text() << '\n';
        else
            m_out << log << ": " << problem.text() << '\n';
    }

    const LogSummary& summary = result.summary;
    QString line
        = QStringLiteral("%1: %2 QSO(s), band(s) %3")
              .arg(log)
              .arg(summary.qsoCount)
              .arg(summary.bands.isEmpty() ? QStringLiteral("none") : summary.bands.join(u' '));
    if (summary.scored) {
        line += QStringLiteral(", %1 square(s), claimed EDI score %2")
                    .arg(summary.tally.squareCount())
                    .arg(summary.tally.total(1));
        if (const std::optional<EdiOdx> odx = summary.tally.odx()) {
            // The distance is printed as one less than its points: 351 points are shown as 350 km.
            line += QStringLiteral(", longest QSO %1 %2 %3 km")
                        .arg(odx->call, odx->locator)
                        .arg(odx->distancePoints - 1);
        }
    } else {
        line += QStringLiteral(", no EDI score without a station locator");
    }
    m_out << line << Qt::endl;
    return result.exportWouldStop() ? kBadInput : kDone;
}

// Reads the ADIF file, picks the records to take, appends them and saves the log. It does not use
// writeLog(), because saving depends on whether anything was added.
int Converter::import()
{
    const AdifImport importer(m_document->table(), *m_messages);
    const AdifImport::Result result = importer.read(m_request.adifPath);
    // With --all-or-nothing a single refused record leaves the list empty, so nothing is added.
    const bool refusedAll = m_request.allOrNothing && result.refused > 0;
    std::vector<QsoRecord> records;
    if (!refusedAll) {
        records = AdifImport::chosen(result,
            m_request.timeOrder ? AdifImport::Order::Time : AdifImport::Order::File,
            m_request.withDuplicates);
    }
    // Counted now, because the records are moved into the document below and the vector cannot be
    // relied on afterwards.
    const int added = static_cast<int>(records.size());
    const QString logFile = QFileInfo(m_request.logPath).absoluteFilePath();
    const QString path = logOutputPath();
    // The log's own file is what an import in place is for.
    if (path != logFile)
        refuseToClobber(path);
    // All records go in with one call. The save that follows also happens with none added when -o
    // names another file, which then receives the log as it was.
    m_document->appendRecords(std::move(records));
    // An import that adds nothing leaves the log's own file as it is.
    if (added > 0 || path != logFile)
        m_document->save(path);
    m_err << QFileInfo(m_request.adifPath).fileName() << ": "
          << importer.report(result, added, m_request.withDuplicates, refusedAll) << Qt::endl;
    // Refused records give kBadInput even when the others were added and saved: with 10 records, 2
    // of them refused and no duplicates, the log gains 8 and the status is still kBadInput.
    // Duplicates left out do not count against it.
    return result.refused > 0 ? kBadInput : kDone;
}
