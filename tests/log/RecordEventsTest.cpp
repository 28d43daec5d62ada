/*
 * Checks that the events a WorkingTable sends its observers are enough to rebuild its log, and
 * that sending them is cheap and orderly. The fixture registers a ReplayedLog with the still empty
 * table; each event then changes that copy, and the tests compare the copy and the event lines
 * with the table. Further tests register small observers of their own to look at one event, at
 * leaving during a call, or at the cursor and resets. The replaced global operator new serves the
 * test that posts while counting allocations.
 */
#include "WorkingTable.h"

#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

// Counts the heap allocations made while a test asks for it; every other allocation of the
// program passes through unchanged.
namespace {
// The switch is global, so an allocation on any thread is counted while it is on; both variables
// are atomic for that reason.
std::atomic<bool> g_counting { false };
std::atomic<long> g_allocations { 0 };
} // namespace

void* operator new(std::size_t size)
{
    if (g_counting)
        ++g_allocations;
    // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Forwards to the form above, so an array allocation is counted once. The delete forms below must
// all end in free, because the memory comes from malloc.
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A copy of the log kept from the record events alone, as a recovery journal replays them.
class ReplayedLog : public TableObserver
{
public:
    explicit ReplayedLog(const WorkingTable& table)
        : m_table(table)
    {
    }

    void recordInserted(int i) override
    {
        // The table already holds the new record when the event arrives, and i is its place there.
        // With A B C and X inserted at 1, record(1) is X, and B and C move up in the copy.
        records.insert(records.begin() + i, m_table.record(i));
        log.push_back("inserted " + std::to_string(i));
    }
    void recordReplaced(int i) override
    {
        records[static_cast<std::size_t>(i)] = m_table.record(i);
        log.push_back("replaced " + std::to_string(i));
    }
    void recordsDeleted(const std::vector<int>& indexes) override
    {
        // The indexes ascend and refer to the log before the delete, so the highest goes first.
        // For { 0, 2 } in X B2 C, erasing 2 and then 0 leaves B2; erasing 0 first would leave
        // index 2 beyond the end.
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
            records.erase(records.begin() + *it);
        std::string line = "deleted";
        for (int i : indexes)
            line += " " + std::to_string(i);
        log.push_back(line);
    }
    void logReplaced() override
    {
        // The event doesn't say what changed, so the copy is read anew from the table.
        records.clear();
        for (int i = 0; i < m_table.recordCount(); ++i)
            records.push_back(m_table.record(i));
        log.push_back("replaced all");
    }
    void logEmptied() override
    {
        records.clear();
        log.push_back("emptied");
    }

    std::vector<QsoRecord> records;
    std::vector<std::string> log;

private:
    const WorkingTable& m_table;
};

QsoRecord qso(const char* call)
{
    QsoRecord r;
    r.setText(Field::Call, QString::fromLatin1(call));
    return r;
}

class RecordEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setRegionalSettings(&rs);
        // Registered while the table is empty: the copy starts empty too, and would miss any
        // record added earlier.
        table.addObserver(&copy);
    }

    // A failed ASSERT leaves only this helper, not the test that called it. The inserted event
    // comes with post(), not with append().
    void add(const char* call)
    {
        ASSERT_TRUE(table.append());
        table.setText(Field::Call, QString::fromLatin1(call));
        ASSERT_TRUE(table.post());
    }

    std::vector<QsoRecord> records() const
    {
        std::vector<QsoRecord> out;
        for (int i = 0; i < table.recordCount(); ++i)
            out.push_back(table.record(i));
        return out;
    }

    // The order matters: rs is declared first and so outlives the table that was given its
    // address, and copy takes a reference to the table built before it.
    RegionalSettings rs;
    WorkingTable table;
    ReplayedLog copy { table };
};

} // namespace

