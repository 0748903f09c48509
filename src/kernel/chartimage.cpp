#include "kernel/chartimage.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Creates a new file beside `path` under a name of its own, with the mode
// that a plain create would give (0666 less the umask). Returns the
// descriptor or -1; `name` receives the name used.
int CreateSibling(const std::string& path, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(getpid()), counter.fetch_add(1));
        name = path + suffix;
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Encodes the image with gd's GIF writer and writes it to `file`. gd marks
// an image without a transparent colour as "GIF87a"; charts are stored as
// "GIF89a" throughout, and since GIF89a only adds to the 87a stream, raising
// the version is all it takes. Encoding in memory also tells us when gd
// failed, which its file writer does not.
bool WriteImage(gdImagePtr image, FILE* file)
{
    int size = 0;
    auto* data = static_cast<unsigned char*>(gdImageGifPtr(image, &size));
    if (data == nullptr) {
        return false;
    }
    if (size >= 6 && std::memcmp(data, "GIF87a", 6) == 0) {
        std::memcpy(data + 3, "89a", 3);
    }
    const bool ok =
        size > 0 && std::fwrite(data, 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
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
    std::string temporary;
    const int fd = CreateSibling(path, temporary);
    if (fd < 0) {
        return 0;
    }
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(temporary.c_str());
        return 0;
    }
    bool ok = WriteImage(image, file);
    ok = std::fflush(file) == 0 && !std::ferror(file) && ok;
    ok = (std::fclose(file) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), path) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return 0;
    }
    return 1;
}
