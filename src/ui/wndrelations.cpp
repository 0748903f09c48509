// A window's place among windows: `CWnd::SetParent` changes its parent, in
// the toolkit (its widget goes into the new parent's client area) and in the
// window registry (so that `GetParent` and the headless layers see the new
// parent); `GetTopLevelParent` finds the top-level window that holds it;
// `SetFocusProxy` hands the focus its client area gets on to a window inside.
// The toolkit's own focus proxy does that: a window that passed the focus on
// from its WM_SETFOCUS would fight an MDI area, which gives the focus back to
// the sub-window that is being activated.
#include <QWidget>

#include "platform/window.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

CWnd* CWnd::SetParent(CWnd* parent)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return nullptr;
    QWidget* client = parent != nullptr ? AfxClientWidgetOf(parent) : nullptr;
    CWnd* previous = GetParent();
    // The toolkit hides a widget that changes its parent.
    bool shown = !widget->isHidden();
    QPoint place = widget->pos();
    widget->setParent(client, client != nullptr ? Qt::Widget : Qt::Window);
    widget->move(place);
    if (shown)
        widget->show();
    platform::SetParent(m_hWnd, parent != nullptr ? parent->m_hWnd : nullptr);
    return previous;
}

CWnd* CWnd::GetTopLevelParent() const
{
    QWidget* widget = AfxWidgetOf(this);
    return widget != nullptr ? AfxWndOfWidget(widget->window()) : nullptr;
}

void CWnd::SetFocusProxy(CWnd* proxy)
{
    if (QWidget* client = AfxClientWidgetOf(this))
        client->setFocusProxy(AfxWidgetOf(proxy));
}
