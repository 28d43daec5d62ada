#pragma once

#include "UndoHistory.h"

#include <QString>

class EntryRules;
class GridColumns;
class LogDocument;
class MessageTexts;

// Edit > Undo and Redo on the log document's history, with their captions ("Undo delete of 3
// QSOs", "Undo edit of Call in QSO 17"). A step acts on the posted log: a new record that holds
// only what the program put in it is dropped first without a word; while a record the user has
// typed into is pending, Undo drops that typing instead (under the cancel rule's question) and
// Redo waits. Typing inside an open cell is the cell's own to undo.
class EditCommands
{
public:
    EditCommands(LogDocument& document,
        EntryRules& rules,
        GridColumns& columns,
        const MessageTexts& messages);

    void aUndoExecute();
    void aRedoExecute();

    bool canUndo() const;
    bool canRedo() const;
    // The commands' captions as the menu shows them.
    QString undoCaption() const;
    QString redoCaption() const;

private:
    // A record is pending that the user typed into.
    bool typing() const;
    // Drops a pending record that holds only what it started with; false when another is
    // pending.
    bool dropUntouchedRecord();
    void step(bool undo);
    QString stepText(const UndoHistory::Step& step) const;
    QString columnTitle(Field field) const;
    // After an edit was undone or done again, the grid's cursor goes to the first column it
    // changed.
    void showColumn(const UndoHistory::Step& step);

    LogDocument& m_document;
    EntryRules& m_rules;
    GridColumns& m_columns;
    const MessageTexts& m_messages;
};
