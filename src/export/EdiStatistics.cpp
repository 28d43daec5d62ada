/*
 * Checks a log for the EDI export and gathers its totals per band in two passes. The first pass,
 * checkAndMeasure, validates the locators and gives each record a band index and distance points,
 * while a second thread marks the duplicates. sum then needs both results, because duplicates stay
 * out of the tallies. The vectors bandOf, points and marks run parallel to the log, so the log
 * must stay unchanged while they are in use. Failed checks throw AppError with texts from
 * EdiMessages.
 */
#include "EdiStatistics.h"

#include "AppError.h"
#include "Conversions.h"
#include "Locator.h"
#include "MessageTexts.h"
#include "QsoSource.h"
#include "Utf8Text.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace EdiMessages {

namespace {

    // The text with "%1", "%2" replaced by the values; a text that names none of them (a
    // language file of an older program) gets them after a blank.
    QString fill(const QString& text, const QStringList& values)
    {
        QString out = text;
        bool placed = false;
        // Counts down so that a two-digit mark such as "%12" would be replaced before "%1" could
        // match its start.
        for (qsizetype i = values.size(); i > 0; --i) {
            const QString mark = u'%' + QString::number(i);
            placed = placed || out.contains(mark);
            out.replace(mark, values.at(i - 1));
        }
        // One mark found is enough to leave the values unappended. With none, "No locator" and the
        // value "7" give "No locator 7".
        return placed ? out : out + u' ' + values.join(u' ');
    }

    class EnglishTexts : public MessageTexts
    {
    public:
        QString message(const QString& name) const override
        {
            for (const auto& [key, text] : englishTexts()) {
                if (key == name)
                    return text;
            }
            // An unknown key comes back as itself, which text() reads as "not found".
            return name;
        }
    };

    // The language file's text; English where it has none, as an older file has not.
    QString text(const MessageTexts& messages, const QString& name)
    {
        const QString found = messages.message(name);
        // Both an empty answer and the key echoed back count as missing.
        return found.isEmpty() || found == name ? english().message(name) : found;
    }

} // namespace

const QList<std::pair<QString, QString>>& englishTexts()
{
    // Built at the first call and kept until the program ends, so the returned reference can be
    // held.
    static const QList<std::pair<QString, QString>> texts {
        { QStringLiteral("msgEdiNoLocator"), QStringLiteral("No locator in QSO %1") },
        { QStringLiteral("msgEdiBadLocator"),
            QStringLiteral("The locator of QSO %1 is not a six-character locator: %2") },
        { QStringLiteral("msgEdiNoStationLocator"),
            QStringLiteral("The station has no locator in the options (field Locator)") },
        { QStringLiteral("msgEdiBadStationLocator"),
            QStringLiteral("The station locator in the options (field Locator) is not a "
                           "six-character locator: %1") },
        { QStringLiteral("msgEdiBandError"),
            QStringLiteral("Band %1 cannot be written as an EDI band (QSO %2)") },
    };
    return texts;
}

const MessageTexts& english()
{
    static const EnglishTexts texts;
    return texts;
}

QString missingLocator(const MessageTexts& messages, int recordNumber)
{
    return fill(
        text(messages, QStringLiteral("msgEdiNoLocator")), { QString::number(recordNumber) });
}

QString unusableLocator(const MessageTexts& messages, int recordNumber, const QString& locator)
{
    return fill(text(messages, QStringLiteral("msgEdiBadLocator")),
        { QString::number(recordNumber), locator });
}

QString missingStationLocator(const MessageTexts& messages)
{
    return text(messages, QStringLiteral("msgEdiNoStationLocator"));
}

QString unusableStationLocator(const MessageTexts& messages, const QString& locator)
{
    return fill(text(messages, QStringLiteral("msgEdiBadStationLocator")), { locator });
}

QString bandNotForEdi(const MessageTexts& messages, int recordNumber, const QString& band)
{
    // The band is "%1" and the record number "%2", the other way round than in unusableLocator.
    return fill(
        text(messages, QStringLiteral("msgEdiBandError")), { band, QString::number(recordNumber) });
}

} // namespace EdiMessages

