// Whole writes to a descriptor, the one test of "the same file", the one
// way to open a file that must be a regular file for reading, and the one
// rename that never replaces its target.
//
// write(2) may store fewer bytes than asked and may be interrupted by a
// signal; every writer of the suite goes through these loops so that a short
// write is never taken for the whole. Failures are told by the result and
// errno.
//
// A reader of a file named from outside (a template include, a profile, a
// command file) opens it through `SceOpenRegularFile`: a FIFO would block
// the open until a writer comes, a device such as /dev/zero reads without
// end.
//
// Two names are the same file when they reach one device and inode, through
// symbolic links, hard links or linked folders alike: a copy onto itself, an
// include of the file being read and a stale temporary file are told by this.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Writes all `size` bytes at the descriptor's position. False with errno.
bool SceWriteAll(int fd, const void* data, std::size_t size);
// Writes all `size` bytes at `offset` without moving the position.
bool SceWriteAllAt(int fd, const void* data, std::size_t size, off_t offset);

// True when the two states describe one file (device and inode).
bool SceSameFile(const struct stat& a, const struct stat& b);
// True when both names reach one file; false when either is null or empty or
// cannot be examined.
bool SceSameFile(const char* a, const char* b);

// Opens `name` for reading when it is a regular file (symbolic links are
// followed); anything else (a folder, a FIFO, a device, a socket) is refused
// at once with errno EINVAL, without waiting for a writer. The descriptor
// blocks as usual and is not inherited by child processes. -1 with errno.
int SceOpenRegularFile(const char* name);

// Reads the whole regular file `name` (opened as above) into `text` when it
// holds at most `limit` bytes. A longer file is refused with errno EFBIG
// after reading one byte past the limit, so that no file named from outside
// costs more than the limit. False with errno; `text` is then unspecified.
bool SceReadRegularFile(const char* name, std::string& text, std::size_t limit);

// Gives the file `from` the name `to` unless `to` exists (EEXIST), in one
// step (renameat2 with RENAME_NOREPLACE; where the file system lacks that
// flag, a hard link that cannot replace a file either, then the old name
// removed). Folders need the flag. False with errno.
bool SceRenameNoReplace(const char* from, const char* to);
