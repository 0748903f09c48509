// A person's input reaches the layer's windows in the order a Windows
// program expects, on a desktop with a window manager (Xvfb with openbox)
// and real input (XTest), on ui_inputhelper (inputhelper.cpp):
// - a dialog opened from a menu, by the menu bar or a window's pop-up menu,
//   maps over the frame, is the active window, has its first field focused
//   and takes typed text and clicks;
// - one right click is one menu: the pad takes the release and shows its
//   own, and the frame's context menu does not follow; Shift and Ctrl reach
//   the pad with the click;
// - the menu key and Shift+F10 ask for the context menu, which goes up to
//   the frame;
// - a dialog that opens on a press cancels what the press began.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing; a failing test leaves a picture of the screen in build/tests/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/platform/file_text.h"
#include "support/platform/missing_program.h"
#include "support/platform/person.h"
#include "support/platform/scratch.h"
#include "support/platform/xdesktop.h"

namespace {

const std::string kHelper = ZRVN_TEST_BIN_DIR "/ui_inputhelper";
constexpr int kComboBox = 102;

class InputOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_FALSE(scratch.Path().empty());
        std::optional<TProbeWindow> found = person.StartWithWindow(kHelper, {"--record", Recorded()}, "^Input Helper$");
        ASSERT_TRUE(found) << person.Why();
        frame = *found;
        std::optional<TProbeControl> padFound = person.Control(frame, 1100);
        ASSERT_TRUE(padFound) << person.Why();
        pad = *padFound;
    }

    std::string Recorded() const { return scratch.At("recorded"); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::string text = ReadText(Recorded());
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }
    // The program's pop-up menus on the screen.
    int OpenMenus()
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (!windows)
            return -1;
        return static_cast<int>(
            std::count_if(windows->begin(), windows->end(), [](const TProbeWindow& w) { return w.popup; }));
    }
    // Dialog 103 ("Input") is open over the frame, active, its combo box
    // focused: the text typed at once goes there, and OK ends it.
    void TypeIntoTheDialogAndClickOk(const std::string& text)
    {
        std::optional<TProbeWindow> shown = person.Window("^Input$");
        ASSERT_TRUE(shown) << person.Why();
        std::string why;
        EXPECT_TRUE(WaitForActiveWindow(shown->xid, why)) << "the dialog is not the active window: " << why;
        ASSERT_TRUE(person.Type(text)) << person.Why();
        std::optional<TProbeControl> combo = person.Control(*shown, kComboBox);
        ASSERT_TRUE(combo) << person.Why();
        EXPECT_EQ(combo->text, text) << "the typed text did not reach the first field";
        EXPECT_TRUE(combo->focus);
        std::optional<TProbeControl> ok = person.Control(*shown, "OK");
        ASSERT_TRUE(ok) << person.Why();
        ASSERT_TRUE(person.Click(*ok)) << person.Why();
    }
    TScratchDir scratch{"zrvn-inputscreen"};
    TPerson person;
    TProbeWindow frame;
    TProbeControl pad;
};

TEST_F(InputOnScreen, ADialogFromTheMenuBarIsActiveAndTakesTypedTextAndClicks)
{
    std::optional<TProbeEntry> file = person.Item(frame, "File");
    ASSERT_TRUE(file) << person.Why();
    ASSERT_TRUE(person.Click(*file)) << person.Why();
    std::optional<TProbeEntry> open = person.MenuItem("Open Class...");
    ASSERT_TRUE(open) << person.Why();
    ASSERT_TRUE(person.Click(*open)) << person.Why();
    ASSERT_NO_FATAL_FAILURE(TypeIntoTheDialogAndClickOk("typed"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"open typed"}));
    std::string why;
    EXPECT_TRUE(WaitForActiveWindow(frame.xid, why)) << "the frame did not get the focus back: " << why;
}

TEST_F(InputOnScreen, ARightClickIsOneMenuWhoseDialogTakesInput)
{
    ASSERT_TRUE(person.RightClick(pad)) << person.Why();
    EXPECT_EQ(OpenMenus(), 1) << "one right click, one menu";
    ASSERT_TRUE(person.Shoot("ui_inputscreen_one_menu"));
    std::optional<TProbeEntry> open = person.MenuItem("Open...");
    ASSERT_TRUE(open) << person.Why();
    ASSERT_TRUE(person.Click(*open)) << person.Why();
    EXPECT_EQ(OpenMenus(), 0);
    ASSERT_NO_FATAL_FAILURE(TypeIntoTheDialogAndClickOk("from the pad"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"rbuttonup 0", "open from the pad"}));
}

TEST_F(InputOnScreen, ShiftAndCtrlReachThePadWithTheRightClick)
{
    struct Case {
        unsigned keys;
        std::string flags;
    };
    const Case cases[] = {{kShiftHeld, "4"}, {kCtrlHeld, "8"}, {kShiftHeld | kCtrlHeld, "12"}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        ASSERT_TRUE(person.RightClick(pad, c.keys)) << person.Why();
        EXPECT_EQ(OpenMenus(), 1);
        std::optional<TProbeEntry> note = person.MenuItem("Note");
        ASSERT_TRUE(note) << person.Why();
        ASSERT_TRUE(person.Click(*note)) << person.Why();
        expected.push_back("rbuttonup " + c.flags);
        expected.push_back("note " + c.flags);
    }
    EXPECT_EQ(Lines(), expected);
}

// The keys come as fast as the hands send them: Ctrl is up again before
// the program handles the menu key, and the request still sees it down.
TEST_F(InputOnScreen, TheMenuKeyAndShiftF10AskTheFrameForItsMenuWithTheKeysAsTheyWere)
{
    ASSERT_TRUE(person.Click(pad)) << person.Why();
    for (const char* chord : {"Menu", "shift+F10", "ctrl+Menu"}) {
        ASSERT_TRUE(person.Press(chord)) << person.Why();
        EXPECT_EQ(OpenMenus(), 1) << chord;
        std::optional<TProbeEntry> note = person.MenuItem("Frame Note");
        ASSERT_TRUE(note) << chord << ": " << person.Why();
        ASSERT_TRUE(person.Press("Escape")) << person.Why();
        EXPECT_EQ(OpenMenus(), 0) << chord;
    }
    EXPECT_EQ(Lines(), (std::vector<std::string>{"context ctrl up", "context ctrl up", "context ctrl down"}));
}

TEST_F(InputOnScreen, ADialogThatOpensOnAPressCancelsWhatThePressBegan)
{
    ASSERT_TRUE(person.DoubleClick(pad)) << person.Why();
    std::optional<TProbeWindow> dialog = person.Window("^Input$");
    ASSERT_TRUE(dialog) << person.Why();
    std::optional<TProbeControl> cancel = person.Control(*dialog, "Cancel");
    ASSERT_TRUE(cancel) << person.Why();
    ASSERT_TRUE(person.Click(*cancel)) << person.Why();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"cancelmode", "cancel"}));
}

}  // namespace
