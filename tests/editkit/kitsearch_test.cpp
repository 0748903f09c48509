// The kit's search dialect and its search over lines (editkit/kitsearch.h):
// the expressions a pattern becomes, and where a search puts the cursor.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editkit/kitsearch.h"

namespace {

// Checks a search pattern at three stages: KitRegexOfPattern turns it into an expression and a
// cursor group, KitSearchLines finds one place from a starting cursor, and KitGrepLines lists the
// numbers of matching lines. The search and grep tables both read kLines through a callback that
// counts lines from 1, so editing a line there can change expected results in both. The runaway
// test brings a line of its own.
struct DialectCase {
    const char* pattern;
    bool regex;
    const char* expression;
    // The number of the empty group that \c becomes, counting opening parentheses from 1, or 0
    // without a mark. In (a)|(b\cc) the groups are (a), (b()c) and the inner (), which gives 3.
    int cursorGroup;
};

TEST(KitSearchDialect, PatternsBecomeExpressions)
{
    const DialectCase cases[] = {
        {"a.b(c)", false, "a\\.b\\(c\\)", 0},
        {"x{2}", true, "x\\{2\\}", 0},
        {"a\\cb", true, "a()b", 1},
        {"(a)|(b\\cc)", true, "(a)|(b()c)", 3},
        {"[ \t\\n]\\c[^ \t\\n]", true, "[ \t\\\\n]()[^ \t\\\\n]", 1},
        {"[]a]", true, "[\\]a]", 0},
        {"a\\.b", true, "a\\.b", 0},
        {"end\\", true, "end\\\\", 0},
    };
    for (const DialectCase& c : cases) {
        const auto translated = KitRegexOfPattern(c.pattern, c.regex);
        ASSERT_TRUE(translated) << c.pattern;
        EXPECT_EQ(translated->expression, c.expression) << c.pattern;
        EXPECT_EQ(translated->cursorGroup, c.cursorGroup) << c.pattern;
    }
}

TEST(KitSearchDialect, MalformedPatternsAreRefused)
{
    for (const char* pattern : {"[abc", "(a", "a)", "*a"})
        EXPECT_FALSE(KitRegexOfPattern(pattern, true)) << pattern;
    EXPECT_TRUE(KitRegexOfPattern("[abc", false)) << "plain text has no syntax";
}

struct SearchCase {
    const char* name;
    const char* pattern;
    std::uint32_t flags;
    int line, column;
    int foundLine, foundColumn;  // 0 for nothing found
};

const std::vector<std::string> kLines{"one two One", "x\\ny next", "", "tail two"};

TEST(KitSearchLines, FindsTheCursorPlace)
{
    constexpr std::uint32_t F = KIT_SEARCH_FORWARD, R = KIT_SEARCH_REGEX, I = KIT_SEARCH_IGNORE_CASE;
    // Forward search compares the cursor place, not the start of the match: from column 1, (o\cne)
    // matches at column 1 but is accepted because its mark lies at column 2. Plain "one" has its
    // place at column 1 and is skipped; with case ignored, "One" at column 9 is next.
    const SearchCase cases[] = {
        {"plain forward skips the match at the cursor", "one", F, 1, 1, 0, 0},
        {"case ignored", "one", F | I, 1, 1, 1, 9},
        {"on to a later line", "two", F, 1, 5, 4, 6},
        {"backward takes the last before the cursor", "two", 0, 4, 6, 1, 5},
        {"backward over lines", "o", 0, 2, 1, 1, 7},
        {"nothing after the last", "two", F, 4, 6, 0, 0},
        {"regex with the cursor mark", "t\\cwo", F | R, 1, 1, 1, 6},
        {"a class keeps the backslash", "[\\n]\\c[^ e]", F | R, 1, 1, 2, 3},
        {"a cursor mark in each alternative, the first matching", "(o\\cne)|(x\\cq)", F | R, 1, 1, 1, 2},
        {"a cursor mark in each alternative, the second later", "(n\\ce)|(t\\cwo)", F | R, 1, 3, 1, 6},
        {"a cursor mark in each alternative, the first earlier", "(n\\ce)|(t\\cwo)", F | R, 1, 1, 1, 3},
        {"line start", "^t", F | R, 1, 1, 4, 1},
        {"empty line end", "^$", F | R, 1, 1, 3, 1},
        {"plain special characters", "x\\n", F, 1, 1, 2, 1},
        {"malformed finds nothing", "(", F | R, 1, 1, 0, 0},
        {"empty pattern finds nothing", "", F, 1, 1, 0, 0},
    };
    const auto lineOf = [](int line) { return kLines[static_cast<std::size_t>(line - 1)]; };
    for (const SearchCase& c : cases) {
        const auto found =
            KitSearchLines(lineOf, static_cast<int>(kLines.size()), c.line, c.column, c.pattern, c.flags);
        if (c.foundLine == 0) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->line, c.foundLine) << c.name;
        EXPECT_EQ(found->column, c.foundColumn) << c.name;
    }
}

// Patterns whose matching backtracks without end (a quantifier over a
// quantifier) on a line that almost matches: the search gives up and finds
// nothing, instead of holding the editor. The C++ library's matcher took
// minutes over the first of these on a line of 25 characters.
TEST(KitGrepLines, ListsTheLinesThatHoldAMatchInTheKitsDialect)
{
    const auto lineOf = [](int line) { return kLines[static_cast<std::size_t>(line - 1)]; };
    const int count = static_cast<int>(kLines.size());
    struct GrepCase {
        const char* pattern;
        std::uint32_t flags;
        std::vector<int> lines;
    };
    // These rows pass no regex flag, yet ^ and $ still act as anchors.
    const GrepCase cases[] = {
        {"two", 0, {1, 4}},
        {"^[^ \t]", 0, {1, 2, 4}},
        {"^one", 0, {1}},
        {"ONE", 0, {}},
        {"ONE", KIT_SEARCH_IGNORE_CASE, {1}},
        {"x{2}", 0, {}},  // braces are plain characters of the dialect
        {"^$", 0, {3}},
    };
    for (const GrepCase& c : cases) {
        const auto found = KitGrepLines(lineOf, count, c.pattern, c.flags);
        ASSERT_TRUE(found) << c.pattern;
        EXPECT_EQ(*found, c.lines) << c.pattern;
    }
    // A refused pattern gives no value at all, unlike "ONE" above, which gives an empty list.
    EXPECT_FALSE(KitGrepLines(lineOf, count, "", 0));
    EXPECT_FALSE(KitGrepLines(lineOf, count, "[abc", 0));
}

TEST(KitSearchLines, ARunawayPatternGivesUpAndFindsNothing)
{
    const std::vector<std::string> lines{std::string(40, 'a') + "!"};
    const auto lineOf = [&](int line) { return lines[static_cast<std::size_t>(line - 1)]; };
    // Each pattern needs a final character that the line of forty a's and "!" lacks, so finding
    // nothing is also the true answer.
    for (const char* pattern : {".++.*.b", "(a+)+[bc]", "(a|aa)+[0-9]", "((a*)*)*x"}) {
        EXPECT_FALSE(KitSearchLines(lineOf, 1, 1, 1, pattern, KIT_SEARCH_FORWARD | KIT_SEARCH_REGEX)) << pattern;
        // Without the forward flag the search runs backward; column 60 lies past the 41
        // characters, so the whole line is before the cursor.
        EXPECT_FALSE(KitSearchLines(lineOf, 1, 1, 60, pattern, KIT_SEARCH_REGEX | KIT_SEARCH_IGNORE_CASE)) << pattern;
    }
}

}  // namespace
