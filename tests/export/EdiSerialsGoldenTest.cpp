// Serial numbers typed with the per-band option on and off, through the entry rules' pre-fill,
// and the EDI file of each band: the files carry the serials as they were typed.

#include "CodePage.h"
#include "EdiStatistics.h"
#include "EdiWriter.h"
#include "EntryRulesFixture.h"
#include "ExportTestSupport.h"
#include "TableQsoSource.h"

#include <gtest/gtest.h>

namespace {

using entry_rules_test::EntryRulesTest;

// WithParamInterface adds only the bool parameter. TestWithParam would bring in a second
// testing::Test base beside the one that EntryRulesTest already has.
class EdiSerialsGolden : public EntryRulesTest, public testing::WithParamInterface<bool>
{
protected:
    // A QSO typed as the paper says: the band only where it changes, the serial never.
    void typeQso(const char* call, const char* locator, const char* band, const char* time)
    {
        ASSERT_TRUE(table.append());
        // The band is typed only if the appended record does not hold it already, so a value
        // filled in by the entry rules stays as they left it.
        if (table.text(Field::Band) != QString::fromLatin1(band)) {
            ASSERT_TRUE(table.setTypedText(Field::Band, QString::fromLatin1(band)));
        }
        ASSERT_TRUE(table.setTypedText(Field::Call, QString::fromLatin1(call)));
        ASSERT_TRUE(table.setTypedText(Field::GridSquare, QString::fromLatin1(locator)));
        ASSERT_TRUE(table.setTypedText(Field::Mode, QStringLiteral("CW")));
        ASSERT_TRUE(table.setTypedText(Field::Time, QString::fromLatin1(time)));
        ASSERT_TRUE(table.setTypedText(Field::Date, QStringLiteral("04.05.2024")));
        ASSERT_TRUE(table.setTypedText(Field::NumberRcvd, QStringLiteral("1")));
        ASSERT_TRUE(table.post());
    }
};

TEST_P(EdiSerialsGolden, EachBandsFileCarriesTheSerialsAsTyped)
{
    // Both options are set before the first record is appended, because the sent numbers are
    // filled in while the QSOs are typed.
    options.autoIncrement = true;
    options.perBand = GetParam();
    // The bands alternate on purpose. Counting from 1, the whole log would give 1, 2, 4 on 144 and
    // 3, 5, 6 on 432, while a count per band gives 1, 2, 3 on both.
    typeQso("UA3XYZ", "KO85TS", "144", "14:02");
    typeQso("RA3DEF", "KO95AB", "144", "14:05");
    typeQso("RA3DEF", "KO95AB", "432", "14:11");
    typeQso("UR5ABC", "KO50AA", "144", "14:20");
    typeQso("OH1AA", "KP20LE", "432", "14:31");
    typeQso("LY2XX", "KO24PR", "432", "14:40");
    ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'|').toStdString();

    const TableQsoSource records(table);
    StationData station;
    station.call = QStringLiteral("UA3ABC");
    station.locator = QStringLiteral("KO85SS");
    station.email = QStringLiteral("ua3abc@example.org");
    const EdiStatistics statistics = EdiStatistics::of(records, station.locator);
    // The loop below indexes both bands, so a wrong count has to stop the test here.
    ASSERT_EQ(statistics.bands.size(), std::size_t(2));
    EdiOptions o;
    o.contestName = QStringLiteral("May VHF");
    o.begin = QDate(2024, 5, 4);
    o.end = QDate(2024, 5, 4);
    o.category = QStringLiteral("SINGLE");
    const QString kind = GetParam() ? QStringLiteral("per_band") : QStringLiteral("whole_log");
    for (int band = 0; band < 2; ++band) {
        // A new sink for each band keeps the bytes of the first file out of the second.
        ByteArraySink sink;
        EdiWriter::write(sink, records, CodePage("windows-1251"), rs, station, o, statistics, band);
        // Bands come in the order of their first QSO, so the names end in 144 and then 432, as in
        // serials_per_band-144.edi.
        const QString name = QStringLiteral("serials_%1-%2.edi")
                                 .arg(kind, statistics.bands[static_cast<std::size_t>(band)].label);
        ExportTest::expectGolden(sink.bytes(), name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Option, EdiSerialsGolden, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "SerialsPerBand" : "SerialsOverTheWholeLog");
    });

} // namespace
