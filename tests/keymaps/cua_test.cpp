// The CUA keymap module on the in-memory kit: what `_init` and the keymap
// builder leave in the kit, the option word, and what each key does.
#include "keymaps/cua.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keymaps/cuaresources.h"
#include "support/keymaps/fake_kit.h"
#include "support/keymaps/user_table.h"

namespace {

using namespace KitKeys;

// SetUp only initialises the module. Tests that press keys call Build() as well, while those that
// run commands by name through Exec() can do without a keymap.
class Cua : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The option word is not part of the kit and keeps what an earlier test left in it.
        // Operation 1 replaces the whole word, so no old bit remains.
        CUA_flags(CUA_INITIAL_FLAGS, 1);
        ASSERT_EQ(CuaInit(), 1);
    }
    // The entry point chooses the mode: cua builds mode 2 and cua40 mode 1. A failed build shows
    // the kit's last message, which is looked up only if there is one.
    void Build(int (*entry)() = cua) { ASSERT_EQ(entry(), 1) << (kit.messages.empty() ? "" : kit.messages.back()); }

    TFakeKit kit;
};

// Equal counts mean that each exported command has its prototype registered. The event handler
// must answer 0 when it is run with two arguments, as an event would run it.
TEST_F(Cua, InitExportsItsCommandsAndRegistersItsEvents)
{
    EXPECT_EQ(kit.prototypes.size(), CuaExports().size());
    for (const char* name : {"CUA_flags", "CUA_motion", "nv_MovUp", "CUA_copy", "CUA_self_insert", "CUA_edit_file"})
        EXPECT_EQ(kit.exports.count(name), 1u) << name;
    EXPECT_EQ(kit.eventHandlers[1091], std::vector<std::string>{"_CUAeventCheckVirtual"});
    EXPECT_EQ(kit.eventHandlers[1054], std::vector<std::string>{"_CUAeventCheckVirtual"});
    EXPECT_EQ(kit.Exec("_CUAeventCheckVirtual(1, 2)"), 0);
    ASSERT_EQ(kit.slotSizes.size(), 1u);
    EXPECT_EQ(kit.slotSizes[0], 12);
}

