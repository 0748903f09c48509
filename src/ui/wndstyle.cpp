// The style services of `CWnd` (ui/wnd.h): the style word and its changes.
// The extended style is in wndhelp.cpp, beside the help requests that its
// question mark starts.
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
