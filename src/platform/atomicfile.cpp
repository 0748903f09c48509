#include "platform/atomicfile.h"

#include "platform/ascii.h"
#include "platform/fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <unordered_set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Links are followed at most this deep, as the kernel does.
constexpr int kMaxLinks = 40;
// Another writer may hold a named temporary file for a moment.
constexpr int kAttempts = 5;
constexpr useconds_t kAttemptPause = 500 * 1000;

// The file that a write to `path` reaches: symbolic links are followed one by
// one, so a link whose target does not exist yet still names where the new
// file goes (realpath(3) would give up on it). `found` tells whether that
// file exists as other than a link, with its state in `st`.
std::string FollowLinks(const std::string& path, struct stat& st, bool& found)
{
    std::string current = path;
    found = false;
    for (int depth = 0; depth < kMaxLinks; ++depth) {
        if (::lstat(current.c_str(), &st) != 0)
            return current;
        if (!S_ISLNK(st.st_mode)) {
            found = true;
            return current;
        }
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

// The temporary name of a folder that a batch makes, and of a file beside
// another in such a folder.
constexpr char kPendingMark[] = "._$$";

bool EndsInPendingMark(const char* name)
{
    const std::size_t length = std::strlen(name);
    const std::size_t mark = sizeof kPendingMark - 1;
    return length > mark && std::strcmp(name + length - mark, kPendingMark) == 0;
}

// Removes the folder `name` of the folder open as `dirfd` with all it holds:
// links are removed, never followed, and a folder of another file system
// than `device` is left as it is.
void RemoveTreeAt(int dirfd, const char* name, dev_t device)
{
    const int fd = ::openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_dev != device) {
        ::close(fd);
        return;
    }
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(listing)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    }
    for (const std::string& entry : names) {
        if (::unlinkat(fd, entry.c_str(), 0) != 0 && errno == EISDIR)
            RemoveTreeAt(fd, entry.c_str(), device);
    }
    ::closedir(listing);
    ::unlinkat(dirfd, name, AT_REMOVEDIR);
}

// Removes the folder at `path` with all it holds, as `RemoveTreeAt` does.
void RemoveTree(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    const std::string folder = SceFolderOf(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    RemoveTreeAt(fd, path.c_str() + (folder.empty() ? 0 : folder.size() + (folder == "/" ? 0 : 1)), st.st_dev);
    ::close(fd);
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
// A batch knows the mode of a new file already (`newMode`, else 0), and the
// state of the target as its writer opened it (`known`, else null): its
// files take their targets' places only when the batch commits, so a state
// read at the close would be no fresher.
// A file made with the very mode it is to take (`madeWith`, else 0) keeps
// it without a call.
bool GiveMode(int fd, const std::string& target, TAtomicFile::WriteBits bits, unsigned newMode,
    const struct stat* known, unsigned madeWith)
{
    struct stat old;
    mode_t mode;
    const bool exists = known != nullptr ? (old = *known, true) : ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid);
    } else {
        mode = static_cast<mode_t>(newMode != 0 ? newMode : SceNewFileMode());
    }
    if (bits == TAtomicFile::kNoWrite)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (bits == TAtomicFile::kOwnerWrite)
        mode |= S_IWUSR;
    if (madeWith != 0 && mode == madeWith)
        return true;
    return ::fchmod(fd, mode) == 0;
}

// The batch that the thread's writers hand their files to.
thread_local TAtomicBatch* currentBatch = nullptr;
// The mode of a new file in the thread's batch: the umask is read once, when
// the outermost batch begins, not once per file (each read opens /proc).
thread_local unsigned batchNewFileMode = 0;
// The owner of the files made in the thread's batch, read with the umask.
thread_local uid_t batchUid = 0;
thread_local gid_t batchGid = 0;
thread_local unsigned batchUmask = 022;

// The process's umask, read from /proc: umask(2) would change it for a
// moment under every other thread.
unsigned ReadUmask()
{
    unsigned mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            unsigned value;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = value;
                break;
            }
        }
        std::fclose(f);
    }
    return mask;
}

// What the thread's outermost batch reads once as it begins.
void BeginThreadBatch()
{
    batchUmask = ReadUmask();
    batchNewFileMode = 0666 & ~batchUmask;
    batchUid = ::geteuid();
    batchGid = ::getegid();
}

// The trees of `SceReuseUnchangedFrom`, for every thread of the process.
std::mutex reuseLock;
std::string reuseNewRoot, reuseOldRoot;

