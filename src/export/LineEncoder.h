#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

class CodePage;

// Ends text lines built in UTF-8: the line is turned into the bytes of the code page in place
// and CR LF is put after it. Plain ASCII lines stay as they are. One encoder serves one thread:
// it remembers the bytes of each character it has met.
class LineEncoder
{
public:
    explicit LineEncoder(const CodePage& codePage);

    // The line is what `buffer` holds from `lineStart` on.
    void endLine(std::string& buffer, std::size_t lineStart);

private:
    // The code page's bytes of one character, asked of the code page once per character.
    const std::string& encoded(std::string_view utf8Character);

    const CodePage& m_codePage;
    bool m_singleByte = false;
    std::unordered_map<std::string, std::string> m_characters;
};
