// The Brief keymap on the editor kit itself, offscreen: the kit loads the
// module when the keymap is named, and keys typed into a kit window leave
// the same text and cursor as on the in-memory kit.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitqt.h"
#include "editkit/qt/kitwindowqt.h"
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
    // Posts a key press to the window's editor, to be delivered by the next
    // event loop that runs.
    void Post(Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text)
    {
        QCoreApplication::postEvent(KitEditorOf(window.get()), new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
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
    EXPECT_EQ(unanswered, std::set<std::string>{});
}

// Keys posted to the window before a command reads keys reach the command
// from inside its wait: a modifier alone is no key, and a bound key is
// shown, not run.
TEST_F(BriefOnTheKit, KeyQueryWaitsForTheKeysTypedIntoTheWindow)
{
    ASSERT_NE(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("BRIEF")}), 0);
    std::vector<std::string> shown;
    kit.SetDisplays(TKitDisplays{[&shown](const char* text) { shown.emplace_back(text); }, {}, {}, {}, {}});
    window->SetText("abc\ndef");
    kit.MovToPos(2, 2);
    Post(Qt::Key_Shift, Qt::ShiftModifier, "");
    Post(Qt::Key_Home, Qt::NoModifier, "");
    Post(Qt::Key_X, Qt::AltModifier, "");
    Post(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    ASSERT_NE(kit.LibFunctionExec("BR_qkey"), 0);
    const auto line = [](TKitKey key, const char* name, const char* command) {
        return std::to_string(key) + " => " + name + " => " + command;
    };
    EXPECT_EQ(shown, (std::vector<std::string>{"You are now in KEY QUERY mode. Press ESC to resume editing.",
                         line(Home, "<Home>", "BR_home_key()"), line(Alt | Char('X'), "<Alt-x>", "BR_exit()"),
                         line(Escape, "<Esc>", "BR_esc()")}));
    EXPECT_EQ(kit.BufQCurrentLine(), 2);
    EXPECT_EQ(kit.BufQCurrentCol(), 2) << "Home was read, not run";
    EXPECT_EQ(window->Text(), "abc\ndef");
}

// Ctrl-r asks for a count, waits for the key and presses it that often.
TEST_F(BriefOnTheKit, RepeatPressesTheKeyTypedAfterTheCount)
{
    ASSERT_NE(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("BRIEF")}), 0);
    kit.SetPrompter([](const std::string&, const std::vector<std::string>&, std::string& answer) {
        answer = "3";
        return 1;
    });
    window->SetText("ab");
    kit.MovToPos(1, 1);
    Post(Qt::Key_Z, Qt::NoModifier, "z");
    PressOnKit({Ctrl | Char('R'), ""});
    EXPECT_EQ(window->Text(), "zzzab");
    EXPECT_EQ(kit.BufQCurrentCol(), 4);
}

// F3 and an arrow split the window on the kit: a second window on the same
// buffer takes the half on the arrow's side and becomes current; F4 and
// the opposite arrow join them again. The windows are children of an MDI
// area, as in the programs.
TEST_F(BriefOnTheKit, EdgesSplitAndJoinTheKitsWindows)
{
    ASSERT_NE(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("BRIEF")}), 0);
    QMdiArea area;
    area.resize(1400, 900);
    kit.SetWindowHost([&area](TKitWindow* hosted) {
        area.addSubWindow(KitEditorOf(hosted))->show();
        return 1;
    });
    auto* first = new TKitWindow();
    kit.SetCurrent(first);
    ASSERT_EQ(kit.WinQHCurrent(), first);
    area.addSubWindow(KitEditorOf(first))->show();
    first->SetText("one buffer");
    ASSERT_EQ(kit.WinSetRect(TKitRect{0, 0, 1000, 600}), 1);
    const auto press = [this](TKitWindow* in, TKitKey key, const char* text) {
        TKitKeyPress typed;
        typed.key = key;
        typed.text = text;
        ASSERT_EQ(kit.ProcessKey(in, typed), 1);
        kit.ProcessKeys();
    };
    const auto post = [](TKitWindow* to, Qt::Key key) {
        QCoreApplication::postEvent(KitEditorOf(to), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    };
    const int before = kit.WinQCount();
    post(first, Qt::Key_Right);
    press(first, F1 + 2, "");
    ASSERT_EQ(kit.WinQCount(), before + 1);
    TKitWindow* made = kit.Windows().back();
    EXPECT_EQ(kit.WinQHCurrent(), made);
    TKitRect rect;
    ASSERT_TRUE(kit.WinQRect(rect));
    EXPECT_EQ(rect, (TKitRect{500, 0, 1000, 600}));
    EXPECT_EQ(made->Text(), "one buffer");
    press(made, Char('!'), "!");
    EXPECT_EQ(first->Text(), "!one buffer") << "both windows show one buffer";
    kit.SetCurrent(first);
    ASSERT_TRUE(kit.WinQRect(rect));
    EXPECT_EQ(rect, (TKitRect{0, 0, 500, 600}));

    post(first, Qt::Key_Right);
    press(first, F1 + 3, "");
    EXPECT_EQ(kit.WinQCount(), before);
    EXPECT_EQ(kit.WinQHCurrent(), first);
    ASSERT_TRUE(kit.WinQRect(rect));
    EXPECT_EQ(rect, (TKitRect{0, 0, 1000, 600}));
}

}  // namespace
