// The Brief keymap module on the in-memory kit: its byte tables, what
// `_init` and the builder leave in the kit, and what its keys do.
#include "keymaps/brief/brief.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "keymaps/brief/briefresources.h"
#include "support/keymaps/fake_kit.h"
#include "support/keymaps/user_table.h"

namespace {

using namespace KitKeys;

// Runs the keymap module against an in-memory kit and checks what it leaves there. BriefInit
// registers the commands with the kit, BriefBuildKeymap then sets flags, carets, menu texts and
// bindings, and a pressed key runs its bound command, whose effect is read from the kit's text,
// cursor, messages and flags. The module takes no kit as an argument, so the kit member has to
// exist before SetUp calls it. The module's own state outlives each kit, so SetUp clears its
// keymap first. A test calls Build before it presses keys. The table tests need no kit and use
// plain TEST.
class Brief : public ::testing::Test {
protected:
    void SetUp() override
    {
        BriefState().keymap = 0;
        ASSERT_EQ(BriefInit(), 1);
    }
    void Build() { ASSERT_NE(BriefBuildKeymap(), 0) << (kit.messages.empty() ? "" : kit.messages.back()); }
    void Press(TKitKey key, int character = 0) { ASSERT_TRUE(kit.PressKey(key, character)) << key; }
    std::pair<int, int> Cursor() const { return {kit.line, kit.column}; }

    TFakeKit kit;
};

TEST(BriefTables, TheExportListNamesItsSixtyEntriesByteSortedWithTheirKinds)
{
    const std::vector<std::uint8_t> bytes = BriefExportListBytes();
    std::vector<TBriefExportEntry> entries;
    ASSERT_TRUE(BriefReadExportList(bytes, entries));
    ASSERT_EQ(entries.size(), 60u);
    // The list opens with its entry count in two bytes, low byte first, and closes with two zero
    // bytes.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 60);
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);
    // Strictly ascending also rules out a name listed twice. The order is by byte, so the capital
    // B of the BR_ names sorts before the small letters, which puts brief and cwvbrief last, at 58
    // and 59.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].name, entries[i].name);
    EXPECT_EQ(entries[58].name, "brief");
    EXPECT_EQ(entries[59].name, "cwvbrief");
    const std::vector<std::string> takesInt{"BR_adjacent_window", "BR_drop_bookmark", "BR_enter", "BR_mark",
        "BR_next_word", "BR_self_insert", "BR_set_mode"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TBriefExportEntry& entry = entries[i];
        // Ordinals count from 1 while the index counts from 0.
        EXPECT_EQ(entry.ordinal, i + 1) << entry.name;
        if (entry.name == "brief" || entry.name == "cwvbrief") {
            EXPECT_EQ(entry.result, BRIEF_TYPE_INT);
            EXPECT_TRUE(entry.args.empty());
            continue;
        }
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(entry.name.rfind("BR_", 0), 0u) << entry.name;
        EXPECT_EQ(entry.result, BRIEF_TYPE_NONE) << entry.name;
        // Stays empty for a command that takes no argument; the two checks below fill in the
        // exceptions, so a new command with an argument has to be added there.
        std::vector<std::uint8_t> args;
        if (std::find(takesInt.begin(), takesInt.end(), entry.name) != takesInt.end())
            args = {BRIEF_TYPE_INT};
        if (entry.name == "BR_goto_bookmark" || entry.name == "BR_right")
            args = {BRIEF_TYPE_LONG};
        EXPECT_EQ(entry.args, args) << entry.name;
    }
}

TEST(BriefTables, AFaultyExportListIsRefused)
{
    const std::vector<std::uint8_t> good = BriefExportListBytes();
    std::vector<std::vector<std::uint8_t>> bad(4, good);
    bad[0].pop_back();              // one closing zero byte
    bad[1][0] = 61;                 // more entries than there are
    // Byte 4 holds the length of the first name and the name follows it, so its closing zero is at
    // 4 + 1 + length: at 13 for a name of 8 letters.
    bad[2][4 + 1 + good[4]] = 'x';  // the first name's NUL
    bad[3].resize(5);               // cut short
    for (std::size_t i = 0; i < bad.size(); ++i) {
        std::vector<TBriefExportEntry> entries;
        EXPECT_FALSE(BriefReadExportList(bad[i], entries)) << i;
        // A refused list must leave nothing behind, even where the damage comes late: in the first
        // copy all sixty entries stand before the missing byte.
        EXPECT_TRUE(entries.empty()) << i;
    }
}

