// The Brief keymap on the editor kit itself, offscreen: the kit loads the
// module when the keymap is named, and keys typed into a kit window leave
// the same text and cursor as on the in-memory kit.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "keymaps/brief/brief.h"
#include "keymaps/keymaptable.h"
#include "support/keymaps/fake_kit.h"
#include "support/platform/scratch.h"

namespace {

using namespace KitKeys;

struct Press {
    TKitKey key;
    const char* text;
};

class BriefOnTheKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit.Cleanup();
        kit.SetSettingsFile(scratch.Path() + "/cwright.ini");
        window = std::make_unique<TKitWindow>();
        kit.SetCurrent(window.get());
        BriefState().keymap = 0;
    }
    void TearDown() override
    {
        kit.SetCurrent(nullptr);
        window.reset();
        kit.Cleanup();
        BriefState().keymap = 0;
    }
    void PressOnKit(const Press& press)
    {
        TKitKeyPress key;
        key.key = press.key;
        key.text = press.text;
        ASSERT_EQ(kit.ProcessKey(window.get(), key), 1);
        kit.ProcessKeys();
    }

    TScratchDir scratch{"zrvn-briefkit"};
    TEditKit& kit = TEditKit::Instance();
    std::unique_ptr<TKitWindow> window;
};

TEST_F(BriefOnTheKit, NamingTheKeymapLoadsTheModule)
{
    ASSERT_NE(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("BRIEF")}), 0);
    EXPECT_EQ(kit.KeymapName(), "brief-compatible");
    EXPECT_TRUE(kit.HasFunction("BR_home_key"));
    EXPECT_EQ(kit.KeyFunction(Home), "BR_home_key()");
    EXPECT_EQ(kit.MenuKeyString(0x1004), "Alt+X");
    EXPECT_EQ(kit.CaretShape(2), std::make_pair(100, 100));
}

// Keys typed on both kits from the same start leave the same text and
// cursor.
TEST_F(BriefOnTheKit, KeysDoWhatTheyDoOnTheInMemoryKit)
{
    struct Row {
        const char* name;
        const char* text;
        std::vector<Press> keys;
    } rows[] = {
        {"typing", "",
            {{Char('h'), "h"}, {Char('i'), "i"}, {Shift | Char('x'), "X"}, {Return, "\r"}, {Char('y'), "y"}}},
        {"home and end", "abc\ndef",
            {{Down, ""}, {End, ""}, {Char('!'), "!"}, {Home, ""}, {Char('>'), ">"}, {Up, ""}, {Char('<'), "<"}}},
        {"home three times", "one\ntwo\nthree",
            {{Down, ""}, {Down, ""}, {Right, ""}, {Home, ""}, {Home, ""}, {Home, ""}}},
        {"end twice", "one\ntwo\nthree", {{Right, ""}, {End, ""}, {End, ""}, {Char('.'), "."}}},
        {"line copy and paste", "one\ntwo", {{Ctrl | Insert, ""}, {Down, ""}, {Insert, ""}}},
        {"mark and cut", "abcdef",
            {{Right, ""}, {Alt | Char('A'), ""}, {Right, ""}, {Right, ""}, {Shift | Delete, ""}}},
        {"delete and backspace", "abcdef", {{Right, ""}, {Right, ""}, {Delete, ""}, {Backspace, ""}, {Backspace, ""}}},
        {"keystroke macro", "x",
            {{F1 + 6, ""}, {Char('a'), "a"}, {Right, ""}, {Char('b'), "b"}, {F1 + 6, ""}, {Home, ""}, {F1 + 7, ""}}},
    };
    for (const Row& row : rows) {
        std::string fakeText;
        int fakeLine = 0, fakeColumn = 0;
        {
            TFakeKit fake;
            fake.systemFlags = KIT_SYSTEM_CLIPBOARD;
            BriefState().keymap = 0;
            ASSERT_EQ(BriefInit(), 1);
            ASSERT_NE(BriefBuildKeymap(), 0);
            fake.SetText(row.text);
            for (const Press& press : row.keys)
                fake.PressKey(press.key, press.text[0] == '\r' ? 0 : static_cast<unsigned char>(press.text[0]));
            fakeText = fake.Text();
            fakeLine = fake.line;
            fakeColumn = fake.column;
        }
        kit.Cleanup();
        kit.SetCurrent(window.get());
        BriefState().keymap = 0;
        ASSERT_NE(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("BRIEF")}), 0);
        window->SetText(row.text);
        kit.MovToPos(1, 1);
        for (const Press& press : row.keys)
            PressOnKit(press);
        EXPECT_EQ(window->Text(), fakeText) << row.name;
        EXPECT_EQ(kit.BufQCurrentLine(), fakeLine) << row.name;
        EXPECT_EQ(kit.BufQCurrentCol(), fakeColumn) << row.name;
    }
}

// The functions of the kit that the Brief table names: all answered but the
// listed ones, which belong to the kit's own frame and dialogs.
TEST_F(BriefOnTheKit, TheKitAnswersTheTablesFunctionsButTheListedOnes)
{
    ASSERT_NE(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("BRIEF")}), 0);
    TKeymapTable table;
    std::string error;
    ASSERT_TRUE(KeymapLoadTable("BRIEFKeys.ini", table, &error)) << error;
    std::set<std::string> unanswered;
    for (const TKeymapList& list : table.lists)
        for (const TKeymapEntry& entry : list.entries)
            if (!kit.HasFunction(entry.call.name))
                unanswered.insert(entry.call.name);
    const std::set<std::string> notYet{
        "DlgSelectCurrentBuffer", "EditPathFile", "ExecCommand", "MouseLeftDown", "Repeat", "ResizeWindow"};
    EXPECT_EQ(unanswered, notYet);
}

}  // namespace
