// The fixture of the automation tests: a private channel folder and
// configuration, stand-in programs for the class composer (0), the class
// foundry (1) and the fleet intake (4) that the module starts from a scratch
// folder, the command strings they ran, and message boxes told instead of
// shown.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/zaomodule.h"
#include "kernel/string.h"
#include "support/platform/scratch.h"
#include "ui/msgbox.h"

namespace zaotest {

// Where the stand-ins lie for the module of the running test.
inline std::string& StandInDir()
{
    static std::string dir;
    return dir;
}

// A module that finds the suite's programs among the stand-ins.
class TStandInModule : public TZaoModule {
public:
    int GetAppPath(String& path, ZRVNAPPID id, int) override
    {
        path = (StandInDir() + "/standin-" + std::to_string(static_cast<int>(id))).c_str();
        return 1;
    }
};

inline TZaoModule* MakeStandInModule()
{
    return new TStandInModule();
}

class ZaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::mkdir(scratch.At("run").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(scratch.At("config").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(scratch.At("bin").c_str(), 0700), 0);
        runtime.Set(scratch.At("run"));
        config.Set(scratch.At("config"));
        log.Set(scratch.At("received.txt"));
        StandInDir() = scratch.At("bin");
        for (const char* id : {"0", "1", "4"})
            ASSERT_EQ(::symlink(ZRVN_TEST_BIN_DIR "/automation_standin", (StandInDir() + "/standin-" + id).c_str()), 0);
        ZaoSetModuleMaker(&MakeStandInModule);
        previousScript = SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.push_back(text != nullptr ? text : "");
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxScript(previousScript);
        ZaoSetModuleMaker(nullptr);
        StopStandIns();
    }

    // The process id that stand-in `id` told once it was ready, read from
    // its log each time the scratch folder tells of a write; 0 when it did
    // not tell (the poll's bound is a hang guard only).
    pid_t WaitReady(const std::string& id) const
    {
        int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, scratch.Path().c_str(), IN_CREATE | IN_MODIFY) < 0) {
            if (watch >= 0)
                ::close(watch);
            return 0;
        }
        pid_t pid = 0;
        for (;;) {
            for (const std::string& line : Received())
                if (line.rfind(id + " ready ", 0) == 0)
                    pid = static_cast<pid_t>(std::stol(line.substr(id.size() + 7)));
            pollfd event{watch, POLLIN, 0};
            if (pid != 0 || ::poll(&event, 1, 120000) != 1)
                break;
            char events[4096];
            (void)!::read(watch, events, sizeof events);
        }
        ::close(watch);
        return pid;
    }

    // The command strings the stand-ins ran, "<id> <text>" each.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> lines;
        std::ifstream in(scratch.At("received.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // A stand-in left running by a failed test would hold the test runner's
    // output open; every one that told its process id and still runs the
    // stand-in program is ended.
    void StopStandIns() const
    {
        for (const std::string& line : Received()) {
            const std::size_t at = line.find(" ready ");
            if (at == std::string::npos)
                continue;
            const pid_t pid = static_cast<pid_t>(std::stol(line.substr(at + 7)));
            char exe[4096] = {};
            const std::string link = "/proc/" + std::to_string(pid) + "/exe";
            const ssize_t length = ::readlink(link.c_str(), exe, sizeof exe - 1);
            if (length > 0 && std::string(exe, static_cast<std::size_t>(length)) == ZRVN_TEST_BIN_DIR
                                  "/automation_standin")
                ::kill(pid, SIGTERM);
        }
    }

    TScratchDir scratch{"zrvn-zao"};
    TEnvOverride runtime{"XDG_RUNTIME_DIR"};
    TEnvOverride config{"XDG_CONFIG_HOME"};
    TEnvOverride log{"ZRVN_STANDIN_LOG"};
    TMessageBoxScript previousScript;
    std::vector<std::string> boxes;
};

}  // namespace zaotest
