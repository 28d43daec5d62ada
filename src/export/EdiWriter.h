#pragma once

#include "DateDigits.h"
#include "EdiOptions.h"
#include "EdiScoring.h"
#include "EdiStatistics.h"
#include "LineSink.h"
#include "StationData.h"

#include <QTime>

#include <optional>
#include <string_view>

class CodePage;
class QsoRecord;
class QsoSource;
struct RegionalSettings;

// The time of a record's UTF-8 time text, as DateTimeText::parseTime reads the same text.
std::optional<QTime> readQsoTime(std::string_view text, const RegionalSettings& regional);

// Writes a one-band log as a REG1TEST (EDI) file: the header and remark lines with the
// totals, "[QSORecords;N]", one line of fifteen fields per QSO with its points and marks, and
// "[END;Scriblog]". The totals come from the statistics pass, so the header is written
// before the first QSO line and the file can be streamed.
class EdiWriter
{
public:
    EdiWriter(ByteSink& sink,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const StationData& station,
        const EdiOptions& options,
        const EdiStatistics& statistics);

    // Throws a conversion error when the band label is not a whole number.
    void start();
    // Throws when the record's time does not read.
    void writeRecord(const QsoRecord& record);
    void finish();

    static QStringList headerLines(const StationData& station,
        const EdiOptions& options,
        const EdiStatistics& statistics,
        QChar decimalSeparator);

    // Checks the log and writes it; throws the check's message when one fails.
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const StationData& station,
        const EdiOptions& options);

    // The name the file is written under: ".edi" added to a name without an extension.
    static QString fileName(const QString& chosenPath);

private:
    LineSink m_lines;
    const RegionalSettings& m_regional;
    const StationData& m_station;
    const EdiOptions& m_options;
    const EdiStatistics& m_statistics;
    EdiMarks m_marks;
    EdiDistance m_distance;
    DateDigits m_qsoDate;
    DateDigits m_qsoTime;
    int m_recordNumber = 0;
};
