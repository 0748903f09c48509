// The window services of CWnd: rectangles in client and screen coordinates,
// moving and placing windows, style, control id, minimised and maximised
// states, painting requests, timers through the message map, the mouse
// capture and the keyboard focus. Timers are driven by processing events
// until a count is reached (the bound is only a guard against a hang), and
// a timer is shown stopped by another timer of the same interval ticking
// while it stays quiet. Mouse input goes through the window system
// (QTEST_QPA_MOUSE_HANDLING), so that the capture routes it.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// A bound on waiting for timers, only against a hang.
constexpr int kHangGuardMs = 20000;

// A widget that counts its paint events and keeps the last one's rectangle.
class TPaintCounter : public QWidget {
public:
    int paints = 0;
    QRect last;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        last = event->rect();
    }
};

// A window over a widget it owns, with a map for timers and mouse moves and
// buttons, each written down.
class TServiceWindow : public CWnd {
public:
    explicit TServiceWindow(QWidget* widget, CWnd* parent = nullptr) { AfxAttachWidget(this, widget, parent); }

    std::vector<UINT> ticks;
    std::vector<std::string> mouse;

protected:
    void OnTimer(UINT id) { ticks.push_back(id); }
    void OnMouseMove(UINT flags, CPoint point) { Note("move", flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) { Note("up", flags, point); }
    DECLARE_MESSAGE_MAP()

private:
    void Note(const char* what, UINT flags, CPoint point)
    {
        mouse.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(point.x) + "," +
                        std::to_string(point.y));
    }
};

BEGIN_MESSAGE_MAP(TServiceWindow, CWnd)
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A shown top-level window at (40, 30) on the screen with a client area of
// 400 x 300 (placed before it was shown, when its frame was not known yet).
class WndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        top = std::make_unique<TServiceWindow>(new QWidget);
        top->MoveWindow(CRect(40, 30, 440, 330));
        top->ShowWindow(SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(AfxWidgetOf(top.get())));
    }

    // A child of the top window at `place` of its client area.
    std::unique_ptr<TServiceWindow> Child(const CRect& place, QWidget* widget = nullptr)
    {
        if (widget == nullptr)
            widget = new QWidget;
        widget->setParent(AfxWidgetOf(top.get()));
        auto child = std::make_unique<TServiceWindow>(widget, top.get());
        child->MoveWindow(place);
        child->ShowWindow(SW_SHOW);
        return child;
    }

    // The top window's client origin on the screen.
    CPoint Origin() const
    {
        CPoint origin;
        top->ClientToScreen(&origin);
        return origin;
    }

    // The window's rectangle in its parent's client coordinates.
    static CRect PlaceOf(const CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        window.GetParent()->ScreenToClient(&rect);
        return rect;
    }

    std::unique_ptr<TServiceWindow> top;
};

TEST_F(WndTest, RectanglesReadBackInClientAndScreenCoordinates)
{
    // The window's rectangle is its frame's, the client area inside it.
    CRect rect;
    top->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(40, 30));
    CRect client;
    top->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 400, 300));
    top->ClientToScreen(&client);
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(rect, client));
    EXPECT_EQ(inside, client);

    const CPoint origin = Origin();
    auto child = Child(CRect(10, 20, 110, 70));
    child->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(origin.x + 10, origin.y + 20, origin.x + 110, origin.y + 70));
    child->GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 100, 50));

    CPoint point(1, 2);
    child->ClientToScreen(&point);
    EXPECT_EQ(point, CPoint(origin.x + 11, origin.y + 22));
    top->ScreenToClient(&point);
    EXPECT_EQ(point, CPoint(11, 22));
    CRect area(0, 0, 5, 5);
    child->ClientToScreen(&area);
    EXPECT_EQ(area, CRect(origin.x + 10, origin.y + 20, origin.x + 15, origin.y + 25));
    child->ScreenToClient(&area);
    EXPECT_EQ(area, CRect(0, 0, 5, 5));
}

TEST_F(WndTest, AScrollingWindowsClientAreaIsItsViewport)
{
    auto* edit = new QPlainTextEdit(AfxWidgetOf(top.get()));
    edit->setFrameShape(QFrame::Box);
    edit->setLineWidth(3);
    auto window = Child(CRect(0, 0, 200, 100), edit);
    CRect client;
    window->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, edit->viewport()->width(), edit->viewport()->height()));
    EXPECT_LT(client.Width(), 200);
    CPoint origin;
    window->ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(Origin().x + edit->viewport()->x(), Origin().y + edit->viewport()->y()));
}

