// A program started with this library preloaded (LD_PRELOAD) dies by
// SIGKILL just before its N-th file event, so that a test can stop a real
// program at a chosen moment of its work without a clock deciding it
// (edit/firststartkill_test.cpp starts programs so).
//
// The events are the calls that change what a folder holds, on files below
// the folders named by ZRVN_KILL_UNDER (a list separated by ':'): a file
// opened to be made if missing (open with O_CREAT), a page written (pwrite),
// a file cut (ftruncate), made durable (fsync, fdatasync, syncfs), given its
// mode (fchmod), renamed or removed, and a folder made. Calls on other files
// pass through uncounted, so that the count depends on the program's own
// work, not on the toolkit's or the window system's.
//
// ZRVN_KILL_AT is N (0 or missing: never); after every event the count so
// far is written to the file ZRVN_KILL_COUNT, if one is named, so that a
// run that is not killed tells how many events its work took, and a line
// "N call path" is added to the file ZRVN_KILL_LOG, if one is named (for a
// rename, the path it gets), so that a test can find the moments of a
// step.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testlib.h"

namespace {

// Past the interposed open, which would ask for the kill point while it is
// being made.
int OpenUncounted(const char* path, int flags)
{
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, 0600));
}

struct TKillPoint {
    std::vector<std::string> roots;
    long killAt = 0;
    long count = 0;
    int countFd = -1;
    int logFd = -1;

