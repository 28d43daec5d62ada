/*
 * Holds the posted records of a log together with at most one pending record, a new one or an
 * edited copy, and moves the cursor over both. Editing starts with startNew() or edit(), changes
 * m_pending alone, and ends in post(), which moves it into m_records, or in cancel(), which drops
 * it. Each change of m_records is preceded by recordsChanging(). Views are told through notify(),
 * the undo history through remember() and the record events go out through announce(); disabled
 * controls silence only the first, a bulk change holds back the other two. The history is told
 * before the record events, and receives the removed or overwritten records by move.
 */
#include "WorkingTable.h"

#include "CodePage.h"
#include "DateTimeText.h"
#include "RegionalSettings.h"
#include "TableHistory.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

WorkingTable::WorkingTable(const CodePage* codePage)
    : m_codePage(codePage ? codePage : &CodePage::system())
{
    for (Field f : { Field::Call, Field::Band, Field::Mode, Field::Time })
        setRequired(f, true);
}

void WorkingTable::addObserver(TableObserver* observer) { m_observers.push_back(observer); }

void WorkingTable::removeObserver(TableObserver* observer)
{
    // The list may be erased from only while no observer is being told. Otherwise the entry
    // becomes null, which keeps the indexes of the running loops valid, and forEachObserver()
    // sweeps it out later.
    if (m_telling == 0) {
        std::erase(m_observers, observer);
        return;
    }
    std::replace(
        m_observers.begin(), m_observers.end(), observer, static_cast<TableObserver*>(nullptr));
    m_observerRemoved = true;
}

const RegionalSettings& WorkingTable::regionalSettings() const
{
    // Built from the locale on first use and kept for the rest of the run; it serves tables that
    // were given no settings.
    static const RegionalSettings fallback = RegionalSettings::fromLocale();
    return m_regional ? *m_regional : fallback;
}

template <typename F> void WorkingTable::forEachObserver(F&& f)
{
    // Counts nested rounds, as an observer may cause another change while it is told. Only the
    // outermost round removes the null entries.
    ++m_telling;
    // By index: an observer added while others are told may move the list.
    for (std::size_t i = 0; i < m_observers.size(); ++i) {
        if (TableObserver* o = m_observers[i])
            f(*o);
    }
    if (--m_telling == 0 && m_observerRemoved) {
        std::erase(m_observers, nullptr);
        m_observerRemoved = false;
    }
}

template <typename F> void WorkingTable::notify(F&& f)
{
    if (m_disabled == 0)
        forEachObserver(f);
}

// During a bulk change the event is not queued but only noted; endBulkChange() sends a single
// logReplaced() in its place.
template <typename F> void WorkingTable::announce(F&& f)
{
    if (m_bulk > 0)
        m_bulkChanged = true;
    else
        forEachObserver(f);
}

// The callable runs at most once, so callers may move the removed records out of their own
// variables inside it. Without a history, or during a bulk change, it does not run and those
// records simply go away with the caller's variables.
template <typename F> void WorkingTable::remember(F&& f)
{
    if (m_history && m_bulk == 0)
        f(*m_history);
}

void WorkingTable::recordsChanging()
{
    forEachObserver([](TableObserver& o) { o.recordsChanging(); });
}

void WorkingTable::endBulkChange()
{
    // Bulk changes nest: only the last end reports, and only if something was announced meanwhile.
    // The count is already 0 here, so remember() lets the reset through.
    if (--m_bulk > 0 || !m_bulkChanged)
        return;
    m_bulkChanged = false;
    remember([](TableHistory& h) { h.logReset(); });
    forEachObserver([](TableObserver& o) { o.logReplaced(); });
}

void WorkingTable::setCurrent(int row)
{
    // A cursor that stays on its number is not reported. Operations that put another record under
    // the same number first set m_current to -2, which equals no row and not the -1 of an empty
    // table, to force the report.
    if (row == m_current)
        return;
    m_current = row;
    notify([row](TableObserver& o) { o.currentChanged(row); });
}

