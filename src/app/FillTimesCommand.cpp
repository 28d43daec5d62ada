/*
 * Works out which unwritten times of the log can be filled, shows the result as text and writes it
 * once the user agrees. The plan is computed from the table after a pending edit is settled, and
 * that one plan is both worded for the question and applied, so the user agrees to what is
 * written. Its entries and runs refer to records by index, so the log must not change between
 * planning and applying.
 */
#include "FillTimesCommand.h"

#include "DateTimeText.h"
#include "EntryRules.h"
#include "LiveTexts.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "Prompts.h"

FillTimesCommand::FillTimesCommand(
    LogDocument& document, EntryRules& rules, Prompts& prompts, const MessageTexts& messages)
    : m_document(document)
    , m_rules(rules)
    , m_prompts(prompts)
    , m_messages(messages)
{
}

// Both indexes count from 0 and the range includes its last record, while the text counts from 1:
// 4 and 4 name record 5, 4 and 6 name records 5 to 7.
QString FillTimesCommand::recordsText(int first, int last) const
{
    if (first == last)
        return LiveTexts::fill(
            m_messages.message(QStringLiteral("lbFillTimesOne")), { QString::number(first + 1) });
    return LiveTexts::fill(m_messages.message(QStringLiteral("lbFillTimesRange")),
        { QString::number(first + 1), QString::number(last + 1) });
}

QStringList FillTimesCommand::planLines(const TimeFill::Plan& plan) const
{
    using Reason = TimeFill::LeftRun::Reason;
    const RegionalSettings& regional = m_document.regionalSettings();
    const WorkingTable& table = m_document.table();
    QStringList lines;
    int shown = 0;
    for (const TimeFill::Entry& entry : plan.entries) {
        // The count is compared before it is raised, so 25 entries are listed and the 26th ends
        // the loop.
        if (shown++ == kShownEntries)
            break;
        const QString time = DateTimeText::formatTime(entry.time, regional);
        const std::optional<DateTime> before = table.record(entry.record).dateTime(Field::Date);
        // The date is named only where it changes: past midnight, or where there was none.
        if (entry.date && (!before || before->date() != *entry.date)) {
            lines << LiveTexts::fill(m_messages.message(QStringLiteral("lbFillTimesEntryDate")),
                { QString::number(entry.record + 1), time,
                    DateTimeText::formatDate(*entry.date, regional) });
        } else {
            lines << LiveTexts::fill(m_messages.message(QStringLiteral("lbFillTimesEntry")),
                { QString::number(entry.record + 1), time });
        }
    }
    // 30 entries leave 5 to mention; with 25 or fewer the result is zero or negative and no line
    // is added.
    const int more = static_cast<int>(plan.entries.size()) - kShownEntries;
    if (more > 0) {
        lines << LiveTexts::fill(
            m_messages.message(QStringLiteral("lbFillTimesMore")), { QString::number(more) });
    }
    for (const TimeFill::LeftRun& run : plan.left) {
        // Holds the key of a message, not its text; a Reason without a case below would leave it
        // empty.
        QString reason;
        switch (run.reason) {
        case Reason::BeforeFirstTime:
            reason = QStringLiteral("lbFillTimesBeforeFirst");
            break;
        case Reason::AfterLastTime:
            reason = QStringLiteral("lbFillTimesAfterLast");
            break;
        case Reason::TimeGoesBack:
            reason = QStringLiteral("lbFillTimesGoesBack");
            break;
        case Reason::TimeUnreadable:
            reason = QStringLiteral("lbFillTimesUnreadable");
            break;
        }
        lines << LiveTexts::fill(m_messages.message(reason), { recordsText(run.first, run.last) });
    }
    return lines;
}

void FillTimesCommand::aFillTimesExecute()
{
    // Has to come before the plan, which reads the table; a refused edit ends the command with
    // nothing asked.
    if (!m_rules.ConfirmPendingEdit())
        return;
    const TimeFill::Plan plan = TimeFill::plan(m_document.table());
    const QStringList lines = planLines(plan);
    // With nothing to fill there may still be runs left empty, so their reasons are added to the
    // message.
    if (plan.entries.empty()) {
        QString text = m_messages.message(QStringLiteral("msgFillTimesNone"));
        if (!lines.isEmpty())
            text += QStringLiteral("\n\n") + lines.join(u'\n');
        m_prompts.message(text);
        return;
    }
    if (!m_prompts.question(m_messages.message(QStringLiteral("msgFillTimes"))
            + QStringLiteral("\n\n") + lines.join(u'\n')))
        return;
    apply(plan);
}

void FillTimesCommand::apply(const TimeFill::Plan& plan)
{
    WorkingTable& table = m_document.table();
    // A new record nobody typed into is not part of the log; it comes back after the change.
    const bool newRecordWaiting = table.state() == WorkingTable::State::Insert;
    // Remembered before the change so that the cursor can return to it; -1 means there is no row
    // to go back to.
    const int row = newRecordWaiting ? -1 : table.currentRow();
    if (newRecordWaiting) {
        m_rules.setCheckCancel(true);
        table.cancel();
        m_rules.setCheckCancel(false);
    }
    // One step of the undo history, named for the menu.
    m_document.history().nameNextChange(UndoHistory::Kind::FillTimes);
    // The name set just above goes to the next change, so no other change may come between the two
    // calls.
    TimeFill::apply(table, plan);
    if (newRecordWaiting)
        m_rules.startRecordAfterLast();
    else if (row >= 0)
        table.moveTo(row);
}
