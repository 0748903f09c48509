// Comments of captured files: which ones are dropped, which become markers,
// how the kept ones are cleaned into descriptions, how the head of a file
// splits into description and history, and which item a comment binds to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/gaobjects.h"
#include "capture/historytracker.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/capture/capture_cases.h"
#include "support/capture/capture_harness.h"
#include "support/capture/symtable_text.h"
#include "support/kernel/scripted_dialog.h"

namespace {

// Put first in a text, this line makes the capture treat the file as a generated one, where
// comments are kept or dropped by other rules than in a hand-written file.
const char* const kIdentLine = "//:Header:7, \"X\", 3b9aca00\n";

// A class body: a first member, the comment lines (indented by four), and
// the member a they precede.
std::string ClassWith(const std::string& comment, bool generated)
{
    std::string text = generated ? kIdentLine : "";
    // The blank line after the first member and the equal indentation keep the comment from being
    // taken as a text about that member.
    text += "class X {\n    int first;\n\n";
    size_t at = 0;
    // Copies the comment line by line. For "// about a\n// Attributes" the first pass finds lf =
    // 10, copies ten characters and sets at = 11; the second finds no newline, copies the rest and
    // ends the loop. A newline at the very end adds no empty line. Later lines of a block comment
    // get the four spaces too, which shows in the expected texts.
    while (at < comment.size()) {
        const size_t lf = comment.find('\n', at);
        text += "    " + comment.substr(at, lf == std::string::npos ? std::string::npos : lf - at) + "\n";
        at = lf == std::string::npos ? comment.size() : lf + 1;
    }
    return text + "    int a;\n};\n";
}

class Comments : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Ready()) << h.Why(); }
    // The description member a takes from `comment`, in a capture of its own.
    static std::string Description(const std::string& comment, bool generated)
    {
        TCaptureHarness fresh;
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(fresh.Parse(generated ? "gen.h" : "hand.h", ClassWith(comment, generated)), 1);
        return ItemText(fresh.Text(), "data int a");
    }
    TCaptureHarness h;
};

// ------------------------------------------------------------------ classification

struct ClassifyCase {
    const char* comment;
    const char* handWritten;  // a's description in a hand-written file
    const char* generated;    // and in a generated one
};

// A hand-written file loses section headings, lines that only name a class, dividers, lint and
// "//##" comments; a generated file keeps the same words as text. Item markers and AFX lines give
// no text in either. "TRUE" shows that a capital T before another capital is not enough for a
// class name. In the last two rows the order decides: "Attributes" is dropped as a heading when it
// comes first, but stays as text below "about a".
const ClassifyCase kClassify[] = {
    {"// Operations", "<none>", "Operations"},
    {"// CShape construction/destruction", "<none>", "CShape construction/destruction"},
    {"// TShape member functions", "<none>", "TShape member functions"},
    {"// CShape", "<none>", "CShape"},
    {"// TRUE", "TRUE", "TRUE"},
    {"//====================", "<none>", "===================="},
    {"/*lint -e715 */", "<none>", "lint -e715"},
    {"//## kept private", "<none>", "## kept private"},
    // Four divider characters are a divider.
    {"//##", "<none>", "##"},
    {"//:17", "<none>", "<none>"},
    {"/*:17 */", "<none>", "<none>"},
    {"//{{AFX_DATA(X)", "<none>", "<none>"},
    {"//}}AFX_DATA", "<none>", "<none>"},
    {"// about a\n// Attributes", "about a\nAttributes", "about a\nAttributes"},
    {"// Attributes\n// about a", "about a", "Attributes\nabout a"},
};

TEST_F(Comments, ClassificationTable)
{
    for (const ClassifyCase& c : kClassify) {
        for (bool generated : {false, true}) {
            // A new harness for each case and kind, so that no pending comment or member a of an
            // earlier case can answer for this one.
            TCaptureHarness fresh;
            ASSERT_TRUE(fresh.Ready());
            ASSERT_EQ(fresh.Parse(generated ? "gen.h" : "hand.h", ClassWith(c.comment, generated)), 1) << c.comment;
            EXPECT_EQ(ItemText(fresh.Text(), "data int a"), generated ? c.generated : c.handWritten)
                << c.comment << (generated ? " (generated)" : " (hand-written)") << "\n"
                << fresh.Text();
        }
    }
}

