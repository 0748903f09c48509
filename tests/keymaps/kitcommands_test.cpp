// The kit's commands beside the editing ones (editkit/kitstandardedit.h) and
// the CUA module's selection attach, horizontal paging and mouse press, run
// by the keys of the CUA table on the in-memory kit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keymaps/cua.h"
#include "support/keymaps/fake_kit.h"

namespace {

using namespace KitKeys;

// Presses keys on a TFakeKit and compares what it recorded: text, cursor, messages, warnings and
// prompts. A test queues replies in answers before the key that will ask for them, in the order
// the prompts come. The fake kit is new for each test, but the option word and the remembered
// search belong to the CUA module, so SetUp resets them and loads the keymap before a key is
// pressed.
class KitCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        CUA_flags(CUA_INITIAL_FLAGS, 1);
        // A failed assertion in SetUp keeps the test body from running without its keymap.
        ASSERT_EQ(CuaInit(), 1);
        ASSERT_EQ(cua(), 1);
        CuaForgetSearch();
    }
    void Press(TKitKey key, int character = 0) { ASSERT_TRUE(kit.PressKey(key, character)) << key; }
    void Type(const std::string& text)
    {
        // The character goes along with the key, since a typed letter needs both its binding and
        // the text to insert.
        for (char c : text)
            Press(Char(c), c);
    }

    TFakeKit kit;
};

TEST_F(KitCommands, NumberedMacrosAreStoredAndPlayedBack)
{
    // F7 works as a switch: the first press starts a recording and the next one ends it. Typing
    // while recording also changes the buffer.
    const TKitKey remember = F1 + 6;
    Press(remember);
    Type("ab");
    Press(remember);
    // Alt+Shift with a digit stores the latest recording under that digit; Ctrl+Shift with the
    // digit plays it.
    Press(Alt | Shift | Char('3'));
    EXPECT_EQ(kit.messages.back(), "Keystroke macro stored as 3.");
    kit.answers = {std::string("y")};
    Press(remember);
    Type("x");
    Press(remember);
    Press(Ctrl | Shift | Char('3'));
    // Typing left ab and then x, and macro 3 adds its ab.
    EXPECT_EQ(kit.Text(), "abxab") << "macro 3 is the first recording, not the one after it";
    Press(Ctrl | Shift | Char('4'));
    EXPECT_EQ(kit.messages.back(), "Nothing to play back.");
    EXPECT_EQ(kit.Text(), "abxab");
}

TEST_F(KitCommands, StoringWithoutAMacroSaysSo)
{
    Press(Alt | Shift | Char('1'));
    EXPECT_EQ(kit.messages.back(), "No keystroke macro to store.");
    EXPECT_TRUE(kit.storedMacros.empty());
}

TEST_F(KitCommands, ExecuteMacroRunsACallTextAndNothingElse)
{
    kit.SetText("ab");
    kit.SetCursor(1, 2);
    // One reply for each press of F9: a call whose 88 is the code of X, a text with two commands,
    // and nullopt for a prompt that was cancelled.
    kit.answers = {std::string("BufInsertChar(88)"), std::string("BufInsertChar(88); BufDelLine"), std::nullopt};
    Press(F1 + 8);
    EXPECT_EQ(kit.Text(), "aXb");
    EXPECT_EQ(kit.prompts.back(), (std::pair<std::string, std::string>{"Command: ", "EXECMACRO"}));
    Press(F1 + 8);
    EXPECT_EQ(kit.Text(), "aXb") << "a malformed text runs nothing";
    EXPECT_EQ(kit.messages.back().rfind("Bad command: ", 0), 0u) << kit.messages.back();
    Press(F1 + 8);
    EXPECT_EQ(kit.Text(), "aXb");
}

