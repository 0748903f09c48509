/*
 * Scrolls a window while the pointer rests near the edge of its hot rectangle. A timer calls
 * DoTimerProc on the single instance, which samples the cursor, waits until it is slow, classifies
 * the point into zone bits, removes directions that cannot scroll further and sends scroll
 * messages. SetScrollWindow sets the target and resets the counters, which BeginAutoScroll does
 * not do, so it belongs before the start.
 */
#include "appframe/frame/autoscroll.h"

#include <algorithm>
#include <cstdlib>

#include "ui/cursor.h"
#include "ui/sysmetrics.h"

namespace {

TAutoScroller* instance = nullptr;
// One bit per zone, inner before outer: 1 and 2 up, 4 and 8 down, 16 and 32 left, 64 and 128
// right. The position is the index into `zones`.
constexpr int kTags[8] = {1, 2, 4, 8, 16, 32, 64, 128};
constexpr int kCounterLimit = 32767;

int CursorFromSystem(CPoint& point)
{
    return GetCursorPos(&point);
}

// The bar's last position is the end of its range less the page.
int ScrollFromWindow(CWnd* window, int bar, int& min, int& max, int& pos)
{
    SCROLLINFO info;
    if (window == nullptr || !window->GetScrollInfo(bar, &info, SIF_ALL))
        return 0;
    min = info.nMin;
    // With a range of 0 to 99 and a page of 10 the last position is 90. A page of 0 counts as 1
    // and gives 99.
    max = info.nMax - std::max(static_cast<int>(info.nPage), 1) + 1;
    pos = info.nPos;
    return 1;
}

void TickTimerProc(HWND, UINT, UINT, DWORD)
{
    // A tick that arrives after DestroyInstance finds no instance and does nothing.
    if (instance != nullptr)
        instance->DoTimerProc();
}

}  // namespace

TAutoScroller* TAutoScroller::GetInstance(int create)
{
    if (instance == nullptr && create)
        CreateInstance();
    return instance;
}

TAutoScroller* TAutoScroller::CreateInstance()
{
    if (instance == nullptr)
        instance = new TAutoScroller;
    return instance;
}

void TAutoScroller::DestroyInstance()
{
    delete instance;
    instance = nullptr;
}

TAutoScroller::TAutoScroller()
    : zoneWidth(2 * GetSystemMetrics(SM_CXVSCROLL)), zoneHeight(2 * GetSystemMetrics(SM_CYHSCROLL)),
      cursor(CursorFromSystem), scroll(ScrollFromWindow)
{
    for (int index = 0; index < 8; ++index) {
        bool vertical = index < 4;
        bool outer = index % 2 == 1;
        bool backward = index % 4 < 2;  // up or left
        zones[index].message = vertical ? WM_VSCROLL : WM_HSCROLL;
        zones[index].wParam = backward ? SB_LINEUP : SB_LINEDOWN;
        zones[index].lParam = 0;
        // The outer half sends two lines on every tick, the inner half one line on every second
        // tick, so the outer zone scrolls four times as fast.
        zones[index].delay = outer ? 1 : 2;
        zones[index].repeat = outer ? 2 : 1;
    }
}

TAutoScroller::~TAutoScroller()
{
    EndAutoScroll();
}

void TAutoScroller::SetScrollWindow(CWnd* newWindow, const CRect* hot)
{
    window = newWindow;
    if (hot != nullptr)
        hotRect = *hot;
    else if (window != nullptr && window->m_hWnd != nullptr)
        window->GetWindowRect(&hotRect);
    else
        hotRect = CRect();
    ResetStateVariables();
}

void TAutoScroller::SetHotZoneParms(int tag, const HOTZONEPARMS& parms)
{
    int index = MapTagToIndex(tag);
    if (index >= 0)
        zones[index] = parms;
}

int TAutoScroller::BeginAutoScroll()
{
    // Stops a running timer first; otherwise its id would be overwritten and it could no longer be
    // killed.
    EndAutoScroll();
    timer = SetTimer(nullptr, 0, interval, TickTimerProc);
    return timer != 0;
}

void TAutoScroller::EndAutoScroll()
{
    if (timer != 0)
        KillTimer(nullptr, timer);
    timer = 0;
}

int TAutoScroller::IsActive() const
{
    return timer != 0;
}

