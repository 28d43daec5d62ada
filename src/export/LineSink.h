#pragma once

#include "ByteSink.h"

#include <QStringView>

class CodePage;

// Text lines into a byte sink: each line encoded in the code page and ended with CR LF, the
// last one too, as every file the program writes.
class LineSink
{
public:
    LineSink(ByteSink& sink, const CodePage& codePage)
        : m_sink(sink)
        , m_codePage(codePage)
    {
    }

    void writeLine(QStringView line);

private:
    ByteSink& m_sink;
    const CodePage& m_codePage;
};
