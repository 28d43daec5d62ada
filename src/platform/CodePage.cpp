#include "CodePage.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Counted from every thread that converts (a long log is read on several).
std::atomic<qint64> openedConverters = 0;

QStringEncoder openEncoder(const QString& name)
{
    ++openedConverters;
    return QStringEncoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
}

QStringDecoder openDecoder(const QString& name)
{
    ++openedConverters;
    return QStringDecoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
}

std::unique_ptr<CodePage>& systemCodePage()
{
    static std::unique_ptr<CodePage> page;
    return page;
}

} // namespace

bool CodePage::isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool CodePage::isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: whole files pass through here.
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    }
    return true;
}

bool CodePage::isSingleByte(const QString& name)
{
    const QByteArray latin = name.toLatin1();
    QStringDecoder decoder(latin.constData(), QStringConverter::Flag::Stateless);
    QStringEncoder encoder(latin.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || !encoder.isValid())
        return false;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString ch = decoder.decode(QByteArrayView(&byte, 1));
        // Every byte is one character on its own; printable ASCII and the line ends stay as
        // they are (some IBM pages trade a few other control characters among themselves).
        const bool keptAsIs = (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\r' || b == '\n';
        if (ch.size() != 1 || (keptAsIs && ch[0].unicode() != b))
            return false;
        // A byte the page leaves unassigned reads as the replacement character.
        if (ch[0] != QChar::ReplacementCharacter
            && QByteArray(encoder.encode(ch)) != QByteArray(1, byte))
            return false;
        // No byte joins the byte after it into one character, as a lead byte would.
        for (const char trail : { '\x41', '\xA1' }) {
            const char pair[2] = { byte, trail };
            if (QString(decoder.decode(QByteArrayView(pair, 2))).size() != 2)
                return false;
        }
    }
    return true;
}

CodePage::CodePage(const QString& name)
    : m_name(name)
{
    QStringEncoder probe(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    m_valid = probe.isValid();
    m_singleByte = m_valid && isSingleByte(name);
}

QByteArray CodePage::encode(QStringView text) const
{
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder encoder = openEncoder(m_name);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError() && !bytes.contains('\x1A'))
        return bytes;
    // A character the code page lacks is written as "?", as the system's own conversion writes
    // it, not as the converter's substitute, a control character that contest robots refuse.
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                               : 1;
        const QStringView character = text.mid(i, length);
        // Told by what comes out: the converter's error mark stays set after the first one.
        const QByteArray one = encoder.encode(character);
        const bool substituted = one == "\x1A" && character != u"\x1A";
        if (one.isEmpty() || substituted)
            out += '?';
        else
            out += one;
        i += length;
    }
    return out;
}

QString CodePage::decode(const QByteArray& bytes) const
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder = openDecoder(m_name);
    return decoder.decode(bytes);
}

bool CodePage::canEncode(QStringView text) const { return isAscii(text) || roundTrips(text); }

bool CodePage::roundTrips(QStringView text) const
{
    // A text the code page holds comes back unchanged; a character it lacks comes back as
    // "?" or as a look-alike.
    QStringEncoder encoder = openEncoder(m_name);
    const QByteArray bytes = encoder.encode(text);
    return !encoder.hasError() && decode(bytes) == text;
}

QString CodePage::unencodable(QStringView text) const
{
    QString missing;
    if (isAscii(text) || roundTrips(text))
        return missing;
    // Only a text that lacks something is looked at character by character, with one
    // converter for the whole text.
    QStringEncoder encoder = openEncoder(m_name);
    QStringDecoder decoder = openDecoder(m_name);
    QSet<QString> seen;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len).toString();
        i += len;
        if ((ch.size() == 1 && ch[0].unicode() < 0x80) || seen.contains(ch))
            continue;
        seen.insert(ch);
        if (QString(decoder.decode(encoder.encode(ch))) != ch)
            missing += ch;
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

qint64 CodePage::convertersOpened() { return openedConverters; }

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
