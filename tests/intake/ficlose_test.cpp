// The program ZrvnFI on a desktop of its own (Xvfb with openbox), closed as
// a person closes it (support/appframe/close_protocol.h): the Files and the
// Classes window changed by a click, saved and closed, and closed with the
// question answered Yes, No and Cancel; a click on a row of the Files
// window marks it, Ctrl+S clears the mark, and Close Project after another
// click asks once and closes the project on Yes; every dialog and window of
// the menus opened and closed leaves nothing behind. What is stored is the
// project file.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/appframe/close_protocol.h"
#include "support/appframe/person.h"
#include "support/platform/dialogwalk.h"
#include "support/platform/file_text.h"

namespace {

constexpr const char kFrame[] = "^Zorvane Fleet Intake - p$";

class FIClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.User().Ready());
        WriteText(person.User().At("work/src/shape.h"), "class Shape {\npublic:\n    int Area() const;\n};\n");
        WriteText(person.User().At("work/src/line.h"), "class Line {\npublic:\n    int Length() const;\n};\n");
        WriteText(Project(), "[Intake Files]\nCount=2\n0=+" + person.User().At("work/src/shape.h") + "@0\n1=+" +
                                 person.User().At("work/src/line.h") + "@0\n");
    }

    std::string Project() { return person.User().At("work/p.zcp"); }

    // A start again opens the project of the last session. Every exit
    // writes the frame's place and the desktop into the project, by design.
    TCloseProgram Program()
    {
        const std::string project = Project();
        return StartedProgram(kFrame, {project}, {}, [project] {
            return StoredSections(project, {"App Windows", "Fleet Intake Desktop"});
        });
    }

    TProgramPerson person{"ZrvnFI", ZRVNAPP_INTAKE};
};

// The window's view changed from its View menu: to a list, then to small
// icons.
bool ChangeView(TProgramPerson& who, TCloseProtocol& close, int round, std::string& why)
{
    return ChooseMenuItem(who, close.Frame(), {"View", round == 0 ? "List" : "Small Icons"}, why);
}

// The project window `title` (Classes, Log) shown, the others closed by
// their close boxes (which hide them), and a click into it, so that it has
// the keys and the menus.
bool ShowAlone(TProgramPerson& who, const TProbeWindow& frame, const std::string& title, std::string& why)
{
    if (!ChildWindowOf(who, frame, title) && !ChooseMenuItem(who, frame, {"Window", "Show " + title + " Window"}, why))
        return false;
    for (const char* other : {"Files", "Classes", "Log"})
        if (other != title && ChildWindowOf(who, frame, other) && !ClickCloseBox(who, frame, other, why))
            return false;
    const std::optional<TProbeControl> window = ChildWindowOf(who, frame, title);
    if (!window || !who.Click(TProbeRect{
                       window->rect.x + window->rect.width / 2, window->rect.y + window->rect.height / 2, 4, 4})) {
        why = who.Why();
        return false;
    }
    return true;
}

TEST_F(FIClose, TheFilesWindowSavesAndClosesAsItsQuestionIsAnswered)
{
    TCloseRow row;
    row.window = "Files";
    row.change = ChangeView;
    row.markedTitle = "Files *";
    row.save = {{}, "ctrl+s"};
    // The Files window's question names the project.
    row.question = "^p has changed\\.  Save changes\\?$";
    RunCloseTable(person, Program(), row);
}

TEST_F(FIClose, TheClassesWindowSavesAndClosesAsItsQuestionIsAnswered)
{
    TCloseRow row;
    row.window = "Classes";
    row.change = [](TProgramPerson& who, TCloseProtocol& close, int round, std::string& why) {
        return ShowAlone(who, close.Frame(), "Classes", why) && ChangeView(who, close, round, why);
    };
    row.markedTitle = "Classes *";
    row.save = {{}, "ctrl+s"};
    row.question = "^Classes has changed\\.  Save changes\\?$";
    RunCloseTable(person, Program(), row);
}

// A click on a row of the Files window marks it; Ctrl+S clears the mark;
// another click, then File > Close Project answered Yes asks once, stores
// the project and closes it; the program runs on.
TEST_F(FIClose, AClickedFilesWindowSavedShowsNoMarkAndClosesWithOneQuestion)
{
    TCloseProtocol close(person, TProbeWindow());
    ASSERT_TRUE(StartForClose(person, Program(), false, close));
    std::optional<TProbeEntry> row = person.Item(close.Frame(), "shape.h");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    EXPECT_EQ(close.MarkedWindows(), std::vector<std::string>{"Files *"});
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(close.MarkedWindows(), std::vector<std::string>()) << "saved, the window is still marked";
    row = person.Item(close.Frame(), "line.h");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    EXPECT_EQ(close.MarkedWindows(), std::vector<std::string>{"Files *"});
    const TCloseSeen seen = close.Close({{"File", "Close Project"}, ""}, {"Yes"});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(seen.questions, std::vector<std::string>{"p has changed.  Save changes?"});
    ASSERT_FALSE(seen.ended);
    EXPECT_TRUE(person.Window("^Zorvane Fleet Intake$")) << "the project is still open: " << person.Why();
    EXPECT_EQ(person.ChildTitles(close.Frame()), std::vector<std::string>());
    const TCloseSeen exit = close.Close({{"File", "Exit"}, ""}, {});
    EXPECT_EQ(exit.questions, std::vector<std::string>());
    EXPECT_TRUE(exit.ended);
}

// Every dialog and window of the menus of the Files, the Classes and the
// Log window, each in turn the one shown.
// Left out: the commands that start other programs (Class Composer, Class
// Foundry, the Auxiliary File Generator), the help in the browser, and Edit
// Source..., which opens the files in an editor window of the frame; the
// Analyze... item runs the analysis, which changes the project by design.
TEST_F(FIClose, EveryDialogAndWindowOfTheMenusOpenedAndClosedLeavesNothingBehind)
{
    TCloseProtocol close(person, TProbeWindow());
    ASSERT_TRUE(StartForClose(person, Program(), false, close));
    TMenuSweep sweep;
    sweep.leftOut = kBrowserHelpItems;
    sweep.leftOut.insert(sweep.leftOut.end(), {"Project > Edit Source...", "Project > Analyze..."});
    sweep.watched = {person.User().At("home"), person.User().At("work"), person.User().At("data")};
    // The exit stores the Classes window's view as well, by design.
    const std::string project = Project();
    auto stored = [project] { return StoredSections(project, {}, {"Intake Files", "File List Options"}); };
    const std::string before = stored();
    SweepMenus(person, close.Frame(), sweep, stored);
    // The menus of the Classes and of the Log window.
    std::string why;
    for (const char* window : {"Classes", "Log"}) {
        SCOPED_TRACE(window);
        ASSERT_TRUE(ShowAlone(person, close.Frame(), window, why)) << why;
        SweepMenus(person, close.Frame(), sweep, stored);
    }
    const TCloseSeen seen = close.Close({{"File", "Exit"}, ""}, {});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(seen.questions, std::vector<std::string>()) << "after the sweep, Exit asked";
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(stored(), before);
}

}  // namespace
