/*
 * Rebuilds the records of a log by replaying journal entries over them. read() checks the mark,
 * then walks entries of a four-byte size, a four-byte checksum and a payload, and hands each
 * payload that passes to apply(). apply() decodes it through a Cursor and changes the Result that
 * is passed from entry to entry, so the order of entries matters: a Base or Snapshot must come
 * before any change. Helpers report damage as std::range_error, which read() turns into an
 * AppError with the entry's number. An unfinished tail is no error; it ends the walk and is
 * counted in tornBytes.
 */
#include "JournalReader.h"

#include "AppError.h"

#include <cmath>
#include <cstring>

namespace {

using JournalCodec::EntryType;

// Reads the fields of one entry; any read past its end is damage.
class Cursor
{
public:
    // The cursor holds a view, not a copy: the payload must outlive it and every text taken from
    // it.
    explicit Cursor(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    // apply() asks this after decoding, so that bytes left over count as damage too.
    bool atEnd() const { return m_pos == m_bytes.size(); }
    qsizetype left() const { return m_bytes.size() - m_pos; }

    // Puts the value together lowest byte first, whatever the byte order of the machine: the bytes
    // 01 02 read as 16 bits give 0x0201, or 513. T may be at most eight bytes wide, the size of
    // the accumulator.
    template <typename T> T get()
    {
        need(sizeof(T));
        std::uint64_t v = 0;
        // The cast through uint8_t matters where char is signed: a byte 0xFF would otherwise widen
        // to all ones and overwrite the higher bytes.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(m_bytes[m_pos++])) << (8 * i);
        return static_cast<T>(v);
    }

    double getDouble()
    {
        const auto bits = get<std::uint64_t>();
        double d = 0;
        // Copies the bit pattern into the double. NaN and infinity pass through here, so the
        // caller has to refuse them.
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // Reads a four-byte length and that many bytes. The limit counts bytes, not characters, and
    // the result points into the payload.
    QByteArrayView getText(std::uint32_t limit)
    {
        const auto size = get<std::uint32_t>();
        if (size > limit)
            throw std::range_error("a text longer than its field");
        need(size);
        const QByteArrayView text = m_bytes.sliced(m_pos, size);
        m_pos += size;
        return text;
    }

private:
    // Runs before each read moves m_pos, so left() never turns negative. Comparing with the bytes
    // left, instead of adding n to the position, keeps a huge length from overflowing.
    void need(std::size_t n)
    {
        if (static_cast<std::size_t>(left()) < n)
            throw std::range_error("an entry shorter than its content");
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Names and texts cut to this; a field's text is at most four UTF-8 bytes per character of
// its size in the code page.
constexpr std::uint32_t kMaxName = 64 * 1024;

// Reads a count byte, then for each field an index byte and its value. Fields not named keep what
// a new QsoRecord holds. Even a record without fields takes its count byte, which the record count
// checks in apply() build on.
QsoRecord getRecord(Cursor& in)
{
    QsoRecord record;
    const int count = in.get<std::uint8_t>();
    if (count > kFieldCount)
        throw std::range_error("a record with too many fields");
    for (int i = 0; i < count; ++i) {
        const int index = in.get<std::uint8_t>();
        if (index >= kFieldCount)
            throw std::range_error("a field the log does not have");
        // The entry does not store the type of a value; the field definition decides how many
        // bytes follow. Changing a field's type therefore changes how journals already written are
        // read.
        const FieldDef& def = QsoFields::def(QsoFields::fromIndex(index));
        switch (def.type) {
        case FieldType::Integer:
            // Stored as 32 unsigned bits and turned back to signed: 0xFFFFFFFF becomes -1.
            record.setInteger(def.field, static_cast<qint32>(in.get<std::uint32_t>()));
            break;
        case FieldType::Text: {
            // The limit is in bytes: a field of size 10 accepts up to 40.
            const QByteArrayView text = in.getText(static_cast<std::uint32_t>(def.size) * 4);
            record.setTextUtf8(
                def.field, std::string_view(text.data(), static_cast<std::size_t>(text.size())));
            break;
        }
        case FieldType::DateTime:
        case FieldType::Date: {
            const double days = in.getDouble();
            // DateTime rounds its days to whole milliseconds, which has no meaning for NaN or
            // infinity.
            if (!std::isfinite(days))
                throw std::range_error("a date that is no number");
            record.setDateTime(def.field, DateTime(days));
            break;
        }
        }
    }
    return record;
}

QString getName(Cursor& in)
{
    const QByteArrayView name = in.getText(kMaxName);
    return QString::fromUtf8(name);
}

// limit is a count, so the valid indexes run from 0 to limit - 1. An insert passes one more than
// the record count, to allow the place after the last record.
int getIndex(Cursor& in, std::size_t limit)
{
    const auto index = in.get<std::uint32_t>();
    if (index >= limit)
        throw std::range_error("a record number outside the log");
    return static_cast<int>(index);
}

// Applies one payload to result. It may throw with the records half changed; that does no harm
// because read() then throws as well and the Result never reaches the caller.
void apply(QByteArrayView payload,
    JournalReader::Result& result,
    bool& started,
    const JournalReader::BaseLoader& loadBase)
{
    Cursor in(payload);
    const auto type = static_cast<EntryType>(in.get<std::uint8_t>());
    auto& records = result.records;
    // Changes address records by position, so without a starting log they have nothing to refer
    // to.
    if (!started && type != EntryType::Base && type != EntryType::Snapshot)
        throw std::range_error("a change before the log it changes");
    switch (type) {
    case EntryType::Base: {
        if (started)
            throw std::range_error("a second start");
        JournalCodec::BaseInfo base;
        base.fileName = getName(in);
        base.fileSize = static_cast<qint64>(in.get<std::uint64_t>());
        base.fileTimeMs = static_cast<qint64>(in.get<std::uint64_t>());
        base.records = static_cast<int>(in.get<std::uint32_t>());
        if (base.records < 0)
            throw std::range_error("a record count that is no count");
        // This case returns early and misses the common check at the end, so it makes its own,
        // before the base file is loaded.
        if (!in.atEnd())
            throw std::range_error("an entry longer than its content");
        records = loadBase(base);
        // With another number of records the positions in later entries could point at the wrong
        // ones.
        if (static_cast<int>(records.size()) != base.records)
            throw AppError(QStringLiteral("The log file holds %1 records, the journal expects %2")
                               .arg(records.size())
                               .arg(base.records),
                base.fileName);
        result.fileName = base.fileName;
        started = true;
        // Returns past hasChanges: a journal with only its base entry has nothing to bring back.
        return;
    }
    case EntryType::Snapshot: {
        result.fileName = getName(in);
        const auto count = in.get<std::uint32_t>();
        // Every record takes at least one byte: a count beyond the bytes left is damage,
        // and memory is never reserved for it.
        if (count > static_cast<std::uint32_t>(in.left()))
            throw std::range_error("more records than the entry holds");
        // A snapshot may also come after other entries; it then replaces everything rebuilt so
        // far.
        records.clear();
        records.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            records.push_back(getRecord(in));
        started = true;
        break;
    }
    case EntryType::Inserted: {
        // With three records the index may be 0 to 3, where 3 adds at the end.
        const int index = getIndex(in, records.size() + 1);
        records.insert(records.begin() + index, getRecord(in));
        break;
    }
    case EntryType::Appended: {
        const auto count = in.get<std::uint32_t>();
        if (count == 0 || count > static_cast<std::uint32_t>(in.left()))
            throw std::range_error("more records than the entry holds");
        records.reserve(records.size() + count);
        for (std::uint32_t i = 0; i < count; ++i)
            records.push_back(getRecord(in));
        break;
    }
    case EntryType::InsertedMany: {
        const auto count = in.get<std::uint32_t>();
        if (count == 0 || count > static_cast<std::uint32_t>(in.left()))
            throw std::range_error("more records than the entry holds");
        // Indexes are positions in the finished list, so they are checked against the size after
        // the insert.
        const std::size_t total = records.size() + count;
        std::vector<std::pair<int, QsoRecord>> back;
        back.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const int index = getIndex(in, total);
            // The merge below needs strictly rising indexes. With a repeated one, a record would
            // never find its slot and the count of old records would run below zero.
            if (i > 0 && index <= back.back().first)
                throw std::range_error("inserted records out of order");
            back.emplace_back(index, getRecord(in));
        }
        // From the back, in place: each record moves once, to where it stands afterwards.
        std::size_t from = records.size();
        std::size_t left = back.size();
        records.resize(total);
        // Example: A B C with X at 1 and Y at 3 gives five slots. C moves to 4, Y goes to 3, B
        // moves to 2, X goes to 1. Then left is 0 and the loop stops, as A already stands right: A
        // X B Y C.
        for (std::size_t to = total; left > 0 && to-- > 0;) {
            if (static_cast<std::size_t>(back[left - 1].first) == to)
                records[to] = std::move(back[--left].second);
            else
                records[to] = std::move(records[--from]);
        }
        break;
    }
    case EntryType::ReplacedMany: {
        const auto count = in.get<std::uint32_t>();
        if (count == 0 || count > static_cast<std::uint32_t>(in.left()))
            throw std::range_error("more records than the entry holds");
        // Read whole before anything changes: a damaged entry changes nothing.
        std::vector<std::pair<int, QsoRecord>> replaced;
        replaced.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const int index = getIndex(in, records.size());
            if (i > 0 && index <= replaced.back().first)
                throw std::range_error("replaced records out of order");
            replaced.emplace_back(index, getRecord(in));
        }
        for (auto& [index, record] : replaced)
            records[static_cast<std::size_t>(index)] = std::move(record);
        break;
    }
    case EntryType::Replaced: {
        const int index = getIndex(in, records.size());
        records[static_cast<std::size_t>(index)] = getRecord(in);
        break;
    }
    case EntryType::Deleted: {
        const auto count = in.get<std::uint32_t>();
        if (count == 0 || count > records.size())
            throw std::range_error("more deleted records than the log holds");
        std::vector<int> indexes;
        indexes.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            indexes.push_back(getIndex(in, records.size()));
            // Strictly rising order also rules out deleting one record twice.
            if (i > 0 && indexes[i] <= indexes[i - 1])
                throw std::range_error("deleted records out of order");
        }
        // Indexes count the records as the log stood before the delete: remove from the back.
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
            records.erase(records.begin() + *it);
        break;
    }
    case EntryType::Emptied:
        records.clear();
        break;
    default:
        throw std::range_error("an entry of an unknown kind");
    }
    if (!in.atEnd())
        throw std::range_error("an entry longer than its content");
    // Reached by every entry except Base, a snapshot included.
    result.hasChanges = true;
}

// A power cut can leave the end of a file filled with zeros instead of the last entry.
bool zerosFrom(QByteArrayView bytes, qsizetype pos)
{
    for (qsizetype i = pos; i < bytes.size(); ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

std::uint32_t getU32(QByteArrayView bytes, qsizetype pos)
{
    // Lowest byte first, as in Cursor. The caller makes sure that four bytes exist at pos.
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[pos + i])) << (8 * i);
    return v;
}

} // namespace

// name serves only the error messages. loadBase is called for a Base entry alone, so a journal
// that starts with a snapshot needs no base file.
JournalReader::Result JournalReader::read(
    QByteArrayView bytes, const BaseLoader& loadBase, const QString& name)
{
    Result result;
    if (bytes.isEmpty())
        return result;
    const qsizetype markSize = JournalCodec::kMark.size();
    if (bytes.size() < markSize) {
        // A kill while the mark itself was written.
        if (bytes != JournalCodec::kMark.first(bytes.size()))
            throw AppError(QStringLiteral("This is not a recovery journal"), name);
        result.tornBytes = bytes.size();
        return result;
    }
    if (bytes.first(markSize) != JournalCodec::kMark)
        throw AppError(QStringLiteral("This is not a recovery journal"), name);

    bool started = false;
    qsizetype pos = markSize;
    while (pos < bytes.size()) {
        const qsizetype left = bytes.size() - pos;
        // Fewer than eight bytes cannot hold a size and a checksum. Zeros have to be caught before
        // the header is read, or they would pass for an entry of size 0.
        if (left < 8 || zerosFrom(bytes, pos)) {
            result.tornBytes = left;
            break;
        }
        const std::uint32_t size = getU32(bytes, pos);
        const std::uint32_t crc = getU32(bytes, pos + 4);
        // Has to come before the torn check: an absurd size would also reach past the end, and
        // damage in the middle would then quietly drop all entries after it.
        if (size > JournalCodec::kMaxEntry)
            throw AppError(
                QStringLiteral("Entry %1 of the journal is damaged").arg(result.entries + 1), name);
        // With 20 bytes left, a size of 12 just fits and 13 means the write was cut short.
        if (static_cast<qsizetype>(size) > left - 8) {
            result.tornBytes = left;
            break;
        }
        const QByteArrayView payload = bytes.sliced(pos + 8, size);
        if (JournalCodec::crc32(payload) != crc) {
            // Only the last entry can be torn; a bad entry with others after it is damage.
            if (pos + 8 + static_cast<qsizetype>(size) == bytes.size()) {
                result.tornBytes = left;
                break;
            }
            throw AppError(
                QStringLiteral("Entry %1 of the journal is damaged").arg(result.entries + 1), name);
        }
        try {
            apply(payload, result, started, loadBase);
        } catch (const AppError&) {
            // Errors from the base loader and the record count check go on unchanged, without an
            // entry number.
            throw;
        } catch (const std::exception& e) {
            throw AppError(QStringLiteral("Entry %1 of the journal does not read: %2")
                               .arg(result.entries + 1)
                               .arg(QString::fromUtf8(e.what())),
                name);
        }
        // Base entries count too, so entries + 1 in the messages is the position in the journal,
        // starting at 1.
        ++result.entries;
        pos += 8 + size;
    }
    return result;
}