TEST(BriefTables, MessageTable1004RoundTripsItsTexts)
{
    const std::vector<std::uint8_t> bytes = BriefMessageTableBytes();
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 0x8001);
    std::vector<std::pair<int, std::string>> messages;
    ASSERT_TRUE(BriefReadMessageTable(bytes, messages));
    ASSERT_EQ(messages.size(), 86u);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // The table read back must have the order of BriefMessages too, since both are compared
        // index by index.
        EXPECT_EQ(messages[i].first, BriefMessages()[i].id);
        EXPECT_EQ(messages[i].second, BriefMessages()[i].text);
    }
    // These prompts end in a blank, which a trimmed text would lose.
    for (int prompt : {0x1014, 0x104F, 0x1050, 0x1051, 0x1053, 0x1054, 0x1056, 0x1057, 0x1058})
        EXPECT_EQ(BriefMessageText(prompt).back(), ' ') << std::hex << prompt;
    EXPECT_EQ(BriefMessageWith(0x1015, "1"), "Translation complete: 1 occurrence changed.");
}

TEST_F(Brief, InitHandsTheKitItsCommands)
{
    EXPECT_EQ(kit.prototypes.size(), 60u);
    EXPECT_EQ(kit.exports.count("BR_print"), 1u);
    EXPECT_EQ(kit.exports.count("brief"), 1u);
    // A prototype is the result type, the name and the argument types. A command without a result
    // starts with its name, as BR_right does, and one without arguments ends with it, as cwvbrief
    // does.
    EXPECT_NE(std::find(kit.prototypes.begin(), kit.prototypes.end(), "BR_right long"), kit.prototypes.end());
    EXPECT_NE(std::find(kit.prototypes.begin(), kit.prototypes.end(), "int cwvbrief"), kit.prototypes.end());
}

TEST_F(Brief, TheBuilderSetsCaretsFlagsKeymapAndMenuTexts)
{
    // Mixes bits that the builder clears with 0x1, which it has to leave alone: 0x404201 goes in
    // and 0x3439 comes out.
    kit.systemFlags = 0x4200 | 0x200 | 0x400000 | 0x1;
    Build();
    EXPECT_EQ(kit.carets[1], (std::pair<int, int>{-25, 100}));
    EXPECT_EQ(kit.carets[4], (std::pair<int, int>{50, 100}));
    EXPECT_EQ(kit.searchFlags, 0x41020BAu);
    EXPECT_EQ(kit.systemFlags, 0x3438u | 0x1) << "0x400000 cleared, 0x200 and 0x4200 too";
    ASSERT_EQ(kit.keymaps.size(), 1u);
    EXPECT_EQ(kit.keymaps[0].name, "brief-compatible");
    // Together 159 bindings. A key added to the common list or to the variant's changes its own
    // term here.
    EXPECT_EQ(kit.keymaps[0].keys.size(), 146u + 10u + 3u) << "the common keys, the range of ten codes, the variant's";
    EXPECT_EQ(kit.keymaps[0].typeables, "BR_self_insert");
    EXPECT_EQ(kit.Binding(Alt | Char('P')), "BR_print()");
    EXPECT_EQ(kit.Binding(Ctrl | Char('N')), "MenuCmnd(\"Search\", \"Next error\")");
    EXPECT_EQ(kit.menuKeyStrings[0x1108], "(keypad)+");
    // Asked with count because the index operator would insert the missing entry.
    EXPECT_EQ(kit.menuKeyStrings.count(0x1003), 0u);
    EXPECT_EQ(kit.messages.front(), "Loading Brief keymap...");
    EXPECT_EQ(kit.messages.back(), "Brief command set in effect.");
    EXPECT_EQ(kit.keymapMade, 1);

    kit.variant = 0;
    kit.systemFlags = 0;
    kit.menuKeyStrings.clear();
    // With this binding taken out, a second build that made the bindings again would show, as the
    // key would be bound once more.
    kit.keymaps[0].keys.erase(Alt | Char('X'));
    Build();
    EXPECT_EQ(kit.keymaps.size(), 1u) << "made once";
    EXPECT_EQ(kit.keymapMade, 1);
    EXPECT_EQ(kit.Binding(Alt | Char('X')), "") << "its bindings are not made again";
    EXPECT_EQ(kit.Binding(Ctrl | Char('N')), "MenuCmnd(\"Search\", \"Next error\")");
    // Starting from 0, variant 0 leaves just 0x30 set, so the other bits of 0x3438 are not set for
    // this variant.
    EXPECT_EQ(kit.systemFlags, 0x400030u & ~0x400000u);
    // The texts were cleared above, so finding one here shows that each build writes them, unlike
    // the bindings.
    EXPECT_EQ(kit.menuKeyStrings[0x1004], "Alt+X");
}

