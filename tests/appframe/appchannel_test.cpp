// Programs on the framework as real processes (tests/appframe/apphelper.cpp):
// one copy per user, the command line of a second start, command strings
// sent between programs, starting a program that is not running, and the
// ends of a program that fails at start-up or in its loop.
//
// Every step hands over through the programs' output lines or their sockets:
// a test reads "ready <id>" before it talks to a program, and reads what a
// program did from its output.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/status.h"
#include "platform/channel.h"
#include "support/appframe/channel_fixture.h"
#include "support/platform/file_text.h"

namespace {

const char kHelper[] = ZRVN_TEST_BIN_DIR "/appframe_helper";

class AppChannelTest : public ProgramChannelTest {
protected:
    AppChannelTest() : ProgramChannelTest("zrvn-appchannel") {}

    void TearDown() override
    {
        // A program that a failed test left running is asked to quit.
        for (int id : {0, 1, 2, 3, 4, 6})
            Post(id, "[Quit]");
    }

    platform::TChannelResult Post(int id, const std::string& text)
    {
        return platform::ChannelRequest(Socket(id), platform::kChannelPost, text, kLineLimitMs, nullptr);
    }

    // Starts the helper as program `id` and reads its lines up to "ready".
    ::testing::AssertionResult Start(TProgramRun& run, int id, const std::vector<std::string>& args = {})
    {
        appId.Set(std::to_string(id));
        if (!run.StartInteractive(kHelper, args))
            return ::testing::AssertionFailure() << "cannot start the helper";
        return ReadUntil(run, "ready " + std::to_string(id));
    }

    TEnvOverride appId{"ZRVN_TEST_APPID"};
};

}  // namespace

TEST_F(AppChannelTest, SecondStartHandsItsWholeCommandLineToTheFirst)
{
    TProgramRun first;
    ASSERT_TRUE(Start(first, 0));

    const std::string big = std::string(10000, 'x') + "end";
    const std::vector<std::string> args = {"two words", "with \"double\" and 'single' quotes\\", big};
    appId.Set("0");
    TProgramResult second = RunProgram(kHelper, args);
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.output.find("ready"), std::string::npos) << "the second copy ran on";

    ASSERT_TRUE(ReadUntil(first, "open " + big));
    std::vector<std::string> expected = {"open two words", "open with \"double\" and 'single' quotes\\", "open " + big};
    EXPECT_EQ(lines, expected);

    // A line that begins with '[' is a command string, not arguments.
    EXPECT_EQ(RunProgram(kHelper, {"[Open(\"second\")]"}).exitCode, 0);
    ASSERT_TRUE(ReadUntil(first, "cmd open second"));

    ASSERT_EQ(Post(0, "[Quit]"), platform::TChannelResult::Ok);
    ASSERT_TRUE(ReadUntil(first, "cmd quit"));
    EXPECT_EQ(first.Wait().exitCode, 0);
}

TEST_F(AppChannelTest, FirstStartProcessesItsOwnArguments)
{
    TProgramRun run;
    ASSERT_TRUE(Start(run, 1, {"a file", "/dde"}));
    EXPECT_TRUE(Saw("open a file"));
    EXPECT_TRUE(Saw("dde 1"));
}

TEST_F(AppChannelTest, SynchronousSendReturnsAfterTheReceiverRanIt)
{
    TEnvOverride marker("ZRVN_TEST_MARKER", scratch.At("marker").c_str());
    TProgramRun a, b;
    ASSERT_TRUE(Start(a, 0));
    ASSERT_TRUE(Start(b, 1));
    ASSERT_EQ(Post(0, "[Restore(1)]"), platform::TChannelResult::Ok);
    ASSERT_TRUE(ReadUntil(a, "marker found"));
    EXPECT_TRUE(Saw("send restore 1 0"));
}

