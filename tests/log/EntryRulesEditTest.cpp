/*
 * Drives the entry rules through the working table they are attached to: typed text, key presses,
 * post, append and cancel go in at the table, and the results are read from the table, the fake
 * columns and the scripted prompts. setTypedText runs the checks for typed input, while setText
 * and setValue store directly and serve to prepare a state. A post then checks the required
 * columns and combines Date and Time into QsoDate. Between setLoading(true) and setLoading(false)
 * the required check, the cancel question and the cursor moves are off, but the pre-fill and the
 * combining still run.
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

// --- Typed dates and times ------------------------------------------------------------------

TEST_F(EntryRulesTest, TypedTimesAreNormalisedOrRefused)
{
    struct Case
    {
        const char* typed;
        const char* stored; // nullptr: refused
    };
    // Seconds are checked before they are dropped: 12:34:56 is stored as 12:34, but 12:30:60 is
    // refused. A lone 12 would count as minutes, and is refused here because no record stands
    // before this one to give the hour.
    const Case cases[] = {
        { " 9:05", "09:05" },
        { "9:05", "09:05" },
        { "00:00", "00:00" },
        { "23:59", "23:59" },
        { "12:34:56", "12:34" },
        { "24:00", nullptr },
        { "12:60", nullptr },
        { "12:30:60", nullptr },
        { "", nullptr },
        { "     ", nullptr },
        { "  :  ", nullptr },
        { "12", nullptr },
        { "12.30", nullptr },
        { "ab:cd", nullptr },
    };
    ASSERT_TRUE(table.append());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from 10:00, so a refused text must leave 10:00 in the field, and the
        // cleared prompts hold the messages of this case alone.
        table.setText(Field::Time, QStringLiteral("10:00"));
        prompts.clear();
        const bool taken = table.setTypedText(Field::Time, QString::fromLatin1(c.typed));
        EXPECT_EQ(taken, c.stored != nullptr);
        EXPECT_EQ(table.text(Field::Time), QString::fromLatin1(c.stored ? c.stored : "10:00"));
        EXPECT_EQ(prompts.errors(), c.stored ? QStringList {} : QStringList { "msgTimeError" });
    }
}

TEST_F(EntryRulesTest, MinutesTypedAloneContinueTheHourOfTheRecordBefore)
{
    struct Case
    {
        const char* before; // time of the record before
        QDate beforeDate;
        const char* typed;
        const char* stored; // nullptr: refused with the time message
        QDate date;
    };
    const QDate june1(2012, 6, 1);
    const QDate june2(2012, 6, 2);
    // Minutes below those of the record before mean the next hour, equal or higher ones the same
    // hour. After 14:58, 05 gives 15:05; after 23:58 it gives 00:05 and moves the pre-filled date
    // one day on, across the end of the year if need be.
    const Case cases[] = {
        { "14:38", june1, "45", "14:45", june1 }, { "14:38", june1, " 5:  ", "15:05", june1 },
        { "14:58", june1, "05", "15:05", june1 },
        { "14:45", june1, "45", "14:45", june1 }, // the same minute is the same hour
        { "23:58", june1, "58", "23:58", june1 }, { "23:58", june1, "05", "00:05", june2 },
        { "23:59", QDate(2012, 12, 31), "0", "00:00", QDate(2013, 1, 1) },
        { "23:58", QDate(), "05", "00:05", QDate() }, // no date to move
        { "14:38", june1, "75", nullptr, june1 },
        { "14:38", june1, "12:05", "12:05", june1 }, // a whole time keeps its meaning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.typed);
        // The table is emptied so that the record before is the one this case posts, not a
        // leftover of the last case.
        table.emptyTable();
        ASSERT_TRUE(table.append());
        table.setText(Field::Call, QStringLiteral("RK3AA"));
        table.setText(Field::Band, QStringLiteral("144"));
        table.setText(Field::Mode, QStringLiteral("CW"));
        table.setText(Field::Time, QString::fromLatin1(c.before));
        // An invalid QDate stands for no date and is stored as an empty value; the post still
        // succeeds because Date is not required unless its flag is set.
        table.setValue(Field::Date,
            c.beforeDate.isValid() ? FieldValue(DateTime::fromDate(c.beforeDate)) : FieldValue {});
        ASSERT_TRUE(table.post());
        ASSERT_TRUE(table.append()); // pre-filled with the date before
        prompts.clear();
        const bool taken = table.setTypedText(Field::Time, QString::fromLatin1(c.typed));
        EXPECT_EQ(taken, c.stored != nullptr);
        // Time is not pre-filled, so after a refusal the field is still empty, unlike Date, which
        // keeps the pre-filled day.
        EXPECT_EQ(table.text(Field::Time), QString::fromLatin1(c.stored ? c.stored : ""));
        EXPECT_EQ(prompts.errors(), c.stored ? QStringList {} : QStringList { "msgTimeError" });
        const FieldValue date = table.value(Field::Date);
        // dateOf reads the value with std::get, which throws when no DateTime is held, so an empty
        // date has to be caught first.
        EXPECT_EQ(isNull(date) ? QDate() : dateOf(date), c.date);
    }
}

TEST_F(EntryRulesTest, MinutesTypedAloneNeedARecordBeforeWithATime)
{
    ASSERT_TRUE(table.append());
    EXPECT_FALSE(table.setTypedText(Field::Time, QStringLiteral("45:  ")));
    EXPECT_EQ(prompts.errors(), QStringList { "msgTimeError" });
    EXPECT_TRUE(table.isFieldEmpty(Field::Time));
    // A record before without a time gives no hour to go on either.
    table.setText(Field::Call, QStringLiteral("RK3AA"));
    table.setText(Field::Band, QStringLiteral("144"));
    table.setText(Field::Mode, QStringLiteral("CW"));
    // With Time no longer required, the record can be posted without one and becomes the record
    // before for the next append.
    table.setRequired(Field::Time, false);
    ASSERT_TRUE(table.post());
    ASSERT_TRUE(table.append());
    prompts.clear();
    EXPECT_FALSE(table.setTypedText(Field::Time, QStringLiteral("45")));
    EXPECT_EQ(prompts.errors(), QStringList { "msgTimeError" });
}

TEST_F(EntryRulesTest, TypedDatesAreReadInTheRegionalOrderOrRefused)
{
    struct Case
    {
        const char* typed;
        std::optional<QDate> stored;
    };
    // The fixture sets day, month, year with dots. Blanks may pad a day or month, but another
    // separator, a day the calendar lacks (29.02.2013) or an empty mask is refused. The accepted
    // years run from 1900 to 3999, both included.
    const Case cases[] = {
        { "29.02.2012", QDate(2012, 2, 29) },
        { " 1. 6.2012", QDate(2012, 6, 1) },
        { "31.12.1999", QDate(1999, 12, 31) },
        { "31.04.2012", std::nullopt },
        { "29.02.2013", std::nullopt },
        { "00.01.2012", std::nullopt },
        { "01.13.2012", std::nullopt },
        { "01/06/2012", std::nullopt },
        { "", std::nullopt },
        { "  .  .    ", std::nullopt },
        // Only the years a log file holds.
        { "01.01.1900", QDate(1900, 1, 1) },
        { "31.12.3999", QDate(3999, 12, 31) },
        { "31.12.1899", std::nullopt },
        { "19.05.1850", std::nullopt },
        { "19.05.0012", std::nullopt },
        { "01.01.4000", std::nullopt },
        { "19.05.4500", std::nullopt },
    };
    const QDate before(2010, 5, 5);
    ASSERT_TRUE(table.append());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A date that no case types is put back before each one, so a refusal can be told from a
        // stored value: after it the field must still show 5 May 2010.
        table.setValue(Field::Date, DateTime::fromDate(before));
        prompts.clear();
        const bool taken = table.setTypedText(Field::Date, QString::fromLatin1(c.typed));
        EXPECT_EQ(taken, c.stored.has_value());
        EXPECT_EQ(dateOf(table.value(Field::Date)), c.stored.value_or(before));
        EXPECT_EQ(prompts.errors(), c.stored ? QStringList {} : QStringList { "msgDateError" });
    }
}

TEST_F(EntryRulesTest, TypedDateAndTimeFollowTheTablesRegionalSettings)
{
    // These settings change after the fixture has handed the address of rs to the table, and the
    // typed texts below must already be read by them. With a dot as time separator, 07:30 is
    // refused although it passes under the default settings.
    rs.dateOrder = RegionalSettings::DateOrder::MonthDayYear;
    rs.dateSeparator = u'/';
    rs.timeSeparator = u'.';
    ASSERT_TRUE(table.append());
    EXPECT_TRUE(table.setTypedText(Field::Date, QStringLiteral("06/01/2012")));
    EXPECT_EQ(dateOf(table.value(Field::Date)), QDate(2012, 6, 1));
    EXPECT_TRUE(table.setTypedText(Field::Time, QStringLiteral(" 7.30")));
    EXPECT_EQ(table.text(Field::Time), QStringLiteral("07.30"));
    EXPECT_FALSE(table.setTypedText(Field::Time, QStringLiteral("07:30")));
}

TEST_F(EntryRulesTest, MessagesAreReadWhenTheyAreShown)
{
    ASSERT_TRUE(table.append());
    // The label's text changes between two refusals of the same input. Both texts must turn up in
    // order, so a text kept from the first refusal or from construction would fail here.
    messages.texts[QStringLiteral("msgTimeError")] = QStringLiteral("Bad time");
    EXPECT_FALSE(table.setTypedText(Field::Time, QStringLiteral("25:00")));
    messages.texts[QStringLiteral("msgTimeError")] = QStringLiteral("Falsche Zeit");
    EXPECT_FALSE(table.setTypedText(Field::Time, QStringLiteral("25:00")));
    EXPECT_EQ(prompts.errors(), (QStringList { "Bad time", "Falsche Zeit" }));
}

TEST_F(EntryRulesTest, OtherFieldsAreLeftToTheTable)
{
    ASSERT_TRUE(table.append());
    // Only Date, Time and the characters of a text have rules of their own; blanks in another
    // field are stored as typed, neither trimmed nor refused.
    EXPECT_TRUE(table.setTypedText(Field::Cnty, QStringLiteral("  ")));
    EXPECT_EQ(table.text(Field::Cnty), QStringLiteral("  "));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(EntryRulesTest, TypedLatinSmallLettersBecomeCapitals)
{
    // Just the 26 letters from a to z change. The characters on either side of that range show
    // that its bounds are exact, and the umlaut and the Cyrillic letter that no general
    // upper-casing is used.
    const std::pair<char16_t, char16_t> cases[] = {
        { u'a', u'A' }, { u'z', u'Z' }, { u'A', u'A' }, { u'5', u'5' }, { u'/', u'/' },
        { u'`', u'`' }, // just below 'a'
        { u'{', u'{' }, // just above 'z'
        { u'\r', u'\r' }, { u'\u00e4', u'\u00e4' }, // a-umlaut keeps its case
        { u'\u0436', u'\u0436' }, // Cyrillic zhe keeps its case
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(EntryRules::typedChar(QChar(typed)), QChar(expected)) << int(typed);
    EXPECT_EQ(EntryRules::typedText(QStringLiteral("ua3abc/p")), QStringLiteral("UA3ABC/P"));
}

TEST_F(EntryRulesTest, ATypedKeyBecomesACapitalOrIsRefusedWhereTheRecordTakesIt)
{
    ASSERT_TRUE(table.append());
    // Through the table, as the grid's editors ask before they take a character.
    EXPECT_EQ(table.keyPressed(Field::Call, u'u'), QChar(u'U'));
    EXPECT_EQ(table.keyPressed(Field::Cnty, QChar(0x0436)), QChar(0x0436)); // Cyrillic zhe
    EXPECT_TRUE(prompts.shown().empty());
    // A null character is the refusal: the editor gets nothing to insert, and the message names
    // the character that has no place in the code page.
    EXPECT_TRUE(table.keyPressed(Field::Call, QChar(0x65E5)).isNull()); // not in windows-1251
    EXPECT_EQ(prompts.errors(), QStringList { QString::fromUtf8("msgCharsetError \u65e5") });
}

TEST_F(EntryRulesTest, ATextForATextFieldKeepsItsFirstLineAndItsLetters)
{
    struct Case
    {
        const char* text;
        const char* stored;
    };
    // Capitals are made for single key presses, not for a whole text set at once. The text is cut
    // at the first carriage return or line feed, so one that begins with a line break stores an
    // empty text and still counts as taken.
    const Case cases[] = {
        { "ua3abc", "ua3abc" }, // pasted letters keep their case
        { "UA3ABC\r\nRK3AA", "UA3ABC" },
        { "UA3ABC\nRK3AA\n", "UA3ABC" },
        { "UA3ABC\r", "UA3ABC" },
        { "\nRK3AA", "" },
    };
    ASSERT_TRUE(table.append());
    for (const Case& c : cases) {
        EXPECT_TRUE(table.setTypedText(Field::Call, QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(table.text(Field::Call), QString::fromLatin1(c.stored)) << c.text;
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(EntryRulesTest, ATextWithCharactersTheCodePageLacksIsRefused)
{
    ASSERT_TRUE(table.append());
    table.setText(Field::Cnty, QStringLiteral("OLD"));
    // The text holds the first foreign character twice, but the message lists each one once, in
    // the order of first appearance. Nothing of the text is stored, not even its valid letters.
    EXPECT_FALSE(table.setTypedText(Field::Cnty, QString::fromUtf8("Ki\u65e5v\u00e9\u65e5")));
    EXPECT_EQ(table.text(Field::Cnty), QStringLiteral("OLD"));
    EXPECT_EQ(prompts.errors(), QStringList { QString::fromUtf8("msgCharsetError \u65e5\u00e9") });
    // Only the first line counts: what follows it is not stored, so it is not checked.
    prompts.clear();
    EXPECT_TRUE(
        table.setTypedText(Field::Cnty, QString::fromUtf8("\u041a\u0438\u0435\u0432\n\u65e5")));
    EXPECT_EQ(table.text(Field::Cnty), QString::fromUtf8("\u041a\u0438\u0435\u0432"));
    EXPECT_TRUE(prompts.shown().empty());
}

// --- Required columns ------------------------------------------------------------------------

TEST_F(EntryRulesTest, RequiredDateIsCheckedOnceItsFlagIsSet)
{
    columns.setTitle(Field::Date, QStringLiteral("Datum"));
    startCompleteRecord();
    // The cursor starts away from Date, so finding it there after the failed post shows that the
    // rules moved it to the column they reported.
    columns.setCurrentColumn(0);
    table.setRequired(Field::Date, true);

    EXPECT_FALSE(table.post());
    EXPECT_EQ(prompts.errors(), QStringList { "msgFieldError Datum" });
    EXPECT_EQ(columns.currentField(), Field::Date);
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);

    // The flag stays set and the date stays empty; hiding the column is what lets the same record
    // through.
    columns.hide(Field::Date);
    EXPECT_TRUE(table.post()) << "a hidden column is not checked";
}

TEST_F(EntryRulesTest, WithoutTheFlagARecordWithoutDatePostsOnTheZeroDate)
{
    startCompleteRecord();
    table.setText(Field::Time, QStringLiteral("12:34"));
    ASSERT_TRUE(table.post());
    // Without a date the time is still kept, on DateTime's zero date, so QsoDate has a value and
    // can be dereferenced here.
    const DateTime qsoDate = *table.record(0).dateTime(Field::QsoDate);
    EXPECT_EQ(qsoDate.date(), DateTime::zeroDate());
    EXPECT_EQ(qsoDate.time(), QTime(12, 34));
}

TEST_F(EntryRulesTest, WithTimesLeftForLaterAQsoIsPostedWithoutItsTime)
{
    for (const bool later : { false, true }) {
        SCOPED_TRACE(later ? "times may be left for later" : "every QSO needs its time");
        WorkingTable t;
        t.setRegionalSettings(&rs);
        ScriptedPrompts p;
        // The switch is set before the rules are built, so the test does not depend on the moment
        // they read it. Table and prompts are new for each position, while columns, options and
        // messages are the fixture's.
        options.later = later;
        EntryRules r(t, columns, p, options, messages);
        t.setEvents(&r);
        ASSERT_TRUE(t.append());
        t.setText(Field::Call, QStringLiteral("UA3ABC"));
        t.setText(Field::Band, QStringLiteral("144"));
        t.setText(Field::Mode, QStringLiteral("CW"));
        t.setValue(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
        EXPECT_EQ(t.post(), later);
        EXPECT_EQ(p.errors(),
            later ? QStringList {} : QStringList { QStringLiteral("msgFieldError LOG_TIME") });
        if (later) {
            // Midnight of its date until the time is filled in, as a post of an empty time
            // always gave.
            EXPECT_EQ(t.record(0).dateTime(Field::QsoDate), DateTime::fromDate(QDate(2012, 5, 19)));
            // The next record can be started after it.
            EXPECT_TRUE(t.append());
        }
        // The rules are declared after the table and so are destroyed before it; detaching them
        // leaves the table without a pointer to a dead object.
        t.setEvents(nullptr);
    }
}

TEST_F(EntryRulesTest, OnlyTheFirstEmptyRequiredColumnIsReported)
{
    // On an empty log nothing is copied into Call, Band, Mode or Time, so several required columns
    // are empty at once. One message appears, for the first of them in column order, and the
    // cursor goes there.
    ASSERT_TRUE(table.append());
    EXPECT_FALSE(table.post());
    EXPECT_EQ(prompts.errors(), QStringList { "msgFieldError LOG_CALL" });
    EXPECT_EQ(columns.currentField(), Field::Call);
}

TEST_F(EntryRulesTest, ANewRecordIsRefusedWhileTheCurrentOneLacksARequiredColumn)
{
    // Loading skips the required check, which is how a record without a call gets into the table.
    loadQso({ { Field::Band, QStringLiteral("14") }, { Field::Mode, QStringLiteral("CW") },
        { Field::Time, QStringLiteral("12:00") } });
    columns.setCurrentColumn(5);
    // The stored record is checked although it is not being edited. The refusal comes before any
    // row is added, hence one row and nothing pending.
    EXPECT_FALSE(table.append());
    EXPECT_EQ(prompts.errors(), QStringList { "msgFieldError LOG_CALL" });
    EXPECT_EQ(columns.currentField(), Field::Call);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_FALSE(table.isPending());
}

TEST_F(EntryRulesTest, ADateAndTimeThatDoNotCombineRefuseThePostAndSaySo)
{
    startCompleteRecord();
    table.setValue(Field::Date, DateTime::fromDate(QDate(2012, 6, 1)));
    table.setText(Field::Time, QStringLiteral("25:00")); // not typed, so not checked before
    EXPECT_FALSE(table.post());
    // Both parts are written out in the regional format, since it is their combination that
    // failed. The record stays in Insert with its values, so the user can correct the time and
    // post again.
    EXPECT_EQ(prompts.errors(), QStringList { "msgTimeError 01.06.2012 25:00" });
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    // recordCount counts posted records only; the pending one shows up in rowCount.
    EXPECT_EQ(table.recordCount(), 0);
}

// --- Cancel and settling a pending record ------------------------------------------------------

TEST_F(EntryRulesTest, CancelAsksAndNoKeepsTheRecord)
{
    startCompleteRecord();
    prompts.answerNo();
    EXPECT_FALSE(table.cancel());
    EXPECT_EQ(prompts.questions(), QStringList { "msgCancelEdit" });
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(table.text(Field::Call), QStringLiteral("UA3ABC"));

    // The refused cancel left the record pending, so the second cancel asks again and this time
    // drops the row.
    prompts.answerYes();
    EXPECT_TRUE(table.cancel());
    EXPECT_FALSE(table.isPending());
    EXPECT_EQ(table.rowCount(), 0);
}

TEST_F(EntryRulesTest, CancelWithCheckCancelSetDoesNotAskAndClearsIt)
{
    startCompleteRecord();
    // The flag works once: the cancel it lets through unasked also clears it, so a later cancel
    // asks again.
    rules.setCheckCancel(true);
    EXPECT_TRUE(table.cancel());
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(rules.checkCancel());
}

// One settling of a pending record. goesOn is the expected result of ConfirmPendingEdit, that is,
// whether the calling command may proceed; records and stillPending describe the table afterwards.
// typed is false for a record that was started but given no value.
struct ConfirmCase
{
    const char* name;
    bool pending;
    bool withCall;
    bool answerYes;
    bool goesOn;
    int records;
    bool stillPending;
    QStringList errors;
    bool typed = true;
};

TEST_F(EntryRulesTest, ConfirmPendingEditSettlesTheRecordAsTheUserSays)
{
    const ConfirmCase cases[] = {
        { "nothing pending", false, true, true, true, 0, false, {} },
        { "yes posts", true, true, true, true, 1, false, {} },
        { "yes with an empty call stops the command", true, false, true, false, 0, true,
            { "msgFieldError LOG_CALL" } },
        { "no drops the record", true, true, false, true, 0, false, {} },
        { "a new record nobody typed into stays, unasked", true, false, true, true, 0, true, {},
            false },
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingTable t;
        t.setRegionalSettings(&rs);
        ScriptedPrompts p;
        EntryRules r(t, columns, p, options, messages);
        t.setEvents(&r);
        // Band, Mode and Time are filled in whenever the user typed, so Call alone decides whether
        // the post after a yes succeeds. Without it the post fails, the record stays pending and
        // the command must stop.
        if (c.pending) {
            ASSERT_TRUE(t.append());
            if (c.typed) {
                t.setText(Field::Band, QStringLiteral("14"));
                t.setText(Field::Mode, QStringLiteral("CW"));
                t.setText(Field::Time, QStringLiteral("12:00"));
            }
            if (c.withCall)
                t.setText(Field::Call, QStringLiteral("UA3ABC"));
        }
        if (c.answerYes)
            p.answerYes();
        else
            p.answerNo();

        EXPECT_EQ(r.ConfirmPendingEdit(), c.goesOn);
        // A no drops the record without the separate msgCancelEdit question: msgSaveChanges is the
        // only one allowed here, and the check further down makes sure that checkCancel is not
        // left set for a later cancel.
        EXPECT_EQ(p.questions(),
            c.pending && c.typed ? QStringList { "msgSaveChanges" } : QStringList {});
        EXPECT_EQ(p.errors(), c.errors);
        EXPECT_EQ(t.recordCount(), c.records);
        EXPECT_EQ(t.isPending(), c.stillPending);
        EXPECT_FALSE(r.checkCancel());
    }
}

// --- Records copied from a file -------------------------------------------------------------

TEST_F(EntryRulesTest, LoadingMakesNoCheckMovesNoCursorAndKeepsTheFileValues)
{
    // With these options a new record typed by hand would move the cursor to an empty cell, take a
    // serial and get the station's call. They are on to show which of that is left while a file is
    // loaded.
    options.skip = true;
    options.autoIncrement = true;
    options.swl = true;
    options.call = QStringLiteral("R3ABC");
    // A stored record without a call: while loading it is not checked.
    loadQso({ { Field::Date, DateTime::fromDate(QDate(2012, 6, 1)) },
        { Field::Band, QStringLiteral("14") }, { Field::Mode, QStringLiteral("SSB") },
        { Field::Time, QStringLiteral("12:00") } });
    columns.setCurrentColumn(7);

    rules.setLoading(true);
    ASSERT_TRUE(table.append());
    EXPECT_EQ(columns.currentColumn(), 7);
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("2")); // pre-fill still runs

    // The file lacks Call, NumberSent, MyCall and RstSent, and its QsoDate disagrees with Date and
    // Time on purpose. The post must combine 2 June 2012 and 23:45 into QsoDate and discard the
    // year 2000.
    const FileRecord file
        = { { Field::RstRcvd, QStringLiteral("57") }, { Field::Band, QStringLiteral("7") },
              { Field::Mode, QStringLiteral("CW") }, { Field::Time, QStringLiteral("23:45") },
              { Field::Date, DateTime::fromDate(QDate(2012, 6, 2)) },
              { Field::QsoDate, DateTime::fromDate(QDate(2000, 1, 1)) } };
    // Each field is written, also those the file lacks, because append has already pre-filled
    // some. Skipping the missing ones would leave the serial 2 and a report of the new record in
    // the copy.
    for (int i = 0; i < kFieldCount; ++i) {
        const Field f = QsoFields::fromIndex(i);
        const auto it = file.find(f);
        table.setValue(f, it != file.end() ? it->second : FieldValue {});
    }
    ASSERT_TRUE(table.post());
    rules.setLoading(false);

    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(columns.currentColumn(), 7);
    ASSERT_EQ(table.recordCount(), 2);
    const QsoRecord& r = table.record(1);
    EXPECT_FALSE(r.hasValue(Field::Call));
    EXPECT_FALSE(r.hasValue(Field::NumberSent));
    EXPECT_FALSE(r.hasValue(Field::MyCall));
    EXPECT_FALSE(r.hasValue(Field::RstSent));
    EXPECT_EQ(r.text(Field::RstRcvd), QStringLiteral("57"));
    EXPECT_EQ(r.text(Field::Band), QStringLiteral("7"));
    EXPECT_EQ(r.text(Field::Mode), QStringLiteral("CW"));
    const DateTime qsoDate = *r.dateTime(Field::QsoDate);
    EXPECT_EQ(qsoDate.date(), QDate(2012, 6, 2));
    EXPECT_EQ(qsoDate.time(), QTime(23, 45));
}

TEST_F(EntryRulesTest, LoadedRecordsGetTheirDateAndTimeCombined)
{
    struct Case
    {
        std::optional<QDate> date;
        const char* time;
        QDate qsoDate;
        QTime qsoTime;
    };
    // A missing date falls back to the zero date and an empty time to midnight; a blank-padded
    // hour reads as if it had a zero.
    const Case cases[] = {
        { QDate(2012, 6, 1), "12:34", QDate(2012, 6, 1), QTime(12, 34) },
        { std::nullopt, "12:34", DateTime::zeroDate(), QTime(12, 34) },
        { QDate(2012, 6, 1), "", QDate(2012, 6, 1), QTime(0, 0) },
        { QDate(2012, 6, 1), " 9:05", QDate(2012, 6, 1), QTime(9, 5) },
    };
    for (const Case& c : cases) {
        FileRecord file = { { Field::Time, QString::fromLatin1(c.time) } };
        // The key is left out rather than set to an empty value, since loadQso clears each field
        // it does not find in the map.
        if (c.date)
            file[Field::Date] = DateTime::fromDate(*c.date);
        loadQso(file);
    }
    // There must be one record per case, because the loop uses the same index for the table and
    // the cases.
    ASSERT_EQ(table.recordCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < table.recordCount(); ++i) {
        SCOPED_TRACE(i);
        const DateTime qsoDate = *table.record(i).dateTime(Field::QsoDate);
        EXPECT_EQ(qsoDate.date(), cases[i].qsoDate);
        EXPECT_EQ(qsoDate.time(), cases[i].qsoTime);
    }
}

TEST_F(EntryRulesTest, ALoadedTimeThatDoesNotReadStopsTheCopy)
{
    rules.setLoading(true);
    ASSERT_TRUE(table.append());
    table.setText(Field::Time, QStringLiteral("12-00"));
    // Loading turns off the required check but not the combining of date and time, so an
    // unreadable time fails the post. There is no date, so the message carries the time alone.
    EXPECT_FALSE(table.post());
    rules.setLoading(false);
    EXPECT_EQ(prompts.errors(), QStringList { "msgTimeError 12-00" });
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(EntryRulesTest, ACancelWhileLoadingDropsTheCopiedRecordWithoutAsking)
{
    rules.setLoading(true);
    ASSERT_TRUE(table.append());
    table.setText(Field::Time, QStringLiteral("12-00"));
    // The failed post leaves the copied record pending, and the code that loads has to cancel it.
    // That cancel must run before loading is switched off, or the user would be asked about a
    // record they never typed.
    ASSERT_FALSE(table.post());
    prompts.clear();
    EXPECT_TRUE(table.cancel());
    rules.setLoading(false);
    EXPECT_TRUE(prompts.questions().isEmpty());
    EXPECT_FALSE(table.isPending());
    EXPECT_EQ(table.rowCount(), 0);
}

TEST_F(EntryRulesTest, AfterOpenANewRecordIsPrefilledFromTheFirstRecord)
{
    const char* bands[] = { "14", "7", "3.5" };
    for (const char* band : bands) {
        loadQso({ { Field::Call, QStringLiteral("DL1ABC") },
            { Field::Date, DateTime::fromDate(QDate(2012, 6, 1)) },
            { Field::Band, QString::fromLatin1(band) }, { Field::Mode, QStringLiteral("CW") },
            { Field::Time, QStringLiteral("12:00") } });
    }
    // Loading leaves the cursor on the last record. After the move the new row still goes to the
    // end, as row 3, but its values come from row 0: band 14, not 3.5.
    ASSERT_TRUE(table.moveTo(0));
    ASSERT_TRUE(table.append());
    EXPECT_EQ(table.currentRow(), 3);
    EXPECT_EQ(table.text(Field::Band), QStringLiteral("14"));
    EXPECT_EQ(table.text(Field::Date), QStringLiteral("01.06.2012"));
}

} // namespace
