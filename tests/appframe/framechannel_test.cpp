// The MDI frame's command executor driven from a second process: the test
// starts tests/appframe/framehelper.cpp, waits for its "ready" line, sends
// command strings over the channel and reads what the frame did from the
// helper's output.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/status.h"
#include "platform/channel.h"
#include "support/appframe/channel_fixture.h"
#include "support/platform/file_text.h"

namespace {

const char kHelper[] = ZRVN_TEST_BIN_DIR "/appframe_framehelper";

class FrameChannelTest : public ProgramChannelTest {
protected:
    FrameChannelTest() : ProgramChannelTest("zrvn-framechannel") {}

    void SetUp() override
    {
        ProgramChannelTest::SetUp();
        ASSERT_TRUE(helper.StartInteractive(kHelper, {}));
        ASSERT_TRUE(ReadUntil(helper, "ready"));
    }
    void TearDown() override
    {
        if (helper.Running())
            Send("[Quit]");
    }

    // Sends a command string to the frame and reads the lines up to its
    // visibility line; the result line goes to `result`.
    std::string Send(const std::string& text) { return SendAndRead(helper, text, "visible "); }

    TProgramRun helper;
};

TEST_F(FrameChannelTest, ShowHidesAndShowsTheFrame)
{
    EXPECT_EQ(Send("[Show(0)]"), "1 0");
    EXPECT_TRUE(Saw("visible 0"));
    EXPECT_EQ(Send("[Show]"), "1 0");
    EXPECT_TRUE(Saw("visible 1"));
    EXPECT_EQ(Send("[Show(\"x\")]"), "0 2402");
}

TEST_F(FrameChannelTest, CommandsAndTheirFailures)
{
    std::string plain = scratch.At("plain.h");
    WriteText(plain, "// written by hand\n");
    struct Case {
        std::string text;
        std::string result;
        std::string said;  // a line the helper says, or empty
    } cases[] = {
        {"[New(\"x\")]", "0 2402", ""},
        {"[New]", "1 0", "open (null)"},
        {"[Open(\"Shape\")]", "1 0", "open Shape"},
        {"[Open]", "0 2402", ""},
        {"[ClassInfo(\"" + plain + "\")]", "0 2100", ""},
        {"[ClassInfo(\"@12\")]", "1 0", "classinfo 12"},
        {"[ClassInfo(7)]", "1 0", "classinfo 7"},
        {"[ClassInfo]", "0 2402", ""},
        {"[Edit(5)]", "0 2402", ""},
        {"[Edit(\"a.cpp\")]", "1 0", "edit a.cpp"},
        {"[OpenFromFile(\"x\")]", "0 2401", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.text), c.result) << c.text;
        if (!c.said.empty()) {
            EXPECT_TRUE(Saw(c.said)) << c.text;
        }
    }
}

TEST_F(FrameChannelTest, ChDirChangesAndRecordsTheFolder)
{
    std::string dir = scratch.At("d");
    std::filesystem::create_directories(dir);
    EXPECT_EQ(Send("[ChDir(\"" + dir + "\")]"), "1 0");
    ASSERT_TRUE(ReadUntilPrefix(helper, "history "));
    EXPECT_TRUE(Saw("cwd " + dir));
    EXPECT_TRUE(Saw("history " + dir));
    EXPECT_EQ(Send("[ChDir(\"" + scratch.At("missing") + "\")]").substr(0, 2), "0 ");
    ASSERT_TRUE(ReadUntilPrefix(helper, "history "));
    EXPECT_TRUE(Saw("cwd " + dir));
}

TEST_F(FrameChannelTest, QuitSucceedsAndThenTheFrameCloses)
{
    EXPECT_EQ(Send("[Quit]"), "1 0");
    EXPECT_FALSE(Saw("closed"));
    EXPECT_TRUE(ReadUntil(helper, "closed"));
    TProgramResult end = helper.Wait(120);
    EXPECT_EQ(end.exitCode, 0);
}

}  // namespace