TEST_F(AppChannelTest, TwoProgramsSendingToEachOtherBothFinish)
{
    TProgramRun a, b;
    ASSERT_TRUE(Start(a, 0));
    ASSERT_TRUE(Start(b, 1));
    // A sends to B; B's handler sends to A while A still waits for B.
    ASSERT_EQ(Post(0, "[Import(1)]"), platform::TChannelResult::Ok);
    ASSERT_TRUE(ReadUntil(a, "send import 1 0"));
    EXPECT_TRUE(Saw("cmd quickdoc"));
    ASSERT_TRUE(ReadUntil(b, "send classinfo 1 0"));
}

TEST_F(AppChannelTest, HungReceiverMakesTheSendFail)
{
    TEnvOverride marker("ZRVN_TEST_MARKER", scratch.At("marker").c_str());
    TProgramRun a, b;
    {
        TEnvOverride limit("ZRVN_TEST_TIMEOUT_MS", "300");
        ASSERT_TRUE(Start(a, 0));
    }
    ASSERT_TRUE(Start(b, 1));
    ASSERT_EQ(Post(1, "[Edit]"), platform::TChannelResult::Ok);
    ASSERT_TRUE(ReadUntil(b, "cmd edit"));  // B now waits for a line of input

    ASSERT_EQ(Post(0, "[Restore(1)]"), platform::TChannelResult::Ok);
    ASSERT_TRUE(ReadUntil(a, "marker missing"));
    EXPECT_TRUE(Saw("send restore 0 " + std::to_string(ESP_READ_ERROR))) << lines.front();
    ASSERT_TRUE(b.Send("go"));
}

TEST_F(AppChannelTest, ProgramNotRunningIsStartedAndGetsTheCommand)
{
    // The stub stands for the program file: it records its argument vector
    // and runs the helper as program 4.
    std::string stub = scratch.At("stub");
    std::string recorded = scratch.At("stub-args");
    {
        std::ofstream script(stub);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << recorded << "'\nZRVN_TEST_APPID=4 exec '" << kHelper
               << "' \"$@\"\n";
    }
    ASSERT_EQ(::chmod(stub.c_str(), 0700), 0);
    TEnvOverride stubPath("ZRVN_TEST_STUB", stub.c_str());
    TProgramRun a;
    ASSERT_TRUE(Start(a, 0));
    ASSERT_EQ(Post(0, "[New(4)]"), platform::TChannelResult::Ok);
    // The started program writes to the same output as the one that started it.
    ASSERT_TRUE(ReadUntil(a, "send new 1 0"));
    EXPECT_TRUE(Saw("argv /dde"));
    EXPECT_TRUE(Saw("dde 1"));
    EXPECT_TRUE(Saw("cmd open hello"));
    EXPECT_EQ(ReadText(recorded), "/dde\n");
    EXPECT_EQ(Post(4, "[Quit]"), platform::TChannelResult::Ok);
}

TEST_F(AppChannelTest, SocketOfAKilledProgramDoesNotStopTheNextStart)
{
    TProgramRun run;
    ASSERT_TRUE(Start(run, 2));
    run.Kill();
    struct stat st;
    ASSERT_EQ(::stat(Socket(2).c_str(), &st), 0) << "the killed program left no socket";
    TProgramRun next;
    EXPECT_TRUE(Start(next, 2));
}

TEST_F(AppChannelTest, MissingMessageLibraryEndsTheStart)
{
    ASSERT_EQ(::mkdir(scratch.At("config/zorvane").c_str(), 0700), 0);
    std::ofstream(scratch.At("config/zorvane/Zorvane.ini")) << "[Subsystems]\nESPSubsystem=libnothere.so\n";
    appId.Set("3");
    TProgramResult r = RunProgram(kHelper, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("box Zorvane Startup Failure|Can't start Zorvane system; check configuration.\\r\\n"),
        std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("ready"), std::string::npos) << r.output;
}

TEST_F(AppChannelTest, FailureEscapingTheLoopEndsTheProgramWith255)
{
    TProgramRun run;
    ASSERT_TRUE(Start(run, 6));
    ASSERT_EQ(Post(6, "[Maximize]"), platform::TChannelResult::Ok);
    ASSERT_TRUE(ReadUntil(run, "box Global Exception|*Check Failure"));
    EXPECT_EQ(run.Wait().exitCode, 255);
}
