// A window's relations to other windows: a new parent (in the toolkit and in
// the window registry, at the same place, shown or hidden as it was), the
// top-level window that holds a window, the focus that a window's client area
// hands on to a window inside it; and the display measures a device context
// answers for its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include "platform/window.h"
#include "support/qt/recording_window.h"
#include "ui/dc.h"
#include "ui/qt/wndqt.h"

namespace {

constexpr UINT kChildId = 7;

// A plain child window of `parent` at (5, 6), 40 x 30.
bool MakeChild(CWnd& child, CWnd& parent, bool visible)
{
    DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0u);
    return child.Create(nullptr, "child", style, CRect(5, 6, 45, 36), &parent, kChildId) != FALSE;
}

TEST(WndRelations, SetParentMovesTheWindowIntoTheNewParentAsItWas)
{
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        TRecordingWindow first{200, 150}, second{200, 150};
        AfxWidgetOf(&first)->show();
        AfxWidgetOf(&second)->show();
        CWnd child;
        ASSERT_TRUE(MakeChild(child, first, visible));
        EXPECT_EQ(child.SetParent(&second), &first);
        EXPECT_EQ(child.GetParent(), &second);
        EXPECT_EQ(platform::GetParent(child.m_hWnd), second.m_hWnd);
        QWidget* widget = AfxWidgetOf(&child);
        EXPECT_EQ(widget->parentWidget(), AfxClientWidgetOf(&second));
        EXPECT_EQ(widget->geometry(), QRect(5, 6, 40, 30));
        EXPECT_EQ(child.IsWindowVisible() != FALSE, visible);
        EXPECT_EQ(child.GetDlgCtrlID(), static_cast<int>(kChildId));
    }
}

TEST(WndRelations, SetParentOfAWindowWithoutWidgetDoesNothing)
{
    TRecordingWindow parent;
    CWnd none;
    EXPECT_EQ(none.SetParent(&parent), nullptr);
    EXPECT_EQ(none.GetParent(), nullptr);
    EXPECT_EQ(platform::SetParent(nullptr, parent.m_hWnd), nullptr) << "no window, nothing changed";
}

TEST(WndRelations, TheTopLevelParentIsTheWindowThatHoldsAWindow)
{
    TRecordingWindow top{200, 150};
    CWnd child, grandChild, none;
    ASSERT_TRUE(MakeChild(child, top, true));
    ASSERT_TRUE(grandChild.Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, CRect(1, 1, 10, 10), &child, 8));
    struct Case {
        CWnd* window;
        CWnd* topLevel;
    };
    for (Case c : {Case{&top, &top}, Case{&child, &top}, Case{&grandChild, &top}, Case{&none, nullptr}})
        EXPECT_EQ(c.window->GetTopLevelParent(), c.topLevel);
}

TEST(WndRelations, TheFocusOfTheClientAreaGoesOnToTheProxy)
{
    TRecordingWindow top{200, 150};
    CWnd inner, other;
    ASSERT_TRUE(MakeChild(inner, top, true));
    ASSERT_TRUE(other.Create(nullptr, "other", WS_CHILD | WS_VISIBLE, CRect(60, 6, 90, 36), &top, 9));
    AfxWidgetOf(&inner)->setFocusPolicy(Qt::StrongFocus);
    AfxWidgetOf(&other)->setFocusPolicy(Qt::StrongFocus);
    top.SetFocusProxy(&inner);
    AfxWidgetOf(&top)->show();
    AfxWidgetOf(&top)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(AfxWidgetOf(&top)));
    other.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &other);
    top.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &inner);
    // Without the proxy the focus stays with the window that has it.
    top.SetFocusProxy(nullptr);
    other.SetFocus();
    top.SetFocus();
    EXPECT_NE(CWnd::GetFocus(), &inner);
}

TEST(WndRelations, AContextAnswersTheDotsPerInchOfItsWindowsDisplay)
{
    TRecordingWindow window{100, 80};
    AfxWidgetOf(&window)->show();
    CClientDC dc(&window);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    QWidget* widget = AfxWidgetOf(&window);
    QScreen* screen = QApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    struct Case {
        CDC* dc;
        int index;
        int expected;
    };
    const Case cases[] = {
        {&dc, LOGPIXELSX, widget->logicalDpiX()},
        {&dc, LOGPIXELSY, widget->logicalDpiY()},
        {&memory, LOGPIXELSX, qRound(screen->logicalDotsPerInchX())},
        {&memory, LOGPIXELSY, qRound(screen->logicalDotsPerInchY())},
        {&dc, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(c.dc->GetDeviceCaps(c.index), c.expected);
    }
    EXPECT_GT(dc.GetDeviceCaps(LOGPIXELSX), 0);
}

}  // namespace