TEST_F(Comments, ALintCommentIsLoggedWithItsText)
{
    // Two lint comments, one of one line and one of two, because they are logged differently: the
    // first has its text in the entry itself, the second only in the detail lines that h.Log()
    // also returns.
    ASSERT_EQ(h.Parse("hand.h", ClassWith("/*lint -e715 */\n/*lint -e716\n   -e717 */", false)), 1);
    const std::vector<std::string> entries = h.Entries();
    ASSERT_EQ(entries.size(), 2u) << h.Text();
    EXPECT_NE(entries[0].find("3040"), std::string::npos) << entries[0];
    EXPECT_NE(entries[0].find("/*lint -e715 */"), std::string::npos) << entries[0];
    EXPECT_NE(entries[1].find("3040"), std::string::npos) << entries[1];
    EXPECT_EQ(entries[1].find("-e716"), std::string::npos) << entries[1];
    const std::string details = JoinedLines(h.Log());
    EXPECT_NE(details.find("/*lint -e716"), std::string::npos) << details;
}

TEST_F(Comments, ItemMarkersGiveTheirIds)
{
    // The character after "//:" tells the kind of item: "=" for a data member, ":" for a function,
    // "g" for the global variable here. Each marker precedes its item directly.
    const std::string text = std::string(kIdentLine) + "class X {\n"
                                                       "    //:=41\n"
                                                       "    int a;\n"
                                                       "    //::42\n"
                                                       "    void f();\n"
                                                       "    int b;\n"
                                                       "};\n"
                                                       "//:g43\n"
                                                       "int g;\n";
    ASSERT_EQ(h.Parse("gen.h", text), 1);
    const std::string dump = h.Text();
    EXPECT_NE(dump.find("data int a id=41 "), std::string::npos) << dump;
    EXPECT_NE(dump.find("function void f() id=42 "), std::string::npos) << dump;
    // b has no marker and must not inherit 42 from f above it. The dump writes an id between the
    // declaration and "declared", so the two standing side by side prove that there is none.
    EXPECT_NE(dump.find("data int b declared"), std::string::npos) << dump;
    EXPECT_NE(dump.find("data int g id=43 "), std::string::npos) << dump;
}

// ------------------------------------------------------------------ descriptions

struct DescriptionCase {
    const char* comment;
    const char* handWritten;
    const char* generated;  // null: as hand-written
};

// One space after the comment sign is removed and further ones stay, so "//  text" gives " text".
// A line of pure decoration vanishes without leaving a paragraph break, whereas empty comment
// lines collapse into one blank line inside the text and disappear at its ends. Part of the
// expected indentation comes from ClassWith: the five spaces before "* one" are its four and the
// one in the row. A generated file keeps its decoration.
const DescriptionCase kDescriptions[] = {
    {"//text", "text", nullptr},
    {"// text", "text", nullptr},
    {"//  text", " text", nullptr},
    {"/* block */\n// line", "block\n\nline", nullptr},
    // One-line block comments on consecutive lines are the lines of one
    // text, as the C comment style writes a description; a blank line, or a
    // block comment of several lines, still ends a paragraph.
    {"/* one   */\n/* two   */", "one\ntwo", nullptr},
    {"/*  indented */\n/* two */", " indented\ntwo", nullptr},
    {"/* one */\n\n/* two */", "one\n\ntwo", nullptr},
    {"/* one\ntwo */\n/* three */", "one\n    two\n\nthree", nullptr},
    {"// -- word --", "word", "-- word --"},
    {"// ** word **", "word", "** word **"},
    {"// Title\n// ----------\n// body", "Title\nbody", "Title\n----------\nbody"},
    {"//\n// one\n//\n//\n// two\n//", "one\n\ntwo", nullptr},
    // White space before a decoration character keeps it.
    {"/*\n * one\n */", "     * one", nullptr},
    {"// ***\n// ---", "<none>", "***\n---"},
};

TEST_F(Comments, DescriptionTable)
{
    for (const DescriptionCase& c : kDescriptions) {
        for (bool generated : {false, true}) {
            TCaptureHarness fresh;
            ASSERT_TRUE(fresh.Ready());
            ASSERT_EQ(fresh.Parse(generated ? "gen.h" : "hand.h", ClassWith(c.comment, generated)), 1);
            // The generated text is given only where it differs; a null falls back to the
            // hand-written one.
            const char* expected = generated && c.generated ? c.generated : c.handWritten;
            EXPECT_EQ(ItemText(fresh.Text(), "data int a"), expected)
                << c.comment << (generated ? " (generated)" : " (hand-written)");
        }
    }
}

