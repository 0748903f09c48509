// libgd, delay-loaded by the kernel: a program that links libzrvnsys.so and
// draws no chart never loads libgd, and the first drawing call loads it and
// reaches the real function, whatever it returns or writes.
#include <gd.h>
#include <gdfontt.h>
#include <link.h>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/gdlibrary.h"

namespace {

int FindGd(dl_phdr_info* info, size_t, void* found)
{
    const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    if (name.find("/libgd.so") != std::string::npos)
        *static_cast<bool*>(found) = true;
    return 0;
}

bool GdLoaded()
{
    bool found = false;
    dl_iterate_phdr(FindGd, &found);
    return found;
}

TEST(GdLibrary, LoadedByTheFirstDrawingCallAndForwarded)
{
    // This program calls only the functions the kernel forwards, so nothing
    // but the kernel could load libgd.
    ASSERT_FALSE(GdLoaded()) << "libgd is loaded with libzrvnsys.so";
    gdImagePtr image = gdImageCreate(5, 3);
    ASSERT_NE(nullptr, image);
    EXPECT_TRUE(GdLoaded());
    EXPECT_EQ(5, gdImageSX(image));
    EXPECT_EQ(3, gdImageSY(image));

    EXPECT_EQ(0, gdImageColorAllocate(image, 255, 255, 255));
    const int red = gdImageColorAllocate(image, 200, 0, 0);
    EXPECT_EQ(1, red);
    gdImageLine(image, 0, 1, 4, 1, red);
    EXPECT_EQ(red, gdImagePalettePixel(image, 3, 1));
    EXPECT_EQ(0, gdImagePalettePixel(image, 3, 0));
    gdImageFilledRectangle(image, 0, 2, 1, 2, red);
    EXPECT_EQ(red, gdImagePalettePixel(image, 1, 2));
    gdImageColorTransparent(image, 0);
    EXPECT_EQ(0, gdImageGetTransparent(image));

    const gdFontPtr font = gdFontGetTiny();
    ASSERT_NE(nullptr, font);
    EXPECT_GT(font->w, 0);

    int size = 0;
    void* gif = gdImageGifPtr(image, &size);
    ASSERT_NE(nullptr, gif);
    ASSERT_GT(size, 6);
    EXPECT_EQ(0, std::memcmp(gif, "GIF89a", 6));
    gdFree(gif);
    gdImageDestroy(image);
}

// A load started ahead runs on a thread of its own, and a fork waits for it
// to end: the child starts with libgd loaded (and the loader free), and
// draws at once. Run in a child of its own, so that this process keeps
// libgd unloaded for the test above.
TEST(GdLibrary, APreloadEndsBeforeTheNextForkAndTheChildDraws)
{
    const pid_t runner = fork();
    ASSERT_GE(runner, 0);
    if (runner == 0) {
        GdPreload();
        GdPreload();  // once per process
        const pid_t child = fork();
        if (child == 0) {
            const bool loaded = GdLoaded();
            gdImagePtr image = gdImageCreate(2, 2);
            _exit(loaded && image != nullptr && gdImageSX(image) == 2 ? 0 : 1);
        }
        int status = 0;
        const bool ended = child > 0 && waitpid(child, &status, 0) == child;
        _exit(ended && WIFEXITED(status) ? WEXITSTATUS(status) : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(runner, &status, 0), runner);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
