/*
 * Splits a stream of ADIF bytes into records, keeping just the unread part in a buffer. next()
 * gathers what step() finds, field by field, until a record ends; fill() brings bytes in, and
 * skip() passes over them while counting lines, so that position and line number stay together. A
 * damaged field leaves a fault in its record and reading goes on behind it, so one bad record does
 * not cost the rest of the file.
 */
#include "AdifReader.h"

#include "AppError.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace {

// Bytes read from the device at a time.
constexpr qsizetype kChunk = qsizetype(1) << 16;
// The longest tag read as one: a name, a length and a type letter fit in far less. A "<" with
// no ">" within this many bytes is text, not a tag.
constexpr qsizetype kMaxTag = 128;
// A length of more digits than this is larger than any value the reader takes.
constexpr int kMaxLengthDigits = 12;

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Fields only a header holds; found in the first record when a file has no <EOH>.
bool isHeaderField(const QByteArray& name)
{
    static const std::array<QByteArrayView, 4> names
        = { "ADIF_VER", "PROGRAMID", "PROGRAMVERSION", "CREATED_TIMESTAMP" };
    return std::find(names.begin(), names.end(), QByteArrayView(name)) != names.end()
        || name.startsWith("USERDEF");
}

// Keeps the first fault; later ones in the same record are dropped.
void setFault(AdifRecord& record, AdifProblem::Kind kind, int line, const QString& tag = {})
{
    if (!record.fault)
        record.fault = AdifProblem { kind, line, tag };
}

} // namespace

// Gives the first field of that name if it occurs twice. The pointer leads into the record, so it
// must not outlive it; an empty value still gives a pointer, not null.
const QByteArray* AdifRecord::value(std::string_view name) const
{
    const QByteArrayView wanted(name.data(), static_cast<qsizetype>(name.size()));
    for (const AdifField& field : fields) {
        if (QByteArrayView(field.name) == wanted)
            return &field.value;
    }
    return nullptr;
}

AdifReader::AdifReader(QIODevice& device)
    : m_device(device)
{
}

// Makes at least n unread bytes available, or returns false when the device ends sooner, with what
// is left still in the buffer. It may move the unread bytes to the front, so views into the buffer
// from before the call must not be used after it.
bool AdifReader::fill(qsizetype n)
{
    while (m_buffer.size() - m_pos < n && !m_atEnd) {
        if (m_pos > 0) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        const qsizetype old = m_buffer.size();
        const qsizetype want = std::max(kChunk, n - old);
        m_buffer.resize(old + want);
        const qint64 got = m_device.read(m_buffer.data() + old, want);
        if (got < 0)
            throw AppError(m_device.errorString());
        m_buffer.resize(old + static_cast<qsizetype>(got));
        // A read of zero bytes counts as the end for good; the device is not asked again.
        if (got == 0)
            m_atEnd = true;
    }
    return m_buffer.size() - m_pos >= n;
}

// n must not exceed the unread bytes in the buffer. CR LF counts as one line, as only the LF is
// counted.
void AdifReader::skip(qsizetype n)
{
    const char* from = m_buffer.constData() + m_pos;
    m_line += static_cast<int>(std::count(from, from + n, '\n'));
    m_pos += n;
}

// Passes over any number of bytes chunk by chunk, without holding them all in memory. Returns
// false when the file ends first.
bool AdifReader::skipAcross(qint64 n)
{
    while (n > 0) {
        if (m_buffer.size() == m_pos && !fill(1))
            return false;
        const qsizetype take = static_cast<qsizetype>(std::min<qint64>(n, m_buffer.size() - m_pos));
        skip(take);
        n -= take;
    }
    return true;
}

void AdifReader::addProblem(const AdifProblem& problem)
{
    if (static_cast<int>(m_problems.size()) < kMaxProblems)
        m_problems.push_back(problem);
}

// Looks at the beginning once: a UTF-8 byte order mark is dropped, but leading blanks are only
// looked past, so that their line ends are still counted later.
void AdifReader::start()
{
    m_started = true;
    fill(64);
    if (m_buffer.size() - m_pos >= 3
        && std::memcmp(m_buffer.constData() + m_pos, "\xEF\xBB\xBF", 3) == 0)
        m_pos += 3;
    qsizetype at = m_pos;
    while (at < m_buffer.size() && isSpace(m_buffer[at]))
        ++at;
    const QByteArrayView rest = QByteArrayView(m_buffer).sliced(at);
    if (rest.size() >= 5
        && QByteArrayView(rest.first(5)).compare("<?xml", Qt::CaseInsensitive) == 0) {
        m_xml = true;
        addProblem({ AdifProblem::Kind::Xml, 1, {} });
    }
}

