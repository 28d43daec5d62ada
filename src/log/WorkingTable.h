#pragma once

#include "FieldValue.h"
#include "QsoRecord.h"
#include "TableEvents.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

class CodePage;
struct RegionalSettings;
class TableHistory;

// The in-memory log: posted QSO records, a cursor, and at most one pending record being
// edited or inserted. The grid shows its rows; rules attached through TableEvents fill and
// check the pending record.
//
// Rows are what the grid shows: the posted records, plus the pending new record at the
// place where it was inserted. Record indexes count posted records only.
class WorkingTable
{
public:
    enum class State { Browse, Edit, Insert };

    explicit WorkingTable(const CodePage* codePage = nullptr);

    void setEvents(TableEvents* events) { m_events = events; }
    // Attaches rules to the table for as long as it lives.
    class EventsAttachment
    {
    public:
        EventsAttachment(WorkingTable& table, TableEvents& events)
            : m_table(table)
        {
            m_table.setEvents(&events);
        }
        ~EventsAttachment() { m_table.setEvents(nullptr); }
        EventsAttachment(const EventsAttachment&) = delete;
        EventsAttachment& operator=(const EventsAttachment&) = delete;

    private:
        WorkingTable& m_table;
    };
    // The keeper of what each change of the posted records took away (the undo history);
    // null for none.
    void setHistory(TableHistory* history) { m_history = history; }
    void addObserver(TableObserver* observer);
    void removeObserver(TableObserver* observer);
    void setRegionalSettings(const RegionalSettings* settings) { m_regional = settings; }
    const RegionalSettings& regionalSettings() const;

    State state() const { return m_state; }
    bool isPending() const { return m_state != State::Browse; }
    // The pending record was changed since it was started: a new record's pre-filled values do
    // not count, so a new record nobody typed into is not a QSO being typed.
    bool isModified() const { return m_modified; }
    // The user typed into the pending record's field (it was not only pre-filled or set by a
    // rule).
    bool wasTyped(Field field) const { return m_typed[static_cast<std::size_t>(field)]; }

    // Posted records only; the pending new record is not counted.
    int recordCount() const { return static_cast<int>(m_records.size()); }
    // Rows of the grid: posted records plus a pending new record.
    int rowCount() const { return recordCount() + (m_state == State::Insert ? 1 : 0); }
    bool isEmpty() const { return rowCount() == 0; }

    // The cursor's row, -1 in an empty table.
    int currentRow() const { return m_current; }
    // True when the cursor stands on the last row of the table.
    bool isLastRow() const { return m_current == rowCount() - 1; }

    // Moves the cursor; a pending record is settled first (posted if it was changed,
    // cancelled if not). False when the pending record refused to be settled.
    bool moveTo(int row);
    bool first() { return isEmpty() ? true : moveTo(0); }
    bool next();
    bool last() { return isEmpty() ? true : moveTo(rowCount() - 1); }

    // Starts a new record at the end (append) or before the current row (insert).
    bool append();
    bool insert();
    // Starts editing the current record.
    bool edit();
    // Makes the pending record part of the log; false when a rule refused it.
    bool post();
    // Drops the pending record's changes; false when a rule refused it.
    bool cancel();
    // Settles a pending record: post when changed, cancel otherwise.
    bool checkBrowseMode();
    // Deletes the record under the cursor; false in an empty table.
    bool deleteCurrent();
    // Deletes the given records in one pass; only while nothing is pending.
    void deleteRows(QList<int> rows);
    // Removes every record; a pending record is settled first.
    void emptyTable();
    // Puts these records in the place of the whole log, in one step: a record still pending
    // is dropped without its rules (the caller has settled it), the cursor goes to the first
    // record, and observers hear one logReplaced.
    void replaceRecords(std::vector<QsoRecord> records);
    // Adds these records after the last one, in one change: nothing may be pending (the caller
    // settles it first), the cursor goes to the first of them, views are reset once and the
    // record observers hear one recordsAppended. Nothing happens for no records.
    void appendRecords(std::vector<QsoRecord> records);
    // Puts records back into the log, so that they stand at these indexes afterwards (ascending),
    // in one change: nothing may be pending, the cursor goes to the first of them, and the
    // record observers hear recordInserted for one record and recordsInserted for more.
    void insertRecords(std::vector<int> recordIndexes, std::vector<QsoRecord> records);
    // Puts these records in the places of those at the indexes (ascending), in one change:
    // nothing may be pending, the cursor goes to the first of them, and the record observers
    // hear recordReplaced for one record and recordsReplaced for more.
    void replaceRecordsAt(std::vector<int> recordIndexes, std::vector<QsoRecord> records);
    // Hands over every posted record and leaves the table empty (observers hear logEmptied).
    std::vector<QsoRecord> takeRecords();

