/*
 * Follows a new record from its pre-fill to the Enter key that posts it. Append or insert takes
 * date, band and mode from the record under the cursor, sets the reports by mode and, depending on
 * the options, fills serial, number addition and own call; then the cursor gets its starting
 * column. MoveToNextCell walks on from there and, with no cell left to visit, posts and starts the
 * next record if the posted one was the last. The fixture's rules are attached to its table, so
 * the tests call the table and MoveToNextCell and read the results from the table, the fake
 * columns and the prompts.
 */
#include "EntryRules.h"

#include "EntryOptions.h"
#include "GridColumns.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"
#include "ScriptedPrompts.h"
#include "WorkingTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EntryRulesFixture.h"

using namespace entry_rules_test;

namespace {

// --- Pre-fill of a new record ---------------------------------------------------------

struct ModeCase
{
    const char* mode;
    const char* rst;
};

// googletest finds this overload by the argument's type and uses it to show the parameter in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << "mode \"" << c.mode << "\" gives " << c.rst;
}

// Joins the fixture with googletest's parameter access, so TEST_P bodies can use the table and
// GetParam together.
class PrefillByModeTest : public EntryRulesTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(PrefillByModeTest, NewRecordTakesDateBandModeAndReportsByMode)
{
    const QString mode = QString::fromLatin1(GetParam().mode);
    if (mode.isEmpty())
        columns.hide(Field::Mode); // a record without a mode passes only with its column hidden
    // The stored reports are 57, a value no mode gives, so a new record showing 59 or 599 proves
    // that reports follow the mode and are not copied from the record before.
    loadQso({ { Field::Call, QStringLiteral("DL1ABC") },
        { Field::Date, DateTime::fromDate(QDate(2012, 6, 1)) },
        { Field::Band, QStringLiteral("14") }, { Field::Mode, mode },
        { Field::Time, QStringLiteral("12:00") }, { Field::RstRcvd, QStringLiteral("57") },
        { Field::RstSent, QStringLiteral("57") }, { Field::NumberAddSent, QStringLiteral("KR") } });
    // Column 7 is only a starting point away from the expected one: with skipping off, a new
    // record always puts the cursor in column 0.
    columns.setCurrentColumn(7);

    ASSERT_TRUE(table.append());

    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(table.text(Field::Date), QStringLiteral("01.06.2012"));
    EXPECT_EQ(table.text(Field::Band), QStringLiteral("14"));
    EXPECT_EQ(table.text(Field::Mode), mode);
    EXPECT_EQ(table.text(Field::RstRcvd), QString::fromLatin1(GetParam().rst));
    EXPECT_EQ(table.text(Field::RstSent), QString::fromLatin1(GetParam().rst));
    EXPECT_EQ(columns.currentColumn(), 0);
    // All four options are off: nothing else is filled.
    for (Field f :
        { Field::Call, Field::NumberSent, Field::NumberAddSent, Field::MyCall, Field::Time })
        EXPECT_TRUE(isNull(table.value(f))) << QsoFields::name(f).toStdString();
    EXPECT_TRUE(prompts.shown().empty());
}

// The voice modes SSB, AM and FM give 59; the other modes tried here, and no mode at all, give
// 599.
INSTANTIATE_TEST_SUITE_P(Modes,
    PrefillByModeTest,
    ::testing::Values(ModeCase { "CW", "599" },
        ModeCase { "SSB", "59" },
        ModeCase { "AM", "59" },
        ModeCase { "FM", "59" },
        ModeCase { "RTTY", "599" },
        ModeCase { "PSK31", "599" },
        ModeCase { "", "599" }),
    [](const ::testing::TestParamInfo<ModeCase>& info) {
        // googletest needs a non-empty name of letters, digits and underscores for each parameter,
        // so the empty mode gets a name of its own.
        return *info.param.mode ? std::string(info.param.mode) : std::string("NoMode");
    });

