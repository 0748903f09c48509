/*
 * Turns a template item or a `Create` call into a placed widget and keeps its style bits with that
 * widget. `CreateFromTemplate` converts the item's rectangle to pixels and hands over to
 * `CreateControl`, which lets the derived class make the widget and then sets style, id, place and
 * state on it. Later style changes pass through `SetStyleBits`.
 */
#include "ui/ctrlwnd.h"

#include <QWidget>

#include "ui/controls.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"

DWORD TControlWnd::GetStyle() const
{
    return ui::ControlStyle(AfxWidgetOf(this));
}

int TControlWnd::GetDlgCtrlID() const
{
    return AfxGetControlId(AfxWidgetOf(this));
}

BOOL TControlWnd::CreateFromTemplate(const TResDialogItem& item, CWnd* dialog)
{
    if (dialog == nullptr || AfxWidgetOf(dialog) == nullptr)
        return FALSE;
    QRect place = ToQRect(DialogUnitsOf(AfxWidgetOf(dialog)->font()).MapDialogRect(item.x, item.y, item.cx, item.cy));
    // `QRect::right()` is left + width - 1, so the exclusive edge is computed: left 10 and width
    // 50 give right 60.
    CRect rect(place.left(), place.top(), place.left() + place.width(), place.top() + place.height());
    return CreateControl(item.text, TemplateStyle(item), rect, dialog, static_cast<UINT>(item.id));
}

BOOL TControlWnd::CreateControl(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    if (GetSafeHwnd() != nullptr || parent == nullptr || AfxWidgetOf(parent) == nullptr)
        return FALSE;
    // The derived class must attach a widget here; without one, creation fails before any state is
    // set.
    MakeWindow(text != nullptr ? text : "", style, parent);
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return FALSE;
    ui::SetControlStyle(widget, style);
    AfxSetControlId(widget, static_cast<int>(id));
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    widget->setEnabled((style & WS_DISABLED) == 0);
    widget->setVisible((style & WS_VISIBLE) != 0);
    // Last, so that an override finds style, id, place and visibility already set.
    InitControl();
    return TRUE;
}

void TControlWnd::SetStyleBits(DWORD mask, DWORD bits)
{
    // Style 0x12 with mask 0x3 and bits 0x1 becomes 0x10 | 0x1 = 0x11; bits outside the mask are
    // ignored.
    if (QWidget* widget = AfxWidgetOf(this))
        ui::SetControlStyle(widget, (ui::ControlStyle(widget) & ~mask) | (bits & mask));
}

void TControlWnd::NotifyParent(UINT code) const
{
    AfxNotifyParent(AfxWidgetOf(this), code);
}

LRESULT TControlWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (message == WM_STYLECHANGED && wParam == static_cast<WPARAM>(GWL_STYLE) && AfxWidgetOf(this) != nullptr) {
        // The shown and enabled state stay the widget's own.
        const DWORD kState = WS_VISIBLE | WS_DISABLED;
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
        SetStyleBits(~kState, change->styleNew);
        return 0;
    }
    if (AfxWidgetOf(this) != nullptr && ui::AnswerCaption(AfxWidgetOf(this), message, wParam, lParam, result))
        return result;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

DWORD AfxTemplateItemStyle(const TResDialogItem& item)
{
    return WS_CHILD | WS_VISIBLE | ((item.kind & RESDLG_GROUP) != 0 ? WS_GROUP : 0);
}
