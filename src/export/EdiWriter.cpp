/*
 * Writes the QSOs of one band as an EDI text: a header from the station data, options and tally, a
 * line of fields split by semicolons for each QSO, and an end line. A caller either runs start,
 * writeRecord for every record of the log in order, and finish, or uses a static write, which
 * formats blocks of records in parallel through writeLog. Both ways build their lines with qsoTime
 * and appendQsoLine. They look up band and marks by record index, so the EdiStatistics must come
 * from the same, unchanged log.
 */
#include "EdiWriter.h"

#include "AppError.h"
#include "AtomicFileWriter.h"
#include "Conversions.h"
#include "DateTime.h"
#include "DateTimeText.h"
#include "ExportFileName.h"
#include "LineEncoder.h"
#include "OrderedBlocks.h"
#include "QsoSource.h"
#include "RegionalSettings.h"
#include "Transliteration.h"
#include "Utf8Text.h"

#include <algorithm>
#include <memory>

namespace {

QString compactDate(const QDate& date)
{
    // An invalid QDate turns into an empty text, which would leave TDate without one of its two
    // dates.
    return (date.isValid() ? date : DateTime::zeroDate()).toString(QStringLiteral("yyyyMMdd"));
}

// A serial number of fewer than three characters gets leading zeros.
void appendZeroFilled(std::string& out, std::string_view number)
{
    // "7" becomes "007" and an empty number "000", while "1234" stays as it is. The test also
    // keeps the unsigned 3 - length from wrapping round.
    const std::size_t length = Utf8Text::utf16Length(number);
    if (length < 3)
        out.append(3 - length, '0');
    out += number;
}

} // namespace

EdiWriter::EdiWriter(ByteSink& sink,
    const CodePage& codePage,
    const RegionalSettings& regional,
    const StationData& station,
    const EdiOptions& options,
    const EdiStatistics& statistics,
    int band)
    : m_lines(sink, codePage)
    , m_regional(regional)
    , m_station(station)
    , m_options(options)
    , m_statistics(statistics)
    , m_band(band)
    , m_distance(station.locator)
    , m_qsoDate(QStringLiteral("yyMMdd"))
    , m_qsoTime(QStringLiteral("HHmm"))
{
}