TEST_F(EntryRulesTest, FirstRecordOfAnEmptyLogHasNoDateBandOrModeAndSerialOne)
{
    options.autoIncrement = true;
    ASSERT_TRUE(table.append());
    EXPECT_TRUE(isNull(table.value(Field::Date)));
    EXPECT_TRUE(isNull(table.value(Field::Band)));
    EXPECT_TRUE(isNull(table.value(Field::Mode)));
    // With no record to copy from, the mode is empty and the reports take the value that goes with
    // no mode. The serial is the count of posted records plus one, 0 + 1.
    EXPECT_EQ(table.text(Field::RstRcvd), QStringLiteral("599"));
    EXPECT_EQ(table.text(Field::RstSent), QStringLiteral("599"));
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("1"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(EntryRulesTest, SerialNumberIsTheRecordCountPlusOneWhereverTheRecordGoes)
{
    options.autoIncrement = true;
    for (int i = 0; i < 41; ++i)
        addQso(QStringLiteral("CALL%1").arg(i));
    ASSERT_TRUE(table.append());
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("42"));
    // Call and time are all that is missing: date, band and mode came with the pre-fill, so this
    // record passes the required check.
    table.setText(Field::Call, QStringLiteral("UA3ABC"));
    table.setText(Field::Time, QStringLiteral("12:01"));
    ASSERT_TRUE(table.post());

    ASSERT_TRUE(table.moveTo(10));
    // Now 42 records are stored. The new one is inserted at row 10 yet gets 43, so neither its row
    // nor its neighbours' serials play a part.
    ASSERT_TRUE(table.insert());
    EXPECT_EQ(table.currentRow(), 10);
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("43"));
}

// With serials per band a new QSO counts the QSOs of the band it is pre-filled with; typing
// another band into it takes that band's count, as long as the serial is still the pre-fill.
TEST_F(EntryRulesTest, SerialNumbersCountPerBandWhenAsked)
{
    options.autoIncrement = true;
    options.perBand = true;
    addQso(QStringLiteral("A1A"), QStringLiteral("144"));
    addQso(QStringLiteral("B1B"), QStringLiteral("144"));
    addQso(QStringLiteral("C1C"), QStringLiteral("432"));
    ASSERT_TRUE(table.append());
    // Pre-filled with the band of the QSO before it.
    EXPECT_EQ(table.text(Field::Band), QStringLiteral("432"));
    // One QSO on 432 is stored, so the next is number 2. Typing 144 finds two QSOs there and gives
    // 3, and 1300 has none and gives 1.
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("2"));
    ASSERT_TRUE(table.setTypedText(Field::Band, QStringLiteral("144")));
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("3"));
    ASSERT_TRUE(table.setTypedText(Field::Band, QStringLiteral("1300")));
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("1"));
    // A serial the user typed is theirs.
    ASSERT_TRUE(table.setTypedText(Field::NumberSent, QStringLiteral("7")));
    ASSERT_TRUE(table.setTypedText(Field::Band, QStringLiteral("144")));
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("7"));
    table.setText(Field::Call, QStringLiteral("D1D"));
    table.setText(Field::Time, QStringLiteral("12:05"));
    ASSERT_TRUE(table.post());

    // A posted QSO moved to another band keeps its serial.
    ASSERT_TRUE(table.moveTo(2));
    ASSERT_TRUE(table.edit());
    const QString serial = table.text(Field::NumberSent);
    ASSERT_TRUE(table.setTypedText(Field::Band, QStringLiteral("144")));
    EXPECT_EQ(table.text(Field::NumberSent), serial);
    ASSERT_TRUE(table.post());

    // Off, the serial counts the whole log, whatever the band.
    options.perBand = false;
    ASSERT_TRUE(table.moveTo(table.recordCount() - 1));
    ASSERT_TRUE(table.append());
    // Four QSOs are posted by now, so the serial is 5, and typing another band no longer changes
    // it.
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("5"));
    ASSERT_TRUE(table.setTypedText(Field::Band, QStringLiteral("432")));
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("5"));
}

struct SwitchCase
{
    bool copyAdd;
    bool swl;
    const char* numberAdd; // nullptr: no value
    const char* myCall;
};