TEST_F(Brief, HomeAndEndCountTheirPressesInARow)
{
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "line " + std::to_string(i) + (i < 100 ? "\n" : "");
    kit.SetText(text);
    kit.topLine = 40;
    kit.textHeight = 20;
    Build();
    kit.SetCursor(50, 4);
    // The presses go to the start of the line, the top of the window and the start of the file; a
    // fourth goes to the window's top again.
    const std::vector<std::pair<int, int>> home{{50, 1}, {40, 1}, {1, 1}, {40, 1}};
    for (const auto& expected : home) {
        Press(Home);
        EXPECT_EQ(Cursor(), expected);
    }
    kit.SetCursor(50, 4);
    Press(Right);
    Press(Home);
    EXPECT_EQ(Cursor(), (std::pair<int, int>{50, 1})) << "another key in between starts again at the line";
    kit.SetCursor(50, 4);
    const std::vector<std::pair<int, int>> end{{50, 8}, {59, 8}, {100, 9}, {59, 8}};
    Press(Right);
    for (const auto& expected : end) {
        Press(End);
        EXPECT_EQ(Cursor(), expected);
    }
}

TEST_F(Brief, CopyWithoutASelectionTakesTheLine)
{
    Build();
    kit.SetText("one\ntwo");
    kit.SetCursor(2, 2);
    // This bit decides whether a copy goes to the clipboard or to the kit's scrap buffer, and the
    // message names the one used.
    kit.systemFlags |= BRIEF_SYSTEM_CLIPBOARD;
    Press(Ctrl | Insert);
    EXPECT_EQ(kit.messages.back(), "Line copied to the clipboard.");
    // The last line of the text has no line end, yet a line copy adds one, so that it can be
    // pasted as a whole line.
    EXPECT_EQ(kit.clipboard, "two\n");
    EXPECT_EQ(kit.selection, TKitSelection::None);
    kit.systemFlags &= ~BRIEF_SYSTEM_CLIPBOARD;
    kit.SetCursor(1, 1);
    Press(Ctrl | Insert);
    EXPECT_EQ(kit.messages.back(), "Line copied to the scrap buffer.");
    EXPECT_EQ(kit.scrap, "one\n");
    Press(Shift | Delete);
    EXPECT_EQ(kit.messages.back(), "Line cut to the scrap buffer.");
    EXPECT_EQ(kit.Text(), "two");
}

TEST_F(Brief, CopyAndCutNameWhatTheyTook)
{
    Build();
    struct Case {
        const char* name;
        TKitKey mark;
        int toLine, toColumn;
        TKitKey command;
        const char* message;
    } cases[] = {
        {"block", Alt | Char('M'), 1, 3, Ctrl | Insert, "Block copied to scrap buffer."},
        {"lines", Alt | Char('L'), 2, 1, Ctrl | Insert, "Lines copied to the scrap buffer."},
        {"column", Alt | Char('C'), 2, 1, Ctrl | Insert, "Column copied to the scrap buffer."},
        {"columns", Alt | Char('C'), 2, 3, Shift | Delete, "Columns cut to the scrap buffer."},
    };
    for (const Case& c : cases) {
        kit.SetText("abcd\nefgh");
        kit.SetCursor(1, 1);
        // A selection left from the case before would turn the mark key into a removal, as the
        // last two cases use the same key.
        kit.MarkRemoveSel();
        Press(c.mark);
        kit.SetCursor(c.toLine, c.toColumn);
        Press(c.command);
        EXPECT_EQ(kit.messages.back(), c.message) << c.name;
    }
}

