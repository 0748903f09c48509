// The kit's searches as every kit runs them: the bits of the search flags,
// the kit's pattern dialect turned into a regular expression (run by
// PCRE2, which gives up on a pattern that would backtrack without end), and the search over a buffer's lines, so that the editor kit, the
// in-memory kit of the tests and a program's own log window find the same
// place for the same pattern.
//
// The dialect: with regular expressions on, `\c` marks where the cursor goes
// in a match (else its start), and inside a class a backslash is itself
// (`[\n]` is a backslash or an n); `^` and `$` are a line's start and end,
// since a search looks at one line at a time. With regular expressions off
// the pattern is plain text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Bits of the kit's search flags.
constexpr std::uint32_t KIT_SEARCH_IGNORE_CASE = 0x1;
constexpr std::uint32_t KIT_SEARCH_FORWARD = 0x2;
constexpr std::uint32_t KIT_SEARCH_REGEX = 0x10;

// A pattern of the dialect as an ECMAScript expression, with the number of
// the group that stands for `\c` (0 without one); nothing for a pattern
// that is not a well-formed expression.
struct TKitPatternRegex {
    std::string expression;
    int cursorGroup = 0;
    // The groups of every `\c`, in order: a pattern of alternatives may
    // mark one in each, and the one that took part in a match places the
    // cursor.
    std::vector<int> cursorGroups;
};
std::optional<TKitPatternRegex> KitRegexOfPattern(const std::string& pattern, bool regex);

// Where a match puts the cursor (1-based) and the length of the match.
struct TKitFound {
    int line = 0;
    int column = 0;
    int length = 0;
};

// The next match of `pattern` (read as `flags` say: direction, case,
// regular expression) over the lines 1 to `lineCount` that `lineOf` gives,
// from the cursor at `line`, `column`: forward the first whose cursor place
// lies after the cursor, backward the last before it. Nothing when there is
// none or the pattern is empty or malformed.
using TKitLineText = std::function<std::string(int line)>;
std::optional<TKitFound> KitSearchLines(
    const TKitLineText& lineOf, int lineCount, int line, int column, const std::string& pattern, std::uint32_t flags);

// The kit's grep: the lines among 1 to `lineCount` that hold a match of the
// regular expression `pattern` (the kit's dialect, case as `flags` say), in
// order. Nothing when the pattern is empty or malformed. A line of any
// length is searched in bounded memory and time, so a log line longer than
// any path cannot take the program down.
std::optional<std::vector<int>> KitGrepLines(
    const TKitLineText& lineOf, int lineCount, const std::string& pattern, std::uint32_t flags);
