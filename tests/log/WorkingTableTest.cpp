/*
 * Exercises WorkingTable as an editor of records: appending, inserting, editing, posting,
 * cancelling, deleting and moving the cursor. The fixture connects regional settings, an events
 * object that can refuse a step, and an observer that counts what it is told. Most tests fill the
 * log through the fixture's helper, act on the table, then compare the list of calls, the cursor
 * row and the counters. A record being entered takes up a row but is not part of the log until it
 * is posted, and several tests turn on that difference.
 */
#include "WorkingTable.h"

#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for the rules of the program: a test sets a flag to make the matching before-step
// answer false, and clears it to let the step through again.
struct RecordingEvents : TableEvents
{
    bool refuseInsert = false;
    bool refusePost = false;
    bool refuseCancel = false;
    int afterInserts = 0;
    std::function<void(WorkingTable&)> onAfterInsert;

    bool beforeInsert(WorkingTable&) override { return !refuseInsert; }
    void afterInsert(WorkingTable& t) override
    {
        ++afterInserts;
        if (onAfterInsert)
            onAfterInsert(t);
    }
    bool beforePost(WorkingTable&) override { return !refusePost; }
    bool beforeCancel(WorkingTable&) override { return !refuseCancel; }
};

// Insertions and replacements share one counter, so it tells how many posts were stored, not of
// which kind.
struct CountingObserver : TableObserver
{
    int posted = 0;
    int deleted = 0;
    int resets = 0;
    void recordInserted(int) override { ++posted; }
    void recordReplaced(int) override { ++posted; }
    void recordsDeleted(const std::vector<int>& indexes) override
    {
        // Counts deleted records rather than calls, since one event may carry several indexes.
        deleted += static_cast<int>(indexes.size());
    }
    void reset() override { ++resets; }
};

// The table is declared last and so destroyed first, before the settings, events and observer
// whose addresses it was given.
class WorkingTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setRegionalSettings(&rs);
        table.setEvents(&events);
        table.addObserver(&observer);
    }

    // Fills in the call alone although other fields are marked required: with these events the
    // post goes through without them.
    void addQso(const QString& call)
    {
        ASSERT_TRUE(table.append());
        table.setText(Field::Call, call);
        ASSERT_TRUE(table.post());
    }

    QStringList calls() const
    {
        QStringList out;
        for (int i = 0; i < table.recordCount(); ++i)
            out << table.record(i).text(Field::Call);
        return out;
    }

    RegionalSettings rs;
    RecordingEvents events;
    CountingObserver observer;
    WorkingTable table;
};

} // namespace

TEST_F(WorkingTableTest, StartsEmptyWithTheFourRequiredFields)
{
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_EQ(table.state(), WorkingTable::State::Browse);
    // Goes through all the fields, so a required mark on any further field fails as well as a
    // missing one.
    for (int i = 0; i < kFieldCount; ++i) {
        const Field f = QsoFields::fromIndex(i);
        const bool expected
            = f == Field::Call || f == Field::Band || f == Field::Mode || f == Field::Time;
        EXPECT_EQ(table.isRequired(f), expected) << QsoFields::name(f).toStdString();
    }
}

TEST_F(WorkingTableTest, PendingRecordCountsOnlyWhenPosted)
{
    ASSERT_TRUE(table.append());
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    // The pending record shows as a row but is not yet counted as a record.
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.rowCount(), 1);
    table.setText(Field::Call, QStringLiteral("UA3ABC"));
    ASSERT_TRUE(table.post());
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.state(), WorkingTable::State::Browse);
    EXPECT_EQ(observer.posted, 1);
}

TEST_F(WorkingTableTest, InsertGoesBeforeTheCurrentRowAndAppendToTheEnd)
{
    addQso(QStringLiteral("A"));
    addQso(QStringLiteral("C"));
    ASSERT_TRUE(table.moveTo(1));
    ASSERT_TRUE(table.insert());
    EXPECT_EQ(table.currentRow(), 1);
    table.setText(Field::Call, QStringLiteral("B"));
    // C is still stored record 1, but the pending row stands before it, so by row it is found at
    // 2.
    EXPECT_EQ(table.rowText(2, Field::Call), QStringLiteral("C"));
    ASSERT_TRUE(table.post());
    EXPECT_EQ(calls(), (QStringList { "A", "B", "C" }));
}

