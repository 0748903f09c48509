// The class composer program zrvnedit (application id 0): the application
// object of edit/composerapp.h and the program's own resources, which the
// user-interface library does not hold: the application title (string
// AFX_IDS_APP_TITLE) and the first splash pictures 800 and 801,
// shown before the system and its libraries are loaded.
#include <array>
#include <cstdint>

#include "edit/composerapp.h"
#include "kernel/uiimages.h"
#include "platform/icon.h"
#include "platform/resmodule.h"
#include "platform/restables.h"
#include "platform/uiids.h"
#include "ui/winapp.h"

namespace {

const TResStringEntry kStrings[] = {
    {AFX_IDS_APP_TITLE, "Zorvane Class Composer"},
    {0, nullptr},
};

// The splash pictures: a blue plate with a lighter frame and a white band
// across, drawn at compile time as a bottom-up device-independent bitmap.
// 800 has 16 colours at 4 bits a pixel, 801 a run of blues at 8 bits.
constexpr int kSplashWidth = 320;
constexpr int kSplashHeight = 120;
constexpr std::uint32_t kSplashColours[16] = {0x1E3C78, 0x3A6FD8, 0xFFFFFF, 0x9FB8EC, 0x000000, 0x000000, 0x000000,
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000};
constexpr std::array<std::uint32_t, 256> BluePalette()
{
    std::array<std::uint32_t, 256> colours{};
    for (int i = 0; i < 256; ++i)
        colours[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(0x10 + i / 4) << 16 | static_cast<std::uint32_t>(0x30 + i / 3) << 8 | 0xC0u;
    colours[255] = 0xFFFFFF;
    return colours;
}
constexpr auto kSplashPalette = BluePalette();

// The colour index of (x, y), top row 0: the frame, the band, the plate.
constexpr int SplashIndex(int x, int y, int plate, int frame, int band)
{
    if (x < 4 || y < 4 || x >= kSplashWidth - 4 || y >= kSplashHeight - 4)
        return frame;
    if (y >= kSplashHeight / 2 - 6 && y < kSplashHeight / 2 + 6)
        return band;
    return plate < 0 ? (x * 200) / kSplashWidth : plate;
}

constexpr std::array<std::uint8_t, kSplashWidth / 2 * kSplashHeight> DrawSplash16()
{
    std::array<std::uint8_t, kSplashWidth / 2 * kSplashHeight> bits{};
    for (int y = 0; y < kSplashHeight; ++y)
        for (int x = 0; x < kSplashWidth; ++x) {
            auto index = static_cast<std::uint8_t>(SplashIndex(x, y, 1, 3, 2));
            std::size_t at = static_cast<std::size_t>((kSplashHeight - 1 - y) * (kSplashWidth / 2) + x / 2);
            bits[at] = static_cast<std::uint8_t>(bits[at] | (x % 2 == 0 ? index << 4 : index));
        }
    return bits;
}

constexpr std::array<std::uint8_t, kSplashWidth * kSplashHeight> DrawSplash256()
{
    std::array<std::uint8_t, kSplashWidth * kSplashHeight> bits{};
    for (int y = 0; y < kSplashHeight; ++y)
        for (int x = 0; x < kSplashWidth; ++x)
            bits[static_cast<std::size_t>((kSplashHeight - 1 - y) * kSplashWidth + x)] =
                static_cast<std::uint8_t>(SplashIndex(x, y, -1, 220, 255));
    return bits;
}

constexpr auto kSplash16 = DrawSplash16();
constexpr auto kSplash256 = DrawSplash256();

const TResBitmap kBitmaps[] = {
    {TClassComposerApp::IdbSplash, kSplashWidth, kSplashHeight, 4, 16, kSplashColours, kSplash16.data()},
    {TClassComposerApp::IdbSplashColours, kSplashWidth, kSplashHeight, 8, 256, kSplashPalette.data(),
        kSplash256.data()},
    {0, 0, 0, 0, 0, nullptr, nullptr},
};

TClassComposerApp theApp;

}  // namespace

ZRVN_STRING_TABLE(kStrings)
ZRVN_RESOURCE_TABLE(ZrvnBitmapTable, TResBitmap, kBitmaps)

int main(int argc, char** argv)
{
    theApp.RegisterUserAtStart();
    return AfxWinMain(argc, argv);
}