TEST_F(KitCommands, SlidingPutsATextBeforeTheSelectedLinesAndTakesItOff)
{
    kit.SetText("one\ntwo\nthree");
    kit.SetCursor(1, 2);
    Press(Shift | Down);
    kit.answers = {std::string("// ")};
    Press(Ctrl | Char('>'));
    EXPECT_EQ(kit.Text(), "// one\n// two\nthree");
    EXPECT_EQ(kit.prompts.back().second, "SLIDE");
    kit.SetCursor(2, 1);
    kit.answers = {std::string("// ")};
    Press(Ctrl | Char('<'));
    EXPECT_EQ(kit.Text(), "// one\ntwo\nthree") << "without a selection only the cursor's line";
    kit.answers = {std::string("// ")};
    Press(Ctrl | Char('<'));
    EXPECT_EQ(kit.Text(), "// one\ntwo\nthree") << "a line without the text keeps its own";
}

TEST_F(KitCommands, SlidingLeavesAReadOnlyBufferAlone)
{
    kit.SetText("one");
    kit.bufferFlags = KIT_BUFFER_READ_ONLY;
    kit.answers = {std::string("x")};
    Press(Ctrl | Char('>'));
    EXPECT_EQ(kit.Text(), "one");
    // The reply stays unused: a read-only buffer is noticed before the question is asked.
    EXPECT_TRUE(kit.prompts.empty());
}

TEST_F(KitCommands, SearchAgainGoesOnThroughTheOtherWindows)
{
    kit.SetText("needle here\nnothing");
    kit.SetCursor(2, 1);
    kit.AddWindow("second", "hay\nmore needle");
    kit.AddWindow("third", "needle first");
    Press(Ctrl | Shift | Char('M'));
    EXPECT_EQ(kit.messages.back(), "No previous search pattern.");
    // The pattern is taken from the SEARCH history, and this is the first entry there.
    kit.histories["SEARCH"] = {"needle"};
    Press(Ctrl | Shift | Char('M'));
    EXPECT_EQ(kit.CurrentWindow(), 1);
    EXPECT_EQ(kit.line, 2);
    // "more " takes five columns, so the match begins at column 6.
    EXPECT_EQ(kit.column, 6);
    Press(Ctrl | Shift | Char('M'));
    EXPECT_EQ(kit.CurrentWindow(), 2) << "a match at a window's very start is found";
    EXPECT_EQ(kit.line, 1);
    EXPECT_EQ(kit.column, 1);
    kit.histories["SEARCH"] = {"absent"};
    Press(Ctrl | Shift | Char('M'));
    EXPECT_EQ(kit.messages.back(), "\"absent\" not found.");
    EXPECT_EQ(kit.CurrentWindow(), 2) << "back in the window it started from";
    EXPECT_EQ(kit.line, 1);
    EXPECT_EQ(kit.column, 1);
}

struct DropCase {
    const char* name;
    // Both count from 1, and a column may lie beyond the end of its line.
    int mouseLine, mouseColumn;
    TKitKey key;
    const char* after;
};

TEST_F(KitCommands, TheMouseCopiesAndMovesTheSelection)
{
    // In "move after" the drop point is column 12, just past "hello world"; taking out the five
    // selected letters shifts it back to column 7, which gives " worldhello". A drop on the
    // selection's start or inside it changes nothing. Column 40 on "next" is brought back to the
    // end of that line, without filling spaces.
    const DropCase cases[] = {
        {"copy after", 1, 12, Ctrl | MouseRightClick, "hello worldhello\nnext"},
        {"move after", 1, 12, Ctrl | Shift | MouseRightClick, " worldhello\nnext"},
        {"move to the next line", 2, 1, Ctrl | Shift | MouseRightClick, " world\nhellonext"},
        {"at the selection's start", 1, 1, Ctrl | Shift | MouseRightClick, "hello world\nnext"},
        {"drop inside", 1, 3, Ctrl | MouseRightClick, "hello world\nnext"},
        {"past the line's end", 2, 40, Ctrl | MouseRightClick, "hello world\nnexthello"},
    };
    for (const DropCase& c : cases) {
        kit.SetText("hello world\nnext");
        kit.SetCursor(1, 1);
        // The kit is shared by the cases, so the previous selection must go before five steps
        // right select "hello" anew.
        kit.MarkRemoveSel();
        for (int i = 0; i < 5; ++i)
            Press(Shift | Right);
        kit.mouseLine = c.mouseLine;
        kit.mouseColumn = c.mouseColumn;
        Press(c.key);
        EXPECT_EQ(kit.Text(), c.after) << c.name;
    }
    kit.SetText("moved");
    kit.MarkRemoveSel();
    Press(Ctrl | MouseRightClick);
    EXPECT_EQ(kit.Text(), "moved") << "without a selection";
}