TEST_F(WorkingTableTest, RefusingRulesLeaveThePendingRecordAsItWas)
{
    addQso(QStringLiteral("A"));
    events.refuseInsert = true;
    EXPECT_FALSE(table.append());
    // A refused append leaves no pending row behind: only A's row remains.
    EXPECT_EQ(table.rowCount(), 1);
    events.refuseInsert = false;

    ASSERT_TRUE(table.append());
    table.setText(Field::Call, QStringLiteral("B"));
    events.refusePost = true;
    EXPECT_FALSE(table.post());
    EXPECT_EQ(table.state(), WorkingTable::State::Insert);
    EXPECT_EQ(table.text(Field::Call), QStringLiteral("B"));
    // Leaving the row tries to post; the refused post keeps the cursor on it.
    EXPECT_FALSE(table.moveTo(0));
    EXPECT_EQ(table.currentRow(), 1);
    events.refuseCancel = true;
    EXPECT_FALSE(table.cancel());
    EXPECT_EQ(table.text(Field::Call), QStringLiteral("B"));
    events.refuseCancel = false;
    // Once cancelling is allowed, B's row goes and the cursor falls back to A at row 0.
    EXPECT_TRUE(table.cancel());
    EXPECT_EQ(calls(), (QStringList { "A" }));
    EXPECT_EQ(table.currentRow(), 0);
}

TEST_F(WorkingTableTest, CancelledEditRestoresTheStoredValues)
{
    addQso(QStringLiteral("A"));
    // Setting a text while browsing starts the edit by itself; no separate call is needed.
    table.setText(Field::Call, QStringLiteral("Z"));
    EXPECT_EQ(table.state(), WorkingTable::State::Edit);
    ASSERT_TRUE(table.cancel());
    EXPECT_EQ(calls(), (QStringList { "A" }));
}

TEST_F(WorkingTableTest, LeavingAnUnchangedNewRecordDropsIt)
{
    addQso(QStringLiteral("A"));
    ASSERT_TRUE(table.append());
    // Nothing was entered, so moving away drops the new record instead of posting it.
    ASSERT_TRUE(table.moveTo(0));
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.state(), WorkingTable::State::Browse);
}

TEST_F(WorkingTableTest, LeavingAnUnchangedInsertedRecordKeepsTheTargetRecord)
{
    for (const char* c : { "A", "B", "C", "D" })
        addQso(QString::fromLatin1(c));
    ASSERT_TRUE(table.moveTo(1));
    ASSERT_TRUE(table.insert());
    // Row 3 is C while the new record stands at row 1; once it is dropped C is row 2.
    ASSERT_TRUE(table.moveTo(3));
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRecord().text(Field::Call), QStringLiteral("C"));
    // The other direction: the new record now stands at row 2, after the target, so dropping it
    // must not shift row 0.
    ASSERT_TRUE(table.insert());
    ASSERT_TRUE(table.moveTo(0));
    EXPECT_EQ(table.currentRecord().text(Field::Call), QStringLiteral("A"));
}

TEST_F(WorkingTableTest, LeavingAChangedNewRecordPostsIt)
{
    addQso(QStringLiteral("A"));
    ASSERT_TRUE(table.append());
    table.setText(Field::Call, QStringLiteral("B"));
    // The counterpart of the unchanged case: one entered text is enough for moving away to post
    // the record.
    ASSERT_TRUE(table.moveTo(0));
    EXPECT_EQ(calls(), (QStringList { "A", "B" }));
}

TEST_F(WorkingTableTest, DeleteKeepsTheCursorInRangeAndAnnouncesTheRecord)
{
    for (const char* c : { "A", "B", "C" })
        addQso(QString::fromLatin1(c));
    ASSERT_TRUE(table.moveTo(2));
    ASSERT_TRUE(table.deleteCurrent());
    // The last row was deleted, so the cursor steps back from 2 to 1, the new last row.
    EXPECT_EQ(table.currentRow(), 1);
    ASSERT_TRUE(table.moveTo(0));
    ASSERT_TRUE(table.deleteCurrent());
    EXPECT_EQ(calls(), (QStringList { "B" }));
    EXPECT_EQ(observer.deleted, 2);
    // Deleting the only record left succeeds and puts the cursor at -1; with nothing left to
    // delete, the next call returns false.
    ASSERT_TRUE(table.deleteCurrent());
    EXPECT_FALSE(table.deleteCurrent());
    EXPECT_EQ(table.currentRow(), -1);
}