// The place below the old tree of a target below the new one; empty for
// any other target.
std::string OldPlaceOf(const std::string& target)
{
    std::lock_guard<std::mutex> hold(reuseLock);
    const std::size_t n = reuseNewRoot.size();
    if (n == 0 || target.size() <= n + 1 || target.compare(0, n, reuseNewRoot) != 0 || target[n] != '/')
        return std::string();
    return reuseOldRoot + target.substr(n);
}

// True when the file at `path` holds exactly `text`: one read of a byte more
// than the text tells. For an old file whose mode and owner were looked at as
// the text began.
bool FileHolds(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    thread_local std::string block;
    block.resize(text.size() + 1);
    const ssize_t got = ::pread(fd, block.data(), block.size(), 0);
    ::close(fd);
    return got >= 0 && static_cast<std::size_t>(got) == text.size() &&
           std::memcmp(block.data(), text.data(), text.size()) == 0;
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
    return 0666 & ~ReadUmask();
}

void SceRemovePendingFolders(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    DIR* listing = ::fstat(fd, &st) == 0 ? ::fdopendir(::dup(fd)) : nullptr;
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(listing)) {
        if (EndsInPendingMark(e->d_name) && (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN))
            names.emplace_back(e->d_name);
    }
    ::closedir(listing);
    for (const std::string& name : names)
        RemoveTreeAt(fd, name.c_str(), st.st_dev);
    ::close(fd);
}

void SceSyncFolder(const std::string& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string SceTmpNameBeside(const std::string& target)
{
    // The files of a batch wait side by side under their temporary names:
    // "x.h" and "x.cpp" must not share one.
    if (currentBatch != nullptr)
        return target + "._$$";
    const std::string::size_type slash = target.rfind('/');
    std::string::size_type dot = target.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = target.size();
    const char* ext = SceAsciiCompareNoCase(target.c_str() + dot, "._$$") == 0 ? ".~$$" : "._$$";
    return target.substr(0, dot) + ext;
}

std::string SceFolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

int SceCreateTempFile(const std::string& dir, const char* ext, std::string& path, unsigned mode)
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
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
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

void SceReuseUnchangedFrom(const std::string& newRoot, const std::string& oldRoot)
{
    std::lock_guard<std::mutex> hold(reuseLock);
    const bool on = !newRoot.empty() && !oldRoot.empty();
    reuseNewRoot = on ? newRoot : std::string();
    reuseOldRoot = on ? oldRoot : std::string();
    while (reuseNewRoot.size() > 1 && reuseNewRoot.back() == '/')
        reuseNewRoot.pop_back();
}

TTargetState SceLookAtTarget(const std::string& path)
{
    TTargetState state;
    if (TAtomicBatch::InMadeFolder(path) || TAtomicBatch::KnownMissing(path)) {
        state.target = path;
        return state;
    }
    TAtomicBatch::LookedAt(path);
    state.target = FollowLinks(path, state.st, state.found);
    if (!state.found)
        state.st = {};
    return state;
}

bool TAtomicFile::Open(const char* path, TmpNameRule rule, const TTargetState* known)
{
    Discard();
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return false;
    }
    named = path;
    if (known != nullptr) {
        target = known->target;
        targetState = known->st;
    } else if (TAtomicBatch::InMadeFolder(path)) {
        target = path;
        targetState = {};
    } else {
        TAtomicBatch::LookedAt(path);
        bool found = false;
        target = FollowLinks(path, targetState, found);
        if (!found)
            targetState = {};
    }
    writeBits = kKeepWrite;
    makeMode = ModeToMakeWith();
    madeWithMode = makeMode != 0600;
    if (scratch) {
        // Emptied only when it holds something: a file cut to nothing is one
        // the file system writes out at its close.
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        tmpPath = target;
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || (st.st_size > 0 && ::ftruncate(fd, 0) != 0))) {
            const int saved = errno;
            ::close(fd);
            fd = -1;
            errno = saved;
        }
        return fd >= 0;
    }
    if (const std::string* temp = TAtomicBatch::PendingFolderOf(target)) {
        // Written under its own name into the folder that waits under its
        // temporary name; a second file for the target beside the first.
        pendingFolder = SceFolderOf(target);
        std::string inFolder = *temp + target.substr(pendingFolder.size());
        secondInFolder = currentBatch->HoldsFileFor(target);
        if (secondInFolder)
            inFolder += kPendingMark;
        TAtomicBatch::HoldPendingFolder(pendingFolder, 1);
        reusable = secondInFolder ? std::string() : ReusableFile();
        if (!reusable.empty()) {
            held = true;
            heldRule = nullptr;
            heldText.clear();
            tmpPath = inFolder;
            return true;
        }
        if (OpenNamed(inFolder))
            return true;
        const int saved = errno;
        ReleasePendingFolder();
        errno = saved;
        return false;
    }
    if (rule != nullptr)
        reusable = ReusableFile();
    if (!reusable.empty() ||
        (currentBatch != nullptr && currentBatch->KeepsUnchanged() && currentBatch->FolderTakesFiles(target))) {
        held = true;
        heldRule = rule;
        heldText.clear();
        tmpPath = rule != nullptr ? rule(target) : std::string();
        return true;
    }
    if (rule != nullptr)
        return OpenNamed(rule(target));
    return OpenUnnamed();
}