namespace {

// What the pass over the records finds before the totals are summed: each record's band and
// distance points.
struct FirstPass
{
    // One index into bands for each record, in log order.
    std::vector<int> bandOf;
    // Duplicates have their points here too; sum() leaves them out.
    std::vector<int> points;
    // In the order of their first records, with empty tallies until sum() fills them.
    std::vector<EdiBand> bands;
};

// Throws at the first record that fails, so the error names the earliest one and no half-filled
// result gets out.
FirstPass checkAndMeasure(
    const QsoSource& records, const QString& stationLocator, const MessageTexts& messages)
{
    // Without a usable station locator no distance means anything.
    if (stationLocator.isEmpty())
        throw AppError(EdiMessages::missingStationLocator(messages));
    if (!isUsableLocator(stationLocator))
        throw AppError(EdiMessages::unusableStationLocator(messages, stationLocator));

    FirstPass pass;
    const auto count = static_cast<std::size_t>(records.size());
    pass.bandOf.resize(count);
    pass.points.resize(count);
    const EdiDistance distance(stationLocator);
    // In step with pass.bands: labels[n] belongs to bands[n]. These are views into the records'
    // texts, which must stay in place until the loop ends.
    std::vector<std::string_view> labels;
    int lastBand = -1;
    for (int i = 0; i < records.size(); ++i) {
        const QsoRecord& record = records.at(i);
        const std::string_view locator = record.textUtf8(Field::GridSquare);
        if (locator.empty())
            throw AppError(EdiMessages::missingLocator(messages, i + 1));
        if (!isUsableLocatorUtf8(locator))
            throw AppError(
                EdiMessages::unusableLocator(messages, i + 1, Utf8Text::toQString(locator)));
        // Labels are compared byte by byte, so a difference in case makes another band. Records on
        // 2m, 2m, 70cm, 2m get the indexes 0, 0, 1, 0.
        const std::string_view label = record.textUtf8(Field::Band);
        // Most records share the band of the one before.
        if (lastBand < 0 || labels[static_cast<std::size_t>(lastBand)] != label) {
            const auto found = std::find(labels.begin(), labels.end(), label);
            // For a new label this is labels.size(), the very index push_back fills next. It is
            // taken before push_back, which may invalidate the iterator.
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
        // Counted before the duplicate test, because the band's file has a line for duplicates
        // too.
        ++band.qsoCount;
        if (marks[at] & EdiMarks::Duplicate)
            continue;
        const QsoRecord& record = records.at(i);
        // The tally does not report a new square, so its count is compared before and after.
        // Squares JN76, JN76, JN86 mark the first and third QSO. A duplicate never gets this far
        // and so cannot open a square.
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

EdiStatistics CollectEdiStatistics(
    const QsoSource& records, const QString& stationLocator, const MessageTexts& messages)
{
    // The calls of a long log are looked up on a second core while the locators are checked
    // and measured on this one.
    std::vector<std::uint8_t> marks;
    // An exception leaving the thread's function would end the program, so it is carried over to
    // this thread.
    std::exception_ptr marksFailed;
    std::optional<FirstPass> pass;
    {
        // Declared in the inner block so that its destructor joins at the closing brace, before
        // marks and marksFailed are read. The join also happens when checkAndMeasure throws, while
        // the variables the thread writes to still exist.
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
        pass = checkAndMeasure(records, stationLocator, messages);
        // Not joinable means the thread never started; one that has finished but is not joined
        // still counts as joinable, so the work is not done twice.
        if (!second.joinable())
            marks = EdiMarks::duplicatesOfLog(records);
    }
    // Reached only when the locators passed, so a locator error takes precedence over a failure in
    // the duplicate search.
    if (marksFailed)
        std::rethrow_exception(marksFailed);
    return sum(records, std::move(*pass), std::move(marks));
}

void checkEdiBands(
    const EdiStatistics& statistics, const QsoSource& records, const MessageTexts& messages)
{
    for (const EdiBand& band : statistics.bands) {
        // The one band of an empty log has no record that the message could name.
        if (band.qsoCount == 0)
            continue;
        try {
            // Called only to see whether it throws; the text is dropped. Its error is replaced by
            // one that names the band and its first QSO, counted from 1.
            EdiBandText(band.label);
        } catch (const AppError&) {
            throw AppError(EdiMessages::bandNotForEdi(
                messages, band.firstRecord + 1, records.at(band.firstRecord).text(Field::Band)));
        }
    }
}

EdiStatistics EdiStatistics::of(
    const QsoSource& records, const QString& stationLocator, const MessageTexts& messages)
{
    // Bands are checked last, so a bad locator anywhere in the log is reported before a bad band.
    EdiStatistics stats = CollectEdiStatistics(records, stationLocator, messages);
    checkEdiBands(stats, records, messages);
    return stats;
}

EdiStatistics EdiStatistics::of(const QsoSource& records, const QString& stationLocator)
{
    return of(records, stationLocator, EdiMessages::english());
}