TEST_F(WorkingTableTest, DeleteRowsRemovesExactlyTheGivenRecordsInOnePass)
{
    for (const char* c : { "A", "B", "C", "D", "E" })
        addQso(QString::fromLatin1(c));
    // Unsorted on purpose, with 3 given twice and 9 past the end. The distinct rows in range are
    // 0, 1 and 3, so A, B and D go, C and E stay, and the observer counts 3.
    table.deleteRows({ 3, 0, 3, 9, 1 });
    EXPECT_EQ(calls(), (QStringList { "C", "E" }));
    EXPECT_EQ(observer.deleted, 3);
    EXPECT_EQ(table.currentRow(), 0);
    table.deleteRows({ 0, 1 });
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.currentRow(), -1);
}

TEST_F(WorkingTableTest, TextIsCutToTheFieldSizeInCodePageBytes)
{
    ASSERT_TRUE(table.append());
    table.setText(Field::Call, QString(30, u'A'));
    // The Cyrillic letter U+0416 takes one byte in a Cyrillic code page but two in UTF-8. Of 300
    // letters 254 remain; a limit counted in UTF-8 bytes would leave 127.
    table.setText(Field::Cnty, QString(300, QChar(0x0416)));
    table.setText(Field::MyCall, QString(60, u'M'));
    EXPECT_EQ(table.text(Field::Call).size(), 20);
    EXPECT_EQ(table.text(Field::Cnty).size(), 254);
    EXPECT_EQ(table.text(Field::MyCall).size(), 50);
}

TEST_F(WorkingTableTest, EmptyTextIsAValueAndANeverSetFieldIsNot)
{
    ASSERT_TRUE(table.append());
    // Even a null QString is stored as an empty text, which is a value; only an empty FieldValue,
    // as set below, makes the field null again.
    table.setText(Field::Cnty, QString());
    EXPECT_FALSE(isNull(table.value(Field::Cnty)));
    EXPECT_TRUE(isNull(table.value(Field::GridSquare)));
    EXPECT_TRUE(table.isFieldEmpty(Field::GridSquare));
    table.setValue(Field::Cnty, FieldValue {});
    EXPECT_TRUE(isNull(table.value(Field::Cnty)));
}

TEST_F(WorkingTableTest, DateFieldKeepsOnlyTheDateAndShowsTheRegionalFormat)
{
    ASSERT_TRUE(table.append());
    // The 13:00 must be dropped: the stored day number has to equal that of the bare date, with no
    // fraction for the time.
    table.setValue(Field::Date, DateTime::fromDateAndTime(QDate(2012, 6, 1), QTime(13, 0)));
    EXPECT_EQ(std::get<DateTime>(table.value(Field::Date)).days(),
        DateTime::fromDate(QDate(2012, 6, 1)).days());
    EXPECT_EQ(table.text(Field::Date), QStringLiteral("01.06.2012"));
    // Text goes in by the same regional format it is shown in, day first, so it reads back
    // unchanged.
    table.setText(Field::Date, QStringLiteral("02.06.2012"));
    EXPECT_EQ(table.text(Field::Date), QStringLiteral("02.06.2012"));
}

TEST_F(WorkingTableTest, DisabledControlsResetObserversOnceAtTheEnd)
{
    table.disableControls();
    for (int i = 0; i < 100; ++i)
        addQso(QStringLiteral("C%1").arg(i));
    table.enableControls();
    // The hold merges only the resets: 100 posts give one reset on release, while each post is
    // still announced as it happens.
    EXPECT_EQ(observer.resets, 1);
    EXPECT_EQ(observer.posted, 100);
}

TEST_F(WorkingTableTest, EmptyTableRemovesEveryRecordAndKeepsRequiredMarks)
{
    addQso(QStringLiteral("A"));
    // Date is not required by default, so finding the mark afterwards shows that it was kept and
    // not set up anew.
    table.setRequired(Field::Date, true);
    table.emptyTable();
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(table.isRequired(Field::Date));
}
