#pragma once

#include "DateDigits.h"
#include "LineSink.h"

#include <QString>

class CodePage;
class QsoRecord;
class QsoSource;
struct RegionalSettings;

// Writes a log as ADIF 2.00: six header lines, then one line per QSO. The record line is
// built from the record's fields in field order, each as "<TAG:n>value" with the tag taken
// from the field name without "LOG_"; the identifier is left out, the band is written as its
// ADIF name, the QSO date-time as QSO_DATE and TIME_ON, the own call as OPERATOR. A field
// without a value is left out; an empty one is written with length 0. Characters outside
// ASCII become "?", one per character, so the counted lengths still hold.
class AdifWriter
{
public:
    // Records a core formats and writes at a time: about half a megabyte, which stays in its
    // cache until it is written.
    static constexpr int kBlockRecords = 1 << 11;

    AdifWriter(ByteSink& sink, const CodePage& codePage, const RegionalSettings& regional);

    void start();
    void writeRecord(const QsoRecord& record);
    void finish();

    // The tags of one record before the reduction to ASCII, without "<EOR>".
    static QString recordTags(const QsoRecord& record, const RegionalSettings& regional);

    // The whole log, formatted on both cores: the same bytes as start, writeRecord for each
    // record and finish.
    static void write(ByteSink& sink,
        const QsoSource& records,
        const CodePage& codePage,
        const RegionalSettings& regional);

    // The name the file is written under: ".adi" added to a name without an extension.
    static QString fileName(const QString& chosenPath);

private:
    // The date and time patterns of a record line, read once per export.
    struct Dates
    {
        explicit Dates(const RegionalSettings& regional);
        DateDigits qsoDate;
        DateDigits timeOn;
        DateDigits regionalDate;
        DateDigits timeOfDay;
    };
    static void appendRecordTags(
        std::string& out, const QsoRecord& record, const Dates& dates, bool ascii);

    LineSink m_lines;
    Dates m_dates;
};
