#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <string>

class ByteSink;
class CabrilloRules;
class QsoRecord;
class QsoSource;
struct StationData;

// What an ADIF 3 file takes besides the log: the contest, the station and the program.
struct Adif3Options
{
    // CONTEST_ID of every QSO (an id of the ADIF contest list); empty: left out.
    QString contestId;
    // STATION_CALLSIGN and MY_GRIDSQUARE of every QSO, from the options; empty: left out.
    QString stationCall;
    QString stationLocator;
    // PROGRAMVERSION and CREATED_TIMESTAMP (UTC) of the header.
    QString programVersion;
    QDateTime created;
};

// Writes a log as ADIF 3.1.4 (ADI) for other loggers and logbook services: a header with the
// version, the program and the time the file was made, then one line per QSO with the
// standard fields only - serial numbers in STX/SRX where they are whole numbers, exchanges in
// STX_STRING/SRX_STRING, a county in CNTY only when it has the form of an ADIF county code.
// What ADIF has no field for goes into APP_SCRIBLOG_ fields so that the program reads its
// own file back whole. Empty values are left out. The file is plain ASCII: text outside it is
// written in Latin letters (Transliteration::toAscii), so every length counts bytes and
// characters alike.
class Adif3Writer
{
public:
    Adif3Writer(ByteSink& sink, const Adif3Options& options);

    void start();
    void writeRecord(const QsoRecord& record);
    void finish();

    // The options of a file made now for this station: its call and locator, the contest, the
    // program's version, and creationTime().
    static Adif3Options optionsFor(
        const StationData& station, const QString& contestId, const QString& programVersion);

    // The CONTEST_ID a Cabrillo template's rules name for this log: the ADIF id for the one
    // Cabrillo mode of the log's QSOs, or the plain one; empty when they name none.
    static QString contestIdOf(
        const CabrilloRules& rules, const QsoSource& records, const StationData& station);

    // The whole log: start, each record, finish.
    static void write(ByteSink& sink, const QsoSource& records, const Adif3Options& options);

    // The fields of one record, without "<EOR>".
    static QByteArray recordTags(const QsoRecord& record, const Adif3Options& options);

    // The time a file made now is stamped with: the clock in UTC, or the moment that
    // SOURCE_DATE_EPOCH names (seconds since 1970), so that two runs can make the same bytes.
    static QDateTime creationTime();

    // Whether a county has the form of an ADIF county code: a US state's two letters, a comma
    // and the county's name ("MA,Middlesex").
    static bool isCountyCode(QStringView county);

    // Whether a serial number is a whole number as STX and SRX take one: digits only.
    static bool isWholeNumber(QStringView serial);

private:
    // The fields every record ends with, made once: the contest and the station.
    static std::string stationFields(const Adif3Options& options);
    static void appendRecord(std::string& out, const QsoRecord& record, const std::string& station);
    void flush();

    ByteSink& m_sink;
    Adif3Options m_options;
    std::string m_station;
    std::string m_buffer;
};
