#pragma once

#include "CabrilloLogFacts.h"
#include "CabrilloOptions.h"
#include "CabrilloTemplate.h"
#include "LineSink.h"
#include "StationData.h"

class CodePage;
class QsoSource;

// Writes a log as a Cabrillo 3.0 file: the header (CabrilloHeader) from the station data, the
// dialog's values, the template's rules and what the log's records say, one "QSO: " line per
// record built field by field from the mapping template, and "END-OF-LOG: ".
class CabrilloWriter
{
public:
    CabrilloWriter(ByteSink& sink,
        const CodePage& codePage,
        const StationData& station,
        const CabrilloOptions& options,
        const CabrilloTemplate& mapping,
        const CabrilloLogFacts& facts);

    // Throws the error of a rules line that does not read.
    void start();
    // Throws the template's error when one of its lines does not read.
    void writeRecord(const QsoRecord& record);
    void finish();

    // The header lines, in order.
    static QStringList headerLines(const StationData& station,
        const CabrilloOptions& options,
        const CabrilloRules& rules = CabrilloRules::defaults(),
        const CabrilloLogFacts& facts = {});
    // The QSO line of one record.
    static QString qsoLine(
        const QsoRecord& record, const CabrilloTemplate& mapping, const StationData& station);

    // The whole log with a template already read; the window and the converter both write
    // through here. The facts are the template's rules applied to the records (found here
    // when not given).
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const StationData& station,
        const CabrilloOptions& options,
        const CabrilloTemplate& mapping,
        const CabrilloLogFacts& facts);
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const StationData& station,
        const CabrilloOptions& options,
        const CabrilloTemplate& mapping);
    // The whole log, with the template the options name.
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const StationData& station,
        const CabrilloOptions& options);

    // The name the file is written under: ".cbr" added to a name without an extension.
    static QString fileName(const QString& chosenPath);

private:
    static void appendQsoLine(std::string& out,
        const QsoRecord& record,
        const std::vector<CabrilloColumn>& columns,
        const CabrilloStation& station);

    LineSink m_lines;
    const StationData& m_station;
    const CabrilloOptions& m_options;
    const CabrilloTemplate& m_template;
    const CabrilloLogFacts& m_facts;
    const CabrilloStation m_stationTexts;
};
