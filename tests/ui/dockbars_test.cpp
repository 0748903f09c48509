// Tool bars of a frame offscreen: docking on each side (in front of a bar or
// at the end), the bar style that follows the side, the sides a bar may go
// to, tool tips switched by CBRS_TOOLTIPS, flat buttons from CreateEx, the
// name under which the frame saves a bar's place; and the status bar's panes
// behind their private data.
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include "platform/resmodule.h"
#include "ui/controlbars.h"
#include "ui/frame.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/wndqt.h"

namespace {

class DockBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        assets = platform::LoadLibrary((std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so").c_str());
        ASSERT_NE(assets, nullptr);
        previous = platform::SetResourceModule(assets);
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create("Bars"));
        AfxWidgetOf(frame)->resize(900, 600);
        frame->ShowWindow(SW_SHOW);
        UINT id = IDT_COMPOSER_STANDARD;
        for (CToolBar& bar : bars) {
            ASSERT_TRUE(bar.Create(frame));
            ASSERT_TRUE(bar.LoadToolBar(id++));
        }
        QApplication::processEvents();
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        platform::SetResourceModule(previous);
        platform::FreeLibrary(assets);
    }
    Qt::ToolBarArea AreaOf(CToolBar& bar) { return AfxMainWindowOf(frame)->toolBarArea(AfxToolBarOf(&bar)); }

    HINSTANCE assets = nullptr;
    HINSTANCE previous = nullptr;
    CFrameWnd* frame = nullptr;
    CToolBar bars[3];
};

TEST_F(DockBars, ABarDocksOnEachSideAndItsStyleNamesTheSide)
{
    struct Case {
        UINT dockBar;
        Qt::ToolBarArea area;
        DWORD align;
    } cases[] = {
        {AFX_IDW_DOCKBAR_LEFT, Qt::LeftToolBarArea, CBRS_ALIGN_LEFT},
        {AFX_IDW_DOCKBAR_BOTTOM, Qt::BottomToolBarArea, CBRS_ALIGN_BOTTOM},
        {AFX_IDW_DOCKBAR_RIGHT, Qt::RightToolBarArea, CBRS_ALIGN_RIGHT},
        {0, Qt::RightToolBarArea, CBRS_ALIGN_RIGHT},  // stays where it is
        {AFX_IDW_DOCKBAR_TOP, Qt::TopToolBarArea, CBRS_ALIGN_TOP},
    };
    EXPECT_EQ(bars[1].GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_TOP));
    for (const Case& c : cases) {
        bars[1].ShowWindow(SW_HIDE);
        frame->DockControlBar(&bars[1], c.dockBar);
        EXPECT_EQ(AreaOf(bars[1]), c.area) << c.dockBar;
        EXPECT_EQ(bars[1].GetBarStyle() & CBRS_ALIGN_ANY, c.align) << c.dockBar;
        EXPECT_TRUE(bars[1].IsWindowVisible()) << c.dockBar;
        EXPECT_TRUE(bars[1].GetBarStyle() & CBRS_TOOLTIPS) << "the other styles stay";
    }
}

TEST_F(DockBars, ABarDockedAtARectangleGoesInFrontOfTheBarThere)
{
    frame->DockControlBar(&bars[0], AFX_IDW_DOCKBAR_LEFT);
    frame->DockControlBar(&bars[1], AFX_IDW_DOCKBAR_LEFT);
    QApplication::processEvents();
    // At the end of the side: below the first.
    EXPECT_GT(AfxToolBarOf(&bars[1])->y(), AfxToolBarOf(&bars[0])->y());

    CRect first;
    bars[0].GetWindowRect(&first);
    first.OffsetRect(0, 1);
    frame->DockControlBar(&bars[2], AFX_IDW_DOCKBAR_LEFT, &first);
    QApplication::processEvents();
    EXPECT_EQ(AreaOf(bars[2]), Qt::LeftToolBarArea);
    EXPECT_LT(AfxToolBarOf(&bars[2])->y(), AfxToolBarOf(&bars[0])->y());

    // A rectangle where no bar of that side lies: at the end.
    CRect nowhere(-500, -500, -400, -400);
    frame->DockControlBar(&bars[0], AFX_IDW_DOCKBAR_LEFT, &nowhere);
    QApplication::processEvents();
    EXPECT_GT(AfxToolBarOf(&bars[0])->y(), AfxToolBarOf(&bars[1])->y());
}