// Table: what SetWindowPos keeps and changes, from a child at (10, 10) of 100
// x 50.
TEST_F(WndTest, SetWindowPosMovesSizesShowsAndHidesAsItsFlagsSay)
{
    struct Case {
        const char* name;
        int x, y, cx, cy;
        UINT flags;
        CRect place;
        bool visible;
    } cases[] = {
        {"move and size", 20, 30, 60, 40, SWP_NOZORDER, CRect(20, 30, 80, 70), true},
        {"size only", 20, 30, 60, 40, SWP_NOMOVE | SWP_NOZORDER, CRect(10, 10, 70, 50), true},
        {"move only", 20, 30, 60, 40, SWP_NOSIZE | SWP_NOZORDER, CRect(20, 30, 120, 80), true},
        {"neither", 20, 30, 60, 40, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER, CRect(10, 10, 110, 60), true},
        {"hide", 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW, CRect(10, 10, 110, 60), false},
    };
    for (const Case& c : cases) {
        auto child = Child(CRect(10, 10, 110, 60));
        EXPECT_TRUE(child->SetWindowPos(nullptr, c.x, c.y, c.cx, c.cy, c.flags)) << c.name;
        EXPECT_EQ(PlaceOf(*child), c.place) << c.name;
        EXPECT_EQ(child->IsWindowVisible() != FALSE, c.visible) << c.name;
    }
    auto hidden = Child(CRect(10, 10, 110, 60));
    hidden->ShowWindow(SW_HIDE);
    hidden->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(hidden->IsWindowVisible());
    CWnd empty;
    EXPECT_FALSE(empty.SetWindowPos(nullptr, 0, 0, 1, 1, 0));
}

TEST_F(WndTest, SetWindowPosPlacesAWindowAmongItsSiblings)
{
    auto first = Child(CRect(0, 0, 100, 100));
    auto second = Child(CRect(50, 50, 150, 150));
    auto third = Child(CRect(60, 60, 160, 160));
    QWidget* parent = AfxWidgetOf(top.get());
    auto onTop = [parent] { return AfxWndOfWidget(parent->childAt(75, 75)); };
    EXPECT_EQ(onTop(), third.get());
    first->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(onTop(), first.get());
    first->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(onTop(), third.get());
    // After (below) the third: above the second.
    first->SetWindowPos(third.get(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(onTop(), third.get());
    third->ShowWindow(SW_HIDE);
    EXPECT_EQ(onTop(), first.get());
    second->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(onTop(), first.get()) << "SWP_NOZORDER keeps the order";
    second->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(onTop(), second.get());
}

TEST_F(WndTest, MoveWindowPlacesAChildAndATopLevelWindow)
{
    auto child = Child(CRect(0, 0, 10, 10));
    child->MoveWindow(5, 6, 70, 80);
    EXPECT_EQ(PlaceOf(*child), CRect(5, 6, 75, 86));
    child->MoveWindow(CRect(1, 2, 3, 4), FALSE);
    EXPECT_EQ(PlaceOf(*child), CRect(1, 2, 3, 4));
    top->MoveWindow(CRect(100, 120, 300, 220));
    CRect rect;
    top->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(100, 120, 300, 220));
}

TEST_F(WndTest, StyleControlIdAndWindowStates)
{
    auto child = Child(CRect(0, 0, 10, 10));
    EXPECT_EQ(child->GetStyle(), WS_CHILD | WS_VISIBLE);
    child->EnableWindow(FALSE);
    child->ShowWindow(SW_HIDE);
    EXPECT_EQ(child->GetStyle(), WS_CHILD | WS_DISABLED);
    EXPECT_EQ(top->GetStyle(), WS_VISIBLE);

    EXPECT_EQ(child->GetDlgCtrlID(), 0);
    child->SetDlgCtrlID(1234);
    EXPECT_EQ(child->GetDlgCtrlID(), 1234);
    EXPECT_EQ(AfxGetControlId(AfxWidgetOf(child.get())), 1234);

    EXPECT_FALSE(top->IsIconic());
    EXPECT_FALSE(top->IsZoomed());
    top->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(top->IsZoomed());
    EXPECT_FALSE(top->IsIconic());
    top->ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(top->IsIconic());
    top->ShowWindow(SW_RESTORE);
    EXPECT_FALSE(top->IsIconic());
    EXPECT_FALSE(top->IsZoomed());
    CWnd empty;
    EXPECT_EQ(empty.GetStyle(), 0u);
    EXPECT_FALSE(empty.IsIconic());
}

TEST_F(WndTest, InvalidatedAreasArePaintedAndUpdateWindowPaintsAtOnce)
{
    auto* counter = new TPaintCounter;
    auto window = Child(CRect(0, 0, 100, 80), counter);
    ASSERT_TRUE(QTest::qWaitFor([counter] { return counter->paints > 0; }, kHangGuardMs));
    int before = counter->paints;
    CRect part(5, 6, 25, 16);
    window->InvalidateRect(&part);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter->paints > before; }, kHangGuardMs));
    EXPECT_EQ(counter->last, QRect(5, 6, 20, 10));

    before = counter->paints;
    window->Invalidate();
    window->UpdateWindow();
    EXPECT_EQ(counter->paints, before + 1) << "UpdateWindow paints before it returns";
    EXPECT_EQ(counter->last, QRect(0, 0, 100, 80));

    window->SetRedraw(FALSE);
    EXPECT_FALSE(counter->updatesEnabled());
    window->SetRedraw(TRUE);
    EXPECT_TRUE(counter->updatesEnabled());
}

