#include "EdiWriter.h"

#include "AppError.h"
#include "Conversions.h"
#include "DateTime.h"
#include "DateTimeText.h"
#include "ExportFileName.h"
#include "QsoSource.h"
#include "RegionalSettings.h"

namespace {

QString compactDate(const QDate& date)
{
    return (date.isValid() ? date : DateTime::zeroDate()).toString(QStringLiteral("yyyyMMdd"));
}

QString zeroFilled(const QString& number)
{
    return number.size() >= 3 ? number : QString(3 - number.size(), u'0') + number;
}

} // namespace

EdiWriter::EdiWriter(ByteSink& sink,
    const CodePage& codePage,
    const RegionalSettings& regional,
    const StationData& station,
    const EdiOptions& options,
    const EdiStatistics& statistics)
    : m_lines(sink, codePage)
    , m_regional(regional)
    , m_station(station)
    , m_options(options)
    , m_statistics(statistics)
{
}

QStringList EdiWriter::headerLines(const StationData& station,
    const EdiOptions& options,
    const EdiStatistics& statistics,
    QChar decimalSeparator)
{
    const QString total = QString::number(statistics.tally.total(options.bandFactor));
    const std::optional<EdiOdx> odx = statistics.tally.odx();
    const QString odxText = odx
        ? odx->call + u';' + odx->locator + u';' + QString::number(odx->distancePoints)
        : QStringLiteral(";;");
    const QString count = QString::number(statistics.qsoCount);

    return QStringList {
        QStringLiteral("[REG1TEST;1]"),
        QStringLiteral("TName=") + options.contestName,
        QStringLiteral("TDate=") + compactDate(options.begin) + u';' + compactDate(options.end),
        QStringLiteral("PCall=") + station.call,
        QStringLiteral("PWWLo=") + station.locator.toUpper(),
        QStringLiteral("PExch="),
        QStringLiteral("PAdr1=") + station.address,
        QStringLiteral("PAdr2="),
        QStringLiteral("PSect=") + options.category,
        EdiBandText(statistics.band, decimalSeparator),
        QStringLiteral("PClub="),
        QStringLiteral("RName=") + station.name,
        QStringLiteral("RCall=") + station.call,
        QStringLiteral("RAdr1=") + station.address,
        QStringLiteral("RAdr2="),
        QStringLiteral("RPoCo=") + station.zipCode,
        QStringLiteral("RCity=") + station.city,
        QStringLiteral("RCoun=") + station.country,
        QStringLiteral("RPhon="),
        QStringLiteral("RHBBS=") + station.email,
        QStringLiteral("MOpe1="),
        QStringLiteral("MOpe2="),
        QStringLiteral("STXEq=") + station.equipment,
        QStringLiteral("SPowe="),
        QStringLiteral("SRXEq="),
        QStringLiteral("SAnte="),
        QStringLiteral("SAntH="),
        QStringLiteral("CQSOs=") + count + u';' + QString::number(options.bandFactor),
        QStringLiteral("CQSOP=") + total,
        QStringLiteral("CWWLs=") + QString::number(statistics.tally.squareCount())
            + QStringLiteral(";0;1"),
        QStringLiteral("CWWLB="),
        QStringLiteral("CExcs=;;;"),
        QStringLiteral("CExcB="),
        QStringLiteral("CDXCs="),
        QStringLiteral("CDXCB="),
        QStringLiteral("CToSc=") + total,
        QStringLiteral("CODXC=") + odxText,
        QStringLiteral("[Remarks]"),
        QStringLiteral("nalTName=1;1;1"),
        QStringLiteral("nalPClubname="),
        QStringLiteral("nalPreg="),
        QStringLiteral("nalPregk="),
        QStringLiteral("nalKateg=3"),
        QStringLiteral("nalOpName1=!;;"),
        QStringLiteral("nalOpCall1=") + station.call,
        QStringLiteral("nalOpYear1=  .  ."),
        QStringLiteral("nalOpRazr1=0"),
        QStringLiteral("nalOpTrnr1="),
        QStringLiteral("nalOpAdr11="),
        QStringLiteral("nalOpAdr21="),
        QStringLiteral("nalOpPoCo1="),
        QStringLiteral("nalOpCity1="),
        QStringLiteral("nalOpCoun1="),
        QStringLiteral("nalOpPhon1="),
        QStringLiteral("nalOpHBBS1="),
        QStringLiteral("nalSkmp="),
        QStringLiteral("nalSdop=''"),
        QStringLiteral("[QSORecords;") + count + u']',
    };
}

void EdiWriter::start()
{
    for (const QString& line :
        headerLines(m_station, m_options, m_statistics, m_regional.decimalSeparator))
        m_lines.writeLine(line);
}

void EdiWriter::writeRecord(const QsoRecord& record)
{
    ++m_recordNumber;
    const QString timeText = record.text(Field::Time);
    const std::optional<QTime> time = DateTimeText::parseTime(timeText, m_regional);
    if (!time) {
        throw AppError(
            QStringLiteral("QSO %1: '%2' is not a valid time").arg(m_recordNumber).arg(timeText));
    }
    const QDate date = record.dateTime(Field::Date).value_or(DateTime()).date();
    const QString call = record.text(Field::Call);
    const QString locator = record.text(Field::GridSquare);
    const qint64 points
        = ediQsoPoints(ediDistancePoints(m_station.locator, locator), m_options.bandFactor);

    const QStringList fields {
        date.toString(QStringLiteral("yyMMdd")),
        time->toString(QStringLiteral("HHmm")),
        call,
        ModeToEdiCode(record.text(Field::Mode)),
        record.text(Field::RstSent),
        zeroFilled(record.text(Field::NumberSent)),
        record.text(Field::RstRcvd),
        zeroFilled(record.text(Field::NumberRcvd)),
        QString(),
        locator,
        QString::number(points),
        QString(),
        m_marks.NewSquareMark(ediSquare(locator)),
        QString(),
        m_marks.duplicateMark(call),
    };
    m_marks.add(call, locator);
    m_lines.writeLine(fields.join(u';'));
}

void EdiWriter::finish() { m_lines.writeLine(u"[END;Scriblog]"); }

void EdiWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const RegionalSettings& regional,
    const StationData& station,
    const EdiOptions& options)
{
    const EdiStatistics statistics = EdiStatistics::of(records, station.locator);
    EdiWriter writer(sink, codePage, regional, station, options, statistics);
    writeAllRecords(writer, records);
}

QString EdiWriter::fileName(const QString& chosenPath)
{
    return ExportFileName::withDefaultExtension(chosenPath, QStringLiteral("edi"));
}
