/*
 * Checks the command that gives posted QSOs without a time evenly spaced times between their timed
 * neighbours. The tests post QSOs through the fixture and, apart from the one for long lists, run
 * the command and compare the table, the prompts, the cursor or the undo history. A scripted
 * answer has to be queued before the command runs, because the question is asked inside it.
 * Records count from 0 in the table but from 1 in the texts shown, so record(2) is QSO 3.
 */
#include "FillTimesCommand.h"

#include "CodePage.h"
#include "EntryRules.h"
#include "EntryRulesFixture.h"
#include "LogDocument.h"
#include "QtPrinters.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

// Log > Fill unwritten times on a log document, without a window.
namespace {

using entry_rules_test::FakeColumns;
using entry_rules_test::FakeMessages;
using entry_rules_test::FakeOptions;

struct FillSession : ::testing::Test
{
    FillSession()
    {
        options.later = true;
        // The rules are built after the document, so they are attached here, once both exist.
        document.table().setEvents(&rules);
        // The texts as the language file gives them, so the question reads as the user sees it.
        messages.texts = {
            { QStringLiteral("msgFillTimes"), QStringLiteral("Fill?") },
            { QStringLiteral("msgFillTimesNone"), QStringLiteral("Nothing to fill.") },
            { QStringLiteral("lbFillTimesEntry"), QStringLiteral("QSO %1: %2") },
            { QStringLiteral("lbFillTimesEntryDate"), QStringLiteral("QSO %1: %2 on %3") },
            { QStringLiteral("lbFillTimesMore"), QStringLiteral("and %1 more") },
            { QStringLiteral("lbFillTimesOne"), QStringLiteral("QSO %1") },
            { QStringLiteral("lbFillTimesRange"), QStringLiteral("QSOs %1 to %2") },
            { QStringLiteral("lbFillTimesBeforeFirst"), QStringLiteral("%1: none before") },
            { QStringLiteral("lbFillTimesAfterLast"), QStringLiteral("%1: none after") },
            { QStringLiteral("lbFillTimesGoesBack"), QStringLiteral("%1: goes back") },
            { QStringLiteral("lbFillTimesUnreadable"), QStringLiteral("%1: unreadable") },
        };
    }
    // Members are destroyed in reverse order, rules before document; detaching first leaves the
    // table no pointer to rules already gone.
    ~FillSession() override { document.table().setEvents(nullptr); }

    // A QSO of 19 May 2012 ("19") or 20 May ("20") at this time; an empty time is left for later.
    void post(const char* call, const char* time, int day = 19)
    {
        WorkingTable& t = document.table();
        // A record still pending is filled in and posted instead of appending another.
        if (!t.isPending()) {
            ASSERT_TRUE(t.append());
        }
        t.setText(Field::Call, QString::fromLatin1(call));
        t.setText(Field::Band, QStringLiteral("144"));
        t.setText(Field::Mode, QStringLiteral("CW"));
        t.setText(Field::Time, QString::fromLatin1(time));
        t.setValue(Field::Date, DateTime::fromDate(QDate(2012, 5, day)));
        ASSERT_TRUE(t.post());
    }

    QStringList times() const
    {
        // An untimed QSO gives its date and a trailing space, "19.05.2012 "; with the date in the
        // text, a changed date shows up too.
        QStringList out;
        const WorkingTable& t = document.table();
        for (int i = 0; i < t.recordCount(); ++i)
            out << t.valueText(t.record(i), Field::Date) + u' ' + t.record(i).text(Field::Time);
        return out;
    }

    // The order matters: document is built from codePage and rs, and rules and command from
    // members above them. Moving one up would hand over an object not yet constructed.
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs = entry_rules_test::dayMonthYear();
    LogDocument document { codePage, rs };
    FakeColumns columns;
    ScriptedPrompts prompts;
    FakeOptions options;
    FakeMessages messages;
    EntryRules rules { document.table(), columns, prompts, options, messages };
    FillTimesCommand command { document, rules, prompts, messages };
};

} // namespace

TEST_F(FillSession, ShowsWhatItWillFillAndFillsOnYes)
{
    post("DL1AA", "");
    post("UA3ABC", "23:50");
    post("RK3AA", "");
    post("R3AB", "");
    post("OH1AA", "00:20", 20);
    post("SM5X", "");
    // Posting marks the document as modified; with the flag cleared, the later checks see the
    // command's own effect.
    document.setModified(false);
    const QStringList before = times();

    prompts.answerNo();
    command.aFillTimesExecute();
    // From 23:50 to 00:20 the next day is 30 minutes with two QSOs between, so the step is 10
    // minutes: 00:00 and 00:10. The fills come first, then the QSOs left alone, each with its
    // reason.
    const QString question = QStringLiteral("Fill?\n\n"
                                            "QSO 3: 00:00 on 20.05.2012\n"
                                            "QSO 4: 00:10 on 20.05.2012\n"
                                            "QSO 1: none before\n"
                                            "QSO 6: none after");
    EXPECT_EQ(prompts.questions(), QStringList { question });
    EXPECT_EQ(times(), before);
    EXPECT_FALSE(document.isModified());

    // The No changed nothing, so the same question is due again; clearing drops the first one from
    // the list compared.
    prompts.clear();
    prompts.answerYes();
    command.aFillTimesExecute();
    EXPECT_EQ(prompts.questions(), QStringList { question });
    EXPECT_EQ(times(),
        (QStringList { "19.05.2012 ", "19.05.2012 23:50", "20.05.2012 00:00", "20.05.2012 00:10",
            "20.05.2012 00:20", "19.05.2012 " }));
    // RK3AA was posted on 19 May; past midnight its date has to move along with its time.
    EXPECT_EQ(document.table().record(2).dateTime(Field::QsoDate),
        DateTime::fromDateAndTime(QDate(2012, 5, 20), QTime(0, 0)));
    EXPECT_TRUE(document.isModified());
}

