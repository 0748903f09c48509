// The CUA keymap on the editor kit itself, offscreen: the kit loads the
// module when the keymap is named, runs the option word's line of its
// settings file, and keys typed into a kit window change its text and the
// clipboard exactly as on the in-memory kit.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "keymaps/cua.h"
#include "keymaps/keymaptable.h"
#include "support/keymaps/fake_kit.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

using namespace KitKeys;

// One keystroke for both kits. A key that types nothing carries an empty string, not null, because
// the in-memory run reads its first character without a check.
struct Press {
    TKitKey key;
    const char* text;
};

// The kit comes from Instance() and is shared by the tests, so what one test leaves in it would
// reach the next. SetUp and TearDown therefore both clean it, and each test gets its own window
// and scratch folder.
class CuaOnTheKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit.Cleanup();
        kit.SetSettingsFile(scratch.Path() + "/cwright.ini");
        window = std::make_unique<TKitWindow>();
        kit.SetCurrent(window.get());
    }
    void TearDown() override
    {
        // The kit is given no current window before the window is destroyed, so that it isn't left
        // pointing at freed memory.
        kit.SetCurrent(nullptr);
        window.reset();
        kit.Cleanup();
        // The option word is set through a free function rather than through the kit, so it is put
        // back here separately for the next test.
        CUA_flags(CUA_INITIAL_FLAGS, 1);
    }
    // Types one key into the fixture's window: ProcessKey must accept it, then ProcessKeys lets
    // the kit work through it. A failed assertion returns from this helper only, so a calling loop
    // goes on with its next key.
    void PressOnKit(const Press& press)
    {
        TKitKeyPress key;
        key.key = press.key;
        key.text = press.text;
        ASSERT_EQ(kit.ProcessKey(window.get(), key), 1);
        kit.ProcessKeys();
    }

    TScratchDir scratch{"zrvn-cuakit"};
    TEditKit& kit = TEditKit::Instance();
    std::unique_ptr<TKitWindow> window;
};

TEST_F(CuaOnTheKit, NamingTheKeymapLoadsTheModule)
{
    ASSERT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("CUA")}), 1);
    EXPECT_EQ(kit.KeymapName(), "CUA-compatible");
    EXPECT_TRUE(kit.HasFunction("CUA_motion"));
    EXPECT_EQ(kit.KeyFunction(Up), "CUA_motion(\"nv_MovUp 1\")");
    EXPECT_EQ(kit.MenuKeyString(0x1006), "Ctrl+O");
    EXPECT_EQ(kit.CaretShape(3), std::make_pair(100, 100));
    // Naming a second keymap replaces the first, and succeeds here although no module belongs to
    // it. The unknown name below is refused with 0.
    ASSERT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("Brief")}), 1) << "a keymap without a module";
    EXPECT_EQ(kit.KeymapName(), "Brief");
    EXPECT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("Nope")}), 0);
}

TEST_F(CuaOnTheKit, TheOptionWordIsRestoredFromTheSettingsFile)
{
    // The file has to exist before the keymap is named, because naming it is what runs the line.
    // The Unknown entry must not make that call fail.
    WriteText(scratch.Path() + "/cwright.ini", "[Editor]\nCUA_flags=0x00000802,1\nUnknown=1\n");
    // Starts from the initial flags, so that a word left by earlier code can't stand in for the
    // one in the file.
    CUA_flags(CUA_INITIAL_FLAGS, 1);
    ASSERT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("CUA")}), 1);
    EXPECT_EQ(CUA_flags(0xFFFFFFFF, 0), 0x802u);
}

