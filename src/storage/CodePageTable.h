#pragma once

#include "CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Whole-file conversions between a code page and UTF-8, fast enough for logs of a million
// lines: an 8-bit code page is turned into two lookup tables once, instead of running a
// converter for every value. Other code pages go through CodePage as they are.
class CodePageTable
{
public:
    explicit CodePageTable(const CodePage& codePage);

    const CodePage& codePage() const { return m_codePage; }
    bool isSingleByte() const { return m_singleByte; }

    // Bytes of the code page to UTF-8.
    QByteArray toUtf8(const QByteArray& bytes) const;
    // UTF-8 to bytes of the code page; a character the code page lacks becomes "?".
    QByteArray fromUtf8(const QByteArray& utf8) const;
    // The text as the code page holds it (characters it lacks become "?"), cut to maxBytes
    // bytes of the code page.
    // `lost` is set when a character of the kept part had to become "?".
    QString fitted(const QString& text, qsizetype maxBytes, bool* lost = nullptr) const;

    // A byte of an 8-bit page as a record's text holds it: its character in UTF-8, or "?" for
    // a byte the page leaves unassigned (a lost character).
    struct ByteText
    {
        std::array<char, 3> bytes {};
        std::uint8_t size = 0;
        bool lost = false;
    };
    const ByteText& byteText(unsigned char byte) const { return m_byteText[byte]; }

    // The byte of a character of an 8-bit page beyond ASCII; -1 when the page lacks it.
    int byteOf(char32_t character) const
    {
        return character < m_byteOf.size() ? m_byteOf[character] : -1;
    }

private:
    CodePage m_codePage;
    bool m_singleByte = false;
    std::array<char16_t, 256> m_toUnicode {};
    // Bytes each byte of the page takes in UTF-8.
    std::array<unsigned char, 256> m_utf8Length {};
    std::array<ByteText, 256> m_byteText {};
    // By character below U+10000; the first byte of a character wins, as when the page
    // converts a text.
    std::vector<std::int16_t> m_byteOf;
};
