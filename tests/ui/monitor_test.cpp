// Monitors and the centring of windows: the monitor of a window and of no
// window, its areas and its refusal once unknown, the primary work area, and
// where `CenterWindow` puts a top-level window (in the work area, over its
// parent, over another owner given) and a child window (in its parent's
// client area).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

#include "ui/monitor.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"

namespace {

class TTestWindow : public CWnd {
public:
    TTestWindow(QWidget* widget, CWnd* parent = nullptr) { AfxAttachWidget(this, widget, parent); }
};

TEST(Monitor, TheMonitorOfAWindowAndOfNoneWithItsAreas)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONULL), nullptr);
    HMONITOR monitor = MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONEAREST), monitor);

    TTestWindow window(new QWidget);
    EXPECT_EQ(MonitorFromWindow(window.m_hWnd, MONITOR_DEFAULTTONULL), monitor);

    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfo(monitor, &info));
    EXPECT_EQ(ToQRect(info.rcMonitor), primary->geometry());
    EXPECT_EQ(ToQRect(info.rcWork), primary->availableGeometry());
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

    CRect work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, info.rcWork);
    EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA + 1, 0, &work, 0));
    EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA, 0, nullptr, 0));

    int unknown = 0;
    EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(&unknown), &info));
    EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
    EXPECT_FALSE(GetMonitorInfo(monitor, nullptr));
}

// Where the middle of a rectangle of `size` over `area` lies, as the
// toolkit rounds it.
QRect Centred(QSize size, const QRect& area)
{
    QRect place(QPoint(0, 0), size);
    place.moveCenter(area.center());
    return place;
}

TEST(CenterWindow, TopLevelAndChildWindowsLandInTheMiddleOfTheirArea)
{
    QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    TTestWindow owner(new QWidget);
    AfxWidgetOf(&owner)->setGeometry(10, 20, 300, 200);
    TTestWindow other(new QWidget);
    AfxWidgetOf(&other)->setGeometry(400, 300, 120, 90);
    QRect ownerFrame = AfxWidgetOf(&owner)->frameGeometry();
    QRect otherFrame = AfxWidgetOf(&other)->frameGeometry();

    struct TCase {
        const char* what;
        CWnd* parent;
        CWnd* alternate;
        QRect area;
    };
    const TCase cases[] = {
        {"alone, in the work area", nullptr, nullptr, work},
        {"over its parent", &owner, nullptr, ownerFrame},
        {"over the owner given", &owner, &other, otherFrame},
        {"over the owner given without a parent", nullptr, &other, otherFrame},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTestWindow window(new QWidget, c.parent);
        QWidget* widget = AfxWidgetOf(&window);
        widget->resize(61, 41);
        window.CenterWindow(c.alternate);
        EXPECT_EQ(widget->frameGeometry(), Centred(widget->frameGeometry().size(), c.area));
    }

    TTestWindow child(new QWidget(AfxWidgetOf(&owner)), &owner);
    AfxWidgetOf(&child)->setGeometry(0, 0, 50, 20);
    child.CenterWindow();
    EXPECT_EQ(AfxWidgetOf(&child)->geometry(), QRect(125, 90, 50, 20));

    CWnd none;
    none.CenterWindow();
    EXPECT_EQ(none.GetSafeHwnd(), nullptr);
}

}  // namespace
