// The style services of `CWnd` (ui/wnd.h): the style word and its changes,
// and the extended style of top-level windows.
#include <QWidget>

#include "ui/ctrlwnd.h"
#include "ui/qt/wndqt.h"
#include "ui/qt/wndstyleqt.h"
#include "ui/wnd.h"

namespace {

// The style word as the window holds it: a control's whole style, another
// window's WS_ bits.
DWORD StyleOf(const CWnd* window)
{
    if (const auto* control = dynamic_cast<const TControlWnd*>(window))
        return control->GetStyle();
    return window->GetStyle();
}

}  // namespace

void AfxSetWindowFlag(QWidget* widget, Qt::WindowType flag, bool on)
{
    if (widget->windowFlags().testFlag(flag) == on)
        return;
    bool shown = widget->isVisible();
    widget->setWindowFlag(flag, on);
    if (shown)
        widget->show();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    if (AfxWidgetOf(this) == nullptr)
        return FALSE;
    STYLESTRUCT change{StyleOf(this), 0};
    change.styleNew = (change.styleOld & ~remove) | add;
    if (change.styleNew == change.styleOld)
        return FALSE;
    SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&change));
    return TRUE;
}

DWORD CWnd::GetExStyle() const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr || !widget->isWindow())
        return 0;
    DWORD style = 0;
    if (widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        style |= WS_EX_TOPMOST;
    if (widget->windowFlags().testFlag(Qt::WindowContextHelpButtonHint))
        style |= WS_EX_CONTEXTHELP;
    return style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr || !widget->isWindow())
        return FALSE;
    DWORD before = GetExStyle();
    DWORD after = (before & ~remove) | add;
    // As on Windows, only SetWindowPos makes a window topmost.
    if ((before ^ after) & WS_EX_CONTEXTHELP)
        AfxSetWindowFlag(widget, Qt::WindowContextHelpButtonHint, (after & WS_EX_CONTEXTHELP) != 0);
    return GetExStyle() != before;
}
