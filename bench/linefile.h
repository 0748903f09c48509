// Files of one name a line, as the benchmarks hand lists of files and class
// names to their children and read them back.
#pragma once

#include <fstream>
#include <string>
#include <vector>

// The lines of `file` that are not empty; none when it cannot be read.
inline std::vector<std::string> ReadLines(const std::string& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Writes each of `lines` on a line of its own; false when it failed.
inline bool WriteLines(const std::string& file, const std::vector<std::string>& lines)
{
    std::ofstream out(file);
    for (const std::string& line : lines)
        out << line << '\n';
    return static_cast<bool>(out);
}