bool WorkingTable::moveTo(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    if (row == m_current)
        return true;
    if (isPending()) {
        // Leaving the pending row settles it; the row numbers after it may shift.
        const int pending = m_pendingRow;
        // The row count shows whether leaving dropped a new record. With a new record pending at
        // row 3, a move to row 7 must end on row 6 once that record is gone, because the target
        // moved up by one.
        const int rowsBefore = rowCount();
        if (!checkBrowseMode())
            return false;
        // A dropped new record takes its row with it: the rows below move up by one.
        if (rowCount() < rowsBefore && row > pending)
            --row;
        // The only row was the new record just dropped; cancel() has already set the cursor to -1.
        if (isEmpty())
            return true;
        row = std::clamp(row, 0, rowCount() - 1);
    }
    setCurrent(row);
    return true;
}

bool WorkingTable::next()
{
    if (m_current + 1 >= rowCount())
        return false;
    return moveTo(m_current + 1);
}

bool WorkingTable::checkBrowseMode()
{
    if (!isPending())
        return true;
    // A touched record is posted and an untouched one cancelled. Either can be refused by a rule,
    // and then the record stays pending and the caller must stop.
    return m_modified ? post() : cancel();
}

bool WorkingTable::append()
{
    if (!checkBrowseMode())
        return false;
    // The record count is read after the pending record is settled, since a post may have added
    // one.
    return startNew(recordCount());
}

bool WorkingTable::insert()
{
    if (!checkBrowseMode())
        return false;
    // The new record goes in front of the current one; in an empty table the cursor is -1 and the
    // record takes row 0.
    return startNew(std::max(m_current, 0));
}

bool WorkingTable::startNew(int row)
{
    if (m_events && !m_events->beforeInsert(*this))
        return false;
    // Kept for cancel(), which puts the cursor back from here.
    m_rowBeforeInsert = m_current;
    notify([row](TableObserver& o) { o.rowAboutToBeInserted(row); });
    // From here to m_current the table switches to having one more row. This stands between the
    // two row notices, so that a view asking in the first still sees the old rows and in the
    // second the new one.
    m_pending = QsoRecord();
    m_pending.reserveTexts();
    m_pendingRow = row;
    m_state = State::Insert;
    m_modified = false;
    m_typed = {};
    m_current = row;
    notify([row](TableObserver& o) { o.rowInserted(row); });
    notify([row](TableObserver& o) {
        o.currentChanged(row);
        o.stateChanged();
    });
    if (m_events)
        m_events->afterInsert(*this);
    // What the rules pre-filled is not a change: a record nobody typed into is dropped, not
    // posted, when it is left.
    m_modified = false;
    return true;
}

bool WorkingTable::edit()
{
    if (isPending())
        return true;
    if (m_current < 0)
        return false;
    // A copy is edited, so the posted record stays in the log untouched until post() replaces it,
    // and cancelling needs only to drop the copy.
    m_pending = m_records[static_cast<std::size_t>(m_current)];
    m_pendingRow = m_current;
    m_state = State::Edit;
    m_modified = false;
    m_typed = {};
    notify([](TableObserver& o) { o.stateChanged(); });
    return true;
}

