#include "LineEncoder.h"

#include "CodePage.h"
#include "Utf8Text.h"

LineEncoder::LineEncoder(const CodePage& codePage)
    : m_codePage(codePage)
    , m_singleByte(codePage.isSingleByte())
{
}

const std::string& LineEncoder::encoded(std::string_view utf8Character)
{
    const std::string key(utf8Character);
    const auto found = m_characters.find(key);
    if (found != m_characters.end())
        return found->second;
    const QByteArray bytes = m_codePage.encode(
        QString::fromUtf8(utf8Character.data(), static_cast<qsizetype>(utf8Character.size())));
    return m_characters.emplace(key, bytes.toStdString()).first->second;
}

void LineEncoder::endLine(std::string& buffer, std::size_t lineStart)
{
    const std::string_view text = std::string_view(buffer).substr(lineStart);
    if (!Utf8Text::isAscii(text)) {
        std::string out;
        if (!m_singleByte) {
            // A page of several bytes per character may carry a state along the line: the
            // line is encoded whole.
            out = m_codePage
                      .encode(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
                      .toStdString();
        } else {
            // One byte per character, whatever the neighbours: each character is looked up
            // once.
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
        buffer.resize(lineStart);
        buffer += out;
    }
    buffer += "\r\n";
}
