// A program started with this library preloaded (LD_PRELOAD) dies by
// SIGKILL just before its N-th file event, so that a test can stop a real
// program at a chosen moment of its work without a clock deciding it
// (edit/firststartkill_test.cpp starts programs so).
//
// The events are the calls that change what a folder holds, on files below
// the folders named by ZRVN_KILL_UNDER (a list separated by ':'): a page
// written (pwrite), a file cut (ftruncate), made durable (fsync, fdatasync,
// syncfs), given its mode (fchmod), renamed or removed, and a folder made.
// Calls on other files pass through uncounted, so that the count depends on
// the program's own work, not on the toolkit's or the window system's.
//
// ZRVN_KILL_AT is N (0 or missing: never); after every event the count so
// far is written to the file ZRVN_KILL_COUNT, if one is named, so that a
// run that is not killed tells how many events its work took.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testlib.h"

namespace {

struct TKillPoint {
    std::vector<std::string> roots;
    long killAt = 0;
    long count = 0;
    int countFd = -1;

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
            countFd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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

    bool WatchedFd(int fd) const
    {
        if (roots.empty())
            return false;
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char target[4096];
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        return length > 0 && Watched(std::string(target, static_cast<std::size_t>(length)));
    }

    void Event()
    {
        ++count;
        if (count == killAt)
            ::raise(SIGKILL);
        if (countFd >= 0) {
            // Past the interposed calls, which would count the count.
            char text[32];
            const int length = std::snprintf(text, sizeof text, "%ld\n", count);
            if (length > 0)
                (void)::syscall(SYS_pwrite64, countFd, text, static_cast<std::size_t>(length), 0L);
        }
    }
};

TKillPoint& Point()
{
    static TKillPoint point;
    return point;
}

template <class F> F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void AtFd(int fd)
{
    if (Point().WatchedFd(fd))
        Point().Event();
}

void AtPath(const char* path)
{
    if (Point().WatchedPath(path))
        Point().Event();
}

}  // namespace

extern "C" {

ZRVN_EXPORT ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    AtFd(fd);
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return next(fd, data, size, offset);
}

ZRVN_EXPORT ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    AtFd(fd);
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return next(fd, data, size, offset);
}

ZRVN_EXPORT int ftruncate64(int fd, off64_t length) noexcept
{
    AtFd(fd);
    static auto next = Next<int (*)(int, off64_t)>("ftruncate64");
    return next(fd, length);
}

ZRVN_EXPORT int ftruncate(int fd, off_t length) noexcept
{
    AtFd(fd);
    static auto next = Next<int (*)(int, off_t)>("ftruncate");
    return next(fd, length);
}

ZRVN_EXPORT int fsync(int fd)
{
    AtFd(fd);
    static auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

ZRVN_EXPORT int fdatasync(int fd)
{
    AtFd(fd);
    static auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}

ZRVN_EXPORT int syncfs(int fd) noexcept
{
    AtFd(fd);
    static auto next = Next<int (*)(int)>("syncfs");
    return next(fd);
}

ZRVN_EXPORT int fchmod(int fd, mode_t mode) noexcept
{
    AtFd(fd);
    static auto next = Next<int (*)(int, mode_t)>("fchmod");
    return next(fd, mode);
}

ZRVN_EXPORT int rename(const char* from, const char* to) noexcept
{
    AtPath(from);
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

ZRVN_EXPORT int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    if (fromDir == AT_FDCWD)
        AtPath(from);
    static auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromDir, from, toDir, to);
}

ZRVN_EXPORT int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept
{
    if (fromDir == AT_FDCWD)
        AtPath(from);
    static auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

ZRVN_EXPORT int unlink(const char* path) noexcept
{
    AtPath(path);
    static auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

ZRVN_EXPORT int unlinkat(int dir, const char* path, int flags) noexcept
{
    if (dir == AT_FDCWD)
        AtPath(path);
    static auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    return next(dir, path, flags);
}

ZRVN_EXPORT int mkdir(const char* path, mode_t mode) noexcept
{
    AtPath(path);
    static auto next = Next<int (*)(const char*, mode_t)>("mkdir");
    return next(path, mode);
}

}  // extern "C"
