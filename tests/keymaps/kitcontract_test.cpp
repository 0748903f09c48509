// The two kits that keymap modules call, the editor kit over QScintilla and
// the in-memory kit of the tests, agree: each row runs the same calls of the
// interface on both and compares the text, the cursor, the selection and the
// clipboard they leave.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "support/keymaps/fake_kit.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// One run of the contract. The steps take the interface and not a kit, so one function drives both
// kits. An answer that an Outcome has no field for, such as the count of a search, is typed into
// the text by the steps and compared there.
struct Row {
    const char* name;
    const char* text;
    std::function<void(TKitApi&)> steps;
};

// What a test compares of a kit after the steps.
struct Outcome {
    std::string text;
    int line = 0, column = 0;
    std::string selected;
    std::string clipboard;
    // Compares every field, so a field added to the struct joins the comparison by itself; the
    // printing below has to be extended by hand.
    bool operator==(const Outcome&) const = default;
};

// Google Test prints both sides of a failed EXPECT_EQ through this operator.
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "text \"" << o.text << "\" at " << o.line << ":" << o.column << ", selected \"" << o.selected
               << "\", clipboard \"" << o.clipboard << "\"";
}

// The text is passed in because each side reads it from somewhere else: the fake from itself, the
// editor kit from its window. The rest comes through the interface.
Outcome OutcomeOf(TKitApi& kit, const std::string& text)
{
    return Outcome{text, kit.BufQCurrentLine(), kit.BufQCurrentCol(), kit.SelQText(), kit.ClipboardQText()};
}

// The kit's own Paste, as a key of a module runs it.
void Paste(TKitApi& k)
{
    // The answer is dropped; rows that use this compare only what the paste leaves behind.
    int result = 0;
    KitRunStandardFunction(k, "Paste", {}, result);
}

