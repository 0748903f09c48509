// The user-interface probe on a real screen: ui_probehelper on a desktop of
// its own (Xvfb with openbox), used by a person with real input (XTest).
// The probe tells where windows, controls, list entries and menu items are
// drawn, and a click there reaches them (the probe then reads the selection,
// the check, the text typed); a wait for input answers after the handler of
// the input and the calls it posted ran; a wait for a window answers when a
// dialog shows, and a press where it was, right after it closed, reaches
// the window under it. The program takes exactly the events the hands sent.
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

namespace {

const std::string kHelper = ZRVN_TEST_BIN_DIR "/ui_probehelper";

bool Inside(const TProbeRect& inner, const TProbeRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

class ProbeOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_FALSE(scratch.Path().empty());
        std::optional<TProbeWindow> found = person.StartWithWindow(kHelper, {"--record", Recorded()}, "^Probe Helper$");
        ASSERT_TRUE(found) << person.Why();
        frame = *found;
    }

    // The entries of the list (control 1001), in order.
    std::vector<TProbeEntry> ListEntries()
    {
        std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(frame.xid, "1001");
        EXPECT_TRUE(entries) << person.Probe().Error();
        return entries ? *entries : std::vector<TProbeEntry>();
    }
    // The texts of the list's selected entries, in order.
    std::vector<std::string> Selected()
    {
        std::vector<std::string> texts;
        for (const TProbeEntry& entry : ListEntries())
            if (entry.selected)
                texts.push_back(entry.text);
        return texts;
    }
    std::string Text(int id)
    {
        std::optional<TProbeControl> control = person.Control(frame, id);
        EXPECT_TRUE(control) << person.Why();
        return control ? control->text : std::string("(none)");
    }
    TProbeEntry Entry(const std::string& text)
    {
        std::optional<TProbeEntry> entry = person.Item(frame, text);
        EXPECT_TRUE(entry) << person.Why();
        return entry ? *entry : TProbeEntry();
    }
    // The program took exactly the events the hands sent, each once.
    void ExpectEveryEventTakenOnce()
    {
        const std::optional<std::uint64_t> count = person.Probe().InputCount();
        ASSERT_TRUE(count) << person.Probe().Error();
        EXPECT_EQ(*count, person.InputExpected());
    }

    // What the Record button's handler and the call it posted wrote.
    std::string Recorded() const { return scratch.At("recorded"); }

    TScratchDir scratch{"zrvn-probe-screen"};
    TPerson person;
    TProbeWindow frame;
};

