#pragma once

#include "QsoRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

class WorkingTable;

// The bytes of a recovery journal. A journal starts with an eight-byte mark; then come
// entries, each a 32-bit length, a CRC-32 of the payload and the payload, little-endian. A
// kill can tear only the last entry: its length or checksum does not fit and it is dropped,
// never an entry before it.
namespace JournalCodec {

inline constexpr QByteArrayView kMark { "SCRBJNL1" };
// No entry of a log of a million QSOs comes near this; a length above it is damage.
inline constexpr std::uint32_t kMaxEntry = 512U * 1024U * 1024U;

enum class EntryType : std::uint8_t {
    // The log as it was last opened or saved: its file (empty for a new log), the file's size
    // and time of change, and how many records it held.
    Base = 1,
    Inserted = 2,
    Replaced = 3,
    Deleted = 4,
    Emptied = 5,
    // The whole log at once, with its file name.
    Snapshot = 6,
    // Records added after the last one in one change (an import): all of them or none.
    Appended = 7,
    // Records put back at their places in one change (an undone delete of several), each with
    // its index as the log stands afterwards, ascending: all of them or none.
    InsertedMany = 10,
    // Records replaced in one change (times filled in, an undone change of several), each with
    // its index, ascending: all of them or none.
    ReplacedMany = 11,
};

struct BaseInfo
{
    QString fileName;
    qint64 fileSize = 0;
    qint64 fileTimeMs = 0;
    int records = 0;
};

std::uint32_t crc32(QByteArrayView bytes);

// Appends an entry with its length and checksum around the payload.
void appendEntry(QByteArray& out, QByteArrayView payload);

QByteArray basePayload(const BaseInfo& base);
QByteArray recordPayload(EntryType type, int index, const QsoRecord& record);
QByteArray deletedPayload(const std::vector<int>& indexes);
QByteArray emptiedPayload();
// The records from firstIndex to the end of the log.
QByteArray appendedPayload(const WorkingTable& log, int firstIndex);
// The records at these indexes (ascending) of the log, as an entry of this type (InsertedMany,
// ReplacedMany).
QByteArray recordsPayload(EntryType type, const WorkingTable& log, const std::vector<int>& indexes);
QByteArray snapshotPayload(const QString& fileName, const WorkingTable& log);

// One record's fields: a count, then each present field's number and value.
void putRecord(QByteArray& out, const QsoRecord& record);

} // namespace JournalCodec
