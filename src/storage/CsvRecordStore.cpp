/*
 * Keeps records as offsets into one shared text and one shared separator list, so that reading a
 * cell is plain arithmetic without a scan. Records are added as slices of an adopted text or
 * appended behind it. A change first brings the record to the end of both buffers and then edits
 * it there, which leaves the offsets of all other records valid. Views handed out last only until
 * the text changes.
 */
#include "CsvRecordStore.h"

#include <utility>

void CsvRecordStore::clear()
{
    m_text.clear();
    m_adoptedSize = 0;
    m_seps.clear();
    m_records.clear();
}

void CsvRecordStore::reserve(qsizetype records, qsizetype bytes)
{
    m_records.reserve(static_cast<std::size_t>(records));
    m_seps.reserve(static_cast<std::size_t>(records) * 16);
    // Zero bytes leaves the text alone: reserving on a text still shared with the caller would
    // copy it.
    if (bytes > 0)
        m_text.reserve(bytes);
}

void CsvRecordStore::adoptText(QByteArray text)
{
    // Old records go first, since their offsets mean nothing in the new text.
    clear();
    m_text = std::move(text);
    m_adoptedSize = m_text.size();
}

void CsvRecordStore::appendSlice(
    qsizetype begin, qsizetype size, const std::uint16_t* separators, int count)
{
    // The separators' start is the list's size before they are added. Their offsets count from the
    // start of the record, so moving a record does not alter them.
    m_records.push_back(Record { begin, static_cast<std::uint32_t>(m_seps.size()),
        static_cast<std::uint16_t>(size), static_cast<std::uint16_t>(count) });
    m_seps.insert(m_seps.end(), separators, separators + count);
}

int CsvRecordStore::appendLine(std::string_view text, const std::uint16_t* separators, int count)
{
    const qsizetype begin = m_text.size();
    m_text.append(text.data(), static_cast<qsizetype>(text.size()));
    appendSlice(begin, static_cast<qsizetype>(text.size()), separators, count);
    return this->count() - 1;
}

int CsvRecordStore::appendEmpty(int cells)
{
    const qsizetype begin = m_text.size();
    const auto sepBegin = static_cast<std::uint32_t>(m_seps.size());
    // Three cells give the text ";;" with separators at 0 and 1. One cell or none gives an empty
    // text, which still reads as one empty cell.
    for (int i = 1; i < cells; ++i) {
        m_seps.push_back(static_cast<std::uint16_t>(i - 1));
        m_text.append(kSeparator);
    }
    const int seps = cells > 0 ? cells - 1 : 0;
    m_records.push_back(Record {
        begin, sepBegin, static_cast<std::uint16_t>(seps), static_cast<std::uint16_t>(seps) });
    return count() - 1;
}

std::string_view CsvRecordStore::line(int record) const
{
    const Record& r = m_records[static_cast<std::size_t>(record)];
    return std::string_view(m_text.constData() + r.begin, r.size);
}

int CsvRecordStore::cellCount(int record) const
{
    return static_cast<int>(m_records[static_cast<std::size_t>(record)].sepCount) + 1;
}

int CsvRecordStore::lineOf(int record) const
{
    const Record& r = m_records[static_cast<std::size_t>(record)];
    // A record that was changed has moved past the end of the adopted text.
    if (r.begin >= m_adoptedSize)
        return 0;
    const char* d = m_text.constData();
    int line = 1;
    for (qsizetype i = 0; i < r.begin; ++i) {
        if (d[i] == '\n' || (d[i] == '\r' && !(i + 1 < r.begin && d[i + 1] == '\n')))
            ++line;
    }
    return line;
}

std::string_view CsvRecordStore::cell(int record, int index) const
{
    const Record& r = m_records[static_cast<std::size_t>(record)];
    if (index < 0 || index > r.sepCount)
        return {};
    const std::uint16_t* seps = m_seps.data() + r.sepBegin;
    // A cell runs from behind the separator before it to the next one, or to the end of the
    // record. In "ab;c", with a separator at 2, cell 1 spans 3 to 4.
    const int start = index == 0 ? 0 : seps[index - 1] + 1;
    const int end = index < r.sepCount ? seps[index] : r.size;
    return std::string_view(m_text.constData() + r.begin + start, end - start);
}

void CsvRecordStore::moveToEnd(Record& r)
{
    // Both parts must be last, because setCell() appends to both buffers. Further changes to the
    // same record then find it in place and copy nothing.
    const bool textAtEnd = r.begin + static_cast<qsizetype>(r.size) == m_text.size();
    const bool sepsAtEnd = r.sepBegin + r.sepCount == m_seps.size();
    if (textAtEnd && sepsAtEnd)
        return;
    // The old bytes stay behind unused; records are rarely changed after they were read.
    const QByteArray copy(m_text.constData() + r.begin, r.size);
    r.begin = m_text.size();
    m_text.append(copy);
    // Copied out first, as a vector cannot insert a range of its own elements.
    const std::vector<std::uint16_t> seps(
        m_seps.begin() + r.sepBegin, m_seps.begin() + r.sepBegin + r.sepCount);
    r.sepBegin = static_cast<std::uint32_t>(m_seps.size());
    m_seps.insert(m_seps.end(), seps.begin(), seps.end());
}

void CsvRecordStore::setCell(int record, int index, std::string_view bytes)
{
    Record& r = m_records[static_cast<std::size_t>(record)];
    moveToEnd(r);
    // Setting cell 2 of "a" first makes it "a;;" with separators at 1 and 2.
    while (r.sepCount < index) {
        m_text.append(kSeparator);
        m_seps.push_back(r.size);
        ++r.size;
        ++r.sepCount;
    }
    // Taken only after the loop, whose push_back may move the list.
    std::uint16_t* seps = m_seps.data() + r.sepBegin;
    const int start = index == 0 ? 0 : seps[index - 1] + 1;
    const int end = index < r.sepCount ? seps[index] : r.size;
    m_text.replace(r.begin + start, end - start,
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const auto delta
        = static_cast<std::int64_t>(bytes.size()) - static_cast<std::int64_t>(end - start);
    // Separators from the changed cell on shift by the difference in length. Putting "xyz" into
    // cell 1 of "ab;c;d" moves the second separator from 4 to 6 and the size from 6 to 8.
    for (int i = index; i < r.sepCount; ++i)
        seps[i] = static_cast<std::uint16_t>(seps[i] + delta);
    r.size = static_cast<std::uint16_t>(r.size + delta);
}
