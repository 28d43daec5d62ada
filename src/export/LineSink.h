#pragma once

#include "ByteSink.h"

#include <QStringView>

#include <string>
#include <string_view>
#include <unordered_map>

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
    // The code page's bytes of one character, asked of the code page once per character.
    const std::string& encoded(std::string_view utf8Character);
    void encodeLine();

    ByteSink& m_sink;
    const CodePage& m_codePage;
    bool m_singleByte = false;
    std::string m_buffer;
    std::size_t m_lineStart = 0;
    std::unordered_map<std::string, std::string> m_characters;
};