// Lines and columns count from 1, and a row that doesn't move first starts at 1:1. A row holds no
// expected values: it passes when both kits leave the same outcome.
const Row rows[] = {
    {"typing", "",
        [](TKitApi& k) {
            k.BufInsertStr("ab");
            k.BufInsertChar('\n');
            k.BufInsertChar('c');
        }},
    {"moving and inserting", "one\ntwo",
        [](TKitApi& k) {
            k.MovToPos(2, 2);
            k.BufInsertChar('X');
        }},
    {"delete and backspace", "abcd",
        [](TKitApi& k) {
            // Column 2 lies between a and b, so there is a character on either side for the two
            // deletions to take.
            k.MovToPos(1, 2);
            k.BufDelChar(1);
            k.BufDelPrevChar();
        }},
    {"delete joins lines", "ab\ncd",
        [](TKitApi& k) {
            // Column 3 is one past the last character of "ab", so the character to delete is the
            // line break.
            k.MovToPos(1, 3);
            k.BufDelChar(1);
        }},
    {"delete line", "a\nb\nc",
        [](TKitApi& k) {
            k.MovToPos(2, 1);
            k.BufDelLine();
        }},
    {"delete to the end", "abcdef",
        [](TKitApi& k) {
            k.MovToPos(1, 3);
            k.BufDelToEOL();
        }},
    {"exclusive selection", "hello world",
        [](TKitApi& k) {
            // Column 6 is the blank after "hello". The next row stops at column 5, on the o, so
            // the two kinds reach for the same word from ends one column apart.
            k.MovToPos(1, 1);
            k.MarkBeginSel(TKitSelection::Exclusive);
            k.MovToPos(1, 6);
        }},
    {"inclusive selection", "hello world",
        [](TKitApi& k) {
            k.MovToPos(1, 1);
            k.MarkBeginSel(TKitSelection::Inclusive);
            k.MovToPos(1, 5);
        }},
    {"backward selection", "hello world",
        [](TKitApi& k) {
            // The cursor ends before the mark, so the kits must put the two ends in order before
            // they read the selected text.
            k.MovToPos(1, 8);
            k.MarkBeginSel(TKitSelection::Exclusive);
            k.MovToPos(1, 2);
        }},
    {"line selection", "a\nbb\nccc",
        [](TKitApi& k) {
            // Both ends differ in column, and the second is inside "bb"; the third line stays
            // outside, to show where the selection stops.
            k.MovToPos(1, 1);
            k.MarkBeginSel(TKitSelection::Line);
            k.MovToPos(2, 2);
        }},
    {"column selection", "abcd\nefgh\nijkl",
        [](TKitApi& k) {
            // The corners 1:2 and 2:3 span a rectangle over two lines; the third line must stay
            // out of it.
            k.MovToPos(1, 2);
            k.MarkBeginSel(TKitSelection::Column);
            k.MovToPos(2, 3);
        }},
    {"ended selection", "abcdef",
        [](TKitApi& k) {
            k.MarkBeginSel(TKitSelection::Exclusive);
            k.MovToPos(1, 3);
            // After this the cursor goes on to column 6. Selection and cursor are compared apart,
            // so the row shows whether the ended selection still follows the cursor.
            k.MarkEndSel();
            k.MovToPos(1, 6);
        }},
    {"selection over lines deleted", "abc\ndef\nghi",
        [](TKitApi& k) {
            // The range from 1:2 to 3:2 takes in two line breaks, so what is left of the first and
            // third lines has to be joined.
            k.MovToPos(1, 2);
            k.MarkBeginSel(TKitSelection::Exclusive);
            k.MovToPos(3, 2);
            k.SelDelete();
        }},
    {"line selection deleted", "a\nb\nc",
        [](TKitApi& k) {
            k.MovToPos(2, 1);
            // No move follows the mark: the kind alone has to make the selection cover the line.
            k.MarkBeginSel(TKitSelection::Line);
            k.SelDelete();
        }},
    {"column selection deleted", "abcd\nefgh",
        [](TKitApi& k) {
            k.MovToPos(1, 2);
            k.MarkBeginSel(TKitSelection::Column);
            k.MovToPos(2, 3);
            k.SelDelete();
        }},
    {"removed selection", "abc",
        [](TKitApi& k) {
            k.MarkBeginSel(TKitSelection::Exclusive);
            k.MovToPos(1, 3);
            k.MarkRemoveSel();
        }},
    {"clipboard", "abc", [](TKitApi& k) { k.ClipboardSetText("copied"); }},
    {"undo", "abc",
        [](TKitApi& k) {
            k.MovToPos(1, 4);
            k.BufInsertChar('d');
            // The cursor is compared as well as the text, so where an undo puts it is part of the
            // contract.
            k.BufUndo();
        }},
    {"words", "one two three",
        [](TKitApi& k) {
            k.MovNextWord();
            k.MovNextWord();
            k.MovPrevWord();
            // The bar makes the landing place visible in the text. With stops at the word starts
            // the cursor goes 1, 5, 9 and back to 5, which gives "one |two three".
            k.BufInsertChar('|');
        }},
    {"search", "abc abc",
        [](TKitApi& k) {
            // A match begins right at the cursor; the bar typed next shows whether the search took
            // that one or the one at column 5.
            k.SrchFind("abc", KIT_SEARCH_FORWARD);
            k.BufInsertChar('|');
        }},
    {"search backward ignoring case", "Abc\nabc x",
        [](TKitApi& k) {
            k.MovToPos(2, 5);
            // Without KIT_SEARCH_FORWARD the search runs backward. It is finished before
            // BufInsertStr starts, so its answer is typed where the search left the cursor, and
            // the text shows both the answer and the place.
            k.BufInsertStr(std::to_string(k.SrchFind("ABC", KIT_SEARCH_IGNORE_CASE)));
        }},
    {"regular expression with the cursor mark", "one two\nthree",
        [](TKitApi& k) {
            // The doubled backslash passes \c on to the search. The pattern matches the blank and
            // the t in "one two", and the mark between them asks for the cursor at column 5 and
            // not at the start of the match.
            k.BufInsertStr(std::to_string(k.SrchFind("[ \t]\\c[a-z]", KIT_SEARCH_FORWARD | KIT_SEARCH_REGEX)));
            // Only the second line begins with t, so this search has to leave the first line.
            k.BufInsertStr(std::to_string(k.SrchFind("^t", KIT_SEARCH_FORWARD | KIT_SEARCH_REGEX)));
        }},
    {"search that finds nothing stays", "abc",
        [](TKitApi& k) {
            k.MovToPos(1, 2);
            // As a regular expression "z|" has an empty alternative and would match anywhere.
            // Without KIT_SEARCH_REGEX it is plain text that "abc" doesn't hold, so the answer is
            // typed at column 2.
            k.BufInsertStr(std::to_string(k.SrchFind("z|", KIT_SEARCH_FORWARD)));
        }},
    {"tab and indent settings", "",
        [](TKitApi& k) {
            // Read before the setters run, so the defaults of the two kits are compared too. An
            // Outcome has no field for settings; they are typed as letters, T or S for tabs and A
            // or - for the indent, the defaults first, then the new values and the tab width.
            const std::string defaults = std::string(k.BufQTabUse() ? "T" : "S") + (k.BufQAutoIndent() ? "A" : "-");
            k.BufSetTabUse(false);
            k.BufSetAutoIndent(true);
            k.BufInsertStr(defaults + (k.BufQTabUse() ? "T" : "S") + (k.BufQAutoIndent() ? "A" : "-") +
                           std::to_string(k.BufQTabWidth()));
        }},
    {"a line pasted from the clipboard goes above", "one\ntwo",
        [](TKitApi& k) {
            // With this flag Paste reads the clipboard; the rows with flags 0 fill the scrap
            // instead.
            k.SysSetFlags(KIT_SYSTEM_CLIPBOARD);
            k.ClipboardSetSelection("x\n", TKitSelection::Line);
            // The cursor stands inside "two", so a line put above differs from text put in at the
            // cursor.
            k.MovToPos(2, 2);
            Paste(k);
        }},
    {"a line pasted from the scrap goes above", "one\ntwo",
        [](TKitApi& k) {
            k.SysSetFlags(0);
            // The clipboard is empty in this row, so a paste from the wrong source would show in
            // the text.
            k.ScrapSet("x\n", TKitSelection::Line);
            k.MovToPos(2, 3);
            Paste(k);
        }},
    {"a block pasted at the cursor", "one\ntwo",
        [](TKitApi& k) {
            k.SysSetFlags(0);
            // The same text as in the row before, line break included, but of another kind: the
            // kind decides where a paste goes, not the break at the end.
            k.ScrapSet("x\n", TKitSelection::Exclusive);
            k.MovToPos(2, 2);
            Paste(k);
        }},
    {"translate over lines", "one two one\none",
        [](TKitApi& k) { k.BufInsertStr(std::to_string(k.SrchTranslate("one", "1", 1, 1, 2, 4))); }},
    {"translate within a range", "one two one\none",
        [](TKitApi& k) { k.BufInsertStr(std::to_string(k.SrchTranslate("one", "three", 1, 2, 2, 1))); }},
    {"translate a match that grows", "aa",
        [](TKitApi& k) { k.BufInsertStr(std::to_string(k.SrchTranslate("a", "aa", 1, 1, 1, 3))); }},
    {"translate nothing", "abc",
        [](TKitApi& k) {
            // Moved off the start so that the count typed next shows whether a translation without
            // a match moves the cursor.
            k.MovToPos(1, 2);
            k.BufInsertStr(std::to_string(k.SrchTranslate("x", "y", 1, 1, 1, 4)));
        }},
    {"delete the next word", "one two three",
        [](TKitApi& k) {
            k.MovToPos(1, 5);
            int result = 0;
            KitRunStandardFunction(k, "DeleteNextWord", {}, result);
            k.BufInsertStr(std::to_string(result));
        }},
    {"delete the word before", "one two three",
        [](TKitApi& k) {
            // Column 10 is the h of "three", so the deletion starts inside a word and not at its
            // edge.
            k.MovToPos(1, 10);
            int result = 0;
            KitRunStandardFunction(k, "DeletePrevWord", {}, result);
            k.BufInsertStr(std::to_string(result));
        }},
    {"braces and quick search", "f(a, (b)) a\n{ x }",
        [](TKitApi& k) {
            int result = 0;
            k.MovToPos(1, 2);
            KitRunStandardFunction(k, "BraceMatch", {}, result);
            // Typed where the function left the cursor, so one digit shows both the answer and the
            // place. The digits shift only what is to the right of them: 1:3 is still the first a
            // when SearchQuick runs.
            k.BufInsertStr(std::to_string(result));
            k.MovToPos(2, 3);
            KitRunStandardFunction(k, "BraceFind", {}, result);
            k.BufInsertStr(std::to_string(result));
            k.MovToPos(1, 3);
            KitRunStandardFunction(k, "SearchQuick", {}, result);
            k.BufInsertStr(std::to_string(result));
        }},
    {"a paragraph filled",
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
        "fifteen sixteen seventeen eighteen nineteen twenty\n\nnext",
        [](TKitApi& k) {
            int result = 0;
            // The row sets no wrap column, so the two kits must also agree on their default. The
            // paragraph is one line of 131 characters, and the blank line keeps "next" out of it.
            KitRunStandardFunction(k, "WrapParagraph", {}, result);
            k.BufInsertStr(std::to_string(result));
        }},
    {"the last edit is gone back to", "one\ntwo\nthree",
        [](TKitApi& k) {
            k.MovToPos(2, 2);
            k.BufInsertStr("X");
            k.MovToPos(3, 5);
            int line = 0, column = 0;
            // The cursor has been moved away to 3:5, so a return to the edit can be seen. The
            // position is used only when the kit reports one; the zeros are no valid place.
            if (k.BufQLastEdit(line, column))
                k.MovToPos(line, column);
        }},
    {"the kind goes with its text", "one\ntwo",
        [](TKitApi& k) {
            k.SysSetFlags(KIT_SYSTEM_CLIPBOARD);
            k.ClipboardSetSelection("x\n", TKitSelection::Line);
            // Replaces the text that was set as a line. If the line kind stayed behind, "y" would
            // go above "two" and not in at the cursor.
            k.ClipboardSetText("y\n");
            k.MovToPos(2, 2);
            Paste(k);
        }},
};