TEST_F(Comments, DecorationOnlyCountsNoDescription)
{
    // Open gives the text without parsing it, so the test itself decides which comments reach the
    // table, and when.
    ASSERT_TRUE(h.Open("hand.h", "// ***\n// ---\n/* ===== */\nint a;\n"));
    for (const char* comment : {"// ***", "// ---", "/* ===== */"})
        h.Table().AddDescription(h.Find(comment));
    // Adding a comment only collects it, so decoration counts as pending here. The cleaning is
    // done by RegisterDescription, which finds no text left, returns a null id, leaves the count
    // at 0 and still empties the pending comments.
    EXPECT_TRUE(h.Table().HaveDescription());
    EXPECT_TRUE(h.Table().RegisterDescription(nullptr).IsNull());
    EXPECT_EQ(h.Table().GetNumDesc(), 0);
    EXPECT_FALSE(h.Table().HaveDescription());
}

TEST_F(Comments, UnusedCommentsAreLoggedWhenDropped)
{
    ASSERT_TRUE(h.Open("hand.h", "// left over\nint a;\n"));
    h.Table().AddDescription(h.Find("// left over"));
    // The reset drops a comment that no item has taken. It leaves two log lines, the message 3039
    // and then the text of the comment.
    h.Table().ResetDescription(1);
    const std::vector<std::string> log = h.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("3039"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("// left over"), std::string::npos) << log[1];
    EXPECT_FALSE(h.Table().HaveDescription());
}

// ------------------------------------------------------------------ UTF-8

TEST_F(Comments, Utf8TextKeepsEveryByteAndBoxDrawingStillDecorates)
{
    // The letters here have bytes above 0x7F and must not be mistaken for line drawing. The line
    // of "─" vanishes whole, and the frames around "framed" and "end" are stripped, while the dash
    // between words stays.
    const std::string comment = "// Größe\n"
                                "// Übersicht\n"
                                "// café © — fin\n"
                                "// ─────────\n"
                                "// │ framed │\n"
                                "// ══ end ══";
    EXPECT_EQ(Description(comment, false), "Größe\nÜbersicht\ncafé © — fin\nframed\nend");
}

TEST_F(Comments, AWholeCommentOfBoxDrawingIsADivider)
{
    // Without a space after the slashes the whole comment is line drawing and is dropped as a
    // divider. The umlauts below have no ASCII letter among them either, yet they are text.
    EXPECT_EQ(Description("//─────────", false), "<none>");
    TCaptureHarness other;
    ASSERT_EQ(other.Parse("hand.h", ClassWith("// ÄÖÜÄÖ", false)), 1);
    EXPECT_EQ(ItemText(other.Text(), "data int a"), "ÄÖÜÄÖ");
}

TEST_F(Comments, BytesThatAreNoUtf8StillDecorate)
{
    // Code-page line drawing (0xC4 is a horizontal line in code page 437).
    EXPECT_EQ(Description("// \xC4\xC4 word \xC4\xC4", false), "word");
    // 0xC4 opens a two-byte sequence in UTF-8 and needs a byte from 0x80 to 0xBF after it. Another
    // 0xC4 is none, so these bytes cannot be read as UTF-8.
    EXPECT_EQ(Description("//\xC4\xC4\xC4\xC4\xC4\xC4", false), "<none>");
}

// ------------------------------------------------------------------ history

class History : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Ready()) << h.Why(); }
    // Has to be called before the file is parsed, since the expression is looked up in the profile
    // for each file.
    void SetHeader(const char* expression)
    {
        h.Sys().System().GetUserProfile(1)->WriteString("Fleet Intake Options", "ModHistoryHeader", expression);
    }
    // Returns the dump of the whole table, which still holds the files parsed earlier by the same
    // test. Callers therefore ask for an item by its file name.
    std::string Parsed(const std::string& name, const std::string& text)
    {
        EXPECT_EQ(h.Parse(name, text), 1);
        return h.Text();
    }
    TCaptureHarness h;
};

