// The Brief keymap's window edges and the kit's own commands that its table
// names (buffer list, file opening, outside commands, the mouse, repeats,
// edge moves), on the in-memory kit.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editkit/kitstandardedit.h"
#include "keymaps/brief/brief.h"
#include "support/keymaps/fake_kit.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

using namespace KitKeys;

// The function keys are numbered in a row from F1, so F1 + 2 is F3, F1 + 3 is F4 and F1 + 1 is F2.
constexpr TKitKey kCreateEdge = F1 + 2;
constexpr TKitKey kDeleteEdge = F1 + 3;
constexpr TKitKey kResize = F1 + 1;

// Each test starts with one window, index 0, that is 400 wide and 300 high, so a split down its
// middle gives halves 200 wide or 150 high.
class BriefWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // BriefState() outlives a fixture, while the kit is new for each test. The keymap handle
        // of the test before is dropped here, ahead of the build, so that the keymap is made in
        // this kit.
        BriefState().keymap = 0;
        ASSERT_EQ(BriefInit(), 1);
        ASSERT_NE(BriefBuildKeymap(), 0);
        // Loading may leave messages of its own. They go, so that a test reads just what its keys
        // caused.
        kit.messages.clear();
        kit.SetWindowRect(0, TKitRect{0, 0, 400, 300});
    }
    // Sends one key to the keymap. Keys that the bound command asks for afterwards do not come
    // from here but from kit.typedKeys. As the check sits in a void helper, a failure leaves only
    // Press and the calling test runs on.
    void Press(TKitKey key, int character = 0) { ASSERT_TRUE(kit.PressKey(key, character)) << key; }
    // Splits the only window on its right: the left one is 0, the right one
    // 1 and current.
    void SplitRight()
    {
        // The direction has to be waiting before the press, because the command asks for it while
        // Press is still running.
        kit.typedKeys = {{Right, 0}};
        Press(kCreateEdge);
        ASSERT_EQ(kit.WinQCount(), 2);
    }

    TFakeKit kit;
};

// The direction says on which side the new window lies, and the old one keeps the other half:
// Right cuts 0..400 at 200, keeps 0..200 and makes 200..400. Up is the exception that depends on
// the variant.
TEST_F(BriefWindows, CreatingAnEdgeSplitsTheWindowAsTheDirectionSays)
{
    struct Row {
        const char* name;
        TKitKey arrow;
        // The two Up rows differ only in bit 0x4 here, which swaps the half that is kept with the
        // half that is made.
        std::uint32_t variant;
        // Rectangles are left, top, right, bottom. The kept one is read from window 0, the made
        // one from window 1.
        TKitRect kept, made;
    } rows[] = {
        {"right", Right, 0x2, {0, 0, 200, 300}, {200, 0, 400, 300}},
        {"left", Left, 0x2, {200, 0, 400, 300}, {0, 0, 200, 300}},
        {"down", Down, 0x2, {0, 0, 400, 150}, {0, 150, 400, 300}},
        {"up keeps the lower part", Up, 0x2, {0, 150, 400, 300}, {0, 0, 400, 150}},
        {"up in the client window keeps the upper part", Up, 0x6, {0, 0, 400, 150}, {0, 150, 400, 300}},
    };
    for (const Row& row : rows) {
        // The entry points take no kit argument, so the row's own kit has to exist before
        // BriefInit() runs. Init and build are repeated because exports and bindings belong to a
        // kit.
        TFakeKit fresh;
        BriefState().keymap = 0;
        ASSERT_EQ(BriefInit(), 1);
        ASSERT_NE(BriefBuildKeymap(), 0);
        fresh.variant = row.variant;
        fresh.SetText("shared text");
        fresh.SetWindowRect(0, TKitRect{0, 0, 400, 300});
        fresh.typedKeys = {{row.arrow, 0}};
        ASSERT_TRUE(fresh.PressKey(kCreateEdge));
        ASSERT_EQ(fresh.WinQCount(), 2) << row.name;
        EXPECT_EQ(fresh.WindowRect(0), row.kept) << row.name;
        EXPECT_EQ(fresh.WindowRect(1), row.made) << row.name;
        EXPECT_EQ(fresh.CurrentWindow(), 1) << row.name << ": the new window is current";
        // The text is read with the new window current, so it shows that a split gives a second
        // view of the same buffer and not an empty one.
        EXPECT_EQ(fresh.Text(), "shared text") << row.name;
        EXPECT_EQ(fresh.messages.back(), "") << row.name << ": the prompt is cleared";
    }
}