TEST_F(FillSession, ALongListNamesTheFirstQsosAndHowManyMore)
{
    post("A0", "12:00");
    // 30 untimed QSOs between 12:00 and 12:31 make 31 gaps of one minute, so the first gets 12:01.
    for (int i = 1; i <= 30; ++i)
        post("B1", "");
    post("C2", "12:31");
    // The plan is made directly, so no question comes up. The lambda names its return type to pass
    // the table's record on by reference; without it each call would return a copy.
    const TimeFill::Plan plan = TimeFill::plan(
        document.table().recordCount(),
        [this](int i) -> const QsoRecord& { return document.table().record(i); }, rs);
    const QStringList lines = command.planLines(plan);
    // 30 fills with 5 unnamed means 25 are shown, and one line more gives the rest. Another
    // kShownEntries changes the 5 below as well.
    ASSERT_EQ(lines.size(), FillTimesCommand::kShownEntries + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("QSO 2: 12:01"));
    EXPECT_EQ(lines.last(), QStringLiteral("and 5 more"));
}

TEST_F(FillSession, NothingToFillIsSaidAndChangesNothing)
{
    post("UA3ABC", "12:30");
    post("RK3AA", "");
    // On the same day 12:10 lies before 12:30, so there is no span to divide and RK3AA stays
    // untimed.
    post("R3AB", "12:10");
    document.setModified(false);
    // No answer is queued: the text arrives as a notice in shown(), not as a question.
    command.aFillTimesExecute();
    EXPECT_TRUE(prompts.questions().isEmpty());
    ASSERT_EQ(prompts.shown().size(), 1U);
    EXPECT_EQ(prompts.shown().front().text, QStringLiteral("Nothing to fill.\n\nQSO 2: goes back"));
    EXPECT_FALSE(document.isModified());
}

TEST_F(FillSession, TheCursorStaysAndANewRecordNobodyTypedIntoComesBack)
{
    post("UA3ABC", "12:00");
    post("RK3AA", "");
    post("R3AB", "12:10");
    // On the second QSO, browsing.
    ASSERT_TRUE(document.table().moveTo(1));
    prompts.answerYes();
    command.aFillTimesExecute();
    // The fill wrote to the very row the cursor is on. One QSO between 12:00 and 12:10 lands in
    // the middle, at 12:05.
    EXPECT_EQ(document.table().currentRow(), 1);
    EXPECT_EQ(document.table().record(1).text(Field::Time), QStringLiteral("12:05"));

    // A new record waiting at the end, untouched: it is there again afterwards, pre-filled.
    post("DL1AA", "");
    post("OH1AA", "12:20");
    // Rows 0 to 4 are posted by now, so the new record waits at row 5. DL1AA in row 3 lies between
    // 12:10 and 12:20 and gets 12:15.
    ASSERT_TRUE(document.table().append());
    prompts.clear();
    prompts.answerYes();
    command.aFillTimesExecute();
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(document.table().record(3).text(Field::Time), QStringLiteral("12:15"));
    EXPECT_EQ(document.table().state(), WorkingTable::State::Insert);
    EXPECT_EQ(document.table().currentRow(), 5);
    // The test typed no band into this record, so "144" can only come from the pre-filling.
    EXPECT_EQ(document.table().text(Field::Band), QStringLiteral("144"));
}

TEST_F(FillSession, TheFillingIsOneStepToUndoAndTheHistoryBeforeItStays)
{
    post("UA3ABC", "12:00");
    post("RK3AA", "");
    post("R3AB", "");
    post("OH1AA", "12:30");
    const QStringList before = times();
    // Counted after the posts, so that the filling must add exactly one step although it changes
    // two QSOs.
    const int steps = document.history().undoCount();
    prompts.answerYes();
    command.aFillTimesExecute();
    const QStringList filled = times();
    ASSERT_NE(filled, before);
    ASSERT_EQ(document.history().undoCount(), steps + 1)
        << "the posts before it can still be undone";
    const std::optional<UndoHistory::Step> step = document.history().undoStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->kind, UndoHistory::Kind::FillTimes);
    // The step holds the index of the first filled QSO, counted from 0, and how many were filled:
    // RK3AA at 12:10 and R3AB at 12:20.
    EXPECT_EQ(step->record, 1);
    EXPECT_EQ(step->count, 2);
    ASSERT_TRUE(document.history().undo());
    EXPECT_EQ(times(), before);
    ASSERT_TRUE(document.history().redo());
    EXPECT_EQ(times(), filled);
}