// Reads on to the next complete field or mark. The field is left in m_field for the caller to
// take, and m_tagLine holds the line of the last tag.
AdifReader::Step AdifReader::step(AdifRecord& record)
{
    for (;;) {
        // To the next "<".
        for (;;) {
            const qsizetype open = m_buffer.indexOf('<', m_pos);
            if (open >= 0) {
                skip(open - m_pos);
                break;
            }
            skip(m_buffer.size() - m_pos);
            if (!fill(1))
                return Step::End;
        }
        // A tag may lie across two chunks. This has to come before the window is taken, since
        // filling can move the buffer.
        fill(kMaxTag);
        const QByteArrayView window
            = QByteArrayView(m_buffer).sliced(m_pos, std::min(kMaxTag, m_buffer.size() - m_pos));
        const qsizetype close = window.indexOf('>');
        qsizetype nameEnd = 1;
        while (nameEnd < window.size() && isNameCharacter(window[nameEnd]))
            ++nameEnd;
        // With a ">" found, the name ends at or before it, so window[nameEnd] is in range. "<"
        // followed by a blank fails here, and skipping that one byte keeps a real tag right behind
        // it from being lost.
        if (close < 0 || nameEnd == 1 || (window[nameEnd] != ':' && window[nameEnd] != '>')) {
            // Header text or a stray "<": not a tag.
            skip(1);
            continue;
        }
        const QByteArrayView body = window.sliced(1, close - 1);
        QByteArray name = body.first(nameEnd - 1).toByteArray();
        std::transform(name.begin(), name.end(), name.begin(), upper);
        const QString tag = QString::fromLatin1(window.first(close + 1));
        m_tagLine = m_line;
        skip(close + 1);
        if (name == "EOR")
            return Step::EndOfRecord;
        if (name == "EOH")
            return Step::EndOfHeader;
        if (record.fields.empty() && record.line == 0)
            record.line = m_tagLine;

        // The length: digits up to the next ":" or the end of the tag.
        QByteArrayView length = body.sliced(name.size());
        if (!length.isEmpty())
            length = length.sliced(1);
        // Cuts off a type letter: "<QSO_DATE:8:D>" leaves "8".
        if (const qsizetype colon = length.indexOf(':'); colon >= 0)
            length = length.first(colon);
        const bool digits = !length.isEmpty() && length.size() <= kMaxLengthDigits
            && std::all_of(
                length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            setFault(record, AdifProblem::Kind::NoLength, m_tagLine, tag);
            continue;
        }
        // The digits are still a view into the buffer, so they are turned into a number before
        // anything below fills it again.
        const qint64 n = length.toLongLong();
        // The value is passed over by its length and not searched, so a "<" inside it is not read
        // as a tag.
        if (n > kMaxValueBytes) {
            setFault(record, AdifProblem::Kind::ValueTooLong, m_tagLine, tag);
            if (!skipAcross(n))
                return Step::End;
            continue;
        }
        const qsizetype size = static_cast<qsizetype>(n);
        if (!fill(size)) {
            setFault(record, AdifProblem::Kind::EndInValue, m_tagLine, tag);
            skip(m_buffer.size() - m_pos);
            return Step::End;
        }
        if (static_cast<int>(record.fields.size()) >= kMaxFields) {
            setFault(record, AdifProblem::Kind::TooManyFields, m_tagLine, tag);
            skip(size);
            continue;
        }
        m_field.name = std::move(name);
        m_field.value = m_buffer.mid(m_pos, size);
        m_field.line = m_tagLine;
        skip(size);
        return Step::Field;
    }
}

// For a file without <EOH>: moves header fields out of the first record, which then starts at the
// line of its first data field. Later records are left alone.
void AdifReader::takeHeaderFields(AdifRecord& record)
{
    if (m_headerDone)
        return;
    m_headerDone = true;
    auto firstData = std::stable_partition(record.fields.begin(), record.fields.end(),
        [](const AdifField& field) { return isHeaderField(field.name); });
    std::move(record.fields.begin(), firstData, std::back_inserter(m_header));
    record.fields.erase(record.fields.begin(), firstData);
    if (!record.fields.empty())
        record.line = record.fields.front().line;
}

std::optional<AdifRecord> AdifReader::next()
{
    if (!m_started)
        start();
    if (m_xml)
        return std::nullopt;
    AdifRecord record;
    for (;;) {
        switch (step(record)) {
        case Step::Field:
            record.fields.push_back(std::move(m_field));
            break;
        case Step::EndOfHeader:
            if (!m_headerDone) {
                // What came before it was the header; a fault there spoils no record.
                m_header = std::move(record.fields);
                m_headerDone = true;
                record = AdifRecord();
            } else {
                addProblem(
                    { AdifProblem::Kind::LateHeaderEnd, m_tagLine, QStringLiteral("<EOH>") });
            }
            break;
        case Step::EndOfRecord:
            takeHeaderFields(record);
            // An <EOR> with no data before it gives no record. The reset also clears the line,
            // which header fields may have set.
            if (record.fields.empty() && !record.fault) {
                record = AdifRecord();
                break;
            }
            return record;
        // Fields left at the end of the file come out as a record marked as lacking its <EOR>,
        // unless a fault such as a cut-off value is already set. The call after that finds nothing
        // and ends the reading.
        case Step::End:
            takeHeaderFields(record);
            if (record.fields.empty() && !record.fault)
                return std::nullopt;
            setFault(record, AdifProblem::Kind::NoEndOfRecord, record.line);
            return record;
        }
    }
}
