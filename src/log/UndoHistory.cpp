/*
 * Keeps two stacks of reversible changes for a working table and moves one change at a time
 * between them. The table reports what it did through the history callbacks, which wrap it into a
 * Change and hand it to add(). undo() and redo() both run step(), which asks the table for the
 * opposite operation. The table reports that operation too, and while m_target is set add() files
 * it on the other stack, so the reverse of a step is built by the table's own report.
 */
#include "UndoHistory.h"

#include "WorkingTable.h"

#include <QList>

#include <numeric>

namespace {

bool sameValue(const QsoRecord& a, const QsoRecord& b, Field field)
{
    // Presence is compared first: a field filled on one side only differs without any value being
    // read.
    if (a.hasValue(field) != b.hasValue(field))
        return false;
    switch (QsoFields::def(field).type) {
    case FieldType::Text:
        return a.textUtf8(field) == b.textUtf8(field);
    case FieldType::Integer:
        return a.integer(field) == b.integer(field);
    case FieldType::Date:
    case FieldType::DateTime:
        return a.dateTime(field) == b.dateTime(field);
    }
    return true;
}

} // namespace

UndoHistory::UndoHistory(WorkingTable& table)
    : m_table(table)
{
    m_table.setHistory(this);
}

UndoHistory::~UndoHistory() { m_table.setHistory(nullptr); }

void UndoHistory::changed()
{
    if (m_changed)
        m_changed();
}

void UndoHistory::add(Change change)
{
    // Set only while step() runs. Undoing a delete of records 3 and 5 makes the table report an
    // insert at {3, 5}; it lands on the redo stack still named Delete. The redo stack is not
    // cleared here, and the handler is left to step(), which calls it once the table is done.
    if (m_target) {
        change.kind = m_targetKind;
        m_target->push_back(std::move(change));
        return;
    }
    m_undo.push_back(std::move(change));
    m_redo.clear();
    changed();
}

UndoHistory::Kind UndoHistory::kindOf(Kind own)
{
    const Kind kind = m_nextKind.value_or(own);
    // A given name serves one change only; the next one is named by its own kind again.
    m_nextKind.reset();
    return kind;
}

void UndoHistory::recordsInserted(const std::vector<int>& recordIndexes)
{
    // A new record posted at the end of the log is a post; anywhere else it was inserted.
    const bool atEnd
        = recordIndexes.size() == 1 && recordIndexes.front() == m_table.recordCount() - 1;
    add({ kindOf(atEnd ? Kind::Post : Kind::Insert), Shape::Inserted, recordIndexes, {} });
}

void UndoHistory::recordsAppended(int firstIndex, int count)
{
    std::vector<int> indexes(static_cast<std::size_t>(count));
    std::iota(indexes.begin(), indexes.end(), firstIndex);
    add({ kindOf(Kind::Import), Shape::Inserted, std::move(indexes), {} });
}

// The table already holds the new records when it calls this, so `before` can be compared with the
// log. During a step the comparison is skipped: leaving the change out would cost the other stack
// its counterpart.
void UndoHistory::recordsReplaced(std::vector<int> recordIndexes, std::vector<QsoRecord> before)
{
    // An edit that changed nothing is nothing to undo.
    if (!m_target && recordIndexes.size() == 1
        && before.front() == m_table.record(recordIndexes.front()))
        return;
    add({ kindOf(Kind::Edit), Shape::Replaced, std::move(recordIndexes), std::move(before) });
}

void UndoHistory::recordsRemoved(std::vector<int> recordIndexes, std::vector<QsoRecord> records)
{
    add({ kindOf(Kind::Delete), Shape::Removed, std::move(recordIndexes), std::move(records) });
}

void UndoHistory::logReset() { clear(); }

void UndoHistory::clear()
{
    if (m_undo.empty() && m_redo.empty())
        return;
    // Given back, not only emptied: a long session's steps can hold many records.
    std::vector<Change>().swap(m_undo);
    std::vector<Change>().swap(m_redo);
    m_nextKind.reset();
    changed();
}

bool UndoHistory::undo() { return step(m_undo, m_redo); }

bool UndoHistory::redo() { return step(m_redo, m_undo); }

bool UndoHistory::step(std::vector<Change>& from, std::vector<Change>& to)
{
    // The table's bulk operations throw while a record is pending, so such a step is refused
    // before anything is taken off the stack.
    if (from.empty() || m_table.isPending())
        return false;
    Change change = std::move(from.back());
    from.pop_back();
    m_target = &to;
    m_targetKind = change.kind;
    // The length to cut the other stack back to if the table throws after add() has already pushed
    // the reverse.
    const std::size_t before = to.size();
    try {
        switch (change.shape) {
        case Shape::Inserted:
            m_table.deleteRows(QList<int>(change.indexes.cbegin(), change.indexes.cend()));
            break;
        case Shape::Removed:
            m_table.insertRecords(std::move(change.indexes), std::move(change.records));
            break;
        case Shape::Replaced:
            m_table.replaceRecordsAt(std::move(change.indexes), std::move(change.records));
            break;
        }
    } catch (...) {
        m_target = nullptr;
        // The table did not take the step: nothing of it is kept on either side.
        to.resize(before);
        changed();
        throw;
    }
    m_target = nullptr;
    changed();
    return true;
}

std::optional<UndoHistory::Step> UndoHistory::describe(const std::vector<Change>& stack) const
{
    if (stack.empty())
        return std::nullopt;
    const Change& change = stack.back();
    Step s { change.kind, change.indexes.empty() ? 0 : change.indexes.front(),
        static_cast<int>(change.indexes.size()), {} };
    if (change.shape == Shape::Replaced && change.records.size() == 1
        && s.record < m_table.recordCount()) {
        // For an undo and a redo alike, the change holds the other version of the record and the
        // log the present one, so the fields that differ are those the step would change.
        const QsoRecord& now = m_table.record(s.record);
        for (Field field : QsoFields::gridColumns()) {
            if (!sameValue(change.records.front(), now, field))
                s.fields.push_back(field);
        }
    }
    return s;
}

std::optional<UndoHistory::Step> UndoHistory::undoStep() const { return describe(m_undo); }

std::optional<UndoHistory::Step> UndoHistory::redoStep() const { return describe(m_redo); }

std::size_t UndoHistory::heldBytes() const
{
    // Capacities are counted rather than sizes, so room the vectors hold without using it is
    // included.
    std::size_t bytes = (m_undo.capacity() + m_redo.capacity()) * sizeof(Change);
    for (const auto* stack : { &m_undo, &m_redo }) {
        for (const Change& change : *stack) {
            bytes += change.indexes.capacity() * sizeof(int);
            bytes += change.records.capacity() * sizeof(QsoRecord);
            for (const QsoRecord& record : change.records)
                bytes += record.textBytes();
        }
    }
    return bytes;
}
