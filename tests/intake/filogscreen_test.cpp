// The program ZrvnFI on a virtual X server, as a person drives it with
// xdotool: a project of two headers, one with a parsing error and one with
// an unclosed conditional, is analysed through the Project menu, the box
// that tells of the errors is answered, and the Log window (made the active
// one through the Window menu) shows the coloured log. F1 on the error entry
// hands that message's help page to the browser (a recording "xdg-open"
// first on PATH hands over the address it was given), and the menu key opens
// the kit's context menu. The pictures go to build/tests/ for a person to look at.
//
// The test starts its own X server (Xvfb), which tells its display number
// on a pipe (-displayfd), and skips, with the reason, when Xvfb, xdotool or
// scrot is missing. Nothing waits on a clock: xdotool's --sync waits for the
// windows it searches, keys are followed by a request that the program
// serves, and the browser's address comes through a pipe.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fi_headers.h"
#include "fi_screen.h"
#include "support/appframe/program_user.h"
#include "support/docgen/help_tools.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"
#include "support/platform/xserver.h"

namespace {

// Beside kBadHeader (an error entry), a header whose conditional never
// ends (a warning entry).
const char kUnclosedHeader[] = "// A header whose conditional never ends.\n"
                               "#ifndef UNCLOSED_H\n"
                               "class Unclosed {\n"
                               "public:\n"
                               "    int Count() const;\n"
                               "};\n";

class FILogOnScreen : public TFIScreenTest {
protected:
    void SetUp() override
    {
        TFIScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The analysis goes without its option sheet.
        WriteText(user.ConfigFile(), "[Zorvane Learning Center]\nQuickTour4=1\n"
                                     "[Fleet Intake Desktop Options]\nBypassCommandOptions=Yes\n");
        std::filesystem::create_directories(user.At("work/bin"));
        WriteText(user.At("work/src/bad.h"), kBadHeader);
        WriteText(user.At("work/src/unclosed.h"), kUnclosedHeader);
        WriteText(Project(), "[Intake Files]\nCount=2\n0=+" + user.At("work/src/bad.h") + "@1\n1=+" +
                                 user.At("work/src/unclosed.h") + "@1\n");
        StartServer();
    }

    std::string Log() const { return user.At("work/p.log"); }

    // Presses keys (xdotool's key names) one after the other in the window
    // that has the focus; each has reached the program once the request
    // after it is served.
    void Keys(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys) {
            Xdotool({"key", "--clearmodifiers", key});
            ASSERT_TRUE(user.Send("")) << "after " << key;
        }
    }
    // The screen written to build/tests/<name>.png.
    void Shoot(const std::string& name)
    {
        ASSERT_TRUE(user.Send(""));
        EXPECT_EQ(ShootTestScreen(name), "");
    }
};

// A project named on the command line is open once the program serves the
// other programs: the frame's title names it, unchanged.
TEST_F(FILogOnScreen, AProjectNamedOnTheCommandLineIsOpenAtStart)
{
    const pid_t pid = user.StartAndWait({Project()});
    ASSERT_NE(pid, 0) << "ZrvnFI ended or did not serve the channel";
    EXPECT_EQ(VisibleWindows("^Zorvane Fleet Intake - p$").size(), 1u);
}

TEST_F(FILogOnScreen, AnAnalysisWithErrorsShowsTheColouredLogAndF1OpensTheMessagesHelp)
{
    TRecordingWordProcessor browser(user.At("work/bin"), false, "xdg-open");
    const char* path = std::getenv("PATH");
    TEnvOverride pathVar("PATH", user.At("work/bin") + ":" + (path != nullptr ? path : ""));
    const pid_t pid = user.StartAndWait();
    ASSERT_NE(pid, 0) << "ZrvnFI ended or did not serve the channel";
    ASSERT_TRUE(user.Send("[Open(\"" + Project() + "\")]"));
    const std::string frame = WaitForWindow("^Zorvane Fleet Intake - p");
    ASSERT_FALSE(frame.empty());
    Xdotool({"windowsize", "--sync", frame, "1000", "740"});
    Xdotool({"windowfocus", "--sync", frame});

    // Both files selected in the Files window, then Project, Analyze.
    ASSERT_NO_FATAL_FAILURE(Keys({"ctrl+a", "alt+p", "a"}));
    // The box that tells of the errors, answered.
    ASSERT_FALSE(WaitForWindow("^Zorvane Fleet Intake$").empty()) << "no box after the analysis";
    Shoot("fi_log_analysis_box_xcb");
    ASSERT_NO_FATAL_FAILURE(Keys({"Return"}));
    const std::string log = ReadText(Log());
    EXPECT_NE(log.find("\nError 3500: bad.h(10): "), std::string::npos) << log;
    EXPECT_NE(log.find("\nWarning 3053: unclosed.h(6): "), std::string::npos) << log;

    // The Log window hidden and shown again through the Window menu, which
    // makes it the active one; then the windows tiled wide.
    Xdotool({"windowfocus", "--sync", frame});
    ASSERT_NO_FATAL_FAILURE(Keys({"alt+w", "l", "alt+w", "l", "alt+w", "w"}));
    // The cursor on the error entry (line 4: an empty line, the analysis
    // banner and the file's line come first).
    ASSERT_NO_FATAL_FAILURE(Keys({"ctrl+Home", "Down", "Down", "Down"}));
    Shoot("fi_log_coloured_xcb");

    // F1 on the error entry: the help page of message 3500 in the browser.
    ASSERT_NO_FATAL_FAILURE(Keys({"F1"}));
    const std::string page = "file://" + std::string(ZRVN_SYSTEM_DIR) + "/ZrvnMsg/context-3500.html";
    EXPECT_EQ(browser.NextArgs(), std::vector<std::string>{page});
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZRVN_SYSTEM_DIR) + "/ZrvnMsg/context-3500.html"));

    // The menu key in the Log window: the kit's own menu (the one a right
    // click opens) at the top left corner of the text. It comes last: with
    // no window manager, nothing gives the input back to the frame once the
    // menu's grab has ended.
    ASSERT_NO_FATAL_FAILURE(Keys({"Menu"}));
    Shoot("fi_log_menu_key_xcb");
    ASSERT_NO_FATAL_FAILURE(Keys({"Escape"}));
    user.Stop(pid);
}

}  // namespace