bool WorkingTable::post()
{
    if (!isPending())
        return true;
    if (m_state == State::Edit && !m_modified) {
        // Nothing was changed: the record stays as it was posted, and the log is not touched.
        dropPending();
        notify([row = m_current](TableObserver& o) {
            o.rowChanged(row);
            o.stateChanged();
        });
        return true;
    }
    // The rule is asked before anything is changed: a refusal leaves the record pending just as it
    // was, including its modified mark.
    if (m_events && !m_events->beforePost(*this))
        return false;
    // Row and kind are saved because the pending state is reset before the observers hear of the
    // post; they then read the record from the log.
    const int row = m_pendingRow;
    const bool inserted = m_state == State::Insert;
    // A long log keeps a million of these: each keeps only the bytes its texts take.
    m_pending.compact();
    recordsChanging();
    // The record an edit replaces goes to the history, not away.
    QsoRecord before;
    if (inserted)
        m_records.insert(m_records.begin() + row, std::move(m_pending));
    else
        before = std::exchange(m_records[static_cast<std::size_t>(row)], std::move(m_pending));
    m_pending = QsoRecord();
    m_state = State::Browse;
    m_modified = false;
    m_pendingRow = -1;
    notify([row](TableObserver& o) {
        o.rowChanged(row);
        o.stateChanged();
    });
    if (inserted) {
        remember([row](TableHistory& h) { h.recordsInserted({ row }); });
        announce([row](TableObserver& o) { o.recordInserted(row); });
    } else {
        // The replaced record is moved into a vector by hand, as an initializer list would copy
        // it.
        remember([row, &before](TableHistory& h) {
            std::vector<QsoRecord> records;
            records.push_back(std::move(before));
            h.recordsReplaced({ row }, std::move(records));
        });
        announce([row](TableObserver& o) { o.recordReplaced(row); });
    }
    return true;
}

bool WorkingTable::cancel()
{
    if (!isPending())
        return true;
    // A rule can refuse to let the record go; nothing has been changed up to this point.
    if (m_events && !m_events->beforeCancel(*this))
        return false;
    const int row = m_pendingRow;
    const bool wasInsert = m_state == State::Insert;
    if (wasInsert)
        notify([row](TableObserver& o) { o.rowAboutToBeRemoved(row); });
    m_pending = QsoRecord();
    m_state = State::Browse;
    m_modified = false;
    m_pendingRow = -1;
    if (wasInsert) {
        notify([row](TableObserver& o) { o.rowRemoved(row); });
        // The saved cursor counts rows as they were before the insert, which is how they stand
        // again now. After insert() at row 4 it returns to row 4; after append() it returns to the
        // row left behind, not to the end.
        int back = m_rowBeforeInsert;
        if (back >= row && row < recordCount())
            back = row;
        m_current = -2;
        setCurrent(isEmpty() ? -1 : std::clamp(back, 0, rowCount() - 1));
    } else {
        notify([row](TableObserver& o) { o.rowChanged(row); });
    }
    notify([](TableObserver& o) { o.stateChanged(); });
    return true;
}

bool WorkingTable::deleteCurrent()
{
    // A new record is not in the log yet, so deleting it means cancelling it, with the cancel rule
    // asked.
    if (m_state == State::Insert)
        return cancel();
    // The edit is given up without asking the cancel rule. The state must be back to Browse before
    // the row goes, or rowRecord() would still serve the edited copy for that row.
    if (m_state == State::Edit) {
        m_state = State::Browse;
        m_modified = false;
        m_pendingRow = -1;
        notify([](TableObserver& o) { o.stateChanged(); });
    }
    if (m_current < 0 || m_current >= recordCount())
        return false;
    const int row = m_current;
    notify([row](TableObserver& o) { o.rowAboutToBeRemoved(row); });
    recordsChanging();
    QsoRecord removed = std::move(m_records[static_cast<std::size_t>(row)]);
    m_records.erase(m_records.begin() + row);
    notify([row](TableObserver& o) { o.rowRemoved(row); });
    remember([row, &removed](TableHistory& h) {
        std::vector<QsoRecord> records;
        records.push_back(std::move(removed));
        h.recordsRemoved({ row }, std::move(records));
    });
    announce([row](TableObserver& o) { o.recordsDeleted({ row }); });
    m_current = -2;
    // The cursor stays on the same number, now the record that followed, or goes to the new last
    // row when the last one was deleted.
    setCurrent(isEmpty() ? -1 : std::min(row, rowCount() - 1));
    return true;
}