TEST_F(DockBars, EnableDockingNamesTheSidesABarMayGoTo)
{
    struct Case {
        DWORD style;
        Qt::ToolBarAreas areas;
    } cases[] = {
        {CBRS_ALIGN_ANY, Qt::AllToolBarAreas},
        {CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, Qt::TopToolBarArea | Qt::BottomToolBarArea},
        {CBRS_ALIGN_LEFT, Qt::LeftToolBarArea},
        {0, Qt::NoToolBarArea},
    };
    for (const Case& c : cases) {
        bars[0].EnableDocking(c.style);
        EXPECT_EQ(AfxToolBarOf(&bars[0])->allowedAreas(), c.areas) << c.style;
    }
}

// Sees the tool-tip requests that reach the bar.
class TTipProbe : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::ToolTip;
        return false;
    }
    bool seen = false;
};

// True when a tool-tip request on the bar's first button gets past the
// bar's filter: the button has no tip text of its own here, so a request
// that reaches it goes on to the bar.
bool TipRequestGetsThrough(CToolBar& bar)
{
    QToolBar* toolBar = AfxToolBarOf(&bar);
    QToolButton* button = toolBar->findChildren<QToolButton*>().value(0);
    if (button == nullptr)
        return false;
    for (QWidget* each : {static_cast<QWidget*>(button), static_cast<QWidget*>(toolBar)})
        each->setAttribute(Qt::WA_AlwaysShowToolTips);
    button->setToolTip(QString());
    TTipProbe probe;
    toolBar->installEventFilter(&probe);
    QHelpEvent request(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &request);
    toolBar->removeEventFilter(&probe);
    return probe.seen;
}

TEST_F(DockBars, ToolTipsShowOnlyWithTheirStyle)
{
    // Offscreen no window is active, and the toolkit shows tips only over
    // an active one unless told otherwise.
    AfxMainWindowOf(frame)->setAttribute(Qt::WA_AlwaysShowToolTips);
    EXPECT_TRUE(TipRequestGetsThrough(bars[0]));
    bars[0].SetBarStyle(bars[0].GetBarStyle() & ~static_cast<DWORD>(CBRS_TOOLTIPS));
    EXPECT_FALSE(TipRequestGetsThrough(bars[0]));
    EXPECT_TRUE(TipRequestGetsThrough(bars[1])) << "another bar keeps its own";
    bars[0].SetBarStyle(bars[0].GetBarStyle() | CBRS_TOOLTIPS);
    EXPECT_TRUE(TipRequestGetsThrough(bars[0]));
}

TEST_F(DockBars, CreateExSetsTheButtonsStyleAndLoadToolBarNamesTheBar)
{
    struct Case {
        DWORD buttons;
        bool raised;
    } cases[] = {{TBSTYLE_FLAT, true}, {0, false}};
    for (const Case& c : cases) {
        CToolBar bar;
        ASSERT_TRUE(bar.CreateEx(frame, c.buttons));
        ASSERT_TRUE(bar.LoadToolBar(IDT_COMPOSER_TOOLS));
        const QList<QToolButton*> buttons = AfxToolBarOf(&bar)->findChildren<QToolButton*>();
        ASSERT_FALSE(buttons.isEmpty());
        for (QToolButton* button : buttons)
            EXPECT_EQ(button->autoRaise(), c.raised) << c.buttons;
        EXPECT_EQ(AfxToolBarOf(&bar)->objectName().toStdString(), "ToolBar203");
        EXPECT_FALSE(bar.GetBarStyle() & CBRS_TOOLTIPS) << "CreateEx's default style has no tips";
        EXPECT_FALSE(bar.CreateEx(frame)) << "a bar is made once";
    }
    CToolBar orphan;
    EXPECT_FALSE(orphan.CreateEx(nullptr));
}

TEST_F(DockBars, StatusBarPanesKeepTheirLabels)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(panes, 2));
    EXPECT_EQ(status.GetCount(), 2);
    ASSERT_TRUE(status.SetPaneText(1, "Line 3"));
    EXPECT_EQ(AfxStatusPaneOf(&status, 1)->text().toStdString(), "Line 3");
    EXPECT_EQ(status.GetPaneText(1), "Line 3");
    EXPECT_EQ(AfxStatusPaneOf(&status, 2), nullptr);
    EXPECT_EQ(AfxStatusPaneOf(&status, -1), nullptr);
    EXPECT_FALSE(status.SetPaneText(5, "none"));
}

}  // namespace
