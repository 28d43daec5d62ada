#pragma once

#include "QsoFields.h"
#include "QsoRecord.h"
#include "TableHistory.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class WorkingTable;

// Undo and redo of every change of the posted log, back to the last open or new log: a post,
// an insert, an edit of a posted QSO, a delete of one or many records, an import, a merge or
// times filled in (each one step). It keeps only what the changes took away, handed over by the
// table, so a long log costs no copy of itself. An undo or a redo is a change of the table like any
// other: the table's observers (the recovery journal, the live figures, the unsaved mark) hear of
// it as of a change the user made. A new change drops what could be redone.
class UndoHistory : private TableHistory
{
public:
    enum class Kind { Post, Insert, Edit, Delete, Import, Merge, FillTimes };

    // What the next undo or redo would do, for its menu text.
    struct Step
    {
        Kind kind;
        // The first record it touches, counted from 0 as the log stands now.
        int record = 0;
        int count = 1;
        // An edit: the grid's fields it changes, in the grid's initial order.
        std::vector<Field> fields;
    };

    // Keeps the history of this table, which must outlive it.
    explicit UndoHistory(WorkingTable& table);
    ~UndoHistory() override;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    std::optional<Step> undoStep() const;
    std::optional<Step> redoStep() const;
    int undoCount() const { return static_cast<int>(m_undo.size()); }
    int redoCount() const { return static_cast<int>(m_redo.size()); }

    // Undoes the last change, or does again the last one undone; the cursor goes to the
    // record it changed. Nothing may be pending in the table. False when there is none.
    bool undo();
    bool redo();
    void clear();

    // The next change of the log is of this kind (a merge), for the menu's text; without it a
    // change is named by what it did: records appended are an import, one record posted in
    // the middle an insert, and so on.
    void nameNextChange(Kind kind) { m_nextKind = kind; }

    // Told after every change of what can be undone or redone.
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // Bytes held by the steps: their bookkeeping and the records they keep.
    std::size_t heldBytes() const;

private:
    enum class Shape : std::uint8_t {
        // The records at `indexes` came in; undone by removing them.
        Inserted,
        // `records` left from `indexes`; undone by putting them back.
        Removed,
        // `records` stood at `indexes`; undone by putting them back.
        Replaced,
    };
    struct Change
    {
        Kind kind;
        Shape shape;
        std::vector<int> indexes;
        std::vector<QsoRecord> records;
    };

    // TableHistory
    void recordsInserted(const std::vector<int>& recordIndexes) override;
    void recordsAppended(int firstIndex, int count) override;
    void recordsReplaced(std::vector<int> recordIndexes, std::vector<QsoRecord> before) override;
    void recordsRemoved(std::vector<int> recordIndexes, std::vector<QsoRecord> records) override;
    void logReset() override;

    // A change the user made, or the reverse of one being undone or redone.
    void add(Change change);
    // The kind the next change was given, or its own.
    Kind kindOf(Kind own);
    // Applies the reverse of the change on top of `from`; the table hands what it takes away
    // to the other stack.
    bool step(std::vector<Change>& from, std::vector<Change>& to);
    std::optional<Step> describe(const std::vector<Change>& stack) const;
    void changed();

    WorkingTable& m_table;
    std::vector<Change> m_undo;
    std::vector<Change> m_redo;
    // While a step is applied: where its reverse goes, under which kind.
    std::vector<Change>* m_target = nullptr;
    Kind m_targetKind = Kind::Post;
    std::optional<Kind> m_nextKind;
    std::function<void()> m_changed;
};