void WorkingTable::deleteRows(QList<int> rows)
{
    if (isPending())
        throw std::logic_error("records are deleted only while nothing is pending");
    // Rows may come in any order. With 5 records, {7, 2, 7, -1} becomes {2}; ascending order
    // without repeats is also what the history and the observers are promised.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int row) { return row < 0 || row >= recordCount(); });
    if (rows.isEmpty())
        return;
    notify([](TableObserver& o) { o.aboutToReset(); });
    // One flag for each record lets a single pass remove them all, instead of shifting the tail of
    // the log once for each deleted row.
    std::vector<bool> doomed(m_records.size(), false);
    for (int row : rows)
        doomed[static_cast<std::size_t>(row)] = true;
    std::size_t index = 0;
    recordsChanging();
    // The records leave for the history, not away.
    std::vector<QsoRecord> removed;
    if (m_history) {
        removed.reserve(static_cast<std::size_t>(rows.size()));
        for (int row : rows)
            removed.push_back(std::move(m_records[static_cast<std::size_t>(row)]));
    }
    // The choice goes by position and not by content, since with a history the doomed records have
    // already been moved from. The counter is captured by reference so that it runs on from call
    // to call.
    std::erase_if(m_records, [&](const QsoRecord&) { return doomed[index++]; });
    m_current = -2;
    const int first = rows.front();
    notify([](TableObserver& o) { o.reset(); });
    const std::vector<int> deleted(rows.cbegin(), rows.cend());
    remember(
        [&deleted, &removed](TableHistory& h) { h.recordsRemoved(deleted, std::move(removed)); });
    announce([&deleted](TableObserver& o) { o.recordsDeleted(deleted); });
    setCurrent(isEmpty() ? -1 : std::min(first, rowCount() - 1));
}

// Asks no rule and tells nobody; each caller sends the notices that fit its own change.
void WorkingTable::dropPending()
{
    m_pending = QsoRecord();
    m_state = State::Browse;
    m_modified = false;
    m_pendingRow = -1;
}

void WorkingTable::emptyTable()
{
    // Changed input is posted first if the rules allow it, so it can still reach the observers as
    // a record before the log is emptied.
    checkBrowseMode();
    // A refused post still must not keep the record: the table is being emptied.
    if (isPending())
        dropPending();
    notify([](TableObserver& o) { o.aboutToReset(); });
    recordsChanging();
    m_records.clear();
    m_current = -1;
    notify([](TableObserver& o) {
        o.reset();
        o.currentChanged(-1);
        o.stateChanged();
    });
    remember([](TableHistory& h) { h.logReset(); });
    announce([](TableObserver& o) { o.logEmptied(); });
}

// Puts another set of records in place and returns the old one. A pending record is dropped
// without asking the rules. The history is reset here, but the record event is left to the
// callers, which differ in it: replaceRecords() tells of a replaced log, takeRecords() of an
// emptied one.
std::vector<QsoRecord> WorkingTable::swapRecords(std::vector<QsoRecord> records)
{
    notify([](TableObserver& o) { o.aboutToReset(); });
    dropPending();
    recordsChanging();
    std::swap(m_records, records);
    // The cursor starts on the first record, or at -1 when there is none.
    m_current = m_records.empty() ? -1 : 0;
    remember([](TableHistory& h) { h.logReset(); });
    notify([this](TableObserver& o) {
        o.reset();
        o.currentChanged(m_current);
        o.stateChanged();
    });
    return records;
}

void WorkingTable::replaceRecords(std::vector<QsoRecord> records)
{
    swapRecords(std::move(records));
    // Inside a bulk change this is one more change of the same bulk.
    announce([](TableObserver& o) { o.logReplaced(); });
}

