/*
 * Puts one stored record at a time through a WorkingTable whose events are a LoadingRules and
 * checks whether it is taken. The test body sets the date if the case has one, enters the time as
 * text and posts. A taken record is then read back for its combined QsoDate, while a refused one
 * must still be pending with nothing stored.
 */
#include "LoadingRules.h"

#include "EntryRulesFixture.h"

#include <gtest/gtest.h>

namespace {

using entry_rules_test::FakeMessages;

// A record as it comes from a file: every stored value given, then posted.
struct Loaded
{
    const char* name;
    std::optional<QDate> date;
    const char* time;
    bool taken;
    QString refusal; // with the message labels' names as their texts
};

void PrintTo(const Loaded& c, std::ostream* out) { *out << c.name; }

class LoadingRulesTest : public ::testing::TestWithParam<Loaded>
{
};

TEST_P(LoadingRulesTest, CombinesDateAndTimeOrRefusesWithTheValue)
{
    const Loaded& c = GetParam();
    // Declared before the table, which gets only its address, so the settings outlive the table.
    RegionalSettings rs = entry_rules_test::dayMonthYear();
    FakeMessages messages;
    LoadingRules rules(messages);
    WorkingTable table;
    table.setRegionalSettings(&rs);
    table.setEvents(&rules);

    ASSERT_TRUE(table.append());
    // Nothing is pre-filled: the stored values are the record.
    for (int i = 0; i < kFieldCount; ++i)
        EXPECT_FALSE(table.currentRecord().hasValue(QsoFields::fromIndex(i)));
    // Without a date the column stays unset, which differs from storing an empty one.
    if (c.date)
        table.setValue(Field::Date, DateTime::fromDate(*c.date));
    table.setText(Field::Time, QString::fromLatin1(c.time));
    // No required column is checked: the call is missing.
    EXPECT_EQ(table.post(), c.taken);
    // Taken cases carry an empty refusal, so this also checks that success leaves no message
    // behind.
    EXPECT_EQ(rules.refusal(), c.refusal);
    if (c.taken) {
        const DateTime qsoDate = *table.record(0).dateTime(Field::QsoDate);
        // With no date the time still counts: "no_date" expects 12:34 on the zero date.
        EXPECT_EQ(qsoDate.date(), c.date.value_or(DateTime::zeroDate()));
        // The stored text may be padded: " 9:05" is trimmed before parsing, and H accepts the
        // single digit.
        EXPECT_EQ(
            qsoDate.time(), QTime::fromString(QString::fromLatin1(c.time).trimmed(), u"H:mm"));
    } else {
        EXPECT_TRUE(table.isPending());
        EXPECT_EQ(table.recordCount(), 0);
    }
}

// The refusal quotes the date only when there is one: "msgTimeError 19.05.2012 24:00" against
// "msgTimeError 12-00".
INSTANTIATE_TEST_SUITE_P(Records,
    LoadingRulesTest,
    ::testing::Values(Loaded { "date_and_time", QDate(2012, 5, 19), "12:34", true, {} },
        Loaded { "no_date", std::nullopt, "12:34", true, {} },
        Loaded { "short_hour", QDate(2012, 5, 19), " 9:05", true, {} },
        Loaded { "midnight", QDate(2012, 5, 19), "00:00", true, {} },
        Loaded { "last_minute", QDate(2012, 5, 19), "23:59", true, {} },
        Loaded { "year_999", QDate(999, 1, 1), "12:00", true, {} },
        Loaded { "hour_24", QDate(2012, 5, 19), "24:00", false,
            QStringLiteral("msgTimeError 19.05.2012 24:00") },
        Loaded { "minute_60", QDate(2012, 5, 19), "12:60", false,
            QStringLiteral("msgTimeError 19.05.2012 12:60") },
        Loaded { "hour_25", QDate(2012, 5, 19), "25:99", false,
            QStringLiteral("msgTimeError 19.05.2012 25:99") },
        Loaded {
            "dash_separator", std::nullopt, "12-00", false, QStringLiteral("msgTimeError 12-00") }),
    [](const ::testing::TestParamInfo<Loaded>& info) { return std::string(info.param.name); });

} // namespace
