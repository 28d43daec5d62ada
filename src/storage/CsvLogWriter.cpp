#include "CsvLogWriter.h"

#include "ByteSink.h"
#include "CodePageTable.h"

namespace {

constexpr qsizetype kChunkSize = 1 << 18;

} // namespace

CsvLogWriter::CsvLogWriter(const CodePageTable& codePage, ByteSink& sink)
    : m_codePage(codePage)
    , m_sink(sink)
{
    m_chunk.reserve(kChunkSize + 4096);
}

void CsvLogWriter::writeLine(QByteArrayView utf8)
{
    m_chunk.append(utf8);
    m_chunk.append("\r\n");
    // Chunks end at line ends, so no character is split between two conversions.
    if (m_chunk.size() >= kChunkSize)
        flush();
}

void CsvLogWriter::finish() { flush(); }

void CsvLogWriter::flush()
{
    if (m_chunk.isEmpty())
        return;
    m_sink.write(m_codePage.fromUtf8(m_chunk));
    // Emptied, not freed: a fresh block for every chunk costs a page fault per page.
    m_chunk.resize(0);
}