// Keys typed on both kits from the same start leave the same text and
// clipboard.
TEST_F(CuaOnTheKit, KeysDoWhatTheyDoOnTheInMemoryKit)
{
    // A row holds a start text and keys but no expected result: the in-memory kit supplies that.
    // F1 + 6 is F7, pressed once before and once after the keys of the macro, and F1 + 7 is F8.
    struct Row {
        const char* name;
        const char* text;
        std::vector<Press> keys;
    } rows[] = {
        {"typing", "", {{Char('h'), "h"}, {Char('i'), "i"}, {Shift | Char('x'), "X"}, {Space, " "}, {Return, "\r"}}},
        {"shift arrows copy and paste", "hello world",
            {{Shift | Right, ""}, {Shift | Right, ""}, {Shift | Right, ""}, {Ctrl | Char('C'), ""}, {End, ""},
                {Ctrl | Char('V'), ""}}},
        {"home and end", "abc\ndef",
            {{Down, ""}, {End, ""}, {Char('!'), "!"}, {Home, ""}, {Char('>'), ">"}, {Up, ""}, {Char('<'), "<"}}},
        {"shift up and cut", "one\ntwo\nthree", {{Down, ""}, {Right, ""}, {Shift | Down, ""}, {Ctrl | Char('X'), ""}}},
        {"delete and backspace", "abcdef", {{Right, ""}, {Right, ""}, {Delete, ""}, {Backspace, ""}}},
        {"line copy", "one\ntwo", {{Ctrl | Char('C'), ""}, {Down, ""}, {Ctrl | Char('V'), ""}}},
        {"keystroke macro", "x",
            {{F1 + 6, ""}, {Char('a'), "a"}, {Right, ""}, {Char('b'), "b"}, {F1 + 6, ""}, {Home, ""}, {F1 + 7, ""}}},
    };
    for (const Row& row : rows) {
        std::string fakeText, fakeClipboard;
        {
            // The inner block destroys the in-memory kit before the editor kit loads the module,
            // so the results are copied to strings declared outside it.
            TFakeKit fake;
            // Here the module is started by hand, CuaInit first and then cua; on the editor kit,
            // naming the keymap takes the place of both calls.
            ASSERT_EQ(CuaInit(), 1);
            ASSERT_EQ(cua(), 1);
            CUA_flags(CUA_VIRTUAL_SPACE, 3);
            fake.SetText(row.text);
            // The in-memory kit takes a character code instead of a string: "h" becomes 104, while
            // an empty string and Return's "\r" both become 0.
            for (const Press& press : row.keys)
                fake.PressKey(press.key, press.text[0] == '\r' ? 0 : static_cast<unsigned char>(press.text[0]));
            fakeText = fake.Text();
            fakeClipboard = fake.clipboard;
        }
        // All rows run in one test body, so SetUp doesn't come between them; the kit is cleaned
        // here and the window made current again.
        kit.Cleanup();
        kit.SetCurrent(window.get());
        ASSERT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("CUA")}), 1);
        CUA_flags(CUA_VIRTUAL_SPACE, 3);
        window->SetText(row.text);
        kit.MovToPos(1, 1);
        kit.ClipboardSetText("");
        for (const Press& press : row.keys)
            PressOnKit(press);
        EXPECT_EQ(window->Text(), fakeText) << row.name;
        EXPECT_EQ(kit.ClipboardQText(), fakeClipboard) << row.name;
    }
}

// A key whose command makes another window current leaves that window
// current: the next key goes to it.
TEST_F(CuaOnTheKit, AWindowChosenByAKeyStaysCurrent)
{
    ASSERT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("CUA")}), 1);
    auto second = std::make_unique<TKitWindow>();
    window->SetText("first");
    second->SetText("second");
    kit.SetCurrent(window.get());
    std::string bookmark = "1";
    // Answers whatever the kit asks with "1", so the bookmark keys need no user.
    kit.SetPrompter([&](const std::string&, const std::vector<std::string>&, std::string& answer) {
        answer = bookmark;
        return 1;
    });
    // Unlike PressOnKit, this takes the window that receives the key, since the current window
    // changes during the test.
    const auto press = [&](TKitWindow* in, TKitKey key, const char* text) {
        TKitKeyPress keyPress;
        keyPress.key = key;
        keyPress.text = text;
        ASSERT_EQ(kit.ProcessKey(in, keyPress), 1);
        kit.ProcessKeys();
    };
    press(window.get(), Ctrl | Char('1'), "");
    press(window.get(), Ctrl | (F1 + 5), "");
    EXPECT_EQ(kit.WinQHCurrent(), second.get()) << "Ctrl-F6 switches";
    press(kit.WinQHCurrent(), Char('x'), "x");
    EXPECT_EQ(second->Text(), "xsecond");
    press(second.get(), Ctrl | Shift | Char('B'), "");
    EXPECT_EQ(kit.WinQHCurrent(), window.get()) << "bookmark 1 is in the first window";
    press(kit.WinQHCurrent(), Char('y'), "y");
    EXPECT_EQ(window->Text(), "yfirst");
    // The second window belongs to this test, not the fixture, so the kit must let go of it before
    // it is destroyed.
    kit.SetCurrent(nullptr);
    second.reset();
}

