// A chart image written as a GIF file (kernel/chartimage.h).
#include <string>

#include "kernel/chartimage.h"
#include "platform/atomicfile.h"

namespace {

// Named beside its target, as every generated file is, and handed to the
// thread's batch when one is open.
bool WriteBytes(const char* path, const std::string& bytes)
{
    TAtomicFile file;
    return !bytes.empty() && file.Open(path, &SceTmpNameBeside) && file.Write(bytes.data(), bytes.size()) &&
           file.Commit(0, TAtomicBatch::Current()) == TAtomicFile::kNone;
}

}  // namespace

int TChartImage::WriteGif(const char* path)
{
    // Without an image the GIF writer would dereference null; nothing is
    // written and an existing file stays.
    if (image == nullptr || path == nullptr || path[0] == '\0') {
        return 0;
    }
    std::string bytes;
    return EncodeGif(bytes) && WriteBytes(path, bytes) ? 1 : 0;
}

int TChartImage::WriteGifBytes(const char* path, const std::string& bytes)
{
    if (path == nullptr || path[0] == '\0') {
        return 0;
    }
    return WriteBytes(path, bytes) ? 1 : 0;
}
