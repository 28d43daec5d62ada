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
#include <cstring>

namespace {

// "<TAG:n>", made on the stack and appended at once: a million records take fifteen tags each.
void appendOpening(std::string& out, std::string_view opening, std::size_t length)
{
    char head[64];
    std::memcpy(head, opening.data(), opening.size());
    std::size_t n = opening.size();
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + length % 10);
        length /= 10;
    } while (length > 0);
    while (count > 0)
        head[n++] = digits[--count];
    head[n++] = '>';
    out.append(head, n);
}

// "<TAG:n>value"; the length counts characters, not bytes, as each becomes one byte in the
// file. With `ascii` every character outside ASCII is written as "?". `opening` is "<TAG:".
void appendTag(std::string& out, std::string_view opening, std::string_view value, bool ascii)
{
    const bool plain = Utf8Text::isAscii(value);
    appendOpening(out, opening, plain ? value.size() : Utf8Text::characterCount(value));
    if (plain || !ascii) {
        out += value;
        return;
    }
    for (char c : value) {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else if (!Utf8Text::isContinuation(c))
            out += '?';
    }
}

// "<TAG:" of every field, the tag being the field's name without "LOG_".
const std::array<std::string, kFieldCount>& openings()
{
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
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
}

// "<QSO_DATE:8>yyyyMMdd<TIME_ON:4>HHmm" straight from the day number, for the years that
// take four digits; false for any other, which the date patterns write.
bool appendQsoDateDigits(std::string& out, const DateTime& when)
{
    const QDate date = when.date();
    if (!date.isValid())
        return false;
    int y = 0;
    int m = 0;
    int d = 0;
    DateDigits::civilDate(date, y, m, d);
    if (y < 1000 || y > 9999)
        return false;
    const QTime time = when.time();
    char line[] = "<QSO_DATE:8>yyyyMMdd<TIME_ON:4>HHmm";
    putTwo(line + 12, y / 100);
    putTwo(line + 14, y % 100);
    putTwo(line + 16, m);
    putTwo(line + 18, d);
    putTwo(line + 31, time.hour());
    putTwo(line + 33, time.minute());
    out.append(line, sizeof line - 1);
    return true;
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
    m_lines.writeLine(u"<PROGRAMID:8>Scriblog");
    m_lines.writeLine(u"<PROGRAMVERSION:4>1.00");
    m_lines.writeLine(u"<ADIF_VER:4>2.00");
    m_lines.writeLine(u"<EOH>");
}

void AdifWriter::appendRecordTags(
    std::string& out, const QsoRecord& record, const Dates& dates, bool ascii)
{
    std::string value;
    for (const FieldDef& def : QsoFields::all()) {
        const Field field = def.field;
        if (field == Field::Id || !record.hasValue(field))
            continue;
        const std::string_view tag = openings()[static_cast<std::size_t>(QsoFields::index(field))];
        switch (field) {
        case Field::Band: {
            const BandInfo* band = bandOfLabel(record.textUtf8(field));
            appendTag(out, tag, band ? band->adifName : "", ascii);
            break;
        }
        case Field::QsoDate: {
            const DateTime when = *record.dateTime(field);
            if (appendQsoDateDigits(out, when))
                break;
            const QTime time = when.time();
            value.clear();
            dates.qsoDate.append(value, when.date());
            appendTag(out, "<QSO_DATE:", value, ascii);
            value.clear();
            dates.timeOn.append(value, QDate(), time);
            appendTag(out, "<TIME_ON:", value, ascii);
            break;
        }
        case Field::MyCall:
            appendTag(out, "<OPERATOR:", record.textUtf8(field), ascii);
            break;
        default:
            value.clear();
            switch (def.type) {
            case FieldType::Text:
                appendTag(out, tag, record.textUtf8(field), ascii);
                continue;
            case FieldType::Integer:
                Utf8Text::appendNumber(value, *record.integer(field));
                break;
            case FieldType::Date:
                dates.regionalDate.append(value, record.dateTime(field)->date());
                break;
            case FieldType::DateTime: {
                const DateTime when = *record.dateTime(field);
                dates.regionalDate.append(value, when.date());
                value += ' ';
                dates.timeOfDay.append(value, QDate(), when.time());
                break;
            }
            }
            appendTag(out, tag, value, ascii);
        }
    }
}

QString AdifWriter::recordTags(const QsoRecord& record, const RegionalSettings& regional)
{
    std::string out;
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
    writer.m_lines.finish();
    // A record line depends on its record alone and is plain ASCII, the same bytes in every
    // code page: blocks of lines are formatted on both cores and written in order.
    const int count = records.size();
    const int blocks = (count + kBlockRecords - 1) / kBlockRecords;
    const Dates& dates = writer.m_dates;
    OrderedBlocks::run<std::string>(
        blocks,
        [&](int, int block, std::string& out) {
            const int end = std::min(count, (block + 1) * kBlockRecords);
            // Room for a full record's line each, so that the block is not copied as it grows.
            out.reserve(static_cast<std::size_t>(end - block * kBlockRecords) * 256);
            for (int i = block * kBlockRecords; i < end; ++i) {
                appendRecordTags(out, records.at(i), dates, true);
                out += "<EOR>\r\n";
            }
        },
        [&](const std::string& out) {
            sink.write(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
        });
}

QString AdifWriter::fileName(const QString& chosenPath)
{
    return ExportFileName::withDefaultExtension(chosenPath, QStringLiteral("adi"));
}
