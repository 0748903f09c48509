// The reader of version blocks: the input is a whole file, read as an ELF
// file with a version section (platform/version.h) through TVersionInfo,
// and, when it fits, queried as a block directly.
//
// Promises: the reader never reads outside the file or the block, whatever
// their lengths say (the sanitizers hold it to that). Points the seeds
// reach: a file opened with its version block, a block queried.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/versioninfo.h"
#include "platform/version.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint opened("a file opens with its version block");
TFuzzPoint queried("a block is queried");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char name[] = "/tmp/zrvn-versioninfo-fuzz-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return 0;
    if (write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(name);
        return 0;
    }
    close(fd);
    {
        TVersionInfo info;
        if (info.Open(name)) {
            opened.Reach();
            info.GetFixedVersionInfo();
            info.GetFileVersionString();
            info.GetString("Company Name");
            info.GetString("FileVersion");
        }
    }
    unlink(name);
    // A block trusts its own length: query only what is as long as it says.
    if (size >= 4 && static_cast<std::size_t>(data[0] | data[1] << 8) <= size) {
        std::vector<std::uint8_t> block(data, data + size);
        void* value = nullptr;
        unsigned length = 0;
        for (const char* path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904E4\\FileVersion"})
            platform::VerQueryValue(block.data(), path, &value, &length);
        queried.Reach();
    }
    return 0;
}