// The functions that the shipped table's commands name: each command's
// own, and the inner command of the module's wrappers ("CUA_motion
// 'nv_MovUp 1'", "CUA_deletion Paste").
std::set<std::string> FunctionsOfTheTable()
{
    TKeymapTable table;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(KeymapLoadTable("CUAKeys.ini", table, &error)) << error;
    std::set<std::string> names;
    for (const TKeymapList& list : table.lists)
        for (const TKeymapEntry& entry : list.entries) {
            names.insert(entry.call.name);
            const bool wraps = entry.call.name == "CUA_motion" || entry.call.name == "CUA_selection" ||
                               entry.call.name == "CUA_deletion" || entry.call.name == "CUA_mouse";
            if (wraps && !entry.call.args.empty() && entry.call.args[0].kind == TKitArg::Text) {
                const std::string& inner = entry.call.args[0].text;
                // Keeps what precedes the first space: "nv_MovUp 1" gives "nv_MovUp". With no
                // space, as in "Paste", find returns npos and substr keeps the whole text.
                names.insert(inner.substr(0, inner.find(' ')));
            }
        }
    return names;
}

// Every function that the table names is one of the kit's or the module's.
TEST_F(CuaOnTheKit, TheKitAnswersEveryFunctionTheTableNames)
{
    ASSERT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("CUA")}), 1);
    // Collects the missing names instead of stopping at the first, so one failure lists them all.
    std::set<std::string> unanswered;
    for (const std::string& name : FunctionsOfTheTable())
        if (!kit.HasFunction(name))
            unanswered.insert(name);
    EXPECT_EQ(unanswered, std::set<std::string>{});
}

// The exports that reach the kit's folders, outline and windows, on the
// editor kit: a folder's option line is taken, the lines the outline shows
// go into the buffer's ".toc" file, and the next window the kit opens takes
// the current one's place.
TEST_F(CuaOnTheKit, TheFolderOutlineAndWindowExportsRunOnTheKit)
{
    ASSERT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("CUA")}), 1);
    const std::string folder = scratch.Path() + "/project";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    WriteText(folder + "/cwright.ini", "[Editor]\nCUA_flags=0x00000003,1\nEdit=/etc/hostname\n");
    {
        // ConfigForDir gets no argument and works on the current folder; the block limits the
        // override to this call.
        TCwdOverride cwd(folder);
        EXPECT_EQ(kit.LibFunctionExecArgs("ConfigForDir", {}), 1);
    }
    EXPECT_EQ(CUA_flags(0xFFFFFFFF, 0), 0x3u);
    EXPECT_EQ(kit.Windows().size(), 1u) << "the folder's Edit line did not run";

    std::vector<std::unique_ptr<TKitWindow>> opened;
    // The host takes ownership of each window the kit makes by storing it in opened.
    kit.SetWindowHost([&](TKitWindow* made) {
        opened.emplace_back(made);
        return 1;
    });
    window->SetText("class Shape {\n  int a;\n  int b;\n};");
    window->SetFile((scratch.Path() + "/Shape.cpp").c_str());
    // Scintilla counts lines from 0, so 1 to 2 hides "int a;" and "int b;" and leaves the two
    // lines expected in Shape.toc. The UL and L suffixes select the SendScintilla overload with
    // integer parameters.
    KitEditorOf(window.get())->SendScintilla(QsciScintillaBase::SCI_HIDELINES, 1UL, 2L);
    EXPECT_EQ(kit.LibFunctionExecArgs("GrabVisibleLines", {}), 1);
    EXPECT_EQ(ReadText(scratch.Path() + "/Shape.toc"), "class Shape {\n};\n");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(kit.WinQHCurrent(), opened.back().get());

    // The outline's window became current above, so the first one is chosen again: its place is
    // the one to be handed on.
    kit.SetCurrent(window.get());
    ASSERT_EQ(kit.WinSetRect(TKitRect{30, 40, 530, 340}), 1);
    TKitRect place;
    ASSERT_TRUE(kit.WinQRect(place));
    EXPECT_EQ(kit.LibFunctionExecArgs("SetNextWinPosEH", {TKitArg::Num(0), TKitArg::Num(0)}), 0);
    ASSERT_EQ(kit.BufEditFile(scratch.Path() + "/Shape.toc"), 1);
    TKitRect placed;
    ASSERT_TRUE(kit.WinQRect(placed));
    EXPECT_EQ(placed, place);
    kit.SetCurrent(nullptr);
    // The host refers to the local opened, so it is removed before that vector goes out of scope.
    kit.SetWindowHost({});
}

}  // namespace
