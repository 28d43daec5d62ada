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

namespace {

// The log grid as the rules see it: the user's column order, hidden columns, titles and
// the cursor's column.
class FakeColumns : public GridColumns
{
public:
    FakeColumns()
    {
        setOrder({ QsoFields::gridColumns().begin(), QsoFields::gridColumns().end() });
    }

    void setOrder(std::vector<Field> fields)
    {
        m_fields = std::move(fields);
        m_hidden.assign(m_fields.size(), false);
    }
    void hide(Field field) { m_hidden[static_cast<std::size_t>(columnOf(field))] = true; }
    void setTitle(Field field, const QString& title) { m_titles[field] = title; }
    int columnOf(Field field) const
    {
        const auto it = std::find(m_fields.begin(), m_fields.end(), field);
        return it == m_fields.end() ? -1 : static_cast<int>(it - m_fields.begin());
    }
    Field currentField() const { return fieldAt(m_current); }

    int columnCount() const override { return static_cast<int>(m_fields.size()); }
    Field fieldAt(int column) const override
    {
        return m_fields.at(static_cast<std::size_t>(column));
    }
    bool isColumnVisible(int column) const override
    {
        return !m_hidden.at(static_cast<std::size_t>(column));
    }
    QString columnTitle(int column) const override
    {
        const auto it = m_titles.find(fieldAt(column));
        return it != m_titles.end() ? it->second : QsoFields::name(fieldAt(column));
    }
    int currentColumn() const override { return m_current; }
    void setCurrentColumn(int column) override { m_current = column; }
    void refreshCurrentCell() override { ++refreshes; }

    int refreshes = 0;

private:
    std::vector<Field> m_fields;
    std::vector<bool> m_hidden;
    std::map<Field, QString> m_titles;
    int m_current = 0;
};

struct FakeOptions : EntryOptions
{
    bool skip = false;
    bool autoIncrement = false;
    bool copyAdd = false;
    bool swl = false;
    QString call;

    bool skipFilledField() const override { return skip; }
    bool autoIncrementNumber() const override { return autoIncrement; }
    bool copyNumberAdd() const override { return copyAdd; }
    bool swlMode() const override { return swl; }
    QString stationCall() const override { return call; }
};

// Gives the label's name as its text unless a test sets another one.
struct FakeMessages : MessageTexts
{
    std::map<QString, QString> texts;
    QString message(const QString& name) const override
    {
        const auto it = texts.find(name);
        return it != texts.end() ? it->second : name;
    }
};

RegionalSettings dayMonthYear()
{
    RegionalSettings rs;
    rs.dateOrder = RegionalSettings::DateOrder::DayMonthYear;
    rs.dateSeparator = u'.';
    rs.timeSeparator = u':';
    return rs;
}

QDate dateOf(const FieldValue& v) { return std::get<DateTime>(v).date(); }

using FileRecord = std::map<Field, FieldValue>;

class EntryRulesTest : public ::testing::Test
{
protected:
    EntryRulesTest()
    {
        table.setRegionalSettings(&rs);
        table.setEvents(&rules);
    }

    // A QSO typed and posted through the rules.
    void addQso(const QString& call,
        const QString& band = QStringLiteral("14"),
        const QString& mode = QStringLiteral("CW"),
        const QString& numberAdd = {})
    {
        ASSERT_TRUE(table.append());
        table.setText(Field::Call, call);
        table.setValue(Field::Date, DateTime::fromDate(QDate(2012, 6, 1)));
        table.setText(Field::Band, band);
        table.setText(Field::Mode, mode);
        table.setText(Field::Time, QStringLiteral("12:00"));
        if (!numberAdd.isEmpty())
            table.setText(Field::NumberAddSent, numberAdd);
        ASSERT_TRUE(table.post());
    }

    // A record as Open copies it from a file: started, given every stored value (a field
    // missing from the file is cleared) and posted while loading.
    void loadQso(const FileRecord& values)
    {
        rules.setLoading(true);
        ASSERT_TRUE(table.append());
        for (int i = 0; i < kFieldCount; ++i) {
            const Field f = QsoFields::fromIndex(i);
            const auto it = values.find(f);
            table.setValue(f, it != values.end() ? it->second : FieldValue {});
        }
        const bool posted = table.post();
        rules.setLoading(false);
        ASSERT_TRUE(posted);
    }

    // A new record with everything the required check asks for.
    void startCompleteRecord()
    {
        ASSERT_TRUE(table.append());
        table.setText(Field::Call, QStringLiteral("UA3ABC"));
        table.setText(Field::Band, QStringLiteral("14"));
        table.setText(Field::Mode, QStringLiteral("CW"));
        table.setText(Field::Time, QStringLiteral("12:00"));
    }

