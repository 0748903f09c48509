// The keymap table files: key names, command texts, the lists of the
// shipped CUA table, the tables that are refused, and the per-user copy
// that replaces the shipped one.
#include "keymaps/keymaptable.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

using namespace KitKeys;

TEST(KeymapKeyNames, NamesAreReadIntoKitKeys)
{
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
        TKitKey key = 0;
        EXPECT_TRUE(KeymapParseKey(c.name, key)) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
}

TEST(KeymapKeyNames, UnknownNamesAreRefused)
{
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
    EXPECT_EQ(KeymapKeyName(Raw(0x535)), "");
    EXPECT_EQ(KeymapKeyName(0x7FFF), "");
}

TEST(KeymapCommands, WordsNumbersAndQuotesAreArgumentsUnevaluated)
{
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
        ASSERT_TRUE(KeymapParseCommand(KeymapFormatCommand(call), again)) << KeymapFormatCommand(call);
        EXPECT_EQ(again.args, call.args) << c.text;
    }
}

TEST(KeymapCommands, MalformedTextsAreRefused)
{
    for (const char* text : {"", "   ", "CUA_motion 'nv_MovUp 1", "Say \"open", "1st", "Name(1)", "Say 'a'b",
             "Say a'b'", "Say a\rb", "Say 'a\x01'"}) {
        TKitCall call{"old", {}};
        std::string error;
        EXPECT_FALSE(KeymapParseCommand(text, call, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(call.name.empty()) << text;
    }
}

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
        ASSERT_NE(table.List(c.list), nullptr) << c.list;
        EXPECT_EQ(table.List(c.list)->BindingCount(), c.bindings) << c.list;
    }
    const TKeymapList& common = *table.List("common");
    EXPECT_EQ(Binding(common, Up), "CUA_motion 'nv_MovUp 1'");
    EXPECT_EQ(Binding(*table.List("Variant2"), Ctrl | (F1 + 8)), "MenuCmnd 'Project' 'Build'");
    EXPECT_EQ(Binding(*table.List("Mode1"), Keypad | Char('/')), "CUA_deletion 'Paste'");
    EXPECT_EQ(Binding(*table.List("Mode2"), Ctrl | Char('O')), "CUA_edit_file");
    // The range and the typeable keys follow the first six mouse bindings.
    ASSERT_GT(common.entries.size(), 8u);
    for (int i = 0; i < 6; ++i)
        EXPECT_GE(common.entries[static_cast<std::size_t>(i)].key, MouseFirst) << i;
    EXPECT_EQ(common.entries[6].kind, TKeymapEntry::Range);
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

TEST(KeymapTables, FaultyTablesAreRefusedWithTheirLine)
{
    struct Case {
        const char* name;
        const char* text;
        const char* line;
    } cases[] = {
        {"unknown key", "[A]\n<up> = X\n<Hyper-Q> = Y\n", "line 3:"},
        {"duplicate key", "[A]\n<Ctrl-A> = X\n; note\n<ctrl-a> = Y\n", "line 4:"},
        {"duplicate in a range", "[A]\n#0x531 = X\n#0x530..#0x539 = Y\n", "line 3:"},
        {"unterminated quote", "[A]\r\n<up> = CUA_motion 'nv_MovUp 1\r\n", "line 2:"},
        {"outside a list", "<up> = X\n", "line 1:"},
        {"no equals", "[A]\n<up> X\n", "line 2:"},
        {"no command", "[A]\n<up> =\n", "line 2:"},
        {"list twice", "[A]\n[a]\n", "line 2:"},
        {"empty list name", "[A]\n[ ]\n", "line 2:"},
        {"backward range", "[A]\n#9..#8 = X\n", "line 2:"},
    };
    for (const Case& c : cases) {
        TKeymapTable table;
        table.lists.push_back(TKeymapList{"stale", {}});
        std::string error;
        EXPECT_FALSE(KeymapReadTable(c.text, table, &error)) << c.name;
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.name << ": " << error;
        EXPECT_TRUE(table.lists.empty()) << c.name << ": no keymap is built";
    }
}

TEST(KeymapTables, TheSameKeyMayStandInTwoLists)
{
    TKeymapTable table;
    ASSERT_TRUE(KeymapReadTable("[A]\n<Ctrl-F9> = X\n[B]\n<Ctrl-F9> = Y\n", table));
    EXPECT_EQ(table.lists[0].entries[0].call.name, "X");
    EXPECT_EQ(table.lists[1].entries[0].call.name, "Y");
    EXPECT_EQ(table.lists[1].entries[0].line, 4);
}

TEST(KeymapTables, AUsersCopyReplacesTheShippedTable)
{
    TScratchDir scratch{"zrvn-keymaps"};
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_CONFIG_HOME", scratch.Path().c_str(), 1);
    TKeymapTable table;
    std::string error;
    EXPECT_EQ(KeymapTablePath("CUAKeys.ini"), std::string(ZRVN_SYSTEM_DIR) + "/CUAKeys.ini");
    ASSERT_TRUE(KeymapLoadTable("CUAKeys.ini", table, &error)) << error;
    EXPECT_EQ(table.lists.size(), 5u);

    std::filesystem::create_directories(scratch.Path() + "/zorvane");
    WriteText(scratch.Path() + "/zorvane/CUAKeys.ini", "[Common]\n<up> = Mine\n");
    ASSERT_TRUE(KeymapLoadTable("CUAKeys.ini", table, &error)) << error;
    ASSERT_EQ(table.lists.size(), 1u);
    EXPECT_EQ(table.lists[0].entries[0].call.name, "Mine");

    WriteText(scratch.Path() + "/zorvane/CUAKeys.ini", "[Common]\n<up> = 'open\n");
    EXPECT_FALSE(KeymapLoadTable("CUAKeys.ini", table, &error));
    EXPECT_NE(error.find(scratch.Path() + "/zorvane/CUAKeys.ini"), std::string::npos) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(KeymapLoadTable("NoSuchKeys.ini", table, &error));
    if (old != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
