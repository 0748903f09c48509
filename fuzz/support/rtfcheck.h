// The checks of RTF text that the targets of the RTF writers share: the
// writer's lines and the groups of its output.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>

#include "support/fuzzsupport.h"

// No line is longer than 256 characters or ends in an unpaired backslash.
inline void FuzzCheckRtfLines(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        FUZZ_CHECK(line.size() <= 256, "a line of at most 256 characters");
        std::size_t slashes = 0;
        while (slashes < line.size() && line[line.size() - 1 - slashes] == '\\')
            ++slashes;
        FUZZ_CHECK(slashes % 2 == 0, "no line ends in an unpaired backslash");
    }
}

// The depth of the output's groups, counting only unescaped braces; -1 when
// a brace closes a group that is not open.
inline int FuzzRtfGroupDepth(const std::string& text)
{
    int depth = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\') {
            ++k;
            // An escape split by a line end continues on the next line.
            while (k < text.size() && text[k] == '\n')
                ++k;
        } else if (text[k] == '{') {
            ++depth;
        } else if (text[k] == '}' && --depth < 0) {
            return -1;
        }
    }
    return depth;
}