TEST_F(ProbeOnScreen, ClicksWhereTheProbeSaysThingsAreReachThem)
{
    EXPECT_TRUE(frame.exposed);
    EXPECT_FALSE(frame.popup);
    EXPECT_TRUE(Inside(frame.rect, {0, 0, TXDesktop::kWidth, TXDesktop::kHeight}));
    std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
    ASSERT_TRUE(controls) << person.Probe().Error();
    std::vector<int> ids;
    for (const TProbeControl& control : *controls) {
        EXPECT_TRUE(Inside(control.rect, frame.rect)) << control.className << " " << control.text;
        if (control.id != 0)
            ids.push_back(control.id);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007}));
    EXPECT_EQ(Text(1002), "Record");
    EXPECT_EQ(Text(1006), "Red");
    ASSERT_EQ(ListEntries().size(), 4u);
    EXPECT_TRUE(Selected().empty());

    // Plain, Shift and Ctrl clicks and a drag select as drawn.
    ASSERT_TRUE(person.Click(Entry("Beta"))) << person.Why();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Beta"}));
    std::optional<TProbeFocus> focus = person.Probe().Focus();
    ASSERT_TRUE(focus) << person.Probe().Error();
    EXPECT_EQ(focus->id, 1001);
    EXPECT_EQ(focus->className, "QListWidget");
    EXPECT_EQ(focus->active, frame.xid) << "openbox makes a clicked window the active one";
    ASSERT_TRUE(person.Click(Entry("Delta"), kShiftHeld)) << person.Why();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Beta", "Gamma", "Delta"}));
    ASSERT_TRUE(person.Click(Entry("Gamma"), kCtrlHeld)) << person.Why();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Beta", "Delta"}));
    ASSERT_TRUE(person.Drag(Entry("Alpha").rect, Entry("Gamma").rect)) << person.Why();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    ASSERT_TRUE(person.DoubleClick(Entry("Delta"))) << person.Why();
    EXPECT_EQ(Text(1003), "opened Delta");

    // A check box, and a text typed with the characters that need Shift,
    // then replaced through a chord.
    std::optional<TProbeControl> option = person.Control(frame, "Option");
    ASSERT_TRUE(option) << person.Why();
    EXPECT_EQ(option->checked, 0);
    EXPECT_TRUE(Inside(option->hit, option->rect));
    EXPECT_LT(option->hit.width, option->rect.width) << "a layout stretched the check box";
    ASSERT_TRUE(person.Click(*option)) << person.Why();
    option = person.Control(frame, 1005);
    ASSERT_TRUE(option) << person.Why();
    EXPECT_EQ(option->checked, 1);
    std::optional<TProbeControl> edit = person.Control(frame, 1004);
    ASSERT_TRUE(edit) << person.Why();
    ASSERT_TRUE(person.Click(*edit) && person.Type("Hello, World! (x_y)")) << person.Why();
    EXPECT_EQ(Text(1004), "Hello, World! (x_y)");
    ASSERT_TRUE(person.Press("ctrl+a") && person.Type("kept")) << person.Why();
    EXPECT_EQ(Text(1004), "kept");

    // A tab is where the probe says.
    TProbeEntry shapes = Entry("Shapes");
    EXPECT_EQ(shapes.kind, "tab");
    EXPECT_FALSE(shapes.current);
    EXPECT_TRUE(Inside(shapes.rect, frame.rect));
    ASSERT_TRUE(person.Click(shapes)) << person.Why();
    EXPECT_TRUE(Entry("Shapes").current);
    EXPECT_FALSE(Entry("Colours").current);
    ASSERT_NO_FATAL_FAILURE(ExpectEveryEventTakenOnce());
}

TEST_F(ProbeOnScreen, AWaitForInputAnswersAfterTheHandlerAndWhatItPosted)
{
    std::optional<TProbeControl> record = person.Control(frame, "Record");
    ASSERT_TRUE(record) << person.Why();
    // The handler writes a line and posts a call that writes another and
    // sets the label: both lines are there as the click returns.
    ASSERT_TRUE(person.Click(*record)) << person.Why();
    EXPECT_EQ(ReadText(Recorded()), "clicked 1\nposted 1\n");
    EXPECT_EQ(Text(1003), "clicks: 1");
    ASSERT_TRUE(person.Click(*record)) << person.Why();
    EXPECT_EQ(ReadText(Recorded()), "clicked 1\nposted 1\nclicked 2\nposted 2\n");

    // A handler that pumps the events while it works waits for nothing
    // there: the wait answers once its work is over.
    std::optional<TProbeControl> work = person.Control(frame, "Work");
    ASSERT_TRUE(work) << person.Why();
    ASSERT_TRUE(person.Click(*work)) << person.Why();
    EXPECT_EQ(Text(1003), "worked");

    // A context menu opened by a right click runs a loop of its own; the
    // wait answers inside it, with the menu on the screen where the probe
    // says, and its item reaches the handler.
    ASSERT_TRUE(person.RightClick(Entry("Beta"))) << person.Why();
    std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    ASSERT_TRUE(windows) << person.Probe().Error();
    auto menu = std::find_if(windows->begin(), windows->end(), [](const TProbeWindow& w) { return w.menu; });
    ASSERT_NE(menu, windows->end()) << "no pop-up menu";
    EXPECT_TRUE(menu->popup);
    EXPECT_EQ(person.Texts(*menu, "menu"), (std::vector<std::string>{"Rename", "Delete"}));
    std::optional<TProbeEntry> remove = person.MenuItem("Delete");
    ASSERT_TRUE(remove) << person.Why();
    EXPECT_TRUE(Inside(remove->rect, menu->rect));
    ASSERT_TRUE(person.Click(*remove)) << person.Why();
    EXPECT_EQ(Text(1003), "Delete Beta");
    ASSERT_NO_FATAL_FAILURE(ExpectEveryEventTakenOnce());
}