TEST_F(History, TheDefaultExpressionSplitsTheHeadComment)
{
    // The "$Log" line is the border and goes into neither part. The lines of a block comment keep
    // their own indentation of three spaces on both sides of it.
    const std::string dump = Parsed("a.h", "/* File a.h\n"
                                           "   What it is for\n"
                                           "   $Log: a.h $\n"
                                           "   rev 2\n"
                                           "   rev 1 */\n"
                                           "int a;\n");
    EXPECT_EQ(ItemText(dump, "header a.h"), "File a.h\n   What it is for");
    EXPECT_EQ(ItemText(dump, "header a.h", "history"), "   rev 2\n   rev 1");
}

TEST_F(History, AMatchingLineCommentStartsTheHistoryAtOnce)
{
    // Here every line is a comment of its own, so the match on the second one sends the following
    // comments to the history. Although they stand right above a, they belong to the head of the
    // file and a gets none of them.
    const std::string dump = Parsed("a.h", "// File a.h\n"
                                           "// ^{Mods}\n"
                                           "// rev 2\n"
                                           "// rev 1\n"
                                           "int a;\n");
    EXPECT_EQ(ItemText(dump, "header a.h"), "File a.h");
    EXPECT_EQ(ItemText(dump, "header a.h", "history"), "rev 2\nrev 1");
    EXPECT_EQ(ItemText(dump, "data int a"), "<none>");
}

TEST_F(History, WithoutAHeaderTheHeadIsTheDescription)
{
    // "Changes" is no header for the default expression, so nothing splits the head. The next test
    // parses the same words with a profile expression that does match them.
    const std::string dump = Parsed("a.h", "// File a.h\n// Changes\n// rev 1\nint a;\n");
    EXPECT_EQ(ItemText(dump, "header a.h"), "File a.h\nChanges\nrev 1");
    EXPECT_EQ(ItemText(dump, "header a.h", "history"), "<none>");
}

TEST_F(History, TheProfileAddsAHeaderExpression)
{
    // The blanks around the expression do no harm: the line "Changes" still matches.
    SetHeader("  *Changes*  ");
    const std::string dump = Parsed("a.h", "// File a.h\n// Changes\n// rev 1\nint a;\n");
    EXPECT_EQ(ItemText(dump, "header a.h"), "File a.h");
    EXPECT_EQ(ItemText(dump, "header a.h", "history"), "rev 1");
    // Case matters.
    TCaptureHarness other;
    other.Sys().System().GetUserProfile(1)->WriteString("Fleet Intake Options", "ModHistoryHeader", "*changes*");
    ASSERT_EQ(other.Parse("b.h", "// File b.h\n// Changes\n// rev 1\nint a;\n"), 1);
    EXPECT_EQ(ItemText(other.Text(), "header b.h", "history"), "<none>");
}

TEST_F(History, EveryFileOfARunReadsTheExpressionOfTheProfileAsItStands)
{
    // One symbol table over several files: the expression is compiled once
    // and kept while the profile says the same, and rebuilt when it changes.
    const char* const text = "// File x.h\n// Changes $History\n// rev 1\nint a;\n";
    struct Case {
        const char* file;
        const char* header;  // written to the profile before the file; null: left as it is
        const char* history;
    } const cases[] = {
        {"a.h", nullptr, "rev 1"},
        {"b.h", nullptr, "rev 1"},
        {"c.h", "*Changes*", "rev 1"},
        {"d.h", nullptr, "rev 1"},
        {"e.h", "*changes*", "rev 1"},
    };
    // The order of the cases matters, since they share the table of h. For e.h the profile's
    // "*changes*" fails on the capital C, and the history is still found: the profile's expression
    // adds to the default one and does not replace it.
    for (const Case& c : cases) {
        if (c.header != nullptr)
            SetHeader(c.header);
        const std::string dump = Parsed(c.file, text);
        EXPECT_EQ(ItemText(dump, std::string("header ") + c.file), "File x.h") << c.file;
        EXPECT_EQ(ItemText(dump, std::string("header ") + c.file, "history"), c.history) << c.file;
    }
    // Without the default's words only the profile's expression matches.
    SetHeader("*Changes*");
    // This line has no "$History", so the split can only come from the expression just written. It
    // also shows that the one kept from e.h is no longer in use.
    const std::string changed = Parsed("f.h", "// File f.h\n// Changes\n// rev 1\nint a;\n");
    EXPECT_EQ(ItemText(changed, "header f.h", "history"), "rev 1");
    SetHeader("");
    const std::string plain = Parsed("g.h", "// File g.h\n// Changes\n// rev 1\nint a;\n");
    EXPECT_EQ(ItemText(plain, "header g.h", "history"), "<none>");
    // The words of the default expression are case-sensitive as well: "$log" and "$history" start
    // no history.
    const std::string lower = Parsed("h.h", "// File h.h\n// $log and $history\n// rev 1\nint a;\n");
    EXPECT_EQ(ItemText(lower, "header h.h", "history"), "<none>");
}

