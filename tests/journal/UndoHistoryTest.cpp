/*
 * Checks the undo history of a log document against a table of changes, each with the step it
 * should produce. One test runs every change alone on a fresh five-QSO log through undo, redo,
 * undo and recovery; another runs them all in a row on one log and walks the whole history back
 * and forth. The fixture saves and reopens the log first, so that the posts that built it are not
 * steps. The last tests cover the edges: dropped redo steps, edits without effect, pending
 * records, a new or opened log, and the memory held.
 */
#include "UndoHistory.h"

#include "CaseName.h"
#include "JournalRecovery.h"
#include "JournalTestSupport.h"
#include "LogJournal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Undo and redo on the log document with its recovery journal: every kind of change undone and
// done again gives back exactly the log before and after it, the cursor goes to the QSO it
// changed, the log counts as changed, and a kill after an undo brings back the undone log.
namespace {

using namespace JournalTest;
using Kind = UndoHistory::Kind;

// Differs from the posted QSOs in band, mode, time and date and has a locator, so a record put
// back in the wrong place shows up in the comparison.
QsoRecord importedQso(const QString& call)
{
    QsoRecord r;
    r.setText(Field::Call, call);
    r.setText(Field::GridSquare, QStringLiteral("KO91AB"));
    r.setText(Field::Band, QStringLiteral("432"));
    r.setText(Field::Mode, QStringLiteral("SSB"));
    r.setText(Field::Time, QStringLiteral("14:30"));
    r.setDateTime(Field::Date, DateTime::fromDate(QDate(2012, 5, 20)));
    return r;
}

// One change and the step it must leave in the history. The expected values hold for the fixture's
// five records; the run of all changes uses only the change and the name.
struct UndoCase
{
    const char* name;
    // Changes the five-QSO log UA3AAA DL1ABC OK1XYZ SP9QQQ G4ABC (all of them saved).
    std::function<void(LogDocument&)> change;
    // What the undo menu then names, and where the cursor goes after the undo.
    Kind kind;
    // Zero-based row of the first record the change touched, so the first appended record is 5.
    int record;
    int count;
    // Filled for edits only; a post, an import or filled-in times leave it empty, although they
    // set fields too.
    std::vector<Field> fields;
    // The changed row, or the last row if undo takes that row away: a post at row 5 is undone to
    // five records, so the cursor lands on 4.
    int cursorAfterUndo;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UndoCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

// Changes one record as a single post, so all the values given make one step. The texts are read
// as UTF-8.
void edit(WorkingTable& t, int row, std::initializer_list<std::pair<Field, const char*>> values)
{
    ASSERT_TRUE(t.moveTo(row));
    for (const auto& [field, text] : values)
        t.setText(field, QString::fromUtf8(text));
    ASSERT_TRUE(t.post());
}

// The order matters to the run of all changes, where each case works on what the ones before it
// left. A new case may use rows 0 to 4, since both tests provide at least five records.
const UndoCase kCases[] = {
    { "a post at the end",
        [](LogDocument& d) { ASSERT_TRUE(post(d.table(), QStringLiteral("RA3NEW"))); }, Kind::Post,
        5, 1, {}, 4 },
    { "an insert in the middle",
        [](LogDocument& d) {
            WorkingTable& t = d.table();
            ASSERT_TRUE(t.moveTo(2));
            ASSERT_TRUE(t.insert());
            t.setText(Field::Call, QStringLiteral("G4NEW"));
            t.setText(Field::Band, QStringLiteral("432"));
            t.setText(Field::Mode, QStringLiteral("SSB"));
            t.setText(Field::Time, QStringLiteral("13:05"));
            ASSERT_TRUE(t.post());
        },
        Kind::Insert, 2, 1, {}, 2 },
    { "an edit of the call",
        [](LogDocument& d) {
            edit(d.table(), 3, { { Field::Call, "SP9QQX" } });
        },
        Kind::Edit, 3, 1, { Field::Call }, 3 },
    { "an edit of time and locator (the QSO date follows)",
        [](LogDocument& d) {
            // Time is typed first, yet the step lists the locator before it: the expected order is
            // not that of typing.
            edit(d.table(), 0, { { Field::Time, "23:59" }, { Field::GridSquare, "KP20LE" } });
        },
        Kind::Edit, 0, 1, { Field::GridSquare, Field::Time }, 0 },
    { "a value cleared",
        [](LogDocument& d) {
            WorkingTable& t = d.table();
            ASSERT_TRUE(t.moveTo(1));
            // SetUp gave every record a county, so there is a value to lose and to bring back.
            t.setValue(Field::Cnty, FieldValue());
            ASSERT_TRUE(t.post());
        },
        Kind::Edit, 1, 1, { Field::Cnty }, 1 },
    { "a delete of one",
        [](LogDocument& d) {
            ASSERT_TRUE(d.table().moveTo(1));
            ASSERT_TRUE(d.table().deleteCurrent());
        },
        Kind::Delete, 1, 1, {}, 1 },
    { "a delete of the last", [](LogDocument& d) { d.table().deleteRows({ 4 }); }, Kind::Delete, 4,
        1, {}, 4 },
    { "a delete of many",
        [](LogDocument& d) {
            // The rows are out of order on purpose. The step still starts at the lowest, 0, and
            // undo must put the three records back at 0, 2 and 4 between the two that stayed.
            d.table().deleteRows({ 4, 0, 2 });
        },
        Kind::Delete, 0, 3, {}, 0 },
    { "a delete of all",
        [](LogDocument& d) {
            d.table().deleteRows({ 0, 1, 2, 3, 4 });
        },
        Kind::Delete, 0, 5, {}, 0 },
    { "an import",
        [](LogDocument& d) {
            ASSERT_TRUE(d.appendRecords({ importedQso(QStringLiteral("UR5AAA")),
                importedQso(QStringLiteral("UR5BBB")), importedQso(QStringLiteral("UR5CCC")) }));
        },
        Kind::Import, 5, 3, {}, 4 },
    { "times filled in",
        [](LogDocument& d) {
            std::vector<QsoRecord> records { d.table().record(1), d.table().record(3) };
            records[0].setText(Field::Time, QStringLiteral("12:05"));
            records[1].setText(Field::Time, QStringLiteral("12:15"));
            // Must come before the change, as it names the next one.
            d.history().nameNextChange(Kind::FillTimes);
            // Two rows that are not neighbours make one step: the first is 1 and the count is 2.
            d.table().replaceRecordsAt({ 1, 3 }, std::move(records));
        },
        Kind::FillTimes, 1, 2, {}, 1 },
    { "a merge",
        [](LogDocument& d) {
            // The same appendRecords call without a name is an Import, as in the case above.
            d.history().nameNextChange(Kind::Merge);
            ASSERT_TRUE(d.appendRecords({ importedQso(QStringLiteral("UR5AAA")) }));
        },
        Kind::Merge, 5, 1, {}, 4 },
};

// Serves both TEST_P and TEST_F. The TEST_F tests have no parameter, so neither they nor SetUp may
// call GetParam().
class UndoHistoryTest : public ::testing::TestWithParam<UndoCase>
{
protected:
    void SetUp() override
    {
        WorkingTable& t = document.table();
        for (const char* call : { "UA3AAA", "DL1ABC", "OK1XYZ", "SP9QQQ", "G4ABC" })
            ASSERT_TRUE(post(t, QString::fromLatin1(call), QStringLiteral("Москва")));
        ASSERT_TRUE(document.save(dir.filePath(QStringLiteral("log.csv"))));
        // Opened again: the history starts at the log as it is in its file.
        document.open(dir.filePath(QStringLiteral("log.csv")), messages);
        // Made after the open, so the journal follows a log that is already loaded and not the
        // posts that built it.
        journal = std::make_unique<LogJournal>(document, dir.filePath(QStringLiteral("journal")));
    }