    RegionalSettings rs = dayMonthYear();
    WorkingTable table;
    FakeColumns columns;
    ScriptedPrompts prompts;
    FakeOptions options;
    FakeMessages messages;
    EntryRules rules { table, columns, prompts, options, messages };
};

// --- Pre-fill of a new record ---------------------------------------------------------

struct ModeCase
{
    const char* mode;
    const char* rst;
};

class PrefillByModeTest : public EntryRulesTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(PrefillByModeTest, NewRecordTakesDateBandModeAndReportsByMode)
{
    const QString mode = QString::fromLatin1(GetParam().mode);
    if (mode.isEmpty())
        columns.hide(Field::Mode); // a record without a mode passes only with its column hidden
    loadQso({ { Field::Call, QStringLiteral("DL1ABC") },
        { Field::Date, DateTime::fromDate(QDate(2012, 6, 1)) },
        { Field::Band, QStringLiteral("14") }, { Field::Mode, mode },
        { Field::Time, QStringLiteral("12:00") }, { Field::RstRcvd, QStringLiteral("57") },
        { Field::RstSent, QStringLiteral("57") }, { Field::NumberAddSent, QStringLiteral("KR") } });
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
        return *info.param.mode ? std::string(info.param.mode) : std::string("NoMode");
    });

TEST_F(EntryRulesTest, FirstRecordOfAnEmptyLogHasNoDateBandOrModeAndSerialOne)
{
    options.autoIncrement = true;
    ASSERT_TRUE(table.append());
    EXPECT_TRUE(isNull(table.value(Field::Date)));
    EXPECT_TRUE(isNull(table.value(Field::Band)));
    EXPECT_TRUE(isNull(table.value(Field::Mode)));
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
    table.setText(Field::Call, QStringLiteral("UA3ABC"));
    table.setText(Field::Time, QStringLiteral("12:01"));
    ASSERT_TRUE(table.post());

    ASSERT_TRUE(table.moveTo(10));
    ASSERT_TRUE(table.insert());
    EXPECT_EQ(table.currentRow(), 10);
    EXPECT_EQ(table.text(Field::NumberSent), QStringLiteral("43"));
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
    options.call = QStringLiteral("R3ABC");
    addQso(
        QStringLiteral("DL1ABC"), QStringLiteral("14"), QStringLiteral("CW"), QStringLiteral("KR"));
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "copy " << c.copyAdd << " swl " << c.swl);
        options.copyAdd = c.copyAdd;
        options.swl = c.swl;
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
        ASSERT_TRUE(table.cancel());
    }
}

TEST_F(EntryRulesTest, AnEmptyNumberAddIsNotCopiedAsAnEmptyText)
{
    options.copyAdd = true;
    addQso(QStringLiteral("DL1ABC"));
    ASSERT_TRUE(table.append());
    EXPECT_TRUE(isNull(table.value(Field::NumberAddSent)));
}

TEST_F(EntryRulesTest, NewRecordTakesItsValuesFromTheRecordUnderTheCursor)
{
    addQso(QStringLiteral("A"), QStringLiteral("14"), QStringLiteral("CW"));
    addQso(QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("SSB"));
    ASSERT_TRUE(table.moveTo(0));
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
        if (c.order.empty())
            columns.setOrder({ QsoFields::gridColumns().begin(), QsoFields::gridColumns().end() });
        else
            columns.setOrder(c.order);
        for (Field f : c.hidden)
            columns.hide(f);
        options.skip = c.skip;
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
        if (expected == Field::Time) {
            ASSERT_TRUE(table.setTypedText(Field::Time, QStringLiteral(" 9:05")));
        }
    }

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
        if (table.isFieldEmpty(f) && f != Field::Date)
            table.setText(f, f == Field::Time ? QStringLiteral("12:01") : QStringLiteral("X"));
    }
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
    table.setText(Field::Cnty, QStringLiteral("MO"));
    ASSERT_EQ(table.state(), WorkingTable::State::Edit);
    columns.setCurrentColumn(columns.columnCount() - 1);

    rules.MoveToNextCell();

    EXPECT_EQ(table.recordCount(), 3);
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
    const Case cases[] = { { Field::Call, true }, { Field::Cnty, true }, { Field::Date, false },
        { Field::Band, false }, { Field::Mode, false }, { Field::Time, false } };
    options.skip = true;
    addQso(QStringLiteral("A"));
    addQso(QStringLiteral("B"));
    ASSERT_TRUE(table.moveTo(0));
    for (Field f : QsoFields::gridColumns()) {
        if (table.isFieldEmpty(f))
            table.setText(f, QStringLiteral("X"));
    }
    ASSERT_TRUE(table.post());

    for (const Case& c : cases) {
        SCOPED_TRACE(QsoFields::name(c.field).toStdString());
        table.setText(Field::Cnty, QsoFields::name(c.field));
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

    columns.setCurrentColumn(columns.columnOf(Field::NumberAddRcvd));
    rules.MoveToNextCell(); // only the hidden last column is left: post
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(columns.currentColumn(), 0);
}