TEST_F(History, AnInvalidExpressionIsShownAndTheCaptureGoesOn)
{
    TScriptedDialog dialog;
    // The scripted dialog receives the warning in place of the usual one. It is local to the test
    // while h lives longer, so the previous dialog has to be put back before the test ends.
    TESPDialog* previous = h.Sys().System().SetESPDialog(&dialog);
    // The parenthesis is never closed, which makes the expression invalid. The default part is
    // lost with it: "$Log$" below stays in the description.
    SetHeader("(Changes");
    const std::string dump = Parsed("a.h", "// File a.h\n// $Log$\n// rev 1\nint a;\n");
    h.Sys().System().SetESPDialog(previous);
    ASSERT_EQ(dialog.Messages().size(), 1u);
    EXPECT_EQ(dialog.Messages()[0].kind, TScriptedDialog::Warning);
    EXPECT_EQ(dialog.Messages()[0].diagnostic, "Invalid modification history expression");
    // No line is a header then.
    EXPECT_EQ(ItemText(dump, "header a.h"), "File a.h\n$Log$\nrev 1");
    EXPECT_NE(dump.find("data int a"), std::string::npos);
}

TEST_F(History, AGeneratedFileIsReadByItsMarkers)
{
    // Here the markers and not the profile's expression split the head. The legal line stands
    // before any "//:Description" and goes to no item. The box with the name of f is skipped as
    // well, and its text starts only at f's own description marker.
    const std::string dump = Parsed("gen.h", std::string(kIdentLine) + "// Copyright line of the legal text\n"
                                                                       "//:-------------\n"
                                                                       "//:Description\n"
                                                                       "//\n"
                                                                       "// The file's text.\n"
                                                                       "//\n"
                                                                       "//:-------------\n"
                                                                       "//:History\n"
                                                                       "//\n"
                                                                       "// rev 1\n"
                                                                       "//\n"
                                                                       "//:-------------\n"
                                                                       "class X {\n"
                                                                       "    //::12\n"
                                                                       "    // +-------+\n"
                                                                       "    // |  f()  |\n"
                                                                       "    // +-------+\n"
                                                                       "\n"
                                                                       "    //:Description\n"
                                                                       "    //\n"
                                                                       "    // What f does.\n"
                                                                       "    //\n"
                                                                       "    void f();\n"
                                                                       "\n"
                                                                       "    //:=13\n"
                                                                       "    // +-----+\n"
                                                                       "    // |  a  |\n"
                                                                       "    // +-----+\n"
                                                                       "\n"
                                                                       "    int a;\n"
                                                                       "};\n");
    EXPECT_EQ(ItemText(dump, "header gen.h"), "The file's text.");
    EXPECT_EQ(ItemText(dump, "header gen.h", "history"), "rev 1");
    EXPECT_EQ(ItemText(dump, "function void f() id=12"), "What f does.");
    // a has a box but no description marker, so the box must not turn into its text.
    EXPECT_EQ(ItemText(dump, "data int a id=13"), "<none>");
    // The comments that were passed over are no leftovers: nothing about them is logged, unlike an
    // unused comment in a hand-written file.
    EXPECT_TRUE(h.Log().empty()) << h.Text();
}

