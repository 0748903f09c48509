// The window services of CWnd that the framework's frames and scrollers use:
// WM_DESTROY while a window's children still exist (destroyed now or later),
// siblings in z-order, the show state with the normal position, redrawing,
// scroll bars in Windows' terms, timers of a window and of the program, the
// cursor's position and the system metrics; and an MDI child's content
// window and close box.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "platform/window.h"
#include "support/qt/mdi_frame.h"
#include "support/qt/recording_window.h"
#include "ui/cursor.h"
#include "ui/frame.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"
#include "ui/sysmetrics.h"
#include "ui/winapp.h"

namespace {

// A generous bound on waiting for events, only against a hang.
constexpr int kHangGuardMs = 10000;

// A window that writes down its name when WM_DESTROY comes, with which of
// the watched windows still existed then.
class TDestroyProbe : public CWnd {
public:
    // Both pointers are borrowed, so the log and the handle list have to outlive the probe.
    TDestroyProbe(std::string name, std::vector<std::string>* log, const std::vector<HWND>* watched)
        : name(std::move(name)), log(log), watched(watched)
    {}

protected:
    // Counts at the moment of the message, not afterwards, so "first 4" means that all four
    // watched windows still existed when the handler of "first" ran.
    void OnDestroy()
    {
        int alive = 0;
        for (HWND each : *watched)
            alive += platform::IsWindow(each) ? 1 : 0;
        log->push_back(name + " " + std::to_string(alive));
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string name;
    std::vector<std::string>* log;
    // A pointer and not a copy, because the list is still empty when the probe is constructed and
    // is filled only after all the windows exist.
    const std::vector<HWND>* watched;
};

// The map routes WM_DESTROY to OnDestroy; without this entry the probe would write nothing.
BEGIN_MESSAGE_MAP(TDestroyProbe, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

// A parent with two children, the first with a child of its own.
class DestroyTest : public ::testing::TestWithParam<std::function<void(CWnd*)>> {
protected:
    // Each window is created after its parent, because Create takes the parent's address. The
    // resulting tree is parent, then first with inner below it, then second.
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
        ASSERT_TRUE(first.Create(nullptr, "first", WS_CHILD, CRect(0, 0, 50, 50), &parent, 1));
        ASSERT_TRUE(inner.Create(nullptr, "inner", WS_CHILD, CRect(0, 0, 10, 10), &first, 3));
        ASSERT_TRUE(second.Create(nullptr, "second", WS_CHILD, CRect(60, 0, 50, 50), &parent, 2));
        // Copies the handles while they are valid; the test needs the old values after
        // destruction, when m_hWnd of the parent is null.
        handles = {parent.m_hWnd, first.m_hWnd, inner.m_hWnd, second.m_hWnd};
    }

    // The log and the handles are declared before the probes: members are destroyed in reverse
    // order, so the probes' pointers stay valid to their end.
    std::vector<std::string> log;
    std::vector<HWND> handles;
    TDestroyProbe parent{"parent", &log, &handles};
    TDestroyProbe first{"first", &log, &handles};
    TDestroyProbe inner{"inner", &log, &handles};
    TDestroyProbe second{"second", &log, &handles};
};

TEST_P(DestroyTest, ComesToTheWindowThenItsChildrenWhileAllExistAndOnlyOnce)
{
    GetParam()(&parent);
    // The order is depth first: inner comes directly after first and before second. Comparing the
    // whole vector also catches a second WM_DESTROY to the same window.
    EXPECT_EQ(log, (std::vector<std::string>{"parent 4", "first 4", "inner 4", "second 4"}));
    for (HWND each : handles)
        EXPECT_FALSE(platform::IsWindow(each));
    EXPECT_EQ(parent.m_hWnd, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyTest,
    ::testing::Values(
        // DestroyWindow, also called again from the toolkit's side.
        [](CWnd* window) { EXPECT_TRUE(window->DestroyWindow()); },
        // A widget deleted later, as delete-on-close does.
        [](CWnd* window) {
            // deleteLater only posts an event, and no event loop runs here, so the next line
            // delivers the deferred deletion explicitly before the expectations are checked.
            AfxWidgetOf(window)->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }));

// An MDI frame with three children over the assets' resources.
class MdiServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = MakeMdiFrameWithThreeChildren(children);
        ASSERT_NE(frame, nullptr);
    }
    // googletest runs TearDown even after a fatal failure in SetUp, hence the null check.
    void TearDown() override
    {
        if (frame != nullptr)
            frame->DestroyWindow();
    }
    // The children from `from` down the z-order.
    static std::vector<CWnd*> Down(CWnd* from, UINT relation)
    {
        std::vector<CWnd*> order;
        // The limit of ten ends the walk should the sibling links ever form a ring; the comparison
        // then fails instead of the test hanging.
        for (CWnd* each = from; each != nullptr && order.size() < 10; each = each->GetWindow(relation))
            order.push_back(each);
        return order;
    }

