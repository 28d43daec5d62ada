#pragma once

#include "EdiScoring.h"

#include <QString>

class QsoSource;

// What the EDI export checks and counts before its dialog opens: the station locator, every
// QSO's locator, one band for the whole log; then the count, the distance points, the large
// squares and the longest QSO. Each check that fails throws AppError with its message.
struct EdiStatistics
{
    int qsoCount = 0;
    // The band label every record shares (empty for an empty log).
    QString band;
    EdiTally tally;

    // The checks and the first pass, in the export's order: the station locator, then each
    // record's locator (the first failing record is named, counting from 1), then the bands.
    static EdiStatistics of(const QsoSource& records, const QString& stationLocator);
};

// Station locator and record locators, scoring each QSO on the way.
EdiStatistics CollectEdiStatistics(const QsoSource& records, const QString& stationLocator);
// Throws when a record's band differs from the one before it.
void checkEdiBands(const QsoSource& records);

// The fixed texts of the checks.
namespace EdiMessages {

QString missingLocator(int recordNumber);
QString unusableLocator(int recordNumber, const QString& locator);
QString missingStationLocator();
QString unusableStationLocator(const QString& locator);
QString mixedBands(const QString& previous, const QString& next);

} // namespace EdiMessages