TEST_F(EntryRulesTest, EnterWithAnEmptyRequiredColumnReportsItAndStartsNothing)
{
    ASSERT_TRUE(table.append());
    table.setText(Field::Time, QStringLiteral("12:00"));
    table.setText(Field::Band, QStringLiteral("14"));
    table.setText(Field::Mode, QStringLiteral("CW"));
    columns.setCurrentColumn(columns.columnCount() - 1);

    rules.MoveToNextCell();

    EXPECT_EQ(prompts.errors(), QStringList { "msgFieldError LOG_CALL" });
    EXPECT_EQ(columns.currentField(), Field::Call);
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.text(Field::Band), QStringLiteral("14"));
}

// --- Typed dates and times ------------------------------------------------------------------

TEST_F(EntryRulesTest, TypedTimesAreNormalisedOrRefused)
{
    struct Case
    {
        const char* typed;
        const char* stored; // nullptr: refused
    };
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
        table.setText(Field::Time, QStringLiteral("10:00"));
        prompts.clear();
        const bool taken = table.setTypedText(Field::Time, QString::fromLatin1(c.typed));
        EXPECT_EQ(taken, c.stored != nullptr);
        EXPECT_EQ(table.text(Field::Time), QString::fromLatin1(c.stored ? c.stored : "10:00"));
        EXPECT_EQ(prompts.errors(), c.stored ? QStringList {} : QStringList { "msgTimeError" });
    }
}

TEST_F(EntryRulesTest, TypedDatesAreReadInTheRegionalOrderOrRefused)
{
    struct Case
    {
        const char* typed;
        std::optional<QDate> stored;
    };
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
    };
    const QDate before(2010, 5, 5);
    ASSERT_TRUE(table.append());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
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
    messages.texts[QStringLiteral("msgTimeError")] = QStringLiteral("Bad time");
    EXPECT_FALSE(table.setTypedText(Field::Time, QStringLiteral("25:00")));
    messages.texts[QStringLiteral("msgTimeError")] = QStringLiteral("Falsche Zeit");
    EXPECT_FALSE(table.setTypedText(Field::Time, QStringLiteral("25:00")));
    EXPECT_EQ(prompts.errors(), (QStringList { "Bad time", "Falsche Zeit" }));
}

TEST_F(EntryRulesTest, OtherFieldsAreLeftToTheTable)
{
    ASSERT_TRUE(table.append());
    EXPECT_TRUE(table.setTypedText(Field::Cnty, QStringLiteral("  ")));
    EXPECT_EQ(table.text(Field::Cnty), QStringLiteral("  "));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(EntryRulesTest, TypedLatinSmallLettersBecomeCapitals)
{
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

// --- Required columns ------------------------------------------------------------------------

TEST_F(EntryRulesTest, RequiredDateIsCheckedOnceItsFlagIsSet)
{
    columns.setTitle(Field::Date, QStringLiteral("Datum"));
    startCompleteRecord();
    columns.setCurrentColumn(0);
    table.setRequired(Field::Date, true);

    EXPECT_FALSE(table.post());
    EXPECT_EQ(prompts.errors(), QStringList { "msgFieldError Datum" });
    EXPECT_EQ(columns.currentField(), Field::Date);
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);

    columns.hide(Field::Date);
    EXPECT_TRUE(table.post()) << "a hidden column is not checked";
}

TEST_F(EntryRulesTest, WithoutTheFlagARecordWithoutDatePostsOnTheZeroDate)
{
    startCompleteRecord();
    table.setText(Field::Time, QStringLiteral("12:34"));
    ASSERT_TRUE(table.post());
    const DateTime qsoDate = *table.record(0).dateTime(Field::QsoDate);
    EXPECT_EQ(qsoDate.date(), DateTime::zeroDate());
    EXPECT_EQ(qsoDate.time(), QTime(12, 34));
}

TEST_F(EntryRulesTest, OnlyTheFirstEmptyRequiredColumnIsReported)
{
    ASSERT_TRUE(table.append());
    EXPECT_FALSE(table.post());
    EXPECT_EQ(prompts.errors(), QStringList { "msgFieldError LOG_CALL" });
    EXPECT_EQ(columns.currentField(), Field::Call);
}

TEST_F(EntryRulesTest, ANewRecordIsRefusedWhileTheCurrentOneLacksARequiredColumn)
{
    loadQso({ { Field::Band, QStringLiteral("14") }, { Field::Mode, QStringLiteral("CW") },
        { Field::Time, QStringLiteral("12:00") } });
    columns.setCurrentColumn(5);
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
    EXPECT_EQ(prompts.errors(), QStringList { "msgTimeError 01.06.2012 25:00" });
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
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

    prompts.answerYes();
    EXPECT_TRUE(table.cancel());
    EXPECT_FALSE(table.isPending());
    EXPECT_EQ(table.rowCount(), 0);
}

TEST_F(EntryRulesTest, CancelWithCheckCancelSetDoesNotAskAndClearsIt)
{
    startCompleteRecord();
    rules.setCheckCancel(true);
    EXPECT_TRUE(table.cancel());
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(rules.checkCancel());
}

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
};