TEST_F(KitCommands, ALeftPressPlacesTheCursorOnRealTextWithoutVirtualSpace)
{
    kit.SetText("short\na much longer line than that");
    kit.SetCursor(1, 1);
    Press(Shift | Right);
    kit.mouseLine = 1;
    kit.mouseColumn = 40;
    // Mode 3 clears the given bits and mode 2 sets them, leaving the rest of the word alone.
    // Without virtual space column 40 falls back to 6, just after "short".
    CUA_flags(CUA_VIRTUAL_SPACE, 3);
    Press(MouseLeftDown);
    EXPECT_EQ(kit.selection, TKitSelection::None);
    EXPECT_EQ(kit.line, 1);
    EXPECT_EQ(kit.column, 6);
    CUA_flags(CUA_VIRTUAL_SPACE, 2);
    Press(MouseLeftDown);
    EXPECT_EQ(kit.column, 40);
    kit.mouseLine = 0;
    kit.SetCursor(2, 3);
    Press(MouseLeftDown);
    EXPECT_EQ(kit.column, 3) << "no position, no move";
}

TEST_F(KitCommands, SelectAllAndTheKitsMenuCommands)
{
    kit.SetText("one\ntwo");
    kit.SetCursor(2, 2);
    Press(Ctrl | Char('A'));
    EXPECT_EQ(kit.SelQText(), "one\ntwo");
    Press(Ctrl | Char('N'));
    ASSERT_EQ(kit.warnings.size(), 1u);
    EXPECT_EQ(kit.warnings[0], "Menu command 4101 is not available in Zorvane.");
    // The kit's menu is asked first, and the warning comes when it does not know the command;
    // 0x1005 is the 4101 named in the text.
    EXPECT_EQ(kit.menuCalls, std::vector<int>{0x1005});
    kit.menuCommands[0x1005] = true;
    Press(Ctrl | Char('N'));
    EXPECT_EQ(kit.warnings.size(), 1u) << "a command of the kit's menu runs";
    Press(Ctrl | (F1 + 8));
    // A command called by menu and item has no number, so the warning joins the two names with a
    // bar.
    EXPECT_EQ(kit.warnings.back(), "Menu command Project|Build is not available in Zorvane.");
}

TEST_F(KitCommands, WhatTheEditorWindowsDoNotOfferWarnsAndBeeps)
{
    for (const char* function : {"ExecCompile", "ExecMake", "ErrorNext", "Print", "ExpandCollapse", "Routines",
             "BlkFormatColumns", "KeyFileRead", "KeyFileWrite", "SysQuit"}) {
        // Cleared for each function, so that exactly one warning and one beep can be required of
        // every one.
        kit.warnings.clear();
        kit.messageBeeps.clear();
        kit.SetText("kept");
        EXPECT_EQ(kit.Exec(function), 0) << function;
        ASSERT_EQ(kit.warnings.size(), 1u) << function;
        EXPECT_NE(kit.warnings[0].find(" is not available in Zorvane."), std::string::npos) << function;
        EXPECT_EQ(kit.messageBeeps, std::vector<std::uint32_t>{0x40}) << function;
        EXPECT_EQ(kit.Text(), "kept") << function;
    }
}

