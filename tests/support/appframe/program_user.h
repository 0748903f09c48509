// A program of the suite started as a real process for a new user whose
// folders are all in a scratch folder: the run-time folder (the channel), the
// configuration, the data (the first start's repository), the home folder and
// the temporary folder point there, so a test never reads or writes the real
// user's files, and the temporary files of a program stopped by a signal go
// with the scratch folder. The
// quick tour a first start would open in a browser counts as shown.
//
// `TProgramUser` starts the program, waits until its loop serves the channel
// (a synchronous request returns only once the start-up is over), hands it
// command strings and stops it; a program still running at the end is
// stopped by its destructor.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "appframe/app/appmodule.h"
#include "platform/channel.h"
#include "platform/spawn.h"
#include "support/platform/child_guard.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

class TProgramUser {
public:
    // A hang guard only, far beyond a start's time.
    static constexpr int kLimitMs = 120000;

    TProgramUser(const char* program, ZRVNAPPID appId)
        : name(program), id(appId), scratch((std::string("zrvn-user-") + program).c_str())
    {
        if (scratch.Path().empty())
            return;
        for (const char* folder : {"run", "config", "config/zorvane", "data", "home", "tmp"})
            ready = ::mkdir(scratch.At(folder).c_str(), 0700) == 0 && ready;
        // The channel's folder, which the wait for a listener watches.
        ready = ready && !platform::ChannelFolder().empty();
        WriteText(ConfigFile(), "[Zorvane Learning Center]\nQuickTour" + std::to_string(static_cast<int>(id)) + "=1\n");
        // The programs start in the user's home folder, as from a desktop:
        // what they write into the folder they were started in is the user's.
        if (ready)
            cwd = std::make_unique<TCwdOverride>(scratch.At("home"));
    }
    ~TProgramUser()
    {
        for (pid_t pid : running) {
            ::kill(pid, SIGTERM);
            platform::WaitProcess(pid);
            child_guard::Forget(pid);
        }
    }
    TProgramUser(const TProgramUser&) = delete;
    TProgramUser& operator=(const TProgramUser&) = delete;

    bool Ready() const { return ready; }
    std::string At(const std::string& relative) const { return scratch.At(relative); }
    // The user's profile, which holds the program's options and desktop.
    std::string ConfigFile() const { return scratch.At("config/zorvane/Zorvane.ini"); }
    // The folder of the standard repository a first start makes.
    std::string RepositoryFolder() const { return scratch.At("data/zorvane/db"); }
    std::string Socket() const { return platform::ChannelSocketPath(scratch.At("run/zorvane"), id); }

    // Starts the program with `arguments`; its process id, 0 on failure. The
    // caller waits for it (`platform::WaitProcess`).
    pid_t Start(const std::vector<std::string>& arguments) { return StartProgram(name, arguments); }
    // Starts the program with `arguments` and waits until its start-up is
    // over; 0 when it ended or did not serve the channel.
    pid_t StartAndWait(const std::vector<std::string>& arguments = {})
    {
        return StartProgramAndWait(name, id, arguments);
    }
    // Starts another program of the suite, `program` of the application id
    // `appId`, for the same user, and waits likewise: the two find each
    // other over the user's channel.
    pid_t StartOtherAndWait(const char* program, ZRVNAPPID appId, const std::vector<std::string>& arguments = {})
    {
        return StartProgramAndWait(program, appId, arguments);
    }
    // Sends `text` and waits until the program ran it, after every request
    // that reached it before.
    bool Send(const std::string& text) { return SendTo(Socket(), text); }
    // Waits for a program started by `StartAndWait` to end by itself; its
    // exit code.
    int WaitForEnd(pid_t pid)
    {
        std::erase(running, pid);
        const int code = platform::WaitProcess(pid);
        child_guard::Forget(pid);
        return code;
    }
    void Stop(pid_t pid)
    {
        ::kill(pid, SIGTERM);
        WaitForEnd(pid);
    }

private:
    pid_t StartProgram(const std::string& programName, const std::vector<std::string>& arguments)
    {
        std::string program = SystemProgram(programName.c_str());
        std::vector<const char*> argv = {program.c_str()};
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (platform::SpawnProcess(program.c_str(), argv.data(), nullptr, platform::TSpawnStdio(), pid) != 0)
            return 0;
        return pid;
    }
    pid_t StartProgramAndWait(
        const std::string& programName, ZRVNAPPID appId, const std::vector<std::string>& arguments)
    {
        pid_t pid = StartProgram(programName, arguments);
        if (pid == 0)
            return 0;
        running.push_back(pid);
        child_guard::Keep(pid);
        const std::string socket = platform::ChannelSocketPath(scratch.At("run/zorvane"), appId);
        int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        bool listening = platform::ChannelWaitForListener(socket, pidfd, kLimitMs);
        if (pidfd >= 0)
            ::close(pidfd);
        return listening && SendTo(socket, "") ? pid : 0;
    }
    static bool SendTo(const std::string& socket, const std::string& text)
    {
        int answer = 0;
        return platform::ChannelRequest(socket, platform::kChannelSend, text, kLimitMs, nullptr, &answer) ==
               platform::TChannelResult::Ok;
    }

    std::string name;
    ZRVNAPPID id;
    TScratchDir scratch;
    std::unique_ptr<TCwdOverride> cwd;
    TEnvOverride runtime{"XDG_RUNTIME_DIR", scratch.At("run")};
    TEnvOverride config{"XDG_CONFIG_HOME", scratch.At("config")};
    TEnvOverride data{"XDG_DATA_HOME", scratch.At("data")};
    TEnvOverride home{"HOME", scratch.At("home")};
    TEnvOverride tmp{"TMP", scratch.At("tmp")};
    std::vector<pid_t> running;
    bool ready = true;
};