void TAutoScroller::ResetStateVariables()
{
    // Starting below zero adds startDelay ticks to the first wait of each axis. The point (-1, -1)
    // marks a sample not yet taken.
    hCounter = vCounter = -startDelay;
    armed = 1;
    last = previous = CPoint{-1, -1};
}

// Accepts a single zone bit; 0 or a combination gives -1.
int TAutoScroller::MapTagToIndex(int tag)
{
    for (int index = 0; index < 8; ++index)
        if (kTags[index] == tag)
            return index;
    return -1;
}

int TAutoScroller::ClassifyPoint(CPoint point) const
{
    // Screen rectangles as Windows has them: right and bottom lie outside.
    const int left = hotRect.left, top = hotRect.top;
    const int right = hotRect.right, bottom = hotRect.bottom;
    if (point.x < left || point.x >= right || point.y < top || point.y >= bottom)
        return 0;
    int w = zoneWidth, h = zoneHeight;
    // The outer half is tested before the full zone. With left 0 and zoneWidth 32, x = 10 gives 32
    // and x = 20 gives 16. A corner yields one bit per axis, such as 2 | 32 = 34.
    int horizontal = point.x < left + w / 2     ? 32
                     : point.x < left + w       ? 16
                     : point.x >= right - w / 2 ? 128
                     : point.x >= right - w     ? 64
                                                : 0;
    int vertical = point.y < top + h / 2       ? 2
                   : point.y < top + h         ? 1
                   : point.y >= bottom - h / 2 ? 8
                   : point.y >= bottom - h     ? 4
                                               : 0;
    return horizontal | vertical;
}

int TAutoScroller::IsVelocityBelowThreshold(CPoint point)
{
    int slow = 0;
    // Two earlier samples are needed, so the third call after a reset is the first that can answer
    // slow. From (100, 48) over (100, 50) to (103, 51) the measure is 2*3 + 1 + 2 = 9.
    if (previous.x != -1 || previous.y != -1) {
        int measure = 2 * std::abs(point.x - last.x) + std::abs(point.y - last.y) + std::abs(last.y - previous.y);
        slow = measure <= threshold;
    }
    previous = last;
    last = point;
    return slow;
}

int TAutoScroller::FilterTag(int& tag)
{
    int min = 0, max = 0, pos = 0;
    // A bar at its end loses both zone bits of that direction. When no scroll data is available
    // the bits stay and the message is still sent.
    if ((tag & 0xF0) && scroll && scroll(window, SB_HORZ, min, max, pos)) {
        if (pos == min)
            tag &= ~(16 | 32);
        if (pos == max)
            tag &= ~(64 | 128);
    }
    if ((tag & 0x0F) && scroll && scroll(window, SB_VERT, min, max, pos)) {
        if (pos == min)
            tag &= ~(1 | 2);
        if (pos == max)
            tag &= ~(4 | 8);
    }
    return tag;
}

void TAutoScroller::ProcessTag(int tag, int& counter)
{
    int index = MapTagToIndex(tag);
    if (index < 0)
        return;
    const HOTZONEPARMS& zone = zones[index];
    // A delay of 0 switches the zone off.
    if (zone.delay == 0 || counter < zone.delay)
        return;
    // Scrolling may move the focus; it goes back to where the drag had it.
    CWnd* focused = CWnd::GetFocus();
    const HWND focus = focused != nullptr ? focused->m_hWnd : nullptr;
    for (int i = 0; i < zone.repeat; ++i)
        window->SendMessage(zone.message, zone.wParam, zone.lParam);
    if (CWnd* back = CWnd::FromHandle(focus))
        back->SetFocus();
    counter = 0;
    // From now on the speed is not checked, until DoTimerProc finds the pointer outside the zones
    // and arms again.
    armed = 0;
}

void TAutoScroller::DoTimerProc()
{
    // The limit keeps a long wait from overflowing the counters.
    if (hCounter < kCounterLimit)
        ++hCounter;
    if (vCounter < kCounterLimit)
        ++vCounter;
    CPoint point;
    if (!cursor || !cursor(point))
        return;
    if (armed && !IsVelocityBelowThreshold(point))
        return;
    int tag = ClassifyPoint(point);
    if (tag == 0) {
        armed = 1;
        return;
    }
    if (FilterTag(tag) == 0 || window == nullptr)
        return;
    // Each axis has its own counter and is passed alone, because MapTagToIndex knows no combined
    // tags; in a corner both can scroll on one tick.
    ProcessTag(tag & 0xF0, hCounter);
    ProcessTag(tag & 0x0F, vCounter);
}
