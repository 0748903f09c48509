// A GIF file as an independent decoder (giflib) reads it: size, palette,
// transparent colour and the palette index of every pixel. Tests of the
// chart images check what was drawn through it rather than through the
// library that drew it. giflib is loaded at run time, so that a test needs
// no link flags of its own (scripts/setup.sh installs it).
//
//     TGifPicture gif;
//     std::string why;
//     ASSERT_TRUE(ReadGifFile(path, gif, why)) << why;
//     EXPECT_EQ(gif.Rgb(gif.At(0, 0)), (TGifPicture::TRgb{0, 127, 127}));
#pragma once

#include <array>
#include <string>
#include <vector>

struct TGifPicture {
    using TRgb = std::array<int, 3>;

    int width = 0;
    int height = 0;
    int transparent = -1;       // the transparent palette index, -1 for none
    std::vector<TRgb> palette;  // the colour table of the first image
    std::vector<int> pixels;    // palette indices, row by row

    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    TRgb Rgb(int index) const { return palette[static_cast<std::size_t>(index)]; }
    // The highest palette index that a pixel uses.
    int HighestIndex() const;
};

// Decodes the first image of the file; false with the reason in `why`.
bool ReadGifFile(const std::string& path, TGifPicture& picture, std::string& why);
