/*
 * Undo and Redo choose between two sources of change: the record being typed in the working table
 * and the history of posted steps. Typing goes first: while it lasts, Undo cancels it and leaves
 * the history alone, and Redo does nothing. Otherwise both go through one path that drops an
 * untouched new record, moves the history and brings the grid to a changed column. The captions
 * make the same choice, so the menu names what the command would act on.
 */
#include "EditCommands.h"

#include "EntryRules.h"
#include "GridColumns.h"
#include "LiveTexts.h"
#include "LogDocument.h"
#include "MessageTexts.h"

EditCommands::EditCommands(
    LogDocument& document, EntryRules& rules, GridColumns& columns, const MessageTexts& messages)
    : m_document(document)
    , m_rules(rules)
    , m_columns(columns)
    , m_messages(messages)
{
}

bool EditCommands::typing() const
{
    const WorkingTable& table = m_document.table();
    // A new record with only its pre-filled values, or a record whose edit changed nothing yet,
    // is not being typed.
    return table.isPending() && table.isModified();
}

bool EditCommands::canUndo() const { return typing() || m_document.history().canUndo(); }

bool EditCommands::canRedo() const { return !typing() && m_document.history().canRedo(); }

bool EditCommands::dropUntouchedRecord()
{
    WorkingTable& table = m_document.table();
    if (!table.isPending())
        return true;
    if (table.isModified())
        return false;
    // The flag is raised around this one cancel, which then goes without the question; lowered
    // again, it leaves later cancels under the rule.
    m_rules.setCheckCancel(true);
    const bool dropped = table.cancel();
    m_rules.setCheckCancel(false);
    return dropped;
}

void EditCommands::aUndoExecute()
{
    if (typing()) {
        // The typing is the latest change: it goes under the cancel rule, which asks first.
        m_document.table().cancel();
        // Whether the typing was dropped or kept, no posted step is undone in the same call.
        return;
    }
    step(true);
}

void EditCommands::aRedoExecute()
{
    if (typing())
        return;
    step(false);
}

void EditCommands::step(bool undo)
{
    UndoHistory& history = m_document.history();
    // Read before the history moves, since afterwards undoStep or redoStep would name a different
    // step. With no step to take, the untouched record is left in place.
    const std::optional<UndoHistory::Step> next = undo ? history.undoStep() : history.redoStep();
    if (!next || !dropUntouchedRecord())
        return;
    if (undo ? history.undo() : history.redo())
        showColumn(*next);
}

// The order of the step's fields decides, not the order of the columns. A field whose column is
// hidden is passed over, and with no visible one the cursor stays where it is.
void EditCommands::showColumn(const UndoHistory::Step& step)
{
    for (Field field : step.fields) {
        for (int column = 0; column < m_columns.columnCount(); ++column) {
            if (m_columns.fieldAt(column) == field && m_columns.isColumnVisible(column)) {
                m_columns.setCurrentColumn(column);
                return;
            }
        }
    }
}

// Hidden columns count here too, so an edit is named by its grid title even when the column is not
// shown; a field without a column gets its plain field name.
QString EditCommands::columnTitle(Field field) const
{
    for (int column = 0; column < m_columns.columnCount(); ++column) {
        if (m_columns.fieldAt(column) == field)
            return m_columns.columnTitle(column);
    }
    return QsoFields::name(field);
}

QString EditCommands::stepText(const UndoHistory::Step& step) const
{
    // Records count from 0 and QSO numbers from 1: record 16 is shown as QSO 17.
    const QString qso = QString::number(step.record + 1);
    const QString count = QString::number(step.count);
    const auto text = [this](const char* name, const QStringList& values) {
        return LiveTexts::fill(m_messages.message(QString::fromLatin1(name)), values);
    };
    switch (step.kind) {
    case UndoHistory::Kind::Post:
        return text("lbStepPost", { qso });
    case UndoHistory::Kind::Insert:
        return text("lbStepInsert", { qso });
    case UndoHistory::Kind::Edit: {
        // The count is tested first, so an edit of several records gives their number and no field
        // titles.
        if (step.count > 1)
            return text("lbStepEditMany", { count });
        if (step.fields.empty())
            return text("lbStepEditRecord", { qso });
        QStringList titles;
        for (Field field : step.fields)
            titles << columnTitle(field);
        return text("lbStepEdit", { titles.join(QStringLiteral(", ")), qso });
    }
    case UndoHistory::Kind::Delete:
        return step.count == 1 ? text("lbStepDelete", { qso })
                               : text("lbStepDeleteMany", { count });
    case UndoHistory::Kind::Import:
        return text("lbStepImport", { count });
    case UndoHistory::Kind::Merge:
        return text("lbStepMerge", { count });
    case UndoHistory::Kind::FillTimes:
        return text("lbStepFillTimes", { count });
    }
    // Every listed kind has returned by now; another value gives an empty text.
    return {};
}

QString EditCommands::undoCaption() const
{
    if (typing()) {
        const int row = m_document.table().currentRow();
        // Filled from the inside out: row 16 puts 17 into the typing text, and the result goes
        // into the undo caption.
        return LiveTexts::fill(m_messages.message(QStringLiteral("lbUndoStep")),
            { LiveTexts::fill(m_messages.message(QStringLiteral("lbStepTyping")),
                { QString::number(row + 1) }) });
    }
    const std::optional<UndoHistory::Step> next = m_document.history().undoStep();
    if (!next)
        return m_messages.message(QStringLiteral("lbUndo"));
    return LiveTexts::fill(m_messages.message(QStringLiteral("lbUndoStep")), { stepText(*next) });
}

QString EditCommands::redoCaption() const
{
    const std::optional<UndoHistory::Step> next = m_document.history().redoStep();
    // While a record is typed the plain caption stands even if the history has a step, in line
    // with canRedo.
    if (!next || typing())
        return m_messages.message(QStringLiteral("lbRedo"));
    return LiveTexts::fill(m_messages.message(QStringLiteral("lbRedoStep")), { stepText(*next) });
}