    TKillPoint()
    {
        if (const char* under = std::getenv("ZRVN_KILL_UNDER")) {
            std::string list = under;
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t end = list.find(':', start);
                std::string root = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
                while (root.size() > 1 && root.back() == '/')
                    root.pop_back();
                if (!root.empty())
                    roots.push_back(root);
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
        if (const char* at = std::getenv("ZRVN_KILL_AT"))
            killAt = std::strtol(at, nullptr, 10);
        if (const char* file = std::getenv("ZRVN_KILL_COUNT"))
            countFd = OpenUncounted(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
        if (const char* file = std::getenv("ZRVN_KILL_LOG"))
            logFd = OpenUncounted(file, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC);
        // The programs this one starts (the desktop's tools, a second
        // program of the suite) run without the kill point: the moments are
        // this process's own, and its count and log stay its own.
        for (const char* name : {"LD_PRELOAD", "ZRVN_KILL_UNDER", "ZRVN_KILL_AT", "ZRVN_KILL_COUNT", "ZRVN_KILL_LOG"})
            ::unsetenv(name);
    }

    bool Watched(const std::string& path) const
    {
        for (const std::string& root : roots)
            if (path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/'))
                return true;
        return false;
    }

    // A relative path is taken from the current folder.
    bool WatchedPath(const char* path) const
    {
        if (path == nullptr || roots.empty())
            return false;
        if (path[0] == '/')
            return Watched(path);
        char cwd[4096];
        return ::getcwd(cwd, sizeof cwd) != nullptr && Watched(std::string(cwd) + "/" + path);
    }

    // The path of `fd` when it is watched, else empty.
    std::string WatchedFd(int fd) const
    {
        if (roots.empty())
            return std::string();
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char target[4096];
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        if (length <= 0)
            return std::string();
        std::string path(target, static_cast<std::size_t>(length));
        return Watched(path) ? path : std::string();
    }

    void Event(const char* call, const std::string& path)
    {
        ++count;
        if (count == killAt)
            ::raise(SIGKILL);
        // Past the interposed calls, which would count the count.
        if (countFd >= 0) {
            char text[32];
            const int length = std::snprintf(text, sizeof text, "%ld\n", count);
            if (length > 0)
                (void)::syscall(SYS_pwrite64, countFd, text, static_cast<std::size_t>(length), 0L);
        }
        if (logFd >= 0) {
            const std::string line = std::to_string(count) + " " + call + " " + path + "\n";
            (void)::syscall(SYS_write, logFd, line.data(), line.size());
        }
    }
};

TKillPoint& Point()
{
    static TKillPoint point;
    return point;
}

// Made as the library loads, before the program can start another.
__attribute__((constructor)) void MakePoint()
{
    Point();
}

template <class F> F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void AtFd(const char* call, int fd)
{
    const std::string path = Point().WatchedFd(fd);
    if (!path.empty())
        Point().Event(call, path);
}

void AtPath(const char* call, const char* path)
{
    if (Point().WatchedPath(path))
        Point().Event(call, path);
}

// A rename is logged by the path it gives.
void AtRename(const char* from, const char* to)
{
    if (Point().WatchedPath(from))
        Point().Event("rename", to != nullptr ? to : "");
}

void AtOpen(const char* path, int flags)
{
    if ((flags & O_CREAT) != 0)
        AtPath("open", path);
}

// The open calls, by the name of the one called: those named "openat..."
// take a folder.
int OpenAt(const char* call, int dir, const char* path, int flags, mode_t mode)
{
    if (dir == AT_FDCWD)
        AtOpen(path, flags);
    if (std::strncmp(call, "openat", 6) == 0)
        return reinterpret_cast<int (*)(int, const char*, int, ...)>(::dlsym(RTLD_NEXT, call))(dir, path, flags, mode);
    return reinterpret_cast<int (*)(const char*, int, ...)>(::dlsym(RTLD_NEXT, call))(path, flags, mode);
}

}  // namespace

extern "C" {

ZRVN_EXPORT ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    AtFd("pwrite64", fd);
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return next(fd, data, size, offset);
}

ZRVN_EXPORT ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    AtFd("pwrite", fd);
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return next(fd, data, size, offset);
}

ZRVN_EXPORT int ftruncate64(int fd, off64_t length) noexcept
{
    AtFd("ftruncate64", fd);
    static auto next = Next<int (*)(int, off64_t)>("ftruncate64");
    return next(fd, length);
}

ZRVN_EXPORT int ftruncate(int fd, off_t length) noexcept
{
    AtFd("ftruncate", fd);
    static auto next = Next<int (*)(int, off_t)>("ftruncate");
    return next(fd, length);
}

ZRVN_EXPORT int fsync(int fd)
{
    AtFd("fsync", fd);
    static auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

ZRVN_EXPORT int fdatasync(int fd)
{
    AtFd("fdatasync", fd);
    static auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}

ZRVN_EXPORT int syncfs(int fd) noexcept
{
    AtFd("syncfs", fd);
    static auto next = Next<int (*)(int)>("syncfs");
    return next(fd);
}

ZRVN_EXPORT int fchmod(int fd, mode_t mode) noexcept
{
    AtFd("fchmod", fd);
    static auto next = Next<int (*)(int, mode_t)>("fchmod");
    return next(fd, mode);
}

ZRVN_EXPORT int rename(const char* from, const char* to) noexcept
{
    AtRename(from, to);
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

ZRVN_EXPORT int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    if (fromDir == AT_FDCWD)
        AtRename(from, to);
    static auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromDir, from, toDir, to);
}

ZRVN_EXPORT int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept
{
    if (fromDir == AT_FDCWD)
        AtRename(from, to);
    static auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

ZRVN_EXPORT int unlink(const char* path) noexcept
{
    AtPath("unlink", path);
    static auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

ZRVN_EXPORT int unlinkat(int dir, const char* path, int flags) noexcept
{
    if (dir == AT_FDCWD)
        AtPath("unlink", path);
    static auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    return next(dir, path, flags);
}

ZRVN_EXPORT int mkdir(const char* path, mode_t mode) noexcept
{
    AtPath("mkdir", path);
    static auto next = Next<int (*)(const char*, mode_t)>("mkdir");
    return next(path, mode);
}

// The mode argument of a call that may make a file (the third, passed only
// then).
#define ZRVN_CREATION_MODE(flags, mode)                                                                                \
    mode_t mode = 0;                                                                                                   \
    if (((flags) & (O_CREAT | O_TMPFILE)) != 0) {                                                                      \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        mode = static_cast<mode_t>(va_arg(args, unsigned));                                                            \
        va_end(args);                                                                                                  \
    }

ZRVN_EXPORT int open(const char* path, int flags, ...)
{
    ZRVN_CREATION_MODE(flags, mode)
    return OpenAt("open", AT_FDCWD, path, flags, mode);
}

ZRVN_EXPORT int open64(const char* path, int flags, ...)
{
    ZRVN_CREATION_MODE(flags, mode)
    return OpenAt("open64", AT_FDCWD, path, flags, mode);
}

ZRVN_EXPORT int openat(int dir, const char* path, int flags, ...)
{
    ZRVN_CREATION_MODE(flags, mode)
    return OpenAt("openat", dir, path, flags, mode);
}

ZRVN_EXPORT int openat64(int dir, const char* path, int flags, ...)
{
    ZRVN_CREATION_MODE(flags, mode)
    return OpenAt("openat64", dir, path, flags, mode);
}

}  // extern "C"
