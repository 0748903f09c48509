// TBitmapManager: bitmaps of the user-interface library loaded on demand,
// their background replaced by a system colour and recoloured when the
// colours change, offscreen of any window system.
#include "kernel/bitmapmgr.h"

#include <gtest/gtest.h>

#include "kernel/system.h"
#include "support/kernel/system_fixture.h"

namespace {

// Answers every system colour with one value that the test sets.
class TColours {
public:
    TColours()
    {
        previous = platform::SetSysColorHook([this](int index) { return index == COLOR_WINDOW ? window : 0x123456u; });
    }
    ~TColours() { platform::SetSysColorHook(previous); }
    std::uint32_t window = 0xFFFFFF;

private:
    platform::TSysColorHook previous;
};

std::uint32_t BackgroundColour(HBITMAP bitmap)
{
    return bitmap->colours[static_cast<std::size_t>(platform::BackgroundIndex(*bitmap))];
}

class BitmapManager : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }

    TSystemFixture sys{"zrvn-bitmaps"};
    TColours colours;
    // Tool-bar strip 200 on the window colour, state image 300 as drawn, and a
    // bitmap of the program's own module, which has none.
    const int table[6] = {200, COLOR_WINDOW, 300, -1, -120, COLOR_WINDOW};
};

TEST_F(BitmapManager, LoadsOnDemandAndTakesBadIndexesAsZero)
{
    TBitmapManager bitmaps(table, 3, &sys.System());
    EXPECT_EQ(bitmaps.GetMaxBitmaps(), 3);
    EXPECT_FALSE(bitmaps.IsLoaded(0));
    HBITMAP first = bitmaps.GetBitmapHandle(-5);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(bitmaps.IsLoaded(0));
    EXPECT_EQ(bitmaps.GetBitmapHandle(3), first);
    EXPECT_EQ(bitmaps.GetBitmapHandle(0), first);
    int width = 0, height = 0;
    EXPECT_TRUE(bitmaps.GetBitmapSize(1, width, height));
    EXPECT_EQ(width, 9);
    EXPECT_EQ(height, 11);
    bitmaps.Unload(-1);
    EXPECT_FALSE(bitmaps.IsLoaded(0));
    EXPECT_FALSE(bitmaps.IsLoaded(1));
}

TEST_F(BitmapManager, TheBackgroundTakesTheSystemColourAndFollowsItsChanges)
{
    TBitmapManager bitmaps(table, 3, &sys.System());
    colours.window = 0xFFFFFF;
    HBITMAP strip = bitmaps.GetBitmapHandle(0);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(BackgroundColour(strip), 0xFFFFFFu);
    HBITMAP own = bitmaps.GetBitmapHandle(1);
    std::uint32_t drawn = BackgroundColour(own);
    EXPECT_EQ(drawn, 0xC0C0C0u) << "the drawn light grey, kept";

    colours.window = 0x204060;
    EXPECT_EQ(BackgroundColour(strip), 0xFFFFFFu) << "not before the owner says so";
    bitmaps.SysColorChanged();
    EXPECT_EQ(BackgroundColour(strip), 0x204060u);
    EXPECT_EQ(BackgroundColour(own), drawn) << "a bitmap without a system colour is left alone";
    // Only the background's colour changed: other colours of the table stay.
    HBITMAP fresh = platform::LoadBitmap(sys.System().GetUIResourceInstance(), 200);
    ASSERT_NE(fresh, nullptr);
    for (std::size_t i = 0; i < fresh->colours.size(); ++i) {
        if (static_cast<int>(i) != platform::BackgroundIndex(*fresh)) {
            EXPECT_EQ(strip->colours[i], fresh->colours[i]) << i;
        }
    }
    platform::DeleteObject(fresh);
}

TEST_F(BitmapManager, ABitmapThatCannotBeFoundStaysUnloaded)
{
    TBitmapManager bitmaps(table, 3, &sys.System());
    EXPECT_FALSE(bitmaps.Load(2)) << "-120: bitmap 120 of the program's module, which has none";
    EXPECT_EQ(bitmaps.GetBitmapHandle(2), nullptr);
    int width = -1, height = -1;
    EXPECT_FALSE(bitmaps.GetBitmapSize(2, width, height));
    TBitmapManager empty(nullptr, 0, &sys.System());
    EXPECT_EQ(empty.GetBitmapHandle(0), nullptr);
}

}  // namespace
