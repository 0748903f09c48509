#include "kernel/chartimage.h"

#include <cstring>

#include "platform/atomicfile.h"

namespace {

// Encodes the image with gd's GIF writer. gd marks an image without a
// transparent colour as "GIF87a"; charts are stored as "GIF89a" throughout,
// and since GIF89a only adds to the 87a stream, raising the version is all it
// takes. Encoding in memory also tells us when gd failed, which its file
// writer does not.
bool WriteImage(gdImagePtr image, const char* path)
{
    int size = 0;
    auto* data = static_cast<unsigned char*>(gdImageGifPtr(image, &size));
    if (data == nullptr) {
        return false;
    }
    if (size >= 6 && std::memcmp(data, "GIF87a", 6) == 0) {
        std::memcpy(data + 3, "89a", 3);
    }
    // Named beside its target, as every generated file is, and handed to the
    // thread's batch when one is open.
    TAtomicFile file;
    const bool ok = size > 0 && file.Open(path, &SceTmpNameBeside) &&
                    file.Write(data, static_cast<std::size_t>(size)) &&
                    file.Commit(0, TAtomicBatch::Current()) == TAtomicFile::kNone;
    gdFree(data);
    return ok;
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
    return WriteImage(image, path) ? 1 : 0;
}
