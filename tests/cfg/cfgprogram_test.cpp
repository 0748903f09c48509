// The program zrvncfg as a real process: while its dialog is open, another
// program finds it by its application id 3 and as any program of the suite.
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "platform/channel.h"
#include "platform/spawn.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace {

// A program of the suite that only looks for others.
class TSeekerApp : public TGenericUtilityApp {
public:
    int CreateMainWindow() override { return 1; }
};

TEST(CfgProgram, OthersFindTheDialogByItsIdAndAsAnyProgram)
{
    TScratchDir scratch("zrvn-cfgprogram");
    ASSERT_EQ(::mkdir(scratch.At("run").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(scratch.At("config").c_str(), 0700), 0);
    TEnvOverride runtime("XDG_RUNTIME_DIR", scratch.At("run"));
    TEnvOverride config("XDG_CONFIG_HOME", scratch.At("config"));
    TSeekerApp seeker;
    ASSERT_FALSE(seeker.FindZorvaneAppWindow(ZRVNAPP_ANY));

    std::string program = SystemProgram("zrvncfg");
    const char* argv[] = {program.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(platform::SpawnProcess(program.c_str(), argv, nullptr, platform::TSpawnStdio(), pid), 0);
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool listening = platform::ChannelWaitForListener(
        platform::ChannelSocketPath(platform::ChannelFolder(), ZRVNAPP_CONFIG), pidfd, 120000);
    if (pidfd >= 0)
        ::close(pidfd);

    int found = -1;
    bool byId = listening && seeker.FindZorvaneAppWindow(ZRVNAPP_CONFIG);
    bool byAny = listening && seeker.FindZorvaneAppWindow(ZRVNAPP_ANY, &found);
    ::kill(pid, SIGTERM);
    platform::WaitProcess(pid);

    ASSERT_TRUE(listening) << "zrvncfg ended or did not listen";
    EXPECT_TRUE(byId);
    EXPECT_TRUE(byAny);
    EXPECT_EQ(found, ZRVNAPP_CONFIG);
}

}  // namespace