TEST_F(RecordEventsTest, AReplayOfTheEventsGivesTheLogAfterEveryStep)
{
    struct Step
    {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> events;
    };
    // The steps run in order on one table, so each starts from the log the previous one left. The
    // lambdas run later, in the loop below, and events must match exactly and in order.
    const std::vector<Step> steps = {
        { "append three", [&] { add("A"), add("B"), add("C"); },
            { "inserted 0", "inserted 1", "inserted 2" } },
        { "insert before the second",
            [&] {
                // insert() puts the new record before the current row, so X lands at 1 and the log
                // becomes A X B C.
                ASSERT_TRUE(table.moveTo(1));
                ASSERT_TRUE(table.insert());
                table.setText(Field::Call, QStringLiteral("X"));
                ASSERT_TRUE(table.post());
            },
            { "inserted 1" } },
        { "edit the third",
            [&] {
                ASSERT_TRUE(table.moveTo(2));
                // Setting a text on the current record is enough to start an edit; post() then
                // reports a replacement instead of an insertion.
                table.setText(Field::Call, QStringLiteral("B2"));
                ASSERT_TRUE(table.post());
            },
            { "replaced 2" } },
        { "a new record dropped is no event",
            [&] {
                ASSERT_TRUE(table.append());
                table.setText(Field::Call, QStringLiteral("DROPPED"));
                ASSERT_TRUE(table.cancel());
            },
            {} },
        { "delete the current",
            [&] {
                ASSERT_TRUE(table.moveTo(0));
                ASSERT_TRUE(table.deleteCurrent());
            },
            { "deleted 0" } },
        { "delete several in one pass",
            [&] {
                // The rows are given out of order on purpose: the event must still list them
                // ascending, as the backward erase in ReplayedLog relies on.
                table.deleteRows({ 2, 0 });
            },
            { "deleted 0 2" } },
        { "a bulk load is one event",
            [&] {
                // The bulk ends when the lambda returns. The four adds and the delete inside it
                // send nothing of their own, just one event for the whole.
                WorkingTable::BulkChange bulk(table);
                for (const char* c : { "D", "E", "F", "G" })
                    add(c);
                ASSERT_TRUE(table.moveTo(1));
                ASSERT_TRUE(table.deleteCurrent());
            },
            { "replaced all" } },
        { "whole log replaced",
            [&] {
                table.replaceRecords({ qso("P"), qso("Q") });
            },
            { "replaced all" } },
        { "records appended in one change: an observer that does not follow it takes a new log",
            [&] {
                // ReplayedLog doesn't override recordsAppended, so the append reaches it as
                // logReplaced.
                table.appendRecords({ qso("R"), qso("S") });
            },
            { "replaced all" } },
        { "a record put back at its place (an undone delete)",
            [&] { table.insertRecords({ 1 }, { qso("T") }); }, { "inserted 1" } },
        { "several put back: an observer that does not follow it takes a new log",
            [&] {
                // The indexes are places in the finished log: P T Q R S becomes U P V T Q W R S,
                // with the new records at 0, 2 and 5.
                table.insertRecords({ 0, 2, 5 }, { qso("U"), qso("V"), qso("W") });
            },
            { "replaced all" } },
        { "a record put in the place of another (an undone edit)",
            [&] { table.replaceRecordsAt({ 3 }, { qso("Z") }); }, { "replaced 3" } },
        { "several put in the places of others: an observer that does not follow it hears each",
            [&] {
                // A replacement moves no other record, so several can be told one by one without
                // their indexes shifting.
                table.replaceRecordsAt({ 0, 4 }, { qso("Y1"), qso("Y2") });
            },
            { "replaced 0", "replaced 4" } },
        { "emptied", [&] { table.emptyTable(); }, { "emptied" } },
        { "a bulk change that changes nothing is no event",
            [&] { WorkingTable::BulkChange bulk(table); }, {} },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Only the event lines are cleared; the copied records carry over, so an error in an
        // earlier step would show in later ones as well.
        copy.log.clear();
        step.act();
        EXPECT_EQ(copy.log, step.events);
        EXPECT_TRUE(copy.records == records());
    }
}

TEST_F(RecordEventsTest, RecordEventsReachTheObserversWhileTheirViewsAreHeld)
{
    add("A");
    WorkingTable::ControlsHold hold(table);
    add("B");
    // The record just posted is still the current one, so this deletes B at 1.
    ASSERT_TRUE(table.deleteCurrent());
    EXPECT_EQ(copy.log, (std::vector<std::string> { "inserted 0", "inserted 1", "deleted 1" }));
}

TEST_F(RecordEventsTest, AnObserverMayLeaveWhileItIsTold)
{
    struct Leaving : TableObserver
    {
        WorkingTable* table = nullptr;
        int told = 0;
        void recordInserted(int) override
        {
            ++told;
            // Removes itself from the list the table is just going through. The copy, registered
            // before it, must still hear both insertions.
            table->removeObserver(this);
        }
    } leaving;
    leaving.table = &table;
    WorkingTable::ControlsHold hold(table);
    table.addObserver(&leaving);
    add("A");
    add("B");
    EXPECT_EQ(leaving.told, 1);
    EXPECT_EQ(copy.log, (std::vector<std::string> { "inserted 0", "inserted 1" }));
}

