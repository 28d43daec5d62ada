#include "EdiStatistics.h"

#include "AppError.h"
#include "Conversions.h"
#include "Locator.h"
#include "QsoSource.h"
#include "Utf8Text.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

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

QString bandNotForEdi(int recordNumber, const QString& band)
{
    return QString::fromUtf8("Диапазон %1 нельзя записать в EDI, строка %2")
        .arg(band)
        .arg(recordNumber);
}

} // namespace EdiMessages

namespace {

// What the pass over the records finds before the totals are summed: each record's band and
// distance points.
struct FirstPass
{
    std::vector<int> bandOf;
    std::vector<int> points;
    std::vector<EdiBand> bands;
};

FirstPass checkAndMeasure(const QsoSource& records, const QString& stationLocator)
{
    // Without a usable station locator no distance means anything.
    if (stationLocator.isEmpty())
        throw AppError(EdiMessages::missingStationLocator());
    if (!isUsableLocator(stationLocator))
        throw AppError(EdiMessages::unusableStationLocator(stationLocator));

    FirstPass pass;
    const auto count = static_cast<std::size_t>(records.size());
    pass.bandOf.resize(count);
    pass.points.resize(count);
    const EdiDistance distance(stationLocator);
    std::vector<std::string_view> labels;
    int lastBand = -1;
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& record = records.at(i);
        const std::string_view locator = record.textUtf8(Field::GridSquare);
        if (locator.empty())
            throw AppError(EdiMessages::missingLocator(i + 1));
        if (!isUsableLocatorUtf8(locator))
            throw AppError(EdiMessages::unusableLocator(i + 1, Utf8Text::toQString(locator)));
        const std::string_view label = record.textUtf8(Field::Band);
        // Most records share the band of the one before.
        if (lastBand < 0 || labels[static_cast<std::size_t>(lastBand)] != label) {
            const auto found = std::find(labels.begin(), labels.end(), label);
            lastBand = static_cast<int>(found - labels.begin());
            if (found == labels.end()) {
                labels.push_back(label);
                pass.bands.push_back(EdiBand {
                    Utf8Text::toQString(label), i, 0, EdiTally(EdiTally::FindEarliest()) });
            }
        }
        pass.bandOf[static_cast<std::size_t>(i)] = lastBand;
        pass.points[static_cast<std::size_t>(i)] = distance.points(locator);
    }
    return pass;
}

// The totals of each band over its QSOs that are no duplicates; a QSO that opens a square of
// its band gets its "N".
EdiStatistics sum(const QsoSource& records, FirstPass pass, std::vector<std::uint8_t> marks)
{
    EdiStatistics stats;
    stats.qsoCount = records.size();
    stats.bands = std::move(pass.bands);
    if (stats.bands.empty())
        stats.bands.push_back(EdiBand { QString(), 0, 0, EdiTally(EdiTally::FindEarliest()) });
    for (int i = 0; i < records.size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        EdiBand& band = stats.bands[static_cast<std::size_t>(pass.bandOf[at])];
        ++band.qsoCount;
        if (marks[at] & EdiMarks::Duplicate)
            continue;
        const QsoRecord& record = records.at(i);
        const int squaresBefore = band.tally.squareCount();
        band.tally.add(
            record.textUtf8(Field::Call), record.textUtf8(Field::GridSquare), pass.points[at], i);
        if (band.tally.squareCount() > squaresBefore)
            marks[at] |= EdiMarks::NewSquare;
    }
    stats.bandOf = std::move(pass.bandOf);
    stats.marks = std::move(marks);
    return stats;
}

} // namespace

EdiStatistics CollectEdiStatistics(const QsoSource& records, const QString& stationLocator)
{
    // The calls of a long log are looked up on a second core while the locators are checked
    // and measured on this one.
    std::vector<std::uint8_t> marks;
    std::exception_ptr marksFailed;
    std::optional<FirstPass> pass;
    {
        std::jthread second;
        try {
            second = std::jthread([&] {
                try {
                    marks = EdiMarks::duplicatesOfLog(records);
                } catch (...) {
                    marksFailed = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No second thread to be had: the calls follow on this one.
        }
        pass = checkAndMeasure(records, stationLocator);
        if (!second.joinable())
            marks = EdiMarks::duplicatesOfLog(records);
    }
    if (marksFailed)
        std::rethrow_exception(marksFailed);
    return sum(records, std::move(*pass), std::move(marks));
}

void checkEdiBands(const EdiStatistics& statistics, const QsoSource& records)
{
    for (const EdiBand& band : statistics.bands) {
        if (band.qsoCount == 0)
            continue;
        try {
            EdiBandText(band.label);
        } catch (const AppError&) {
            throw AppError(EdiMessages::bandNotForEdi(
                band.firstRecord + 1, records.at(band.firstRecord).text(Field::Band)));
        }
    }
}

EdiStatistics EdiStatistics::of(const QsoSource& records, const QString& stationLocator)
{
    EdiStatistics stats = CollectEdiStatistics(records, stationLocator);
    checkEdiBands(stats, records);
    return stats;
}
