/*
 * Writes a Cabrillo log line by line through a LineSink. The order of calls is start for the
 * header, writeRecord for each record, then finish for the closing line. The static write loads
 * the template, builds a writer and hands both the writer and the records to writeAllRecords.
 * headerLines and qsoLine produce the same text without a sink, because start and writeRecord
 * share their code.
 */
#include "CabrilloWriter.h"

#include "ExportFileName.h"
#include "QsoSource.h"
#include "Utf8Text.h"

namespace {

// Gives a date and a time with a space between, such as "2024-05-04 1400"; the OFFTIME line joins
// two of these.
QString offTime(const DateTime& when)
{
    return when.date().toString(QStringLiteral("yyyy-MM-dd")) + u' '
        + when.time().toString(QStringLiteral("HHmm"));
}

} // namespace

namespace CabrilloCategories {

// As in the other lists here, the values are built on first use and live until the program ends,
// so callers may keep the reference.
const QStringList& assisted()
{
    // Cabrillo spells the second value with a hyphen; robots refuse "NON ASSISTED".
    static const QStringList values { "ASSISTED", "NON-ASSISTED" };
    return values;
}

const QStringList& band()
{
    static const QStringList values { "ALL", "160M", "80M", "40M", "20M", "15M", "10M", "6M", "2M",
        "222", "432", "902", "1.2G", "2.3G", "3.4G", "5.7G", "10G", "24G", "47G", "75G", "119G",
        "142G", "241G", "Light" };
    return values;
}

const QStringList& mode()
{
    static const QStringList values { "SSB", "CW", "RTTY", "MIXED" };
    return values;
}

const QStringList& operators()
{
    static const QStringList values { "SINGLE-OP", "MULTI-OP", "CHECKLOG" };
    return values;
}

const QStringList& power()
{
    static const QStringList values { "HIGH", "LOW", "QRP" };
    return values;
}

const QStringList& station()
{
    static const QStringList values { "FIXED", "MOBILE", "PORTABLE", "ROVER", "EXPEDITION", "HQ",
        "SCHOOL" };
    return values;
}

const QStringList& time()
{
    static const QStringList values { "6-HOURS", "12-HOURS", "24-HOURS" };
    return values;
}

const QStringList& transmitter()
{
    static const QStringList values { "ONE", "TWO", "LIMITED", "UNLIMITED", "SWL" };
    return values;
}

const QStringList& overlay()
{
    static const QStringList values { "ROOKIE", "TB-WIRES", "NOVICE-TECH", "OVER-50" };
    return values;
}

} // namespace CabrilloCategories

// Station, options and template are kept as references and must outlive the writer. Only the call
// and locator are copied, as UTF-8, so a change to the station made later would reach the header
// but not the QSO lines.
CabrilloWriter::CabrilloWriter(ByteSink& sink,
    const CodePage& codePage,
    const StationData& station,
    const CabrilloOptions& options,
    const CabrilloTemplate& mapping)
    : m_lines(sink, codePage)
    , m_station(station)
    , m_options(options)
    , m_template(mapping)
    , m_stationTexts(station)
{
}