    QTemporaryDir dir;
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs = dayMonthYear();
    NameMessages messages;
    LogDocument document { codePage, rs };
    std::unique_ptr<LogJournal> journal;
};

// Used for the undo and the redo step alike, since both must describe the same change. The ASSERT
// keeps an empty optional from being dereferenced.
void expectStep(const std::optional<UndoHistory::Step>& step, const UndoCase& c)
{
    ASSERT_TRUE(step);
    EXPECT_EQ(step->kind, c.kind);
    EXPECT_EQ(step->record, c.record);
    EXPECT_EQ(step->count, c.count);
    EXPECT_EQ(step->fields, c.fields);
}

TEST_P(UndoHistoryTest, UndoAndRedoGiveTheLogBeforeAndAfterAndAKillKeepsTheUndo)
{
    const UndoCase& c = GetParam();
    WorkingTable& t = document.table();
    UndoHistory& history = document.history();
    EXPECT_FALSE(history.canUndo()) << "an opened log starts without steps";
    const std::vector<QsoRecord> before = records(t);
    c.change(document);
    ASSERT_FALSE(t.isPending());
    const std::vector<QsoRecord> after = records(t);
    // Guards the table itself: a case that changed nothing would make the comparisons below
    // meaningless.
    ASSERT_FALSE(after == before);
    expectStep(history.undoStep(), c);
    EXPECT_FALSE(history.canRedo());

    // Clears the modified mark, so that the check after the undo shows that the undo itself set
    // it. The file now holds the log after the change.
    ASSERT_TRUE(document.save(dir.filePath(QStringLiteral("log.csv"))));
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(records(t) == before);
    EXPECT_EQ(t.currentRow(), c.cursorAfterUndo);
    EXPECT_TRUE(document.isModified()) << "an undo is a change like any other";
    EXPECT_FALSE(history.canUndo());
    expectStep(history.redoStep(), c);

    ASSERT_TRUE(history.redo());
    EXPECT_TRUE(records(t) == after);
    // After a delete the row may be gone: with the last of five deleted, min(4, 3) gives 3, and
    // with all deleted min(0, -1) gives -1, no row.
    EXPECT_EQ(t.currentRow(), std::min(c.record, t.recordCount() - 1));
    expectStep(history.undoStep(), c);
    EXPECT_FALSE(history.canRedo());

    // The file on disk still has the change, so the recovery below can give the earlier log only
    // if the journal recorded the undo.
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(records(t) == before);

    // Killed now: the next start brings back the log as the undo left it.
    ASSERT_TRUE(journal->waitDurable(5000));
    journal.reset();
    JournalRecovery recovery(dir.filePath(QStringLiteral("journal")));
    ASSERT_TRUE(recovery.findOrphan());
    const JournalReader::Result recovered = recovery.read(document, messages);
    EXPECT_EQ(recovered.tornBytes, 0);
    EXPECT_EQ(calls(recovered.records), calls(before));
    EXPECT_TRUE(recovered.records == before);
}

INSTANTIATE_TEST_SUITE_P(EveryChange,
    UndoHistoryTest,
    ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<UndoCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, while the cases
        // are named in plain words.
        return caseName(info.index, info.param.name);
    });

// All the kinds of change one after the other, then undone back to the start and done again
// to the end: every step gives exactly the log it came from.
TEST_F(UndoHistoryTest, ARunOfChangesUndoesBackToTheStartAndRedoesToTheEnd)
{
    WorkingTable& t = document.table();
    UndoHistory& history = document.history();
    // states[0] is the log as opened and states[i] the log after i steps, so every step must push
    // exactly one state.
    std::vector<std::vector<QsoRecord>> states { records(t) };
    for (const UndoCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every change needs five records to work on: an import brings them back (one more step).
        if (t.recordCount() < 5) {
            // Needed twice: the delete of many leaves two records, and so does the delete of all
            // after the refill to seven.
            ASSERT_TRUE(document.appendRecords({ importedQso(QStringLiteral("R1")),
                importedQso(QStringLiteral("R2")), importedQso(QStringLiteral("R3")),
                importedQso(QStringLiteral("R4")), importedQso(QStringLiteral("R5")) }));
            states.push_back(records(t));
        }
        c.change(document);
        states.push_back(records(t));
    }
    // Twelve cases and two refills make 14 steps and 15 states.
    ASSERT_EQ(history.undoCount(), static_cast<int>(states.size()) - 1);
    // The index is unsigned, so the loop stops at 1 and compares with i - 1, which ends at
    // states[0].
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.undo());
        ASSERT_TRUE(records(t) == states[i - 1]) << "undo back to step " << i - 1;
    }
    EXPECT_FALSE(history.undo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.redo());
        ASSERT_TRUE(records(t) == states[i]) << "redo to step " << i;
    }
    EXPECT_FALSE(history.redo());
    // The journal followed every one of them.
    ASSERT_TRUE(journal->waitDurable(5000));
    journal.reset();
    JournalRecovery recovery(dir.filePath(QStringLiteral("journal")));
    ASSERT_TRUE(recovery.findOrphan());
    // The last redo ended at the final state, so the journal must agree after all the undos and
    // redos, not just after the changes.
    EXPECT_TRUE(recovery.read(document, messages).records == states.back());
}