TEST_F(EntryRulesTest, CopyNumberAddAndSwlModeFollowTheirSwitches)
{
    const SwitchCase cases[] = {
        { false, false, nullptr, nullptr },
        { true, false, "KR", nullptr },
        { false, true, nullptr, "R3ABC" },
        { true, true, "KR", "R3ABC" },
    };
    // The station's call is set in all four cases, so that whether MyCall is filled depends on the
    // swl switch alone.
    options.call = QStringLiteral("R3ABC");
    addQso(
        QStringLiteral("DL1ABC"), QStringLiteral("14"), QStringLiteral("CW"), QStringLiteral("KR"));
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "copy " << c.copyAdd << " swl " << c.swl);
        options.copyAdd = c.copyAdd;
        options.swl = c.swl;
        // Back to the one stored record, whose number addition is KR, so that each case copies
        // from the same source.
        ASSERT_TRUE(table.moveTo(0));
        ASSERT_TRUE(table.append());
        if (c.numberAdd)
            EXPECT_EQ(table.text(Field::NumberAddSent), QString::fromLatin1(c.numberAdd));
        else
            EXPECT_TRUE(isNull(table.value(Field::NumberAddSent)));
        if (c.myCall)
            EXPECT_EQ(table.text(Field::MyCall), QString::fromLatin1(c.myCall));
        else
            EXPECT_TRUE(isNull(table.value(Field::MyCall)));
        prompts.answerYes();
        // Dropping the new record keeps the log at one record for the next case; the yes has to be
        // scripted first because cancel asks.
        ASSERT_TRUE(table.cancel());
    }
}

TEST_F(EntryRulesTest, AnEmptyNumberAddIsNotCopiedAsAnEmptyText)
{
    options.copyAdd = true;
    addQso(QStringLiteral("DL1ABC"));
    ASSERT_TRUE(table.append());
    // The source record has no number addition. The new one must have no value either, which a
    // null check can tell from an empty text.
    EXPECT_TRUE(isNull(table.value(Field::NumberAddSent)));
}

TEST_F(EntryRulesTest, NewRecordTakesItsValuesFromTheRecordUnderTheCursor)
{
    addQso(QStringLiteral("A"), QStringLiteral("14"), QStringLiteral("CW"));
    addQso(QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("SSB"));
    ASSERT_TRUE(table.moveTo(0));
    // Row 0 is CW and row 1, the last one added, is SSB. Report 599 with band 14 shows that both
    // the copied values and the mode behind the report come from the cursor's row.
    ASSERT_TRUE(table.insert());
    EXPECT_EQ(table.text(Field::Band), QStringLiteral("14"));
    EXPECT_EQ(table.text(Field::Mode), QStringLiteral("CW"));
    EXPECT_EQ(table.text(Field::RstSent), QStringLiteral("599"));
}

// --- Where the cursor starts --------------------------------------------------------------

struct StartCase
{
    const char* name;
    std::vector<Field> order; // empty: the grid's initial order
    std::vector<Field> hidden;
    bool skip;
    int expectedColumn;
};

TEST_F(EntryRulesTest, CursorStartsInTheFirstVisibleEmptyColumnOrTheLast)
{
    using F = Field;
    // Date, band, mode and both reports are pre-filled, so with skipping on they are passed over.
    // In the initial order Call is column 0; with it hidden the next empty cell is GridSquare at
    // 3, and with both hidden Time at 6. If no visible column is empty, the last one is taken,
    // even when it is hidden itself. With skipping off the answer is column 0, filled or not.
    const std::vector<StartCase> cases = {
        { "initial order", {}, {}, true, 0 },
        { "call moved behind the filled columns",
            { F::Band, F::Mode, F::RstRcvd, F::RstSent, F::Date, F::Call, F::Time }, {}, true, 5 },
        { "call hidden", {}, { F::Call }, true, 3 },
        { "call and locator hidden", {}, { F::Call, F::GridSquare }, true, 6 },
        { "empty columns only hidden ones, last hidden",
            { F::RstRcvd, F::RstSent, F::Band, F::Mode, F::Date, F::Call }, { F::Call }, true, 5 },
        { "every column filled", { F::Band, F::Mode, F::RstRcvd }, {}, true, 2 },
        { "skip off, columns moved",
            { F::Band, F::Mode, F::RstRcvd, F::RstSent, F::Date, F::Call, F::Time }, {}, false, 0 },
    };
    addQso(QStringLiteral("DL1ABC"));
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // setOrder also makes every column visible again, so it has to run before the columns of
        // this case are hidden.
        if (c.order.empty())
            columns.setOrder({ QsoFields::gridColumns().begin(), QsoFields::gridColumns().end() });
        else
            columns.setOrder(c.order);
        for (Field f : c.hidden)
            columns.hide(f);
        options.skip = c.skip;
        // No case expects column 1, so a cursor that was not moved at all is noticed.
        columns.setCurrentColumn(1);
        ASSERT_TRUE(table.moveTo(0));
        ASSERT_TRUE(table.append());
        EXPECT_EQ(columns.currentColumn(), c.expectedColumn);
        prompts.answerYes();
        ASSERT_TRUE(table.cancel());
    }
}