TEST_F(RecordEventsTest, PostingWhileObserversAreHeldCopiesNothingPerRecord)
{
    // Observers that take nothing for themselves: whatever is allocated is the table's.
    struct Counting : TableObserver
    {
        int inserted = 0;
        void recordInserted(int) override { ++inserted; }
    } first, second;
    // The copy stores records and builds strings, and its allocations would be counted as the
    // table's.
    table.removeObserver(&copy);
    table.addObserver(&first);
    table.addObserver(&second);
    WorkingTable::ControlsHold hold(table);
    // Room for more than the 100 records posted, so that growing the table's storage doesn't show
    // up in the count.
    table.reserve(200);
    long allocations = 0;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(table.append());
        table.setText(Field::Call, QStringLiteral("R%1").arg(i));
        // Counting covers post() alone: append(), setText() and the assertion may allocate freely.
        // The result is kept in a variable so that it is checked after counting has stopped.
        g_allocations = 0;
        g_counting = true;
        const bool posted = table.post();
        g_counting = false;
        ASSERT_TRUE(posted);
        allocations += g_allocations;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(first.inserted, 100);
    EXPECT_EQ(second.inserted, 100);
}

TEST_F(RecordEventsTest, AppendedRecordsAreOneEventAndTheCursorGoesToTheFirstOfThem)
{
    struct Appends : TableObserver
    {
        std::vector<std::pair<int, int>> told;
        int resets = 0;
        void recordsAppended(int first, int count) override { told.emplace_back(first, count); }
        // An observer that overrides recordsAppended must not get the fallback event as well.
        void logReplaced() override { ADD_FAILURE() << "an append is not a new log"; }
        void reset() override { ++resets; }
    } appends;
    add("A");
    table.addObserver(&appends);
    table.appendRecords({ qso("B"), qso("C"), qso("D") });
    // The pair is the first new index and the number of records: B, C and D follow A, so 1 and 3.
    EXPECT_EQ(appends.told, (std::vector<std::pair<int, int>> { { 1, 3 } }));
    EXPECT_EQ(appends.resets, 1) << "the views are reset once, not once per record";
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_EQ(table.record(3).text(Field::Call), QStringLiteral("D"));

    // Inside a bulk change it is one more change of the bulk.
    appends.told.clear();
    // It has to go before the bulk, whose closing logReplaced would count as a failure in it.
    table.removeObserver(&appends);
    copy.log.clear();
    {
        WorkingTable::BulkChange bulk(table);
        table.appendRecords({ qso("E") });
        add("F");
    }
    EXPECT_EQ(copy.log, (std::vector<std::string> { "replaced all" }));
    EXPECT_TRUE(copy.records == records());

    // Left unposted on purpose, so that the call below meets a pending record.
    ASSERT_TRUE(table.append());
    EXPECT_THROW(table.appendRecords({ qso("G") }), std::logic_error)
        << "a pending record would stand among the new ones";
}

TEST_F(RecordEventsTest, RecordsPutBackStandAtTheirIndexesInOneEvent)
{
    struct PutBack : TableObserver
    {
        std::vector<std::vector<int>> told;
        int resets = 0;
        void recordsInserted(const std::vector<int>& indexes) override { told.push_back(indexes); }
        void logReplaced() override { ADD_FAILURE() << "records put back are not a new log"; }
        void reset() override { ++resets; }
    } putBack;
    for (const char* call : { "A", "B", "C" })
        add(call);
    table.addObserver(&putBack);
    // Each index counts the records put back before it: P takes 0, A moves to 1, Q takes 2, B
    // moves to 3, R and S take 4 and 5, and C ends at 6.
    table.insertRecords({ 0, 2, 4, 5 }, { qso("P"), qso("Q"), qso("R"), qso("S") });
    QStringList calls;
    for (const QsoRecord& r : records())
        calls << r.text(Field::Call);
    EXPECT_EQ(calls, QStringList({ "P", "A", "Q", "B", "R", "S", "C" }));
    EXPECT_EQ(putBack.told, (std::vector<std::vector<int>> { { 0, 2, 4, 5 } }));
    EXPECT_EQ(putBack.resets, 1);
    EXPECT_EQ(table.currentRow(), 0) << "the cursor goes to the first record put back";

    // Indexes must ascend and stay within the log as it stands afterwards; nothing pending.
    EXPECT_THROW(table.insertRecords({ 2, 1 }, { qso("X"), qso("Y") }), std::invalid_argument);
    // With seven records, one more makes eight, so 7 would be the last valid index. The next call
    // fails because two indexes come with one record.
    EXPECT_THROW(table.insertRecords({ 9 }, { qso("X") }), std::invalid_argument);
    EXPECT_THROW(table.insertRecords({ 0, 1 }, { qso("X") }), std::invalid_argument);
    // The refused calls must leave the log as it was.
    EXPECT_EQ(table.recordCount(), 7);
    ASSERT_TRUE(table.append());
    // Index 0 with one record is valid in itself, so the pending record is what causes the throw.
    // That matters because invalid_argument is itself a logic_error and would pass here too.
    EXPECT_THROW(table.insertRecords({ 0 }, { qso("X") }), std::logic_error);
    EXPECT_THROW(table.replaceRecordsAt({ 0 }, { qso("X") }), std::logic_error);
}