TEST_F(Brief, MarkKindsSwapAndEnd)
{
    Build();
    kit.SetText("abcd\nefgh");
    kit.SetCursor(1, 2);
    Press(Alt | Char('C'));
    EXPECT_EQ(kit.selection, TKitSelection::Column);
    kit.SetCursor(2, 3);
    Press(Alt | Char('C'));
    EXPECT_EQ(kit.selection, TKitSelection::None) << "the same kind again removes it";
    Press(Alt | Char('L'));
    EXPECT_EQ(kit.selection, TKitSelection::Line);
    kit.SetCursor(1, 1);
    Press(Alt | Char('A'));
    EXPECT_EQ(kit.selection, TKitSelection::Exclusive) << "another kind keeps the anchor";
    EXPECT_EQ(kit.anchorLine, 2);
    EXPECT_EQ(kit.anchorColumn, 3);
    EXPECT_EQ(Cursor(), (std::pair<int, int>{1, 1}));
}

TEST(BriefNextWord, ThePatternsAreTheModulesOwn)
{
    // In the pattern \c marks where the cursor lands, here on the first character after a blank.
    // The tab is a real tab character, but \\n puts a backslash and an n into the class.
    EXPECT_EQ(BriefNextWordPattern("", 0), "[ \t\\n]\\c[^ \t\\n]");
    // Flag 1 adds the start and the end of a line as places to stop. A word class, as in the next
    // two, adds two more alternatives.
    EXPECT_EQ(BriefNextWordPattern("", 1), "^|([ \t\\n]\\c[^ \t\\n])|$");
    EXPECT_EQ(BriefNextWordPattern("a-z", 0), "([ \t\\n]\\c[^ \t\\n])|([^a-zA-Z_0-9]\\c[a-zA-Z_0-9])|([^a-z]\\c[a-z])");
    EXPECT_EQ(
        BriefNextWordPattern("a-z", 1), "^|([ \t\\n]\\c[^ \t\\n])|([^a-zA-Z_0-9]\\c[a-zA-Z_0-9])|([^a-z]\\c[a-z])|$");
}

TEST_F(Brief, NextWordLandsWhereThePatternSays)
{
    struct Case {
        const char* text;
        int line, column, flag;
        int toLine, toColumn;
    } cases[] = {
        {"alpha beta", 1, 1, 0, 1, 7}, {"x = y;", 1, 1, 0, 1, 3}, {"foo(bar)", 1, 1, 0, 1, 5},
        {"abc\ndef", 1, 2, 0, 2, 4},                       // nothing: the file's end
        {"lost", 1, 2, 0, 1, 5}, {"lone", 1, 2, 0, 1, 4},  // in a class "\n" is a backslash or an n
        {"abc\ndef", 1, 2, 1, 1, 4},                       // flag 1 also stops at the line's end
    };
    Build();
    for (const Case& c : cases) {
        kit.SetText(c.text);
        kit.SetCursor(c.line, c.column);
        kit.Exec("BR_next_word(" + std::to_string(c.flag) + ")");
        EXPECT_EQ(Cursor(), (std::pair<int, int>{c.toLine, c.toColumn})) << c.text;
    }
}

TEST_F(Brief, ATranslationSaysHowManyPlacesChanged)
{
    Build();
    kit.SetText("one two one");
    // The cursor stands past the start of the first one, so the forward translation finds only the
    // second.
    kit.SetCursor(1, 2);
    // Answers are used in the order of the prompts: the pattern, then the replacement.
    kit.answers = {std::string("one"), std::string("1")};
    Press(F1 + 5);
    EXPECT_EQ(kit.Text(), "one two 1");
    EXPECT_EQ(kit.messages.back(), "Translation complete: 1 occurrence changed.");
    EXPECT_EQ(kit.prompts[0], (std::pair<std::string, std::string>{"Forward (regex) translation pattern :", "SEARCH"}));
    EXPECT_EQ(kit.prompts[1], (std::pair<std::string, std::string>{"Replacement: ", "REPLACE"}));
    kit.SetCursor(1, 1);
    // No answers are set for this press: with Shift the key repeats the last pattern and
    // replacement, now from the start of the text.
    Press(Shift | (F1 + 5));
    EXPECT_EQ(kit.Text(), "1 two 1");
    kit.answers = {std::string("absent"), std::string("x")};
    Press(F1 + 5);
    EXPECT_EQ(kit.messages.back(), "Pattern not found.");
}

TEST_F(Brief, BackspaceAtTheFirstColumnDoesNothing)
{
    Build();
    kit.SetText("ab\ncd");
    kit.SetCursor(2, 1);
    // At column 1 the line is not joined to the one above; from column 2 the key deletes the c as
    // usual.
    Press(Backspace);
    EXPECT_EQ(kit.Text(), "ab\ncd");
    kit.SetCursor(2, 2);
    Press(Backspace);
    EXPECT_EQ(kit.Text(), "ab\nd");
}