TEST_F(WndTest, ATimerTicksThroughTheMapUntilItIsKilled)
{
    EXPECT_EQ(top->SetTimer(7, 1), 7u);
    ASSERT_TRUE(QTest::qWaitFor([this] { return top->ticks.size() >= 3; }, kHangGuardMs));
    EXPECT_EQ(top->ticks, std::vector<UINT>(top->ticks.size(), 7u));

    EXPECT_TRUE(top->KillTimer(7));
    EXPECT_FALSE(top->KillTimer(7));
    std::size_t stopped = top->ticks.size();
    // Another timer of the same interval ticks three times; the first stays
    // quiet meanwhile.
    top->SetTimer(8, 1);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return std::count(top->ticks.begin(), top->ticks.end(), 8u) >= 3; }, kHangGuardMs));
    EXPECT_EQ(std::count(top->ticks.begin(), top->ticks.end(), 7u), static_cast<long>(stopped));
    top->KillTimer(8);
}

TEST_F(WndTest, SettingATimerAgainRestartsItRatherThanAddingOne)
{
    top->SetTimer(7, 1);
    top->SetTimer(7, 1);
    EXPECT_TRUE(top->KillTimer(7));
    top->ticks.clear();
    top->SetTimer(8, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return top->ticks.size() >= 3; }, kHangGuardMs));
    EXPECT_EQ(std::count(top->ticks.begin(), top->ticks.end(), 7u), 0);
    top->KillTimer(8);
}

std::vector<UINT> procTicks;
HWND procWindow = nullptr;

void TimerProc(HWND window, UINT message, UINT id, DWORD)
{
    procWindow = window;
    EXPECT_EQ(message, WM_TIMER);
    procTicks.push_back(id);
}

TEST_F(WndTest, ATimerWithAProcedureCallsItInsteadOfTheMap)
{
    procTicks.clear();
    EXPECT_EQ(top->SetTimer(9, 1, TimerProc), 9u);
    ASSERT_TRUE(QTest::qWaitFor([] { return procTicks.size() >= 2; }, kHangGuardMs));
    top->KillTimer(9);
    EXPECT_EQ(procWindow, top->m_hWnd);
    EXPECT_EQ(procTicks[0], 9u);
    EXPECT_TRUE(top->ticks.empty());
    CWnd empty;
    EXPECT_EQ(empty.SetTimer(1, 1), 0u);
    EXPECT_FALSE(empty.KillTimer(1));
}

TEST_F(WndTest, TheCaptureKeepsMouseMovesAndReleasesGoingToTheCapturingWindow)
{
    auto left = Child(CRect(0, 0, 100, 100));
    auto right = Child(CRect(200, 0, 300, 100));
    QWidget* parent = AfxWidgetOf(top.get());
    QTest::mouseMove(parent, QPoint(210, 10));
    EXPECT_EQ(right->mouse, (std::vector<std::string>{"move 0 10,10"}));

    EXPECT_EQ(left->SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), left.get());
    right->mouse.clear();
    QTest::mouseMove(parent, QPoint(220, 20));
    QTest::mousePress(parent, Qt::LeftButton, Qt::NoModifier, QPoint(230, 30));
    QTest::mouseRelease(parent, Qt::LeftButton, Qt::NoModifier, QPoint(230, 30));
    // In the left window's coordinates, outside it (the toolkit moves the
    // mouse to the press's point first).
    EXPECT_EQ(left->mouse, (std::vector<std::string>{"move 0 220,20", "move 0 230,30", "up 0 230,30"}));
    EXPECT_TRUE(right->mouse.empty());

    EXPECT_EQ(right->SetCapture(), left.get());
    EXPECT_TRUE(CWnd::ReleaseCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(CWnd::ReleaseCapture());
    left->mouse.clear();
    QTest::mouseMove(parent, QPoint(240, 40));
    EXPECT_TRUE(left->mouse.empty());
    EXPECT_EQ(right->mouse, (std::vector<std::string>{"move 0 40,40"}));
}

TEST_F(WndTest, SetFocusSaysWhichWindowHadTheFocus)
{
    AfxWidgetOf(top.get())->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(AfxWidgetOf(top.get())));
    auto first = Child(CRect(0, 0, 10, 10));
    auto second = Child(CRect(20, 0, 30, 10));
    AfxWidgetOf(first.get())->setFocusPolicy(Qt::StrongFocus);
    AfxWidgetOf(second.get())->setFocusPolicy(Qt::StrongFocus);
    first->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), first.get());
    EXPECT_EQ(second->SetFocus(), first.get());
    EXPECT_EQ(CWnd::GetFocus(), second.get());
}

}  // namespace
