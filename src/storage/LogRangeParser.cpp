#include "LogRangeParser.h"

#include "CodePageTable.h"
#include "CsvCellCodec.h"
#include "CsvError.h"
#include "LoadingRules.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"

#include <optional>

namespace {

constexpr int kMaxCells = CsvLineScanner::kMaxCells;
constexpr qsizetype kRecordTextSize = CsvLineScanner::kRecordTextSize;
// Bytes of a release step: the file's pages behind the lines read are given back this often.
constexpr qsizetype kReleaseStep = qsizetype(8) << 20;

// The names stand for the texts: a parser on another thread must not ask the window for
// them. A refusal is worded again on the window's thread (refusalOf).
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

// Whether a line is read from the file's own bytes: every byte of the code page takes at most
// three in UTF-8, and a record keeps 2048 bytes of a line, so a line this short keeps all its
// cells and cannot break the line limits.
bool isPlain(const CsvLine& line, bool utf8)
{
    const qsizetype plainSize = utf8 ? kRecordTextSize : kRecordTextSize / 3;
    return line.size() <= plainSize && line.separators < kMaxCells;
}

} // namespace

LogRangeParser::LogRangeParser(const LogLineFormat& format)
    : m_format(format)
{
    m_text.reserve(4096);
}

void LogRangeParser::noteLost(int values, int lineNo, LogRange& range) const
{
    if (values == 0)
        return;
    if (range.lostValues == 0)
        range.firstLostLine = lineNo;
    range.lostValues += values;
}

void LogRangeParser::parse(const char* d, qsizetype n, qsizetype stop, LogRange& range)
{
    CsvLineScanner scanner(d, n, range.next, range.line);
    CsvLine line;
    qsizetype released = range.next;
    while (scanner.position() < stop && !range.failed && scanner.next(line)) {
        if (line.isBlank())
            continue;
        takeLine(d, line, range);
        // A refused record's bytes are read again for its message: nothing from there on is
        // given back.
        if (m_release && !range.recordFailed && scanner.position() - released >= kReleaseStep) {
            released = scanner.position();
            m_release(line.begin);
        }
    }
    range.next = scanner.position();
    range.line = scanner.lineNumber();
}

void LogRangeParser::takeLine(const char* d, const CsvLine& line, LogRange& range)
{
    const bool plain = isPlain(line, m_format.utf8);
    // Once a record was refused, a plain line cannot fail the reading any more: it is skipped.
    if (plain && range.recordFailed)
        return;
    QsoRecord record;
    int lost = 0;
    if (plain) {
        lost = readRecord(d, line, m_format.utf8, record);
    } else {
        // The line as a record keeps it: its UTF-8 text, within the limits, cut to 2048 bytes.
        CsvLine text;
        toUtf8(d + line.begin, line.size(), line.number, text);
        try {
            CsvLineScanner::checkLimits(
                m_utf8.constData(), m_utf8.size(), text.separators, line.number, m_format.path);
        } catch (const CsvError& e) {
            range.failed = true;
            range.failure = e.message();
            range.failureLine = e.line();
            return;
        }
        if (range.recordFailed)
            return;
        CsvLineScanner::keepRecordText(m_utf8.constData(), text);
        lost = readRecord(m_utf8.constData(), text, true, record);
    }
    static const NameMessages names;
    QString refusal;
    const auto qsoDate = LoadingRules::qsoDateOf(record, *m_format.regional, names, refusal);
    if (!qsoDate) {
        range.recordFailed = true;
        range.recordLine = line.number;
        range.recordBegin = line.begin;
        range.recordSize = line.size();
        return;
    }
    record.setDateTime(Field::QsoDate, *qsoDate);
    range.records.push_back(std::move(record));
    noteLost(lost, line.number, range);
}

void LogRangeParser::toUtf8(const char* bytes, qsizetype size, int lineNo, CsvLine& text)
{
    const QByteArray line(bytes, size);
    m_utf8 = m_format.utf8 ? line : m_format.codePage->toUtf8(line);
    // The bytes are one line of the file: its line breaks, if any, stand inside quotes.
    CsvLineScanner(m_utf8.constData(), m_utf8.size(), 0, lineNo).next(text);
}

int LogRangeParser::readRecord(const char* data, const CsvLine& line, bool utf8, QsoRecord& record)
{
    const auto cell = [&](Field field) -> std::string_view {
        const int index = m_format.physical[static_cast<std::size_t>(QsoFields::index(field))];
        return CsvCellCodec::trimmed(CsvLineScanner::cell(data, line, index));
    };
    m_text.clear();
    std::array<std::uint16_t, QsoRecord::kTextSlots> ends {};
    int lost = 0;
    for (int slot = 0; slot < QsoRecord::kTextSlots; ++slot) {
        const Field field = QsoRecord::textFields()[static_cast<std::size_t>(slot)];
        lost += CsvCellCodec::appendText(
                    m_text, cell(field), QsoFields::def(field).size, *m_format.codePage, utf8)
            ? 1
            : 0;
        ends[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(m_text.size());
    }
    record.setTexts(m_text, ends);
    if (const auto id = CsvCellCodec::readInteger(cell(Field::Id)))
        record.setInteger(Field::Id, *id);
    // LOG_QSO_DATE as the file holds it does not count: the loading rules set it from the
    // date and the time.
    if (const auto day = CsvCellCodec::readDay(cell(Field::Date), utf8))
        record.setDateTime(Field::Date, *day);
    return lost;
}

QString LogRangeParser::refusalOf(
    const char* line, qsizetype size, int lineNo, const MessageTexts& messages)
{
    CsvLine whole;
    CsvLineScanner(line, size, 0, lineNo).next(whole);
    QsoRecord record;
    if (isPlain(whole, m_format.utf8)) {
        readRecord(line, whole, m_format.utf8, record);
    } else {
        CsvLine text;
        toUtf8(line, size, lineNo, text);
        CsvLineScanner::keepRecordText(m_utf8.constData(), text);
        readRecord(m_utf8.constData(), text, true, record);
    }
    QString refusal;
    LoadingRules::qsoDateOf(record, *m_format.regional, messages, refusal);
    return refusal;
}