TEST_F(UndoHistoryTest, ANewChangeDropsWhatCouldBeRedone)
{
    WorkingTable& t = document.table();
    UndoHistory& history = document.history();
    edit(t, 0, { { Field::Call, "UA3BBB" } });
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.canRedo());
    edit(t, 1, { { Field::Call, "DL1XYZ" } });
    EXPECT_FALSE(history.canRedo());
    // The undone edit left the undo side and the new edit dropped it from the redo side, so one
    // step remains.
    EXPECT_EQ(history.undoCount(), 1);
    EXPECT_EQ(t.record(0).text(Field::Call), QStringLiteral("UA3AAA"));
}

TEST_F(UndoHistoryTest, AnEditThatChangesNothingIsNoStep)
{
    WorkingTable& t = document.table();
    // The record already has this call: the post succeeds, but there is no difference to undo.
    edit(t, 2, { { Field::Call, "OK1XYZ" } });
    EXPECT_FALSE(document.history().canUndo());
}

TEST_F(UndoHistoryTest, NothingPendingIsUndoneOverAndAnotherLogStartsWithoutSteps)
{
    WorkingTable& t = document.table();
    UndoHistory& history = document.history();
    edit(t, 0, { { Field::Call, "UA3BBB" } });
    // A record being typed is settled by the window first: the history does not step over it.
    ASSERT_TRUE(t.append());
    // With an appended record still pending, undo refuses and leaves the earlier edit in place; it
    // neither cancels nor posts the record.
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(t.record(0).text(Field::Call), QStringLiteral("UA3BBB"));
    ASSERT_TRUE(t.cancel());

    // Open and New start the history again.
    const QString other = dir.filePath(QStringLiteral("other.csv"));
    ASSERT_TRUE(document.save(other));
    ASSERT_TRUE(history.canUndo()) << "a save keeps the steps";
    document.open(other, messages);
    EXPECT_FALSE(history.canUndo());
    edit(t, 0, { { Field::Call, "UA3CCC" } });
    ASSERT_TRUE(history.canUndo());
    document.newLog();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST_F(UndoHistoryTest, ADeleteKeepsTheRecordsItTookNotACopy)
{
    WorkingTable& t = document.table();
    UndoHistory& history = document.history();
    // The baseline is taken, not assumed to be zero, so a history may hold some bytes without any
    // steps.
    const std::size_t empty = history.heldBytes();
    edit(t, 0, { { Field::Call, "UA3BBB" } });
    const std::size_t oneEdit = history.heldBytes();
    EXPECT_GT(oneEdit, empty);
    t.deleteRows({ 0, 1, 2, 3, 4 });
    // The five records moved over: what the history holds grew by about five records.
    const std::size_t perRecord = sizeof(QsoRecord) + sizeof(int);
    EXPECT_GE(history.heldBytes() - oneEdit, 5 * perRecord);
    // Leaves up to 256 bytes a record, 1280 for the five, for what a record holds outside its own
    // size. The difference is unsigned, so a drop below oneEdit would wrap to a huge number and
    // fail here.
    EXPECT_LT(history.heldBytes() - oneEdit, 5 * (perRecord + 256));
    EXPECT_EQ(t.recordCount(), 0);
}

} // namespace
