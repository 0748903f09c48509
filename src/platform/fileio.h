// Whole writes to a descriptor.
//
// write(2) may store fewer bytes than asked and may be interrupted by a
// signal; every writer of the suite goes through these loops so that a short
// write is never taken for the whole. Failures are told by the result and
// errno.
#pragma once

#include <cstddef>
#include <sys/types.h>

// Writes all `size` bytes at the descriptor's position. False with errno.
bool SceWriteAll(int fd, const void* data, std::size_t size);
// Writes all `size` bytes at `offset` without moving the position.
bool SceWriteAllAt(int fd, const void* data, std::size_t size, off_t offset);