unsigned TAtomicFile::ModeToMakeWith() const
{
    if (currentBatch == nullptr)
        return 0600;
    unsigned mode = batchNewFileMode;
    if (targetState.st_mode != 0) {
        // The old target's mode, when the file is ours and the mode is one
        // that open(2) gives as it is asked.
        if (!S_ISREG(targetState.st_mode) || targetState.st_uid != batchUid || targetState.st_gid != batchGid ||
            (targetState.st_mode & 07000) != 0)
            return 0600;
        mode = targetState.st_mode & 0777;
    }
    if ((mode & batchUmask) != 0 || (mode & S_IRUSR) == 0 || (mode & S_IWUSR) == 0 ||
        !currentBatch->FolderKeepsModes(target))
        return 0600;
    return mode;
}

bool TAtomicFile::OpenUnnamed()
{
    fd = SceCreateTempFile(SceFolderOf(target), "._$$", tmpPath, makeMode);
    if (fd < 0)
        return false;
    // The lock tells other writers that the file is in use, not left over
    // (not in a batch: see the header).
    if (currentBatch == nullptr)
        ::flock(fd, LOCK_EX | LOCK_NB);
    return true;
}

bool TAtomicFile::OpenNamed(const std::string& name)
{
    tmpPath = name;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // Created exclusively and never through a link: nobody else writes
        // this file, and nobody can point the name at another file.
        fd = ::open(tmpPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, makeMode);
        if (fd >= 0) {
            if (currentBatch == nullptr)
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

std::string TAtomicFile::ReusableFile() const
{
    // Only a target that is missing, as in a tree written anew, and only
    // an old file that is just what a new file of the batch would be.
    if (currentBatch == nullptr || targetState.st_mode != 0)
        return std::string();
    std::string old = OldPlaceOf(target);
    struct stat st;
    if (old.empty() || ::lstat(old.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > kHeldLimit || st.st_uid != batchUid || st.st_gid != batchGid ||
        (st.st_mode & 07777) != batchNewFileMode)
        return std::string();
    return old;
}

bool TAtomicFile::TakeBackOldFile(std::int64_t time)
{
    // A time to give would be one more call on the old file; no reader of
    // the trees written anew asks for one.
    if (reusable.empty() || time != 0 || writeBits != kKeepWrite || !FileHolds(reusable, heldText) ||
        ::rename(reusable.c_str(), tmpPath.c_str()) != 0)
        return false;
    held = false;
    heldText.clear();
    reusable.clear();
    return true;
}

bool TAtomicFile::MakeHeldFile()
{
    held = false;
    reusable.clear();
    std::string text;
    text.swap(heldText);
    if (!(heldRule != nullptr || !pendingFolder.empty() ? OpenNamed(tmpPath) : OpenUnnamed()))
        return false;
    if (SceWriteAll(fd, text.data(), text.size()))
        return true;
    const int saved = errno;
    Discard();
    errno = saved;
    return false;
}

bool TAtomicFile::HoldsHeldText(const std::string& path) const
{
    struct stat st;
    // The new file would be ours, with the target's mode: a target of
    // another owner is left to the comparison of the batch's commit.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) != heldText.size() || st.st_uid != batchUid || st.st_gid != batchGid)
        return false;
    const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (old < 0)
        return false;
    char block[16384];
    std::size_t at = 0;
    bool same = true;
    while (same) {
        const ssize_t got = ::pread(old, block, sizeof block, static_cast<off_t>(at));
        if (got <= 0) {
            // The end of the old file must be the end of the text.
            same = got == 0 && at == heldText.size();
            break;
        }
        const std::size_t n = static_cast<std::size_t>(got);
        same = at + n <= heldText.size() && std::memcmp(block, heldText.data() + at, n) == 0;
        at += n;
    }
    ::close(old);
    return same;
}

bool TAtomicFile::Write(const void* data, std::size_t size)
{
    if (held) {
        if (heldText.size() + size <= kHeldLimit) {
            heldText.append(static_cast<const char*>(data), size);
            return true;
        }
        // A long text goes to its file: every doubling of the memory that
        // holds it would be fresh pages, each a fault of its own.
        if (!MakeHeldFile())
            return false;
    }
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    return SceWriteAll(fd, data, size);
}

void TAtomicFile::ReleasePendingFolder()
{
    if (pendingFolder.empty())
        return;
    TAtomicBatch::HoldPendingFolder(pendingFolder, -1);
    pendingFolder.clear();
}

TAtomicFile::Failure TAtomicFile::Commit(std::int64_t time, TAtomicBatch* batch)
{
    if (!pendingFolder.empty())
        return CommitInFolder(time, batch);
    if (held) {
        // A target that holds the text already stays as it is, unless the
        // batch has another file for it; a temporary file that a writer
        // which ended left beside it goes, as the next write would remove it.
        if (batch != nullptr && batch->KeepsUnchanged() && writeBits == kKeepWrite && !batch->HoldsFileFor(target) &&
            !batch->HoldsFileFor(named) && TargetHoldsHeldText()) {
            held = false;
            heldText.clear();
            if (heldRule != nullptr)
                RemoveStaleTmp(tmpPath.c_str());
            return kNone;
        }
        if (batch != nullptr && !batch->HoldsFileFor(target) && !batch->HoldsFileFor(named) && TakeBackOldFile(time)) {
            batch->Add(tmpPath, target, named);
            return kNone;
        }
        if (!MakeHeldFile())
            return kWrite;
    }
    if (fd < 0) {
        errno = EBADF;
        return kWrite;
    }
    if (scratch) {
        // Written in place: only the time is given.
        Failure failure = GiveTime(fd, time) ? kNone : kTime;
        int saved = errno;
        if (::close(fd) != 0 && failure == kNone) {
            failure = kWrite;
            saved = errno;
        }
        fd = -1;
        errno = saved;
        return failure;
    }
    int saved = 0;
    Failure failure = Close(time, batch, saved);
    if (failure == kNone && batch != nullptr) {
        batch->Add(tmpPath, target, named);
        return kNone;
    }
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

TAtomicFile::Failure TAtomicFile::Close(std::int64_t time, TAtomicBatch* batch, int& saved)
{
    // The data must be on disk before the old file goes (a batch makes all
    // its files durable at once); the time is given before the file takes
    // the target's name, so a failure leaves the old target in place.
    Failure failure = kNone;
    if (batch == nullptr && ::fsync(fd) != 0)
        failure = kWrite;
    else if (!GiveMode(fd, target, writeBits, batch != nullptr ? batchNewFileMode : 0, KnownTargetState(batch),
                 batch != nullptr && madeWithMode ? makeMode : 0))
        failure = kMode;
    else if (!GiveTime(fd, time))
        failure = kTime;
    saved = errno;
    if (::close(fd) != 0 && failure == kNone) {
        failure = kWrite;
        saved = errno;
    }
    fd = -1;
    return failure;
}

TAtomicFile::Failure TAtomicFile::CommitInFolder(std::int64_t time, TAtomicBatch* batch)
{
    // Only the batch that made the folder can put the file in place.
    const bool ownFolder =
        batch != nullptr && batch == TAtomicBatch::Current() && TAtomicBatch::PendingFolderOf(target) != nullptr;
    if (held) {
        if (ownFolder && TakeBackOldFile(time)) {
            ReleasePendingFolder();
            batch->AddInFolder(tmpPath, target, named);
            return kNone;
        }
        // Made under its name in the folder, which waits for it meanwhile.
        const bool made = MakeHeldFile();
        if (!made) {
            const int saved = errno;
            ReleasePendingFolder();
            errno = saved;
            return kWrite;
        }
    }
    // Its folder waits for it no longer once it is closed.
    ReleasePendingFolder();
    if (fd < 0) {
        errno = EBADF;
        return kWrite;
    }
    int saved = 0;
    Failure failure = Close(time, batch, saved);
    if (failure == kNone && !ownFolder) {
        failure = kRename;
        saved = ENOENT;
    }
    if (failure != kNone) {
        ::unlink(tmpPath.c_str());
        errno = saved;
        return failure;
    }
    batch->AddInFolder(tmpPath, target, named);
    return kNone;
}

const struct stat* TAtomicFile::KnownTargetState(const TAtomicBatch* batch) const
{
    // A target missing at the open has a mode of 0 here: a file made under
    // its name since then takes the mode of a new file, as it would had it
    // come a moment after the batch's commit.
    return batch != nullptr ? &targetState : nullptr;
}

void TAtomicFile::Discard()
{
    ReleasePendingFolder();
    if (held) {
        held = false;
        heldText.clear();
    }
    reusable.clear();
    if (fd < 0)
        return;
    ::close(fd);
    fd = -1;
    if (!scratch)
        ::unlink(tmpPath.c_str());
}

bool TAtomicFile::Replace(const char* target, const void* data, std::size_t size, TAtomicBatch* batch)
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
    return file.Commit(0, batch) == kNone;
}

// ---- TAtomicBatch

TAtomicBatch::TAtomicBatch(std::size_t fileLimit) : outer(currentBatch), limit(fileLimit > 0 ? fileLimit : 1)
{
    if (outer == nullptr) {
        currentBatch = this;
        BeginThreadBatch();
    }
}

TAtomicBatch::TAtomicBatch(StandAlone, std::size_t fileLimit)
    : outer(nullptr), before(currentBatch), limit(fileLimit > 0 ? fileLimit : 1)
{
    if (before == nullptr)
        BeginThreadBatch();
    currentBatch = this;
}

TAtomicBatch::~TAtomicBatch()
{
    if (outer != nullptr)
        return;
    Commit();
    currentBatch = before;
}

TAtomicBatch* TAtomicBatch::Current()
{
    return currentBatch;
}

bool TAtomicBatch::KnowsFolder(const char* folder)
{
    return currentBatch != nullptr && folder != nullptr && currentBatch->knownFolders.count(folder) != 0;
}

void TAtomicBatch::NoteFolder(const char* folder)
{
    if (currentBatch != nullptr && folder != nullptr)
        currentBatch->knownFolders.insert(folder);
}

void TAtomicBatch::NoteMadeFolder(const char* folder)
{
    NoteFolder(folder);
    if (currentBatch != nullptr && folder != nullptr)
        currentBatch->Owner()->madeFolders.insert(folder);
}

bool TAtomicBatch::KnownMissing(const std::string& path)
{
    if (currentBatch == nullptr || path.empty() || path.back() == '/')
        return false;
    TAtomicBatch* owner = currentBatch->Owner();
    if (owner->byPath.count(path) != 0)
        return false;
    const std::string folder = SceFolderOf(path);
    Listing& listing = owner->listings[folder];
    if (!listing.read) {
        if (++listing.looks < kLooksBeforeListing)
            return false;
        DIR* names = ::opendir(folder.empty() ? "." : folder.c_str());
        if (names == nullptr) {
            listing.looks = std::numeric_limits<int>::min();  // not tried again
            return false;
        }
        while (const dirent* e = ::readdir(names))
            listing.names.emplace(e->d_name);
        ::closedir(names);
        listing.read = true;
    }
    const std::string name = path.substr(path.rfind('/') + 1);
    if (listing.names.count(name) != 0)
        return false;
    owner->keptMissing.insert(path);
    return true;
}

void TAtomicBatch::LookedAt(const std::string& path)
{
    if (currentBatch != nullptr)
        currentBatch->Owner()->keptMissing.erase(path);
}

bool TAtomicBatch::InMadeFolder(const std::string& path)
{
    if (currentBatch == nullptr)
        return false;
    const auto& made = currentBatch->Owner()->madeFolders;
    return !made.empty() && made.count(SceFolderOf(path)) != 0;
}

bool TAtomicBatch::MakeFolder(const std::string& folder)
{
    if (currentBatch == nullptr || folder.empty()) {
        errno = EINVAL;
        return false;
    }
    TAtomicBatch* owner = currentBatch->Owner();
    if (owner->pendingFolders.count(folder) != 0)
        return true;
    // A folder inside one that waits is made by its writer as it stands.
    const std::string parent = SceFolderOf(folder);
    if (owner->pendingFolders.count(parent) != 0) {
        errno = EXDEV;
        return false;
    }
    // A temporary folder that is there already may be another process's
    // (two processes of a run may make one folder): it is left alone, and
    // the folder is made as it stands. One that a writer which died left
    // goes when a run sets its tree up (`SceRemovePendingFolders`).
    const std::string temp = folder + kPendingMark;
    if (::mkdir(temp.c_str(), 0777) != 0)
        return false;
    owner->pendingFolders.emplace(folder, Pending{temp, 0});
    NoteMadeFolder(folder.c_str());
    return true;
}

const std::string* TAtomicBatch::PendingFolderOf(const std::string& path)
{
    if (currentBatch == nullptr)
        return nullptr;
    const auto& pending = currentBatch->Owner()->pendingFolders;
    if (pending.empty())
        return nullptr;
    const auto found = pending.find(SceFolderOf(path));
    return found != pending.end() ? &found->second.temp : nullptr;
}

void TAtomicBatch::HoldPendingFolder(const std::string& folder, int delta)
{
    if (currentBatch == nullptr)
        return;
    auto& pending = currentBatch->Owner()->pendingFolders;
    const auto found = pending.find(folder);
    if (found != pending.end())
        found->second.open += delta;
}

bool TAtomicBatch::IsPending(const char* path)
{
    return currentBatch != nullptr && path != nullptr && currentBatch->byPath.count(path) != 0;
}

void TAtomicBatch::Add(const std::string& tmpPath, const std::string& target, const std::string& named)
{
    Enter(Entry{tmpPath, target, named, false});
}

void TAtomicBatch::AddInFolder(const std::string& tmpPath, const std::string& target, const std::string& named)
{
    Enter(Entry{tmpPath, target, named, true});
}

void TAtomicBatch::Enter(Entry added)
{
    if (outer != nullptr) {
        outer->Enter(std::move(added));
        return;
    }
    const auto found = byPath.find(added.target);
    if (found != byPath.end()) {
        Entry& entry = pending[found->second];
        const std::size_t index = found->second;
        if (entry.inFolder && added.inFolder) {
            // The later file takes the earlier one's name in the folder,
            // which nobody sees yet.
            if (entry.tmpPath != added.tmpPath && ::rename(added.tmpPath.c_str(), entry.tmpPath.c_str()) != 0) {
                const int error = errno;
                ::unlink(added.tmpPath.c_str());
                failures.push_back(Failed{added.target, added.tmpPath, TAtomicFile::kRename, error});
            }
            return;
        }
        // The later file wins; the earlier one was never in place.
        if (entry.tmpPath != added.tmpPath)
            ::unlink(entry.tmpPath.c_str());
        Forget(entry);
        entry = std::move(added);
        byPath[entry.target] = index;
        byPath[entry.named] = index;
        return;
    }
    pending.push_back(std::move(added));
    byPath[pending.back().target] = pending.size() - 1;
    byPath[pending.back().named] = pending.size() - 1;
    if (pending.size() >= limit)
        Commit();
}

void TAtomicBatch::Forget(const Entry& entry)
{
    byPath.erase(entry.target);
    byPath.erase(entry.named);
}

void TAtomicBatch::Drop()
{
    if (outer != nullptr) {
        outer->Drop();
        return;
    }
    for (const Entry& entry : pending)
        ::unlink(entry.tmpPath.c_str());
    pending.clear();
    byPath.clear();
    // The folders made go with their files; one that a writer still holds
    // a file of waits for it.
    for (auto it = pendingFolders.begin(); it != pendingFolders.end();) {
        if (it->second.open > 0) {
            ++it;
            continue;
        }
        RemoveTree(it->second.temp);
        madeFolders.erase(it->first);
        knownFolders.erase(it->first);
        it = pendingFolders.erase(it);
    }
}

bool TAtomicBatch::FolderTakesFiles(const std::string& target)
{
    // A batch writes most of its files into a few folders: the one last
    // found to take them is not asked again.
    std::string folder = SceFolderOf(target);
    std::string& known = Owner()->writableFolder;
    if (!folder.empty() && folder == known)
        return true;
    if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    known = std::move(folder);
    return true;
}

bool TAtomicBatch::FolderKeepsModes(const std::string& target)
{
    const std::string folder = SceFolderOf(target);
    auto& known = Owner()->modeFolders;
    const auto found = known.find(folder);
    if (found != known.end())
        return found->second;
    // A default access list gives new files its own bits in place of the
    // umask's; a file system without access lists has none.
    auto keepsModes = [](const std::string& asked) {
        const ssize_t size = ::getxattr(asked.empty() ? "." : asked.c_str(), "system.posix_acl_default", nullptr, 0);
        return size < 0 && (errno == ENODATA || errno == ENOTSUP);
    };
    // A folder made by the batch has the default access list of its parent
    // (a new folder inherits it), which the parent answers for once: the
    // class folders of a web ask their common parent, not each itself.
    if (Owner()->pendingFolders.count(folder) != 0) {
        const std::string parent = SceFolderOf(folder);
        auto parentKnown = known.find(parent);
        if (parentKnown == known.end())
            parentKnown = known.emplace(parent, keepsModes(parent)).first;
        return parentKnown->second;
    }
    const bool keeps = keepsModes(folder);
    known.emplace(folder, keeps);
    return keeps;
}

void TAtomicBatch::KeepUnchangedFiles()
{
    Owner()->keepUnchanged = true;
}

bool TAtomicBatch::Unchanged(const Entry& entry)
{
    struct stat old;
    struct stat made;
    if (::lstat(entry.target.c_str(), &old) != 0 || !S_ISREG(old.st_mode) ||
        ::lstat(entry.tmpPath.c_str(), &made) != 0 || old.st_size != made.st_size || old.st_mode != made.st_mode ||
        old.st_uid != made.st_uid || old.st_gid != made.st_gid)
        return false;
    const int oldFd = ::open(entry.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (oldFd < 0)
        return false;
    const int madeFd = ::open(entry.tmpPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    bool same = madeFd >= 0;
    char a[16384];
    char b[sizeof a];
    for (off_t at = 0; same;) {
        const ssize_t got = ::pread(oldFd, a, sizeof a, at);
        if (got <= 0) {
            // The end of the old file must be the end of the new one.
            same = got == 0 && ::pread(madeFd, b, 1, at) == 0;
            break;
        }
        same =
            ::pread(madeFd, b, static_cast<size_t>(got), at) == got && std::memcmp(a, b, static_cast<size_t>(got)) == 0;
        at += got;
    }
    if (madeFd >= 0)
        ::close(madeFd);
    ::close(oldFd);
    return same;
}

std::vector<TAtomicBatch::Folder> TAtomicBatch::FileSystemsOf(const std::vector<std::string>& folders)
{
    // A stat(2) tells a folder's file system; the flush then opens one
    // folder of each (a batch of a web spans hundreds of folders, almost
    // always on one file system).
    std::vector<Folder> found;
    found.reserve(folders.size());
    for (const std::string& folder : folders) {
        struct stat st;
        if (::stat(folder.empty() ? "." : folder.c_str(), &st) == 0)
            found.push_back(Folder{&folder, st.st_dev});
        // A folder that is not there: its renames fail and say why.
    }
    return found;
}

bool TAtomicBatch::SyncFileSystems(const std::vector<Folder>& folders)
{
    // One syncfs(2) per file system writes every temporary file on it (and
    // their metadata) before any of them takes its target's name. A folder
    // that cannot be opened leaves its file system to the next one on it.
    std::unordered_set<dev_t> synced;
    for (const Folder& folder : folders) {
        if (synced.count(folder.device) != 0)
            continue;
        const int fd = ::open(folder.path->empty() ? "." : folder.path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;  // its renames fail and say why
        const bool ok = ::syncfs(fd) == 0;
        const int saved = errno;
        ::close(fd);
        if (!ok) {
            errno = saved;
            return false;
        }
        synced.insert(folder.device);
    }
    return true;
}

bool TAtomicBatch::PutFolderInPlace(const std::string& folder, const Pending& made, const std::vector<Entry>& files)
{
    if (::rename(made.temp.c_str(), folder.c_str()) == 0)
        return true;
    // Something took the folder's name meanwhile (another writer made the
    // folder): the files go into it one by one, and what is left goes.
    (void)::mkdir(folder.c_str(), 0777);  // when missing; a rename that still fails says why
    for (const Entry& entry : files) {
        if (::rename(entry.tmpPath.c_str(), entry.target.c_str()) != 0) {
            const int error = errno;
            ::unlink(entry.tmpPath.c_str());
            failures.push_back(Failed{entry.target, entry.tmpPath, TAtomicFile::kRename, error});
        }
    }
    RemoveTree(made.temp);
    return false;
}

bool TAtomicBatch::PutInPlace(const Entry& entry) const
{
    if (keptMissing.count(entry.target) != 0) {
        if (::renameat2(AT_FDCWD, entry.tmpPath.c_str(), AT_FDCWD, entry.target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // A file system that cannot refuse to replace renames as before.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
    }
    return ::rename(entry.tmpPath.c_str(), entry.target.c_str()) == 0;
}

bool TAtomicBatch::Commit()
{
    if (outer != nullptr)
        return true;
    // The names read of the folders: the renames below change them.
    struct Forget {
        TAtomicBatch* batch;
        ~Forget()
        {
            batch->listings.clear();
            batch->keptMissing.clear();
        }
    } forget{this};
    std::vector<Entry> all;
    all.swap(pending);
    byPath.clear();
    // The made folders whose files are all closed go in place now, each
    // with its files; a folder that a writer still holds a file of waits,
    // with the files it has, for the next commit.
    std::vector<Entry> files;
    std::unordered_map<std::string, std::vector<Entry>> inFolders;
    for (Entry& entry : all) {
        if (!entry.inFolder) {
            files.push_back(std::move(entry));
            continue;
        }
        std::string folder = SceFolderOf(entry.target);
        const auto made = pendingFolders.find(folder);
        if (made != pendingFolders.end() && made->second.open > 0) {
            pending.push_back(std::move(entry));
            const Entry& kept = pending.back();
            byPath[kept.target] = pending.size() - 1;
            byPath[kept.named] = pending.size() - 1;
        } else {
            inFolders[folder].push_back(std::move(entry));
        }
    }
    std::vector<std::pair<std::string, Pending>> ready;
    for (auto it = pendingFolders.begin(); it != pendingFolders.end();) {
        if (it->second.open > 0) {
            ++it;
            continue;
        }
        ready.emplace_back(it->first, std::move(it->second));
        it = pendingFolders.erase(it);
    }
    madeFolders.clear();  // their files are about to be in place
    for (const auto& waiting : pendingFolders)
        madeFolders.insert(waiting.first);
    if (keepUnchanged) {
        std::vector<Entry> changed;
        for (Entry& entry : files) {
            if (Unchanged(entry))
                ::unlink(entry.tmpPath.c_str());
            else
                changed.push_back(std::move(entry));
        }
        files.swap(changed);
    }
    if (files.empty() && ready.empty())
        return failures.empty();
    // The folders whose names change: those of the files, and those that
    // hold the made folders.
    std::vector<std::string> folders;
    std::unordered_set<std::string> seen;
    for (const Entry& entry : files) {
        std::string folder = SceFolderOf(entry.target);
        if (seen.insert(folder).second)
            folders.push_back(std::move(folder));
    }
    for (const auto& made : ready) {
        std::string parent = SceFolderOf(made.first);
        if (seen.insert(parent).second)
            folders.push_back(std::move(parent));
    }
    // The file systems stay those of the folders through the renames.
    const std::vector<Folder> fileSystems = skipSync ? std::vector<Folder>() : FileSystemsOf(folders);
    if (!skipSync && !SyncFileSystems(fileSystems)) {
        const int error = errno;
        for (const Entry& entry : files) {
            ::unlink(entry.tmpPath.c_str());
            failures.push_back(Failed{entry.target, entry.tmpPath, TAtomicFile::kWrite, error});
        }
        for (const auto& made : ready) {
            for (const Entry& entry : inFolders[made.first])
                failures.push_back(Failed{entry.target, entry.tmpPath, TAtomicFile::kWrite, error});
            RemoveTree(made.second.temp);
            knownFolders.erase(made.first);
        }
        return false;
    }
    for (const auto& made : ready) {
        if (!PutFolderInPlace(made.first, made.second, inFolders[made.first]) && seen.insert(made.first).second)
            folders.push_back(made.first);
    }
    for (const Entry& entry : files) {
        if (!PutInPlace(entry)) {
            const int error = errno;
            ::unlink(entry.tmpPath.c_str());
            failures.push_back(Failed{entry.target, entry.tmpPath, TAtomicFile::kRename, error});
        }
    }
    // The renames are durable once their folders are: a flush per folder
    // costs a journal commit each, so many folders are flushed at once.
    if (renamesFlushedLater || skipSync) {
        // A later commit's flush makes them durable, or nothing needs to.
    } else if (folders.size() > kFolderFlushLimit) {
        const int saved = errno;
        (void)SyncFileSystems(fileSystems);  // best effort, as a folder's flush is
        errno = saved;
    } else {
        for (const std::string& folder : folders)
            SceSyncFolder(folder);
    }
    return failures.empty();
}

// ---- TFlushAhead

TFlushAhead::TFlushAhead(const std::string& folder)
    : fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{}

TFlushAhead::~TFlushAhead()
{
    if (flusher.joinable())
        flusher.join();
    if (fd >= 0)
        ::close(fd);
}

void TFlushAhead::Nudge()
{
    if (fd < 0 || busy.load())
        return;
    if (flusher.joinable())
        flusher.join();
    busy = true;
    try {
        flusher = std::thread([this] {
            (void)::syncfs(fd);
            busy = false;
        });
    } catch (const std::system_error&) {
        busy = false;  // no thread: the commits flush it all themselves
    }
}
