// The MDI frame's command executor driven from a second process: the test
// starts tests/appframe/framehelper.cpp, waits for its "ready" line, sends
// command strings over the channel and reads what the frame did from the
// helper's output.
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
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
    // `arguments`: the helper's command line.
    explicit FrameChannelTest(std::vector<std::string> arguments = {})
        : ProgramChannelTest("zrvn-framechannel"), arguments(std::move(arguments))
    {}

    void SetUp() override
    {
        ProgramChannelTest::SetUp();
        ASSERT_TRUE(helper.StartInteractive(kHelper, arguments));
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

    // Posts a command string: the frame runs it while the test goes on, so
    // that a modal loop it opens can be served another string.
    bool Post(const std::string& text)
    {
        return platform::ChannelRequest(Socket(0), platform::kChannelPost, text, kLineLimitMs, nullptr) ==
               platform::TChannelResult::Ok;
    }

    // Reads up to `last` like ReadUntil, and keeps the lines read in
    // `transcript` too.
    ::testing::AssertionResult Follow(const std::string& last)
    {
        ::testing::AssertionResult read = ReadUntilPrefix(helper, last);
        transcript.insert(transcript.end(), lines.begin(), lines.end());
        return read;
    }

    // Quits the helper and expects it to end cleanly (under the address
    // sanitizer a report would end it with another code).
    void ExpectCleanQuit()
    {
        EXPECT_EQ(Send("[Quit]"), "1 0");
        EXPECT_TRUE(ReadUntil(helper, "closed"));
        TProgramResult end = helper.Wait(120);
        EXPECT_EQ(end.exitCode, 0) << end.errors;
    }

    std::vector<std::string> arguments;
    TProgramRun helper;
    std::vector<std::string> transcript;
};

// The helper started with "-dde", as a program is when another starts it
// only to send it commands.
class DdeStartTest : public FrameChannelTest {
protected:
    DdeStartTest() : FrameChannelTest({"-dde"}) {}
};

TEST_F(DdeStartTest, TheFrameOpensMinimised)
{
    EXPECT_EQ(Send("[Open(\"state\")]"), "1 0");
    EXPECT_TRUE(Saw("iconic 1")) << ::testing::PrintToString(lines);
    ExpectCleanQuit();
}

TEST_F(FrameChannelTest, ShowHidesAndShowsTheFrame)
{
    EXPECT_EQ(Send("[Show(0)]"), "1 0");
    EXPECT_TRUE(Saw("visible 0"));
    EXPECT_EQ(Send("[Show]"), "1 0");
    EXPECT_TRUE(Saw("visible 1"));
    EXPECT_EQ(Send("[Show(\"x\")]"), "0 2402");
}

// A second start of the program, without arguments, ends at once and
// brings the running copy to the front: restored and active.
TEST_F(FrameChannelTest, ASecondStartBringsTheRunningCopyToTheFront)
{
    EXPECT_EQ(Send("[Minimize]"), "1 0");
    EXPECT_EQ(Send("[Open(\"state\")]"), "1 0");
    EXPECT_TRUE(Saw("iconic 1")) << ::testing::PrintToString(lines);

    TProgramResult second = RunProgram(kHelper, {});
    EXPECT_EQ(second.output.find("ready"), std::string::npos) << second.output;
    // The switch the second start asked for was served before this string,
    // which reached the socket after it.
    EXPECT_EQ(Send("[Open(\"state\")]"), "1 0");
    EXPECT_TRUE(Saw("iconic 0") && Saw("active 1")) << ::testing::PrintToString(lines);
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

// A window closed over the channel while a modal loop of it runs: the loop
// ends, the code after it finds the window gone by its handle, the command
// string that opened the loop finishes and the program goes on.
struct LoopCase {
    const char* item;     // what the child runs
    const char* running;  // its line once the loop runs
    const char* ended;    // its line after the loop
};

void PrintTo(const LoopCase& c, std::ostream* os)
{
    *os << c.item;
}

class ClosedUnderItsLoop : public FrameChannelTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(ClosedUnderItsLoop, EndsTheLoopAndTheProgramGoesOn)
{
    const LoopCase& c = GetParam();
    EXPECT_EQ(Send("[Open(\"child\")]"), "1 0");
    ASSERT_TRUE(Saw("child made"));
    ASSERT_TRUE(Post(std::string("[Open(\"") + c.item + "\")]"));
    ASSERT_TRUE(Follow(c.running));
    EXPECT_EQ(Send("[Close]"), "1 0");
    // The loop ended with its owner, then the string that opened it finished.
    ASSERT_TRUE(Follow("visible "));
    EXPECT_EQ(lines, (std::vector<std::string>{c.ended, "result 1 0", "visible 1"}));
    ExpectCleanQuit();
}

INSTANTIATE_TEST_SUITE_P(Frame, ClosedUnderItsLoop,
    ::testing::Values(LoopCase{"childdialog", "dialog running", "dialog ended 2 owner gone"},
        LoopCase{"childbox", "box running", "box ended 2 owner gone"}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.item); });

TEST_F(FrameChannelTest, QuitWhileADialogOfTheFrameRunsEndsTheProgram)
{
    ASSERT_TRUE(Post("[Open(\"framedialog\")]"));
    ASSERT_TRUE(Follow("dialog running"));
    EXPECT_EQ(Send("[Quit]"), "1 0");
    EXPECT_TRUE(ReadUntil(helper, "closed"));
    TProgramResult end = helper.Wait(120);
    EXPECT_EQ(end.exitCode, 0) << end.errors;
}

// The second command of a string opens a modal dialog, inside whose loop a
// second string is served and ends the dialog: both strings run whole, each
// in its own order.
TEST_F(FrameChannelTest, AStringServedInsideADialogOfAnotherLeavesTheOtherToGoOn)
{
    ASSERT_TRUE(Post("[Open(\"first\")][Open(\"framedialog\")][Open(\"third\")]"));
    ASSERT_TRUE(Follow("dialog running"));
    EXPECT_EQ(Send("[Open(\"inner\")][Open(\"enddialog\")]"), "1 0");
    transcript.insert(transcript.end(), lines.begin(), lines.end());
    ASSERT_TRUE(Follow("visible "));
    const std::vector<std::string> expected = {"open first", "open framedialog", "dialog running", "open inner",
        "open enddialog", "result 1 0", "visible 1", "dialog ended 1 owner alive", "open third", "result 1 0",
        "visible 1"};
    EXPECT_EQ(transcript, expected);
}

}  // namespace
