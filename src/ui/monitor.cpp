// Monitors as the toolkit's screens (ui/monitor.h), and the centring of a
// window over its owner or in its monitor's work area.
#include "ui/monitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"

namespace {

QScreen* ScreenOf(HMONITOR monitor)
{
    auto* screen = reinterpret_cast<QScreen*>(monitor);
    return screen != nullptr && QGuiApplication::screens().contains(screen) ? screen : nullptr;
}

HMONITOR MonitorOf(QScreen* screen)
{
    return reinterpret_cast<HMONITOR>(screen);
}

// The rectangle a window is centred in: the top-level window of `over`, the
// client area of a child window's parent, else the work area of the
// window's monitor. False when there is none.
bool CentreArea(const CWnd& window, CWnd* over, QRect& area)
{
    QWidget* widget = AfxWidgetOf(&window);
    if (!widget->isWindow()) {
        QWidget* parent = widget->parentWidget();
        if (parent == nullptr)
            return false;
        area = parent->rect();
        return true;
    }
    if (QWidget* owner = AfxWidgetOf(over)) {
        area = owner->window()->frameGeometry();
        return true;
    }
    MONITORINFO info;
    if (!GetMonitorInfo(MonitorFromWindow(window.m_hWnd, MONITOR_DEFAULTTONEAREST), &info))
        return false;
    area = ToQRect(info.rcWork);
    return true;
}

}  // namespace

HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    CWnd* known = CWnd::FromHandle(window);
    QWidget* widget = known != nullptr ? AfxWidgetOf(known) : nullptr;
    if (widget != nullptr && widget->screen() != nullptr)
        return MonitorOf(widget->screen());
    return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorOf(QGuiApplication::primaryScreen());
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info)
{
    QScreen* screen = ScreenOf(monitor);
    if (screen == nullptr || info == nullptr)
        return FALSE;
    info->rcMonitor = ToCRect(screen->geometry());
    info->rcWork = ToCRect(screen->availableGeometry());
    info->dwFlags = screen == QGuiApplication::primaryScreen() ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (action != SPI_GETWORKAREA || value == nullptr || primary == nullptr)
        return FALSE;
    *static_cast<CRect*>(value) = ToCRect(primary->availableGeometry());
    return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return;
    CWnd* over = AfxWidgetOf(alternateOwner) != nullptr ? alternateOwner : GetParent();
    QRect area;
    if (!CentreArea(*this, over, area))
        return;
    QRect frame = widget->isWindow() ? widget->frameGeometry() : widget->geometry();
    frame.moveCenter(area.center());
    widget->move(frame.topLeft());
}
