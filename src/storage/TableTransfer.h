#pragma once

class CsvTable;
class WorkingTable;

// Copies records between the file table and the working table, field by field by name.
// Screen updates of the working table are held off while the records are visited.
namespace TableTransfer {

// Text values of the file whose characters the code page lacks, met while loading.
struct LostCharacters
{
    int values = 0;
    // The file table's index of the record of the first of them; -1 when there is none.
    int firstRecord = -1;
};

// Appends every record of the file table to the working table (LoadFromDataSet in append
// mode): each one is started with append(), given the file's values and posted, so the
// working table's insert and post rules see every record. A refused append or post stops
// the copy; the refused record is dropped. The working table ends on its first record.
// Its observers hear one logReplaced for the whole load. Returns the number of records
// posted; `lost`, when given, counts the values that lost characters.
int loadFromDataSet(WorkingTable& target, const CsvTable& source, LostCharacters* lost = nullptr);

// Settles a record pending in the working table, then copies every posted record, from the
// first, in table order, into the file table (SaveToDataSet), which is opened if needed and
// emptied first. Returns the number of records copied, or -1 when the pending record was
// refused (its rule has shown why) and nothing was copied.
int saveToDataSet(WorkingTable& source, CsvTable& target);

} // namespace TableTransfer
