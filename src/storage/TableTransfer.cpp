#include "TableTransfer.h"

#include "CsvTable.h"
#include "WorkingTable.h"

#include <vector>

namespace {

// The file table's columns matched to the log's fields by name, in the file table's order.
std::vector<Field> sharedFields(const CsvTable& table)
{
    std::vector<Field> fields;
    for (const CsvColumn& column : table.columns()) {
        if (const auto field = QsoFields::byName(column.name))
            fields.push_back(*field);
    }
    return fields;
}

} // namespace

namespace TableTransfer {

int loadFromDataSet(WorkingTable& target, const CsvTable& source, LostCharacters* lost)
{
    const std::vector<Field> fields = sharedFields(source);
    const int count = source.recordCount();
    int posted = 0;
    {
        WorkingTable::ControlsHold held(target);
        WorkingTable::BulkChange bulk(target);
        // Room for the QSOs typed after the open as well: the first one posted must not move
        // every record of a long log to a larger block.
        target.reserve(target.recordCount() + count + count / 16 + 64);
        try {
            for (int r = 0; r < count; ++r) {
                if (!target.append())
                    break;
                for (Field field : fields) {
                    bool lostHere = false;
                    FieldValue value = source.value(r, field, lost ? &lostHere : nullptr);
                    if (lostHere) {
                        if (lost->values++ == 0)
                            lost->firstRecord = r;
                    }
                    // A date field takes the date of a stored date-time.
                    if (QsoFields::def(field).type == FieldType::Date) {
                        if (const auto* d = std::get_if<DateTime>(&value))
                            value = d->dateOnly();
                    }
                    target.setValue(field, value);
                }
                if (!target.post()) {
                    target.cancel();
                    break;
                }
                ++posted;
            }
        } catch (...) {
            if (target.isPending())
                target.cancel();
            if (!target.isPending())
                target.first();
            throw;
        }
        if (!target.isPending())
            target.first();
    }
    return posted;
}

int saveToDataSet(WorkingTable& source, CsvTable& target)
{
    WorkingTable::ControlsHold held(source);
    if (!source.checkBrowseMode())
        return -1;
    target.open();
    target.emptyTable();
    const int count = source.recordCount();
    for (int i = 0; i < count; ++i)
        target.appendRecord(source.record(i));
    return count;
}

} // namespace TableTransfer
