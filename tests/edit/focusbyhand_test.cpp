// The keyboard focus of the composer's windows, by hand, on a desktop with
// openbox and on a bare X server with no window manager at all. Without a
// window manager nobody gives a window the focus when it maps: the program
// must take it itself for each window it shows for the person to answer,
// and give it back to the window under it when that one goes. Each case
// types into the window just shown without clicking it first, as a person
// who starts typing does, and checks what the window shows and what is
// stored: the frame at start takes Ctrl+W (the Wizard Gallery), the
// gallery's wizard sheet a class name, the New Class dialog asked for by a
// second start a class name and Return, and the question of Close on that
// unsaved class Return (Yes); after each, the keys reach the frame again.
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing; a failing test leaves a picture of the screen in build/tests/.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/spawn.h"
#include "platform/uiids.h"
#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/dialogwalk.h"
#include "support/platform/xdesktop.h"
#include "ui/msgbox.h"

// The desktop in the names of the cases; found beside the type.
static void PrintTo(TWindowManager manager, std::ostream* out)
{
    *out << (manager == TWindowManager::Openbox ? "openbox" : "no window manager");
}

namespace {

const char kComposer[] = "^Zorvane Class Composer$";
const char kGallery[] = "^Zorvane Wizard Gallery$";

class FocusByHand : public ::testing::TestWithParam<TWindowManager> {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.StartProgram()) << person.Why();
        frame = person.Window(kComposer);
        ASSERT_TRUE(frame) << person.Why();
    }

    bool Click(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        return control && person.Click(*control);
    }
    // The control of `window` that holds the keyboard focus.
    std::optional<TProbeControl> Focused(const TProbeWindow& window)
    {
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(window.xid);
        EXPECT_TRUE(controls) << person.Probe().Error();
        if (controls)
            for (const TProbeControl& control : *controls)
                if (control.focus)
                    return control;
        return std::nullopt;
    }
    bool Shown(const std::string& title)
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.title == title)
                    return true;
        return false;
    }
    std::string Says(const std::string& sql)
    {
        return Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db", sql);
    }
    // Ctrl+W at the frame: the gallery comes, taking the keys; its Cancel
    // closes it again.
    void GalleryByKeys()
    {
        ASSERT_TRUE(person.Press("ctrl+w")) << person.Why();
        std::optional<TProbeWindow> gallery = person.Window(kGallery);
        ASSERT_TRUE(gallery) << person.Why();
        ASSERT_TRUE(person.KeysReachProgram()) << person.Why();
        ASSERT_TRUE(Click(*gallery, IDCANCEL)) << person.Why();
        EXPECT_FALSE(Shown("Zorvane Wizard Gallery"));
    }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER, GetParam()};
    std::optional<TProbeWindow> frame;
};

TEST_P(FocusByHand, TheFrameTakesTheKeysAtStart)
{
    ASSERT_NO_FATAL_FAILURE(GalleryByKeys());
}

TEST_P(FocusByHand, TheGallerysWizardSheetIsTypedIntoAndGivesTheKeysBack)
{
    std::string why;
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"View", "Wizard Gallery"}, why)) << why;
    std::optional<TProbeWindow> gallery = person.Window(kGallery);
    ASSERT_TRUE(gallery) << person.Why();
    std::optional<TProbeEntry> wizard = person.Item(*gallery, "New Object");
    ASSERT_TRUE(wizard && person.Click(*wizard) && Click(*gallery, IDOK)) << person.Why();
    std::optional<TProbeWindow> sheet = person.Probe().WaitModalOver(gallery->xid);
    ASSERT_TRUE(sheet) << person.Probe().Error();
    EXPECT_EQ(sheet->title, "New Object");

    ASSERT_TRUE(person.Type("Shape")) << person.Why();
    std::optional<TProbeControl> name = Focused(*sheet);
    ASSERT_TRUE(name) << "no field of the sheet has the focus";
    EXPECT_EQ(name->text, "Shape");

    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(Shown("New Object"));
    ASSERT_NO_FATAL_FAILURE(GalleryByKeys());
}

TEST_P(FocusByHand, ADialogIsTypedIntoAndABoxAnsweredByAKey)
{
    const pid_t second = person.User().Start({"[New]"});
    ASSERT_NE(second, 0);
    EXPECT_EQ(platform::WaitProcess(second), 0) << "the second start hands its command over and ends";
    std::optional<TProbeWindow> dialog = person.Window("^New Class$");
    ASSERT_TRUE(dialog) << person.Why();
    ASSERT_TRUE(person.Type("Shape") && person.Press("Return")) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    std::optional<TProbeEntry> root = person.Item(*frame, "Shape Class");
    ASSERT_TRUE(root) << person.Why();

    std::string why;
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"File", "Close Class"}, why)) << why;
    std::optional<TProbeWindow> box = person.Probe().WaitModalOver(frame->xid);
    ASSERT_TRUE(box) << person.Probe().Error();
    ASSERT_TRUE(person.Control(*box, "&Yes")) << person.Why();
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    // The window goes once the command that asked has returned.
    ASSERT_TRUE(person.User().Send(""));
    std::optional<std::vector<std::string>> titles = person.ChildTitles(*frame);
    ASSERT_TRUE(titles) << person.Why();
    EXPECT_EQ(*titles, std::vector<std::string>{"Point Class"}) << "Yes saves the class and closes it";
    EXPECT_EQ(Says("SELECT COUNT(*) FROM Class WHERE szName='Shape';"), "1");
    ASSERT_NO_FATAL_FAILURE(GalleryByKeys());
}

INSTANTIATE_TEST_SUITE_P(Desktops, FocusByHand, ::testing::Values(TWindowManager::Openbox, TWindowManager::NoManager),
    [](const ::testing::TestParamInfo<TWindowManager>& info) {
        return info.param == TWindowManager::Openbox ? std::string("Openbox") : std::string("NoWindowManager");
    });

}  // namespace
