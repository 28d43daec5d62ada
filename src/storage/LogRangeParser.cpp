#include "LogRangeParser.h"

#include "AppError.h"
#include "CodePage.h"
#include "CodePageTable.h"
#include "CsvCellCodec.h"
#include "CsvDateTime.h"
#include "CsvError.h"
#include "CsvFieldDef.h"
#include "CsvLineScanner.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"

#include <algorithm>
#include <exception>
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

bool isAscii(std::string_view s)
{
    return CodePage::isAscii(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

QString fromUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A record's line as the file table keeps it: its UTF-8 text cut to 2048 bytes at a
// character boundary, and the separators within them.
struct Utf8Line
{
    QByteArray text;
    CsvLine line;

    std::string_view cell(int index) const
    {
        return CsvLineScanner::cell(text.constData(), line, index);
    }
};

// Converts and splits a line, and checks it as the file table does (throws CsvError).
Utf8Line utf8Line(const LogLineFormat& format, const char* line, qsizetype size, int lineNo)
{
    Utf8Line l;
    l.text = format.utf8 ? QByteArray(line, size) : format.table->toUtf8(QByteArray(line, size));
    // The bytes are one line of the file: its line breaks, if any, stand inside quotes.
    CsvLineScanner(l.text.constData(), l.text.size(), 0, lineNo).next(l.line);
    CsvLineScanner::checkLimits(
        l.text.constData(), l.text.size(), l.line.separators, lineNo, format.path);
    CsvLineScanner::keepRecordText(l.text.constData(), l.line);
    return l;
}

// The record of a line the long way: every cell decoded as the file table decodes it, set into
// a new record of a working table and posted through the loading rules. Returns the refusal
// (empty when the record was posted); `lost` counts the values that lost characters.
QString postThroughTable(const LogLineFormat& format,
    const std::vector<std::pair<Field, const CsvColumn*>>& columnFields,
    const Utf8Line& line,
    const MessageTexts& messages,
    std::vector<QsoRecord>* into,
    int& lost)
{
    WorkingTable table(format.codePage);
    table.setRegionalSettings(format.regional);
    LoadingRules rules(messages);
    table.setEvents(&rules);
    table.append();
    for (const auto& [field, column] : columnFields) {
        bool lostHere = false;
        FieldValue value = CsvCellCodec::decode(line.cell(column->physical), *column,
            CsvFieldDef::fileField(field), *format.table, format.path, &lostHere);
        lost += lostHere ? 1 : 0;
        // A date field takes the date of a stored date-time.
        if (QsoFields::def(field).type == FieldType::Date) {
            if (const auto* d = std::get_if<DateTime>(&value))
                value = d->dateOnly();
        }
        table.setValue(field, value);
    }
    if (!table.post()) {
        const QString refusal = rules.refusal();
        return refusal.isEmpty() ? QStringLiteral("The record could not be taken into the log")
                                 : refusal;
    }
    if (into)
        into->push_back(std::move(table.takeRecords().front()));
    return {};
}

} // namespace

void LogLineFormat::prepareBytes()
{
    for (int b = 0; b < 256; ++b) {
        // The byte as the file table would read it in a text cell of its own.
        const QString read = QString::fromUtf8(table->toUtf8(QByteArray(1, static_cast<char>(b))));
        bool lost = false;
        const QByteArray held = codePage->truncated(table->fitted(read, 1, &lost), 1).toUtf8();
        ByteText& t = byteText[static_cast<std::size_t>(b)];
        t.size = static_cast<std::uint8_t>(std::min<qsizetype>(held.size(), 3));
        std::copy_n(held.constData(), t.size, t.bytes.begin());
        t.lost = lost;
    }
}

LogRangeParser::LogRangeParser(const LogLineFormat& format)
    : m_format(format)
{
    for (const CsvColumn& column : format.columns) {
        if (const auto field = QsoFields::byName(column.name))
            m_columnFields.emplace_back(*field, &column);
    }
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
    // A plain line is at most this long: every byte of the code page takes at most three in
    // UTF-8, and the file table keeps 2048 bytes of a line.
    const qsizetype plainSize = m_format.utf8 ? kRecordTextSize : kRecordTextSize / 3;
    CsvLineScanner scanner(d, n, range.next, range.line);
    CsvLine line;
    qsizetype released = range.next;
    while (scanner.position() < stop && !range.failed && scanner.next(line)) {
        if (line.isBlank())
            continue;
        const bool plain = line.size() <= plainSize && line.separators < kMaxCells;
        // Once a record failed, a plain line cannot fail the reading any more: it is skipped.
        if (plain && range.recordFailed)
            continue;
        if (!plain || !fastRecord(d, line, range))
            slowLine(d, line.begin, line.size(), line.number, range);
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

bool LogRangeParser::appendText(std::string_view t, int size)
{
    const bool quotedCell = t.size() >= 2 && t.front() == '"' && t.back() == '"';
    const std::string_view s = quotedCell ? t.substr(1, t.size() - 2) : t;
    if (m_format.utf8 && !isAscii(s)) {
        // UTF-8 beyond ASCII: the code page's own conversion decides what it holds.
        std::string inner;
        for (std::size_t i = 0; i < s.size(); ++i) {
            inner += s[i];
            if (quotedCell && s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"')
                ++i;
        }
        bool lost = false;
        const QString held
            = m_format.codePage->truncated(m_format.table->fitted(fromUtf8(inner),
                                               std::min<qsizetype>(size, kRecordTextSize), &lost),
                size);
        const QByteArray utf8 = held.toUtf8();
        m_text.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        return lost;
    }
    // Room for the longest outcome first, then written in place.
    const std::size_t at = m_text.size();
    m_text.resize(at + 3 * std::min<std::size_t>(s.size(), static_cast<std::size_t>(size)));
    char* o = m_text.data() + at;
    bool lost = false;
    int chars = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    for (; p < end && chars < size; ++p, ++chars) {
        const unsigned char b = *p;
        if (m_format.utf8) {
            *o++ = static_cast<char>(b);
        } else {
            const LogLineFormat::ByteText& bt = m_format.byteText[b];
            o[0] = bt.bytes[0];
            o[1] = bt.bytes[1];
            o[2] = bt.bytes[2];
            o += bt.size;
            lost = lost || bt.lost;
        }
        // Inside quotes a doubled quote stands for one.
        if (quotedCell && b == '"' && p + 1 < end && p[1] == '"')
            ++p;
    }
    m_text.resize(static_cast<std::size_t>(o - m_text.data()));
    return lost;
}

bool LogRangeParser::fastRecord(const char* data, const CsvLine& line, LogRange& range)
{
    const auto cell = [&](Field field) -> std::string_view {
        const int index = m_format.physical[static_cast<std::size_t>(QsoFields::index(field))];
        return CsvCellCodec::trimmed(CsvLineScanner::cell(data, line, index));
    };

    QsoRecord record;
    m_text.clear();
    std::array<std::uint16_t, QsoRecord::kTextSlots> ends {};
    int lost = 0;
    for (int slot = 0; slot < QsoRecord::kTextSlots; ++slot) {
        const Field field = QsoRecord::textFields()[static_cast<std::size_t>(slot)];
        lost += appendText(cell(field), QsoFields::def(field).size) ? 1 : 0;
        ends[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(m_text.size());
    }
    record.setTexts(m_text, ends);

    const std::string_view id = cell(Field::Id);
    if (!id.empty()) {
        if (const auto n = CsvCellCodec::readInteger(id))
            record.setInteger(Field::Id, *n);
    }
    // LOG_QSO_DATE as the file holds it does not count: the loading rules set it from the
    // date and the time.
    const std::string_view date = cell(Field::Date);
    std::optional<DateTime> day;
    if (!date.empty()) {
        if (m_format.utf8 && !isAscii(date)) {
            if (const auto value = CsvDateTime::parseDateTime(QStringView(fromUtf8(date))))
                day = value->dateOnly();
        } else {
            day = CsvDateTime::parseDateTimeDay(date);
        }
    }
    if (!day)
        return false;
    record.setDateTime(Field::Date, *day);
    const auto qsoDate = LoadingRules::quickQsoDate(
        day->days(), record.textUtf8(Field::Time), m_format.regional->timeSeparator);
    if (!qsoDate)
        return false;
    record.setDateTime(Field::QsoDate, *qsoDate);
    range.records.push_back(std::move(record));
    noteLost(lost, line.number, range);
    return true;
}

void LogRangeParser::slowLine(
    const char* d, qsizetype begin, qsizetype size, int lineNo, LogRange& range)
{
    Utf8Line line;
    try {
        line = utf8Line(m_format, d + begin, size, lineNo);
    } catch (const CsvError& e) {
        range.failed = true;
        range.failure = e.message();
        range.failureLine = e.line();
        return;
    }
    if (range.recordFailed)
        return;
    const NameMessages names;
    int lost = 0;
    try {
        const QString refusal
            = postThroughTable(m_format, m_columnFields, line, names, &range.records, lost);
        if (refusal.isEmpty()) {
            noteLost(lost, lineNo, range);
            return;
        }
        range.refusal = true;
    } catch (const AppError& e) {
        range.recordError = e.reason();
        if (e.line() > 0)
            lineNo = e.line();
    } catch (const std::exception& e) {
        range.recordError = QString::fromUtf8(e.what());
    }
    range.recordFailed = true;
    range.recordLine = lineNo;
    range.recordBegin = begin;
    range.recordSize = size;
}

QString LogRangeParser::refusalOf(
    const char* line, qsizetype size, int lineNo, const MessageTexts& messages) const
{
    int lost = 0;
    return postThroughTable(
        m_format, m_columnFields, utf8Line(m_format, line, size, lineNo), messages, nullptr, lost);
}