class KitContract : public ::testing::TestWithParam<Row> {
protected:
    // TEditKit is one instance for the whole program, so what a row leaves in it would reach the
    // next one.
    void TearDown() override { TEditKit::Instance().Cleanup(); }
};

TEST_P(KitContract, BothKitsAgree)
{
    const Row& row = GetParam();
    Outcome fakeOutcome;
    {
        // The fake lives only in this block; its outcome is copied out before the editor kit
        // starts.
        TFakeKit fake;
        fake.SetText(row.text);
        fake.ClipboardSetText("");
        row.steps(fake);
        fakeOutcome = OutcomeOf(fake, fake.Text());
    }
    TEditKit& kit = TEditKit::Instance();
    kit.Cleanup();
    // The test owns the window and the kit gets a bare pointer, so the kit has to let go of it
    // before the test ends.
    auto window = std::make_unique<TKitWindow>();
    window->SetText(row.text);
    kit.SetCurrent(window.get());
    kit.MovToPos(1, 1);
    // Emptied on both sides, because every outcome includes the clipboard, also in rows that never
    // touch it.
    kit.ClipboardSetText("");
    row.steps(kit);
    const Outcome kitOutcome = OutcomeOf(kit, window->Text());
    EXPECT_EQ(kitOutcome, fakeOutcome);
    // Has to come before the window is destroyed at the end of the body; TearDown runs only after
    // that.
    kit.SetCurrent(nullptr);
}