// A new window of about 50 is refused: half of 100 is 50, half of 101 lies between 50 and 51. The
// refusal is silent, with no beep and an empty last message, whereas Escape reports the cancel.
TEST_F(BriefWindows, TooSmallANewWindowOrACancelSplitsNothing)
{
    struct Row {
        const char* name;
        TKitRect area;
        std::vector<std::pair<TKitKey, int>> keys;
        // One beep for each key that is neither an arrow nor Escape.
        int beeps;
        const char* lastMessage;
    } rows[] = {
        {"right of a window 100 wide", {0, 0, 100, 300}, {{Right, 0}}, 0, ""},
        {"left of a window 101 wide", {0, 0, 101, 300}, {{Left, 0}}, 0, ""},
        {"below a window 100 high", {0, 0, 400, 100}, {{Down, 0}}, 0, ""},
        {"escape", {0, 0, 400, 300}, {{Escape, 27}}, 0, "Command cancelled."},
        {"another key, then escape", {0, 0, 400, 300}, {{Char('x'), 'x'}, {Escape, 27}}, 1, "Command cancelled."},
    };
    for (const Row& row : rows) {
        // One kit serves all rows, so the counters start again here. The window count needs no
        // reset, as no row may split.
        kit.messages.clear();
        kit.beeps = 0;
        kit.SetWindowRect(0, row.area);
        kit.typedKeys = row.keys;
        Press(kCreateEdge);
        EXPECT_EQ(kit.WinQCount(), 1) << row.name;
        EXPECT_EQ(kit.WindowRect(0), row.area) << row.name;
        EXPECT_EQ(kit.beeps, row.beeps) << row.name;
        // The question is put once at the start and once more after each wrong key: 'x' and then
        // Escape gives one beep and two questions.
        const auto asked =
            std::count(kit.messages.begin(), kit.messages.end(), "Point to destination (use arrow keys).");
        EXPECT_EQ(asked, row.beeps + 1) << row.name << ": another key asks again";
        EXPECT_EQ(kit.messages.back(), row.lastMessage) << row.name;
    }
}

TEST_F(BriefWindows, ASplitFailingInTheKitLeavesTheWindowAsItWas)
{
    // The area is enough for a split here, so the refusal comes from the kit alone. The old window
    // must still be 400 wide and not already cut to 200.
    kit.createFails = true;
    kit.typedKeys = {{Right, 0}};
    Press(kCreateEdge);
    EXPECT_EQ(kit.WinQCount(), 1);
    EXPECT_EQ(kit.WindowRect(0), (TKitRect{0, 0, 400, 300}));
}

// The arrow names an edge of the current window. With 200..400 current, Left removes the edge at
// 200 and the two areas become 0..400. The window that is left has index 0.
TEST_F(BriefWindows, DeletingAnEdgeJoinsTheNeighbourIntoTheCurrentWindow)
{
    SplitRight();
    kit.typedKeys = {{Left, 0}};
    Press(kDeleteEdge);
    ASSERT_EQ(kit.WinQCount(), 1);
    EXPECT_EQ(kit.WindowRect(0), (TKitRect{0, 0, 400, 300}));

    kit.messages.clear();
    // One window fills the area now, so no edge has a neighbour, and the command says so instead
    // of closing anything.
    kit.typedKeys = {{Up, 0}};
    Press(kDeleteEdge);
    EXPECT_EQ(kit.WinQCount(), 1);
    EXPECT_EQ(kit.messages.back(), "No adjacent window found.");
}

// Shift with an arrow goes straight to the neighbour, while F1 asks for the direction first and
// takes it from typedKeys. Without a neighbour on that side the current window stays.
TEST_F(BriefWindows, TheAdjacentWindowBecomesCurrent)
{
    SplitRight();
    Press(Shift | Left);
    EXPECT_EQ(kit.CurrentWindow(), 0);
    Press(Shift | Up);
    EXPECT_EQ(kit.CurrentWindow(), 0) << "nothing above";
    kit.typedKeys = {{Right, 0}};
    Press(F1);
    EXPECT_EQ(kit.CurrentWindow(), 1);
}

