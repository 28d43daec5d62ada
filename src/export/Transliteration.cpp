#include "Transliteration.h"

#include <array>

namespace {

// Small letters а..я (U+0430..U+044F) in order; capitals are U+0410..U+042F.
constexpr std::array<const char*, 32> kRussian
    = { "a", "b", "v", "g", "d", "e", "zh", "z", "i", "i", "k", "l", "m", "n", "o", "p", "r", "s",
          "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "ie", "y", "", "e", "iu", "ia" };

// Small letters ѐ..џ (U+0450..U+045F); capitals are U+0400..U+040F.
constexpr std::array<const char*, 16> kOtherCyrillic
    = { "e", "e", "d", "g", "ie", "dz", "i", "i", "j", "lj", "nj", "c", "k", "i", "u", "dz" };

// The Latin form of a small Cyrillic letter, or nullptr when the character is not one.
const char* cyrillicSmall(char16_t small)
{
    if (small >= 0x0430 && small <= 0x044F)
        return kRussian[small - 0x0430];
    if (small >= 0x0450 && small <= 0x045F)
        return kOtherCyrillic[small - 0x0450];
    if (small == 0x0491) // ґ
        return "g";
    return nullptr;
}

// The small letter of a Cyrillic capital, or 0 when the character is none.
char16_t cyrillicCapitalToSmall(char16_t c)
{
    if (c >= 0x0410 && c <= 0x042F)
        return char16_t(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F)
        return char16_t(c + 0x50);
    if (c == 0x0490) // Ґ
        return 0x0491;
    return 0;
}

// Letters and signs that have no decomposition into a base letter and marks.
const char* special(char16_t c)
{
    switch (c) {
    case 0x00DF:
        return "ss"; // ß
    case 0x00C6:
        return "AE";
    case 0x00E6:
        return "ae";
    case 0x0152:
        return "OE";
    case 0x0153:
        return "oe";
    case 0x00D8:
        return "O";
    case 0x00F8:
        return "o";
    case 0x0141:
        return "L";
    case 0x0142:
        return "l";
    case 0x0110:
    case 0x00D0:
        return "D";
    case 0x0111:
    case 0x00F0:
        return "d";
    case 0x00DE:
        return "TH";
    case 0x00FE:
        return "th";
    case 0x0126:
        return "H";
    case 0x0127:
        return "h";
    case 0x0131:
        return "i";
    case 0x00A0:
    case 0x2007:
    case 0x202F:
        return " ";
    case 0x00AB:
    case 0x00BB:
    case 0x201C:
    case 0x201D:
    case 0x201E:
        return "\"";
    case 0x2018:
    case 0x2019:
    case 0x201A:
        return "'";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return "-";
    case 0x2116:
        return "No"; // №
    default:
        return nullptr;
    }
}

bool isSmallLetter(QChar c) { return c.isLetter() && c.isLower(); }

void appendCapital(QString& out, const char* latin, QStringView text, qsizetype at)
{
    const QString small = QString::fromLatin1(latin);
    if (small.size() <= 1) {
        out += small.toUpper();
        return;
    }
    // "Zhukov" and "ZHUKOV": the letters after the first follow the case of the word.
    const bool nextSmall = at + 1 < text.size() && isSmallLetter(text[at + 1]);
    const bool previousSmall = at > 0 && isSmallLetter(text[at - 1]);
    if (nextSmall || previousSmall)
        out += small[0].toUpper() + small.mid(1);
    else
        out += small.toUpper();
}

// The ASCII letters of a Latin letter with accents (é -> e, Ǆ -> DZ), or empty when it has none.
QString withoutMarks(QChar c)
{
    QString out;
    for (QChar part : QString(c).normalized(QString::NormalizationForm_KD)) {
        if (part.unicode() < 0x80)
            out += part;
        else if (part.category() != QChar::Mark_NonSpacing)
            return {};
    }
    return out;
}

} // namespace

namespace Transliteration {

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

QString toAscii(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out += QChar(c);
        } else if (const char* latin = cyrillicSmall(c)) {
            out += QLatin1String(latin);
        } else if (const char16_t small = cyrillicCapitalToSmall(c)) {
            appendCapital(out, cyrillicSmall(small), text, i);
        } else if (const char* plain = special(c)) {
            out += QLatin1String(plain);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += u'?';
            ++i;
        } else if (const QString base = withoutMarks(QChar(c)); !base.isEmpty()) {
            out += base;
        } else {
            out += u'?';
        }
    }
    return out;
}

} // namespace Transliteration
