#pragma once

#include "ConvertRequest.h"
#include "RegionalSettings.h"
#include "StationData.h"

#include <QString>

#include <memory>

class AppError;
class CabrilloTemplate;
struct CabrilloLogFacts;
class IniFile;
class LanguageMessages;
class LogDocument;
class QTextStream;
class QsoSource;

// Runs one command of scriblog-convert: reads the settings as the window does, opens the log
// through the log document, and writes the export through the same writers and the atomic
// writer as the window's export commands, or lists the log's problems.
class Converter
{
public:
    // Exit statuses.
    static constexpr int kDone = 0;
    static constexpr int kBadInput = 1;
    static constexpr int kBadUsage = 2;

    Converter(const ConvertRequest& request, QTextStream& out, QTextStream& err);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Errors go to the error stream, one line each; returns the exit status.
    int run();

private:
    void readSettings();
    void openLog();
    int execute();
    void writeAdif(const QsoSource& records);
    void writeCabrillo(const QsoSource& records);
    // What the dialog would not let through: a value the template's contest does not take, or
    // a value it requires that is missing. Throws UsageError naming each.
    void checkCabrilloValues(const CabrilloOptions& options,
        const CabrilloTemplate& mapping,
        const CabrilloLogFacts& facts) const;
    void writeEdi(const QsoSource& records);
    int check(const QsoSource& records);
    int import();
    void fillTimes();

    // The log file a command that changes the log writes: -o, or the log itself.
    QString logOutputPath() const;
    void writeLog(const QString& path);

    // The file an export writes: -o, or the station call and the extension here, with the
    // format's extension added to a name without one.
    QString outputPath(const QString& extension) const;
    // With --no-clobber, a file that exists at path ends the run (AppError naming it).
    void refuseToClobber(const QString& path) const;
    QString templatePath() const;
    void reportWritten(const QString& path, int records);
    // An error that names no file is the log's.
    QString errorLine(const AppError& error) const;

    ConvertRequest m_request;
    QTextStream& m_out;
    QTextStream& m_err;
    RegionalSettings m_regional;
    std::unique_ptr<IniFile> m_settings;
    StationData m_station;
    std::unique_ptr<LanguageMessages> m_messages;
    std::unique_ptr<LogDocument> m_document;
};