TEST_F(Brief, ReadOnlyBuffersRunTheirEventsThenRefuse)
{
    Build();
    kit.SetText("abc");
    kit.bufferFlags = KIT_BUFFER_READ_ONLY;
    // The handler returns without lifting the read-only flag, so the character is still refused
    // once the events have run. Event 1044 is recorded although nothing is registered for it.
    kit.exports["Asked"] = [](const std::vector<TKitArg>&) { return 1; };
    kit.EventRegister(1147, 0, "Asked");
    Press(Char('x'), 'x');
    EXPECT_EQ(kit.triggered, (std::vector<int>{1147, 1044}));
    EXPECT_EQ(kit.messages.back(), "Cannot modify read-only buffer.");
    EXPECT_EQ(kit.Text(), "abc");
}

TEST_F(Brief, AMinimisedWindowOnlyBeepsAndEnterRestoresIt)
{
    Build();
    kit.SetText("abc");
    kit.minimized = true;
    Press(Char('x'), 'x');
    Press(Home);
    EXPECT_EQ(kit.beeps, 2);
    EXPECT_EQ(kit.Text(), "abc");
    // The third key beeps like the two before it but also restores the window, and is used up by
    // that.
    Press(Return);
    EXPECT_EQ(kit.beeps, 3);
    EXPECT_FALSE(kit.minimized);
    EXPECT_EQ(kit.Text(), "abc") << "the Enter that restores types nothing";
}

TEST_F(Brief, BackupsToggleForEveryUserBuffer)
{
    Build();
    kit.AddWindow("second", "");
    kit.AddWindow("system", "");
    kit.BufSetSysFlagsAt(2, KIT_BUFFER_SYSTEM);
    // Only 0x80 is toggled. The 0x1 beside it must survive both presses, so the default goes from
    // 0x81 to 0x1 and back to 0x81.
    kit.defaults[23] = 0x80 | 0x1;
    kit.BufSetSysFlagsAt(0, 0x80);
    kit.BufSetSysFlagsAt(1, 0x80);
    Press(Ctrl | Char('W'));
    EXPECT_EQ(kit.messages.back(), "Backup files will NOT be created.");
    EXPECT_EQ(kit.defaults[23], 0x1u);
    EXPECT_EQ(kit.BufQSysFlagsAt(0), 0u);
    EXPECT_EQ(kit.BufQSysFlagsAt(1), 0u);
    EXPECT_EQ(kit.BufQSysFlagsAt(2), KIT_BUFFER_SYSTEM);
    Press(Ctrl | Char('W'));
    EXPECT_EQ(kit.messages.back(), "Backup files will be created.");
    EXPECT_EQ(kit.defaults[23], 0x81u);
    // The flag returns in the user's buffers only; the system buffer, which never had it, must not
    // gain it here.
    EXPECT_EQ(kit.BufQSysFlagsAt(1), 0x80u);
    EXPECT_EQ(kit.BufQSysFlagsAt(2), KIT_BUFFER_SYSTEM) << "a system buffer keeps its flags";
}

TEST_F(Brief, TheOnlyUserBufferIsKept)
{
    Build();
    kit.SetText("kept");
    // A system buffer does not count as another buffer, so with two windows open the delete is
    // still refused.
    kit.AddWindow("system", "");
    kit.BufSetSysFlagsAt(1, KIT_BUFFER_SYSTEM);
    Press(Ctrl | Char('-'));
    EXPECT_EQ(kit.messages.back(), "Can't delete: no other buffers.");
    EXPECT_EQ(kit.WinQCount(), 2);
    EXPECT_EQ(kit.Text(), "kept");
    kit.AddWindow("other", "");
    // A modified buffer is deleted only after a question: n leaves all three windows, y brings
    // them down to two.
    kit.modified = true;
    kit.answers = {std::string("n")};
    Press(Ctrl | Char('-'));
    EXPECT_EQ(kit.messages.back(), "Command cancelled.");
    EXPECT_EQ(kit.WinQCount(), 3);
    kit.answers = {std::string("y")};
    Press(Ctrl | Char('-'));
    EXPECT_EQ(kit.WinQCount(), 2);
}

