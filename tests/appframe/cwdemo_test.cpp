// A program on the editor-kit frame driven from a second process: the test
// starts tests/appframe/cwhelper.cpp, sends it "[Edit(...)]" over the channel
// and reads from its output what the frame opened. Under a virtual X server
// (Xvfb) it also types into the kit window with xdotool, saves with the
// key map's Ctrl+S, checks the saved file and takes a screenshot for a
// person to look at (build/tests/cwdemo_typed.png). Every hand-over goes
// through the helper's lines, the channel or a program's end; the X server
// tells its display number on a pipe (-displayfd) and xdotool waits for the
// window itself (--sync).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel.h"
#include "platform/spawn.h"
#include "support/appframe/channel_fixture.h"
#include "support/platform/file_text.h"

namespace {

const char kHelper[] = ZRVN_TEST_BIN_DIR "/appframe_cwhelper";
const char kScreenshot[] = ZRVN_TEST_BIN_DIR "/cwdemo_typed.png";

class CwDemoTest : public ProgramChannelTest {
protected:
    CwDemoTest() : ProgramChannelTest("zrvn-cwdemo") {}

    void TearDown() override
    {
        if (helper.Running() && Send("[Quit]") == "1 0") {
            EXPECT_TRUE(ReadUntil(helper, "closed"));
        }
    }

    bool StartHelper() { return helper.StartInteractive(kHelper, {}) && ReadUntil(helper, "ready"); }

    // Sends a command string and reads the lines up to the report of the
    // active window; the result line goes back.
    std::string Send(const std::string& text) { return SendAndRead(helper, text, "window "); }

    // Changes the helper's folder to the scratch folder and opens "f.cpp"
    // there, by its relative name.
    void EditFileOfScratch(const std::string& text)
    {
        WriteText(scratch.At("f.cpp"), text);
        ASSERT_EQ(Send("[ChDir(\"" + scratch.Path() + "\")]"), "1 0");
        ASSERT_EQ(Send("[Edit(\"f.cpp\")]"), "1 0");
        ASSERT_TRUE(Saw("window 11 " + scratch.At("f.cpp")));
    }

    TProgramRun helper;
};

TEST_F(CwDemoTest, EditOverTheChannelOpensTheFileInAKitWindow)
{
    TEnvOverride platformName("QT_QPA_PLATFORM", "offscreen");
    ASSERT_TRUE(StartHelper());
    EditFileOfScratch("class F {\n};\n");
    EXPECT_TRUE(Saw("text class F {\\n};\\n"));

    // A missing file opens nothing; the kit window stays the active one.
    EXPECT_EQ(Send("[Edit(\"missing.cpp\")]").substr(0, 2), "0 ");
    EXPECT_TRUE(Saw("window 11 " + scratch.At("f.cpp")));
}

// The programs that the typing test needs, or the first one missing.
std::string MissingXProgram()
{
    for (const char* name : {"Xvfb", "xdotool", "scrot"}) {
        std::string hit;
        if (!platform::FindProgramOnPath(name, hit))
            return name;
    }
    return {};
}

// Runs xdotool with `args` and gives back its output without the line feed;
// empty on failure.
std::string XdoTool(const std::vector<std::string>& args)
{
    std::string xdotool;
    platform::FindProgramOnPath("xdotool", xdotool);
    TProgramRun run;
    if (!run.Start(xdotool, args))
        return {};
    TProgramResult r = run.Wait(120);
    if (r.exitCode != 0)
        return {};
    std::string out = r.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out.empty() ? std::string("ok") : out;
}

TEST_F(CwDemoTest, TextTypedUnderXvfbReachesTheKitWindowAndItsFile)
{
    const std::string missing = MissingXProgram();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs xvfb, xdotool and scrot)";

    std::string xvfb;
    ASSERT_TRUE(platform::FindProgramOnPath("Xvfb", xvfb));
    TProgramRun server;
    ASSERT_TRUE(server.StartInteractive(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}));
    std::string display;
    ASSERT_TRUE(server.ReadLine(display, kLineLimitMs)) << "Xvfb did not start";
    TEnvOverride displayName("DISPLAY", ":" + display);
    TEnvOverride platformName("QT_QPA_PLATFORM", "xcb");

    ASSERT_TRUE(StartHelper());
    EditFileOfScratch("");
    const std::string frame = XdoTool({"search", "--sync", "--onlyvisible", "--name", "^Kit Demo"});
    ASSERT_FALSE(frame.empty());
    const std::string window = frame.substr(0, frame.find('\n'));
    ASSERT_FALSE(XdoTool({"windowfocus", "--sync", window}).empty());

    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "int typed = 1;"}).empty());
    ASSERT_FALSE(XdoTool({"key", "ctrl+s"}).empty());
    ASSERT_TRUE(ReadUntil(helper, "modified 0"));
    EXPECT_TRUE(Saw("modified 1"));
    EXPECT_EQ(ReadText(scratch.At("f.cpp")), "int typed = 1;");

    std::string scrot;
    ASSERT_TRUE(platform::FindProgramOnPath("scrot", scrot));
    TProgramResult shot = RunProgram(scrot, {"--overwrite", kScreenshot});
    EXPECT_EQ(shot.exitCode, 0) << shot.errors;

    ASSERT_EQ(Send("[Quit]"), "1 0");
    EXPECT_TRUE(ReadUntil(helper, "closed"));
    EXPECT_EQ(helper.Wait(120).exitCode, 0);
}

}  // namespace
