/*
 * Parses message map entries into a vector of strings, the macro name first and its arguments
 * after it, and checks the vector's content and the text rebuilt from it. A table covers the
 * grammar; further tests cover null text, reuse of one object, and the MFC or OWL family read from
 * the prefix. The content is compared after failures too, since a failed parse keeps the parts
 * read before the error.
 */
#include "kernel/mapentry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the entries into a plain vector so that a mismatch is compared and printed as a whole.
std::vector<std::string> Entries(const TMapEntryArgv& v)
{
    std::vector<std::string> out;
    for (int i = 0; i < v.Argc(); ++i)
        out.push_back(v[i]);
    return out;
}

using Words = std::vector<std::string>;

struct EntryCase {
    const char* text;
    // With 0 parsing ends after the name, so "ON_X(garbage" succeeds and formats as "ON_X()".
    int withArgs;
    int result;
    Words entries;       // what the vector holds afterwards
    const char* format;  // Format() after a successful parse (null: not checked)
};

TEST(MapEntryArgv, ParsesAndFormatsTheEntryGrammar)
{
    // ON_ names need parentheses even when empty, while EV_ names must not have empty ones. An
    // empty argument is refused in the middle or at the end, but skipped in first place:
    // "ON_X(,a)" yields "a".
    const EntryCase cases[] = {
        {"ON_COMMAND(ID_FILE_OPEN, OnFileOpen)", 1, 1, {"ON_COMMAND", "ID_FILE_OPEN", "OnFileOpen"},
            "ON_COMMAND(ID_FILE_OPEN, OnFileOpen)"},
        {"ON_COMMAND ( ID_A ,OnA ) ", 1, 1, {"ON_COMMAND", "ID_A", "OnA"}, "ON_COMMAND(ID_A, OnA)"},
        {"EV_WM_PAINT", 1, 1, {"EV_WM_PAINT"}, "EV_WM_PAINT"},
        {"ON_WM_PAINT", 1, 0, {"ON_WM_PAINT"}, nullptr},
        {"EV_WM_PAINT()", 1, 0, {"EV_WM_PAINT"}, nullptr},
        {"ON_WM_PAINT()", 1, 1, {"ON_WM_PAINT"}, "ON_WM_PAINT()"},
        {"ON_X(a,,b)", 1, 0, {"ON_X", "a"}, nullptr},
        {"ON_X(a,)", 1, 0, {"ON_X", "a"}, nullptr},
        {"ON_X(MAKEWORD(1,2))", 1, 0, {"ON_X", "MAKEWORD"}, nullptr},
        {"ON_X(a) b", 1, 0, {"ON_X", "a"}, nullptr},
        {"ON_X(,a)", 1, 1, {"ON_X", "a"}, "ON_X(a)"},
        {"ON_X(a", 1, 0, {"ON_X", "a"}, nullptr},
        // A quoted argument keeps its comma, quotes and escapes.
        {"ON_X(\"a, \\\"b\\\"\", c)", 1, 1, {"ON_X", "\"a, \\\"b\\\"\"", "c"}, "ON_X(\"a, \\\"b\\\"\", c)"},
        {"ON_X(\"open)", 1, 0, {"ON_X"}, nullptr},
        // Two arguments without a comma are both taken.
        {"ON_X(\"s\" w)", 1, 1, {"ON_X", "\"s\"", "w"}, "ON_X(\"s\", w)"},
        // Inner blanks of a word stay.
        {"ON_X(ID A, B)", 1, 1, {"ON_X", "ID A", "B"}, "ON_X(ID A, B)"},
        {"ON_X(garbage", 0, 1, {"ON_X"}, "ON_X()"},
        {"", 1, 0, {}, nullptr},
        {"   ", 1, 0, {}, nullptr},
        {"\"ON_X\"(a)", 1, 0, {}, nullptr},
        {"(a)", 1, 0, {}, nullptr},
        {"EV_X(a)", 1, 1, {"EV_X", "a"}, "EV_X(a)"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.text);
        TMapEntryArgv v;
        EXPECT_EQ(c.result, v.Parse(c.text, c.withArgs));
        EXPECT_EQ(c.entries, Entries(v));
        if (c.format) {
            EXPECT_STREQ(c.format, v.Format());
        }
    }
}

// Null text is a success that leaves the vector empty, unlike "", which fails. The later parse
// shows that old entries are replaced and not appended to.
TEST(MapEntryArgv, NullTextEmptiesAndReparseReplaces)
{
    TMapEntryArgv v("ON_COMMAND(ID_A, OnA)");
    ASSERT_EQ(3, v.Argc());
    EXPECT_EQ(1, v.Parse(nullptr, 1));
    EXPECT_EQ(0, v.Argc());
    EXPECT_STREQ("", v.Format());
    EXPECT_EQ(0, v.IsMfc());
    EXPECT_EQ(0, v.IsOwl());
    EXPECT_EQ(1, v.Parse("EV_A", 1));
    EXPECT_EQ((Words{"EV_A"}), Entries(v));
}

// The constructor parses too, so temporaries suffice here. Lower-case prefixes belong to neither
// family.
TEST(MapEntryArgv, FamilyIsTakenFromTheCaseSensitivePrefix)
{
    EXPECT_EQ(1, TMapEntryArgv("ON_X()").IsMfc());
    EXPECT_EQ(0, TMapEntryArgv("ON_X()").IsOwl());
    EXPECT_EQ(1, TMapEntryArgv("EV_X").IsOwl());
    EXPECT_EQ(0, TMapEntryArgv("on_X()").IsMfc());
    EXPECT_EQ(0, TMapEntryArgv("ev_X").IsOwl());
}

}  // namespace
