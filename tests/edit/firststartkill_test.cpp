// A new user's first start of zrvnedit killed (SIGKILL) at a table of
// moments of its work on the data folder, from the first folder it makes to
// the last write before its start-up is over: each next start shows the
// sample class Point (its window holds the class's edit lock), the
// repository holds it once, and no temporary file of the killed creation
// is left in the repository's folder. The moments are counted, not timed:
// the program runs with the test library killpoint preloaded, which kills
// it just before its N-th change to a file below the data folder; a start
// that is not killed says how many changes its start-up took.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel.h"
#include "platform/spawn.h"
#include "support/appframe/program_user.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"

namespace {

const std::string kKillPoint = ZRVN_TEST_MODULE_DIR "/libzrvntest_killpoint.so";

// How a start under the kill point went.
struct TKilledStart {
    bool served = false;  // its start-up got to its end
    long changes = 0;     // the changes its start-up took, when counted
    int status = -1;      // how it ended
};

// Starts the program for `user` with the kill point at the `killAt`-th
// change below the data folder (0: never), the count kept in `countFile`
// when one is named; returns once it ended, or once its start-up is over
// (then it is stopped).
TKilledStart StartUnderKillPoint(TProgramUser& user, long killAt, const std::string& countFile)
{
    pid_t pid = 0;
    {
        // Only the program gets these; the tools the test runs next do not.
        TEnvOverride preload("LD_PRELOAD", kKillPoint);
        TEnvOverride under("ZRVN_KILL_UNDER", user.At("data"));
        TEnvOverride at("ZRVN_KILL_AT", std::to_string(killAt));
        TEnvOverride count("ZRVN_KILL_COUNT", countFile.empty() ? nullptr : countFile.c_str());
        pid = user.Start({});
    }
    TKilledStart result;
    if (pid == 0)
        return result;
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    result.served = platform::ChannelWaitForListener(user.Socket(), pidfd, TProgramUser::kLimitMs) && user.Send("");
    if (pidfd >= 0)
        ::close(pidfd);
    if (result.served) {
        if (!countFile.empty())
            result.changes = std::stol("0" + ReadText(countFile));
        ::kill(pid, SIGTERM);
    }
    result.status = platform::WaitProcess(pid);
    return result;
}

std::vector<std::string> Leftovers(const std::string& folder)
{
    std::vector<std::string> found;
    if (!std::filesystem::exists(folder))
        return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find("._$$") != std::string::npos || name.find("-journal") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

TEST(FirstStartKilled, EveryNextStartShowsTheSampleAndLeavesNoTemporary)
{
    ASSERT_TRUE(std::filesystem::exists(kKillPoint)) << kKillPoint;
    long changes = 0;
    {
        TProgramUser user("zrvnedit", ZRVNAPP_COMPOSER);
        ASSERT_TRUE(user.Ready());
        const std::string countFile = user.At("count");
        const TKilledStart whole = StartUnderKillPoint(user, 0, countFile);
        ASSERT_TRUE(whole.served) << "a first start without a kill did not get to its end";
        changes = whole.changes;
        EXPECT_EQ(
            Sqlite3Says(user.RepositoryFolder() + "/Zorvane.db", "select group_concat(szName) from Class"), "Point");
    }
    ASSERT_GT(changes, 4) << "the count of a first start's changes";

    std::set<long> moments = {1, 2, changes / 4, changes / 2, changes * 3 / 4, changes - 1, changes};
    for (long moment : moments) {
        SCOPED_TRACE("killed before change " + std::to_string(moment) + " of " + std::to_string(changes));
        TProgramUser user("zrvnedit", ZRVNAPP_COMPOSER);
        ASSERT_TRUE(user.Ready());
        const TKilledStart killed = StartUnderKillPoint(user, moment, "");
        EXPECT_FALSE(killed.served);
        EXPECT_EQ(killed.status, 128 + SIGKILL);

        const pid_t next = user.StartAndWait();
        ASSERT_NE(next, 0) << "the next start ended or did not serve the channel";
        const std::string repository = user.RepositoryFolder() + "/Zorvane.db";
        EXPECT_EQ(Sqlite3Says(repository, "select count(*) || ' ' || group_concat(szName) from Class"), "1 Point");
        EXPECT_EQ(Sqlite3Says(repository, "select dwFlags & 3 from Class where szName = 'Point'"), "1")
            << "the sample class is not open";
        EXPECT_EQ(Leftovers(user.RepositoryFolder()), std::vector<std::string>());
        ASSERT_TRUE(user.Send("[Quit]"));
        EXPECT_EQ(user.WaitForEnd(next), 0);
        EXPECT_EQ(Leftovers(user.RepositoryFolder()), std::vector<std::string>());
    }
}

}  // namespace
