/*
 * Precomputes, for an 8-bit code page, what each byte becomes in Unicode and UTF-8 and which byte
 * stands for each character. The conversions then only look up these tables, while pure ASCII is
 * passed through and other pages go to CodePage. The tables are filled in the constructor and not
 * changed afterwards.
 */
#include "CodePageTable.h"

#include <QStringDecoder>

#include <algorithm>

CodePageTable::CodePageTable(const CodePage& codePage)
    : m_codePage(codePage)
{
    // An invalid page leaves the single-byte flag false, so the conversions fall through to
    // CodePage.
    if (!m_codePage.isValid())
        return;
    QStringDecoder decoder(
        m_codePage.name().toLatin1().constData(), QStringConverter::Flag::Stateless);
    m_singleByte = m_codePage.isSingleByte();
    if (!m_singleByte)
        return;
    // One slot for each UTF-16 unit, with -1 for "not held". Characters from U+10000 up lie past
    // the end, which byteOf() also answers with -1.
    m_byteOf.assign(0x10000, -1);
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString ch
            = b < 0x80 ? QString(QChar(b)) : QString(decoder.decode(QByteArrayView(&byte, 1)));
        // A byte that does not decode to exactly one UTF-16 unit counts as unassigned.
        m_toUnicode[static_cast<std::size_t>(b)] = ch.size() == 1 ? ch[0].unicode() : u'\uFFFD';
        const char16_t u = m_toUnicode[static_cast<std::size_t>(b)];
        m_utf8Length[static_cast<std::size_t>(b)] = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        // ASCII is left out on purpose: byteOf('A') is -1, so callers must deal with characters
        // below 0x80 before asking.
        if (b >= 0x80 && u != u'\uFFFD' && m_byteOf[u] < 0)
            m_byteOf[u] = static_cast<std::int16_t>(b);
        ByteText& text = m_byteText[static_cast<std::size_t>(b)];
        const QByteArray utf8 = u == u'\uFFFD' ? QByteArray("?") : QString(QChar(u)).toUtf8();
        text.size = static_cast<std::uint8_t>(utf8.size());
        std::copy_n(utf8.constData(), utf8.size(), text.bytes.begin());
        text.lost = u == u'\uFFFD';
    }
}

QByteArray CodePageTable::toUtf8(const QByteArray& bytes) const
{
    if (CodePage::isAscii(bytes))
        return bytes;
    if (!m_singleByte)
        return m_codePage.decode(bytes).toUtf8();
    // Measured first, then written in place: a log of a hundred megabytes is neither grown
    // step by step nor given room it does not need.
    qsizetype size = 0;
    // This sum must agree with the writing loop, because the buffer starts uninitialized and is
    // never cut. In windows-1251 the byte 0xC0 is U+0410: two bytes are counted here, and D0 90 is
    // written below.
    for (char c : bytes)
        size += m_utf8Length[static_cast<unsigned char>(c)];
    QByteArray out(size, Qt::Uninitialized);
    char* o = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *o++ = c;
            continue;
        }
        const char32_t cp = m_toUnicode[b];
        if (cp < 0x800) {
            *o++ = static_cast<char>(0xC0 | (cp >> 6));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *o++ = static_cast<char>(0xE0 | (cp >> 12));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

QByteArray CodePageTable::fromUtf8(const QByteArray& utf8) const
{
    if (CodePage::isAscii(utf8))
        return utf8;
    if (!m_singleByte)
        return m_codePage.encode(QString::fromUtf8(utf8));
    // Never longer than the UTF-8 text: written in place, then cut to what was written.
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.constData());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            ++p;
            continue;
        }
        // Decode one UTF-8 sequence; a broken one counts as a character the page lacks.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The lead byte's marker bits are masked off. A stray continuation byte has no followers
        // to read, so it is consumed alone and becomes "?".
        char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
        ++p;
        bool ok = extra > 0;
        // Stops at the first byte that is no continuation and leaves it for the next round, so D0
        // 41 gives "?A" and the letter is not swallowed.
        for (; extra > 0 && p < end && (*p & 0xC0) == 0x80; --extra, ++p)
            cp = (cp << 6) | (*p & 0x3F);
        const int byte = ok && extra == 0 ? byteOf(cp) : -1;
        *o++ = byte >= 0 ? static_cast<char>(byte) : '?';
    }
    out.truncate(o - out.constData());
    return out;
}

QString CodePageTable::fitted(const QString& text, qsizetype maxBytes, bool* lost) const
{
    if (CodePage::isAscii(text))
        return text.size() <= maxBytes ? text : text.left(maxBytes);
    if (!m_singleByte) {
        // Encoding and decoding again shows what the page really holds; comparing the kept part
        // with the start of the original then tells whether anything changed. The flag is only
        // ever raised, so the caller must clear it first.
        const QString held = m_codePage.decode(m_codePage.encode(text));
        const QString kept = m_codePage.truncated(held, maxBytes);
        if (lost && kept != QStringView(text).left(kept.size()))
            *lost = true;
        return kept;
    }
    QString out;
    out.reserve(std::min(text.size(), maxBytes));
    // On an 8-bit page each output character is one byte, so the length of the output is its byte
    // count. With room for 3, "a", a character beyond U+FFFF and "b" give "a?b".
    for (qsizetype i = 0; i < text.size() && out.size() < maxBytes; ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80 || byteOf(c.unicode()) >= 0) {
            out.append(c);
        } else {
            // A pair of surrogates is one character the page lacks.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            out.append(u'?');
            if (lost)
                *lost = true;
        }
    }
    return out;
}
