// The drag auto-scroller, tick by tick with an injected cursor and scroll
// ranges: when each band scrolls, how far, what blocks it and where the
// counters stop.
#include "appframe/frame/autoscroll.h"

#include <vector>

#include <gtest/gtest.h>

#include "support/qt/recording_window.h"

namespace {

// The hot rectangle (0, 0)-(200, 200) with bands of 40 pixels (outer 20).
class AutoScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scroller is a single shared instance, made anew for each test so that counters and
        // zone settings start fresh. TearDown destroys it while the fixture that its two callbacks
        // point into still exists.
        scroller = TAutoScroller::CreateInstance();
        scroller->SetZoneSize(40, 40);
        scroller->SetCursorSource([this](CPoint& point) {
            point = cursor;
            return 1;
        });
        // Position 50 in a range of 0 to 100 leaves room both ways. A test blocks one direction by
        // moving the position to an end, as with vertical = 0.
        scroller->SetScrollSource([this](CWnd*, int bar, int& min, int& max, int& pos) {
            min = 0;
            max = 100;
            pos = bar == SB_VERT ? vertical : horizontal;
            return 1;
        });
        CRect hot(0, 0, 200, 200);
        scroller->SetScrollWindow(&window, &hot);
    }
    void TearDown() override { TAutoScroller::DestroyInstance(); }

    // The ticks (from 1) at which scroll messages arrive, and how many.
    std::vector<std::pair<int, int>> Run(int ticks, UINT message)
    {
        // Compares the number of recorded messages before and after each tick, so {6, 2} means two
        // messages during the sixth tick. Ticks are numbered from 1 in every call, but the
        // scroller's own counters run on between calls.
        std::vector<std::pair<int, int>> scrolls;
        for (int tick = 1; tick <= ticks; ++tick) {
            size_t before = window.Of(message).size();
            scroller->DoTimerProc();
            size_t after = window.Of(message).size();
            if (after != before)
                scrolls.emplace_back(tick, static_cast<int>(after - before));
        }
        return scrolls;
    }

    TAutoScroller* scroller = nullptr;
    TRecordingWindow window;
    // The centre lies in no band, so nothing scrolls until a test moves the cursor.
    CPoint cursor{100, 100};
    int vertical = 50;
    int horizontal = 50;
};

using Scrolls = std::vector<std::pair<int, int>>;

TEST_F(AutoScrollTest, AnInnerBandScrollsAtTickSevenThenEverySecondTick)
{
    // y = 30 is inside the 40-pixel top band but past its outer 20, hence the slower inner rate.
    cursor = CPoint{100, 30};
    EXPECT_EQ(Run(11, WM_VSCROLL), (Scrolls{{7, 1}, {9, 1}, {11, 1}}));
    EXPECT_EQ(window.Of(WM_VSCROLL)[0].wParam, SB_LINEUP);
}

TEST_F(AutoScrollTest, AnOuterBandScrollsAtTickSixThenEveryTickTwoLines)
{
    cursor = CPoint{100, 195};
    EXPECT_EQ(Run(8, WM_VSCROLL), (Scrolls{{6, 2}, {7, 2}, {8, 2}}));
    EXPECT_EQ(window.Of(WM_VSCROLL)[0].wParam, SB_LINEDOWN);
}

TEST_F(AutoScrollTest, MovementOfSixBlocksAnArmedScroller)
{
    // Twelve ticks are twice what an outer band needs, so only the movement can be holding the
    // scroller back. x jumps by 3 each time, ending at 103.
    for (int tick = 1; tick <= 12; ++tick) {
        cursor = CPoint{tick % 2 == 0 ? 103 : 100, 195};
        scroller->DoTimerProc();
    }
    EXPECT_TRUE(window.Of(WM_VSCROLL).empty());
    cursor = CPoint{100, 195};
    scroller->DoTimerProc();  // measure 6 against the last position
    // The cursor has now been still for one tick and scrolling starts at once. The counters
    // therefore kept running during the movement; a restart would need six more ticks.
    scroller->DoTimerProc();
    EXPECT_FALSE(window.Of(WM_VSCROLL).empty());
}

TEST_F(AutoScrollTest, AWindowAtTheTopScrollsOnlySidewaysInACorner)
{
    // The corner belongs to the top and the left band at once. Position 0 is the minimum, so the
    // upward scroll is blocked while the sideways one goes ahead.
    vertical = 0;
    cursor = CPoint{5, 5};
    Run(6, WM_HSCROLL);
    EXPECT_TRUE(window.Of(WM_VSCROLL).empty());
    ASSERT_FALSE(window.Of(WM_HSCROLL).empty());
    EXPECT_EQ(window.Of(WM_HSCROLL)[0].wParam, SB_LINELEFT);
}

TEST_F(AutoScrollTest, ADisabledZoneNeverScrolls)
{
    scroller->SetHotZoneParms(2, HOTZONEPARMS{WM_VSCROLL, SB_LINEUP, 0, 0, 2});
    // This point lies in the outer top band, tag 2, which would normally scroll from the sixth
    // tick.
    cursor = CPoint{100, 5};
    EXPECT_TRUE(Run(20, WM_VSCROLL).empty());
}

TEST_F(AutoScrollTest, OutsideNothingScrollsAndTheCountersStopAt32767)
{
    cursor = CPoint{500, 500};
    // 33000 ticks go past 32767, the largest signed 16-bit value, so a counter that wrapped round
    // would show up here.
    for (int tick = 0; tick < 33000; ++tick)
        scroller->DoTimerProc();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(scroller->HorizontalCounter(), 32767);
    EXPECT_EQ(scroller->VerticalCounter(), 32767);
}

TEST_F(AutoScrollTest, ClassifiesBandsAndMapsTags)
{
    // Each band has a bit of its own and a corner adds two: (5, 195) is outer left 32 plus outer
    // bottom 8, giving 40. The right and bottom edges are outside, so x = 200 gives 0.
    struct Case {
        CPoint point;
        int tag;
    } cases[] = {
        {{100, 100}, 0},
        {{10, 100}, 32},
        {{30, 100}, 16},
        {{190, 100}, 128},
        {{170, 100}, 64},
        {{100, 10}, 2},
        {{100, 30}, 1},
        {{100, 190}, 8},
        {{100, 170}, 4},
        {{5, 195}, 40},
        {{-1, 100}, 0},
        {{200, 100}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scroller->ClassifyPoint(c.point), c.tag) << c.point.x << "," << c.point.y;
    // The index is the position of the single bit: 16 is bit 4. A tag with two bits, such as 3,
    // has no index and gives -1.
    EXPECT_EQ(TAutoScroller::MapTagToIndex(16), 4);
    EXPECT_EQ(TAutoScroller::MapTagToIndex(3), -1);
}

TEST_F(AutoScrollTest, IsActiveWhileTheTimerRuns)
{
    EXPECT_FALSE(scroller->IsActive());
    EXPECT_TRUE(scroller->BeginAutoScroll());
    EXPECT_TRUE(scroller->IsActive());
    scroller->EndAutoScroll();
    EXPECT_FALSE(scroller->IsActive());
    EXPECT_EQ(TAutoScroller::GetInstance(0), scroller);
}

}  // namespace