TEST_F(EntryRulesTest, ConfirmPendingEditSettlesTheRecordAsTheUserSays)
{
    const ConfirmCase cases[] = {
        { "nothing pending", false, true, true, true, 0, false, {} },
        { "yes posts", true, true, true, true, 1, false, {} },
        { "yes with an empty call stops the command", true, false, true, false, 0, true,
            { "msgFieldError LOG_CALL" } },
        { "no drops the record", true, true, false, true, 0, false, {} },
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingTable t;
        t.setRegionalSettings(&rs);
        ScriptedPrompts p;
        EntryRules r(t, columns, p, options, messages);
        t.setEvents(&r);
        if (c.pending) {
            ASSERT_TRUE(t.append());
            t.setText(Field::Band, QStringLiteral("14"));
            t.setText(Field::Mode, QStringLiteral("CW"));
            t.setText(Field::Time, QStringLiteral("12:00"));
            if (c.withCall)
                t.setText(Field::Call, QStringLiteral("UA3ABC"));
        }
        if (c.answerYes)
            p.answerYes();
        else
            p.answerNo();

        EXPECT_EQ(r.ConfirmPendingEdit(), c.goesOn);
        EXPECT_EQ(p.questions(), c.pending ? QStringList { "msgSaveChanges" } : QStringList {});
        EXPECT_EQ(p.errors(), c.errors);
        EXPECT_EQ(t.recordCount(), c.records);
        EXPECT_EQ(t.isPending(), c.stillPending);
        EXPECT_FALSE(r.checkCancel());
    }
}

// --- Records copied from a file -------------------------------------------------------------

TEST_F(EntryRulesTest, LoadingMakesNoCheckMovesNoCursorAndKeepsTheFileValues)
{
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

    const FileRecord file
        = { { Field::RstRcvd, QStringLiteral("57") }, { Field::Band, QStringLiteral("7") },
              { Field::Mode, QStringLiteral("CW") }, { Field::Time, QStringLiteral("23:45") },
              { Field::Date, DateTime::fromDate(QDate(2012, 6, 2)) },
              { Field::QsoDate, DateTime::fromDate(QDate(2000, 1, 1)) } };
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
    const Case cases[] = {
        { QDate(2012, 6, 1), "12:34", QDate(2012, 6, 1), QTime(12, 34) },
        { std::nullopt, "12:34", DateTime::zeroDate(), QTime(12, 34) },
        { QDate(2012, 6, 1), "", QDate(2012, 6, 1), QTime(0, 0) },
        { QDate(2012, 6, 1), " 9:05", QDate(2012, 6, 1), QTime(9, 5) },
    };
    for (const Case& c : cases) {
        FileRecord file = { { Field::Time, QString::fromLatin1(c.time) } };
        if (c.date)
            file[Field::Date] = DateTime::fromDate(*c.date);
        loadQso(file);
    }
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
    ASSERT_TRUE(table.moveTo(0));
    ASSERT_TRUE(table.append());
    EXPECT_EQ(table.currentRow(), 3);
    EXPECT_EQ(table.text(Field::Band), QStringLiteral("14"));
    EXPECT_EQ(table.text(Field::Date), QStringLiteral("01.06.2012"));
}

} // namespace
