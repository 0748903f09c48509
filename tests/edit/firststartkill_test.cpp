// A new user's first start of zrvnedit killed (SIGKILL) at 40 moments and
// more of its work on the configuration and data folders, from the first
// folder it makes to the last write before its start-up is over, every
// moment that makes, renames or removes a file between the alias written
// and the repository in place among them: each next start shows the sample
// class Point (its window holds the class's edit lock), the repository
// holds it once, and no temporary file of the killed creation is left in
// the repository's folder. The next start is met as a person meets it, on
// a desktop of its own (Xvfb with openbox) watched through the probe: the
// class shown, no box over it (the test skips without those programs).
// The moments are counted, not timed: the program runs with the test
// library killpoint preloaded, which kills it just before its N-th change
// to a file below those folders; a start that is not killed says how many
// changes its start-up took and what each was. A second test starts the
// composer and the foundry at once.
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
#include "support/appframe/first_start.h"
#include "support/appframe/program_user.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"

namespace {

const std::string kKillPoint = ZRVN_TEST_MODULE_DIR "/libzrvntest_killpoint.so";

// The least count of moments a first start is killed at.
constexpr int kMoments = 40;

// How a start under the kill point went.
struct TKilledStart {
    bool served = false;  // its start-up got to its end
    long changes = 0;     // the changes its start-up took, when counted
    int status = -1;      // how it ended
};

// Starts the program for `user` with the kill point at the `killAt`-th
// change below the configuration and data folders (0: never), the count
// kept in `countFile` and each change in `logFile` when they are named;
// returns once it ended, or once its start-up is over (then it is stopped).
TKilledStart StartUnderKillPoint(
    TProgramUser& user, long killAt, const std::string& countFile, const std::string& logFile = std::string())
{
    pid_t pid = 0;
    {
        // Only the program gets these; the tools the test runs next do not.
        TEnvOverride preload("LD_PRELOAD", kKillPoint);
        TEnvOverride under("ZRVN_KILL_UNDER", user.At("config") + ":" + user.At("data"));
        TEnvOverride at("ZRVN_KILL_AT", std::to_string(killAt));
        TEnvOverride count("ZRVN_KILL_COUNT", countFile.empty() ? nullptr : countFile.c_str());
        TEnvOverride log("ZRVN_KILL_LOG", logFile.empty() ? nullptr : logFile.c_str());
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

// One change of the log a start under the kill point kept.
struct TChange {
    long number = 0;
    std::string call;  // "open" (to make a file), "rename", "unlink", "mkdir", "pwrite64", ...
    std::string path;  // for a rename, the path it gives
};

std::vector<TChange> ReadChanges(const std::string& logFile)
{
    std::vector<TChange> changes;
    for (const std::string& line : TextLines(ReadText(logFile))) {
        const std::size_t call = line.find(' ');
        const std::size_t path = call == std::string::npos ? call : line.find(' ', call + 1);
        if (path == std::string::npos)
            continue;
        changes.push_back(
            {std::stol(line.substr(0, call)), line.substr(call + 1, path - call - 1), line.substr(path + 1)});
    }
    return changes;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The moments to kill at: every change that makes, renames or removes a
// file or folder from the alias written (the first Zorvane.ini put in
// place) to just after the repository is put in place (Zorvane.db), and
// moments spread over the whole start-up up to `kMoments` in all.
std::set<long> KillMoments(const std::vector<TChange>& log, long changes)
{
    long alias = 0;
    long whole = 0;
    for (const TChange& change : log) {
        if (change.call == "rename" && alias == 0 && EndsWith(change.path, "/Zorvane.ini"))
            alias = change.number;
        if (change.call == "rename" && whole == 0 && EndsWith(change.path, "/Zorvane.db"))
            whole = change.number;
    }
    EXPECT_GT(alias, 0) << "no alias written";
    EXPECT_GT(whole, alias) << "no repository put in place after the alias";
    std::set<long> moments;
    for (const TChange& change : log)
        if (change.number >= alias && change.number <= whole + 3 &&
            (change.call == "open" || change.call == "rename" || change.call == "unlink" || change.call == "mkdir"))
            moments.insert(change.number);
    // Evenly from the first change to the last, the first and the last
    // among them, finer until there are enough.
    for (long spread = kMoments; static_cast<long>(moments.size()) < kMoments && spread <= changes; ++spread)
        for (long i = 0; i < spread && static_cast<long>(moments.size()) < kMoments; ++i)
            moments.insert(1 + i * (changes - 1) / (spread - 1));
    return moments;
}

TEST(FirstStartKilled, EveryNextStartShowsTheSampleAndLeavesNoTemporary)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    ASSERT_TRUE(std::filesystem::exists(kKillPoint)) << kKillPoint;
    long changes = 0;
    std::vector<TChange> log;
    {
        TProgramUser user("zrvnedit", ZRVNAPP_COMPOSER);
        ASSERT_TRUE(user.Ready());
        const std::string countFile = user.At("count");
        const TKilledStart whole = StartUnderKillPoint(user, 0, countFile, user.At("changes"));
        ASSERT_TRUE(whole.served) << "a first start without a kill did not get to its end";
        changes = whole.changes;
        log = ReadChanges(user.At("changes"));
        EXPECT_EQ(
            Sqlite3Says(user.RepositoryFolder() + "/Zorvane.db", "select group_concat(szName) from Class"), "Point");
    }
    ASSERT_GT(changes, 4) << "the count of a first start's changes";
    // The repository's file comes only whole, by its rename into place:
    // nothing opens it to make it.
    for (const TChange& change : log)
        EXPECT_FALSE(change.call == "open" && EndsWith(change.path, "/Zorvane.db"))
            << "change " << change.number << " makes the repository's file by opening it";

    const std::set<long> moments = KillMoments(log, changes);
    EXPECT_GE(moments.size(), static_cast<std::size_t>(kMoments));
    for (long moment : moments) {
        SCOPED_TRACE("killed before change " + std::to_string(moment) + " of " + std::to_string(changes));
        TProgramPerson person("zrvnedit", ZRVNAPP_COMPOSER);
        ASSERT_TRUE(person.User().Ready());
        // Killed before the desktop is up, as the count was taken.
        const TKilledStart killed = StartUnderKillPoint(person.User(), moment, "");
        EXPECT_FALSE(killed.served);
        EXPECT_EQ(killed.status, 128 + SIGKILL);

        // The next start, as a person meets it.
        ExpectTheSampleShown(person, false);
        const std::string folder = person.User().RepositoryFolder();
        ExpectOnePoint(folder);
        EXPECT_EQ(Sqlite3Says(folder + "/Zorvane.db", "select dwFlags & 3 from Class where szName = 'Point'"), "1")
            << "the sample class is not open";
        QuitProgram(person);
        EXPECT_EQ(RepositoryLeftovers(folder), std::vector<std::string>());
    }
}

// The composer and the foundry started at the same moment by a new user
// share the first start: one makes the repository and the sample, the
// other waits for it and opens what it made; both serve (no box stopped
// either start-up), the repository holds the sample once, and the
// composer's window keeps the class open.
TEST(FirstStartShared, TwoProgramsStartedAtOnceMakeOneRepositoryWithOneSample)
{
    TProgramUser user("zrvnedit", ZRVNAPP_COMPOSER);
    ASSERT_TRUE(user.Ready());
    WriteText(user.ConfigFile(), "[Zorvane Learning Center]\nQuickTour0=1\nQuickTour1=1\n");
    const pid_t composer = user.Start({});
    ASSERT_NE(composer, 0);
    const pid_t foundry = user.StartOtherAndWait("zrvnfoundry", ZRVNAPP_FOUNDRY);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, composer, 0));
    const bool served = platform::ChannelWaitForListener(user.Socket(), pidfd, TProgramUser::kLimitMs) && user.Send("");
    if (pidfd >= 0)
        ::close(pidfd);
    EXPECT_NE(foundry, 0) << "the foundry ended or did not serve the channel";
    EXPECT_TRUE(served) << "the composer ended or did not serve the channel";

    const std::string repository = user.RepositoryFolder() + "/Zorvane.db";
    EXPECT_EQ(Sqlite3Says(repository, "select count(*) || ' ' || group_concat(szName) from Class"), "1 Point");
    EXPECT_EQ(Sqlite3Says(repository, "select dwFlags & 3 from Class where szName = 'Point'"), "1")
        << "the composer's class is open";
    EXPECT_EQ(RepositoryLeftovers(user.RepositoryFolder()), std::vector<std::string>());
    if (!served || !user.Send("[Quit]"))
        ::kill(composer, SIGKILL);
    const int status = platform::WaitProcess(composer);
    if (served) {
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