TEST_F(History, TheTrackerFollowsItsTransitions)
{
    // The file is only opened, so the tracker still stands at the file head and moves by the calls
    // below alone.
    ASSERT_TRUE(h.Open("a.h", "int a;\n"));
    TModHistoryTracker& tracker = h.Table().GetHistoryTracker();
    EXPECT_EQ(tracker.GetState(), TModHistoryTracker::FILE_HEAD);
    tracker.IdentificationMarker();
    EXPECT_EQ(tracker.GetState(), TModHistoryTracker::IDENTIFICATION);
    tracker.HistoryMarker();
    EXPECT_EQ(tracker.GetState(), TModHistoryTracker::HISTORY);
    // An item marker has no effect while the history is being read. Code has to be seen first,
    // which leads to the body, and from there the same call does change the state.
    tracker.ItemMarker();
    EXPECT_EQ(tracker.GetState(), TModHistoryTracker::HISTORY);
    tracker.CodeSeen();
    EXPECT_EQ(tracker.GetState(), TModHistoryTracker::BODY);
    tracker.ItemMarker();
    EXPECT_EQ(tracker.GetState(), TModHistoryTracker::ITEM_MARKER);
    // Comments are not collected until the item's description.
    h.Table().AddDescription(h.Find("int a;"));
    EXPECT_FALSE(h.Table().HaveDescription());
    // The description marker ends the wait, and the very range that was ignored a moment ago is
    // now collected.
    tracker.DescriptionMarker();
    EXPECT_EQ(tracker.GetState(), TModHistoryTracker::BODY);
    h.Table().AddDescription(h.Find("int a;"));
    EXPECT_TRUE(h.Table().HaveDescription());
    // Only the head offers a history header.
    EXPECT_EQ(tracker.OfferComment(h.Find("int a;")), 0);
}

// ------------------------------------------------------------------ binding

TEST_F(Comments, ATrailingCommentIsTheLineComment)
{
    // The comment on the line of a is printed behind its declaration as "//the a". It must show up
    // neither as a description of a nor as one of b below it.
    ASSERT_EQ(h.Parse("a.h", "class X {\n    int a;  // the a\n    int b;\n};\n"), 1);
    const std::string dump = h.Text();
    EXPECT_NE(dump.find("data int a //the a declared"), std::string::npos) << dump;
    EXPECT_EQ(ItemText(dump, "data int a"), "<none>");
    EXPECT_EQ(ItemText(dump, "data int b"), "<none>");
}

TEST_F(Comments, AnIncludesTrailingCommentIsItsLineComment)
{
    // As the generator writes it: the comment after tabs, and an include
    // without comment below that must not take it as its description.
    ASSERT_EQ(h.Parse("a.h", "#include \"geo/point.h\"\t\t\t// points\n"
                             "\n#include <vector>\n"
                             "class X {\n};\n"),
        1);
    const std::string dump = h.Text();
    EXPECT_NE(dump.find("include \"geo/point.h\" style=0 //points\n"), std::string::npos) << dump;
    // The word must not occur anywhere in the dump, which covers both includes and the class at
    // once.
    EXPECT_EQ(dump.find("description"), std::string::npos) << dump;
}

TEST_F(Comments, AFurtherIndentedCommentBelowDescribesTheItemAbove)
{
    // The column decides. The comments at column 12 stand further in than a at column 4 and belong
    // to it; the one at column 4 is level with b and describes what follows.
    ASSERT_EQ(h.Parse("a.h", "class X {\n"
                             "    int a;\n"
                             "            // about a\n"
                             "            // and more\n"
                             "    // about b\n"
                             "    int b;\n"
                             "};\n"),
        1);
    const std::string dump = h.Text();
    EXPECT_EQ(ItemText(dump, "data int a"), "about a\nand more") << dump;
    EXPECT_EQ(ItemText(dump, "data int b"), "about b") << dump;
}

TEST_F(Comments, ATrailingCommentOfSeveralLinesIsADescription)
{
    // The second line stands further in than the member and continues the trailing comment. Two
    // lines are too many for a line comment, so both become the description and the declaration is
    // printed without one.
    ASSERT_EQ(h.Parse("a.h", "class X {\n"
                             "    int a;  // first line\n"
                             "            // second line\n"
                             "    int b;\n"
                             "};\n"),
        1);
    const std::string dump = h.Text();
    EXPECT_NE(dump.find("data int a declared"), std::string::npos) << dump;
    EXPECT_EQ(ItemText(dump, "data int a"), "first line\nsecond line") << dump;
    EXPECT_EQ(ItemText(dump, "data int b"), "<none>") << dump;
}

