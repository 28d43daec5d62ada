/*
 * Formats records as ADIF text in two passes: prepare() makes the date texts and returns an upper
 * bound of bytes, then putRecordTags() writes through a bare pointer into room of that size,
 * without checking bounds. Both passes must walk the same fields under the same conditions, or a
 * value written but not counted would overrun the buffer. appendRecordTags() uses the pair for a
 * single record, write() for whole blocks of them.
 */
#include "AdifWriter.h"

#include "BandTable.h"
#include "Conversions.h"
#include "DateDigits.h"
#include "DateTimeText.h"
#include "ExportFileName.h"
#include "OrderedBlocks.h"
#include "QsoSource.h"
#include "RegionalSettings.h"
#include "Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Room for one tag besides its value: "<TAG:" (at most 17 bytes), a length of at most 20
// digits and ">", or a number of at most 20 characters as the value.
constexpr std::size_t kTagRoom = 64;

// The first and the last sizeof(Word) bytes of `n` (from one to two words' worth), copied as two
// words that may overlap.
template <typename Word> void copyEnds(char* at, const char* from, std::size_t n)
{
    // With 8-byte words and n = 11, the head covers bytes 0 to 7 and the tail bytes 3 to 10; the
    // five shared bytes are written twice with the same values. A smaller n than one word would
    // read before the start of the text.
    Word head = 0;
    Word tail = 0;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(at, &head, sizeof head);
    std::memcpy(at + n - sizeof tail, &tail, sizeof tail);
}

// Copies a few bytes without calling into the C library: most values are a handful of bytes,
// and a million records take fifteen tags each.
inline char* put(char* at, std::string_view text)
{
    const std::size_t n = text.size();
    const char* from = text.data();
    // An empty text falls to the byte loop, which copies nothing and never reads the data pointer.
    // Above 16 bytes two words would leave a gap, so memcpy takes over.
    if (n >= 8 && n <= 16) {
        copyEnds<std::uint64_t>(at, from, n);
    } else if (n >= 4 && n < 8) {
        copyEnds<std::uint32_t>(at, from, n);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            at[i] = from[i];
    } else {
        std::memcpy(at, from, n);
    }
    return at + n;
}