    // Fields of the current row (the pending record while one is pending).
    FieldValue value(Field field) const;
    QString text(Field field) const;
    bool isFieldEmpty(Field field) const { return text(field).isEmpty(); }
    // Sets a field of the pending record; text is cut to the field's size in the code
    // page. Starts editing when the table is browsing.
    void setValue(Field field, const FieldValue& value);
    void setText(Field field, const QString& text) { setValue(field, FieldValue(text)); }
    // A text typed by the user: goes through the field's text rule first. False when the
    // text was refused.
    bool setTypedText(Field field, const QString& text);
    // A character typed into a field's cell goes through the rules before the cell takes it:
    // the character to put there, or a null character when it was refused. A character taken
    // into a cell of a posted record starts editing it at once.
    QChar keyPressed(Field field, QChar key);

    // The code page the texts of the log are held in.
    const CodePage& codePage() const { return *m_codePage; }

    // Read access to any row, for the grid and the exports.
    const QsoRecord& rowRecord(int row) const;
    QString rowText(int row, Field field) const;
    const QsoRecord& record(int recordIndex) const
    {
        return m_records[static_cast<std::size_t>(recordIndex)];
    }
    // The current row's record as it stands.
    const QsoRecord& currentRecord() const { return rowRecord(m_current); }

    // Makes room for many records ahead of a bulk load.
    void reserve(int records)
    {
        recordsChanging();
        m_records.reserve(static_cast<std::size_t>(records));
    }

    bool isRequired(Field field) const { return m_required[static_cast<std::size_t>(field)]; }
    void setRequired(Field field, bool required)
    {
        m_required[static_cast<std::size_t>(field)] = required;
    }

    // Holds off observers while many records are visited; the last enable resets them.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Holds off observers for as long as it lives, however the work ends.
    class ControlsHold
    {
    public:
        explicit ControlsHold(WorkingTable& table)
            : m_table(table)
        {
            m_table.disableControls();
        }
        ~ControlsHold() { m_table.enableControls(); }
        ControlsHold(const ControlsHold&) = delete;
        ControlsHold& operator=(const ControlsHold&) = delete;

    private:
        WorkingTable& m_table;
    };

    // Announces a run of posts and deletes as one logReplaced at the end, instead of one
    // record event each (a bulk load). Views are not affected; hold them with ControlsHold.
    class BulkChange
    {
    public:
        explicit BulkChange(WorkingTable& table)
            : m_table(table)
        {
            ++m_table.m_bulk;
        }
        ~BulkChange() { m_table.endBulkChange(); }
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        WorkingTable& m_table;
    };

    // Field value as display text: a date in the regional short date format.
    QString valueText(const QsoRecord& record, Field field) const;

private:
    bool startNew(int row);
    void setCurrent(int row);
    int pendingRow() const { return m_state == State::Browse ? -1 : m_pendingRow; }

    // Tells every observer, without copying the list: an observer removed while it is told
    // is blanked and dropped once the telling is over.
    template <typename F> void forEachObserver(F&& f);
    // View events; held off while the controls are disabled.
    template <typename F> void notify(F&& f);
    // Record events; folded into one logReplaced during a bulk change.
    template <typename F> void announce(F&& f);
    // Tells the history, outside a bulk change.
    template <typename F> void remember(F&& f);
    // Said before every change of m_records.
    void recordsChanging();
    void endBulkChange();
    void dropPending();
    // Puts these records in the place of the log's, cursor on the first; returns the old ones.
    std::vector<QsoRecord> swapRecords(std::vector<QsoRecord> records);

    const CodePage* m_codePage;
    const RegionalSettings* m_regional = nullptr;
    TableEvents* m_events = nullptr;
    TableHistory* m_history = nullptr;
    std::vector<TableObserver*> m_observers;
    int m_telling = 0;
    bool m_observerRemoved = false;
    int m_bulk = 0;
    bool m_bulkChanged = false;

    std::vector<QsoRecord> m_records;
    QsoRecord m_pending;
    int m_pendingRow = -1;
    int m_rowBeforeInsert = -1;
    int m_current = -1;
    State m_state = State::Browse;
    bool m_modified = false;
    std::array<bool, kFieldCount> m_typed {};
    int m_disabled = 0;
    std::array<bool, kFieldCount> m_required {};
};