QStringList EdiWriter::headerLines(
    const StationData& station, const EdiOptions& options, const EdiBand& band)
{
    // Used for both CQSOP and CToSc. The sum leaves duplicates out, in line with the 0 points on
    // their QSO lines.
    const QString total = QString::number(band.tally.total(options.bandFactor));
    // The longest QSO's distance in whole kilometres: its distance points less the 1 added.
    const std::optional<EdiOdx> odx = band.tally.odx();
    // 251 distance points are written as 250. A band with no QSO in its tally keeps the two
    // semicolons, so the field still has three parts.
    const QString odxText = odx
        ? odx->call + u';' + odx->locator + u';' + QString::number(odx->distancePoints - 1)
        : QStringLiteral(";;");
    // Counts the lines that follow, duplicates among them, unlike CQSOs, which takes the tally's
    // count. Ten QSOs with two duplicates give 8 in CQSOs and 10 in QSORecords.
    const QString count = QString::number(band.qsoCount);

    return QStringList {
        QStringLiteral("[REG1TEST;1]"),
        QStringLiteral("TName=") + options.contestName,
        QStringLiteral("TDate=") + compactDate(options.begin) + u';' + compactDate(options.end),
        QStringLiteral("PCall=") + station.call,
        QStringLiteral("PWWLo=") + station.locator.toUpper(),
        QStringLiteral("PExch=") + options.exchange,
        QStringLiteral("PAdr1=") + station.address,
        QStringLiteral("PAdr2="),
        QStringLiteral("PSect=") + options.category,
        EdiBandText(band.label),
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
        QStringLiteral("MOpe1=") + options.operators1,
        QStringLiteral("MOpe2=") + options.operators2,
        QStringLiteral("STXEq=") + station.equipment,
        QStringLiteral("SPowe=") + options.power,
        QStringLiteral("SRXEq="),
        QStringLiteral("SAnte=") + options.antenna,
        QStringLiteral("SAntH=") + options.antennaHeight,
        QStringLiteral("CQSOs=") + QString::number(band.tally.qsoCount()) + u';'
            + QString::number(options.bandFactor),
        QStringLiteral("CQSOP=") + total,
        QStringLiteral("CWWLs=") + QString::number(band.tally.squareCount())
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

ExportWarnings EdiWriter::warnings(const StationData& station, const EdiOptions& options)
{
    ExportWarnings warnings;
    warnings.requireValue(QStringLiteral("PSect"), options.category);
    warnings.requireValue(QStringLiteral("RHBBS"), station.email);
    // The same texts that transliterate() converts. Keep both lists in step, or a text is checked
    // here and never converted, or the reverse. The key is the header name the warning refers to;
    // the station call and address fill more than one header line but are checked once.
    const std::pair<const char*, const QString*> texts[] = {
        { "TName", &options.contestName },
        { "PCall", &station.call },
        { "PExch", &options.exchange },
        { "PAdr1", &station.address },
        { "RName", &station.name },
        { "RPoCo", &station.zipCode },
        { "RCity", &station.city },
        { "RCoun", &station.country },
        { "RHBBS", &station.email },
        { "MOpe1", &options.operators1 },
        { "MOpe2", &options.operators2 },
        { "STXEq", &station.equipment },
        { "SPowe", &options.power },
        { "SAnte", &options.antenna },
        { "SAntH", &options.antennaHeight },
    };
    for (const auto& [key, text] : texts)
        warnings.checkAscii(QString::fromLatin1(key), *text);
    return warnings;
}

// Changes the caller's structs in place, so it has to run before the header is built from them.
void EdiWriter::transliterate(StationData& station, EdiOptions& options)
{
    for (QString* text : { &options.contestName, &station.call, &options.exchange, &station.address,
             &station.name, &station.zipCode, &station.city, &station.country, &station.email,
             &options.operators1, &options.operators2, &station.equipment, &options.power,
             &options.antenna, &options.antennaHeight })
        *text = Transliteration::toAscii(*text);
}

void EdiWriter::start()
{
    // The whole list is built before the first line is written, so a band label that EdiBandText
    // rejects throws with no header line written.
    for (const QString& line :
        headerLines(m_station, m_options, m_statistics.bands[static_cast<std::size_t>(m_band)]))
        m_lines.writeLine(line);
}

std::optional<QTime> readQsoTime(std::string_view text, const RegionalSettings& regional)
{
    // "h:mm" or "hh:mm", seconds allowed, blanks before each number: DateTimeText::parseTime,
    // read from the bytes when the separator is plain ASCII.
    const char16_t separator = regional.timeSeparator.unicode();
    // A separator from 0x80 up takes more than one byte in UTF-8, which the search for a single
    // byte below cannot find. A text with other characters is left to the general parser to judge.
    if (separator >= 0x80 || !Utf8Text::isAscii(text))
        return DateTimeText::parseTime(Utf8Text::toQString(text), regional);
    int numbers[3] = { 0, 0, 0 };
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        // Stops a fourth part before it would be stored past the end of numbers.
        if (parts == 3)
            return std::nullopt;
        std::size_t end = text.find(static_cast<char>(separator), i);
        if (end == std::string_view::npos)
            end = text.size();
        std::size_t k = i;
        while (k < end && text[k] == ' ')
            ++k;
        // Refuses an empty part, as in "12:" or an empty text. At most four digits also keeps n at
        // 9999 or less, so it cannot overflow.
        if (k == end || end - k > 4)
            return std::nullopt;
        int n = 0;
        for (; k < end; ++k) {
            // Blanks are skipped only in front of a number; one behind it, as in "12 :30", ends up
            // here and fails.
            if (text[k] < '0' || text[k] > '9')
                return std::nullopt;
            n = n * 10 + (text[k] - '0');
        }
        numbers[parts++] = n;
        // A part that reaches the end of the text is the last one; otherwise the next starts just
        // behind the separator.
        if (end == text.size())
            break;
        i = end + 1;
    }
    // Hours alone are not a time. Missing seconds stay 0: "9: 5" reads as 09:05:00.
    if (parts < 2 || numbers[0] > 23 || numbers[1] > 59 || numbers[2] > 59)
        return std::nullopt;
    return QTime(numbers[0], numbers[1], numbers[2]);
}

// Turns a time that does not read into an AppError naming the QSO. recordNumber counts from 1 over
// the whole log, not within the band.
QTime EdiWriter::qsoTime(const QsoRecord& record, int recordNumber) const
{
    const std::string_view timeText = record.textUtf8(Field::Time);
    const std::optional<QTime> time = readQsoTime(timeText, m_regional);
    if (!time) {
        throw AppError(QStringLiteral("QSO %1: '%2' is not a valid time")
                           .arg(recordNumber)
                           .arg(Utf8Text::toQString(timeText)));
    }
    return *time;
}

// Appends the fields without a line end, which the caller adds. The line may already hold earlier
// lines, as it does in writeLog, so nothing here may assume that it starts empty.
void EdiWriter::appendQsoLine(
    std::string& line, const QsoRecord& record, const QTime& time, std::uint8_t marks) const
{
    // A record without a date gets that of a default DateTime and does not stop the export, as an
    // unreadable time does.
    const QDate date = record.dateTime(Field::Date).value_or(DateTime()).date();
    const std::string_view locator = record.textUtf8(Field::GridSquare);
    // A duplicate claims nothing.
    const qint64 points = (marks & EdiMarks::Duplicate)
        ? 0
        : ediQsoPoints(m_distance.points(locator), m_options.bandFactor);

    m_qsoDate.append(line, date);
    line += ';';
    // The pattern has only hours and minutes, so the empty date is not shown.
    m_qsoTime.append(line, QDate(), time);
    line += ';';
    line += record.textUtf8(Field::Call);
    line += ';';
    line += ediModeCodeOf(record.textUtf8(Field::Mode));
    line += ';';
    line += record.textUtf8(Field::RstSent);
    line += ';';
    appendZeroFilled(line, record.textUtf8(Field::NumberSent));
    line += ';';
    line += record.textUtf8(Field::RstRcvd);
    line += ';';
    appendZeroFilled(line, record.textUtf8(Field::NumberRcvd));
    line += ';';
    // The received exchange; a ";" in it would split the line's fields.
    const std::size_t exchange = line.size();
    line += record.textUtf8(Field::NumberAddRcvd);
    // Starts at the remembered offset, because the semicolons before it are real field separators.
    // A received "A;B" is written as "A,B".
    std::replace(line.begin() + static_cast<std::ptrdiff_t>(exchange), line.end(), ';', ',');
    line += ';';
    line += locator;
    line += ';';
    Utf8Text::appendNumber(line, points);
    line += ";;";
    // sum() sets this bit only on QSOs that are no duplicates, so a line does not get both "N" and
    // "D" from it.
    if (marks & EdiMarks::NewSquare)
        line += 'N';
    line += ";;";
    if (marks & EdiMarks::Duplicate)
        line += 'D';
}

void EdiWriter::writeRecord(const QsoRecord& record)
{
    // Counts every record, those of other bands too, to stay in step with bandOf and marks. The
    // caller must therefore pass the whole log in order. After the increment m_recordIndex is the
    // number counted from 1 that the error message needs.
    const auto at = static_cast<std::size_t>(m_recordIndex++);
    if (m_statistics.bandOf[at] != m_band)
        return;
    // Read before the line is begun, so that a bad time leaves no half-written line.
    const QTime time = qsoTime(record, m_recordIndex);
    appendQsoLine(m_lines.line(), record, time, m_statistics.marks[at]);
    m_lines.endLine();
}

void EdiWriter::finish()
{
    m_lines.writeLine(u"[END;Scriblog]");
    m_lines.finish();
}

void EdiWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const RegionalSettings& regional,
    const StationData& station,
    const EdiOptions& options)
{
    // Checks the log before anything goes to the sink, with messages in English.
    const EdiStatistics statistics = EdiStatistics::of(records, station.locator);
    if (statistics.bands.size() > 1)
        throw AppError(QStringLiteral("The log has QSOs on %1 bands; each is a file of its own")
                           .arg(statistics.bands.size()));
    // Index 0 is always there, since the statistics of an empty log hold one band too.
    write(sink, records, codePage, regional, station, options, statistics, 0);
}

void EdiWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const RegionalSettings& regional,
    const StationData& station,
    const EdiOptions& options,
    const EdiStatistics& statistics,
    int band)
{
    EdiWriter writer(sink, codePage, regional, station, options, statistics, band);
    writer.writeLog(sink, codePage, records);
}

void EdiWriter::writeLog(ByteSink& sink, const CodePage& codePage, const QsoSource& records)
{
    start();
    // The blocks below go to the sink directly and not through m_lines, so the header has to be
    // handed over first.
    m_lines.finish();
    // With the marks known, a QSO line depends on its record alone: blocks of lines are
    // formatted on both cores and written in order. A line that does not read ends the export
    // with the message the record-by-record writing gives.
    LineEncoder encoders[2] = { LineEncoder(codePage), LineEncoder(codePage) };
    const int count = records.size();
    // Rounds up so that a last, partly filled block counts; an empty log has none. Blocks divide
    // the whole log and not the band, so one without a record of this band yields an empty text.
    const int blocks = (count + kBlockRecords - 1) / kBlockRecords;
    const std::vector<int>& bandOf = m_statistics.bandOf;
    const std::vector<std::uint8_t>& marks = m_statistics.marks;
    OrderedBlocks::run<std::string>(
        blocks,
        [&](int worker, int block, std::string& out) {
            const int end = std::min(count, (block + 1) * kBlockRecords);
            // Room for a usual QSO line each, so that the block is not copied as it grows.
            out.reserve(static_cast<std::size_t>(end - block * kBlockRecords) * 96);
            for (int i = block * kBlockRecords; i < end; ++i) {
                const auto at = static_cast<std::size_t>(i);
                if (bandOf[at] != m_band)
                    continue;
                const QsoRecord& record = records.at(i);
                // Marks where this line begins in the block, so that the encoder gets only the new
                // line and not those already ended.
                const std::size_t lineStart = out.size();
                appendQsoLine(out, record, qsoTime(record, i + 1), marks[at]);
                encoders[worker].endLine(out, lineStart);
            }
        },
        [&](const std::string& out) {
            sink.write(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
        });
    // The end line goes through m_lines again, which is in order only because every block has been
    // written by now.
    finish();
}

// Needs a path for each band, in the order of statistics.bands, as bandFileNames() gives them.
void EdiWriter::writeBandFiles(const QStringList& paths,
    const QsoSource& records,
    const CodePage& codePage,
    const RegionalSettings& regional,
    const StationData& station,
    const EdiOptions& options,
    const EdiStatistics& statistics)
{
    // Keeps every writer open until all bands are formatted. If a later band throws, commit() has
    // not been called for any file.
    std::vector<std::unique_ptr<AtomicFileWriter>> files;
    for (std::size_t band = 0; band < statistics.bands.size(); ++band) {
        files.push_back(std::make_unique<AtomicFileWriter>(paths.at(static_cast<qsizetype>(band))));
        write(*files.back(), records, codePage, regional, station, options, statistics,
            static_cast<int>(band));
    }
    for (const std::unique_ptr<AtomicFileWriter>& file : files)
        file->commit();
}

QString EdiWriter::fileName(const QString& chosenPath)
{
    return ExportFileName::withDefaultExtension(chosenPath, QStringLiteral("edi"));
}

QStringList EdiWriter::bandFileNames(const QString& chosenPath, const EdiStatistics& statistics)
{
    QStringList labels;
    for (const EdiBand& band : statistics.bands)
        labels << band.label;
    return bandFileNames(chosenPath, labels);
}

// With labels "2m" and "70cm", "logs/may.edi" becomes "logs/may-2m.edi" and "logs/may-70cm.edi". A
// single band keeps the chosen name without a label.
QStringList EdiWriter::bandFileNames(const QString& chosenPath, const QStringList& bandLabels)
{
    const QString whole = fileName(chosenPath);
    if (bandLabels.size() <= 1)
        return { whole };
    // The band goes before the extension of the file's own name, not of a folder.
    const qsizetype nameStart = whole.lastIndexOf(u'/') + 1;
    qsizetype dot = whole.lastIndexOf(u'.');
    // Covers a name without a dot (-1) and a dot that belongs to a folder; the label then goes at
    // the very end.
    if (dot < nameStart)
        dot = whole.size();
    QStringList names;
    for (const QString& label : bandLabels)
        names << whole.left(dot) + u'-' + label + whole.mid(dot);
    return names;
}