// What the window calls leave: the current window's text and cursor and the
// number of windows.
struct WindowOutcome {
    std::string text;
    int line = 0, column = 0;
    int windows = 0;
    // What each call answered, in the order of the calls; a mismatch is found by its position.
    std::vector<int> answers;
    bool operator==(const WindowOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WindowOutcome& o)
{
    out << "text \"" << o.text << "\" at " << o.line << ":" << o.column << " of " << o.windows << " windows, answers";
    for (int answer : o.answers)
        out << " " << answer;
    return out;
}

// Two windows, a bookmark dropped in the first and gone to from the second,
// switching both ways, and the second window closed.
WindowOutcome WindowSteps(TKitApi& k, const std::function<std::string()>& currentText)
{
    // The text comes through a function because the current window changes on the way; it is asked
    // for only after the last step.
    WindowOutcome o;
    k.MovToPos(2, 3);
    o.answers.push_back(k.StartupDropBookmark(1));
    o.answers.push_back(k.StartupDropBookmark(11));
    o.answers.push_back(k.WinSwitch(true));
    // Changes the second window, so that BufQModified has something to report once the steps are
    // back in it.
    k.BufInsertStr("x");
    o.answers.push_back(k.StartupGotoBookmark(1));
    o.answers.push_back(k.StartupGotoBookmark(2));
    o.answers.push_back(k.WinSwitch(false));
    o.answers.push_back(k.BufQModified() ? 1 : 0);
    // Closes the second window while it is modified. One window is left, so the next switch has
    // nowhere to go and should answer 0, while the bookmark in the first must still be found.
    o.answers.push_back(k.WinDelete());
    o.answers.push_back(k.WinSwitch(true));
    o.answers.push_back(k.StartupGotoBookmark(1));
    o.text = currentText();
    o.line = k.BufQCurrentLine();
    o.column = k.BufQCurrentCol();
    o.windows = k.WinQCount();
    return o;
}

TEST(KitWindows, BothKitsAgree)
{
    WindowOutcome fakeOutcome;
    {
        TFakeKit fake;
        fake.SetText("alpha\nbeta");
        fake.AddWindow("b", "gamma");
        fakeOutcome = WindowSteps(fake, [&] { return fake.Text(); });
    }
    TEditKit& kit = TEditKit::Instance();
    kit.Cleanup();
    // Plain pointers, because the steps close the second window through the kit and the loop at
    // the end destroys what is left.
    auto* first = new TKitWindow();
    first->SetText("alpha\nbeta");
    auto* second = new TKitWindow();
    second->SetText("gamma");
    // Both windows start unmodified, so the modified state seen later comes from the typed x
    // alone.
    for (TKitWindow* window : {first, second})
        KitEditorOf(window)->setModified(false);
    kit.SetCurrent(first);
    const WindowOutcome kitOutcome = WindowSteps(kit, [&] { return kit.WinQHCurrent()->Text(); });
    EXPECT_EQ(kitOutcome, fakeOutcome);
    // Pins the values as well, since agreement alone would pass a mistake that both kits share.
    // The zeros are bookmark 11, bookmark 2, which was never dropped, and the switch with one
    // window left.
    const WindowOutcome expected{"alpha\nbeta", 2, 3, 1, {1, 0, 1, 1, 0, 1, 1, 1, 0, 1}};
    EXPECT_EQ(fakeOutcome, expected);
    EXPECT_EQ(kit.WinQHCurrent(), first);
    // A copy, so the loop doesn't depend on what destroying a window does to the kit's own list.
    const std::vector<TKitWindow*> left = kit.Windows();
    for (TKitWindow* window : left)
        window->DestroyWindow();
    kit.Cleanup();
}

TEST(KitWindows, ABookmarkMovesWithItsLineOnTheKit)
{
    TEditKit& kit = TEditKit::Instance();
    kit.Cleanup();
    auto window = std::make_unique<TKitWindow>();
    window->SetText("one\ntwo");
    kit.SetCurrent(window.get());
    kit.MovToPos(2, 2);
    ASSERT_EQ(kit.StartupDropBookmark(3), 1);
    kit.MovToPos(1, 1);
    kit.BufInsertStr("zero\n");
    ASSERT_EQ(kit.StartupGotoBookmark(3), 1);
    EXPECT_EQ(kit.BufQCurrentLine(), 3);
    EXPECT_EQ(kit.BufQCurrentCol(), 2);
    kit.SetCurrent(nullptr);
    kit.Cleanup();
}

TEST(KitWindows, PromptsKeepTheirHistoriesOnTheKit)
{
    TEditKit& kit = TEditKit::Instance();
    kit.Cleanup();
    std::vector<std::vector<std::string>> offered;
    std::vector<std::string> replies{"one", "two", "one"};
    kit.SetPrompter([&](const std::string& prompt, const std::vector<std::string>& history, std::string& answer) {
        EXPECT_EQ(prompt, "Find: ");
        // Noted before the reply is chosen, so the cancelled fourth prompt is recorded too.
        offered.push_back(history);
        if (replies.empty())
            return 0;
        answer = replies.front();
        replies.erase(replies.begin());
        return 1;
    });
    std::string answer;
    for (const char* expected : {"one", "two", "one"}) {
        ASSERT_EQ(kit.MsgPrompt("Find: ", "SEARCH", answer), 1);
        EXPECT_EQ(answer, expected);
    }
    EXPECT_EQ(kit.MsgPrompt("Find: ", "SEARCH", answer), 0) << "cancelled";
    EXPECT_EQ(answer, "one") << "a cancel leaves the answer alone";
    // The newest answer comes first, and a repeated one moves to the front instead of being listed
    // twice: after one, two, one the history is one, two.
    const std::vector<std::vector<std::string>> expected{{}, {"one"}, {"two", "one"}, {"one", "two"}};
    EXPECT_EQ(offered, expected);
    kit.Cleanup();
}

TEST(KitFiles, BothKitsReadAFileInAtTheCursor)
{
    TScratchDir scratch{"zrvn-kitfiles"};
    const std::string path = scratch.Path() + "/in.txt";
    WriteText(path, "X\nY");
    Outcome fakeOutcome;
    {
        TFakeKit fake;
        fake.SetText("ab");
        // The fake reads from this map and not from the disk, so the same content is given under
        // the same path.
        fake.files[path] = "X\nY";
        fake.MovToPos(1, 2);
        EXPECT_EQ(fake.BufInsertFile(path), 1);
        EXPECT_EQ(fake.BufInsertFile(path + ".missing"), 0);
        fakeOutcome = OutcomeOf(fake, fake.Text());
    }
    TEditKit& kit = TEditKit::Instance();
    kit.Cleanup();
    auto window = std::make_unique<TKitWindow>();
    window->SetText("ab");
    kit.SetCurrent(window.get());
    kit.MovToPos(1, 2);
    EXPECT_EQ(kit.BufInsertFile(path), 1);
    // A missing file answers 0; the comparison below then shows that it changed neither text nor
    // cursor.
    EXPECT_EQ(kit.BufInsertFile(path + ".missing"), 0);
    EXPECT_EQ(OutcomeOf(kit, window->Text()), fakeOutcome);
    EXPECT_EQ(fakeOutcome.text, "aX\nYb");
    kit.SetCurrent(nullptr);
    kit.Cleanup();
}

// Google Test takes only letters, digits and underscores in these names and wants them unique, so
// "delete line" becomes delete_line. Two rows whose names differ only in blanks or punctuation
// would clash.
INSTANTIATE_TEST_SUITE_P(Rows, KitContract, ::testing::ValuesIn(rows), [](const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}  // namespace
