/*
 * Keeps two vectors in step: entry i of one is a target, entry i of the other its template. Taking
 * over new text runs ResetMarks, then Mark for the words in turn, then RemoveUnmarked: the entries
 * before markCount are those already named, and the rest is what the old list left. The cursor is
 * -1 while no entry is current, and Target and Template then answer an empty string.
 */
#include "afg/afgfilelist.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kernel/vectors.h"

namespace {

std::string Trimmed(const char* word)
{
    std::string text = word;
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// `path` with its extension replaced by `ext` (which begins with '.').
std::string WithExtension(const std::string& path, const std::string& ext)
{
    // Without a slash, slash + 1 wraps to 0, so a name whose only dot comes first has no
    // extension: ".profile" with ".h" gives ".profile.h". A dot in a folder's name does not count
    // either: "a.b/main" gives "a.b/main.h".
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::string FullPath(const std::string& name, const char* outputDir)
{
    std::filesystem::path path(name);
    if (path.is_relative() && outputDir != nullptr && *outputDir != '\0')
        path = std::filesystem::path(outputDir) / path;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // Mark compares plain strings, so "x/../main.cpp" and "main.cpp" have to become the same text
    // here.
    return (ec ? path : full).lexically_normal().string();
}

}  // namespace

void TAFGFileList::ResetMarks()
{
    markCount = 0;
    cursor = -1;
}

void TAFGFileList::Mark(const char* name)
{
    auto found = std::find(targets.begin(), targets.end(), name);
    int at = found == targets.end() ? -1 : static_cast<int>(found - targets.begin());
    if (at >= 0 && at < markCount)
        return;
    if (at == markCount) {
        ++markCount;
        return;
    }
    // With A, B, C listed, marking C first inserts it at 0 with its template and gives C, A, B, C.
    // The old C now lies behind the marked one, where find no longer reaches it, and
    // RemoveUnmarked cuts it off.
    std::string kept = at >= 0 ? templates[at] : std::string();
    targets.insert(targets.begin() + markCount, name);
    templates.insert(templates.begin() + markCount, kept);
    ++markCount;
}

void TAFGFileList::RemoveUnmarked()
{
    targets.resize(markCount);
    templates.resize(markCount);
    // -1 is no insert position: ResetMarks must run before the next Mark.
    markCount = -1;
}

int TAFGFileList::First()
{
    cursor = targets.empty() ? -1 : 0;
    return cursor == 0;
}

int TAFGFileList::Next()
{
    if (cursor + 1 >= Count())
        return 0;
    ++cursor;
    return 1;
}

int TAFGFileList::Prev()
{
    if (cursor < 1)
        return 0;
    --cursor;
    return 1;
}

const char* TAFGFileList::Target() const
{
    return cursor >= 0 && cursor < Count() ? targets[cursor].c_str() : "";
}

const char* TAFGFileList::Template() const
{
    return cursor >= 0 && cursor < Count() ? templates[cursor].c_str() : "";
}

void TAFGFileList::SetTemplate(const char* name)
{
    if (cursor >= 0 && cursor < Count())
        templates[cursor] = name != nullptr ? name : "";
}

void TAFGFileList::RemoveEntry(int index)
{
    if (index < 0 || index >= Count())
        return;
    targets.erase(targets.begin() + index);
    templates.erase(templates.begin() + index);
    First();
}

int TAFGFileList::TakeOver(const char* text, const char* outputDir)
{
    TArgv words;
    // Text that cannot be split leaves the old list as it was.
    if (!words.Parse(text != nullptr ? text : ""))
        return 0;
    ResetMarks();
    std::string working;
    int accepted = 0;
    for (int i = 0; words[i] != nullptr; ++i) {
        std::string word = Trimmed(words[i]);
        if (word.empty())
            continue;
        // The name is kept as typed, so extensions can follow one another: "main.cpp .h .rc" also
        // names main.h and main.rc. A first word ".h" has no name before it and is a name itself.
        working = word[0] == '.' && !working.empty() ? WithExtension(working, word) : word;
        Mark(FullPath(working, outputDir).c_str());
        ++accepted;
    }
    RemoveUnmarked();
    return accepted > 0 ? First() : 0;
}

std::string TAFGFileList::SummaryText() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            text += '\n';
        text += targets[i];
        if (Count() < 10)
            text += "\n  (" + templates[i] + ")";
        if (Count() < 5)
            text += '\n';
    }
    return text;
}
