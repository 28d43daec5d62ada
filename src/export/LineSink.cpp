#include "LineSink.h"

#include "CodePage.h"
#include "Utf8Text.h"

namespace {

constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

} // namespace

LineSink::LineSink(ByteSink& sink, const CodePage& codePage)
    : m_sink(sink)
    , m_codePage(codePage)
    , m_singleByte(codePage.isSingleByte())
{
    m_buffer.reserve(kBlockBytes + 4096);
}

void LineSink::writeLine(QStringView line)
{
    const QByteArray utf8 = line.toUtf8();
    m_buffer.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    endLine();
}

const std::string& LineSink::encoded(std::string_view utf8Character)
{
    const std::string key(utf8Character);
    const auto found = m_characters.find(key);
    if (found != m_characters.end())
        return found->second;
    const QByteArray bytes = m_codePage.encode(
        QString::fromUtf8(utf8Character.data(), static_cast<qsizetype>(utf8Character.size())));
    return m_characters.emplace(key, bytes.toStdString()).first->second;
}

void LineSink::encodeLine()
{
    const std::string_view text = std::string_view(m_buffer).substr(m_lineStart);
    if (Utf8Text::isAscii(text))
        return;
    std::string out;
    if (!m_singleByte) {
        // A page of several bytes per character may carry a state along the line: the line is
        // encoded whole.
        out = m_codePage.encode(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
                  .toStdString();
    } else {
        // One byte per character, whatever the neighbours: each character is looked up once.
        out.reserve(text.size());
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t length = Utf8Text::sequenceLength(text, i);
            if (static_cast<unsigned char>(text[i]) < 0x80)
                out += text[i];
            else
                out += encoded(text.substr(i, length));
            i += length;
        }
    }
    m_buffer.resize(m_lineStart);
    m_buffer += out;
}

void LineSink::endLine()
{
    encodeLine();
    m_buffer += "\r\n";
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
