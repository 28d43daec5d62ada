#include "LogFileWriter.h"

#include "AtomicFileWriter.h"
#include "ByteSink.h"
#include "CodePage.h"
#include "CsvCellCodec.h"
#include "CsvDateTime.h"
#include "CsvError.h"
#include "CsvFieldDef.h"
#include "CsvHeader.h"
#include "OrderedBlocks.h"
#include "WorkingTable.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <stdexcept>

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
            f.push_back({ field, QsoFields::def(field).type, CsvFieldDef::fileField(field).size });
        }
        return f;
    }();
    return fields;
}

} // namespace

LogFileWriter::LogFileWriter(const CodePage& codePage)
    : m_codePage(codePage)
{
    if (!m_codePage.isSingleByte())
        throw std::invalid_argument(
            "a log file is written in a code page of one byte per character");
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
            o = CsvCellCodec::writeText(o, record.textUtf8(f.field), f.size, m_codePage);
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

void LogFileWriter::save(const WorkingTable& log, const QString& path) const
{
    std::optional<AtomicFileWriter> file;
    try {
        file.emplace(path);
    } catch (const AppError& e) {
        throw CsvError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, e.reason()), 0, path);
    }
    try {
        write(log, *file);
        file->commit();
    } catch (const AppError& e) {
        // The old file stays as it was; the reason is the system's ("No space left on device").
        throw CsvError(QStringLiteral("Stream write error"), 0, path, e.reason());
    }
}