// The first arrow picks an edge of the current window, and the later ones move it by 10 until
// Return keeps or Escape undoes the change. The rows build on each other: 200 goes to 220, then
// back to 210, and the last two rows must leave it at 210.
TEST_F(BriefWindows, ResizingMovesTheSharedEdgeOfBothWindows)
{
    SplitRight();
    struct Row {
        const char* name;
        std::vector<std::pair<TKitKey, int>> keys;
        TKitRect left, right;
        int beeps;
    } rows[] = {
        {"two steps right", {{Left, 0}, {Right, 0}, {Right, 0}, {Return, '\r'}}, {0, 0, 220, 300}, {220, 0, 400, 300},
            0},
        {"one step back, a wrong arrow beeps", {{Left, 0}, {Left, 0}, {Up, 0}, {Return, '\r'}}, {0, 0, 210, 300},
            {210, 0, 400, 300}, 1},
        {"escape keeps both", {{Left, 0}, {Right, 0}, {Escape, 27}}, {0, 0, 210, 300}, {210, 0, 400, 300}, 0},
        {"no edge at first, then escape", {{Char('q'), 'q'}, {Escape, 27}}, {0, 0, 210, 300}, {210, 0, 400, 300}, 1},
    };
    // The rectangles are not reset between rows, so the order of the table matters.
    for (const Row& row : rows) {
        kit.beeps = 0;
        kit.typedKeys = row.keys;
        Press(kResize);
        EXPECT_EQ(kit.WindowRect(0), row.left) << row.name;
        EXPECT_EQ(kit.WindowRect(1), row.right) << row.name;
        EXPECT_EQ(kit.CurrentWindow(), 1) << row.name;
        EXPECT_EQ(kit.beeps, row.beeps) << row.name;
    }
}

// Down picks the lower edge at 25. A step up would leave a height of 15, so it beeps and moves
// nothing, and Return then ends with the old size.
TEST_F(BriefWindows, AnEdgeIsNotMovedPastTheSmallestWindow)
{
    kit.SetWindowRect(0, TKitRect{0, 0, 400, 25});
    kit.typedKeys = {{Down, 0}, {Up, 0}, {Return, '\r'}};
    Press(kResize);
    EXPECT_EQ(kit.WindowRect(0), (TKitRect{0, 0, 400, 25}));
    EXPECT_EQ(kit.beeps, 1);
}

TEST_F(BriefWindows, TheBufferListMakesThePickedBufferCurrent)
{
    kit.fileName = "/p/one.h";
    kit.AddWindow("/p/two.h", "second");
    kit.AddWindow("", "third");
    // Picks count from 0, so 1 is the second entry. The first list uses it up, and the second
    // Alt-B finds no pick, which stands for a cancel.
    kit.picks = {1};
    Press(Alt | Char('B'));
    ASSERT_EQ(kit.lists.size(), 1u);
    EXPECT_EQ(kit.lists[0].first, "Select Buffer");
    EXPECT_EQ(kit.lists[0].second, (std::vector<std::string>{"/p/one.h", "/p/two.h", "(untitled)"}));
    EXPECT_EQ(kit.CurrentWindow(), 1);
    EXPECT_EQ(kit.Text(), "second");
    Press(Alt | Char('B'));
    EXPECT_EQ(kit.CurrentWindow(), 1) << "a cancel keeps the current buffer";
}

// A relative name is joined to the kit's folder, /work, and an absolute one is taken as it is. The
// message for a missing file therefore shows the joined path and not the answer as typed.
TEST_F(BriefWindows, EditPathFileOpensAFileOfTheKitsFolder)
{
    kit.files["/work/notes.txt"] = "notes";
    kit.files["/abs/other.txt"] = "other";
    struct Row {
        const char* answer;
        bool opened;
        const char* text;
    } rows[] = {{"notes.txt", true, "notes"}, {"/abs/other.txt", true, "other"}, {"missing.txt", false, ""}};
    for (const Row& row : rows) {
        // Files opened by earlier rows keep their windows, so a row compares with the count just
        // before it.
        const int before = kit.WinQCount();
        kit.answers = {std::string(row.answer)};
        Press(Alt | Char('E'));
        EXPECT_EQ(kit.prompts.back(), (std::pair<std::string, std::string>{"File to edit: ", "EDITFILE"}));
        EXPECT_EQ(kit.WinQCount(), before + (row.opened ? 1 : 0)) << row.answer;
        if (row.opened)
            EXPECT_EQ(kit.Text(), row.text) << row.answer;
        else
            EXPECT_EQ(kit.messages.back(), "Unable to open file: \"/work/missing.txt\"");
    }
}