// --- Enter ------------------------------------------------------------------------------

TEST_F(EntryRulesTest, EnterWalksOnlyThroughCellsThatNeedTypingThenPostsAndStartsANewRecord)
{
    // Skipping passes filled cells, but it does not force an empty one to be filled: most stops
    // below are left without a value and Enter still goes on.
    options.skip = true;
    addQso(QStringLiteral("DL1ABC"));
    ASSERT_TRUE(table.append());
    ASSERT_EQ(columns.currentField(), Field::Call);
    ASSERT_TRUE(table.setTypedText(Field::Call, QStringLiteral("UA3ABC")));

    // The two pre-filled reports, band, mode and date are stepped over.
    const std::vector<Field> stops
        = { Field::GridSquare, Field::Time, Field::Cnty, Field::NumberSent, Field::NumberRcvd,
              Field::NumberAddSent, Field::NumberAddRcvd, Field::MyCall };
    for (Field expected : stops) {
        rules.MoveToNextCell();
        EXPECT_EQ(columns.currentField(), expected) << QsoFields::name(expected).toStdString();
        EXPECT_EQ(table.recordCount(), 1);
        // Time is the one stop that must be filled, as the post at the end would refuse the record
        // without it. The typed 9:05 is stored as 09:05.
        if (expected == Field::Time) {
            ASSERT_TRUE(table.setTypedText(Field::Time, QStringLiteral(" 9:05")));
        }
    }

    // The cursor is in the last empty cell, so this Enter posts the record as row 1, appends row 2
    // and puts the cursor back in Call.
    rules.MoveToNextCell();
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.record(1).text(Field::Call), QStringLiteral("UA3ABC"));
    EXPECT_EQ(table.record(1).text(Field::Time), QStringLiteral("09:05"));
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(columns.currentField(), Field::Call);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(EntryRulesTest, EnterInAFilledRecordPostsAtOnceAndStartsANewOneAtTheEnd)
{
    options.skip = true;
    addQso(QStringLiteral("DL1ABC"));
    ASSERT_TRUE(table.append());
    for (Field f : QsoFields::gridColumns()) {
        // A plain X would not combine into QsoDate, so Time needs a readable value. Date already
        // has its pre-filled one.
        if (table.isFieldEmpty(f) && f != Field::Date)
            table.setText(f, f == Field::Time ? QStringLiteral("12:01") : QStringLiteral("X"));
    }
    // Even from column 0 no empty cell lies ahead, so a single Enter must post.
    columns.setCurrentColumn(0);

    rules.MoveToNextCell();

    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.record(1).text(Field::MyCall), QStringLiteral("X"));
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(columns.currentField(), Field::Call);
}

TEST_F(EntryRulesTest, EnterInTheLastColumnOfARecordInTheMiddlePostsAndStaysThere)
{
    for (const char* c : { "A", "B", "C" })
        addQso(QString::fromLatin1(c));
    ASSERT_TRUE(table.moveTo(1));
    // Changing a stored record puts the table into Edit by itself, without a call to edit.
    table.setText(Field::Cnty, QStringLiteral("MO"));
    ASSERT_EQ(table.state(), WorkingTable::State::Edit);
    // Skipping is off, so the cursor has to stand in the last column for Enter to post instead of
    // moving on.
    columns.setCurrentColumn(columns.columnCount() - 1);

    rules.MoveToNextCell();

    EXPECT_EQ(table.recordCount(), 3);
    // Rows still follow the posted one, so no new record is started: the table returns to Browse
    // on the same row, and the current cell is refreshed once.
    EXPECT_EQ(table.state(), WorkingTable::State::Browse);
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.record(1).text(Field::Cnty), QStringLiteral("MO"));
    EXPECT_EQ(columns.currentColumn(), columns.columnCount() - 1);
    EXPECT_EQ(columns.refreshes, 1);
}

