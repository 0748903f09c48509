// A person at the screen of a program of the suite, started as a real
// process for a new user (support/appframe/program_user.h) on the person's
// own desktop (support/platform/person.h), and watched through its probe.
//
//     if (const std::string missing = MissingDesktopProgram(); !missing.empty())
//         GTEST_SKIP() << XProgramSkipReason(missing);
//     TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
//     ASSERT_TRUE(person.StartProgram()) << person.Why();
//     std::optional<TProbeWindow> frame = person.Window("^Zorvane Class Composer$");
//     ASSERT_TRUE(frame) << person.Why();
//     std::optional<TProbeEntry> row = person.Item(*frame, "Point Class");
//     ASSERT_TRUE(row && person.Click(*row) && person.Press("KP_Add")) << person.Why();
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel.h"
#include "support/appframe/program_user.h"
#include "support/platform/person.h"
#include "support/platform/uiprobe_client.h"

// The text of a project that lists no class yet, on the standard repository
// whose folder is `repositoryFolder` (a foundry project; the composer's
// active project).
inline std::string EmptyProjectText(const std::string& repositoryFolder)
{
    return "[Project View]\nCompatibleDatabase=Standard Zorvane Database(" + repositoryFolder +
           ")\n[Class List]\nCount=0\n";
}

class TProgramPerson : public TPerson {
public:
    TProgramPerson(const char* program, ZRVNAPPID id, TWindowManager manager = TWindowManager::Openbox)
        : TPerson(manager), user(program, id)
    {}
    // The picture of a failed test is taken while the program still runs.
    ~TProgramPerson() override { ShootIfFailed(); }

    // Starts the desktop and the program with `arguments`, and returns once
    // the program's start-up is over and it is watched.
    bool StartProgram(const std::vector<std::string>& arguments = {})
    {
        if (!user.Ready())
            return Fail("the user's folders cannot be made");
        if (!Start())
            return false;
        pid = user.StartAndWait(arguments);
        if (pid == 0)
            return Fail("the program ended or did not serve the channel");
        return Watch(pid);
    }

    // Starts the program again on the same desktop, once the one before
    // has ended, and returns once its start-up is over and it is watched.
    bool StartAgain(const std::vector<std::string>& arguments = {})
    {
        pid = user.StartAndWait(arguments);
        if (pid == 0)
            return Fail("the program ended or did not serve the channel");
        return Watch(pid);
    }

    TProgramUser& User() { return user; }
    pid_t Pid() const { return pid; }

private:
    TProgramUser user;
    pid_t pid = 0;
};

// The entry of `window` with `text` (a tree row, a menu-bar entry, a menu
// item), or an empty one, the test failed with the reason.
inline TProbeEntry ExpectItem(TPerson& person, const TProbeWindow& window, const std::string& text)
{
    std::optional<TProbeEntry> found = person.Item(window, text);
    EXPECT_TRUE(found) << person.Why();
    return found ? *found : TProbeEntry();
}
// The item of the open pop-up menu with `text`, the same way.
inline TProbeEntry ExpectMenuItem(TPerson& person, const std::string& text)
{
    std::optional<TProbeEntry> found = person.MenuItem(text);
    EXPECT_TRUE(found) << person.Why();
    return found ? *found : TProbeEntry();
}

// The process of the program of the suite whose channel listens at
// `socket`, once one does (a program another one started); 0 with the
// reason when none does.
inline pid_t ProgramAt(const std::string& socket, std::string& why)
{
    if (!platform::ChannelWaitForListener(socket, -1, TUiProbeClient::kLimitMs)) {
        why = "no program listens at " + socket;
        return 0;
    }
    const pid_t pid = ListenerAt(socket);
    if (pid <= 0)
        why = "the program at " + socket + " is not known";
    return pid > 0 ? pid : 0;
}

// Ends the program of the suite whose channel listens at `socket`, once it
// does: its process is the one that made the socket. False with the reason.
inline bool EndProgramAt(const std::string& socket, std::string& why)
{
    const pid_t pid = ProgramAt(socket, why);
    if (pid == 0)
        return false;
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0 || ::kill(pid, SIGTERM) != 0) {
        why = "the program " + std::to_string(pid) + " cannot be ended";
        if (pidfd >= 0)
            ::close(pidfd);
        return false;
    }
    pollfd end{pidfd, POLLIN, 0};
    const bool ended = ::poll(&end, 1, TUiProbeClient::kLimitMs) == 1;
    ::close(pidfd);
    if (!ended)
        why = "the program " + std::to_string(pid) + " did not end";
    return ended;
}
