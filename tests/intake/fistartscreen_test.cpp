// The program ZrvnFI started twice on a virtual X server: the first start
// opens the project named on its command line; the frame is sized with
// xdotool and the program quits by its channel. The second start, with no
// argument, opens that project again (the newest recent project) in a frame
// of the size it had.
//
// The test starts its own X server (Xvfb), which tells its display number on
// a pipe, and skips, with the reason, when Xvfb, xdotool or scrot is
// missing. Nothing waits on a clock: xdotool's --sync waits for the windows,
// and each step is followed by a request that the program serves.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fi_screen.h"
#include "support/appframe/program_user.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"
#include "support/platform/xserver.h"

namespace {

class FIStartOnScreen : public TFIScreenTest {
protected:
    void SetUp() override
    {
        TFIScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WriteText(user.At("work/src/a.h"), "class A {};\n");
        WriteText(Project(), "[Intake Files]\nCount=1\n0=+" + user.At("work/src/a.h") + "@0\n");
        StartServer();
    }

    // The frame's size as xdotool tells it ("WIDTH=...\nHEIGHT=...").
    std::string Size(const std::string& window)
    {
        const std::string shell = Xdotool({"getwindowgeometry", "--shell", window});
        std::string size;
        for (const char* key : {"WIDTH=", "HEIGHT="}) {
            const std::size_t at = shell.find(key);
            if (at != std::string::npos)
                size += shell.substr(at, shell.find('\n', at) - at) + ";";
        }
        return size;
    }
};

TEST_F(FIStartOnScreen, TheNextStartReopensTheNewestProjectInAFrameOfTheSameSize)
{
    const pid_t first = user.StartAndWait({Project()});
    ASSERT_NE(first, 0) << "ZrvnFI ended or did not serve the channel";
    const std::string frame = WaitForWindow("^Zorvane Fleet Intake - p$");
    ASSERT_FALSE(frame.empty());
    Xdotool({"windowsize", "--sync", frame, "733", "517"});
    ASSERT_TRUE(user.Send(""));
    EXPECT_EQ(Size(frame), "WIDTH=733;HEIGHT=517;");
    ASSERT_TRUE(user.Send("[Quit]"));
    EXPECT_EQ(user.WaitForEnd(first), 0);

    // The intake's recent projects are kept apart from the foundry's.
    const std::string profile = ReadText(user.At("config/zorvane/ZrvnFI.ini"));
    EXPECT_NE(profile.find("[Recent Project Files]\nProject1=" + Project() + "\n"), std::string::npos) << profile;

    const pid_t second = user.StartAndWait();
    ASSERT_NE(second, 0) << "the second start ended or did not serve the channel";
    const std::string reopened = WaitForWindow("^Zorvane Fleet Intake - p$");
    ASSERT_FALSE(reopened.empty()) << "the newest project did not open again";
    EXPECT_EQ(Size(reopened), "WIDTH=733;HEIGHT=517;");
    ASSERT_TRUE(user.Send("[Quit]"));
    EXPECT_EQ(user.WaitForEnd(second), 0);
}

}  // namespace
