#pragma once

#include "DateDigits.h"
#include "LineSink.h"
#include "QsoFields.h"

#include <QString>

#include <array>
#include <string>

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
    // The values of a record that are written through date patterns, made before its tags
    // are written, so that the room they take is known; kept from record to record.
    struct RecordDates
    {
        // The QSO date and time as digits (years 1000 to 9999); else through the patterns.
        bool qsoDigits = false;
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        std::string timeOn;
        // By field: the QSO date through its pattern, and the fields of the date types.
        std::array<std::string, kFieldCount> texts;
    };
    // Makes the record's dates and returns the most bytes its tags and "<EOR>\r\n" can take.
    static std::size_t prepare(const QsoRecord& record, const Dates& dates, RecordDates& made);
    // Writes the record's tags at `at`, where prepare() made room for them; returns their end.
    static char* putRecordTags(
        char* at, const QsoRecord& record, const RecordDates& made, bool ascii);

    LineSink m_lines;
    Dates m_dates;
};