void WorkingTable::appendRecords(std::vector<QsoRecord> records)
{
    if (isPending())
        throw std::logic_error("records are appended only while nothing is pending");
    if (records.empty())
        return;
    // Read before the insert, as this is where the new records will start: 20 records added to 100
    // stand from index 100, and the cursor goes there.
    const int first = recordCount();
    const int count = static_cast<int>(records.size());
    notify([](TableObserver& o) { o.aboutToReset(); });
    recordsChanging();
    m_records.insert(m_records.end(), std::make_move_iterator(records.begin()),
        std::make_move_iterator(records.end()));
    m_current = first;
    notify([this](TableObserver& o) {
        o.reset();
        o.currentChanged(m_current);
        o.stateChanged();
    });
    remember([first, count](TableHistory& h) { h.recordsAppended(first, count); });
    announce([first, count](TableObserver& o) { o.recordsAppended(first, count); });
}

void WorkingTable::insertRecords(std::vector<int> recordIndexes, std::vector<QsoRecord> records)
{
    if (isPending())
        throw std::logic_error("records are put back only while nothing is pending");
    if (recordIndexes.size() != records.size())
        throw std::invalid_argument("as many indexes as records are needed");
    if (records.empty())
        return;
    // The indexes count the records as the log stands afterwards, so they are checked against the
    // grown size. All checks come before the first notice, and a rejected call leaves the table
    // untouched.
    const std::size_t total = m_records.size() + records.size();
    for (std::size_t i = 0; i < recordIndexes.size(); ++i) {
        const int index = recordIndexes[i];
        if (index < 0 || static_cast<std::size_t>(index) >= total
            || (i > 0 && index <= recordIndexes[i - 1]))
            throw std::invalid_argument("indexes must ascend within the log");
    }
    const int first = recordIndexes.front();
    // A single record goes through the row notices, so views need not reset; several at once are
    // shown as one reset.
    if (records.size() == 1) {
        notify([first](TableObserver& o) { o.rowAboutToBeInserted(first); });
        recordsChanging();
        m_records.insert(m_records.begin() + first, std::move(records.front()));
        notify([first](TableObserver& o) { o.rowInserted(first); });
        remember([&recordIndexes](TableHistory& h) { h.recordsInserted(recordIndexes); });
        announce([first](TableObserver& o) { o.recordInserted(first); });
    } else {
        notify([](TableObserver& o) { o.aboutToReset(); });
        recordsChanging();
        // From the back, in place: each record moves once, to where it stands afterwards.
        std::size_t from = m_records.size();
        std::size_t left = records.size();
        m_records.resize(total);
        // Putting X and Y at {1, 3} into A B C starts with 5 places: C moves to 4, Y goes to 3, B
        // moves to 2, X goes to 1, and the loop ends with A unmoved. The result is A X B Y C.
        // Strictly ascending indexes make sure that a source place is read before it is
        // overwritten.
        for (std::size_t to = total; left > 0 && to-- > 0;) {
            if (static_cast<std::size_t>(recordIndexes[left - 1]) == to)
                m_records[to] = std::move(records[--left]);
            else
                m_records[to] = std::move(m_records[--from]);
        }
        notify([](TableObserver& o) { o.reset(); });
        remember([&recordIndexes](TableHistory& h) { h.recordsInserted(recordIndexes); });
        announce([&recordIndexes](TableObserver& o) { o.recordsInserted(recordIndexes); });
    }
    m_current = -2;
    setCurrent(first);
    notify([](TableObserver& o) { o.stateChanged(); });
}

