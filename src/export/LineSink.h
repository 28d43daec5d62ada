#pragma once

#include "ByteSink.h"
#include "LineEncoder.h"

#include <QStringView>

#include <string>

class CodePage;

// Text lines into a byte sink: each line encoded in the code page and ended with CR LF, the
// last one too, as every file the program writes. A line is built in UTF-8 straight from the
// records' texts and encoded when it ends; the bytes go to the sink in large blocks, so a
// long log costs a few writes, not one per line. finish() hands over what is left.
class LineSink
{
public:
    LineSink(ByteSink& sink, const CodePage& codePage);

    void writeLine(QStringView line);

    // The line being built, as UTF-8: append to it, then endLine().
    std::string& line() { return m_buffer; }
    void endLine();

    // Hands every ended line to the sink.
    void finish();

private:
    ByteSink& m_sink;
    LineEncoder m_encoder;
    std::string m_buffer;
    std::size_t m_lineStart = 0;
};
