/*
 * Checks two text helpers without a window: fill() puts values into the numbered places of a text,
 * and checkLines() words a list of log problems as lines that carry their QSO number. The second
 * test takes its texts from a hash whose wordings turn the order of the values round, so code that
 * went by position instead of number would fail.
 */
#include "LiveTexts.h"

#include "MessageTexts.h"
#include "QsoSource.h"
#include "RegionalSettings.h"

#include <QHash>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A language that words the texts its own way and names the values in another order.
struct ReorderedTexts : MessageTexts
{
    QHash<QString, QString> texts {
        { QStringLiteral("lbCheckLogRecord"), QStringLiteral("%2 -- #%1") },
        { QStringLiteral("lbCheckLogStation"), QStringLiteral("station: %1") },
        { QStringLiteral("lbCheckLogStops"), QStringLiteral("%1 [stops]") },
        { QStringLiteral("lbProblemDuplicateCall"), QStringLiteral("first in %3, %1 again on %2") },
        { QStringLiteral("lbProblemLocatorMissing"), QStringLiteral("no locator") },
        { QStringLiteral("lbProblemStationLocatorMissing"), QStringLiteral("no own locator") },
        { QStringLiteral("lbProblemDateMissing"), QStringLiteral("no date") },
    };
    // A name that is not in the hash comes back as itself, so a wrong name shows up in the
    // compared line.
    QString message(const QString& name) const override { return texts.value(name, name); }
};

TEST(LiveTextsFill, PutsEachValueInItsPlaceOnce)
{
    struct Case
    {
        const char* text;
        QStringList values;
        const char* expected;
    };
    // A percent sign without a digit, or a number past the last value, stays in the text as it is.
    const Case cases[] = {
        { "%1: %2 km", { "KO95AB", "84" }, "KO95AB: 84 km" },
        { "%2 km to %1", { "KO95AB", "84" }, "84 km to KO95AB" },
        // A value holding a marker is put in as it is, not filled again.
        { "call %1 on %2", { "A%2B", "144" }, "call A%2B on 144" },
        { "100% of %1", { "x" }, "100% of x" },
        { "%3 has no value", { "a" }, "%3 has no value" },
        { "trailing %", { "a" }, "trailing %" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            LiveTexts::fill(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(LiveTextsCheckLines, WordEachProblemInTheLanguageWithItsQsoNumber)
{
    LogCheck check;
    check.problems = {
        { LogProblem::Kind::StationLocatorMissing, 0, 0, {}, {} },
        { LogProblem::Kind::LocatorMissing, 2, 0, {}, {} },
        { LogProblem::Kind::DateMissing, 2, 0, {}, {} },
        { LogProblem::Kind::DuplicateCall, 3, 1, QStringLiteral("ua3abc"), QStringLiteral("144") },
    };
    const std::vector<LiveTexts::CheckLine> lines = LiveTexts::checkLines(ReorderedTexts(), check);
    // Fatal on purpose: the loop below indexes expected[] up to this size.
    ASSERT_EQ(lines.size(), 4U);
    // The texts nest: "no locator" goes into "%1 [stops]", and the result into "%2 -- #%1" with 2
    // as the number. Record 0 takes the station wording, which shows no number.
    const std::pair<int, const char*> expected[] = {
        { 0, "station: no own locator [stops]" },
        { 2, "no locator [stops] -- #2" },
        { 2, "no date -- #2" },
        { 3, "first in 1, ua3abc again on 144 -- #3" },
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].record, expected[i].first);
        EXPECT_EQ(lines[i].text, QString::fromUtf8(expected[i].second));
    }
}

} // namespace