void WorkingTable::replaceRecordsAt(std::vector<int> recordIndexes, std::vector<QsoRecord> records)
{
    if (isPending())
        throw std::logic_error("records are replaced only while nothing is pending");
    if (recordIndexes.size() != records.size())
        throw std::invalid_argument("as many indexes as records are needed");
    if (records.empty())
        return;
    // Checked in full before the first swap, so a bad index cannot leave the log half replaced.
    // Strict ascent also rules out a record being replaced twice.
    for (std::size_t i = 0; i < recordIndexes.size(); ++i) {
        const int index = recordIndexes[i];
        if (index < 0 || index >= recordCount() || (i > 0 && index <= recordIndexes[i - 1]))
            throw std::invalid_argument("indexes must ascend within the log");
    }
    recordsChanging();
    // What stood there goes to the history, not away.
    for (std::size_t i = 0; i < records.size(); ++i)
        std::swap(m_records[static_cast<std::size_t>(recordIndexes[i])], records[i]);
    const int first = recordIndexes.front();
    if (records.size() == 1) {
        notify([first](TableObserver& o) { o.rowChanged(first); });
        // The indexes are passed as a copy because the announcement below may still need them; the
        // old records, now in `records`, are moved.
        remember([&](TableHistory& h) { h.recordsReplaced(recordIndexes, std::move(records)); });
        announce([first](TableObserver& o) { o.recordReplaced(first); });
    } else {
        notify([](TableObserver& o) { o.aboutToReset(); });
        notify([](TableObserver& o) { o.reset(); });
        remember([&](TableHistory& h) { h.recordsReplaced(recordIndexes, std::move(records)); });
        announce([&recordIndexes](TableObserver& o) { o.recordsReplaced(recordIndexes); });
    }
    // The cursor may already stand on this record, whose content has changed; the impossible value
    // makes setCurrent() report it all the same.
    m_current = -2;
    setCurrent(first);
    notify([](TableObserver& o) { o.stateChanged(); });
}

std::vector<QsoRecord> WorkingTable::takeRecords()
{
    std::vector<QsoRecord> records = swapRecords({});
    announce([](TableObserver& o) { o.logEmptied(); });
    return records;
}

const QsoRecord& WorkingTable::rowRecord(int row) const
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("row out of range");
    // A pending new record occupies a row without being in m_records. Pending at row 2, rows 0 and
    // 1 are records 0 and 1, row 2 is the pending record and row 3 is record 2. An edited record
    // only covers its own row, so nothing shifts.
    if (isPending()) {
        if (row == m_pendingRow)
            return m_pending;
        if (m_state == State::Insert && row > m_pendingRow)
            return m_records[static_cast<std::size_t>(row - 1)];
    }
    return m_records[static_cast<std::size_t>(row)];
}

