#include "CsvFileReader.h"

#include "CodePageTable.h"
#include "CsvError.h"
#include "CsvRecordStore.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

qsizetype withoutTrailingBreaks(const char* d, qsizetype begin, qsizetype end)
{
    while (end > begin && (d[end - 1] == '\r' || d[end - 1] == '\n'))
        --end;
    return end;
}

// Past the line break at `pos` (CR LF counts as one).
qsizetype skipBreak(const char* d, qsizetype pos, qsizetype n)
{
    if (pos >= n)
        return pos;
    if (d[pos] == '\r' && pos + 1 < n && d[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

// UTF-16 length of UTF-8 text, as the line length limit counts characters.
qsizetype utf16Length(const char* d, qsizetype size)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(d[i]);
        if ((c & 0xC0) != 0x80)
            n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

} // namespace

qsizetype CsvFileReader::lineEnd(const char* d, qsizetype n, qsizetype begin)
{
    // Every quote flips the state; quote pairs flip it twice and so keep it.
    bool quoted = false;
    for (qsizetype i = begin; i < n; ++i) {
        const char c = d[i];
        if (c == '"')
            quoted = !quoted;
        else if ((c == '\r' || c == '\n') && !quoted)
            return i;
    }
    return n;
}

CsvFileReader::CsvFileReader(const CodePageTable& codePage)
    : m_codePage(codePage)
{
}

bool CsvFileReader::read(const QString& path)
{
    m_path = path;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = info.isDir() ? QStringLiteral("Is a directory") : file.errorString();
        throw CsvError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason), 0, path);
    }
    QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError || (raw.isEmpty() && file.size() > 0))
        throw CsvError(QStringLiteral("Can't read CSV file %1").arg(path), 0, path);

    // A first line that starts with the byte-order mark makes the whole file UTF-8.
    const qsizetype firstEnd = lineEnd(raw.constData(), raw.size(), 0);
    m_utf8 = firstEnd >= 4 && raw.startsWith("\xEF\xBB\xBF");
    if (m_utf8)
        m_text = raw.mid(3);
    else
        m_text = m_codePage.toUtf8(raw);
    raw = QByteArray();

    const char* d = m_text.constData();
    const qsizetype n = m_text.size();
    const qsizetype headerEnd = lineEnd(m_text.constData(), m_text.size(), 0);
    // The header obeys the length limits of every other line before it becomes a text: a
    // first line of hundreds of megabytes must not be copied, let alone quoted whole in a
    // message. Its cells are names, not values: the cell limit does not apply.
    checkLine(d, withoutTrailingBreaks(d, 0, headerEnd), 1, 0, m_path);
    m_header = QString::fromUtf8(d, withoutTrailingBreaks(d, 0, headerEnd));
    m_bodyLine = 1;
    for (qsizetype i = 0; i < headerEnd; ++i) {
        if (d[i] == '\n' || (d[i] == '\r' && !(i + 1 < headerEnd && d[i + 1] == '\n')))
            ++m_bodyLine;
    }
    m_bodyBegin = skipBreak(d, headerEnd, n);
    if (headerEnd < n)
        ++m_bodyLine;
    return true;
}

void CsvFileReader::checkLine(
    const char* line, qsizetype size, int lineNo, int separators, const QString& path)
{
    if (size > kMaxLineChars && utf16Length(line, size) > kMaxLineChars) {
        const QString start = QString::fromUtf8(line, std::min<qsizetype>(size, 160)).left(40);
        throw CsvError(QStringLiteral("CSV string is too long: %1...").arg(start), lineNo, path);
    }
    if (separators >= kMaxCells || size > kMaxLineBytes)
        throw CsvError(QStringLiteral("JvCsvData - Internal Limit of MAXCOLUMNS (%1) reached. CSV "
                                      "Data has too many columns")
                           .arg(kMaxCells),
            lineNo, path);
}

void CsvFileReader::readRecords(CsvRecordStore& into)
{
    const char* d = m_text.constData();
    const qsizetype n = m_text.size();
    std::array<std::uint16_t, kMaxCells> seps {};
    into.adoptText(m_text);
    into.reserve(n / 64 + 1, 0);

    qsizetype pos = m_bodyBegin;
    int lineNo = m_bodyLine;
    while (pos < n) {
        const qsizetype begin = pos;
        const int startLine = lineNo;
        bool quoted = false;
        int sepCount = 0;
        // Lines and cells are split in one pass: a quote pair inside quotes leaves the
        // state as it was, just as two flips do.
        for (; pos < n; ++pos) {
            const char c = d[pos];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ';') {
                if (!quoted) {
                    if (sepCount < kMaxCells && pos - begin < kMaxLineBytes)
                        seps[static_cast<std::size_t>(sepCount)]
                            = static_cast<std::uint16_t>(pos - begin);
                    ++sepCount;
                }
            } else if (c == '\r' || c == '\n') {
                if (!quoted)
                    break;
                if (c == '\n' || !(pos + 1 < n && d[pos + 1] == '\n'))
                    ++lineNo;
            }
        }
        const qsizetype end = withoutTrailingBreaks(d, begin, pos);
        if (pos < n)
            ++lineNo;
        pos = skipBreak(d, pos, n);
        if (end == begin)
            continue;

        const qsizetype size = end - begin;
        checkLine(d + begin, size, startLine, sepCount, m_path);

        // A record keeps its first 2048 bytes, cut at a character boundary; cells beyond
        // them read as empty.
        qsizetype kept = std::min<qsizetype>(size, kRecordTextSize);
        while (
            kept < size && kept > 0 && (static_cast<unsigned char>(d[begin + kept]) & 0xC0) == 0x80)
            --kept;
        int keptSeps = sepCount;
        while (keptSeps > 0 && seps[static_cast<std::size_t>(keptSeps - 1)] >= kept)
            --keptSeps;
        into.appendSlice(begin, kept, seps.data(), keptSeps);
    }
}
