#include "LogFileWriter.h"

#include "ByteSink.h"
#include "CodePageTable.h"
#include "CsvDateTime.h"
#include "CsvFieldDef.h"
#include "CsvHeader.h"
#include "CsvTable.h"
#include "OrderedBlocks.h"
#include "WorkingTable.h"

#include <QString>

#include <algorithm>

namespace {

// Records a core formats and writes at a time: a few hundred kilobytes, which stay in its
// cache until they are written.
constexpr int kBlockRecords = 1 << 12;

// The program's columns, in file order: the log's field, its type and the file's size.
struct FileField
{
    Field field;
    FieldType type;
    int size;
};

const std::vector<FileField>& fileFields()
{
    static const std::vector<FileField> fields = [] {
        std::vector<FileField> f;
        for (const CsvColumn& column : CsvFieldDef::parse(CsvFieldDef::program())) {
            const Field field = *QsoFields::byName(column.name);
            f.push_back({ field, QsoFields::def(field).type, CsvTable::fieldDef(field).size });
        }
        return f;
    }();
    return fields;
}

} // namespace

LogFileWriter::LogFileWriter(const CodePageTable& codePage)
    : m_byteOf(0x10000, -1)
{
    // The first byte of a character wins, as when the page converts a text.
    for (int b = 0x80; b < 0x100; ++b) {
        const QString read
            = QString::fromUtf8(codePage.toUtf8(QByteArray(1, static_cast<char>(b))));
        if (read.size() != 1 || read[0] == QChar::ReplacementCharacter)
            continue;
        std::int16_t& byte = m_byteOf[read[0].unicode()];
        if (byte < 0)
            byte = static_cast<std::int16_t>(b);
    }
}

char* LogFileWriter::writeText(char* o, std::string_view utf8, int size) const
{
    // The text as the code page holds it, cut to the field: every character one byte, "?"
    // for one the page lacks (a pair of surrogates is one character).
    char held[kLongestText];
    int n = 0;
    bool quote = false;
    size = std::min(size, kLongestText);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end && n < size) {
        const unsigned char c = *p;
        char byte = '?';
        if (c < 0x80) {
            byte = static_cast<char>(c);
            quote = quote || c == ';' || c == '"' || c == '\r' || c == '\n';
            ++p;
        } else {
            const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
            ++p;
            for (int i = 0; i < extra && p < end; ++i, ++p)
                cp = (cp << 6) | (*p & 0x3F);
            if (cp < 0x10000 && m_byteOf[cp] >= 0)
                byte = static_cast<char>(m_byteOf[cp]);
        }
        held[n++] = byte;
    }
    if (!quote)
        return std::copy_n(held, n, o);
    *o++ = '"';
    for (int i = 0; i < n; ++i) {
        *o++ = held[i];
        if (held[i] == '"')
            *o++ = '"';
    }
    *o++ = '"';
    return o;
}

char* LogFileWriter::writeLine(char* o, const QsoRecord& record) const
{
    bool first = true;
    for (const FileField& f : fileFields()) {
        if (!first)
            *o++ = ';';
        first = false;
        if (!record.hasValue(f.field))
            continue;
        switch (f.type) {
        case FieldType::Text:
            o = writeText(o, record.textUtf8(f.field), f.size);
            break;
        case FieldType::Integer: {
            const QByteArray number = QByteArray::number(*record.integer(f.field));
            o = std::copy_n(number.constData(), number.size(), o);
            break;
        }
        case FieldType::Date:
        case FieldType::DateTime:
            // A date field holds a day; the file gives it the time 00:00:00.
            o = CsvDateTime::writeDateTime(o, *record.dateTime(f.field), f.type == FieldType::Date);
            break;
        }
    }
    *o++ = '\r';
    *o++ = '\n';
    return o;
}

void LogFileWriter::appendLine(QByteArray& out, const QsoRecord& record) const
{
    const qsizetype used = out.size();
    out.resize(used + kLongestLine);
    out.resize(writeLine(out.data() + used, record) - out.constData());
}

void LogFileWriter::write(const WorkingTable& log, ByteSink& sink) const
{
    sink.write(
        CsvHeader::fromColumns(CsvFieldDef::parse(CsvFieldDef::program())).toLatin1() + "\r\n");
    const int count = log.recordCount();
    const auto format = [&](QByteArray& out, int begin, int end) {
        out.resize(static_cast<qsizetype>(end - begin) * 128 + kLongestLine);
        char* o = out.data();
        for (int i = begin; i < end; ++i) {
            if (out.constData() + out.size() - o < kLongestLine) {
                const qsizetype used = o - out.constData();
                out.resize(out.size() * 2);
                o = out.data() + used;
            }
            o = writeLine(o, log.record(i));
        }
        out.resize(o - out.constData());
    };
    // Blocks formatted on both cores and written in order.
    OrderedBlocks::run<QByteArray>((count + kBlockRecords - 1) / kBlockRecords,
        [&](int, int block, QByteArray& out) {
            format(out, block * kBlockRecords, std::min(count, (block + 1) * kBlockRecords));
        },
        [&](const QByteArray& out) { sink.write(out); });
}
