// The application's event loop as the rest of the suite sees it, offscreen:
// idle processing after each burst of events, messages sent to a window
// handle and their results, posted messages in order through the kernel's
// message pump, and windows enabled by handle.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "kernel/childproc.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"
#include "ui/wnd.h"

namespace {

constexpr UINT kAsk = WM_USER + 1;
constexpr UINT kNote = WM_USER + 2;

// Idle calls end after the third.
class IdleApp : public CWinApp {
public:
    BOOL OnIdle(LONG count) override
    {
        counts.push_back(count);
        return count < 2;
    }
    std::vector<LONG> counts;
};

class TestWindow : public CWnd {
public:
    TestWindow() { AfxAttachWidget(this, new QWidget, nullptr); }
    LRESULT OnAsk(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) * 2 + lParam; }
    LRESULT OnNote(WPARAM wParam, LPARAM)
    {
        notes.push_back(static_cast<int>(wParam));
        return 0;
    }
    std::vector<int> notes;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestWindow, CWnd)
ON_MESSAGE(kAsk, OnAsk)
ON_MESSAGE(kNote, OnNote)
END_MESSAGE_MAP()

// Lets the event loop run until the idle calls stop coming: a bounded number
// of passes, each of which runs every event and zero-time timer that is due.
void RunUntilQuiet(IdleApp& app)
{
    std::size_t seen = static_cast<std::size_t>(-1);
    for (int pass = 0; pass < 100 && seen != app.counts.size(); ++pass) {
        seen = app.counts.size();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
}

TEST(IdleProcessing, CountsUpAfterEachBurstUntilItReturnsZero)
{
    IdleApp app;
    TestWindow window;
    RunUntilQuiet(app);
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2}));
    // Nothing happens: no idle call either.
    app.counts.clear();
    RunUntilQuiet(app);
    EXPECT_TRUE(app.counts.empty());
    // A burst of two posted messages: one more run of idle calls, from 0.
    window.PostMessage(kNote, 1);
    window.PostMessage(kNote, 2);
    RunUntilQuiet(app);
    EXPECT_EQ(window.notes, (std::vector<int>{1, 2}));
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2}));
}

// A process with two application objects (a client of the automation
// library has its own and the library's module): each gets its idle calls
// after a burst, and then the loop is quiet. Two idle timers of their own
// would each take the other's for a new burst and run for ever.
TEST(IdleProcessing, TwoApplicationObjectsGetTheirCallsAndTheLoopGoesQuiet)
{
    IdleApp client;
    IdleApp module;
    TestWindow window;
    RunUntilQuiet(module);
    client.counts.clear();
    module.counts.clear();
    window.PostMessage(kNote, 1);
    RunUntilQuiet(module);
    EXPECT_EQ(client.counts, (std::vector<LONG>{0, 1, 2}));
    EXPECT_EQ(module.counts, (std::vector<LONG>{0, 1, 2}));
    client.counts.clear();
    module.counts.clear();
    RunUntilQuiet(module);
    EXPECT_TRUE(client.counts.empty());
    EXPECT_TRUE(module.counts.empty());
}

TEST(IdleProcessing, TheBaseAsksForOneMoreCallThenStops)
{
    CWinApp app;
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_FALSE(app.OnIdle(2));
    EXPECT_EQ(AfxGetApp(), &app);
}

TEST(WindowMessages, SendReturnsTheHandlersResult)
{
    TestWindow window;
    HWND handle = window.GetSafeHwnd();
    ASSERT_TRUE(platform::IsWindow(handle));
    EXPECT_EQ(CWnd::FromHandle(handle), &window);
    EXPECT_EQ(AfxWndOfWidget(AfxWidgetOf(&window)), &window);
    EXPECT_EQ(platform::SendMessage(handle, kAsk, 20, 2), 42);
    EXPECT_EQ(platform::SendMessage(handle, WM_USER + 99, 1, 1), 0) << "no handler: the default result";
}

TEST(WindowMessages, PostedMessagesKeepTheirOrderThroughThePump)
{
    CWinApp app;  // installs the pump of the kernel's PeekMessageLoop
    TestWindow window;
    HWND handle = window.GetSafeHwnd();
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(platform::PostMessage(handle, kNote, static_cast<WPARAM>(i), 0), 1);
    EXPECT_TRUE(window.notes.empty()) << "posted, not sent";
    PeekMessageLoop(handle);
    EXPECT_EQ(window.notes, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(WindowMessages, AGoneWindowTakesNoMessages)
{
    auto* window = new TestWindow;
    HWND handle = window->GetSafeHwnd();
    window->PostMessage(kNote, 7);
    EXPECT_TRUE(window->DestroyWindow());
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(platform::IsWindow(handle));
    EXPECT_EQ(platform::SendMessage(handle, kAsk, 1, 0), 0);
    EXPECT_EQ(platform::PostMessage(handle, kNote, 8, 0), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->notes.empty()) << "the pending message went with the window";
    delete window;
}

TEST(WindowMessages, EnabledByHandle)
{
    TestWindow window;
    HWND handle = window.GetSafeHwnd();
    EXPECT_EQ(platform::EnableWindow(handle, 0), 0) << "it was enabled";
    EXPECT_FALSE(AfxWidgetOf(&window)->isEnabled());
    EXPECT_FALSE(platform::IsWindowEnabled(handle));
    EXPECT_EQ(window.EnableWindow(TRUE), 1) << "it was disabled";
    EXPECT_TRUE(window.IsWindowEnabled());
}

}  // namespace
