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

namespace {

// The first pass; with `firstMixed` it also notes the first record whose band differs from the
// one before it (0 when none does), so the band check needs no pass of its own.
EdiStatistics collect(const QsoSource& records, const QString& stationLocator, int* firstMixed)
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
    std::string_view previousBand;
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& record = records.at(i);
        const std::string_view locator = record.textUtf8(Field::GridSquare);
        if (locator.empty())
            throw AppError(EdiMessages::missingLocator(i + 1));
        if (!isUsableLocatorUtf8(locator))
            throw AppError(EdiMessages::unusableLocator(i + 1, Utf8Text::toQString(locator)));
        stats.tally.add(record.textUtf8(Field::Call), locator, distance.points(locator), i);
        if (firstMixed && *firstMixed == 0) {
            const std::string_view band = record.textUtf8(Field::Band);
            if (i > 0 && band != previousBand)
                *firstMixed = i;
            previousBand = band;
        }
    }
    if (records.size() > 0)
        stats.band = records.at(0).text(Field::Band);
    return stats;
}

void throwMixedBands(const QsoSource& records, int index)
{
    throw AppError(EdiMessages::mixedBands(
        records.at(index - 1).text(Field::Band), records.at(index).text(Field::Band)));
}

} // namespace

EdiStatistics CollectEdiStatistics(const QsoSource& records, const QString& stationLocator)
{
    return collect(records, stationLocator, nullptr);
}

void checkEdiBands(const QsoSource& records)
{
    for (int i = 1; i < records.size(); ++i) {
        if (records.at(i).textUtf8(Field::Band) != records.at(i - 1).textUtf8(Field::Band))
            throwMixedBands(records, i);
    }
}

EdiStatistics EdiStatistics::of(const QsoSource& records, const QString& stationLocator)
{
    // The bands are checked in the same pass; their message still comes only after every
    // locator has passed, as the checks come one after the other.
    int firstMixed = 0;
    EdiStatistics stats = collect(records, stationLocator, &firstMixed);
    if (firstMixed > 0)
        throwMixedBands(records, firstMixed);
    return stats;
}