// A binding is looked up in three ways here: a key with its own call gives that call, a key that
// types falls back to the keymap's typeables, and a key with neither gives an empty string.
TEST_F(Cua, TheBuilderBindsTheTablesListsInMode2)
{
    Build();
    ASSERT_EQ(kit.keymaps.size(), 1u);
    EXPECT_EQ(kit.keymaps[0].name, "CUA-compatible");
    EXPECT_EQ(kit.currentKeymap, 1);
    EXPECT_EQ(kit.keymapMade, 1);
    // The common list (140 keys, 10 of the range), variant 2 (13) and mode 2
    // (17); keys the lists share count once.
    EXPECT_EQ(kit.keymaps[0].typeables, "CUA_self_insert");
    // 0x530 and 0x539 are the two ends of a bound range, and both belong to it. 0x53A is the first
    // code behind it and must stay unbound. Shift-X and the keypad slash have no call of their own
    // in mode 2 and reach CUA_self_insert.
    struct Spot {
        TKitKey key;
        const char* call;
    } spots[] = {
        {Up, "CUA_motion(\"nv_MovUp 1\")"},
        {Ctrl | (F1 + 8), "MenuCmnd(\"Project\", \"Build\")"},
        {Ctrl | Char('O'), "CUA_edit_file()"},
        {Ctrl | Char('C'), "CUA_copy_sel()"},
        {Raw(0x530), "BufInsertChar()"},
        {Raw(0x539), "BufInsertChar()"},
        {Raw(0x53A), ""},
        {Shift | Char('X'), "CUA_self_insert"},
        {Keypad | Char('/'), "CUA_self_insert"},
        {Ctrl | Char('Q'), "CUA_quote()"},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(kit.Binding(s.key), s.call) << s.key;
    EXPECT_EQ(kit.messages.front(), "Loading CUA keymap...");
    EXPECT_EQ(kit.messages.back(), "CUA command set in effect.");
    // The menu texts are kept by command number. A number without a text has no entry at all,
    // hence the count of 0 for the third.
    EXPECT_EQ(kit.menuKeyStrings[0x1006], "Ctrl+O");
    EXPECT_EQ(kit.menuKeyStrings[0x1108], "Ctrl+C");
    EXPECT_EQ(kit.menuKeyStrings.count(0x1408), 0u);
    EXPECT_EQ(kit.startupKeys.size(), 9u + 2u);
    EXPECT_EQ(kit.startupKeys.back(), std::make_pair(Ctrl | Up, std::string("WinScrollV(1)")));
}

// The builder clears bits 0x400000 and 0x30 of the system flags, sets a fixed group and leaves the
// other bits alone. Bit 0x800 is added only in variants without bit 0x2: from 0, variant 0 gives
// 0x1017F08, while variant 6 gives 0x1017708 from 0x30.
TEST_F(Cua, TheBuilderSetsFlagsAndCaretsByVariant)
{
    struct Case {
        std::uint32_t variant;
        std::uint32_t before;
        std::uint32_t after;
    } cases[] = {
        {0x2, 0xFFFFFFFF, (0xFFFFFFFF & 0xFFBFFFCF & ~0x400000u) | 0x1017708},
        {0x0, 0x0, 0x1017F08},
        {0x6, 0x30, 0x1017708},
        {0x4, 0x400030, 0x1017F08},
    };
    for (const Case& c : cases) {
        TFakeKit fresh;
        fresh.variant = c.variant;
        fresh.systemFlags = c.before;
        // The builder adds bit 0x8 to this word and must keep what was there, so 0x1 becomes 0x9.
        fresh.defaults[12] = 0x1;
        ASSERT_EQ(cua(), 1);
        EXPECT_EQ(fresh.systemFlags, c.after) << std::hex << c.variant << " " << c.before;
        EXPECT_EQ(fresh.searchFlags, 0x410600Au);
        EXPECT_EQ(fresh.defaults[12], 0x9u);
        EXPECT_EQ(fresh.carets[1], std::make_pair(100, 40));
        EXPECT_EQ(fresh.carets[2], std::make_pair(60, 40));
        EXPECT_EQ(fresh.carets[3], std::make_pair(100, 100));
        EXPECT_EQ(fresh.carets[4], std::make_pair(60, 100));
        // Bit 0x2 of the variant also picks the list that binds Ctrl-F9: a menu command with the
        // bit, ExecMake() without it.
        const bool suite = (c.variant & 0x2) != 0;
        EXPECT_EQ(fresh.Binding(Ctrl | (F1 + 8)), suite ? "MenuCmnd(\"Project\", \"Build\")" : "ExecMake()");
    }
}

// The second build writes its list over the existing keymap. Keys of both modes take the mode 1
// call, keys of mode 2 alone keep theirs, and new ones are added, so the key count grows. Menu
// texts work differently: they are cleared first, so a text that mode 1 does not set ends up
// empty.
TEST_F(Cua, BuildingAgainInTheOtherModeKeepsTheKeymapAndAddsItsList)
{
    Build(cua);
    // Copied before the second build, because that build changes the same keymap.
    const std::size_t keysAfterMode2 = kit.keymaps[0].keys.size();
    Build(cua40);
    ASSERT_EQ(kit.keymaps.size(), 1u) << "the keymap is made once";
    EXPECT_EQ(kit.keymapMade, 1);
    EXPECT_EQ(kit.Binding(Keypad | Char('/')), "CUA_deletion(\"Paste\")") << "the mode 1 list is added";
    EXPECT_EQ(kit.Binding(Ctrl | Char('O')), "CenterLine()") << "mode 1 rebinds the mode 2 key";
    EXPECT_EQ(kit.Binding(Ctrl | Char('H')), "CUA_translate()") << "mode 2 keys that mode 1 does not bind stay";
    EXPECT_GT(kit.keymaps[0].keys.size(), keysAfterMode2);
    EXPECT_EQ(kit.menuKeyStrings[0x1401], "Ctrl+N");
    EXPECT_EQ(kit.menuKeyStrings[0x1006], "") << "cleared again, mode 1 sets no text for it";
    EXPECT_EQ(kit.menuKeyStrings[0x1108], "Ctrl+C");
}

// Operation 0 reads the word through the mask, 1 replaces it and answers the old word, 2 sets bits
// and answers the newly set ones, 3 clears bits and answers those that were set, and 4 flips bits
// and answers the new word. With 0x1001, setting 0x3 answers 0x2 and leaves 0x1003, and flipping
// 0x1100 gives 0x0101. Other operations answer 0 and change nothing.
TEST_F(Cua, OptionWordOperations)
{
    struct Case {
        std::uint32_t word, value;
        int operation;
        std::uint32_t result, after;
    } cases[] = {
        {0x1001, 0x1, 0, 0x1, 0x1001},
        {0x1001, 0x2, 1, 0x1001, 0x2},
        {0x1001, 0x3, 2, 0x2, 0x1003},
        {0x1001, 0x1001, 2, 0x0, 0x1001},
        {0x1001, 0x1003, 3, 0x1001, 0x0},
        {0x1001, 0x1100, 4, 0x0101, 0x0101},
        {0x1001, 0xFFFF, 5, 0, 0x1001},
        {0x1001, 0xFFFF, -1, 0, 0x1001},
    };
    for (const Case& c : cases) {
        // Each row starts from its own word, written with operation 1. Reading back with operation
        // 0 and a full mask does not disturb it.
        CUA_flags(c.word, 1);
        EXPECT_EQ(CUA_flags(c.value, c.operation), c.result) << c.operation;
        EXPECT_EQ(CUA_flags(0xFFFFFFFF, 0), c.after) << c.operation;
    }
    CUA_flags(0x1001, 1);
    // Without arguments the command must not fall back to some default operation, so the word is
    // read again afterwards.
    EXPECT_EQ(kit.Exec("CUA_flags"), 0) << "no arguments answer 0";
    EXPECT_EQ(CUA_flags(0xFFFFFFFF, 0), 0x1001u) << "and change nothing";
    EXPECT_EQ(kit.Exec("CUA_flags(0x2, 2)"), 2);
    EXPECT_EQ(CUA_flags(0xFFFFFFFF, 0), 0x1003u);
}

// A key pressed on a text with the cursor somewhere, and what it leaves.
struct KeyCase {
    const char* name;
    const char* text;
    int line, column;
    // The keys in order, each with the character it types. The character is 0 where the key stands
    // for a command or, as with Return, where the command knows what to insert.
    std::vector<std::pair<TKitKey, int>> keys;
    const char* after;
    // Lines and columns count from 1, and a column counts characters, so a tab is one column. The
    // place behind the last character is the length plus 1.
    int afterLine, afterColumn;
    // Stays empty when nothing was copied or when the text went to the scrap instead.
    const char* clipboard;
};

class CuaKeys : public Cua, public ::testing::WithParamInterface<KeyCase> {};

// Runs one row: the text and the cursor are set, the keys are pressed in order, and only the final
// state is compared. A key that is not handled is reported, but the rest of the row still runs.
TEST_P(CuaKeys, KeyEffects)
{
    const KeyCase& c = GetParam();
    Build();
    // Operation 3 takes the virtual space bit away, so in these rows the cursor stays on real text
    // and Left and Right cross line ends.
    CUA_flags(CUA_VIRTUAL_SPACE, 3);
    kit.SetText(c.text);
    kit.SetCursor(c.line, c.column);
    for (const auto& [key, character] : c.keys)
        EXPECT_TRUE(kit.PressKey(key, character)) << key;
    EXPECT_EQ(kit.Text(), c.after);
    EXPECT_EQ(kit.line, c.afterLine);
    EXPECT_EQ(kit.column, c.afterColumn);
    EXPECT_EQ(kit.clipboard, c.clipboard);
}

// Tab stops lie 8 apart, at 1, 9 and 17. With tab usage off, Tab behind "ab" adds 6 blanks and
// ends at column 9. Behind a tab and an 'x' the text is 9 wide, so 7 blanks reach the stop at 17,
// while the cursor's column is 10, since the tab counts as one character. Text copied as a line
// goes in above the cursor's line and the cursor keeps its place in its own line: from (2, 2) it
// ends at (3, 2).
const KeyCase keyCases[] = {
    {"typing", "", 1, 1, {{Char('a'), 'a'}, {Shift | Char('b'), 'B'}, {Space, ' '}, {Return, 0}}, "aB \n", 2, 1, ""},
    {"raw keypad digit", "", 1, 1, {{Raw(0x535), '5'}}, "5", 1, 2, ""},
    {"left wraps to the line above", "ab\ncd", 2, 1, {{Left, 0}}, "ab\ncd", 1, 3, ""},
    {"right stays on real text", "ab\ncd", 1, 3, {{Right, 0}}, "ab\ncd", 2, 1, ""},
    {"home and end", "hello", 1, 3, {{End, 0}, {Char('!'), '!'}, {Home, 0}}, "hello!", 1, 1, ""},
    {"buffer ends", "ab\ncd", 1, 2, {{Ctrl | End, 0}, {Ctrl | Home, 0}}, "ab\ncd", 1, 1, ""},
    {"shift right selects, typing replaces", "hello", 1, 1, {{Shift | Right, 0}, {Shift | Right, 0}, {Char('J'), 'J'}},
        "Jllo", 1, 2, ""},
    {"copy the selection and paste it", "hello", 1, 1,
        {{Shift | Right, 0}, {Shift | Right, 0}, {Ctrl | Char('C'), 0}, {End, 0}, {Ctrl | Char('V'), 0}}, "hellohe", 1,
        8, "he"},
    {"copy without a selection takes the line", "one\ntwo", 2, 2, {{Ctrl | Char('C'), 0}}, "one\ntwo", 2, 2, "two\n"},
    {"cut", "hello", 1, 2, {{Shift | End, 0}, {Ctrl | Char('X'), 0}}, "h", 1, 2, "ello"},
    {"shift left", "hello", 1, 4, {{Shift | Left, 0}, {Shift | Left, 0}, {Delete, 0}}, "hlo", 1, 2, ""},
    {"delete and backspace", "abcd", 1, 3, {{Delete, 0}, {Backspace, 0}}, "ad", 1, 2, ""},
    {"shift up from a line's middle", "abc\ndef", 2, 2, {{Shift | Up, 0}, {Delete, 0}}, "aef", 1, 2, ""},
    {"arrow ends the selection", "abc", 1, 1, {{Shift | Right, 0}, {Right, 0}, {Char('x'), 'x'}}, "abxc", 1, 4, ""},
    {"escape removes the selection", "abc", 1, 1, {{Shift | Right, 0}, {Escape, 0}, {Char('x'), 'x'}}, "axbc", 1, 3,
        ""},
    {"ctrl-d deletes the line", "a\nb\nc", 2, 1, {{Ctrl | Char('D'), 0}}, "a\nc", 2, 1, ""},
    {"ctrl-enter opens a line", "ab\ncd", 1, 1, {{Ctrl | Return, 0}, {Char('x'), 'x'}}, "ab\nx\ncd", 2, 2, ""},
    {"tab types a tab", "ab", 1, 3, {{Tab, 0}}, "ab\t", 1, 4, ""},
    {"without tab usage tab types blanks to the stop", "ab", 1, 3, {{Ctrl | Shift | Space, 0}, {Tab, 0}}, "ab      ", 1,
        9, ""},
    {"blanks to the stop after a tab", "\tx", 1, 3, {{Ctrl | Shift | Space, 0}, {Tab, 0}}, "\tx       ", 1, 10, ""},
    {"tab replaces the selection", "abc", 1, 1, {{Shift | Right, 0}, {Tab, 0}}, "\tbc", 1, 2, ""},
    {"back tab to the stop before", "abcdefghijk", 1, 11, {{Shift | Backtab, 0}}, "abcdefghijk", 1, 9, ""},
    {"back tab over a tab", "\tab", 1, 2, {{Shift | Backtab, 0}}, "\tab", 1, 1, ""},
    {"auto-indent keeps the indent", "  ab", 1, 5, {{Ctrl | Shift | Char('A'), 0}, {Return, 0}, {Char('x'), 'x'}},
        "  ab\n  x", 2, 4, ""},
    {"auto-indent as far as the cursor", "    ab", 1, 3, {{Ctrl | Shift | Char('A'), 0}, {Return, 0}}, "  \n    ab", 2,
        3, ""},
    {"auto-indent opens an indented line", "\tx\ny", 1, 1, {{Ctrl | Shift | Char('A'), 0}, {Ctrl | Return, 0}},
        "\tx\n\t\ny", 2, 2, ""},
    {"a copied line is pasted above the cursor's line", "one\ntwo", 1, 2,
        {{Ctrl | Char('C'), 0}, {Down, 0}, {Ctrl | Char('V'), 0}}, "one\none\ntwo", 3, 2, "one\n"},
    {"a line from the scrap too", "one\ntwo", 1, 2,
        {{Ctrl | Char('/'), 0}, {Ctrl | Char('C'), 0}, {Down, 0}, {Ctrl | Char('V'), 0}}, "one\none\ntwo", 3, 2, ""},
    {"a cut line goes in above", "one\ntwo\nthree", 1, 3, {{Ctrl | Char('X'), 0}, {Down, 0}, {Ctrl | Char('V'), 0}},
        "two\none\nthree", 3, 1, "one\n"},
};

// Test names may hold only letters, digits and underscores, so the other characters of a row's
// name are replaced. Names must also be unique, so two rows may not differ only in punctuation.
// The cast matters because isalnum is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(Rows, CuaKeys, ::testing::ValuesIn(keyCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// The kit's default variant has the suite's bindings. There Ctrl-O still runs its command, which
// answers with a warning and a message beep and leaves the text alone.
TEST_F(Cua, CommandsTheSuiteDoesNotOfferWarnAndBeep)
{
    Build();
    kit.SetText("abc");
    ASSERT_TRUE(kit.PressKey(Ctrl | Char('O')));
    EXPECT_EQ(kit.warnings, std::vector<std::string>{"CUA editing command not available in Zorvane."});
    EXPECT_EQ(kit.messageBeeps, std::vector<std::uint32_t>{0x40});
    EXPECT_EQ(kit.Text(), "abc");
}

// The column a vertical motion starts from is remembered while further vertical motions follow.
// From column 40 the short line of 10 characters stops the cursor at 11, and the next Up goes back
// to 40. Left moves to 39 and makes that the new column, which then survives the way down over the
// short line.
TEST_F(Cua, WithoutVirtualSpaceVerticalMotionsReturnToTheirColumn)
{
    Build();
    CUA_flags(CUA_VIRTUAL_SPACE, 3);
    const std::string longLine(60, 'x');
    kit.SetText(longLine + "\n" + "0123456789\n" + longLine);
    kit.SetCursor(3, 40);
    ASSERT_TRUE(kit.PressKey(Up));
    EXPECT_EQ(kit.line, 2);
    EXPECT_EQ(kit.column, 11) << "the end of the short line";
    ASSERT_TRUE(kit.PressKey(Up));
    EXPECT_EQ(kit.line, 1);
    EXPECT_EQ(kit.column, 40) << "back at the column the motion started from";
    ASSERT_TRUE(kit.PressKey(Left));
    ASSERT_TRUE(kit.PressKey(Down));
    ASSERT_TRUE(kit.PressKey(Down));
    EXPECT_EQ(kit.column, 39) << "a horizontal move starts a new column";
}

// The option is not switched on here, since the initial flags already hold it. The cursor may
// stand at column 40 behind the 5 characters of "short", and nothing is filled in until a key
// types: then 34 blanks make up columns 6 to 39 and '!' lands at 40.
TEST_F(Cua, WithVirtualSpaceTheColumnStays)
{
    Build();
    kit.SetText(std::string(60, 'x') + "\nshort");
    kit.SetCursor(1, 40);
    ASSERT_TRUE(kit.PressKey(Down));
    EXPECT_EQ(kit.column, 40);
    ASSERT_TRUE(kit.PressKey(Char('!'), '!'));
    EXPECT_EQ(kit.BufQLineText(2), "short" + std::string(34, ' ') + "!");
}

// An edit of a read-only buffer first triggers event 1147, if it has a handler. An answer of 0
// means the handler has dealt with it, so 1044 is not triggered, and any other answer lets 1044
// follow. The buffer's flag then decides about the edit, so a handler that clears it lets the
// character in.
TEST_F(Cua, ReadOnlyBuffersAskTheirHandlersFirst)
{
    struct Case {
        const char* name;
        bool handler;
        int handlerAnswer;
        bool clears;
        std::vector<int> triggered;
        bool changed;
    } cases[] = {
        {"no handler", false, 1, false, {1044}, false},
        {"handler lets the kit tell", true, 1, false, {1147, 1044}, false},
        {"handler answers 0", true, 0, false, {1147}, false},
        {"handler makes it writable", true, 0, true, {1147}, true},
    };
    for (const Case& c : cases) {
        kit.triggered.clear();
        kit.messages.clear();
        // Registering adds to the event's list, so the handler of the row before has to go first.
        kit.eventHandlers.erase(1147);
        Build();
        kit.SetText("abc");
        kit.bufferFlags = KIT_BUFFER_READ_ONLY;
        if (c.handler) {
            // The handler is reached by its exported name. It captures the row and the kit by
            // reference, which holds because it runs only within the row that sets it.
            kit.exports["Writable"] = [&](const std::vector<TKitArg>&) {
                if (c.clears)
                    kit.bufferFlags = 0;
                return c.handlerAnswer;
            };
            kit.EventRegister(1147, 0, "Writable");
        }
        // Build() has posted its own messages since the first clearing, and the whole list is
        // compared below.
        kit.messages.clear();
        ASSERT_TRUE(kit.PressKey(Char('x'), 'x'));
        EXPECT_EQ(kit.triggered, c.triggered) << c.name;
        EXPECT_EQ(kit.Text(), c.changed ? "xabc" : "abc") << c.name;
        const std::vector<std::string> shown{"Cannot modify read-only document."};
        EXPECT_EQ(kit.messages, c.changed ? std::vector<std::string>{} : shown) << c.name;
    }
}

// Four keys give four beeps: typing, moving, deleting and copying each look at the window's state
// before they do anything. The text, the cursor and the clipboard show that none of them went on.
TEST_F(Cua, InAMinimisedWindowACommandOnlyBeeps)
{
    Build();
    kit.SetText("abc");
    kit.minimized = true;
    for (TKitKey key : {Char('x'), Right, Delete, Ctrl | Char('C')})
        ASSERT_TRUE(kit.PressKey(key, 'x'));
    EXPECT_EQ(kit.beeps, 4);
    EXPECT_EQ(kit.Text(), "abc");
    EXPECT_EQ(kit.column, 1);
    EXPECT_EQ(kit.clipboard, "");
}

// The message names what was taken by the kind and the size of the selection, and where it went by
// the clipboard bit of the system flags. Without a selection the current line is taken.
TEST_F(Cua, CopyAndCutSayWhatTheyTook)
{
    struct Case {
        const char* name;
        // Makes the selection from the cursor at the start of the text. A column selection to (2,
        // 1) is one column wide and gives the singular, one to (2, 3) gives the plural. A
        // selection begun without a motion is empty, and is told as "Nothing" and not taken as the
        // line.
        std::function<void(TFakeKit&)> select;
        const char* copied;
        const char* scrap;
        const char* cut;
    } cases[] = {
        {"line", [](TFakeKit&) {}, "Line copied to the clipboard.", "Line copied to scrap.",
            "Line cut to the clipboard."},
        {"lines",
            [](TFakeKit& k) {
                k.MarkBeginSel(TKitSelection::Line);
                k.MovToPos(2, 1);
            },
            "Lines copied to the clipboard.", "Lines copied to scrap.", "Lines cut to the clipboard."},
        {"column",
            [](TFakeKit& k) {
                k.MarkBeginSel(TKitSelection::Column);
                k.MovToPos(2, 1);
            },
            "Column copied to the clipboard.", "Column copied to scrap.", "Column cut to the clipboard."},
        {"columns",
            [](TFakeKit& k) {
                k.MarkBeginSel(TKitSelection::Column);
                k.MovToPos(2, 3);
            },
            "Columns copied to the clipboard.", "Columns copied to scrap.", "Columns cut to the clipboard."},
        {"block",
            [](TFakeKit& k) {
                k.MarkBeginSel(TKitSelection::Exclusive);
                k.MovToPos(1, 3);
            },
            "Block copied to the clipboard.", "Block copied to scrap.", "Block cut to the clipboard."},
        {"nothing", [](TFakeKit& k) { k.MarkBeginSel(TKitSelection::Exclusive); }, "Nothing copied to the clipboard.",
            "Nothing copied to scrap.", "Nothing cut to the clipboard."},
    };
    Build();
    for (const Case& c : cases) {
        // "CUA_copy scrap" is no command name. It marks the round in which CUA_copy runs with the
        // clipboard bit off, so that the text goes to the scrap.
        for (const char* command : {"CUA_copy", "CUA_copy scrap", "CUA_cut"}) {
            const bool scrap = std::string(command) == "CUA_copy scrap";
            kit.systemFlags = scrap ? 0 : KIT_SYSTEM_CLIPBOARD;
            // The cut of an earlier round has taken text away, so it is set again before the
            // selection is made.
            kit.SetText("abcd\nefgh\nijkl");
            kit.MarkRemoveSel();
            c.select(kit);
            kit.messages.clear();
            kit.LibFunctionExecArgs(scrap ? "CUA_copy" : command, {});
            const char* expected = scrap ? c.scrap : std::string(command) == "CUA_cut" ? c.cut : c.copied;
            EXPECT_EQ(kit.messages, std::vector<std::string>{expected}) << c.name << " " << command;
        }
    }
    kit.systemFlags = 0;
    kit.SetText("abcd");
    kit.Exec("CUA_cut");
    EXPECT_EQ(kit.messages.back(), "Line cut to scrap.");
    // The line had no line break of its own, as it was the last one. A line that is taken gets
    // one, so that it can be pasted as a whole line.
    EXPECT_EQ(kit.scrap, "abcd\n");
}

// The steps start from tab usage on and auto-indent off, and each works on the state the one
// before left. Both settings are compared every time, so a toggle that touched the other one would
// show.
TEST_F(Cua, TabUsageAndAutoIndentToggle)
{
    Build();
    struct Step {
        const char* command;
        const char* message;
        bool tabUse, autoIndent;
    } steps[] = {
        {"CUA_tab_use", "Tab usage OFF", false, false},
        {"CUA_tab_use", "Tab usage ON", true, false},
        {"CUA_auto_indent", "Auto-indent ON", true, true},
        {"CUA_auto_indent", "Auto-indent OFF", true, false},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(kit.Exec(step.command), 1) << step.command;
        EXPECT_EQ(kit.messages.back(), step.message);
        EXPECT_EQ(kit.tabUse, step.tabUse) << step.message;
        EXPECT_EQ(kit.autoIndent, step.autoIndent) << step.message;
    }
}

// The clipboard text is changed behind the kit's back, as another program would do it. The line
// kind was given for "x\n" and must not be applied to "y\n": that goes in at the cursor, inside
// "two", and not as a whole line above it.
TEST_F(Cua, ABlockFromAnotherProgramIsPastedAtTheCursor)
{
    Build();
    kit.SetText("one\ntwo");
    kit.ClipboardSetSelection("x\n", TKitSelection::Line);
    kit.clipboard = "y\n";
    kit.SetCursor(2, 2);
    ASSERT_TRUE(kit.PressKey(Ctrl | Char('V')));
    EXPECT_EQ(kit.Text(), "one\nty\nwo") << "the kind went with the text it was given for";
}

// Word motions stop where the option word says, by whether a selection is
// open: "ab.cd  ef" over "  gh".
TEST_F(Cua, WordMotionsStopWhereTheOptionWordSays)
{
    // In the first line "ab" starts at 1, the delimiter is at 3, "cd" at 4, "ef" at 8, and the end
    // is 10. In the second "gh" starts at 3 and the end is 5. From (1, 4) a word motion goes to 8,
    // the next word, but stops at 6, behind "cd", when word ends count in a selection.
    struct Case {
        const char* name;
        std::uint32_t flags;
        bool selecting;
        bool backward;
        int line, column;
        int toLine, toColumn;
    } cases[] = {
        {"a delimiter is no stop", 0, false, false, 1, 1, 1, 4},
        {"delimiters in motion", CUA_STOP_DELIMITERS_MOTION, false, false, 1, 1, 1, 3},
        {"motion bits do not hold in a selection", CUA_STOP_DELIMITERS_MOTION, true, false, 1, 1, 1, 4},
        {"delimiters in a selection", CUA_STOP_DELIMITERS_SELECTION, true, false, 1, 1, 1, 3},
        {"over the line end", 0, false, false, 1, 8, 2, 3},
        {"at the line end", CUA_STOP_LINE_ENDS_MOTION, false, false, 1, 8, 1, 10},
        {"from the line end to the next line", CUA_STOP_LINE_ENDS_MOTION, false, false, 1, 10, 2, 1},
        {"line ends in a selection", CUA_STOP_LINE_ENDS_SELECTION, true, false, 1, 8, 1, 10},
        {"word ends in a selection", CUA_STOP_WORD_ENDS_SELECTION, true, false, 1, 4, 1, 6},
        {"word ends only in a selection", CUA_STOP_WORD_ENDS_SELECTION, false, false, 1, 4, 1, 8},
        {"back over the line break", 0, false, true, 2, 3, 1, 8},
        {"back to the line's start", CUA_STOP_LINE_ENDS_MOTION, false, true, 2, 3, 2, 1},
        {"back from the line's start to the end above", CUA_STOP_LINE_ENDS_MOTION, false, true, 2, 1, 1, 10},
        {"back to a word end in a selection", CUA_STOP_WORD_ENDS_SELECTION, true, true, 2, 3, 1, 10},
        {"back over a delimiter", 0, false, true, 1, 4, 1, 1},
        {"back to a delimiter", CUA_STOP_DELIMITERS_MOTION, false, true, 1, 4, 1, 3},
        {"the buffer's end", 0, false, false, 2, 3, 2, 5},
        {"the buffer's start", 0, false, true, 1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        // Replaces the whole word, so a row is tested with its own stop bits and nothing else.
        CUA_flags(c.flags, 1);
        kit.SetText("ab.cd  ef\n  gh");
        kit.MarkRemoveSel();
        kit.SetCursor(c.line, c.column);
        // The selection has to start at the row's cursor, so it is begun after the cursor is set.
        // Its being open is what makes the command read the selection bits and not the motion
        // bits.
        if (c.selecting)
            kit.MarkBeginSel(TKitSelection::Exclusive);
        // The argument gives the direction: 1 goes back, 0 goes forward.
        kit.Exec(c.backward ? "CUA_move_word(1)" : "CUA_move_word(0)");
        EXPECT_EQ(std::make_pair(kit.line, kit.column), std::make_pair(c.toLine, c.toColumn)) << c.name;
    }
}

// A plain motion goes to the start of the next word, from 1 to 5. With Shift the word end bit
// holds, so the motion stops at 8 and selects "two" without the blank behind it.
TEST_F(Cua, CtrlArrowsInMode2MoveAndSelectByWords)
{
    Build();
    CUA_flags(CUA_STOP_WORD_ENDS_SELECTION, 1);
    kit.SetText("one two three");
    ASSERT_TRUE(kit.PressKey(Ctrl | Right));
    EXPECT_EQ(kit.column, 5);
    ASSERT_TRUE(kit.PressKey(Shift | Ctrl | Right));
    EXPECT_EQ(kit.SelQText(), "two") << "the selection stops at the word's end";
}

// A bookmark holds its window as well as its line and column. Both are dropped in window 0, and
// the first jump is made from the other window, so it has to switch back before it places the
// cursor.
TEST_F(Cua, BookmarksTakeTheCursorBackAcrossWindows)
{
    Build();
    kit.SetText("first\nwindow");
    const int other = kit.AddWindow("b.cpp", "second");
    kit.SetCursor(2, 3);
    ASSERT_TRUE(kit.PressKey(Ctrl | Char('1')));
    kit.SetCursor(1, 2);
    ASSERT_TRUE(kit.PressKey(Ctrl | Char('0')));
    ASSERT_TRUE(kit.PressKey(Ctrl | Shift | Char('N')));
    ASSERT_EQ(kit.CurrentWindow(), other);
    struct Step {
        // What the prompt gets. No value stands for a cancel, and an answer that is no digit is
        // treated the same way: the cursor stays and the cancel is told.
        std::optional<std::string> answer;
        int window, line, column;
        const char* message;
    } steps[] = {
        {"1", 0, 2, 3, nullptr},
        {"0", 0, 1, 2, nullptr},
        {std::nullopt, 0, 1, 2, "Command cancelled."},
        {"x", 0, 1, 2, "Command cancelled."},
    };
    for (const Step& step : steps) {
        kit.messages.clear();
        kit.answers = {step.answer};
        kit.PressKey(Ctrl | Shift | Char('B'));
        EXPECT_EQ(kit.CurrentWindow(), step.window);
        EXPECT_EQ(std::make_pair(kit.line, kit.column), std::make_pair(step.line, step.column));
        EXPECT_EQ(kit.messages, step.message ? std::vector<std::string>{step.message} : std::vector<std::string>{});
    }
    EXPECT_EQ(kit.prompts.back(), std::make_pair(std::string("Go to bookmark: "), std::string("BOOKMARK")));
    // A digit is a proper answer, so this is no cancel. There is nothing to go to, and the command
    // beeps.
    kit.answers = {"5"};
    kit.PressKey(Ctrl | Shift | Char('B'));
    EXPECT_EQ(kit.beeps, 1) << "a bookmark never dropped";
}

// Ctrl-Shift-N and Ctrl-F6 both go forward, and behind the last window comes the first: 1, 2, 0.
// Ctrl-Shift-P goes back and wraps the other way, from 0 to 2.
TEST_F(Cua, WindowsSwitchRoundTheList)
{
    Build();
    kit.AddWindow("b", "");
    kit.AddWindow("c", "");
    struct Step {
        TKitKey key;
        int window;
    } steps[] = {{Ctrl | Shift | Char('N'), 1}, {Ctrl | (F1 + 5), 2}, {Ctrl | (F1 + 5), 0},
        {Ctrl | Shift | Char('P'), 2}, {Ctrl | Shift | Char('P'), 1}};
    for (const Step& step : steps) {
        ASSERT_TRUE(kit.PressKey(step.key));
        EXPECT_EQ(kit.CurrentWindow(), step.window) << step.key;
    }
    ASSERT_TRUE(kit.PressKey(Ctrl | Shift | (F1 + 3)));
    EXPECT_TRUE(kit.minimized) << "Ctrl-Shift-F4 minimises the window";
}

// A modified buffer is asked about before it closes. "y" and "w" write it first, "n" gives the
// changes up, and a cancel or any other answer keeps it open; capitals work as well. A failed
// write also keeps the window, so the changes are not lost. Both closing keys must behave alike.
TEST_F(Cua, AModifiedBufferIsWrittenOrGivenUpBeforeItCloses)
{
    struct Case {
        const char* name;
        bool modified;
        std::optional<std::string> answer;
        bool writeFails;
        bool closed;
        std::vector<std::string> written;
        std::vector<std::string> messages;
    } cases[] = {
        {"unmodified", false, std::nullopt, false, true, {}, {}},
        {"written", true, "y", false, true, {"a.cpp"}, {"Writing \"a.cpp\"", "Write successful."}},
        {"written on w", true, "W", false, true, {"a.cpp"}, {"Writing \"a.cpp\"", "Write successful."}},
        {"given up", true, "n", false, true, {}, {}},
        {"cancelled", true, std::nullopt, false, false, {}, {"Command cancelled."}},
        {"another answer", true, "q", false, false, {}, {"Command cancelled."}},
        {"the write fails", true, "Y", true, false, {}, {"Writing \"a.cpp\"", "Unable to write file: \"a.cpp\""}},
    };
    for (TKitKey key : {Ctrl | Char('-'), Ctrl | (F1 + 3)})
        for (const Case& c : cases) {
            // A row can close a window and leave texts and prompts behind, so each one gets its
            // own kit, which needs the module initialised and built anew.
            TFakeKit fresh;
            ASSERT_EQ(CuaInit(), 1);
            ASSERT_EQ(cua(), 1);
            fresh.SetText("text");
            fresh.fileName = "a.cpp";
            fresh.modified = c.modified;
            fresh.writeFails = c.writeFails;
            // With a second window there is something left to show after closing. The last window
            // is a case of its own, tested below.
            fresh.AddWindow("b.cpp", "other");
            fresh.answers = {c.answer};
            fresh.messages.clear();
            ASSERT_TRUE(fresh.PressKey(key));
            EXPECT_EQ(fresh.WinQCount(), c.closed ? 1 : 2) << c.name << " " << key;
            EXPECT_EQ(fresh.Text(), c.closed ? "other" : "text") << c.name;
            EXPECT_EQ(fresh.written, c.written) << c.name;
            EXPECT_EQ(fresh.messages, c.messages) << c.name;
            EXPECT_EQ(fresh.prompts.size(), c.modified ? 1u : 0u) << c.name;
        }
    // Ctrl-F4 closes the window and is refused with a beep when it is the last one. Ctrl-minus
    // removes the buffer, which works here too and leaves the window empty.
    TFakeKit last;
    ASSERT_EQ(CuaInit(), 1);
    ASSERT_EQ(cua(), 1);
    last.SetText("only");
    ASSERT_TRUE(last.PressKey(Ctrl | (F1 + 3)));
    EXPECT_EQ(last.Text(), "only") << "the last window stays";
    EXPECT_EQ(last.beeps, 1);
    ASSERT_TRUE(last.PressKey(Ctrl | Char('-')));
    EXPECT_EQ(last.Text(), "") << "its buffer may go";
}

// Only the wording of the question is compared, so no answer is set.
TEST_F(Cua, TheSaveQuestionIsTheTables)
{
    Build();
    kit.modified = true;
    kit.PressKey(Ctrl | Char('-'));
    ASSERT_EQ(kit.prompts.size(), 1u);
    EXPECT_EQ(kit.prompts[0].first, "This document has not been saved. Save? (Y/N) Esc cancels ");
}

// The matches are at columns 1, 7 and 13. A search starts behind the cursor, so from column 1 it
// finds 7 and not the match it stands on. Searching again uses the last pattern and the last
// direction: after a backward search it goes from 7 to 1. An empty answer is told as a missing
// pattern, while a cancel is silent.
TEST_F(Cua, SearchesFindThePatternAgainInTheirDirection)
{
    Build();
    kit.SetText("abc x abc y abc");
    struct Step {
        const char* command;
        std::optional<std::string> answer;
        int column;
        const char* message;
    } steps[] = {
        {"CUA_search_again", std::nullopt, 1, "No pattern specified."},
        {"CUA_search", "abc", 7, nullptr},
        {"CUA_search_again", std::nullopt, 13, nullptr},
        {"CUA_search_again", std::nullopt, 13, "String not found."},
        {"CUA_search_back", "abc", 7, nullptr},
        {"CUA_search_again", std::nullopt, 1, nullptr},
        {"CUA_search_fwd", "", 1, "No pattern specified."},
        {"CUA_search_fwd", std::nullopt, 1, nullptr},
        {"CUA_search_fwd", "y", 11, nullptr},
    };
    for (const Step& step : steps) {
        // Messages and prompts are compared or read for one step alone. The cursor and the last
        // pattern are carried on to the next step on purpose.
        kit.messages.clear();
        kit.prompts.clear();
        kit.answers = {step.answer};
        kit.Exec(step.command);
        EXPECT_EQ(kit.column, step.column) << step.command;
        EXPECT_EQ(kit.messages, step.message ? std::vector<std::string>{step.message} : std::vector<std::string>{})
            << step.command;
    }
    kit.Exec("CUA_search_back");
    EXPECT_EQ(kit.prompts.back(), std::make_pair(std::string("Backward Search (RE off) for: "), std::string("SEARCH")));
    kit.answers = {"abc"};
    kit.SetCursor(1, 1);
    // Ctrl-F goes to the match at 7, and F3 repeats it to 13.
    ASSERT_TRUE(kit.PressKey(Ctrl | Char('F')));
    ASSERT_TRUE(kit.PressKey(F1 + 2));
    EXPECT_EQ(kit.column, 13) << "Ctrl-F, then F3";
    EXPECT_EQ(kit.prompts.back(), std::make_pair(std::string("Forward Search (RE off) for: "), std::string("SEARCH")));
}

// A translation runs from the cursor in its direction, or stays inside the selection if there is
// one. From column 3 of "a-a-a" it changes the second and third 'a'. Backward from column 4 of
// "a-b-b" it reaches only the 'b' at 3. The selection from 1 to 5 holds "xx x", so three are
// changed and the rest stays.
TEST_F(Cua, TranslationsReplaceWithinTheirRangeAndCount)
{
    Build();
    struct Case {
        const char* name;
        const char* text;
        int column;
        // The end of the selection that starts at the row's column, exclusive; 0 means no
        // selection.
        int selectTo;
        const char* command;
        // The pattern and then the replacement. The rows that run again give none, because they
        // use the pair of the first row and so depend on the order of the table.
        std::vector<std::optional<std::string>> answers;
        const char* after;
        const char* message;
    } cases[] = {
        {"from the cursor on", "a-a-a", 3, 0, "CUA_translate", {"a", "b"}, "a-b-b",
            "Translation complete: 2 occurrences changed."},
        {"again from the start", "a-b-b", 1, 0, "CUA_translate_again", {}, "b-b-b",
            "Translation complete: 1 occurrence changed."},
        {"nothing left", "b-b-b", 1, 0, "CUA_translate_again", {}, "b-b-b", "Pattern not found."},
        {"back to the cursor", "a-b-b", 4, 0, "CUA_translate_back", {"b", "c"}, "a-c-b",
            "Translation complete: 1 occurrence changed."},
        {"within the selection", "xx xx xx", 1, 5, "CUA_translate_fwd", {"x", "y"}, "yy yx xx",
            "Translation complete: 3 occurrences changed."},
        {"no pattern", "abc", 1, 0, "CUA_translate", {""}, "abc", "No pattern specified."},
        {"cancelled at the replacement", "abc", 1, 0, "CUA_translate", {"a", std::nullopt}, "abc", nullptr},
    };
    for (const Case& c : cases) {
        kit.SetText(c.text);
        kit.MarkRemoveSel();
        kit.SetCursor(1, c.column);
        if (c.selectTo != 0) {
            kit.MarkBeginSel(TKitSelection::Exclusive);
            kit.SetCursor(1, c.selectTo);
        }
        kit.answers = c.answers;
        kit.messages.clear();
        kit.Exec(c.command);
        EXPECT_EQ(kit.Text(), c.after) << c.name;
        EXPECT_EQ(kit.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
    }
    EXPECT_EQ(kit.prompts.back(), std::make_pair(std::string("Replacement: "), std::string("REPLACE")));
    // The read-only check holds for translations too: the message is shown and the text stays.
    kit.SetText("abc");
    kit.bufferFlags = KIT_BUFFER_READ_ONLY;
    kit.messages.clear();
    ASSERT_TRUE(kit.PressKey(Ctrl | Shift | Char('R')));
    EXPECT_EQ(kit.messages.back(), "Cannot modify read-only document.");
    EXPECT_EQ(kit.Text(), "abc");
}

// The file's text goes in at the cursor, which stays in front of it: "X\nY" read between 'a' and
// 'b' gives "aX", "Yb" with the cursor still at (1, 2). In a read-only buffer the command stops
// before it starts reading, so "Reading..." does not appear.
TEST_F(Cua, AFileIsReadInAtTheCursor)
{
    Build();
    kit.files["in.txt"] = "X\nY";
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        std::uint32_t bufferFlags;
        const char* after;
        std::vector<std::string> messages;
    } cases[] = {
        {"read", "in.txt", 0, "aX\nYb", {"Reading...", "File read."}},
        {"missing", "out.txt", 0, "ab", {"Reading...", "File not found."}},
        {"cancelled", std::nullopt, 0, "ab", {}},
        {"read-only", "in.txt", KIT_BUFFER_READ_ONLY, "ab", {"Cannot modify read-only document."}},
    };
    for (const Case& c : cases) {
        kit.SetText("ab");
        kit.SetCursor(1, 2);
        // Set for each row, so that the read-only flag holds for that row alone.
        kit.bufferFlags = c.bufferFlags;
        kit.answers = {c.answer};
        kit.messages.clear();
        ASSERT_TRUE(kit.PressKey(Ctrl | Shift | Char('F')));
        EXPECT_EQ(kit.Text(), c.after) << c.name;
        EXPECT_EQ(std::make_pair(kit.line, kit.column), std::make_pair(1, 2)) << c.name;
        EXPECT_EQ(kit.messages, c.messages) << c.name;
    }
    EXPECT_EQ(kit.prompts.back(), std::make_pair(std::string("File to read: "), std::string("EDITFILE")));
}

// The command flips one bit of the system flags, the same bit that copy and cut look at. Starting
// with it set, the first call goes to the scrap and the second back to the clipboard.
TEST_F(Cua, TheClipboardAndTheScrapToggle)
{
    Build();
    kit.systemFlags = KIT_SYSTEM_CLIPBOARD;
    kit.Exec("CUA_toggle_clipscrap");
    EXPECT_EQ(kit.messages.back(), "Using the editor kit's scrap.");
    EXPECT_EQ(kit.systemFlags & KIT_SYSTEM_CLIPBOARD, 0u);
    kit.Exec("CUA_toggle_clipscrap");
    EXPECT_EQ(kit.messages.back(), "Using Windows clipboard.");
}

}  // namespace

namespace {

// F7 starts and ends a recording, F8 plays it back: the keys between them
// (and not F7 itself) type again at the cursor.
TEST_F(Cua, KeystrokeMacrosRecordAndPlayBack)
{
    Build();
    // These are F7 and F8, as the function keys count on from F1.
    const TKitKey remember = F1 + 6, playback = F1 + 7;
    kit.SetText("");
    EXPECT_TRUE(kit.PressKey(playback));
    EXPECT_EQ(kit.messages.back(), "Nothing to play back.");
    EXPECT_TRUE(kit.PressKey(remember));
    EXPECT_EQ(kit.messages.back(), "Defining keystroke macro.");
    kit.PressKey(Char('a'), 'a');
    kit.PressKey(Char('b'), 'b');
    // Playing back is refused during a recording, but the key itself still counts as pressed and
    // is recorded. That is why the length below is 3.
    EXPECT_TRUE(kit.PressKey(playback));
    EXPECT_EQ(kit.messages.back(), "Can't play back while remembering.");
    EXPECT_TRUE(kit.PressKey(remember));
    EXPECT_EQ(kit.messages.back(), "Keystroke macro defined.");
    EXPECT_EQ(kit.KeyQRecordLength(), 3) << "a, b and the refused playback";
    EXPECT_EQ(kit.Text(), "ab");
    // The macro types "ab" again and then presses its own playback key. That press is refused
    // while the macro runs, as otherwise it would start itself without end.
    kit.PressKey(playback);
    EXPECT_EQ(kit.Text(), "abab");
    EXPECT_EQ(kit.messages.back(), "Playback successful.");
    // The last three messages: the start of the playback, the one caused by the recorded playback
    // key, and the result.
    const std::vector<std::string> tail(kit.messages.end() - 3, kit.messages.end());
    EXPECT_EQ(tail,
        (std::vector<std::string>{"Playback keystroke macro.", "Playback keystroke macro.", "Playback successful."}))
        << "the macro's own playback key is refused while it plays";
}

// Remembering again while a macro exists asks first: n keeps it, y replaces
// it, any other answer or a cancel keeps it with "Command cancelled.".
TEST_F(Cua, ANewRecordingAsksBeforeItReplacesTheMacro)
{
    Build();
    const TKitKey remember = F1 + 6, playback = F1 + 7;
    // Only a single letter counts as an answer, in either case, so "yes" is taken as a cancel.
    struct Row {
        std::optional<std::string> answer;
        bool replaced;
        const char* message;
    } rows[] = {
        {"n", false, ""},
        {"N", false, ""},
        {"y", true, "Defining keystroke macro."},
        {"Y", true, "Defining keystroke macro."},
        {"x", false, "Command cancelled."},
        {"yes", false, "Command cancelled."},
        {std::nullopt, false, "Command cancelled."},
    };
    for (const Row& row : rows) {
        kit.SetText("");
        // A macro that types 'a' is put in directly, so that each row starts with something to
        // overwrite whatever the row before recorded.
        kit.macro = {{Char('a'), 'a'}};
        kit.recording = false;
        kit.answers = {row.answer};
        kit.prompts.clear();
        kit.PressKey(remember);
        ASSERT_EQ(kit.prompts.size(), 1u);
        EXPECT_EQ(kit.prompts[0].first, "Overwrite existing keystroke macro [yn]? ");
        EXPECT_EQ(kit.messages.back(), row.message) << row.answer.value_or("(cancel)");
        EXPECT_EQ(kit.recording, row.replaced) << row.answer.value_or("(cancel)");
        // The new recording has to be ended before it can be played. Nothing was pressed in
        // between, so it is empty and the text stays empty too, while a kept macro types its 'a'.
        if (row.replaced)
            kit.PressKey(remember);
        kit.PressKey(playback);
        EXPECT_EQ(kit.Text(), row.replaced ? "" : "a") << row.answer.value_or("(cancel)");
    }
}

// Neither key may start anything: there is one beep for each, no recording begins, and the last
// message is still the one the builder left.
TEST_F(Cua, MacroCommandsInAMinimisedWindowOnlyBeep)
{
    Build();
    kit.minimized = true;
    kit.PressKey(F1 + 6);
    kit.PressKey(F1 + 7);
    EXPECT_EQ(kit.beeps, 2);
    EXPECT_FALSE(kit.recording);
    EXPECT_TRUE(kit.messages.back() == "CUA command set in effect.");
}

}  // namespace

namespace {

// Kit functions of the tables that run over the kit interface: the file
// name on the message line, and the buffers in turn.
TEST_F(Cua, TheKitsOwnFunctionsOfMode1)
{
    Build(cua40);
    kit.fileName = "/work/a.cpp";
    kit.AddWindow("b.cpp", "b");
    EXPECT_TRUE(kit.PressKey(Ctrl | Char('F')));
    EXPECT_EQ(kit.messages.back(), "/work/a.cpp");
    EXPECT_TRUE(kit.PressKey(Ctrl | Char('N')));
    EXPECT_EQ(kit.CurrentWindow(), 1);
    EXPECT_EQ(kit.Text(), "b");
    EXPECT_TRUE(kit.PressKey(Ctrl | Char('P')));
    EXPECT_EQ(kit.CurrentWindow(), 0);
}

// A user's table with refused lines: the keymap is built from the lines
// that were read, and the builder's alert names the first refused line of
// the user's copy.
TEST_F(Cua, AUsersTableWithRefusedLinesIsUsedForTheRestAndTheLineIsTold)
{
    // The user's table has to be in place before Build(), which reads it, and mine must live until
    // the end because its path is part of the expected alert.
    const TUserKeymapTable mine("CUAKeys.ini",
        "[Common]\n#0..<Ctrl-L> = f\n<Ctrl-Q> = CUA_quote\n#0..#0xFFFF = BufInsertChar\n[Mode2]\n<F12> = Undo\n");
    Build();
    EXPECT_EQ(kit.Binding(Ctrl | Char('Q')), "CUA_quote()");
    // Both ends of the accepted range are bound, so the range includes its last code, 0xFFFF.
    EXPECT_EQ(kit.Binding(Raw(0)), "BufInsertChar()");
    EXPECT_EQ(kit.Binding(Raw(0xFFFF)), "BufInsertChar()");
    // The refused line names Ctrl-L as the end of its range. It must leave no binding behind, not
    // even for that key.
    EXPECT_EQ(kit.Binding(Ctrl | Char('L')), "");
    EXPECT_EQ(kit.Binding(F1 + 11), "Undo()") << "the mode's list";
    EXPECT_EQ(kit.alerts, std::vector<std::string>{mine.Path() + " lines refused, line 2: a range ends in raw key "
                                                                 "codes (#0 to #0xFFFF), not #0..<Ctrl-L>"});
}

// ---- The exports of the selection, the last edit, the folder's
// configuration, the next window's place and the outline's contents.

TEST_F(Cua, PersistentSelectionsAreSetClearedToggledAndKeptByMotions)
{
    Build();
    struct Step {
        const char* call;
        int answer;     // the bit as it was
        int persisted;  // CUA_QPersistSel after it
    } steps[] = {
        {"CUA_sel_persist(1)", 0, 1},
        {"CUA_sel_persist(1)", 1, 1},
        {"CUA_sel_persist()", 1, 0},
        {"CUA_sel_persist()", 0, 1},
        {"CUA_sel_persist(0)", 1, 0},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(kit.Exec(step.call), step.answer) << step.call;
        EXPECT_EQ(kit.Exec("CUA_QPersistSel()"), step.persisted) << step.call;
    }
    // A motion removes a selection, or only ends it while they persist.
    for (int persist : {0, 1}) {
        kit.Exec(persist ? "CUA_sel_persist(1)" : "CUA_sel_persist(0)");
        kit.SetText("abc def");
        kit.SetCursor(1, 1);
        // Selects the 'a'. The plain Right after it is a motion: it removes the selection, or with
        // the bit set ends it and leaves "a" selected while the cursor moves on.
        ASSERT_TRUE(kit.PressKey(Shift | Right));
        ASSERT_TRUE(kit.PressKey(Right));
        EXPECT_EQ(kit.selection != TKitSelection::None, persist == 1) << persist;
        EXPECT_EQ(kit.SelQText(), persist ? "a" : "");
        // A persistent selection would otherwise still be there when the next text is set.
        kit.MarkRemoveSel();
    }
}

// The command asks whether there is text in the selection and not only whether one is open. An
// exclusive selection is empty until the cursor moves, while a line selection holds its line from
// the start.
TEST_F(Cua, ABlockIsSelectedOnlyWhenASelectionHoldsText)
{
    kit.SetText("one\ntwo");
    EXPECT_EQ(kit.Exec("CUA_block_selected()"), 0) << "no selection";
    kit.MarkBeginSel(TKitSelection::Exclusive);
    EXPECT_EQ(kit.Exec("CUA_block_selected()"), 0) << "a selection begun, nothing in it";
    kit.MovToPos(1, 3);
    EXPECT_EQ(kit.Exec("CUA_block_selected()"), 1);
    kit.MarkRemoveSel();
    kit.MarkBeginSel(TKitSelection::Line);
    EXPECT_EQ(kit.Exec("CUA_block_selected()"), 1) << "a line selection holds its line";
}

// The place kept is where the edit began, (2, 2), and not where the cursor stood after the
// inserted character. Setting the text does not count as an edit, so the first call has nowhere to
// go and answers 0.
TEST_F(Cua, GotoEditGoesToWhereTheLastEditBegan)
{
    kit.SetText("one\ntwo\nthree");
    EXPECT_EQ(kit.Exec("CUA_goto_edit()"), 0) << "no edit yet";
    kit.MovToPos(2, 2);
    kit.BufInsertStr("X");
    kit.MovToPos(3, 4);
    // A selection is opened away from the edit, so that the jump has one to remove.
    kit.MarkBeginSel(TKitSelection::Exclusive);
    kit.MovToPos(3, 5);
    EXPECT_EQ(kit.Exec("CUA_goto_edit()"), 1);
    EXPECT_EQ(kit.line, 2);
    EXPECT_EQ(kit.column, 2);
    EXPECT_EQ(kit.selection, TKitSelection::None) << "the selection goes as in a motion";
    kit.minimized = true;
    EXPECT_EQ(kit.Exec("CUA_goto_edit()"), 0);
    EXPECT_EQ(kit.beeps, 1);
}

// The folder's lines are run in order, but only those that call one of the two option commands.
// The word becomes 0x3 and then 0x2 when virtual space is switched off. The others are skipped and
// named in one message, each name once, although Edit comes twice.
TEST_F(Cua, ConfigForDirTakesOnlyTheOptionLinesOfTheFolder)
{
    kit.cwd = "/project";
    kit.dirConfigs["/project"] = {{"CUA_flags", {TKitArg::Num(0x3), TKitArg::Num(1)}},
        {"Edit", {TKitArg::Str("/etc/passwd")}}, {"CUA_enable_virtual", {TKitArg::Num(0)}}, {"SysQuit", {}},
        {"Edit", {TKitArg::Str("/etc/shadow")}}};
    // Messages may be there already, so only those added by this call are compared.
    const std::size_t before = kit.messages.size();
    EXPECT_EQ(kit.Exec("ConfigForDir()"), 1);
    EXPECT_EQ(std::vector<std::string>(kit.messages.begin() + static_cast<std::ptrdiff_t>(before), kit.messages.end()),
        (std::vector<std::string>{"Reading configuration for directory /project...",
            "Not run from the configuration of /project: Edit, SysQuit (a folder's configuration runs only "
            "CUA_flags and CUA_enable_virtual)."}));
    EXPECT_EQ(CuaState().flags, 0x2u) << "the folder's word, then virtual space off";
    EXPECT_TRUE(kit.kitCalls.empty()) << "no other line runs: " << kit.kitCalls.front();

    kit.cwd = "/elsewhere";
    // The reading is announced before the file is looked for, so the message appears here as well.
    // The answer is 0 and the option word keeps its value.
    EXPECT_EQ(kit.Exec("ConfigForDir()"), 0) << "a folder without the file";
    EXPECT_EQ(kit.messages.back(), "Reading configuration for directory /elsewhere...");
    EXPECT_EQ(CuaState().flags, 0x2u);
}

// The handler keeps the current window's rectangle for one use. The first file opened takes it,
// and the second gets the kit's usual place again.
TEST_F(Cua, SetNextWinPosPlacesTheNextWindowOnceAtTheCurrentOnesPlace)
{
    kit.SetText("a");
    const TKitRect place{10, 20, 300, 200};
    kit.SetWindowRect(kit.CurrentWindow(), place);
    kit.files = {{"/one.cpp", "1"}, {"/two.cpp", "2"}};
    EXPECT_EQ(kit.Exec("SetNextWinPosEH(0, 0)"), 0) << "a handler answers 0";
    ASSERT_EQ(kit.BufEditFile("/one.cpp"), 1);
    EXPECT_EQ(kit.WindowRect(kit.CurrentWindow()), place);
    ASSERT_EQ(kit.BufEditFile("/two.cpp"), 1);
    EXPECT_EQ(kit.WindowRect(kit.CurrentWindow()), (TKitRect{0, 0, 640, 480})) << "only the next window";
}

TEST_F(Cua, GrabVisibleLinesWritesTheShownLinesIntoTheBuffersToc)
{
    kit.SetText("class Shape {\n  int a;\n  int b;\n};");
    kit.fileName = "/src/Shape.cpp";
    kit.hiddenLines = {2, 3};
    EXPECT_EQ(kit.Exec("GrabVisibleLines()"), 1);
    EXPECT_EQ(kit.fileName, "/src/Shape.toc") << "the new buffer is current";
    EXPECT_EQ(kit.Text(), "class Shape {\n};\n");
    EXPECT_EQ(kit.written, std::vector<std::string>{"/src/Shape.toc"});
    EXPECT_EQ(kit.messages.back(), "Write successful.");
    // The new buffer is current by now, so the source is read by its window index.
    EXPECT_EQ(kit.WindowText(0), "class Shape {\n  int a;\n  int b;\n};") << "the outline stays as it was";

    struct Case {
        const char* name;
        // Prepares the kit for one failure. The second row has to switch createFails off again, as
        // the setting of the first is still in force.
        std::function<void()> setUp;
        const char* message;  // the last message; empty for none
    } failures[] = {
        {"no new window", [&] { kit.createFails = true; }, ""},
        {"the write fails",
            [&] {
                kit.createFails = false;
                kit.writeFails = true;
            },
            "Unable to write file: \"/src/Shape.toc\""},
    };
    for (const Case& c : failures) {
        // The earlier call left the .toc buffer current, and the command works on the current one,
        // so each row goes back to the source first.
        kit.WinSetCurrent(0);
        kit.messages.clear();
        c.setUp();
        // Both failures answer 0. A window that cannot be made brings no message from the command,
        // while a failed write names the file.
        EXPECT_EQ(kit.Exec("GrabVisibleLines()"), 0) << c.name;
        EXPECT_EQ(kit.messages.empty() ? "" : kit.messages.back(), std::string(c.message)) << c.name;
    }
}

}  // namespace
