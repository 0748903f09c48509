// The window services of `CWnd` (ui/wnd.h) about where a window is: its
// siblings in z-order, its show state with its normal position, and painting
// the whole window at once.
#include <QList>
#include <QRect>
#include <QWidget>

#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// The windows whose widgets are children of `widget`'s parent, the topmost
// first (the toolkit keeps its children from the bottom up).
QList<CWnd*> SiblingsOf(const QWidget* widget)
{
    QList<CWnd*> siblings;
    QWidget* parent = widget->parentWidget();
    if (parent == nullptr)
        return siblings;
    const QObjectList& children = parent->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* sibling = qobject_cast<QWidget*>(*child);
        CWnd* window = sibling != nullptr ? AfxWndOfWidget(sibling) : nullptr;
        if (window != nullptr && AfxWidgetOf(window) == sibling)
            siblings.append(window);
    }
    return siblings;
}

}  // namespace

CWnd* CWnd::GetWindow(UINT command) const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return nullptr;
    QList<CWnd*> siblings = SiblingsOf(widget);
    const qsizetype at = siblings.indexOf(const_cast<CWnd*>(this));
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.isEmpty() ? nullptr : siblings.first();
    case GW_HWNDLAST:
        return siblings.isEmpty() ? nullptr : siblings.last();
    case GW_HWNDNEXT:
        return at >= 0 && at + 1 < siblings.size() ? siblings[at + 1] : nullptr;
    case GW_HWNDPREV:
        return at > 0 ? siblings[at - 1] : nullptr;
    default:
        return nullptr;
    }
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr || placement == nullptr)
        return FALSE;
    *placement = WINDOWPLACEMENT{};
    placement->showCmd = widget->isMinimized()   ? SW_SHOWMINIMIZED
                         : widget->isMaximized() ? SW_SHOWMAXIMIZED
                                                 : SW_SHOWNORMAL;
    placement->rcNormalPosition = ToCRect(AfxNormalGeometryOf(this));
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr || placement == nullptr)
        return FALSE;
    if (widget->isMinimized() || widget->isMaximized())
        widget->showNormal();
    widget->setGeometry(ToQRect(placement->rcNormalPosition));
    ShowWindow(static_cast<int>(placement->showCmd));
    return TRUE;
}

BOOL CWnd::RedrawWindow(const CRect* rect, CRgn* region, UINT flags)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr || region != nullptr)
        return FALSE;
    // A rectangle is of the client area, as everywhere; without one the
    // whole window, its frame with it.
    QWidget* target = rect != nullptr ? AfxClientWidgetOf(this) : widget;
    QRect area = rect != nullptr ? ToQRect(*rect) : target->rect();
    if (flags & RDW_UPDATENOW)
        target->repaint(area);
    else if (flags & RDW_INVALIDATE)
        target->update(area);
    return TRUE;
}
