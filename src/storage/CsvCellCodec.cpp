/*
 * Turns single CSV cells into typed values or record text and writes record text back as cells.
 * Reading works on views of the file's bytes and, for text, handles quotes, the length limit and
 * the code page in one pass. Writing goes from UTF-8 to code page bytes and adds quotes only where
 * the content needs them.
 */
#include "CsvCellCodec.h"

#include "CodePage.h"
#include "CodePageTable.h"
#include "CsvDateTime.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace CsvCellCodec {

namespace {

    constexpr int kRecordTextSize = 2048;

    QString fromUtf8(std::string_view s)
    {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }

} // namespace

// Strips spaces and tabs only. The result is a view into the same buffer, so it lives no longer
// than the input; a blank cell gives an empty view.
std::string_view trimmed(std::string_view s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// Accepts an optional sign and then digits to the end; an empty cell, a lone sign or any blank
// gives no value.
std::optional<qint32> readInteger(std::string_view t)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    if (i == t.size())
        return std::nullopt;
    qint64 n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        n = n * 10 + (t[i] - '0');
        // One more than the maximum is let through so that -2147483648 can be read; the same
        // digits without a minus are refused after the loop. Stopping here also keeps the 64-bit
        // sum far from overflow.
        if (n > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    n = negative ? -n : n;
    if (n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(n);
}

// Appends a cell's text as UTF-8, at most size characters of the page, and returns whether a
// character was lost. With utf8 false the page must be an 8-bit one, as only then is its byte
// table filled. The cell "a""b" in quotes gives a"b, and with size 2 it gives a".
bool appendText(
    std::string& out, std::string_view t, int size, const CodePageTable& codePage, bool utf8)
{
    const bool quotedCell = t.size() >= 2 && t.front() == '"' && t.back() == '"';
    const std::string_view s = quotedCell ? t.substr(1, t.size() - 2) : t;
    if (utf8 && !CodePage::isAscii(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())))) {
        // UTF-8 beyond ASCII: the code page's own conversion decides what it holds.
        std::string inner;
        // Doubled quotes are undone before the cut, so a pair uses up one place and not two.
        for (std::size_t i = 0; i < s.size(); ++i) {
            inner += s[i];
            if (quotedCell && s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"')
                ++i;
        }
        bool lost = false;
        const QString held = codePage.codePage().truncated(
            codePage.fitted(fromUtf8(inner), std::min(size, kRecordTextSize), &lost), size);
        const QByteArray bytes = held.toUtf8();
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return lost;
    }
    // Room for the longest outcome first, then written in place.
    const std::size_t at = out.size();
    // Three bytes for each character is the most a byte of the page can take, which also lets the
    // loop below copy three bytes every time and advance by the real size.
    out.resize(at + 3 * std::min<std::size_t>(s.size(), static_cast<std::size_t>(size)));
    char* o = out.data() + at;
    bool lost = false;
    int chars = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    for (; p < end && chars < size; ++p, ++chars) {
        const unsigned char b = *p;
        if (utf8) {
            *o++ = static_cast<char>(b);
        } else {
            const CodePageTable::ByteText& bt = codePage.byteText(b);
            o[0] = bt.bytes[0];
            o[1] = bt.bytes[1];
            o[2] = bt.bytes[2];
            o += bt.size;
            lost = lost || bt.lost;
        }
        // Inside quotes a doubled quote stands for one.
        if (quotedCell && b == '"' && p + 1 < end && p[1] == '"')
            ++p;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return lost;
}

std::optional<DateTime> readDay(std::string_view cell, bool utf8)
{
    if (cell.empty())
        return std::nullopt;
    // Bytes of an 8-bit page are one character each: no digit or separator is lost unread.
    if (!utf8
        || CodePage::isAscii(QByteArrayView(cell.data(), static_cast<qsizetype>(cell.size()))))
        return CsvDateTime::parseDateTimeDay(cell);
    // Text beyond ASCII may hold separators of several bytes, so it is decoded first; the time
    // part is then dropped.
    const auto value = CsvDateTime::parseDateTime(QStringView(fromUtf8(cell)));
    if (!value)
        return std::nullopt;
    return value->dateOnly();
}

// Writes at o without a terminator and returns the position after the last byte. The caller must
// leave room for twice the kept characters plus two, for the case where all of them are quotes.
// The size limit counts characters before quoting: a;b becomes 5 bytes, and a"b becomes 6.
char* writeText(char* o, std::string_view utf8, int size, const CodePageTable& codePage)
{
    char held[kLongestText];
    int n = 0;
    bool quote = false;
    size = std::min(size, kLongestText);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end && n < size) {
        const unsigned char c = *p;
        char byte = '?';
        if (c < 0x80) {
            byte = static_cast<char>(c);
            quote = quote || c == ';' || c == '"' || c == '\r' || c == '\n';
            ++p;
        } else {
            // The input is expected to be well-formed UTF-8, since continuation bytes are not
            // checked; only the end of the text stops a sequence early.
            const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
            ++p;
            for (int i = 0; i < extra && p < end; ++i, ++p)
                cp = (cp << 6) | (*p & 0x3F);
            // A byte found here is 0x80 or above, so it can never be one of the characters that
            // call for quotes.
            if (const int b = codePage.byteOf(cp); b >= 0)
                byte = static_cast<char>(b);
        }
        held[n++] = byte;
    }
    if (!quote)
        return std::copy_n(held, n, o);
    *o++ = '"';
    for (int i = 0; i < n; ++i) {
        *o++ = held[i];
        if (held[i] == '"')
            *o++ = '"';
    }
    *o++ = '"';
    return o;
}

} // namespace CsvCellCodec
