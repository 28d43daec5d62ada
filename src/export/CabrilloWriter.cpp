/*
 * Writes a log through a line sink: header, one line per QSO, closing line. The calls must come in
 * the order start, writeRecord for each record, finish. The static write overloads lead into one
 * another, each supplying what its caller left out: first the template, then the facts.
 */
#include "CabrilloWriter.h"

#include "CabrilloHeader.h"
#include "ExportFileName.h"
#include "QsoSource.h"
#include "Utf8Text.h"

// Station, options, template and facts are kept as references and must outlive the writer. Only
// the station's UTF-8 texts are converted here, once for all records.
CabrilloWriter::CabrilloWriter(ByteSink& sink,
    const CodePage& codePage,
    const StationData& station,
    const CabrilloOptions& options,
    const CabrilloTemplate& mapping,
    const CabrilloLogFacts& facts)
    : m_lines(sink, codePage)
    , m_station(station)
    , m_options(options)
    , m_template(mapping)
    , m_facts(facts)
    , m_stationTexts(station)
{
}

QStringList CabrilloWriter::headerLines(const StationData& station,
    const CabrilloOptions& options,
    const CabrilloRules& rules,
    const CabrilloLogFacts& facts)
{
    return CabrilloHeader::lines(station, options, rules, facts);
}

void CabrilloWriter::appendQsoLine(std::string& out,
    const QsoRecord& record,
    const std::vector<CabrilloColumn>& columns,
    const CabrilloStation& station)
{
    out += "QSO: ";
    bool first = true;
    for (const CabrilloColumn& column : columns) {
        // The blank goes before each column but the first, so none trails the line; a column that
        // writes nothing still leaves its blank.
        if (!first)
            out += ' ';
        appendCabrilloField(out, column, record, station);
        first = false;
    }
}

QString CabrilloWriter::qsoLine(
    const QsoRecord& record, const CabrilloTemplate& mapping, const StationData& station)
{
    std::string line;
    appendQsoLine(line, record, mapping.columns(), CabrilloStation(station));
    return Utf8Text::toQString(line);
}

void CabrilloWriter::start()
{
    // rules() is called before the first writeLine, so a rules error leaves no partial header.
    for (const QString& line : headerLines(m_station, m_options, m_template.rules(), m_facts))
        m_lines.writeLine(line);
}

void CabrilloWriter::writeRecord(const QsoRecord& record)
{
    // columns() throws before appendQsoLine runs, so a bad template line adds no part of a QSO
    // line. The text is built directly in the sink's line, which endLine must then close.
    appendQsoLine(m_lines.line(), record, m_template.columns(), m_stationTexts);
    m_lines.endLine();
}

void CabrilloWriter::finish()
{
    m_lines.writeLine(u"END-OF-LOG: ");
    m_lines.finish();
}

void CabrilloWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const StationData& station,
    const CabrilloOptions& options,
    const CabrilloTemplate& mapping,
    const CabrilloLogFacts& facts)
{
    CabrilloWriter writer(sink, codePage, station, options, mapping, facts);
    writeAllRecords(writer, records);
}

void CabrilloWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const StationData& station,
    const CabrilloOptions& options,
    const CabrilloTemplate& mapping)
{
    // A rules error surfaces here, before a writer exists. The temporary facts live until this
    // call returns, which covers the writer's reference to them.
    write(sink, records, codePage, station, options, mapping,
        CabrilloLogFacts::of(records, mapping.rules(), station));
}

void CabrilloWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const StationData& station,
    const CabrilloOptions& options)
{
    write(sink, records, codePage, station, options,
        CabrilloTemplate::load(options.templatePath, codePage));
}

QString CabrilloWriter::fileName(const QString& chosenPath)
{
    return ExportFileName::withDefaultExtension(chosenPath, QStringLiteral("cbr"));
}