TEST_F(Comments, ParametersTakeTheirLineComments)
{
    // The comment behind the comma belongs to the parameter before it, and the one behind the
    // closing parenthesis to b, not to the function, which keeps the description above it.
    ASSERT_EQ(h.Parse("a.h", "class X {\n"
                             "    // What f does.\n"
                             "    void f(int a,  // the a\n"
                             "           int b); // the b\n"
                             "};\n"),
        1);
    const std::string dump = h.Text();
    EXPECT_NE(dump.find("parameter int a //the a"), std::string::npos) << dump;
    EXPECT_NE(dump.find("parameter int b //the b"), std::string::npos) << dump;
    EXPECT_EQ(ItemText(dump, "function void f"), "What f does.") << dump;
}

TEST_F(Comments, ALongerDescriptionBelowWinsAndTheLongLoserIsLogged)
{
    // a is offered two descriptions, one of 23 characters above it and one of 28 below. The longer
    // one is kept, and the other goes to the log with message 3039 so that its words are not lost.
    ASSERT_EQ(h.Parse("a.h", "class X {\n"
                             "    // the first words about a\n"
                             "    int a;\n"
                             "            // a longer second text about a\n"
                             "    int b;\n"
                             "};\n"),
        1);
    EXPECT_EQ(ItemText(h.Text(), "data int a"), "a longer second text about a");
    const std::vector<std::string> log = h.Log();
    ASSERT_EQ(log.size(), 2u) << h.Text();
    EXPECT_NE(log[0].find("3039"), std::string::npos) << log[0];
    EXPECT_EQ(log[1].find("the first words about a") != std::string::npos, true) << log[1];
}

// The proxy of a statement kept as custom code, with the comment that
// follows it on its line.
std::string CustomCodeWithComment(TCaptureHarness& h, const std::string& statement)
{
    const std::string text = statement + "  // note\nint z;\n";
    EXPECT_TRUE(h.Open("a.h", text));
    // The proxy gets neither a name nor a description to write to, so the custom code is the one
    // place left for the comment.
    TGA_CommentProxy* proxy = h.Table().CreateCommentProxy(nullptr, nullptr, 0);
    proxy->SetCustomCode(statement.c_str());
    // The proxy is told where the statement ends, which lets it judge the comment that follows on
    // the same line.
    proxy->SetLexerPos(h.Find(statement).end());
    const TTextRange comment = h.Find("// note");
    // The steps follow the order of a capture: the proxy accepts the comment, the table collects
    // it, and closing the proxy binds it. After that nothing may be pending.
    proxy->AcceptComment(&comment, 1, 0);
    h.Table().AddDescription(comment);
    h.Parser().CloseCommentProxy();
    EXPECT_FALSE(h.Table().HaveDescription());
    h.Finish();
    return h.Text();
}

TEST_F(Comments, CustomCodeGetsItsCommentAtColumnForty)
{
    // "DECLARE(x);" has 11 characters, and 29 spaces bring the comment to offset 40. At 39
    // characters the padding gives way to a single tab.
    const std::string dump = CustomCodeWithComment(h, "DECLARE(x);");
    EXPECT_NE(dump.find("| DECLARE(x);" + std::string(29, ' ') + "// note\n"), std::string::npos) << dump;
    TCaptureHarness other;
    const std::string longer(39, 'x');
    const std::string dump2 = CustomCodeWithComment(other, longer);
    EXPECT_NE(dump2.find("| " + longer + "\t// note\n"), std::string::npos) << dump2;
}

TEST_F(Comments, ASecondLineCommentWithoutDescriptionTargetIsRefused)
{
    ASSERT_TRUE(h.Open("a.h", "int a; // two\n"));
    // The name passed to the proxy already holds "one" and there is no description to fall back
    // on, so the comment "two" has nowhere to go.
    TRegisteredName name = h.Table().RegisterName("one");
    TGA_CommentProxy* proxy = h.Table().CreateCommentProxy(&name, nullptr, 0);
    proxy->SetLexerPos(h.Find("int a;").end());
    const TTextRange comment = h.Find("// two");
    proxy->AcceptComment(&comment, 1, 0);
    h.Table().AddDescription(comment);
    h.Parser().CloseCommentProxy();
    // The first text stays as it was. The refused comment is not left pending for the next item
    // either; message 3037 quotes it in the log.
    EXPECT_STREQ(name, "one");
    EXPECT_FALSE(h.Table().HaveDescription());
    const std::vector<std::string> log = h.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("3037"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("\"two\""), std::string::npos) << log[0];
}

}  // namespace
