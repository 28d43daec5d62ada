/*
 * Gathers encoded lines in one buffer and passes it on when it is full or finish() is called.
 */
#include "LineSink.h"

namespace {

constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

} // namespace

LineSink::LineSink(ByteSink& sink, const CodePage& codePage)
    : m_sink(sink)
    , m_encoder(codePage)
{
    // The extra room lets a line cross the limit without the buffer being moved.
    m_buffer.reserve(kBlockBytes + 4096);
}

void LineSink::writeLine(QStringView line)
{
    const QByteArray utf8 = line.toUtf8();
    m_buffer.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    endLine();
}

void LineSink::endLine()
{
    m_encoder.endLine(m_buffer, m_lineStart);
    // Marks where unencoded text begins; left behind, it would have ended lines encoded twice.
    m_lineStart = m_buffer.size();
    if (m_buffer.size() >= kBlockBytes) {
        m_sink.write(QByteArrayView(m_buffer.data(), static_cast<qsizetype>(m_buffer.size())));
        m_buffer.clear();
        m_lineStart = 0;
    }
}

void LineSink::finish()
{
    if (!m_buffer.empty())
        m_sink.write(QByteArrayView(m_buffer.data(), static_cast<qsizetype>(m_buffer.size())));
    m_buffer.clear();
    m_lineStart = 0;
}