// Values go in exactly as the options hold them; nothing checks them against the
// CabrilloCategories lists. The order of the lines is the order in the file.
QStringList CabrilloWriter::headerLines(const StationData& station, const CabrilloOptions& options)
{
    QStringList lines;
    // An empty option still gets its line, with nothing after the tag. CATEGORY-TIME below is the
    // exception.
    lines << QStringLiteral("START-OF-LOG: 3.0") << QStringLiteral("CALLSIGN: ") + station.call
          << QStringLiteral("CATEGORY-ASSISTED: ") + options.categoryAssisted
          << QStringLiteral("CATEGORY-BAND: ") + options.categoryBand
          << QStringLiteral("CATEGORY-MODE: ") + options.categoryMode
          << QStringLiteral("CATEGORY-OPERATOR: ") + options.categoryOperator
          << QStringLiteral("CATEGORY-POWER: ") + options.categoryPower
          << QStringLiteral("CATEGORY-STATION: ") + options.categoryStation
          << QStringLiteral("CATEGORY-TRANSMITTER: ") + options.categoryTransmitter
          << QStringLiteral("CATEGORY-OVERLAY: ") + options.categoryOverlay;
    // The time category is written only when one was chosen, so a header without it stays
    // as it always was.
    if (!options.categoryTime.isEmpty())
        lines << QStringLiteral("CATEGORY-TIME: ") + options.categoryTime;
    // The claimed score is a fixed text, not worked out from the log, and CLUB, EMAIL, NAME and
    // OPERATORS are written as bare tags.
    lines << QStringLiteral("CLAIMED-SCORE: 999999999") << QStringLiteral("CLUB: ")
          << QStringLiteral("CONTEST: ") + options.contestName
          << QStringLiteral("CREATED-BY: Scriblog") << QStringLiteral("EMAIL: ")
          << QStringLiteral("LOCATION: ") + station.locator << QStringLiteral("NAME: ")
          << QStringLiteral("ADDRESS: ") + station.address << QStringLiteral("OPERATORS: ")
          << QStringLiteral("OFFTIME: ") + offTime(options.begin) + u' ' + offTime(options.end);
    // An empty memo splits into no lines, so one empty line is added to keep a SOAPBOX tag in the
    // header. A blank line inside the memo is kept as a bare tag.
    QStringList memo = CabrilloTemplate::splitLines(options.equipment);
    if (memo.isEmpty())
        memo << QString();
    for (const QString& line : memo)
        lines << QStringLiteral("SOAPBOX: ") + line;
    return lines;
}

// Adds to whatever out already holds, without clearing it and without a line break.
void CabrilloWriter::appendQsoLine(std::string& out,
    const QsoRecord& record,
    const std::vector<CabrilloColumn>& columns,
    const CabrilloStation& station)
{
    out += "QSO: ";
    bool first = true;
    for (const CabrilloColumn& column : columns) {
        // The separator depends on the column's position, not on its text: "3500", an empty field
        // and "PH" give "3500", two spaces and "PH". "QSO: " ends in its own space, so the first
        // column gets none.
        if (!first)
            out += ' ';
        appendCabrilloField(out, column, record, station);
        first = false;
    }
}

// Throws the template's stored error, like writeRecord. It converts the station's texts anew each
// time, so it suits a single line more than a whole log.
QString CabrilloWriter::qsoLine(
    const QsoRecord& record, const CabrilloTemplate& mapping, const StationData& station)
{
    std::string line;
    appendQsoLine(line, record, mapping.columns(), CabrilloStation(station));
    return Utf8Text::toQString(line);
}

void CabrilloWriter::start()
{
    for (const QString& line : headerLines(m_station, m_options))
        m_lines.writeLine(line);
}

void CabrilloWriter::writeRecord(const QsoRecord& record)
{
    // columns() is evaluated before appendQsoLine is entered, so a template error leaves no
    // half-built QSO line. The header from start has been written by then, and a log without
    // records never meets the error.
    appendQsoLine(m_lines.line(), record, m_template.columns(), m_stationTexts);
    m_lines.endLine();
}

// The closing line has to be written before the LineSink itself is finished.
void CabrilloWriter::finish()
{
    m_lines.writeLine(u"END-OF-LOG: ");
    m_lines.finish();
}

void CabrilloWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const StationData& station,
    const CabrilloOptions& options)
{
    // Loaded before the writer exists, so a template file that cannot be opened or read throws
    // before anything goes to the sink. It is also declared first because the writer refers to it
    // and must be destroyed before it. The code page serves both to read the template and to write
    // the log.
    const CabrilloTemplate mapping = CabrilloTemplate::load(options.templatePath, codePage);
    CabrilloWriter writer(sink, codePage, station, options, mapping);
    writeAllRecords(writer, records);
}

QString CabrilloWriter::fileName(const QString& chosenPath)
{
    return ExportFileName::withDefaultExtension(chosenPath, QStringLiteral("cbr"));
}
