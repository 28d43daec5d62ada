#pragma once

#include <cctype>
#include <string>
#include <string_view>

// A test case name from any text, for the name generators of parameterised suites: letters
// and digits kept, every run of other characters one underscore, behind the case's index so
// that two texts that differ only in punctuation still give two names ("3_2012_05_19_12_34").
inline std::string caseName(std::size_t index, std::string_view text)
{
    std::string name = std::to_string(index);
    bool gap = true;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap)
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}
