#pragma once

#include "EdiScoring.h"

#include <QString>

#include <cstdint>
#include <vector>

class QsoSource;

// One band of the log, which the EDI export writes as a file of its own.
struct EdiBand
{
    QString label;
    // The index of its first record in the log.
    int firstRecord = 0;
    // The QSO lines of the band's file, duplicates among them.
    int qsoCount = 0;
    // The QSOs the file claims: every QSO of the band but its duplicates.
    EdiTally tally;
};

// What the EDI export checks and counts before its dialog opens: the station locator, every
// QSO's locator, a band the format can name for every QSO; then per band its QSOs, and over
// those that are no duplicates the distance points, the large squares and the longest QSO.
// Each check that fails throws AppError with its message.
struct EdiStatistics
{
    int qsoCount = 0;
    // The bands in the order their first QSOs come; an empty log has one band without a label,
    // which no file can be written for.
    std::vector<EdiBand> bands;
    // For each record of the log: the index of its band, and its EdiMarks::Mark bits.
    std::vector<int> bandOf;
    std::vector<std::uint8_t> marks;

    // The checks and the first pass, in the export's order: the station locator, then each
    // record's locator (the first failing record is named, counting from 1), then the bands.
    static EdiStatistics of(const QsoSource& records, const QString& stationLocator);
};

// Station locator and record locators, scoring each QSO of each band on the way.
EdiStatistics CollectEdiStatistics(const QsoSource& records, const QString& stationLocator);
// Throws for the first QSO whose band the format cannot name.
void checkEdiBands(const EdiStatistics& statistics, const QsoSource& records);

// The fixed texts of the checks.
namespace EdiMessages {

QString missingLocator(int recordNumber);
QString unusableLocator(int recordNumber, const QString& locator);
QString missingStationLocator();
QString unusableStationLocator(const QString& locator);
QString bandNotForEdi(int recordNumber, const QString& band);

} // namespace EdiMessages
