/*
 * Maps the open mark, the gate and the row locks onto one-byte fcntl locks of a single descriptor,
 * and keeps a short text in the same file. Locking and unlocking go through SetLock, asking
 * through OthersHoldByte; without a successful Open, locks are refused and questions answer that
 * the byte is held. RowOffset turns a row into the offset that the caller passes to TryLock,
 * OthersHold and Unlock.
 */
#include "platform/dao/rowlocks.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::uint64_t Mix(std::uint64_t x)
{
    // splitmix64's finaliser: every input bit reaches every output bit.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

std::string CdbLockFile::PathFor(const std::string& database)
{
    return database + ".locks";
}

bool CdbLockFile::Open(const std::string& database, bool create, unsigned mode)
{
    // A handle that is already open gives up its old file, and its locks with it, before the new
    // one is tried.
    Close();
    const std::string path = PathFor(database);
    const int flags = O_RDWR | O_CLOEXEC | O_NOCTTY;
    if (create) {
        // O_EXCL tells the creator from a later opener: only the handle that made the file sets
        // its permissions, and EEXIST falls through to the plain open below.
        do
            fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            // The umask would narrow the mode of open(); the database's is wanted.
            fchmod(fd, mode & 0666);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    do
        fd = open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    return fd >= 0;
}

void CdbLockFile::Close()
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

bool CdbLockFile::SetLock(std::int64_t offset, short type, bool wait)
{
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    lock.l_pid = 0;  // required by open-file-description locks
    for (;;) {
        // A signal restarts the call, so a waiting lock is not given up on EINTR; another error, a
        // conflict included, answers false.
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool CdbLockFile::TryMark(bool exclusive)
{
    return SetLock(0, exclusive ? F_WRLCK : F_RDLCK, false);
}

bool CdbLockFile::OthersHoldByte(std::int64_t offset) const
{
    if (fd < 0)
        return true;
    struct flock probe = {};
    // Probing for a write lock finds shared holders as well, since it conflicts with both kinds.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = offset;
    probe.l_len = 1;
    probe.l_pid = 0;
    // Locks of this handle's own description never conflict with the probe.
    if (fcntl(fd, F_OFD_GETLK, &probe) != 0)
        return true;
    return probe.l_type != F_UNLCK;
}

bool CdbLockFile::OthersMarked() const
{
    return OthersHoldByte(0);
}

bool CdbLockFile::EnterGate(bool exclusive)
{
    return SetLock(1, exclusive ? F_WRLCK : F_RDLCK, true);
}

void CdbLockFile::LeaveGate()
{
    SetLock(1, F_UNLCK, false);
}

std::string CdbLockFile::ReadNote() const
{
    if (fd < 0)
        return "";
    char buffer[kNoteSize];
    ssize_t got;
    do
        got = pread(fd, buffer, sizeof buffer, 0);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return "";
    // The note ends at its first NUL: one written over a longer one leaves
    // nothing of it.
    const char* end = static_cast<const char*>(memchr(buffer, '\0', static_cast<size_t>(got)));
    return std::string(buffer, end != nullptr ? static_cast<size_t>(end - buffer) : static_cast<size_t>(got));
}

bool CdbLockFile::WriteNote(const std::string& note)
{
    // The longest note is 511 bytes, as its NUL must fit in kNoteSize too; an inner NUL would cut
    // it short for ReadNote.
    if (fd < 0 || note.size() >= kNoteSize || note.find('\0') != std::string::npos)
        return false;
    char buffer[kNoteSize] = {};
    memcpy(buffer, note.data(), note.size());
    ssize_t put;
    do
        put = pwrite(fd, buffer, note.size() + 1, 0);
    while (put < 0 && errno == EINTR);
    return put == static_cast<ssize_t>(note.size() + 1);
}

std::int64_t CdbLockFile::RowOffset(const std::string& table, std::uint32_t key1, std::uint32_t key2)
{
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the table name
    for (unsigned char c : table)
        h = (h ^ c) * 0x100000001B3ull;
    std::uint64_t key = (static_cast<std::uint64_t>(key1) << 32) | key2;
    // Masking to 62 bits keeps the offset positive as a signed number. Results 0 and 1 become 2
    // and 3, off the mark and the gate.
    std::uint64_t offset = Mix(Mix(h) ^ key) & ((1ull << 62) - 1);
    return static_cast<std::int64_t>(offset < 2 ? offset + 2 : offset);
}

bool CdbLockFile::TryLock(std::int64_t offset)
{
    return SetLock(offset, F_WRLCK, false);
}

bool CdbLockFile::OthersHold(std::int64_t offset) const
{
    return OthersHoldByte(offset);
}

void CdbLockFile::Unlock(std::int64_t offset)
{
    SetLock(offset, F_UNLCK, false);
}
