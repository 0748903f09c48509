// The keymap table files: key names, command texts, the lists of the
// shipped CUA table, the tables that are refused, and the per-user copy
// that replaces the shipped one.
#include "keymaps/keymaptable.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

using namespace KitKeys;

// Tests the table reader from its smallest parts up: key names become TKitKey values, command
// texts become TKitCall values, and KeymapReadTable gathers both into named lists. KeymapLoadTable
// adds the choice of file on top. The writing functions, KeymapKeyName and KeymapFormatCommand,
// are checked by reading their output back. A false result from KeymapReadTable does not mean an
// empty table: the good lines are kept and the bad ones are described in refused, so the tests
// look at both.
TEST(KeymapKeyNames, NamesAreReadIntoKitKeys)
{
    // Modifiers may come in any order and in either case, and a letter is held as its capital, so
    // <Ctrl-q> gives Char('Q'). Function keys run on from F1, which makes F10 F1 + 9. In
    // <Keypad--> the first dash ends the modifier and the second is the key. A # code may be
    // decimal or hexadecimal.
    struct Case {
        const char* name;
        TKitKey key;
    } cases[] = {
        {"<up>", Up},
        {"<Ctrl-Shift-F10>", Ctrl | Shift | (F1 + 9)},
        {"<Shift-Ctrl-home>", Ctrl | Shift | Home},
        {"<Keypad-*>", Keypad | Char('*')},
        {"<Keypad-->", Keypad | Char('-')},
        {"<Ctrl-Minus>", Ctrl | Char('-')},
        {"<Ctrl-_>", Ctrl | Char('_')},
        {"<Ctrl-<>", Ctrl | Char('<')},
        {"<Ctrl-\\>>", Ctrl | Char('>')},
        {"<Ctrl-q>", Ctrl | Char('Q')},
        {"<mouse_left_down>", MouseLeftDown},
        {"<Ctrl-Shift-mouse_right_click>", Ctrl | Shift | MouseRightClick},
        {"<Pagedown>", PageDown},
        {"<Del>", Delete},
        {"<Shift-Tab>", Shift | Backtab},
        {"<shift-space>", Shift | Space},
        {"<F24>", F1 + 23},
        {"#8", Raw(8)},
        {"#4104", Raw(4104)},
        {"#0x530", Raw(0x530)},
    };
    for (const Case& c : cases) {
        // Reset for each name, so a key left from the previous case cannot pass for a result.
        TKitKey key = 0;
        EXPECT_TRUE(KeymapParseKey(c.name, key)) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
}

TEST(KeymapKeyNames, UnknownNamesAreRefused)
{
    // Several names sit just past a limit: F25 follows the last accepted F24, and #0x10000 is one
    // more than a raw code can hold. Others repeat a modifier, use an unknown one, lack a bracket,
    // or have more than one character where a single key belongs.
    for (const char* name : {"<>", "<Ctrl->", "<F25>", "<Ctrl-Ctrl-A>", "<Hyper-A>", "<mouse_middle>", "up", "<up", "#",
             "#-1", "#0x10000", "#x", "<ab>", "<Ctrl-é>"}) {
        TKitKey key = 0;
        EXPECT_FALSE(KeymapParseKey(name, key)) << name;
    }
}

// A key's written name reads back as the same key; keys without a name
// (raw codes) have none.
TEST(KeymapKeyNames, WrittenNamesReadBack)
{
    // These are the spellings the writer picks where the reader takes several: Ctrl before Shift,
    // a small letter for Char('X'), and a plain dash for the key that <Ctrl-Minus> also names.
    const struct {
        TKitKey key;
        const char* name;
    } cases[] = {
        {Alt | Char('X'), "<Alt-x>"},
        {Ctrl | Shift | (F1 + 9), "<Ctrl-Shift-F10>"},
        {Escape, "<Esc>"},
        {Keypad | Char('*'), "<Keypad-*>"},
        {Ctrl | Char('>'), "<Ctrl-\\>>"},
        {Shift | Backtab, "<Shift-Tab>"},
        {Ctrl | Char('-'), "<Ctrl-->"},
        {MouseLeftDown, "<Mouse_left_down>"},
        {PageDown, "<Pagedown>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeymapKeyName(c.key), c.name) << c.key;
        TKitKey back = 0;
        ASSERT_TRUE(KeymapParseKey(c.name, back)) << c.name;
        EXPECT_EQ(back, c.key) << c.name;
    }
    // An empty string is the answer for a key that has no name, so a caller must test for it
    // before showing or saving the result.
    EXPECT_EQ(KeymapKeyName(Raw(0x535)), "");
    EXPECT_EQ(KeymapKeyName(0x7FFF), "");
}

TEST(KeymapCommands, WordsNumbersAndQuotesAreArgumentsUnevaluated)
{
    // A bare word becomes a string and is not run: CUA_right is passed on as text. Quotes of one
    // kind may hold the other kind, which lets a whole command with its own quoted argument travel
    // as one argument. Numbers are 32 bits wide: 0xFFFFFFFF wraps to -1, while 4294967296, one
    // more, no longer fits and stays a string.
    struct Case {
        const char* text;
        TKitCall call;
    } cases[] = {
        {"CUA_motion 'nv_MovUp 1'", {"CUA_motion", {TKitArg::Str("nv_MovUp 1")}}},
        {"CUA_shiftpage -1", {"CUA_shiftpage", {TKitArg::Num(-1)}}},
        {"CUA_space 0x20", {"CUA_space", {TKitArg::Num(0x20)}}},
        {"CUA_selection CUA_right 1", {"CUA_selection", {TKitArg::Str("CUA_right"), TKitArg::Num(1)}}},
        {"MenuCmnd 'Project' 'Build'", {"MenuCmnd", {TKitArg::Str("Project"), TKitArg::Str("Build")}}},
        {"CUA_motion 'MenuCmnd Search \"Next error\"'",
            {"CUA_motion", {TKitArg::Str("MenuCmnd Search \"Next error\"")}}},
        {"MenuCmnd Window Alt+1$", {"MenuCmnd", {TKitArg::Str("Window"), TKitArg::Str("Alt+1$")}}},
        {"  Undo  ", {"Undo", {}}},
        {"Say \"it's\" ''", {"Say", {TKitArg::Str("it's"), TKitArg::Str("")}}},
        {"Big 0xFFFFFFFF 4294967296", {"Big", {TKitArg::Num(-1), TKitArg::Str("4294967296")}}},
    };
    for (const Case& c : cases) {
        TKitCall call;
        std::string error;
        ASSERT_TRUE(KeymapParseCommand(c.text, call, &error)) << c.text << ": " << error;
        EXPECT_EQ(call.name, c.call.name) << c.text;
        EXPECT_EQ(call.args, c.call.args) << c.text;
        TKitCall again;
        // The written text may differ from the one read, as with the spaces around Undo or the
        // 0x20, so the arguments are compared after a second parse rather than the texts.
        ASSERT_TRUE(KeymapParseCommand(KeymapFormatCommand(call), again)) << KeymapFormatCommand(call);
        EXPECT_EQ(again.args, call.args) << c.text;
    }
}

TEST(KeymapCommands, MalformedTextsAreRefused)
{
    // Besides blank texts and open quotes, this covers names that start with a digit or hold
    // parentheses, a quote joined to other characters without a space, and control characters,
    // which are refused even inside quotes.
    for (const char* text : {"", "   ", "CUA_motion 'nv_MovUp 1", "Say \"open", "1st", "Name(1)", "Say 'a'b",
             "Say a'b'", "Say a\rb", "Say 'a\x01'"}) {
        // The old name must be cleared on failure; otherwise a caller that ignored the result
        // would run the previous command.
        TKitCall call{"old", {}};
        std::string error;
        EXPECT_FALSE(KeymapParseCommand(text, call, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(call.name.empty()) << text;
    }
}

// Finds the first plain binding of the key and returns its call as text. Ranges and typeable
// entries are skipped, so a key covered just by one of them gives an empty string, as does an
// unbound key.
std::string Binding(const TKeymapList& list, TKitKey key)
{
    for (const TKeymapEntry& entry : list.entries)
        if (entry.kind == TKeymapEntry::Key && entry.key == key)
            return KeymapFormatCommand(entry.call);
    return {};
}

TEST(KeymapTables, TheShippedCuaTableHoldsItsLists)
{
    TKeymapTable table;
    std::string error;
    ASSERT_TRUE(KeymapReadTable(ReadText(std::string(ZRVN_SYSTEM_DIR) + "/CUAKeys.ini"), table, &error)) << error;
    struct Count {
        const char* list;
        int bindings;
    } counts[] = {{"Common", 140}, {"Variant2", 13}, {"OtherVariants", 4}, {"Mode1", 20}, {"Mode2", 17}};
    ASSERT_EQ(table.lists.size(), 5u);
    for (const Count& c : counts) {
        // List returns null for an unknown name, so this is asserted before the pointer is used.
        ASSERT_NE(table.List(c.list), nullptr) << c.list;
        EXPECT_EQ(table.List(c.list)->BindingCount(), c.bindings) << c.list;
    }
    // The small c is deliberate in effect: list names are found whatever their case.
    const TKeymapList& common = *table.List("common");
    EXPECT_EQ(Binding(common, Up), "CUA_motion 'nv_MovUp 1'");
    EXPECT_EQ(Binding(*table.List("Variant2"), Ctrl | (F1 + 8)), "MenuCmnd 'Project' 'Build'");
    EXPECT_EQ(Binding(*table.List("Mode1"), Keypad | Char('/')), "CUA_deletion 'Paste'");
    EXPECT_EQ(Binding(*table.List("Mode2"), Ctrl | Char('O')), "CUA_edit_file");
    // The range and the typeable keys follow the first six mouse bindings.
    ASSERT_GT(common.entries.size(), 8u);
    // Mouse keys lie at or above MouseFirst, so one comparison recognises them without naming
    // each.
    for (int i = 0; i < 6; ++i)
        EXPECT_GE(common.entries[static_cast<std::size_t>(i)].key, MouseFirst) << i;
    EXPECT_EQ(common.entries[6].kind, TKeymapEntry::Range);
    // For a range, key is the first code and last is the final one, both included: ten codes here.
    EXPECT_EQ(common.entries[6].key, Raw(0x530));
    EXPECT_EQ(common.entries[6].last, Raw(0x539));
    EXPECT_EQ(common.entries[6].call.name, "BufInsertChar");
    EXPECT_EQ(common.entries[7].kind, TKeymapEntry::Typeables);
    EXPECT_EQ(common.entries[7].call.name, "CUA_self_insert");
}

// The Brief table: the typeable keys follow the three mouse bindings, the
// range the next two; Alt-p binds the command by the name it is exported
// under.
TEST(KeymapTables, TheShippedBriefTableHoldsItsLists)
{
    TKeymapTable table;
    std::string error;
    ASSERT_TRUE(KeymapReadTable(ReadText(std::string(ZRVN_SYSTEM_DIR) + "/BRIEFKeys.ini"), table, &error)) << error;
    struct Count {
        const char* list;
        int bindings;
    } counts[] = {{"Common", 146}, {"Variant2", 3}, {"OtherVariants", 3}};
    ASSERT_EQ(table.lists.size(), 3u);
    for (const Count& c : counts) {
        ASSERT_NE(table.List(c.list), nullptr) << c.list;
        EXPECT_EQ(table.List(c.list)->BindingCount(), c.bindings) << c.list;
    }
    const TKeymapList& common = *table.List("Common");
    // The commands are spelled as KeymapFormatCommand writes them, with strings in single quotes
    // where it quotes them, which need not be the spelling used in the table file.
    struct Spot {
        TKitKey key;
        const char* command;
    } spots[] = {
        {Home, "BR_home_key"},
        {Alt | Char('P'), "BR_print"},
        {Alt | Char('C'), "BR_mark 2"},
        {Alt | Char('-'), "EditPrevBuffer"},
        {Ctrl | Char('-'), "BR_delete_curr_buffer"},
        {Ctrl | Keypad | Char('/'), "BR_toggle_clipscrap"},
        {Ctrl | Char('<'), "SlideOutPrompt"},
        {Raw(12), "CenterLine"},
        {Space, "Space 1"},
        {Shift | Up, "BR_adjacent_window 1"},
        {Alt | Char('H'), "CWHelp 'HELP:INDEX'"},
        {Alt | Backspace, "DeleteWord 40"},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(Binding(common, spot.key), spot.command) << spot.command;
    EXPECT_EQ(Binding(*table.List("Variant2"), Ctrl | Char('N')), "MenuCmnd 'Search' 'Next error'");
    EXPECT_EQ(Binding(*table.List("OtherVariants"), Ctrl | Char('P')), "ErrorNext 1");
    ASSERT_GT(common.entries.size(), 7u);
    EXPECT_EQ(common.entries[3].kind, TKeymapEntry::Typeables);
    EXPECT_EQ(common.entries[3].call.name, "BR_self_insert");
    EXPECT_EQ(common.entries[6].kind, TKeymapEntry::Range);
    EXPECT_EQ(common.entries[6].key, Raw(0x530));
    EXPECT_EQ(common.entries[6].last, Raw(0x539));
    EXPECT_EQ(common.entries[6].call.name, "BR_self_insert");
}

// A faulty line is left out and named by its number; every other line of
// the table is read, the last list's entry after it too.
TEST(KeymapTables, AFaultyLineIsRefusedWithItsNumberAndTheRestIsRead)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> refused;  // each line's number
        // A range counts as one entry. In the overlap case 0x530..0x539 stands, the next two lines
        // share 0x530 or 0x539 with it and are refused, and 0x53A..0x540 starts just after it,
        // which leaves two entries.
        std::size_t entriesOfA;
    } cases[] = {
        {"unknown key", "[A]\n<up> = X\n<Hyper-Q> = Y\n", {"line 3:"}, 1},
        {"duplicate key", "[A]\n<Ctrl-A> = X\n; note\n<ctrl-a> = Y\n", {"line 4:"}, 1},
        {"duplicate in a range", "[A]\n#0x531 = X\n#0x530..#0x539 = Y\n", {"line 3:"}, 1},
        {"ranges that overlap", "[A]\n#0x530..#0x539 = X\n#0x52F..#0x530 = Y\n#0x539..#0x540 = Y\n#0x53A..#0x540 = Z\n",
            {"line 3:", "line 4:"}, 2},
        {"a key inside a range", "[A]\n#0x530..#0x539 = X\n#0x535 = Y\n#0x52F = Z\n", {"line 3:"}, 2},
        {"unterminated quote", "[A]\r\n<up> = CUA_motion 'nv_MovUp 1\r\n", {"line 2:"}, 0},
        {"outside a list", "<up> = X\n[A]\n<up> = X\n", {"line 1:"}, 1},
        {"no equals", "[A]\n<up> X\n", {"line 2:"}, 0},
        {"no command", "[A]\n<up> =\n", {"line 2:"}, 0},
        {"list twice", "[A]\n<up> = X\n[a]\n<down> = Y\n", {"line 3:", "line 4:"}, 1},
        {"empty list name", "[A]\n[ ]\n<up> = Y\n", {"line 2:", "line 3:"}, 0},
        {"backward range", "[A]\n#9..#8 = X\n", {"line 2:"}, 0},
        {"a range to a modified key", "[A]\n#0..<Ctrl-L> = f\n#0..#9 = g\n", {"line 2:"}, 1},
        {"a range to a named key", "[A]\n#0..<up> = f\n", {"line 2:"}, 0},
        {"a range from a raw code to a letter", "[A]\n#0..<L> = f\n", {"line 2:"}, 0},
        {"a range past the last raw code", "[A]\n#0..#0x10000 = f\n", {"line 2:"}, 0},
        {"every modifier", "[A]\n#0..<Keypad-Alt-Ctrl-Shift-L> = f\n", {"line 2:"}, 0},
    };
    for (const Case& c : cases) {
        // A good list is added after the fault, so each case also shows that reading goes on, even
        // after a refused heading.
        const std::string text = std::string(c.text) + "[Z]\n<F12> = After\n";
        TKeymapTable table;
        // Must be gone afterwards although the read returns false: the table is replaced, never
        // added to.
        table.lists.push_back(TKeymapList{"stale", {}});
        std::string error;
        EXPECT_FALSE(KeymapReadTable(text, table, &error)) << c.name;
        ASSERT_EQ(table.refused.size(), c.refused.size()) << c.name << ": " << error;
        // rfind with position 0 can match only at the very start, so this tests a prefix.
        for (std::size_t i = 0; i < c.refused.size(); ++i)
            EXPECT_EQ(table.refused[i].rfind(c.refused[i], 0), 0u) << c.name << ": " << table.refused[i];
        // The combined message opens with the first refused line, so the earliest fault is the one
        // seen first.
        EXPECT_EQ(error.rfind(c.refused[0], 0), 0u) << c.name << ": " << error;
        ASSERT_NE(table.List("A"), nullptr) << c.name;
        EXPECT_EQ(table.List("A")->entries.size(), c.entriesOfA) << c.name;
        ASSERT_NE(table.List("Z"), nullptr) << c.name;
        EXPECT_EQ(Binding(*table.List("Z"), F1 + 11), "After") << c.name;
        EXPECT_EQ(table.List("stale"), nullptr) << c.name;
    }
}

// A refused line's reason quotes its text readably: no control character,
// and cut to a length a status bar shows.
TEST(KeymapTables, ARefusedLineIsQuotedReadably)
{
    TKeymapTable table;
    // Far longer than the limit below and ending in control characters, so that cutting and
    // replacing are both needed.
    const std::string key = "<Ctrl-" + std::string(5000, 'q') + "\x01\x1b>";
    // No error string is passed here; refused is filled all the same.
    EXPECT_FALSE(KeymapReadTable("[A]\n<up> = X\n" + key + " = Y\n#\x01\x02 = Z\n", table));
    ASSERT_EQ(table.refused.size(), 2u);
    for (const std::string& why : table.refused) {
        EXPECT_LE(why.size(), 130u) << why;
        // Where char is signed, bytes above 0x7F are negative; the first comparison keeps them
        // from being counted as control characters.
        EXPECT_EQ(std::count_if(why.begin(), why.end(), [](char c) { return c >= 0 && c < 0x20; }), 0) << why;
    }
    EXPECT_EQ(table.refused[0].rfind("line 3: unknown key <Ctrl-qqq", 0), 0u) << table.refused[0];
    EXPECT_EQ(table.refused[1].rfind("line 4: unknown key #??", 0), 0u) << table.refused[1];
    EXPECT_EQ(table.List("A")->entries.size(), 1u);
}

// The widest lawful range, in list after list: each list's range is one
// run of codes, and the table stops taking keys at its bound, naming each
// line it leaves out.
TEST(KeymapTables, ATableBindsAtMostItsBoundOfKeys)
{
    // Has to be more lists than the bound can hold, or nothing would be refused.
    const int lists = 3000;
    std::string text;
    for (int i = 0; i < lists; ++i)
        text += "[L" + std::to_string(i) + "]\n#0..#0xFFFF = f\n";
    TKeymapTable table;
    std::string error;
    EXPECT_FALSE(KeymapReadTable(text, table, &error));
    ASSERT_EQ(table.lists.size(), static_cast<std::size_t>(lists));
    // One range covers 0x10000 keys, so this is the number of lists whose range fits, and also the
    // index of the first list whose range does not.
    const long long held = kKeymapMostKeys / 0x10000;
    long long keys = 0;
    for (const TKeymapList& list : table.lists)
        for (const TKeymapEntry& entry : list.entries) {
            ASSERT_EQ(entry.kind, TKeymapEntry::Range);
            EXPECT_EQ(entry.key, Raw(0));
            EXPECT_EQ(entry.last, Raw(0xFFFF));
            // Both ends count: 0xFFFF - 0 + 1 is 65536.
            keys += entry.last - entry.key + 1;
        }
    EXPECT_EQ(keys, kKeymapMostKeys);
    EXPECT_EQ(table.List("L" + std::to_string(held - 1))->entries.size(), 1u);
    // The heading is still accepted once the bound is reached; the list exists but stays empty.
    EXPECT_TRUE(table.List("L" + std::to_string(held))->entries.empty());
    ASSERT_EQ(table.refused.size(), static_cast<std::size_t>(lists - held));
    EXPECT_EQ(table.refused.front().rfind("line " + std::to_string(2 * held + 2) + ": ", 0), 0u)
        << table.refused.front();
    EXPECT_EQ(table.refused.back().rfind("line " + std::to_string(2 * lists) + ": ", 0), 0u) << table.refused.back();
    // The message names the first lines and counts the rest.
    EXPECT_EQ(error.rfind(table.refused.front(), 0), 0u) << error;
    // The count covers the refused lines beyond the first kKeymapReportedLines, which the message
    // spells out.
    EXPECT_NE(error.find("and " + std::to_string(lists - held - static_cast<long long>(kKeymapReportedLines)) +
                         " more lines refused"),
        std::string::npos)
        << error;
}

TEST(KeymapTables, TheSameKeyMayStandInTwoLists)
{
    TKeymapTable table;
    ASSERT_TRUE(KeymapReadTable("[A]\n<Ctrl-F9> = X\n[B]\n<Ctrl-F9> = Y\n", table));
    EXPECT_EQ(table.lists[0].entries[0].call.name, "X");
    EXPECT_EQ(table.lists[1].entries[0].call.name, "Y");
    // The line is counted from the start of the text, not from the list's heading. Duplicates are
    // refused within one list only.
    EXPECT_EQ(table.lists[1].entries[0].line, 4);
}

TEST(KeymapTables, AUsersCopyReplacesTheShippedTable)
{
    TScratchDir scratch{"zrvn-keymaps"};
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may invalidate the text that getenv returned. From here on
    // old serves just to tell whether the variable was set.
    const std::string saved = old != nullptr ? old : "";
    // Points the lookup at an empty directory, so a keymap in the real user's configuration cannot
    // change the result and the shipped table is found first.
    setenv("XDG_CONFIG_HOME", scratch.Path().c_str(), 1);
    TKeymapTable table;
    std::string error;
    EXPECT_EQ(KeymapTablePath("CUAKeys.ini"), std::string(ZRVN_SYSTEM_DIR) + "/CUAKeys.ini");
    ASSERT_TRUE(KeymapLoadTable("CUAKeys.ini", table, &error)) << error;
    EXPECT_EQ(table.lists.size(), 5u);

    // The user's copy is looked for in this subdirectory, which must exist before the file can be
    // written.
    std::filesystem::create_directories(scratch.Path() + "/zorvane");
    WriteText(scratch.Path() + "/zorvane/CUAKeys.ini", "[Common]\n<up> = Mine\n");
    ASSERT_TRUE(KeymapLoadTable("CUAKeys.ini", table, &error)) << error;
    // One list where there were five: the user's table replaces the shipped one whole, and the
    // lists it lacks are not filled in from there.
    ASSERT_EQ(table.lists.size(), 1u);
    EXPECT_EQ(table.lists[0].entries[0].call.name, "Mine");

    // A faulty copy is still the one used. The load reports false with the file's path and line,
    // but the good <down> line is kept and the shipped table does not step in.
    WriteText(scratch.Path() + "/zorvane/CUAKeys.ini", "[Common]\n<up> = 'open\n<down> = Mine\n");
    EXPECT_FALSE(KeymapLoadTable("CUAKeys.ini", table, &error));
    EXPECT_NE(error.find(scratch.Path() + "/zorvane/CUAKeys.ini"), std::string::npos) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    ASSERT_EQ(table.lists.size(), 1u) << "the lines after the refused one are read";
    EXPECT_EQ(Binding(table.lists[0], Down), "Mine");
    EXPECT_FALSE(KeymapLoadTable("NoSuchKeys.ini", table, &error));
    // An unset variable and an empty one both leave saved empty, so the pointer decides between
    // restoring and removing.
    if (old != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