TEST_F(KitCommands, VisiblesToggleAndTheVersionIsShown)
{
    Press(Ctrl | Shift | Char('X'));
    EXPECT_TRUE(kit.visibles);
    Press(Ctrl | Shift | Char('X'));
    EXPECT_FALSE(kit.visibles);
    Press(Ctrl | Shift | Char('V'));
    EXPECT_EQ(kit.messages.back(), "Zorvane editor kit over QScintilla.");
}

TEST_F(KitCommands, OutputFileWritesTheBufferUnderANewName)
{
    kit.SetText("text");
    kit.fileName = "old.txt";
    kit.modified = true;
    kit.answers = {std::string("new.txt")};
    Press(Ctrl | Shift | Char('O'));
    EXPECT_EQ(kit.fileName, "new.txt");
    EXPECT_EQ(kit.written, std::vector<std::string>{"new.txt"});
    EXPECT_EQ(kit.messages.back(), "Write successful.");
    kit.writeFails = true;
    kit.answers = {std::string("other.txt")};
    Press(Ctrl | Shift | Char('O'));
    EXPECT_EQ(kit.messages.back(), "Unable to write file: \"other.txt\"");
    kit.answers = {std::nullopt};
    Press(Ctrl | Shift | Char('O'));
    // Still just the first file: neither the failed write nor the cancelled prompt added a name.
    EXPECT_EQ(kit.written.size(), 1u);
}

TEST_F(KitCommands, AttachEndsAnOpenSelectionAndResumesAnEndedOne)
{
    kit.SetText("abcdef");
    kit.SetCursor(1, 1);
    Press(Shift | Right);
    Press(Shift | Right);
    Press(Ctrl | Char('.'));
    EXPECT_TRUE(kit.closed);
    // The cursor moves while the selection is ended, so "ab" must stay. Resuming stretches it from
    // its old start at column 1 to the cursor at column 5, giving "abcd".
    kit.SetCursor(1, 5);
    EXPECT_EQ(kit.SelQText(), "ab") << "an ended selection stays where it is";
    Press(Ctrl | Char('.'));
    EXPECT_FALSE(kit.closed);
    EXPECT_EQ(kit.SelQText(), "abcd") << "a resumed one follows the cursor";
    // With no selection there is nothing to end or resume, and the key must not start one.
    kit.MarkRemoveSel();
    Press(Ctrl | Char('.'));
    EXPECT_EQ(kit.selection, TKitSelection::None);
}

TEST_F(KitCommands, ShiftPageMovesTheWindowAndTheCursorByTheWindowsWidth)
{
    kit.SetText(std::string(200, 'x'));
    kit.SetCursor(1, 10);
    kit.textWidth = 50;
    Press(Ctrl | PageDown);
    // With a width of 50 the left column goes from 1 to 51 and the cursor from 10 to 60, so the
    // cursor keeps its place in the window.
    EXPECT_EQ(kit.leftColumn, 51);
    EXPECT_EQ(kit.column, 60);
    Press(Ctrl | PageUp);
    EXPECT_EQ(kit.leftColumn, 1);
    EXPECT_EQ(kit.column, 10);
    Press(Ctrl | PageUp);
    EXPECT_EQ(kit.leftColumn, 1) << "never before the first column";
    // The cursor stays as well when the window cannot move further left.
    EXPECT_EQ(kit.column, 10);
    kit.SetText("short");
    kit.SetCursor(1, 3);
    // Column 3 plus 50 would be 53; with virtual space off the cursor stops at 6, just after
    // "short".
    CUA_flags(CUA_VIRTUAL_SPACE, 3);
    Press(Ctrl | PageDown);
    EXPECT_EQ(kit.column, 6) << "onto real text without virtual space";
}

}  // namespace
