#include "platform/atomicfile.h"

#include "platform/fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links are followed at most this deep, as the kernel does.
constexpr int kMaxLinks = 40;
// Another writer may hold a named temporary file for a moment.
constexpr int kAttempts = 5;
constexpr useconds_t kAttemptPause = 500 * 1000;

// The file that a write to `path` reaches: symbolic links are followed one by
// one, so a link whose target does not exist yet still names where the new
// file goes (realpath(3) would give up on it).
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < kMaxLinks; ++depth) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size())
            return current;
        link.resize(static_cast<std::size_t>(n));
        if (link[0] == '/') {
            current = link;
        } else {
            std::string folder = SceFolderOf(current);
            current = folder.empty() ? link : (folder == "/" ? "/" : folder + "/") + link;
        }
    }
    return current;
}

// Removes a temporary file left behind by a program that ended without
// finishing its write: one that nobody holds locked. True when the name is
// free now.
bool RemoveStaleTmp(const char* name)
{
    int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        // A symbolic link under the temporary name is never followed: the
        // link itself is removed.
        return errno == ELOOP && ::unlink(name) == 0;
    bool freed = false;
    struct stat held, named;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(name, &named) == 0 &&
        SceSameFile(held, named))
        freed = ::unlink(name) == 0;
    ::close(fd);
    return freed;
}

// The temporary file was private while it was written; now it takes the
// mode (and, where allowed, the owner) of the file it replaces, or the mode a
// new file would get.
bool GiveMode(int fd, const std::string& target)
{
    struct stat old;
    mode_t mode = static_cast<mode_t>(SceNewFileMode());
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
    return ::fchmod(fd, mode) == 0;
}

// Access and modification time; 0 gives none.
bool GiveTime(int fd, std::int64_t time)
{
    if (time == 0)
        return true;
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(time);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return ::futimens(fd, times) == 0;
}

}  // namespace

unsigned SceNewFileMode()
{
    // The umask is read from /proc, because reading it with umask(2) would
    // change it for a moment under every other thread.
    mode_t mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            unsigned value;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~static_cast<unsigned>(mask);
}

void SceSyncFolder(const std::string& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string SceFolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

int SceCreateTempFile(const std::string& dir, const char* ext, std::string& path)
{
    const std::string prefix = dir.empty() ? std::string() : (dir.back() == '/' ? dir : dir + "/");
    const unsigned pid = static_cast<unsigned>(::getpid()) % 65536u;
    unsigned counter = static_cast<unsigned>(std::time(nullptr)) % 65536u;
    for (int tries = 0; tries < 65535; ++tries, counter = (counter + 1) % 65536u) {
        char name[16];
        std::snprintf(name, sizeof name, "%04x%x", pid, counter);
        path = prefix + name + (ext ? ext : "");
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0)
            continue;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;  // another process took the name: the next one is tried
    }
    errno = EEXIST;
    return -1;
}

TAtomicFile::~TAtomicFile()
{
    Discard();
}

bool TAtomicFile::Open(const char* path, TmpNameRule rule)
{
    Discard();
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return false;
    }
    target = FollowLinks(path);
    if (rule != nullptr)
        return OpenNamed(rule(target));
    fd = SceCreateTempFile(SceFolderOf(target), "._$$", tmpPath);
    if (fd < 0)
        return false;
    // The lock tells other writers that the file is in use, not left over.
    ::flock(fd, LOCK_EX | LOCK_NB);
    return true;
}

bool TAtomicFile::OpenNamed(const std::string& name)
{
    tmpPath = name;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // Created exclusively and never through a link: nobody else writes
        // this file, and nobody can point the name at another file.
        fd = ::open(tmpPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return true;
        }
        if (errno != EEXIST)
            return false;
        // Only a temporary file that another writer holds is worth waiting
        // for; one left behind by a program that ended is removed.
        if (!RemoveStaleTmp(tmpPath.c_str()) && attempt < kAttempts)
            ::usleep(kAttemptPause);
    }
    errno = EEXIST;
    return false;
}

bool TAtomicFile::Write(const void* data, std::size_t size)
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    return SceWriteAll(fd, data, size);
}

TAtomicFile::Failure TAtomicFile::Commit(std::int64_t time)
{
    if (fd < 0) {
        errno = EBADF;
        return kWrite;
    }
    // The data must be on disk before the old file goes; the time is given
    // before the file takes the target's name, so a failure leaves the old
    // target in place.
    Failure failure = kNone;
    if (::fsync(fd) != 0)
        failure = kWrite;
    else if (!GiveMode(fd, target))
        failure = kMode;
    else if (!GiveTime(fd, time))
        failure = kTime;
    int saved = errno;
    if (::close(fd) != 0 && failure == kNone) {
        failure = kWrite;
        saved = errno;
    }
    fd = -1;
    // rename(2) replaces the target in one step: a reader sees either the
    // old file or the new one, never a missing or half-written one.
    if (failure == kNone && ::rename(tmpPath.c_str(), target.c_str()) != 0) {
        failure = kRename;
        saved = errno;
    }
    if (failure != kNone) {
        ::unlink(tmpPath.c_str());
        errno = saved;
        return failure;
    }
    SceSyncFolder(SceFolderOf(target));
    return kNone;
}

void TAtomicFile::Discard()
{
    if (fd < 0)
        return;
    ::close(fd);
    fd = -1;
    ::unlink(tmpPath.c_str());
}

bool TAtomicFile::Replace(const char* target, const void* data, std::size_t size)
{
    TAtomicFile file;
    if (!file.Open(target))
        return false;
    if (!file.Write(data, size)) {
        int saved = errno;
        file.Discard();
        errno = saved;
        return false;
    }
    return file.Commit() == kNone;
}
