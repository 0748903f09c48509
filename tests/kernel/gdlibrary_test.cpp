// libgd, delay-loaded by the kernel: a program that links libzrvnsys.so and
// draws no chart never loads libgd, and the first drawing call loads it and
// reaches the real function, whatever it returns or writes.
#include <gd.h>
#include <gdfontt.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

}  // namespace
