// The kit's own functions for braces, paragraphs and quick searches, and
// those this system has no counterpart for (editkit/kitstandardedit.h), as
// the binding lists run them by name, on the in-memory kit.
#include <string>

#include <gtest/gtest.h>

#include "support/keymaps/fake_kit.h"

namespace {

// One call by name: the text and cursor before it, then the answer, text and cursor expected after
// it. Positions count from 1.
struct Case {
    const char* name;
    const char* text;
    int line, column;
    const char* function;
    int result;
    const char* after;  // the text afterwards
    int toLine, toColumn;
};

// A function that answers 0 is expected to leave text and cursor as they were. After a wrap the
// cursor stands behind the last word of the paragraph, as at 2:10 after "four five".
const Case cases[] = {
    {"brace match forward", "f(a, (b)) x", 1, 2, "BraceMatch", 1, "f(a, (b)) x", 1, 9},
    {"brace match backward over lines", "{\n  x;\n}", 3, 1, "BraceMatch", 1, "{\n  x;\n}", 1, 1},
    {"brace match off a brace", "a(b)", 1, 1, "BraceMatch", 0, "a(b)", 1, 1},
    {"brace match unbalanced", "((a)", 1, 1, "BraceMatch", 0, "((a)", 1, 1},
    {"brace find encloses", "if (a[1] + b) {", 1, 12, "BraceFind", 1, "if (a[1] + b) {", 1, 4},
    {"brace find skips closed pairs", "{ (x) y", 1, 7, "BraceFind", 1, "{ (x) y", 1, 1},
    {"brace find without one", "a b", 1, 3, "BraceFind", 0, "a b", 1, 3},
    {"wrap joins and fills", "one two\nthree four five\n\nnext", 1, 3, "WrapParagraph", 1,
        "one two three\nfour five\n\nnext", 2, 10},
    {"wrap keeps the indent", "x\n\n  aa bb cc dd ee", 3, 1, "WrapParagraph", 1, "x\n\n  aa bb cc dd\n  ee", 4, 5},
    {"wrap on a blank line", "a\n\nb", 2, 1, "WrapParagraph", 0, "a\n\nb", 2, 1},
    {"quick search for the word", "foo bar foo", 1, 2, "SearchQuick", 1, "foo bar foo", 1, 9},
    {"quick search off a word", "foo  foo", 1, 4, "SearchQuick", 0, "foo  foo", 1, 4},
    {"text display", "abc", 1, 1, "BufSetAscii", 1, "abc", 1, 1},
};

TEST(KitStandardFunctions, RunAsTheTableSays)
{
    for (const Case& c : cases) {
        TFakeKit kit;
        kit.SetText(c.text);
        // Narrow enough for short texts to wrap: "one two three" has 13 characters and fits, while
        // " four" would make it 18. The indent counts too, so "  aa bb cc dd" is full at 13.
        kit.wrapColumn = 14;
        kit.SetCursor(c.line, c.column);
        // No row expects -1, so a function that leaves the answer unset fails the comparison.
        int result = -1;
        // The return value tells whether the name is known, apart from the function's own answer.
        ASSERT_TRUE(KitRunStandardFunction(kit, c.function, {}, result)) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(kit.Text(), c.after) << c.name;
        EXPECT_EQ(kit.line, c.toLine) << c.name;
        EXPECT_EQ(kit.column, c.toColumn) << c.name;
    }
}

TEST(KitStandardFunctions, QuickSearchSaysWhatItDidNotFind)
{
    TFakeKit kit;
    kit.SetText("alone here");
    int result = -1;
    // The cursor is on "alone", which occurs only once, so there is no other place to go to.
    KitRunStandardFunction(kit, "SearchQuick", {}, result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(kit.messages.size(), 1u);
    EXPECT_EQ(kit.messages[0], "\"alone\" not found.");
}

TEST(KitStandardFunctions, IncrementalSearchAsksThenFinds)
{
    TFakeKit kit;
    kit.SetText("abc\nxabc");
    // Past the start of the first "abc", so the next match is the one at 2:2.
    kit.SetCursor(1, 2);
    // One entry for each prompt, in order; nullopt stands for a cancel.
    kit.answers = {std::string("abc"), std::nullopt};
    int result = -1;
    KitRunStandardFunction(kit, "ISearch", {}, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(kit.line, 2);
    EXPECT_EQ(kit.column, 2);
    ASSERT_EQ(kit.prompts.size(), 1u);
    EXPECT_EQ(kit.prompts[0], (std::pair<std::string, std::string>{"I-search: ", "SEARCH"}));
    KitRunStandardFunction(kit, "ISearch", {}, result);
    EXPECT_EQ(result, 0) << "a cancelled prompt searches nothing";
}

TEST(KitStandardFunctions, WrapLeavesAReadOnlyBufferAlone)
{
    TFakeKit kit;
    kit.SetText("a b c d e f g h i j k l m n o p");
    // Filling would rewrite the lines, so a read-only buffer has to be turned down with 0.
    kit.bufferFlags = KIT_BUFFER_READ_ONLY;
    int result = -1;
    KitRunStandardFunction(kit, "WrapParagraph", {}, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(kit.Text(), "a b c d e f g h i j k l m n o p");
}

TEST(KitStandardFunctions, DisplaysThisSystemLacksSaySo)
{
    for (const char* function : {"BufSetHexBinary", "BufSetCompact", "CWSearchForKwd"}) {
        TFakeKit kit;
        int result = -1;
        // The names count as known even though the functions do nothing but warn and answer 0.
        ASSERT_TRUE(KitRunStandardFunction(kit, function, {}, result)) << function;
        EXPECT_EQ(result, 0) << function;
        // Must hold before the first warning is read below.
        ASSERT_EQ(kit.warnings.size(), 1u) << function;
        EXPECT_NE(kit.warnings[0].find("is not available in Zorvane."), std::string::npos) << function;
        EXPECT_EQ(kit.messageBeeps, std::vector<std::uint32_t>{0x40}) << function;
    }
}

}  // namespace
