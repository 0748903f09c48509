// What a desktop entry file or mimeapps.list holds, as the tests of the
// desktop export read it: its groups and the keys of each, in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

using TDesktopGroups = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The groups of `text` and their keys; a line that is neither a group, a key
// nor empty is kept as a group "?" of its own.
inline TDesktopGroups DesktopGroups(const std::string& text)
{
    TDesktopGroups groups;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']')
            groups.push_back({line, {}});
        else if (!groups.empty() && line.find('=') != std::string::npos)
            groups.back().second.push_back(line.substr(0, line.find('=')));
        else
            groups.push_back({"?", {line}});
    }
    return groups;
}
