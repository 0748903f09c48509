// Reading a file's version block (platform/versionblock.h) from its ELF
// section, without loading the file, and querying it as the Windows version
// service does.
//
// A file that is not a readable ELF file, or has no version section, has no
// version information. A path of `VerQueryValue` is "\" for the fixed
// information, "\VarFileInfo\Translation" for the translation table and
// "\StringFileInfo\<language and code page>\<name>" for a string; keys
// compare case-insensitively.
#pragma once

#include <cstdint>

namespace platform {

// The size of the file's version block, 0 when it has none; `*handle` is set
// to 0 (a value that GetFileVersionInfo takes back).
std::uint32_t GetFileVersionInfoSize(const char* file, std::uint32_t* handle);
// Reads the block into `data` (at most `size` bytes); 0 when the file has
// none or cannot be read.
int GetFileVersionInfo(const char* file, std::uint32_t handle, std::uint32_t size, void* data);
// Finds the value of `path` in `block`: its address in `*value` and its
// length in `*length` (bytes for binary values, characters with the
// terminator for strings); 0 when the path is not in the block or the block
// is malformed.
int VerQueryValue(const void* block, const char* path, void** value, unsigned* length);

}  // namespace platform
