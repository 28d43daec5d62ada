/*
 * Checks how CsvFieldDef::parse turns a definition string into columns with a name, kind, size and
 * budget. The built-in definition is checked first, then single items for each type character, the
 * choice of separator, and definitions that must throw CsvError. The budgets of all columns add up
 * against one limit for the record, which the last test probes from both sides.
 */
#include "CsvFieldDef.h"
#include "CsvError.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(CsvFieldDef, ProgramDefinitionGivesSixteenColumns)
{
    const auto columns = CsvFieldDef::parse(CsvFieldDef::program());
    // ASSERT stops the test here on a wrong count, before the fixed indexes below could run past
    // the end.
    ASSERT_EQ(columns.size(), 16u);
    EXPECT_EQ(columns[0].name, QStringLiteral("LOG_ID"));
    EXPECT_EQ(columns[0].kind, CsvColumnKind::Numeric);
    EXPECT_EQ(columns[1].name, QStringLiteral("LOG_CALL"));
    EXPECT_EQ(columns[1].size, 20);
    EXPECT_EQ(columns[8].name, QStringLiteral("LOG_CNTY"));
    EXPECT_EQ(columns[8].size, 254);
    EXPECT_EQ(columns[9].kind, CsvColumnKind::AsciiDateTime);
    EXPECT_EQ(columns[10].name, QStringLiteral("LOG_DATE"));
    EXPECT_EQ(columns[10].kind, CsvColumnKind::AsciiDateTime);
    EXPECT_EQ(columns[11].name, QStringLiteral("LOG_NUMBER_RCVD"));
    EXPECT_EQ(columns[15].name, QStringLiteral("LOG_MYCALL"));
    for (int i = 11; i < 16; ++i) {
        EXPECT_EQ(columns[static_cast<std::size_t>(i)].kind, CsvColumnKind::String);
        EXPECT_EQ(columns[static_cast<std::size_t>(i)].size, 80);
    }
    // The sum covers every column, so a changed size or type in the built-in definition shows up
    // here even where no single check looks at it.
    const int budget = std::accumulate(columns.begin(), columns.end(), 0,
        [](int sum, const CsvColumn& c) { return sum + c.budget; });
    EXPECT_EQ(budget, 839);
}

struct LetterCase
{
    const char* item;
    CsvColumnKind kind;
    int size;
    int budget;
};

// Text columns use their size as budget, while the other kinds have size 0 and a fixed budget. A
// missing or unreadable length, as in "$" or "$1x", falls back to 80, and blanks and tabs around
// an item are ignored.
TEST(CsvFieldDef, EveryLetterHasItsKindAndBudget)
{
    const LetterCase cases[] = {
        { "A:$12", CsvColumnKind::String, 12, 12 },
        { "A:$", CsvColumnKind::String, 80, 80 },
        { "A:$1x", CsvColumnKind::String, 80, 80 },
        { "A:~30", CsvColumnKind::StringUtf8, 30, 30 },
        { "A:%", CsvColumnKind::Numeric, 0, 5 },
        { "A:!", CsvColumnKind::Numeric, 0, 1 },
        { "A:&", CsvColumnKind::Numeric, 0, 5 },
        { "A:@", CsvColumnKind::AsciiDateTime, 0, 20 },
        { "A:/", CsvColumnKind::AsciiDate, 0, 10 },
        { "A:*", CsvColumnKind::AsciiTime, 0, 10 },
        { "A:#", CsvColumnKind::GmtDateTime, 0, 10 },
        { "A:-", CsvColumnKind::TzDateTime, 0, 10 },
        { "A", CsvColumnKind::String, 80, 80 },
        // A letter after the colon is no type letter: a text column of 80.
        { "A:X9", CsvColumnKind::String, 80, 80 },
        { " \tA:%\t ", CsvColumnKind::Numeric, 0, 5 },
    };
    for (const LetterCase& c : cases) {
        const auto columns = CsvFieldDef::parse(QString::fromLatin1(c.item));
        ASSERT_EQ(columns.size(), 1u) << c.item;
        EXPECT_EQ(columns[0].name, QStringLiteral("A")) << c.item;
        EXPECT_EQ(columns[0].kind, c.kind) << c.item;
        EXPECT_EQ(columns[0].size, c.size) << c.item;
        EXPECT_EQ(columns[0].budget, c.budget) << c.item;
        // Parsing alone leaves physical at -1.
        EXPECT_EQ(columns[0].physical, -1) << c.item;
    }
}

// The separator is the semicolon; only a text without one is split at commas. An item without a
// type character, like C, becomes a text column.
TEST(CsvFieldDef, WithoutTheSeparatorItemsSplitAtCommas)
{
    const auto columns = CsvFieldDef::parse(QStringLiteral("A:%,B:@,C"));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1].name, QStringLiteral("B"));
    EXPECT_EQ(columns[1].kind, CsvColumnKind::AsciiDateTime);
    EXPECT_EQ(columns[2].kind, CsvColumnKind::String);
}

struct ErrorCase
{
    QString definition;
    QString message;
};

TEST(CsvFieldDef, FaultyDefinitionsFail)
{
    const QString tooMany = QStringLiteral(
        "Too many fields, or too many long string fields in this record. You must increase "
        "the internal record size of the CsvDataSet");
    // A trailing semicolon leaves an empty item, which fails like one without a name. An unknown
    // sign such as "+" is an error, although an unknown letter is not. The last row needs 2000 +
    // 49 = 2049, one more than the limit of 2048.
    const ErrorCase cases[] = {
        { QStringLiteral("A:%;B:+"), QStringLiteral("log.csv: Invalid field type character: +") },
        { QStringLiteral("A:%;:$20"),
            QStringLiteral("log.csv: Unexpected error parsing CSV Field Definitions") },
        { QStringLiteral("A:%;"),
            QStringLiteral("log.csv: Unexpected error parsing CSV Field Definitions") },
        { QStringLiteral("A:$2000;B:$49"), tooMany },
    };
    for (const ErrorCase& c : cases) {
        try {
            // The second argument appears as a prefix in the syntax errors, but not in the message
            // about too many fields.
            CsvFieldDef::parse(c.definition, QStringLiteral("log.csv"));
            // Reached only when parse did not throw, so a faulty definition that is accepted
            // counts as a failure.
            ADD_FAILURE() << "no error for " << c.definition.toStdString();
        } catch (const CsvError& e) {
            EXPECT_EQ(e.message(), c.message) << c.definition.toStdString();
        }
    }
    // Exactly the budget is still allowed.
    EXPECT_EQ(CsvFieldDef::parse(QStringLiteral("A:$2000;B:$48")).size(), 2u);
}

} // namespace
