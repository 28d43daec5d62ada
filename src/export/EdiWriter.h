#pragma once

#include "DateDigits.h"
#include "EdiOptions.h"
#include "EdiScoring.h"
#include "EdiStatistics.h"
#include "LineSink.h"
#include "StationData.h"

#include <QTime>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Records a core formats and writes at a time: about half a megabyte, which stays in its
    // cache until it is written.
    static constexpr int kBlockRecords = 1 << 13;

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

    // Checks the log and writes it, on both cores: the same bytes as start, writeRecord for
    // each record and finish after the statistics. Throws the check's message when one fails.
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const StationData& station,
        const EdiOptions& options);
    // The same for a log whose checks and statistics were made before.
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const StationData& station,
        const EdiOptions& options,
        const EdiStatistics& statistics);

    // The name the file is written under: ".edi" added to a name without an extension.
    static QString fileName(const QString& chosenPath);

private:
    // Header, QSO lines in blocks on both cores, end; `sink` and `codePage` are this writer's.
    void writeLog(ByteSink& sink,
        const CodePage& codePage,
        const QsoSource& records,
        const std::vector<std::uint8_t>& marks);
    // The record's time; throws naming the record (counted from 1) when it does not read.
    QTime qsoTime(const QsoRecord& record, int recordNumber) const;
    // The QSO line of a record, without its line end; `marks` are EdiMarks::Mark bits.
    void appendQsoLine(
        std::string& line, const QsoRecord& record, const QTime& time, std::uint8_t marks) const;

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
