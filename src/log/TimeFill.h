#pragma once

#include <QDate>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

class QsoRecord;
class WorkingTable;
struct RegionalSettings;

// Times left unwritten on a paper log, filled in afterwards: each run of QSOs without a time
// between two written times gets times spread evenly between them, in whole minutes, never
// going backwards, the date following past midnight. A run that has no written time on one
// side, or whose written times go backwards or do not read, is left empty and said why.
// Nothing here changes a record until apply() is called with the plan.
class TimeFill
{
public:
    // One record to be given a time; its date changes too when `date` holds a value.
    struct Entry
    {
        int record = 0; // counting from 0
        QTime time;
        std::optional<QDate> date;

        bool operator==(const Entry&) const = default;
    };

    // Records left without a time, first to last.
    struct LeftRun
    {
        enum class Reason {
            BeforeFirstTime, // no written time before them
            AfterLastTime, // no written time after them
            TimeGoesBack, // the time after them is earlier than the one before
            TimeUnreadable, // a time next to them does not read
        };
        int first = 0;
        int last = 0;
        Reason reason = Reason::BeforeFirstTime;

        bool operator==(const LeftRun&) const = default;
    };

    struct Plan
    {
        std::vector<Entry> entries;
        std::vector<LeftRun> left;
        bool isEmpty() const { return entries.empty() && left.empty(); }
    };

    using RecordAt = std::function<const QsoRecord&(int)>;

    // What filling would do to these records.
    static Plan plan(int count, const RecordAt& recordAt, const RegionalSettings& regional);

    // The record with the entry's time and date, and its QSO date computed from them.
    static void apply(QsoRecord& record, const Entry& entry, const RegionalSettings& regional);
    // Every entry of the plan given to the posted records of the table, as one change of the
    // log (recordsReplaced): nothing may be pending (the caller settles it first); the cursor
    // goes to the first record changed.
    static void apply(WorkingTable& table, const Plan& plan);

    // The plan for the posted records of the table.
    static Plan plan(const WorkingTable& table);
};
