#include "EdiStatistics.h"

#include "AppError.h"
#include "Locator.h"
#include "QsoSource.h"
#include "Utf8Text.h"

namespace EdiMessages {

QString missingLocator(int recordNumber)
{
    return QString::fromUtf8("Не задан локатор строка %1").arg(recordNumber);
}

QString unusableLocator(int recordNumber, const QString& locator)
{
    return QString::fromUtf8("Неверный локатор строка %1: %2").arg(recordNumber).arg(locator);
}

QString missingStationLocator()
{
    return QString::fromUtf8("Не задан локатор станции в настройках (поле «Локатор»)");
}

QString unusableStationLocator(const QString& locator)
{
    return QString::fromUtf8("Неверный локатор станции в настройках (поле «Локатор»): %1")
        .arg(locator);
}

QString mixedBands(const QString& previous, const QString& next)
{
    return QString::fromUtf8("Обнаружены разные диапазоны %1 - %2").arg(previous, next);
}

} // namespace EdiMessages

EdiStatistics CollectEdiStatistics(const QsoSource& records, const QString& stationLocator)
{
    // Without a usable station locator no distance means anything.
    if (stationLocator.isEmpty())
        throw AppError(EdiMessages::missingStationLocator());
    if (!isUsableLocator(stationLocator))
        throw AppError(EdiMessages::unusableStationLocator(stationLocator));

    EdiStatistics stats;
    // Read once, first to last: the tally needs no texts beyond the longest QSO's.
    stats.tally = EdiTally(EdiTally::FindEarliest());
    stats.qsoCount = records.size();
    const EdiDistance distance(stationLocator);
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& record = records.at(i);
        const std::string_view locator = record.textUtf8(Field::GridSquare);
        if (locator.empty())
            throw AppError(EdiMessages::missingLocator(i + 1));
        if (!isUsableLocatorUtf8(locator))
            throw AppError(EdiMessages::unusableLocator(i + 1, Utf8Text::toQString(locator)));
        stats.tally.add(record.textUtf8(Field::Call), locator, distance.points(locator), i);
    }
    if (records.size() > 0)
        stats.band = records.at(0).text(Field::Band);
    return stats;
}

void checkEdiBands(const QsoSource& records)
{
    for (int i = 1; i < records.size(); ++i) {
        const std::string_view previous = records.at(i - 1).textUtf8(Field::Band);
        const std::string_view band = records.at(i).textUtf8(Field::Band);
        if (band != previous) {
            throw AppError(
                EdiMessages::mixedBands(Utf8Text::toQString(previous), Utf8Text::toQString(band)));
        }
    }
}

EdiStatistics EdiStatistics::of(const QsoSource& records, const QString& stationLocator)
{
    EdiStatistics stats = CollectEdiStatistics(records, stationLocator);
    checkEdiBands(records);
    return stats;
}
