/*
 * Wraps POSIX file calls so that short transfers, signals and special files are dealt with in one
 * place. Both writers share WriteLoop, and the reader gets its descriptor from SceOpenRegularFile
 * and closes it itself. Where cleanup follows an error, errno is saved first, as the cleanup may
 * overwrite it.
 */
#include "platform/fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>

#include <unistd.h>

namespace {

// Writes all `size` bytes through `put(bytes, count, done)`, which writes up
// to `count` bytes from `bytes`, `done` bytes having been written before;
// retried on EINTR. False with errno.
template <class Put> bool WriteLoop(const void* data, std::size_t size, Put put)
{
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t written = put(bytes + done, size - done, done);
        if (written < 0 && errno == EINTR)
            continue;
        // A put of 0 bytes sets no errno and could repeat forever, so it is reported as EIO.
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        // A short write goes on behind what was written: of 10 bytes at offset 100 with 4 done,
        // SceWriteAllAt next puts 6 at 104.
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool SceWriteAll(int fd, const void* data, std::size_t size)
{
    return WriteLoop(
        data, size, [fd](const char* bytes, std::size_t count, std::size_t) { return ::write(fd, bytes, count); });
}

bool SceWriteAllAt(int fd, const void* data, std::size_t size, off_t offset)
{
    return WriteLoop(data, size, [fd, offset](const char* bytes, std::size_t count, std::size_t done) {
        return ::pwrite(fd, bytes, count, offset + static_cast<off_t>(done));
    });
}

bool SceSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SceSameFile(const char* a, const char* b)
{
    struct stat sa, sb;
    return a && b && *a && *b && stat(a, &sa) == 0 && stat(b, &sb) == 0 && SceSameFile(sa, sb);
}

int SceOpenRegularFile(const char* name)
{
    // O_NONBLOCK: the open of a FIFO returns at once instead of waiting.
    int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    int failure = 0;
    // The type is checked on the open descriptor, so it is that of the file really opened;
    // O_NONBLOCK is then cleared for the caller's reads.
    if (::fstat(fd, &st) != 0)
        failure = errno;
    else if (!S_ISREG(st.st_mode))
        failure = EINVAL;
    else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        failure = errno;
    if (failure == 0)
        return fd;
    ::close(fd);
    errno = failure;
    return -1;
}

bool SceReadRegularFile(const char* name, std::string& text, std::size_t limit)
{
    const int fd = SceOpenRegularFile(name);
    if (fd < 0)
        return false;
    text.clear();
    char chunk[8192];
    ssize_t n = 0;
    while (text.size() <= limit) {
        // Asks for up to one byte beyond the limit: with limit 10, an 11-byte file fills text to
        // 11 and gives EFBIG, while a 10-byte one passes.
        const std::size_t want = std::min(sizeof chunk, limit + 1 - text.size());
        n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    const int failure = n < 0 ? errno : text.size() > limit ? EFBIG : 0;
    ::close(fd);
    errno = failure;
    return failure == 0;
}

bool SceRenameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st;
    if (::lstat(from, &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // Fails with EEXIST when the target exists, which keeps the no-replace rule. The file has both
    // names until the old one is removed; if that fails, the new one is taken back.
    if (::link(from, to) != 0)
        return false;
    if (::unlink(from) == 0)
        return true;
    const int failure = errno;
    ::unlink(to);
    errno = failure;
    return false;
}
