// The image and its encoding. Writing it into a file is in chartfile.cpp:
// a program that only encodes (the chart helper) links no file writer.
#include "kernel/chartimage.h"

#include <cstring>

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

}  // namespace

TChartImage::~TChartImage()
{
    if (image != nullptr) {
        gdImageDestroy(image);
    }
}

int TChartImage::EncodeGif(std::string& bytes) const
{
    bytes.clear();
    return image != nullptr && EncodeImage(image, bytes) ? 1 : 0;
}
