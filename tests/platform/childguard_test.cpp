// A program a test started ends when the test process dies before its
// objects are destroyed: by `exit` (what Xlib's default error handler
// does) or by a fatal signal.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace {

constexpr const char* kHowToDie = "ZRVN_CHILD_GUARD_DIE";

// Started again by the test below with the variable set, this process is
// the test that dies: it starts a program that would run for ever, says
// its process id, and ends as told, before any destructor runs.
const bool kDyingTest = [] {
    const char* how = std::getenv(kHowToDie);
    if (how == nullptr)
        return false;
    auto* run = new TProgramRun;
    if (!run->Start("/bin/sleep", {"infinity"}))
        std::_Exit(2);
    std::printf("%d\n", static_cast<int>(run->Pid()));
    std::fflush(stdout);
    if (std::strcmp(how, "exit") == 0)
        std::exit(3);
    ::raise(std::strcmp(how, "abort") == 0 ? SIGABRT : SIGSEGV);
    std::_Exit(4);
}();

}  // namespace

TEST(ChildGuard, AProgramEndsWithTheTestThatStartedIt)
{
    ASSERT_FALSE(kDyingTest);
    const struct {
        const char* how;
        int exitCode;
    } cases[] = {{"exit", 3}, {"abort", 128 + SIGABRT}, {"segv", 128 + SIGSEGV}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TEnvOverride how(kHowToDie, c.how);
        TProgramRun dying;
        ASSERT_TRUE(dying.StartInteractive("/proc/self/exe", {"--gtest_list_tests"}));
        how.Restore();
        std::string line;
        ASSERT_TRUE(dying.ReadLine(line)) << "the dying test said no process id";
        const pid_t program = static_cast<pid_t>(std::stol(line));
        ASSERT_GT(program, 0);
        // Opened after the test's end may find the program gone already:
        // that is the answer wanted too.
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, program, 0));
        const TProgramResult result = dying.Wait();
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        if (ended >= 0) {
            // A hang guard only: the program ends at the test's end.
            pollfd wait{ended, POLLIN, 0};
            int ready = 0;
            while ((ready = ::poll(&wait, 1, 60000)) < 0 && errno == EINTR) {}
            ::close(ended);
            EXPECT_EQ(ready, 1) << "the program outlived the test that started it";
            if (ready != 1)
                ::kill(program, SIGKILL);
        } else {
            EXPECT_EQ(errno, ESRCH);
        }
    }
}
