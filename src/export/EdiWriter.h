#pragma once

#include "DateDigits.h"
#include "EdiOptions.h"
#include "EdiScoring.h"
#include "EdiStatistics.h"
#include "ExportWarnings.h"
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

// Writes one band of a log as a REG1TEST (EDI) file: the header and remark lines with the
// band's totals, "[QSORecords;N]", one line of fifteen fields per QSO of the band with its
// points and marks, and "[END;Scriblog]". The totals and marks come from the statistics pass, so
// the header is written before the first QSO line and the file can be streamed. A duplicate is
// written with 0 points and its "D"; it counts in none of the totals.
class EdiWriter
{
public:
    // Records a core formats and writes at a time: about half a megabyte, which stays in its
    // cache until it is written.
    static constexpr int kBlockRecords = 1 << 13;

    // Writes the band of `statistics.bands` with this index.
    EdiWriter(ByteSink& sink,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const StationData& station,
        const EdiOptions& options,
        const EdiStatistics& statistics,
        int band = 0);

    // Throws a conversion error when the band label is not a whole number.
    void start();
    // Takes every record of the log in turn and writes those of its band. Throws when the
    // record's time does not read.
    void writeRecord(const QsoRecord& record);
    void finish();

    static QStringList headerLines(
        const StationData& station, const EdiOptions& options, const EdiBand& band);

    // What the export warns about before it writes: an empty PSect or RHBBS, and header values
    // with characters outside ASCII.
    static ExportWarnings warnings(const StationData& station, const EdiOptions& options);
    // The header's texts in Latin letters.
    static void transliterate(StationData& station, EdiOptions& options);

    // Checks a log of one band and writes it, on both cores: the same bytes as start,
    // writeRecord for each record and finish after the statistics. Throws the check's message
    // when one fails, and when the log has QSOs on more than one band.
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const StationData& station,
        const EdiOptions& options);
    // One band of a log whose checks and statistics were made before.
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const StationData& station,
        const EdiOptions& options,
        const EdiStatistics& statistics,
        int band);

    // Every band's file, named as bandFileNames() gives them, through the atomic writer: no
    // file is put in place unless all were written.
    static void writeBandFiles(const QStringList& paths,
        const QsoSource& records,
        const CodePage& codePage,
        const RegionalSettings& regional,
        const StationData& station,
        const EdiOptions& options,
        const EdiStatistics& statistics);

    // The name the file is written under: ".edi" added to a name without an extension.
    static QString fileName(const QString& chosenPath);
    // The names of the files of a log's bands, in the order of `statistics.bands`: the chosen
    // name for one band; for several the band label after a "-" before the extension
    // ("UA3ABC.edi" -> "UA3ABC-144.edi", "UA3ABC-432.edi").
    static QStringList bandFileNames(const QString& chosenPath, const EdiStatistics& statistics);
    static QStringList bandFileNames(const QString& chosenPath, const QStringList& bandLabels);

private:
    // Header, QSO lines in blocks on both cores, end; `sink` and `codePage` are this writer's.
    void writeLog(ByteSink& sink, const CodePage& codePage, const QsoSource& records);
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
    int m_band = 0;
    EdiDistance m_distance;
    DateDigits m_qsoDate;
    DateDigits m_qsoTime;
    int m_recordIndex = 0;
};