// Words end at blanks outside quotes. A quoted part joins the text it touches, so a"b c"d is the
// one word "ab cd", and '' makes an empty word. Characters such as $, ;, | and > are plain text.
TEST(KitCommandWords, QuotesKeepBlanksAndNothingElseIsRead)
{
    struct Row {
        const char* text;
        std::vector<std::string> words;
    } rows[] = {
        {"", {}},
        {"  ls   -l ", {"ls", "-l"}},
        {"rec 'a b' \"c d\" e", {"rec", "a b", "c d", "e"}},
        {"echo $HOME;rm x|y >z", {"echo", "$HOME;rm", "x|y", ">z"}},
        {"x '' y", {"x", "", "y"}},
        {"a\"b c\"d", {"ab cd"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KitCommandWords(row.text), row.words) << row.text;
}

// A program that writes each of its arguments on a line of the file that its
// folder's "out" names, and the folder it ran in.
class ExecCommand : public BriefWindows {
protected:
    void SetUp() override
    {
        BriefWindows::SetUp();
        ASSERT_FALSE(scratch.Path().empty());
        // The first line is written with >, which empties "out", and the arguments are appended.
        // Exit status 3 lets the test tell the program's own status from a plain success.
        WriteText(recorder, "#!/bin/sh\npwd > \"$(dirname \"$0\")/out\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> "
                            "\"$(dirname \"$0\")/out\"; done\nexit 3\n");
        // Without the execute permission the script could not be started as a program.
        ASSERT_EQ(chmod(recorder.c_str(), 0700), 0);
        kit.cwd = scratch.Path();
    }
    TScratchDir scratch{"zrvn-execcommand"};
    // Built from scratch, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::string recorder = scratch.At("rec");
};

// Four lines come out: the folder, then "a b" as one argument, and "x;y" and "$HOME" unchanged. A
// shell would have cut the second at the semicolon and replaced the third by its value.
TEST_F(ExecCommand, TheWordsAreTheArgumentVectorWithoutAShell)
{
    kit.answers = {recorder + " 'a b' x;y $HOME"};
    Press(Alt | Char('Z'));
    EXPECT_EQ(kit.prompts.back(), (std::pair<std::string, std::string>{"Execute command: ", "EXECCOMMAND"}));
    EXPECT_EQ(ReadText(scratch.At("out")), scratch.Path() + "\na b\nx;y\n$HOME\n");
    EXPECT_EQ(kit.messages.back(), "Command exited with status 3.");
}

TEST_F(ExecCommand, AProgramNotFoundRunsNothing)
{
    kit.answers = {std::string("zrvn-no-such-program-here 1")};
    Press(Alt | Char('Z'));
    EXPECT_EQ(kit.messages.back(), "Command not found: zrvn-no-such-program-here");
    // Blanks alone give no words, so there is no program to look for and no message either.
    kit.answers = {std::string("   ")};
    kit.messages.clear();
    Press(Alt | Char('Z'));
    EXPECT_TRUE(kit.messages.empty()) << "a blank command runs nothing";
}

// "short" has 5 characters, so a press at column 40 lands at column 6, just behind the last one.
// The press also removes the open selection. A mouse line of 0 stands for no position and leaves
// the cursor alone.
TEST_F(BriefWindows, ALeftPressMovesTheCursorOntoRealText)
{
    kit.SetText("short\nlonger line");
    kit.SetCursor(2, 3);
    kit.MarkBeginSel(TKitSelection::Exclusive);
    kit.mouseLine = 1;
    kit.mouseColumn = 40;
    Press(MouseLeftDown);
    EXPECT_EQ(kit.selection, TKitSelection::None);
    EXPECT_EQ(kit.line, 1);
    EXPECT_EQ(kit.column, 6);
    kit.mouseLine = 0;
    kit.SetCursor(2, 3);
    Press(MouseLeftDown);
    EXPECT_EQ(std::make_pair(kit.line, kit.column), std::make_pair(2, 3)) << "no position, no move";
}

// The count is asked for first, then the key is read and pressed that often: 3 and 'x' turn "abc"
// into "xxxabc" with the cursor at 4. A count that is no number, or 0, is refused, and Escape in
// place of the key repeats nothing.
TEST_F(BriefWindows, RepeatPressesTheNextKeyTheCountedTimes)
{
    struct Row {
        const char* name;
        const char* count;
        std::vector<std::pair<TKitKey, int>> keys;
        const char* text;
        int column;
    } rows[] = {
        {"a typed character", "3", {{Char('x'), 'x'}}, "xxxabc", 4},
        {"a bound motion", "2", {{Right, 0}}, "abc", 3},
        {"escape", "4", {{Escape, 27}}, "abc", 1},
        {"no number", "two", {{Char('x'), 'x'}}, "abc", 1},
        {"zero", "0", {{Char('x'), 'x'}}, "abc", 1},
    };
    for (const Row& row : rows) {
        // The expected columns count from 1, so the text is set anew for each row, which also
        // takes the cursor back to the start.
        kit.SetText("abc");
        kit.answers = {std::string(row.count)};
        kit.typedKeys = row.keys;
        Press(Ctrl | Char('R'));
        EXPECT_EQ(kit.prompts.back(), (std::pair<std::string, std::string>{"Repeat count: ", "REPEAT"}));
        EXPECT_EQ(kit.Text(), row.text) << row.name;
        EXPECT_EQ(kit.column, row.column) << row.name;
    }
    // Checks the message of the last row, the count of zero.
    EXPECT_EQ(kit.messages.back(), "Invalid repeat count.");
}

}  // namespace
