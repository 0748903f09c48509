// The program zrvnedit as a real process, for a new user whose folders are
// empty: the first start defines the standard alias and makes its repository
// with the sample class Point, which it opens; a second start while it runs hands its command
// line over and ends with 0; another program finds it by its id 0; and a
// start after the first imports nothing more.
//
// Each hand-over goes through the channel: a synchronous request returns only
// once the program's start-up is over and its loop serves requests.
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/appframe/program_found.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace {

constexpr int kLimitMs = 120000;  // a hang guard, far beyond a start's time

class EditProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        for (const char* folder : {"run", "config", "config/zorvane", "data", "home"})
            ASSERT_EQ(::mkdir(scratch.At(folder).c_str(), 0700), 0) << folder;
        // The channel's folder, which the wait for a listener watches.
        ASSERT_FALSE(platform::ChannelFolder().empty());
        // The quick tour of a first start would open a browser.
        WriteText(scratch.At("config/zorvane/Zorvane.ini"), "[Zorvane Learning Center]\nQuickTour0=1\n");
    }
    void TearDown() override
    {
        for (pid_t pid : running) {
            ::kill(pid, SIGTERM);
            platform::WaitProcess(pid);
        }
    }

    pid_t Start(std::vector<std::string> arguments)
    {
        std::string program = SystemProgram("zrvnedit");
        std::vector<const char*> argv = {program.c_str()};
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (platform::SpawnProcess(program.c_str(), argv.data(), nullptr, platform::TSpawnStdio(), pid) != 0)
            return 0;
        return pid;
    }
    // Starts the program and waits until its start-up is over.
    pid_t StartAndWait()
    {
        pid_t pid = Start({});
        if (pid == 0)
            return 0;
        running.push_back(pid);
        int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        bool listening = platform::ChannelWaitForListener(Socket(), pidfd, kLimitMs);
        if (pidfd >= 0)
            ::close(pidfd);
        return listening && Served() ? pid : 0;
    }
    // A request that the program answers from its loop.
    bool Served()
    {
        int answer = 0;
        return platform::ChannelRequest(Socket(), platform::kChannelSend, "", kLimitMs, nullptr, &answer) ==
               platform::TChannelResult::Ok;
    }
    void Stop(pid_t pid)
    {
        ::kill(pid, SIGTERM);
        platform::WaitProcess(pid);
        std::erase(running, pid);
    }
    std::string Socket() const { return platform::ChannelSocketPath(scratch.At("run/zorvane"), 0); }
    std::string Repository() const { return scratch.At("data/zorvane/db/Zorvane.db"); }
    std::string Classes() const
    {
        return Sqlite3Says(Repository(), "select count(*) || ' ' || group_concat(szName, ' ') from Class");
    }

    TScratchDir scratch{"zrvn-editprogram"};
    TEnvOverride runtime{"XDG_RUNTIME_DIR", scratch.At("run")};
    TEnvOverride config{"XDG_CONFIG_HOME", scratch.At("config")};
    TEnvOverride data{"XDG_DATA_HOME", scratch.At("data")};
    TEnvOverride home{"HOME", scratch.At("home")};
    std::vector<pid_t> running;
};

TEST_F(EditProgramTest, AFirstStartMakesTheStandardRepositoryWithTheSampleClassAndALaterOneNoMore)
{
    pid_t first = StartAndWait();
    ASSERT_NE(first, 0) << "zrvnedit ended or did not serve the channel";
    EXPECT_EQ(Sqlite3Says(Repository(), "select group_concat(name, ' ') from (select name from sqlite_master "
                                        "where type='table' order by name)"),
        "Class Data Member Text");
    EXPECT_EQ(Classes(), "1 Point");
    // The sample class is open: its window holds the edit lock.
    EXPECT_EQ(Sqlite3Says(Repository(), "select dwFlags & 3 from Class where szName = 'Point'"), "1");
    std::string profile = ReadText(scratch.At("config/zorvane/Zorvane.ini"));
    EXPECT_NE(profile.find("ActiveAlias=Standard Zorvane Database"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Standard Zorvane Database=" + scratch.At("data/zorvane/db")), std::string::npos) << profile;
    Stop(first);

    ASSERT_NE(StartAndWait(), 0);
    EXPECT_EQ(Classes(), "1 Point");
}

TEST_F(EditProgramTest, ASecondStartHandsItsCommandLineOverAndEnds)
{
    ASSERT_NE(StartAndWait(), 0);
    pid_t second = Start({"Point@1"});
    ASSERT_NE(second, 0);
    EXPECT_EQ(platform::WaitProcess(second), 0);
    EXPECT_TRUE(Served());
}

TEST_F(EditProgramTest, OthersFindItByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("zrvnedit", ZRVNAPP_COMPOSER);
}

}  // namespace
