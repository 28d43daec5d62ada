/*
 * Encodes changes to the log as the bytes of journal entries. Each payload function writes a type
 * byte and then what that kind of entry needs, with records going through putRecord().
 * appendEntry() then puts the length and checksum in front, so a payload has to be complete before
 * it is framed. Everything is built in memory from the arguments, and the only shared state is the
 * CRC table, filled on first use.
 */
#include "JournalCodec.h"

#include "WorkingTable.h"

#include <array>
#include <cstring>

namespace JournalCodec {

namespace {

    // The lookup table for CRC-32 in its reflected form, one entry per byte value. Initialisation
    // of a local static is thread-safe, so the first call may come from any thread.
    const std::array<std::uint32_t, 256>& crcTable()
    {
        static const std::array<std::uint32_t, 256> table = [] {
            std::array<std::uint32_t, 256> t {};
            for (std::uint32_t i = 0; i < 256; ++i) {
                std::uint32_t c = i;
                // One step per bit of the index. For i = 128, seven shifts bring the bit down to 1
                // and the eighth leaves 0xEDB88320.
                for (int k = 0; k < 8; ++k)
                    c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
                t[i] = c;
            }
            return t;
        }();
        return table;
    }

    // The width of T decides how many bytes are written, so callers name T explicitly as part of
    // the format. A 32-bit 0x0102 becomes 02 01 00 00.
    template <typename T> void put(QByteArray& out, T value)
    {
        // Little-endian on every machine the program runs on; written byte by byte so the
        // format does not depend on it.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out.append(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFFU));
    }

    // Copies the bit pattern, so the value is kept exactly, without rounding through text.
    void putDouble(QByteArray& out, double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        put<std::uint64_t>(out, bits);
    }

    // The length counts UTF-8 bytes, not characters, and no terminator follows. Empty text is just
    // four zero bytes.
    void putText(QByteArray& out, std::string_view utf8)
    {
        put<std::uint32_t>(out, static_cast<std::uint32_t>(utf8.size()));
        out.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

} // namespace

std::uint32_t crc32(QByteArrayView bytes)
{
    const auto& table = crcTable();
    // Starting from all ones makes leading zero bytes change the result. With the final inversion,
    // empty input gives 0.
    std::uint32_t c = 0xFFFFFFFFU;
    for (char ch : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

// The checksum covers the payload alone, not the length. A payload of 10 bytes takes 18 in the
// journal.
void appendEntry(QByteArray& out, QByteArrayView payload)
{
    put<std::uint32_t>(out, static_cast<std::uint32_t>(payload.size()));
    put<std::uint32_t>(out, crc32(payload));
    out.append(payload.data(), payload.size());
}

void putRecord(QByteArray& out, const QsoRecord& record)
{
    // The count goes in front of the fields, so they are walked twice. Both passes must use the
    // same test and list, or the count would not match what follows. It is one byte, which allows
    // at most 255 fields.
    int count = 0;
    for (const FieldDef& def : QsoFields::all())
        count += record.hasValue(def.field) ? 1 : 0;
    put<std::uint8_t>(out, static_cast<std::uint8_t>(count));
    for (const FieldDef& def : QsoFields::all()) {
        if (!record.hasValue(def.field))
            continue;
        // Only the field's number is written, not its type, so a reader has to take the value's
        // size from the field's definition. Renumbering a field or changing its type alters the
        // meaning of existing journals.
        put<std::uint8_t>(out, static_cast<std::uint8_t>(QsoFields::index(def.field)));
        switch (def.type) {
        case FieldType::Integer:
            // Negative numbers keep their two's complement bits: -1 is written as FF FF FF FF. The
            // dereference relies on the hasValue() check above.
            put<std::uint32_t>(out, static_cast<std::uint32_t>(*record.integer(def.field)));
            break;
        case FieldType::Text:
            putText(out, record.textUtf8(def.field));
            break;
        case FieldType::DateTime:
        case FieldType::Date:
            // Both kinds are stored as a number of days, in eight bytes.
            putDouble(out, record.dateTime(def.field)->days());
            break;
        }
    }
}

QByteArray basePayload(const BaseInfo& base)
{
    QByteArray out;
    put<std::uint8_t>(out, static_cast<std::uint8_t>(EntryType::Base));
    // Held in a local because the view passed to putText() points into it.
    const QByteArray name = base.fileName.toUtf8();
    putText(out, std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    put<std::uint64_t>(out, static_cast<std::uint64_t>(base.fileSize));
    put<std::uint64_t>(out, static_cast<std::uint64_t>(base.fileTimeMs));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(base.records));
    return out;
}

QByteArray recordPayload(EntryType type, int index, const QsoRecord& record)
{
    QByteArray out;
    put<std::uint8_t>(out, static_cast<std::uint8_t>(type));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(index));
    putRecord(out, record);
    return out;
}

// Indexes are written in the order given. An empty list still makes a valid payload of five bytes:
// the type and a zero count.
QByteArray deletedPayload(const std::vector<int>& indexes)
{
    QByteArray out;
    put<std::uint8_t>(out, static_cast<std::uint8_t>(EntryType::Deleted));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(indexes.size()));
    for (int i : indexes)
        put<std::uint32_t>(out, static_cast<std::uint32_t>(i));
    return out;
}

QByteArray emptiedPayload()
{
    QByteArray out;
    put<std::uint8_t>(out, static_cast<std::uint8_t>(EntryType::Emptied));
    return out;
}

// No indexes are stored, as the records follow one another to the end of the log. With 100 records
// and firstIndex 97 the count is 3, for records 97, 98 and 99. firstIndex must not exceed
// recordCount(), since the difference is stored unsigned.
QByteArray appendedPayload(const WorkingTable& log, int firstIndex)
{
    QByteArray out;
    put<std::uint8_t>(out, static_cast<std::uint8_t>(EntryType::Appended));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(log.recordCount() - firstIndex));
    for (int i = firstIndex; i < log.recordCount(); ++i)
        putRecord(out, log.record(i));
    return out;
}

// Records are read from the log as it stands at the call, so the change must already have been
// made in it.
QByteArray recordsPayload(EntryType type, const WorkingTable& log, const std::vector<int>& indexes)
{
    QByteArray out;
    put<std::uint8_t>(out, static_cast<std::uint8_t>(type));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(indexes.size()));
    for (int i : indexes) {
        put<std::uint32_t>(out, static_cast<std::uint32_t>(i));
        putRecord(out, log.record(i));
    }
    return out;
}

// Records are written in log order without indexes, so their position in the payload is their
// index.
QByteArray snapshotPayload(const QString& fileName, const WorkingTable& log)
{
    QByteArray out;
    put<std::uint8_t>(out, static_cast<std::uint8_t>(EntryType::Snapshot));
    const QByteArray name = fileName.toUtf8();
    putText(out, std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(log.recordCount()));
    for (int i = 0; i < log.recordCount(); ++i)
        putRecord(out, log.record(i));
    return out;
}

} // namespace JournalCodec
