// Scrolling a window while something is dragged near its edges.
//
// `TAutoScroller` is one object per process. A tick (every 100 ms while it
// runs) looks at the cursor, finds the hot zone it rests in (an inner and an
// outer band along each edge of the hot rectangle), waits until the cursor is
// slow and the zone has been held for its delay, and sends the zone's scroll
// message to the window. Inner bands scroll one line every second tick after
// a start delay, outer bands two lines every tick.
//
// The cursor, the scroll ranges and the clock come through replaceable
// functions, so that the same ticks run without a mouse.
#pragma once

#include <functional>

#include "treectrl/treemessages.h"
#include "ui/wnd.h"

struct HOTZONEPARMS {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int delay;   // ticks; 0 disables the zone
    int repeat;  // messages per scroll
};

class TAutoScroller {
public:
    // The cursor in screen coordinates; 0 when it cannot be had.
    using TCursorSource = std::function<int(CPoint& point)>;
    // The range and position of a window's scroll bar; 0 without one.
    using TScrollSource = std::function<int(CWnd* window, int bar, int& min, int& max, int& pos)>;

    static TAutoScroller* GetInstance(int create);
    static TAutoScroller* CreateInstance();
    static void DestroyInstance();

    // The window to scroll and its hot rectangle on the screen (null: the
    // whole window as it is now).
    void SetScrollWindow(CWnd* window, const CRect* hot);
    void SetHotZoneParms(int tag, const HOTZONEPARMS& parms);
    int BeginAutoScroll();
    void EndAutoScroll();
    int IsActive() const;

    void SetCursorSource(TCursorSource source) { cursor = std::move(source); }
    void SetScrollSource(TScrollSource source) { scroll = std::move(source); }
    // The zone band sizes (twice a scroll bar's width and height).
    void SetZoneSize(int width, int height)
    {
        zoneWidth = width;
        zoneHeight = height;
    }

    // One tick; the timer calls it.
    void DoTimerProc();

    int ClassifyPoint(CPoint point) const;
    static int MapTagToIndex(int tag);
    int HorizontalCounter() const { return hCounter; }
    int VerticalCounter() const { return vCounter; }

private:
    TAutoScroller();
    ~TAutoScroller();

    void ResetStateVariables();
    int IsVelocityBelowThreshold(CPoint point);
    int FilterTag(int& tag);
    void ProcessTag(int tag, int& counter);

    unsigned interval = 100;
    CWnd* window = nullptr;
    CRect hotRect;
    int zoneWidth;
    int zoneHeight;
    HOTZONEPARMS zones[8];
    CPoint last{-1, -1};
    CPoint previous{-1, -1};
    int armed = 1;
    int threshold = 4;
    int hCounter = 0;
    int vCounter = 0;
    int startDelay = 5;
    UINT timer = 0;  // the program timer of the ticks, 0 while stopped
    TCursorSource cursor;
    TScrollSource scroll;
};