TEST_F(ProbeOnScreen, AWaitForAWindowAnswersWhenTheDialogShows)
{
    ASSERT_TRUE(person.Click(Entry("File"))) << person.Why();
    std::optional<TProbeEntry> open = person.MenuItem("Open...");
    ASSERT_TRUE(open) << person.Why();
    EXPECT_EQ(open->shortcut, "Ctrl+O");
    EXPECT_TRUE(open->enabled);
    std::optional<TProbeEntry> check = person.MenuItem("Check me");
    ASSERT_TRUE(check) << person.Why();
    EXPECT_TRUE(check->checked);
    EXPECT_TRUE(person.MenuItem("Exit")) << person.Why();

    ASSERT_TRUE(person.Click(*open)) << person.Why();
    std::optional<TProbeWindow> dialog = person.Window("^Open Something$");
    ASSERT_TRUE(dialog) << person.Why();
    EXPECT_TRUE(dialog->modal);
    // It is the window over the frame.
    std::optional<TProbeWindow> over = person.Probe().WaitModalOver(frame.xid);
    ASSERT_TRUE(over) << person.Probe().Error();
    EXPECT_EQ(over->xid, dialog->xid);
    // Its field has the focus once the window manager has made it the
    // active window.
    ASSERT_TRUE(person.KeysReachProgram()) << person.Why();
    std::optional<TProbeControl> name = person.Control(*dialog, 2001);
    ASSERT_TRUE(name) << person.Why();
    EXPECT_TRUE(name->focus);
    // The dialog is a child of the frame, and a window of its own: its
    // controls are its window's only.
    EXPECT_FALSE(person.Control(frame, 2001)) << "the frame lists the dialog's field";
    ASSERT_TRUE(person.Type("report") && person.Press("Return")) << person.Why();
    EXPECT_EQ(Text(1003), "opened report");
    std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    ASSERT_TRUE(windows) << person.Probe().Error();
    for (const TProbeWindow& window : *windows)
        EXPECT_NE(window.title, "Open Something") << "the dialog is still shown";

    // At once a right click where the dialog was reaches the list under it,
    // though the window manager may not have taken the dialog's frame away
    // yet, and a key reaches the list's menu.
    std::optional<TProbeControl> list = person.Control(frame, 1001);
    ASSERT_TRUE(list) << person.Why();
    EXPECT_TRUE(Inside({Centre(list->hit).x, Centre(list->hit).y, 1, 1}, dialog->rect));
    ASSERT_TRUE(person.RightClick(*list)) << person.Why();
    EXPECT_TRUE(person.MenuItem("Rename")) << person.Why();
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(person.MenuItem("Rename")) << "the menu is still open";
    ASSERT_NO_FATAL_FAILURE(ExpectEveryEventTakenOnce());
}

// A submenu is a window of its own: its entries are its window's, not the
// menu's that opens it, and a click where the probe says reaches them.
TEST_F(ProbeOnScreen, ASubmenusEntriesAreItsWindowsAndAClickThereReachesThem)
{
    ASSERT_TRUE(person.Click(Entry("File"))) << person.Why();
    std::optional<TProbeEntry> recent = person.MenuItem("Recent");
    ASSERT_TRUE(recent) << person.Why();
    EXPECT_TRUE(recent->submenu);
    ASSERT_TRUE(person.Click(*recent)) << person.Why();
    std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    ASSERT_TRUE(windows) << person.Probe().Error();
    std::vector<std::uint32_t> menus;
    for (const TProbeWindow& window : *windows)
        if (window.menu)
            menus.push_back(window.xid);
    ASSERT_EQ(menus.size(), 2u) << "the File menu and its submenu";
    std::optional<TProbeEntry> first = person.MenuItem("First Recent");
    ASSERT_TRUE(first) << person.Why();
    EXPECT_NE(first->xid, recent->xid) << "the submenu's entry is listed as the File menu's";
    EXPECT_NE(std::find(menus.begin(), menus.end(), first->xid), menus.end());
    ASSERT_TRUE(person.Click(*first)) << person.Why();
    EXPECT_EQ(Text(1003), "recent first");
    ASSERT_NO_FATAL_FAILURE(ExpectEveryEventTakenOnce());
}

}  // namespace
