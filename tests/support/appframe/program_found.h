// A program of the suite started as a real process, and found by another:
// whether a second program of the suite finds it over the channel by its
// application id and as any program while its window is open.
#pragma once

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

namespace programfound {

// A program of the suite that only looks for others.
class TSeekerApp : public TGenericUtilityApp {
public:
    int CreateMainWindow() override { return 1; }
};

// Starts the system program `name` with a run-time and a configuration
// folder of its own, waits until it listens on the channel of `appId` (or
// ends), asks as another program, and stops it.
inline void ExpectFoundByItsIdAndAsAnyProgram(const char* name, ZRVNAPPID appId)
{
    TScratchDir scratch((std::string("zrvn-found-") + name).c_str());
    ASSERT_EQ(::mkdir(scratch.At("run").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(scratch.At("config").c_str(), 0700), 0);
    TEnvOverride runtime("XDG_RUNTIME_DIR", scratch.At("run"));
    TEnvOverride config("XDG_CONFIG_HOME", scratch.At("config"));
    TSeekerApp seeker;
    ASSERT_FALSE(seeker.FindZorvaneAppWindow(ZRVNAPP_ANY));

    std::string program = SystemProgram(name);
    const char* argv[] = {program.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(platform::SpawnProcess(program.c_str(), argv, nullptr, platform::TSpawnStdio(), pid), 0);
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool listening =
        platform::ChannelWaitForListener(platform::ChannelSocketPath(platform::ChannelFolder(), appId), pidfd, 120000);
    if (pidfd >= 0)
        ::close(pidfd);

    int found = -1;
    bool byId = listening && seeker.FindZorvaneAppWindow(appId);
    bool byAny = listening && seeker.FindZorvaneAppWindow(ZRVNAPP_ANY, &found);
    ::kill(pid, SIGTERM);
    platform::WaitProcess(pid);

    ASSERT_TRUE(listening) << name << " ended or did not listen";
    EXPECT_TRUE(byId);
    EXPECT_TRUE(byAny);
    EXPECT_EQ(found, appId);
}

}  // namespace programfound
