#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

std::unique_ptr<CodePage>& systemCodePage()
{
    static std::unique_ptr<CodePage> page;
    return page;
}

} // namespace

CodePage::CodePage(const QString& name)
    : m_name(name)
{
    QStringEncoder probe(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    m_valid = probe.isValid();
    if (m_valid) {
        const auto lower = name.toLower();
        m_singleByte
            = !(lower.startsWith(u"utf") || lower.contains(u"gb") || lower.contains(u"big5")
                || lower.contains(u"shift") || lower.contains(u"euc") || lower.contains(u"932")
                || lower.contains(u"936") || lower.contains(u"949") || lower.contains(u"950"));
    }
}

QByteArray CodePage::encode(QStringView text) const
{
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder encoder(m_name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString CodePage::decode(const QByteArray& bytes) const
{
    bool ascii = true;
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(m_name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool CodePage::canEncode(QStringView text) const { return unencodable(text).isEmpty(); }

QString CodePage::unencodable(QStringView text) const
{
    QString missing;
    if (isAscii(text))
        return missing;
    // A character round-trips through the code page exactly when the code page has it.
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView ch = text.mid(i, len);
        if (ch.size() == 1 && ch[0].unicode() < 0x80) {
            i += len;
            continue;
        }
        QStringEncoder encoder(m_name.toLatin1().constData(), QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(ch);
        const bool ok = !encoder.hasError() && decode(bytes) == ch && !(bytes == "?" && ch != u"?");
        if (!ok && !missing.contains(ch))
            missing += ch;
        i += len;
    }
    return missing;
}

qsizetype CodePage::byteLength(QStringView text) const
{
    if (m_singleByte || isAscii(text)) {
        qsizetype n = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
                ++n;
        }
        return n;
    }
    return encode(text).size();
}

QString CodePage::truncated(const QString& text, qsizetype maxBytes) const
{
    if (text.size() <= maxBytes && (m_singleByte || isAscii(text)))
        return text;
    if (byteLength(text) <= maxBytes)
        return text;
    // Cut at character boundaries until the text fits.
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < text.size()) {
        const qsizetype len = (text[end].isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
        const qsizetype chBytes = m_singleByte ? 1 : encode(QStringView(text).mid(end, len)).size();
        if (bytes + chBytes > maxBytes)
            break;
        bytes += chBytes;
        end += len;
    }
    return text.left(end);
}

const CodePage& CodePage::system()
{
    auto& page = systemCodePage();
    if (!page)
        page = std::make_unique<CodePage>();
    return *page;
}

void CodePage::setSystem(const QString& name)
{
    // Changed in place: tables and editors keep a reference to the program's code page.
    CodePage page(name);
    if (!page.isValid())
        return;
    auto& current = systemCodePage();
    if (!current)
        current = std::make_unique<CodePage>(page);
    else
        *current = page;
}
