#pragma once

#include "CodePage.h"

#include <QString>

// What the tests' readers and writers written from the file format make of a text: the text as
// the code page holds it, each character it lacks (a pair of surrogates being one) as "?", cut
// to `size` characters of the page.
namespace ReferenceText {

inline QString held(const QString& text, int size, const CodePage& page, bool* lost = nullptr)
{
    QString out;
    for (qsizetype i = 0; i < text.size() && out.size() < size; ++i) {
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        const QString character = text.mid(i, length);
        if (page.canEncode(character)) {
            out += character;
        } else {
            out += u'?';
            if (lost)
                *lost = true;
        }
        i += length - 1;
    }
    return out;
}

} // namespace ReferenceText