TEST_F(Brief, TheDirectionPromptCancelsOnEscapeAndBeepsOnOtherKeys)
{
    Build();
    // Queued before the press because the command reads them while it runs. The x beeps and brings
    // the prompt again, and Escape ends the command.
    kit.typedKeys = {{Char('x'), 'x'}, {Escape, 27}};
    Press(F1 + 2);
    EXPECT_EQ(kit.beeps, 1);
    EXPECT_EQ(kit.messages,
        (std::vector<std::string>{"Loading Brief keymap...", "Brief command set in effect.",
            "Point to destination (use arrow keys).", "Point to destination (use arrow keys).", "Command cancelled."}));
}

TEST_F(Brief, KeyQueryShowsEachKeyUntilEscape)
{
    Build();
    kit.typedKeys = {{Alt | Char('X'), 0}, {Ctrl | Shift | F1, 0}, {Raw(0x535), 0}, {Escape, 27}};
    kit.Exec("BR_qkey");
    // The last five messages are the heading and one line for each of the four keys, which leaves
    // out those of the build.
    const std::vector<std::string> shown(kit.messages.end() - 5, kit.messages.end());
    const auto line = [](TKitKey key, const char* name, const char* command) {
        return std::to_string(key) + " => " + name + " => " + command;
    };
    // A key can have a name and no command, as Ctrl-Shift-F1, or a command and no name, as the raw
    // code, which is shown as NULL. Escape is reported like the others before it ends the query.
    EXPECT_EQ(shown,
        (std::vector<std::string>{"You are now in KEY QUERY mode. Press ESC to resume editing.",
            line(Alt | Char('X'), "<Alt-x>", "BR_exit()"), line(Ctrl | Shift | F1, "<Ctrl-Shift-F1>", "Not assigned"),
            line(Raw(0x535), "NULL", "BR_self_insert()"), line(Escape, "<Esc>", "BR_esc()")}));
}

TEST_F(Brief, KeystrokeMacrosAskBeforeOverwriting)
{
    Build();
    const TKitKey remember = F1 + 6, playback = F1 + 7;
    Press(remember);
    // A key is carried out while it is recorded, so this types the first a and the playback types
    // the second.
    Press(Char('a'), 'a');
    Press(remember);
    Press(playback);
    EXPECT_EQ(kit.Text(), "aa");
    EXPECT_EQ(kit.messages.back(), "Playback successful.");
    // The y case has to come last: it leaves the kit recording, and the next press of the key
    // would end the recording instead of asking.
    for (const auto& [answer, message, recording] : std::vector<std::tuple<std::string, std::string, bool>>{
             {"n", "", false}, {"q", "Command cancelled.", false}, {"y", "Defining keystroke macro.", true}}) {
        kit.answers = {answer};
        Press(remember);
        EXPECT_EQ(kit.prompts.back().first, "Overwrite existing keystroke macro [yn]? ");
        EXPECT_EQ(kit.messages.back(), message) << answer;
        EXPECT_EQ(kit.recording, recording) << answer;
    }
}

TEST_F(Brief, AltXIsNotAvailable)
{
    Build();
    kit.SetText("kept");
    Press(Alt | Char('X'));
    EXPECT_EQ(kit.warnings, std::vector<std::string>{"Brief editing command not available in Zorvane."});
    EXPECT_EQ(kit.messageBeeps, std::vector<std::uint32_t>{0x40});
    EXPECT_EQ(kit.Text(), "kept");
}

// A user's table with refused lines: the keymap is built from the lines
// that were read, and the builder's alert names the first refused line of
// the user's copy.
TEST_F(Brief, AUsersTableWithRefusedLinesIsUsedForTheRestAndTheLineIsTold)
{
    const TUserKeymapTable mine("BRIEFKeys.ini",
        "[Common]\n<Alt-x> = BR_exit\n#0..<Keypad-Alt-Ctrl-Shift-L> = f\n<Alt-x> = Twice\n<F10> = ExecuteMacro\n");
    Build();
    EXPECT_EQ(kit.Binding(Alt | Char('X')), "BR_exit()");
    EXPECT_EQ(kit.Binding(F1 + 9), "ExecuteMacro()");
    // One alert carries both refused lines, each with its number and reason, after the path of the
    // user's copy.
    EXPECT_EQ(kit.alerts,
        std::vector<std::string>{mine.Path() + " lines refused, line 3: a range ends in raw key codes "
                                               "(#0 to #0xFFFF), not #0..<Keypad-Alt-Ctrl-Shift-L>; line 4: a key "
                                               "bound twice in the list Common"});
}

}  // namespace
