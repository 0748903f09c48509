#include "platform/filecache.h"

#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/fileio.h"

namespace {

// A change less recent than this is older than any clock tick of a file
// system's times.
constexpr long long kSettledNanoseconds = 1000LL * 1000 * 1000;

struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};

    bool operator==(const FileState& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileState StateOf(const struct stat& st)
{
    FileState state;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modified = st.st_mtim;
    state.changed = st.st_ctim;
    return state;
}

long long Nanoseconds(const struct timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1000 * 1000 * 1000 + t.tv_nsec;
}

struct Kept {
    bool missing = false;         // found missing during a run
    bool trusted = false;         // the file had settled before it was read
    unsigned long checkedIn = 0;  // the run in which its state was last seen, 0: none
    FileState state;
    std::shared_ptr<const std::string> text;
};

std::mutex lock;
std::map<std::string, Kept> kept;
int openRuns = 0;
// The number of the current run (outermost runs are counted from 1); a text
// whose state was seen in this run is not looked at again until it ends.
unsigned long runNumber = 0;

// Reads the whole file at `fd` and its state as it was read.
std::shared_ptr<const std::string> ReadAll(int fd, struct stat& st)
{
    if (::fstat(fd, &st) != 0)
        return nullptr;
    auto text = std::make_shared<std::string>();
    text->reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return nullptr;
        if (n == 0)
            return text;
        text->append(chunk, static_cast<std::size_t>(n));
    }
}

// Reads `path` into `entry`; false with errno.
bool Load(const char* path, Kept& entry)
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int fd = SceOpenRegularFile(path);
    if (fd < 0)
        return false;
    struct stat st;
    auto text = ReadAll(fd, st);
    const int saved = errno;
    ::close(fd);
    if (!text) {
        errno = saved;
        return false;
    }
    entry.missing = false;
    entry.state = StateOf(st);
    // A write after this read moves the modification time past a settled
    // one, whatever the clock's grain.
    entry.trusted = Nanoseconds(now) - Nanoseconds(st.st_mtim) >= kSettledNanoseconds;
    entry.text = std::move(text);
    return true;
}

}  // namespace

std::shared_ptr<const std::string> SceCachedFileText(const char* path)
{
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(lock);
    auto found = kept.find(path);
    if (found != kept.end()) {
        Kept& entry = found->second;
        if (entry.missing) {
            errno = ENOENT;
            return nullptr;
        }
        if (entry.trusted && openRuns > 0 && entry.checkedIn == runNumber)
            return entry.text;
        struct stat st;
        if (entry.trusted && ::stat(path, &st) == 0 && StateOf(st) == entry.state) {
            entry.checkedIn = openRuns > 0 ? runNumber : 0;
            return entry.text;
        }
    }
    Kept entry;
    if (!Load(path, entry)) {
        const int error = errno;
        if (error == ENOENT && openRuns > 0) {
            entry.missing = true;
            kept[path] = entry;
        } else {
            kept.erase(path);
        }
        errno = error;
        return nullptr;
    }
    auto text = entry.text;
    entry.checkedIn = openRuns > 0 ? runNumber : 0;
    kept[path] = std::move(entry);
    return text;
}

void SceForgetCachedFile(const char* path)
{
    if (path == nullptr)
        return;
    std::lock_guard<std::mutex> hold(lock);
    kept.erase(path);
}

unsigned long SceReadOnceRunNumber()
{
    std::lock_guard<std::mutex> hold(lock);
    return openRuns > 0 ? runNumber : 0;
}

TReadOnceRun::TReadOnceRun()
{
    std::lock_guard<std::mutex> hold(lock);
    if (openRuns++ == 0)
        ++runNumber;
}

TReadOnceRun::~TReadOnceRun()
{
    std::lock_guard<std::mutex> hold(lock);
    if (--openRuns > 0)
        return;
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->second.missing)
            it = kept.erase(it);
        else
            ++it;
    }
}
