// Docking of the control bars (ui/controlbars.h, ui/frame.h): the side of the
// frame a bar lies on is its CBRS_ALIGN_ style, the sides it may go to are
// its docking style, and the frame docks a bar on a side, in front of
// another bar or at the end.
#include <QMainWindow>
#include <QToolBar>

#include "ui/controlbars.h"
#include "ui/frame.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"

namespace {

struct TSide {
    DWORD align;
    UINT dockBar;
    Qt::ToolBarArea area;
};

constexpr TSide kSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP, Qt::TopToolBarArea},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT, Qt::LeftToolBarArea},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT, Qt::RightToolBarArea},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM, Qt::BottomToolBarArea},
};

// The main window that holds a tool bar, or null.
QMainWindow* MainWindowOf(QToolBar* bar)
{
    return bar != nullptr ? qobject_cast<QMainWindow*>(bar->parentWidget()) : nullptr;
}

Qt::ToolBarArea AreaOfDockBar(UINT dockBarId)
{
    for (const TSide& side : kSides)
        if (side.dockBar == dockBarId)
            return side.area;
    return Qt::NoToolBarArea;
}

// A bar's rectangle on the screen.
QRect ScreenRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

}  // namespace

DWORD CControlBar::GetBarStyle()
{
    QToolBar* bar = AfxToolBarOf(this);
    QMainWindow* window = MainWindowOf(bar);
    if (window == nullptr)
        return barStyle;
    const Qt::ToolBarArea area = window->toolBarArea(bar);
    for (const TSide& side : kSides)
        if (side.area == area)
            return (barStyle & ~CBRS_ALIGN_ANY) | side.align;
    return barStyle;
}

void CControlBar::SetBarStyle(DWORD style)
{
    barStyle = style;
}

void CControlBar::EnableDocking(DWORD style)
{
    QToolBar* bar = AfxToolBarOf(this);
    if (bar == nullptr)
        return;
    Qt::ToolBarAreas areas;
    for (const TSide& side : kSides)
        if (style & side.align)
            areas |= side.area;
    bar->setAllowedAreas(areas);
}

void CFrameWnd::DockControlBar(CControlBar* controlBar, UINT dockBarId, const CRect* rect)
{
    QToolBar* bar = AfxToolBarOf(controlBar);
    QMainWindow* window = AfxMainWindowOf(this);
    if (bar == nullptr || window == nullptr)
        return;
    Qt::ToolBarArea area = AreaOfDockBar(dockBarId);
    if (area == Qt::NoToolBarArea)
        area = window->toolBarArea(bar);
    QToolBar* before = nullptr;
    if (rect != nullptr)
        for (QToolBar* other : window->findChildren<QToolBar*>())
            if (other != bar && window->toolBarArea(other) == area &&
                ScreenRect(other).contains(ToQPoint(rect->TopLeft())))
                before = other;
    if (before != nullptr)
        window->insertToolBar(before, bar);
    else
        window->addToolBar(area, bar);
    bar->show();
}
