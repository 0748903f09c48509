/*
 * Forks a child that runs the given work while the calls defined here, and the hook set for close,
 * count its file events. The child either dies by SIGKILL at the chosen event or sends its result
 * and counts back through a pipe. The counters are plain globals armed after the fork, so the
 * parent's copies stay off and each run starts from zero. The remaining functions choose the
 * events to die at and compare the files left behind with the old and new ones.
 */
#include "support/platform/crash_points.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>

#include "support/platform/file_text.h"

namespace fs = std::filesystem;

namespace {

// Set in the child only: the event at which it dies, and the count so far.
int killAtEvent = 0;
int eventCount = 0;
int fsyncCount = 0;
int syncfsCount = 0;
bool counting = false;

void CountEvent()
{
    if (!counting)
        return;
    // The signal is raised before the real call is made: with killAtEvent 3, two events have taken
    // effect and the third has not. The count is already 1 at the first comparison, so 0 never
    // matches.
    if (++eventCount == killAtEvent)
        ::raise(SIGKILL);
}

template <class F> F Next(const char* name)
{
    // RTLD_NEXT skips the definitions in this object; calling the function by its plain name would
    // come straight back here and recurse.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool ReadAll(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the pipe before all bytes have come counts as failure; that is what a killed
        // child leaves.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}


// A temporary file of the atomic writer is complete when it is closed (its
// name ends in "._$$" or ".~$$", or it is in a folder whose name does, one
// that a batch made; one removed already is "... (deleted)").
void CountTemporaryClose(int fd)
{
    if (!counting)
        return;
    char link[64];
    char name[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, name, sizeof name);
    // This covers a failed readlink and also keeps size() - 4 below from wrapping around. The name
    // has no terminating zero, so its length must come from n.
    if (n < 4)
        return;
    const std::string_view path(name, static_cast<size_t>(n));
    if (path.substr(path.size() - 4) == "._$$" || path.substr(path.size() - 4) == ".~$$" ||
        path.find("._$$/") != std::string_view::npos)
        CountEvent();
}

}  // namespace

// Set while the crash points count (crash_close.cpp).
extern void (*crashPointsCloseHook)(int fd);

// The interposed calls: the suite's libraries call these instead of the C
// library's, which they then call.
extern "C" int syncfs(int fd) noexcept
{
    CountEvent();
    if (counting)
        ++syncfsCount;
    static auto next = Next<int (*)(int)>("syncfs");
    return next(fd);
}

// Counted, never a point of death: the price the tests look at.
extern "C" int fsync(int fd)
{
    if (counting)
        ++fsyncCount;
    static auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    CountEvent();
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

// The rename that never replaces a target made meanwhile.
extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept
{
    CountEvent();
    static auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

TCrashRun RunKilledAt(int killAt, const std::function<bool()>& work)
{
    TCrashRun run;
    int report[2];
    if (::pipe(report) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return run;
    }
    if (pid == 0) {
        // The child tells its result and its count through the pipe, and
        // ends without running the parent's exit handlers.
        ::close(report[0]);
        killAtEvent = killAt;
        eventCount = 0;
        crashPointsCloseHook = &CountTemporaryClose;
        fsyncCount = 0;
        syncfsCount = 0;
        counting = true;
        // A braced list is evaluated from left to right, so work has finished before the counts
        // are read.
        const int result[4] = {work() ? 1 : 0, eventCount, fsyncCount, syncfsCount};
        counting = false;
        const bool told = ::write(report[1], result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(told ? 0 : 1);
    }
    ::close(report[1]);
    int result[4] = {0, 0, 0, 0};
    // The parent's own write end must be closed by now, or this read would wait forever after a
    // killed child.
    const bool told = ReadAll(report[0], result, sizeof result);
    ::close(report[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // A killed child leaves everything but `killed` at its default, so a count of 0 there does not
    // mean that no events happened.
    if (told && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.ok = result[0] != 0;
        run.events = result[1];
        run.fsyncs = result[2];
        run.syncfs = result[3];
    }
    return run;
}

std::vector<int> SpreadPoints(int events, int count)
{
    std::vector<int> points;
    if (events < 1 || count < 1)
        return points;
    for (int i = 0; i < count; ++i) {
        // Ten events and four points give 1, 4, 7 and 10. A single point is the last event, which
        // also avoids dividing by zero; the product is formed in long long so that it cannot
        // overflow int.
        const int point =
            count == 1 ? events : 1 + static_cast<int>(static_cast<long long>(i) * (events - 1) / (count - 1));
        // The points never decrease, so comparing with the last one removes all duplicates: three
        // events and five points give 1, 1, 2, 2, 3, kept as 1, 2, 3.
        if (points.empty() || points.back() != point)
            points.push_back(point);
    }
    return points;
}

std::map<std::string, std::string> FileSnapshot(const std::string& root)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::exists(root, ec))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders are not recorded, so an empty one is lost when the snapshot is restored.
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadText(entry.path().string());
    }
    return files;
}

void RestoreSnapshot(const std::string& root, const std::map<std::string, std::string>& files)
{
    std::error_code ec;
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(root))
        fs::remove_all(entry.path(), ec);
    for (const auto& [path, text] : files)
        WriteText(root + "/" + path, text);
}

std::vector<std::string> TornFiles(const std::map<std::string, std::string>& before,
    const std::map<std::string, std::string>& clean, const std::map<std::string, std::string>& after,
    const std::function<bool(const std::string&)>& isTemporary)
{
    std::vector<std::string> faults;
    std::set<std::string> paths;
    for (const auto* set : {&before, &clean, &after})
        for (const auto& entry : *set)
            paths.insert(entry.first);
    for (const std::string& path : paths) {
        const auto old = before.find(path);
        const auto now = clean.find(path);
        const auto left = after.find(path);
        if (left == after.end()) {
            if (old != before.end())
                faults.push_back(path + ": missing, though it was there before");
            continue;
        }
        // Each path is judged by itself, so a mix of old and new files passes.
        if ((old != before.end() && left->second == old->second) || (now != clean.end() && left->second == now->second))
            continue;
        // A temporary name excuses only a path that neither set knows.
        if (old == before.end() && now == clean.end() && isTemporary(path))
            continue;
        faults.push_back(
            path + ": neither its old nor its new bytes (" + std::to_string(left->second.size()) + " bytes)");
    }
    return faults;
}
