// Activation of top-level windows: which window of the program is active,
// and bringing one to the front (a second start of a program does so with
// the copy that runs).
#include <QApplication>
#include <QWidget>

#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// Whether `top` is `owner` or lies below it in the chain of parents.
bool IsOwnedBy(const QWidget* top, const QWidget* owner)
{
    for (const QWidget* w = top; w != nullptr; w = w->parentWidget()) {
        if (w == owner)
            return true;
    }
    return false;
}

}  // namespace

CWnd* CWnd::GetLastActivePopup() const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != widget->window() && IsOwnedBy(modal, widget->window())) {
        if (CWnd* popup = AfxWndOfWidget(modal))
            return popup;
    }
    return const_cast<CWnd*>(this);
}

CWnd* CWnd::GetActiveWindow()
{
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? AfxWndOfWidget(active) : nullptr;
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* before = GetActiveWindow();
    if (QWidget* widget = AfxWidgetOf(this))
        widget->window()->activateWindow();
    return before;
}