inline char* putNumber(char* at, std::uint64_t value)
{
    // Twenty digits hold the largest 64-bit value. Digits come out lowest first: 305 is stored as
    // 5, 0, 3 and written back in reverse. The do loop makes 0 come out as "0" instead of nothing.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

// "<TAG:n>value"; the length counts characters, not bytes, as each becomes one byte in the
// file. With `ascii` every character outside ASCII is written as "?". `opening` is "<TAG:".
char* putTag(char* at, std::string_view opening, std::string_view value, bool ascii)
{
    const bool plain = Utf8Text::isAscii(value);
    at = put(at, opening);
    at = putNumber(at, plain ? value.size() : Utf8Text::characterCount(value));
    *at++ = '>';
    if (plain || !ascii)
        return put(at, value);
    // The first byte of a character becomes "?" and its continuation bytes are dropped: "Zürich",
    // 7 bytes in UTF-8, is counted as 6 and written as "Z?rich". The result is never longer than
    // the value, so the room counted from its bytes is enough.
    for (char c : value) {
        if (static_cast<unsigned char>(c) < 0x80)
            *at++ = c;
        else if (!Utf8Text::isContinuation(c))
            *at++ = '?';
    }
    return at;
}

// A number as its decimal text, in `digits`.
std::string_view numberText(char (&digits)[24], std::int64_t value)
{
    char* end = digits;
    if (value < 0)
        *end++ = '-';
    // Subtracting as unsigned gives the magnitude even of the lowest 64-bit value, which has no
    // positive counterpart in the signed type.
    const auto rest
        = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    end = putNumber(end, rest);
    return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// The bytes of a block of record lines, grown without clearing the room it makes.
struct LineBlock
{
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;

    // Changes the count only and keeps the allocation; n must not exceed the capacity.
    void resize(std::size_t n) { size = n; }
    // Where `n` more bytes can be written.
    char* room(std::size_t n)
    {
        // Growth at least doubles the room and starts at 64 KiB, so long blocks are seldom copied.
        // It moves the bytes, which makes earlier pointers into the block invalid. The size is
        // left alone: the caller sets it once it knows how much it wrote.
        if (capacity - size < n) {
            const std::size_t grown = std::max({ capacity * 2, size + n, std::size_t(1) << 16 });
            std::unique_ptr<char[]> more(new char[grown]);
            if (size > 0)
                std::memcpy(more.get(), bytes.get(), size);
            bytes = std::move(more);
            capacity = grown;
        }
        return bytes.get() + size;
    }
};

// "<TAG:" of every field, the tag being the field's name without "LOG_".
const std::array<std::string, kFieldCount>& openings()
{
    // A local static is initialised once even when several threads arrive together, as the block
    // formatters may.
    static const std::array<std::string, kFieldCount> all = [] {
        std::array<std::string, kFieldCount> texts;
        for (const FieldDef& def : QsoFields::all())
            texts[static_cast<std::size_t>(QsoFields::index(def.field))]
                = "<" + std::string(def.name).substr(4) + ":";
        return texts;
    }();
    return all;
}

void putTwo(char* at, int value)
{
    // Expects 0 to 99 and pads with a zero: 7 gives "07".
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
}

} // namespace

AdifWriter::AdifWriter(ByteSink& sink, const CodePage& codePage, const RegionalSettings& regional)
    : m_lines(sink, codePage)
    , m_dates(regional)
{
}

AdifWriter::Dates::Dates(const RegionalSettings& regional)
    : qsoDate(QStringLiteral("yyyyMMdd"))
    , timeOn(QStringLiteral("HHmm"))
    , regionalDate(regional.dateFormat())
    , timeOfDay(QStringLiteral("HH:mm:ss"))
{
}

void AdifWriter::start()
{
    m_lines.writeLine(u"# Scriblog Ver 1.0");
    m_lines.writeLine(u"");
    // The lengths in these header tags are written by hand: "Scriblog" has 8 characters, so a
    // changed text needs a changed count.
    m_lines.writeLine(u"<PROGRAMID:8>Scriblog");
    m_lines.writeLine(u"<PROGRAMVERSION:4>1.00");
    m_lines.writeLine(u"<ADIF_VER:4>2.00");
    m_lines.writeLine(u"<EOH>");
}

std::size_t AdifWriter::prepare(const QsoRecord& record, const Dates& dates, RecordDates& made)
{
    std::size_t room = 8; // "<EOR>\r\n"
    for (const FieldDef& def : QsoFields::all()) {
        const Field field = def.field;
        // The same test stands in putRecordTags(); the two have to stay alike.
        if (field == Field::Id || !record.hasValue(field))
            continue;
        room += kTagRoom;
        std::string& text = made.texts[static_cast<std::size_t>(QsoFields::index(field))];
        switch (field) {
        case Field::Band:
            room += 16; // the ADIF name of a band
            break;
        case Field::QsoDate: {
            // This field becomes two tags, so it needs a second tag's room, and the 16 covers the
            // digits of date and time.
            room += kTagRoom + 16;
            const DateTime when = *record.dateTime(field);
            const QDate date = when.date();
            // `made` is reused, so the flag of the previous record has to be cleared.
            made.qsoDigits = false;
            if (date.isValid()) {
                DateDigits::civilDate(date, made.year, made.month, made.day);
                // The fixed layout has four places for the year; other years, and invalid dates,
                // go through the patterns below.
                made.qsoDigits = made.year >= 1000 && made.year <= 9999;
            }
            const QTime time = when.time();
            if (made.qsoDigits) {
                made.hour = time.hour();
                made.minute = time.minute();
                break;
            }
            // Cleared first because the patterns append and the string may still hold an earlier
            // record's text.
            text.clear();
            dates.qsoDate.append(text, date);
            made.timeOn.clear();
            dates.timeOn.append(made.timeOn, QDate(), time);
            room += text.size() + made.timeOn.size();
            break;
        }
        default:
            switch (def.type) {
            case FieldType::Text:
                // Counted in UTF-8 bytes, the longest form the value can take in the output.
                room += record.textUtf8(field).size();
                break;
            case FieldType::Integer:
                // The digits of a number already fit into kTagRoom.
                break;
            case FieldType::Date:
                text.clear();
                dates.regionalDate.append(text, record.dateTime(field)->date());
                room += text.size();
                break;
            case FieldType::DateTime: {
                const DateTime when = *record.dateTime(field);
                text.clear();
                dates.regionalDate.append(text, when.date());
                text += ' ';
                dates.timeOfDay.append(text, QDate(), when.time());
                room += text.size();
                break;
            }
            }
        }
    }
    return room;
}

char* AdifWriter::putRecordTags(
    char* at, const QsoRecord& record, const RecordDates& made, bool ascii)
{
    for (const FieldDef& def : QsoFields::all()) {
        const Field field = def.field;
        if (field == Field::Id || !record.hasValue(field))
            continue;
        const auto index = static_cast<std::size_t>(QsoFields::index(field));
        const std::string_view tag = openings()[index];
        switch (field) {
        case Field::Band: {
            const BandInfo* band = bandOfLabel(record.textUtf8(field));
            // A label the band table does not know still gets its tag, with length 0.
            at = putTag(at, tag, band ? band->adifName : "", ascii);
            break;
        }
        case Field::QsoDate:
            if (made.qsoDigits) {
                // The values start at offsets 12 and 31. For 3 May 2024, 14:07 the pairs written
                // are 20, 24, 05, 03, 14 and 07. The array ends in a null byte, which the length
                // leaves out.
                char line[] = "<QSO_DATE:8>yyyyMMdd<TIME_ON:4>HHmm";
                putTwo(line + 12, made.year / 100);
                putTwo(line + 14, made.year % 100);
                putTwo(line + 16, made.month);
                putTwo(line + 18, made.day);
                putTwo(line + 31, made.hour);
                putTwo(line + 33, made.minute);
                at = put(at, std::string_view(line, sizeof line - 1));
            } else {
                at = putTag(at, "<QSO_DATE:", made.texts[index], ascii);
                at = putTag(at, "<TIME_ON:", made.timeOn, ascii);
            }
            break;
        case Field::MyCall:
            at = putTag(at, "<OPERATOR:", record.textUtf8(field), ascii);
            break;
        default:
            switch (def.type) {
            case FieldType::Text:
                at = putTag(at, tag, record.textUtf8(field), ascii);
                break;
            case FieldType::Integer: {
                char digits[24];
                at = putTag(at, tag, numberText(digits, *record.integer(field)), ascii);
                break;
            }
            case FieldType::Date:
            case FieldType::DateTime:
                at = putTag(at, tag, made.texts[index], ascii);
                break;
            }
        }
    }
    return at;
}

void AdifWriter::appendRecordTags(
    std::string& out, const QsoRecord& record, const Dates& dates, bool ascii)
{
    RecordDates made;
    // Kept as an offset, since resize() may move the string. The string is grown to the upper
    // bound, filled, then cut back to what was written.
    const std::size_t at = out.size();
    out.resize(at + prepare(record, dates, made));
    char* end = putRecordTags(out.data() + at, record, made, ascii);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

QString AdifWriter::recordTags(const QsoRecord& record, const RegionalSettings& regional)
{
    std::string out;
    // Characters outside ASCII are kept here, and the lengths still count characters.
    appendRecordTags(out, record, Dates(regional), false);
    return Utf8Text::toQString(out);
}

void AdifWriter::writeRecord(const QsoRecord& record)
{
    std::string& line = m_lines.line();
    appendRecordTags(line, record, m_dates, true);
    line += "<EOR>";
    m_lines.endLine();
}

void AdifWriter::finish() { m_lines.finish(); }

void AdifWriter::write(ByteSink& sink,
    const QsoSource& records,
    const CodePage& codePage,
    const RegionalSettings& regional)
{
    AdifWriter writer(sink, codePage, regional);
    writer.start();
    // The blocks below go straight to the sink, past m_lines, so the header has to be finished
    // first.
    writer.m_lines.finish();
    // A record line depends on its record alone and is plain ASCII, the same bytes in every
    // code page: blocks of lines are formatted on both cores and written in order.
    const int count = records.size();
    // Rounds up: 5000 records make 7047 / 2048 = 3 blocks, the last one holding records 4096 to
    // 4999. An empty log makes 0 blocks and leaves just the header.
    const int blocks = (count + kBlockRecords - 1) / kBlockRecords;
    const Dates& dates = writer.m_dates;
    OrderedBlocks::run<LineBlock>(
        blocks,
        [&](int, int block, LineBlock& out) {
            const int end = std::min(count, (block + 1) * kBlockRecords);
            // One per block, so blocks formatted at the same time share no state, while its
            // strings keep their memory from record to record.
            RecordDates made;
            for (int i = block * kBlockRecords; i < end; ++i) {
                const QsoRecord& record = records.at(i);
                char* at = out.room(prepare(record, dates, made));
                at = putRecordTags(at, record, made, true);
                // The line end is spelled out because these lines do not pass through m_lines;
                // prepare() has counted it.
                at = put(at, "<EOR>\r\n");
                out.size = static_cast<std::size_t>(at - out.bytes.get());
            }
        },
        [&](const LineBlock& out) {
            sink.write(QByteArrayView(out.bytes.get(), static_cast<qsizetype>(out.size)));
        });
}

QString AdifWriter::fileName(const QString& chosenPath)
{
    return ExportFileName::withDefaultExtension(chosenPath, QStringLiteral("adi"));
}
