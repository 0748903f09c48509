#include "kernel/chartimage.h"

#include <cstring>

#include "platform/atomicfile.h"

namespace {

// Encodes the image with gd's GIF writer. gd marks an image without a
// transparent colour as "GIF87a"; charts are stored as "GIF89a" throughout,
// and since GIF89a only adds to the 87a stream, raising the version is all it
// takes. Encoding in memory also tells us when gd failed, which its file
// writer does not.
bool EncodeImage(gdImagePtr image, std::string& bytes)
{
    int size = 0;
    auto* data = static_cast<unsigned char*>(gdImageGifPtr(image, &size));
    if (data == nullptr) {
        return false;
    }
    if (size >= 6 && std::memcmp(data, "GIF87a", 6) == 0) {
        std::memcpy(data + 3, "89a", 3);
    }
    bytes.assign(reinterpret_cast<const char*>(data), size > 0 ? static_cast<std::size_t>(size) : 0);
    gdFree(data);
    return size > 0;
}

// Named beside its target, as every generated file is, and handed to the
// thread's batch when one is open.
bool WriteBytes(const char* path, const std::string& bytes)
{
    TAtomicFile file;
    return !bytes.empty() && file.Open(path, &SceTmpNameBeside) && file.Write(bytes.data(), bytes.size()) &&
           file.Commit(0, TAtomicBatch::Current()) == TAtomicFile::kNone;
}

}  // namespace

TChartImage::~TChartImage()
{
    if (image != nullptr) {
        gdImageDestroy(image);
    }
}

int TChartImage::WriteGif(const char* path)
{
    // Without an image the GIF writer would dereference null; nothing is
    // written and an existing file stays.
    if (image == nullptr || path == nullptr || path[0] == '\0') {
        return 0;
    }
    std::string bytes;
    return EncodeImage(image, bytes) && WriteBytes(path, bytes) ? 1 : 0;
}

int TChartImage::EncodeGif(std::string& bytes) const
{
    bytes.clear();
    return image != nullptr && EncodeImage(image, bytes) ? 1 : 0;
}

int TChartImage::WriteGifBytes(const char* path, const std::string& bytes)
{
    if (path == nullptr || path[0] == '\0') {
        return 0;
    }
    return WriteBytes(path, bytes) ? 1 : 0;
}
