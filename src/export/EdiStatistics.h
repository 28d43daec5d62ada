#pragma once

#include "EdiScoring.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class MessageTexts;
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
    // The messages come from the language file.
    static EdiStatistics of(
        const QsoSource& records, const QString& stationLocator, const MessageTexts& messages);
    // The same with the English texts.
    static EdiStatistics of(const QsoSource& records, const QString& stationLocator);
};

// Station locator and record locators, scoring each QSO of each band on the way.
EdiStatistics CollectEdiStatistics(
    const QsoSource& records, const QString& stationLocator, const MessageTexts& messages);
// Throws for the first QSO whose band the format cannot name.
void checkEdiBands(
    const EdiStatistics& statistics, const QsoSource& records, const MessageTexts& messages);

// The messages of the checks: language-file keys, with "%1" and "%2" for what they name.
namespace EdiMessages {

// The names and the English texts, which a language file without them shows.
const QList<std::pair<QString, QString>>& englishTexts();
// Those texts, as a language file that has them all.
const MessageTexts& english();

QString missingLocator(const MessageTexts& messages, int recordNumber);
QString unusableLocator(const MessageTexts& messages, int recordNumber, const QString& locator);
QString missingStationLocator(const MessageTexts& messages);
QString unusableStationLocator(const MessageTexts& messages, const QString& locator);
QString bandNotForEdi(const MessageTexts& messages, int recordNumber, const QString& band);

} // namespace EdiMessages