    CMDIFrameWnd* frame = nullptr;
    std::vector<CMDIChildWnd*> children;
};

TEST_F(MdiServices, GetWindowWalksTheSiblingsInZOrderFromTheTop)
{
    // Activating a child raises it, so activating 1 and then 0 leaves the order 0, 1, 2 from the
    // top, whatever it was before.
    frame->MDIActivate(children[1]);
    frame->MDIActivate(children[0]);
    CWnd* top = children[2]->GetWindow(GW_HWNDFIRST);
    EXPECT_EQ(top, children[0]);
    std::vector<CWnd*> down = Down(top, GW_HWNDNEXT);
    EXPECT_EQ(down, (std::vector<CWnd*>{children[0], children[1], children[2]}));
    EXPECT_EQ(children[0]->GetWindow(GW_HWNDLAST), children[2]);
    EXPECT_EQ(Down(children[2], GW_HWNDPREV), (std::vector<CWnd*>{children[2], children[1], children[0]}));
    EXPECT_EQ(children[0]->GetWindow(GW_HWNDPREV), nullptr);
    // A CWnd without a window has no siblings, and asking for one gives null.
    EXPECT_EQ(CWnd().GetWindow(GW_HWNDFIRST), nullptr);
}

TEST_F(MdiServices, PlacementKeepsTheNormalRectangleWhileMinimisedOrMaximised)
{
    struct Case {
        int show;
        UINT showCmd;
    } cases[] = {
        {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
        {SW_SHOWMINIMIZED, SW_SHOWMINIMIZED},
    };
    CMDIChildWnd* child = children[0];
    for (const Case& c : cases) {
        // The second pass starts with the child still maximised from the end of the first, so it
        // has to be restored before it is moved.
        child->ShowWindow(SW_SHOWNORMAL);
        child->MoveWindow(10, 20, 300, 200);
        WINDOWPLACEMENT placement;
        ASSERT_TRUE(child->GetWindowPlacement(&placement));
        EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
        // MoveWindow takes a width and a height while CRect takes edges: 10 + 300 = 310 and 20 +
        // 200 = 220.
        EXPECT_EQ(placement.rcNormalPosition, CRect(10, 20, 310, 220));

        child->ShowWindow(c.show);
        ASSERT_TRUE(child->GetWindowPlacement(&placement));
        EXPECT_EQ(placement.showCmd, c.showCmd) << c.show;
        EXPECT_EQ(placement.rcNormalPosition, CRect(10, 20, 310, 220)) << c.show;

        // Back to normal at a new place; then the same show state again.
        placement.rcNormalPosition = CRect(30, 40, 230, 190);
        placement.showCmd = SW_SHOWNORMAL;
        ASSERT_TRUE(child->SetWindowPlacement(&placement));
        EXPECT_FALSE(child->IsIconic() || child->IsZoomed()) << c.show;
        // QRect takes a size again: 230 - 30 = 200 wide and 190 - 40 = 150 high.
        EXPECT_EQ(AfxSubWindowOf(child)->geometry(), QRect(30, 40, 200, 150)) << c.show;
        placement.showCmd = c.showCmd;
        ASSERT_TRUE(child->SetWindowPlacement(&placement));
        EXPECT_TRUE(c.show == SW_SHOWMAXIMIZED ? child->IsZoomed() : child->IsIconic()) << c.show;
    }
    WINDOWPLACEMENT none;
    EXPECT_FALSE(CWnd().GetWindowPlacement(&none));
}

// A child that asks before it closes.
class TAskingChild : public CMDIChildWnd {
public:
    int asked = 0;

protected:
    // Returns without calling the base class, so the request is counted and the window stays open.
    LRESULT OnClose(WPARAM, LPARAM)
    {
        ++asked;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TAskingChild, CMDIChildWnd)
ON_MESSAGE(WM_CLOSE, OnClose)
END_MESSAGE_MAP()

TEST_F(MdiServices, TheCloseBoxPostsWmCloseToAChildThatTakesIt)
{
    auto* asking = new TAskingChild;
    ASSERT_TRUE(asking->Create("Asking", frame));
    // The handle is kept apart so that the later check for existence need not go through the
    // object.
    const HWND askingHandle = asking->m_hWnd;
    // close() delivers its close event before it returns, yet the count is still 0 afterwards;
    // WM_CLOSE arrives only with the posted events below.
    AfxSubWindowOf(asking)->close();
    EXPECT_EQ(asking->asked, 0) << "posted, not sent inside the close event";
    QCoreApplication::sendPostedEvents();
    // Carries out any pending deletion too, so that the child found alive afterwards has really
    // survived the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(platform::IsWindow(askingHandle));
    EXPECT_EQ(asking->asked, 1);

    // A plain child closes at once.
    const HWND plain = children[0]->m_hWnd;
    AfxSubWindowOf(children[0])->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::IsWindow(plain));
}

// A window of its own around a text editor, deleted with its widget.
class TTextWindow : public CWnd {
public:
    TTextWindow() { AfxAttachWidget(this, new QPlainTextEdit("text"), nullptr); }

protected:
    // The object deletes itself once its window is gone, so it must be created with new and not
    // deleted by anyone else.
    void PostNcDestroy() override { delete this; }
};

TEST_F(MdiServices, AChildShowsItsContentWindowAndTakesItAlong)
{
    auto* content = new TTextWindow;
    // Read before the child is destroyed, since the content object deletes itself along with its
    // window.
    const HWND contentHandle = content->m_hWnd;
    auto* child = new CMDIChildWnd;
    ASSERT_TRUE(child->Create("Content", frame, content));
    EXPECT_EQ(AfxClientWidgetOf(child), AfxWidgetOf(content));
    child->DestroyWindow();
    EXPECT_FALSE(platform::IsWindow(contentHandle));

    // A content object with no window behind it makes Create fail. The child then never got a
    // window, and the test deletes it by hand.
    CWnd without;
    auto* refused = new CMDIChildWnd;
    EXPECT_FALSE(refused->Create("None", frame, &without));
    delete refused;
}

// A window that counts its paints.
class TPaintCounter : public CWnd {
public:
    int paints = 0;

protected:
    void OnPaint()
    {
        ++paints;
        // The base class still does the painting; the override only counts.
        CWnd::OnPaint();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TPaintCounter, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(WindowRedrawScrollTimers, RedrawWindowPaintsNowOrMarksForLater)
{
    TPaintCounter window;
    ASSERT_TRUE(window.Create(nullptr, "paint", WS_VISIBLE, CRect(0, 0, 100, 80), nullptr, 0));
    // Waits for the first exposure and then drains the pending events, so that paints caused by
    // showing the window are not counted as the effect of RedrawWindow.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AfxWidgetOf(&window), kHangGuardMs));
    QCoreApplication::processEvents();
    int before = window.paints;
    EXPECT_TRUE(window.RedrawWindow());
    EXPECT_EQ(window.paints, before + 1) << "painted before the call returned";

    before = window.paints;
    CRect part(0, 0, 10, 10);
    // With RDW_INVALIDATE alone the area is only marked, so the count stays the same until
    // qWaitFor below lets events run.
    EXPECT_TRUE(window.RedrawWindow(&part, nullptr, RDW_INVALIDATE));
    EXPECT_EQ(window.paints, before);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return window.paints > before; }, kHangGuardMs));

    EXPECT_FALSE(CWnd().RedrawWindow());
}

// A window whose widget scrolls, with bars the test sets.
class TScroller : public CWnd {
public:
    // The assignment inside the argument keeps the same widget that is attached, so the test can
    // set its bars directly.
    TScroller() { AfxAttachWidget(this, area = new QAbstractScrollArea, nullptr); }
    QAbstractScrollArea* area;
};

TEST(WindowRedrawScrollTimers, ScrollBarsReadAndMoveInWindowsTerms)
{
    // Qt's maximum is the last position, whereas the Windows maximum includes the page: 90 + 10 -
    // 1 = 99, and with a page of 1, 20 + 1 - 1 = 20. For the empty bar 0 is expected, not 0 + 0 -
    // 1 = -1.
    struct Case {
        int bar;
        int min, max, page, pos;
        SCROLLINFO expected;
    } cases[] = {
        {SB_VERT, 0, 90, 10, 40, {sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 40, 40}},
        {SB_HORZ, 5, 20, 1, 20, {sizeof(SCROLLINFO), SIF_ALL, 5, 20, 1, 20, 20}},
        {SB_VERT, 0, 0, 0, 0, {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TScroller window;
        QScrollBar* bar = c.bar == SB_VERT ? window.area->verticalScrollBar() : window.area->horizontalScrollBar();
        // The range goes first because setValue clamps to the range in force.
        bar->setRange(c.min, c.max);
        bar->setPageStep(c.page);
        bar->setValue(c.pos);
        SCROLLINFO info;
        ASSERT_TRUE(window.GetScrollInfo(c.bar, &info));
        EXPECT_EQ(info.nMin, c.expected.nMin) << c.max;
        EXPECT_EQ(info.nMax, c.expected.nMax) << c.max;
        EXPECT_EQ(info.nPage, c.expected.nPage) << c.max;
        EXPECT_EQ(info.nPos, c.expected.nPos) << c.max;
        EXPECT_EQ(info.nTrackPos, c.expected.nTrackPos) << c.max;
        // Starting at -1, which no case expects, shows that the call really wrote both values.
        int low = -1, high = -1;
        window.GetScrollRange(c.bar, &low, &high);
        EXPECT_EQ(low, c.expected.nMin);
        EXPECT_EQ(high, c.expected.nMax);
        EXPECT_EQ(window.GetScrollPos(c.bar), c.pos);
        // Moving past the end stops at the last position.
        EXPECT_EQ(window.SetScrollPos(c.bar, c.max + 50), c.pos);
        EXPECT_EQ(window.GetScrollPos(c.bar), c.max);
    }

    TRecordingWindow plain;
    SCROLLINFO info;
    EXPECT_FALSE(plain.GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(plain.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(plain.SetScrollPos(SB_VERT, 5), 0);
    int low = -1, high = -1;
    plain.GetScrollRange(SB_HORZ, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
}

// Global because the timer procedure is a plain function without a context argument; the test
// clears it before starting timers.
std::vector<UINT> programTicks;

void RecordTick(HWND window, UINT message, UINT id, DWORD)
{
    // A program timer belongs to no window, so its ticks come with a null handle; anything else is
    // not recorded.
    if (window == nullptr && message == WM_TIMER)
        programTicks.push_back(id);
}

TEST(WindowRedrawScrollTimers, ProgramTimersTickUntilKilledAndWindowTimersGoToTheWindow)
{
    programTicks.clear();
    // The id passed in is 0, so the returned one is what identifies the timer in ticks and in
    // KillTimer.
    const UINT first = SetTimer(nullptr, 0, 1, RecordTick);
    const UINT second = SetTimer(nullptr, 0, 1, RecordTick);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    auto count = [](UINT id) { return std::count(programTicks.begin(), programTicks.end(), id); };
    ASSERT_TRUE(QTest::qWaitFor([&]() { return count(first) > 0 && count(second) > 0; }, kHangGuardMs));

    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_FALSE(KillTimer(nullptr, first));
    const auto stopped = count(first);
    const auto running = count(second);
    // Three more ticks of the running timer, which has the same interval, give the killed one time
    // to show itself if it were still alive.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return count(second) >= running + 3; }, kHangGuardMs));
    EXPECT_EQ(count(first), stopped);
    EXPECT_TRUE(KillTimer(nullptr, second));
    EXPECT_EQ(SetTimer(nullptr, 0, 1, nullptr), 0u) << "a program timer needs a procedure";

    // By handle a window's own timer: its id back, killed once.
    TRecordingWindow window;
    // With a window the caller's id is kept, so 7 comes back, and KillTimer needs the same handle
    // and id.
    EXPECT_EQ(SetTimer(window.m_hWnd, 7, 1, nullptr), 7u);
    EXPECT_TRUE(KillTimer(window.m_hWnd, 7));
    EXPECT_FALSE(KillTimer(window.m_hWnd, 7));
}

TEST(WindowRedrawScrollTimers, CursorPositionAndSystemMetricsComeFromTheToolkit)
{
    QCursor::setPos(QPoint(12, 34));
    CPoint point;
    ASSERT_TRUE(GetCursorPos(&point));
    // Compared with where Qt says the cursor is, not with 12, 34, so the check also holds where
    // the platform does not move the pointer.
    EXPECT_EQ(point, ToCPoint(QCursor::pos()));
    EXPECT_FALSE(GetCursorPos(nullptr));

    // The expected values are asked of Qt at run time because they depend on style and screen. The
    // row with index -1 expects 0 for an unknown metric.
    const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    struct Case {
        int index;
        int expected;
    } cases[] = {
        {SM_CXVSCROLL, extent},
        {SM_CYHSCROLL, extent},
        {SM_CXDRAG, QApplication::startDragDistance()},
        {SM_CYDRAG, QApplication::startDragDistance()},
        {SM_CXSCREEN, screen.width()},
        {SM_CYSCREEN, screen.height()},
        {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.expected) << c.index;
}

}  // namespace