QString WorkingTable::valueText(const QsoRecord& record, Field field) const
{
    // Everything below reads the value without a further check, so a field without one must leave
    // here.
    if (!record.hasValue(field))
        return {};
    switch (QsoFields::def(field).type) {
    case FieldType::Text:
        return record.text(field);
    case FieldType::Integer:
        return QString::number(*record.integer(field));
    case FieldType::Date:
        return DateTimeText::formatDate(record.dateTime(field)->date(), regionalSettings());
    case FieldType::DateTime: {
        const DateTime dt = *record.dateTime(field);
        return DateTimeText::formatDate(dt.date(), regionalSettings()) + u' '
            + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    }
    return {};
}

QString WorkingTable::rowText(int row, Field field) const
{
    return valueText(rowRecord(row), field);
}

// The typed counterpart of text(): the same current record, but the value in its own type instead
// of as shown. No current row and an unset field both give an empty value.
FieldValue WorkingTable::value(Field field) const
{
    if (m_current < 0)
        return {};
    const QsoRecord& r = currentRecord();
    if (!r.hasValue(field))
        return {};
    switch (QsoFields::def(field).type) {
    case FieldType::Text:
        return r.text(field);
    case FieldType::Integer:
        return *r.integer(field);
    case FieldType::Date:
    case FieldType::DateTime:
        return *r.dateTime(field);
    }
    return {};
}

QString WorkingTable::text(Field field) const
{
    if (m_current < 0)
        return {};
    return valueText(currentRecord(), field);
}

void WorkingTable::setValue(Field field, const FieldValue& value)
{
    // Setting a value on a posted record starts an edit by itself; it fails only when there is no
    // current record.
    if (!isPending() && !edit())
        throw std::logic_error("no record to set a value in");
    const FieldDef& def = QsoFields::def(field);
    if (isNull(value)) {
        m_pending.clear(field);
    } else {
        switch (def.type) {
        case FieldType::Text: {
            QString text;
            if (const auto* s = std::get_if<QString>(&value))
                text = *s;
            else if (const auto* i = std::get_if<qint32>(&value))
                text = QString::number(*i);
            else
                text = DateTimeText::formatDate(
                    std::get<DateTime>(value).date(), regionalSettings());
            // The text is cut to the field's size by the table's code page, whether it came as
            // text or was made from a number or a date.
            m_pending.setText(field, m_codePage->truncated(text, def.size));
            break;
        }
        case FieldType::Integer:
            if (const auto* i = std::get_if<qint32>(&value)) {
                m_pending.setInteger(field, *i);
            } else if (const auto* s = std::get_if<QString>(&value)) {
                bool ok = false;
                // Text that is not a whole number empties the field instead of failing: " 59 "
                // gives 59, \"5a\" clears it. Dates are stricter, and unreadable text there
                // throws.
                const int n = s->trimmed().toInt(&ok);
                if (ok)
                    m_pending.setInteger(field, n);
                else
                    m_pending.clear(field);
            } else {
                throw std::invalid_argument("a date is not an integer");
            }
            break;
        case FieldType::Date:
        case FieldType::DateTime:
            if (const auto* d = std::get_if<DateTime>(&value)) {
                m_pending.setDateTime(field, *d);
            } else if (const auto* s = std::get_if<QString>(&value)) {
                if (s->isEmpty()) {
                    m_pending.clear(field);
                } else {
                    const auto date = DateTimeText::parseDate(*s, regionalSettings());
                    if (!date)
                        throw std::invalid_argument("not a valid date: " + s->toStdString());
                    m_pending.setDateTime(field, DateTime::fromDate(*date));
                }
            } else {
                throw std::invalid_argument("an integer is not a date");
            }
            break;
        }
    }
    // Reached only when the value was taken, as the failing conversions throw before it. From now
    // on leaving the record posts it instead of dropping it.
    m_modified = true;
    const int row = m_pendingRow;
    notify([row](TableObserver& o) { o.rowChanged(row); });
}

bool WorkingTable::setTypedText(Field field, const QString& text)
{
    // The rules see the text first. They may refuse it, take it and store what they like, or leave
    // the conversion to setValue(). Only an accepted text marks the field as typed.
    if (m_events) {
        bool handled = false;
        const bool accepted = m_events->setFieldText(*this, field, text, handled);
        if (!accepted)
            return false;
        if (handled) {
            m_typed[static_cast<std::size_t>(field)] = true;
            return true;
        }
    }
    setValue(field, text);
    m_typed[static_cast<std::size_t>(field)] = true;
    return true;
}

QChar WorkingTable::keyPressed(Field field, QChar key)
{
    const QChar taken = m_events ? m_events->keyPressed(*this, field, key) : key;
    if (taken.isNull())
        return taken;
    // The edit must start before the field is marked, because edit() clears all the typed marks.
    if (!isPending() && m_current >= 0 && m_current < recordCount())
        edit();
    // Typed over with the very value it held, the field is still the user's now.
    if (isPending())
        m_typed[static_cast<std::size_t>(field)] = true;
    return taken;
}

// Calls nest: view notices stay off until enableControls() has been called as often. Record events
// and the history go on as usual.
void WorkingTable::disableControls() { ++m_disabled; }

void WorkingTable::enableControls()
{
    if (m_disabled == 0)
        return;
    if (--m_disabled > 0)
        return;
    // The held-off notices are not replayed; one full reset with the present cursor and state
    // stands for them all. The count is 0 by now, so notify() passes it on.
    notify([](TableObserver& o) { o.aboutToReset(); });
    notify([this](TableObserver& o) {
        o.reset();
        o.currentChanged(m_current);
        o.stateChanged();
    });
}