TEST_F(EntryRulesTest, AfterAPostInTheMiddleOnlyPlainCellsAreRefreshed)
{
    struct Case
    {
        Field field;
        bool refreshed;
    };
    // After such a post the rules refresh the current cell except in the Date, Band, Mode and Time
    // columns.
    const Case cases[] = { { Field::Call, true }, { Field::Cnty, true }, { Field::Date, false },
        { Field::Band, false }, { Field::Mode, false }, { Field::Time, false } };
    options.skip = true;
    addQso(QStringLiteral("A"));
    addQso(QStringLiteral("B"));
    ASSERT_TRUE(table.moveTo(0));
    for (Field f : QsoFields::gridColumns()) {
        // With skipping on and no cell left empty, Enter posts from whichever column the cursor is
        // in, which lets the loop below try each field.
        if (table.isFieldEmpty(f))
            table.setText(f, QStringLiteral("X"));
    }
    ASSERT_TRUE(table.post());

    for (const Case& c : cases) {
        SCOPED_TRACE(QsoFields::name(c.field).toStdString());
        // This change puts the record into Edit again, so that Enter has something to post in
        // every round.
        table.setText(Field::Cnty, QsoFields::name(c.field));
        // The counter adds up over the whole fixture and must be reset for each field.
        columns.refreshes = 0;
        columns.setCurrentColumn(columns.columnOf(c.field));
        rules.MoveToNextCell();
        EXPECT_EQ(table.state(), WorkingTable::State::Browse);
        EXPECT_EQ(table.recordCount(), 2);
        EXPECT_EQ(table.currentRow(), 0);
        EXPECT_EQ(columns.currentField(), c.field);
        EXPECT_EQ(columns.refreshes, c.refreshed ? 1 : 0);
    }
}

TEST_F(EntryRulesTest, WithoutSkippingEnterMovesOneVisibleColumnAndPostsInTheLast)
{
    columns.hide(Field::RstSent);
    columns.hide(Field::MyCall);
    startCompleteRecord();
    columns.setCurrentColumn(0);

    rules.MoveToNextCell();
    EXPECT_EQ(columns.currentField(), Field::RstRcvd); // filled, but no skipping
    rules.MoveToNextCell();
    EXPECT_EQ(columns.currentField(), Field::GridSquare); // the hidden report is passed
    EXPECT_EQ(table.recordCount(), 0);

    // From here only MyCall is left, and it is hidden. Enter must treat the last visible column as
    // the end instead of moving onto a hidden one.
    columns.setCurrentColumn(columns.columnOf(Field::NumberAddRcvd));
    rules.MoveToNextCell(); // only the hidden last column is left: post
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(columns.currentColumn(), 0);
}

TEST_F(EntryRulesTest, EnterWithAnEmptyRequiredColumnReportsItAndStartsNothing)
{
    // Date is empty here as well but is not required by default, so Call is the one column that
    // can fail the post.
    ASSERT_TRUE(table.append());
    table.setText(Field::Time, QStringLiteral("12:00"));
    table.setText(Field::Band, QStringLiteral("14"));
    table.setText(Field::Mode, QStringLiteral("CW"));
    columns.setCurrentColumn(columns.columnCount() - 1);

    rules.MoveToNextCell();

    EXPECT_EQ(prompts.errors(), QStringList { "msgFieldError LOG_CALL" });
    EXPECT_EQ(columns.currentField(), Field::Call);
    // Enter starts a new record only after a successful post. Here the same row stays in Insert
    // with what was typed, and the cursor stands where the missing value belongs.
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.text(Field::Band), QStringLiteral("14"));
}

} // namespace
