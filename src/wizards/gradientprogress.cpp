/*
 * Paints a progress bar from its own stored range, position and colours, and makes such bars for
 * windows created by class name. The setters store a value first and hand it to the base control
 * only once a window exists; a new range or position also invalidates, which leads to a repaint.
 * Painting first settles the cases that need no bands, then draws the bands, and last the percent
 * text, which would be covered if it came earlier.
 */
#include "wizards/gradientprogress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/gdi.h"
#include "ui/dc.h"
#include "ui/wndclass.h"

namespace {

// A bar made by name from a template or `ui::CreateWindowOfClass`: it goes
// with its window.
class TClassGradient : public CGradientProgressCtrl {
protected:
    // The object deletes itself here, so it must come from new and must not be used once its
    // window is gone.
    void PostNcDestroy() override { delete this; }
};

CWnd* MakeGradient(const TWndClassCreate& create)
{
    auto* bar = new TClassGradient;
    CRect rect(create.x, create.y, create.x + create.width, create.y + create.height);
    if (!bar->Create(create.style, rect, CWnd::FromHandle(create.parent), static_cast<UINT>(create.id))) {
        delete bar;
        return nullptr;
    }
    return bar;
}

// Loading the library registers the window class; unloading unregisters it.
const ui::TWndClassRegistration gradientClass(kGradientProgressClass, &MakeGradient);

// One channel `k` of `n` steps of the way from `from` to `to`, rounded down.
int Channel(int from, int to, int k, int n)
{
    // Going from 255 to 0 with k = 1 and n = 2 gives 127.5, stored as 127.
    return static_cast<int>(std::floor(from + (to - from) * static_cast<double>(k) / n));
}


}  // namespace

BEGIN_MESSAGE_MAP(CGradientProgressCtrl, CProgressCtrl)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGradientProgressCtrl::CGradientProgressCtrl() : backColour(::GetSysColor(COLOR_BTNFACE)) {}

void CGradientProgressCtrl::SetRange(int lowerBound, int upperBound)
{
    lower = lowerBound;
    upper = upperBound;
    position = lower;
    if (GetSafeHwnd() != nullptr) {
        CProgressCtrl::SetRange32(lower, upper);
        CProgressCtrl::SetPos(position);
        Invalidate();
    }
}

int CGradientProgressCtrl::SetPos(int newPosition)
{
    int before = std::exchange(position, newPosition);
    if (GetSafeHwnd() != nullptr) {
        CProgressCtrl::SetPos(position);
        Invalidate();
    }
    return before;
}

int CGradientProgressCtrl::SetStep(int newStep)
{
    int before = std::exchange(step, newStep);
    if (GetSafeHwnd() != nullptr)
        CProgressCtrl::SetStep(step);
    return before;
}

int CGradientProgressCtrl::StepIt()
{
    // No wrap or clamp: 95 with a step of 10 stores 105, and drawing caps it at the upper bound.
    return SetPos(position + step);
}

void CGradientProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawBar(dc, client);
}

void CGradientProgressCtrl::DrawBar(CDC& dc, const CRect& client) const
{
    if (position <= lower) {
        dc.FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    // Must precede the divisions by the upper bound below and in the percent text.
    if (upper <= 0) {
        dc.FillSolidRect(client, backColour);
        return;
    }
    int width = client.Width();
    // The division is done in double, as whole numbers would give 0 below the upper bound.
    // Position 50 of 100 on a width of 200 fills 100.
    int filled = static_cast<int>(std::min(position, upper) / static_cast<double>(upper) * width);
    DrawBands(dc, client, filled);
    if (showPercent)
        DrawPercent(dc, client);
}

void CGradientProgressCtrl::DrawBands(CDC& dc, const CRect& client, int filled) const
{
    int width = client.Width(), height = client.Height() + 1;
    int r0 = GetRValue(startColour), g0 = GetGValue(startColour), b0 = GetBValue(startColour);
    int r1 = GetRValue(endColour), g1 = GetGValue(endColour), b1 = GetBValue(endColour);
    int n = std::max({std::abs(r1 - r0), std::abs(g1 - g0), std::abs(b1 - b0)});
    // Without a colour difference n is 0, and the band arithmetic would divide by it.
    if (n == 0) {
        dc.FillSolidRect(client.left, client.top, filled, height, startColour);
        dc.FillSolidRect(client.left + filled, client.top, width - filled, height, backColour);
        return;
    }
    // Band k spans floor(k * width / n) to floor((k + 1) * width / n), in
    // whole numbers so that no band edge depends on rounding.
    for (int k = 0; k < n; ++k) {
        // With more bands than pixels some are empty: width 100 and n = 255 put band 0 at 0 to 0.
        int left = k * width / n, right = (k + 1) * width / n;
        COLORREF colour = RGB(Channel(r0, r1, k, n), Channel(g0, g1, k, n), Channel(b0, b1, k, n));
        dc.FillSolidRect(client.left + left, client.top, right - left, height, colour);
        // Tested after drawing, so the band crossing the position stays whole. With width 100, n =
        // 4 and filled 30, the background starts at 50.
        if (right > filled) {
            dc.FillSolidRect(client.left + right, client.top, width - right, height, backColour);
            return;
        }
    }
}

void CGradientProgressCtrl::DrawPercent(CDC& dc, const CRect& client) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", std::min(position, upper) * 100.0 / upper);
    CRect box = client;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColour);
    dc.DrawText(text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
