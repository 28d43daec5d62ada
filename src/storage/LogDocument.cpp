#include "LogDocument.h"

#include "AppError.h"
#include "CodePage.h"
#include "CsvError.h"
#include "LogDocumentObserver.h"
#include "LogFileLoader.h"
#include "LogFileWriter.h"

#include <QFileInfo>

#include <algorithm>

LogDocument::LogDocument(const CodePage& codePage, const RegionalSettings& regional)
    : m_codePage(codePage)
    , m_regional(regional)
    , mdLog(&codePage)
{
    mdLog.setRegionalSettings(&m_regional);
    mdLog.addObserver(this);
}

LogDocument::~LogDocument() { mdLog.removeObserver(this); }

void LogDocument::addObserver(LogDocumentObserver* observer) { m_observers.push_back(observer); }

void LogDocument::removeObserver(LogDocumentObserver* observer)
{
    std::erase(m_observers, observer);
}

void LogDocument::SetCurrentFileName(const QString& name)
{
    m_fileName = name;
    // Told also when the name stays: the title is set from it after every command.
    for (LogDocumentObserver* o : m_observers)
        o->fileNameChanged(m_fileName);
}

void LogDocument::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    for (LogDocumentObserver* o : m_observers)
        o->modifiedChanged(m_modified);
}

void LogDocument::newLog()
{
    mdLog.emptyTable();
    SetCurrentFileName(QString());
    setModified(false);
}

LogDocument::OpenReport LogDocument::open(const QString& path, const MessageTexts& messages)
{
    // The loader reads a missing file as an empty log; a file that vanished after it was
    // chosen must not replace the open log with nothing.
    if (!QFileInfo::exists(path))
        throw CsvError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, u"No such file"), 0, path);
    // The file's records are read into a vector of their own first: the open log is not
    // touched until every record of the file is in.
    LogFileLoader::Loaded loaded = LogFileLoader(m_codePage, m_regional, messages).load(path);

    OpenReport report;
    report.records = static_cast<int>(loaded.records.size());
    report.valuesWithLostCharacters = loaded.valuesWithLostCharacters;
    report.firstLostLine = loaded.firstLostLine;

    mdLog.replaceRecords(std::move(loaded.records));
    requireDates();
    SetCurrentFileName(path);
    setModified(false);
    return report;
}

AppError LogDocument::lostCharactersWarning(const OpenReport& report, const QString& path) const
{
    return AppError(QStringLiteral("%1 value(s) held characters that the code page %2 lacks; they "
                                   "read as \"?\" and a save would keep the \"?\"")
                        .arg(report.valuesWithLostCharacters)
                        .arg(m_codePage.name()),
        path, report.firstLostLine);
}

void LogDocument::requireDates()
{
    // From now on, for the rest of the run, a record needs its date too.
    for (Field f : { Field::Call, Field::Date, Field::Time, Field::Mode, Field::Band })
        mdLog.setRequired(f, true);
}

void LogDocument::restore(std::vector<QsoRecord> records, const QString& fileName)
{
    mdLog.replaceRecords(std::move(records));
    if (!fileName.isEmpty())
        requireDates();
    SetCurrentFileName(fileName);
    setModified(true);
}

bool LogDocument::appendRecords(std::vector<QsoRecord> records)
{
    if (!mdLog.checkBrowseMode())
        return false;
    mdLog.appendRecords(std::move(records));
    return true;
}

bool LogDocument::save(const QString& path)
{
    WorkingTable::ControlsHold hold(mdLog);
    if (!mdLog.checkBrowseMode())
        return false;
    mdLog.first();
    LogFileWriter(m_codePage).save(mdLog, path);
    SetCurrentFileName(path);
    setModified(false);
    return true;
}

void LogDocument::write(ByteSink& sink) const { LogFileWriter(m_codePage).write(mdLog, sink); }
