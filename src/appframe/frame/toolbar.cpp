#include "appframe/frame/toolbar.h"

#include "appframe/frame/mdiframe.h"
#include "kernel/profile.h"
#include "kernel/system.h"

int TZorvaneToolBar::barStyle = TZorvaneToolBar::StyleUndecided;

int TZorvaneToolBar::Init(TZorvaneMDIFrame* owner, int barId)
{
    if (owner == nullptr)
        return 0;
    // The style is decided by the first bar that is made; the buttons need
    // it when they are made, so a bar that fails leaves it undecided again.
    const int decided = barStyle;
    if (barStyle == StyleUndecided)
        AutoDetectType(owner);
    const DWORD buttons = barStyle == StyleFlat ? DWORD{TBSTYLE_FLAT} : DWORD{0};
    if (!CreateEx(owner, buttons, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS)) {
        barStyle = decided;
        return 0;
    }
    if (!LoadToolBar(static_cast<UINT>(barId))) {
        DestroyWindow();
        barStyle = decided;
        return 0;
    }
    frame = owner;
    id = barId;
    flat = barStyle == StyleFlat;
    SetWindowText(GetName().c_str());
    EnableDocking(CBRS_ALIGN_ANY);
    EnableToolTips(1);
    return 1;
}

// Qt draws flat bars everywhere, so only the setting decides.
void TZorvaneToolBar::AutoDetectType(TZorvaneMDIFrame* owner)
{
    TProfile* profile = owner->GetUserProfile(1);
    LONG32 wanted = 1;
    if (profile != nullptr)
        profile->GetNumber("Options", "FlatToolBars", wanted, 1);
    barStyle = wanted == 0 ? StylePlain : StyleFlat;
}

String TZorvaneToolBar::GetName() const
{
    if (id == 0)
        return String();
    TSystem* system = frame ? frame->GetSystem() : nullptr;
    String text = system ? system->UIStringOr(id, "") : String();
    int lineFeed = text.Index('\n');
    if (lineFeed < 0)
        return text;
    return String(text.c_str() + lineFeed + 1);
}

void TZorvaneToolBar::Show(int show)
{
    if (m_hWnd == nullptr)
        return;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    Invalidate();
}

void TZorvaneToolBar::Dock(unsigned dockBarId, const CRect* rect)
{
    if (frame != nullptr && m_hWnd != nullptr)
        frame->DockControlBar(this, dockBarId, rect);
}

// As the user would put it: just past the other bar's corner, along its side.
void TZorvaneToolBar::DockNextTo(TZorvaneToolBar& other)
{
    if (frame == nullptr || other.m_hWnd == nullptr)
        return;
    // The place just past the other bar's far edge: the bar goes in front
    // of the bar that follows the other one, or last, so it sits after it.
    CRect rect;
    other.GetWindowRect(&rect);
    const DWORD side = other.CControlBar::GetBarStyle() & CBRS_ALIGN_ANY;
    unsigned dockBar = 0;
    switch (side) {
    case CBRS_ALIGN_TOP:
        dockBar = AFX_IDW_DOCKBAR_TOP;
        rect.OffsetRect(rect.Width(), 0);
        break;
    case CBRS_ALIGN_BOTTOM:
        dockBar = AFX_IDW_DOCKBAR_BOTTOM;
        rect.OffsetRect(rect.Width(), 0);
        break;
    case CBRS_ALIGN_LEFT:
        dockBar = AFX_IDW_DOCKBAR_LEFT;
        rect.OffsetRect(0, rect.Height());
        break;
    case CBRS_ALIGN_RIGHT:
        dockBar = AFX_IDW_DOCKBAR_RIGHT;
        rect.OffsetRect(0, rect.Height());
        break;
    default:
        break;
    }
    Dock(dockBar, &rect);
}

void TZorvaneToolBar::EnableToolTips(int on)
{
    toolTips = on ? 1 : 0;
    const DWORD style = CControlBar::GetBarStyle();
    SetBarStyle(toolTips ? style | CBRS_TOOLTIPS : style & ~static_cast<DWORD>(CBRS_TOOLTIPS));
}
