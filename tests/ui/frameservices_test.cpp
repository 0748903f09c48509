// The services that a program's main frame takes from the layer instead of
// the toolkit, offscreen: the close box as WM_CLOSE, destruction after the
// pending events, files dropped as WM_DROPFILES with their drop point, the
// program's activation as WM_ACTIVATEAPP, a window found by title, z-order,
// placement, the tool bars' places as text, status panes by id with their
// width, and menu items inserted, deleted and read by position or command.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

#include "platform/dropfiles.h"
#include "platform/window.h"
#include "support/qt/ui_assets.h"
#include "ui/controlbars.h"
#include "ui/frame.h"
#include "ui/menu.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// Ties TShellWindow's ON_COMMAND entry to the item inserted by the last menu test; both have to
// use this value for the command to reach OnTestCommand.
constexpr UINT kCommand = 0x8123;

// A top-level window that takes WM_CLOSE, WM_DROPFILES and WM_ACTIVATEAPP
// and writes down what it got.
// What a window's WM_DROPFILES handler learns from a drop.
struct TDropNotes {
    std::vector<std::string> dropped;
    std::vector<POINT> points;
    std::vector<int> inClient;

    // Reads everything the drop holds before DragFinish, which ends the handle's use and so has to
    // come last. Each drop adds one entry to points and one to inClient, but one per file to
    // dropped, so only the first two share indexes: a drop of two files gives two names and one
    // point.
    void Take(HDROP drop)
    {
        char name[512];
        // The index 0xFFFFFFFF asks for the number of files instead of a name, so the loop runs
        // from 0 to that count.
        for (unsigned i = 0; i < platform::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
            platform::DragQueryFile(drop, i, name, sizeof name);
            dropped.emplace_back(name);
        }
        POINT point;
        // The call fills point, so it must come before point is stored. Its answer, inside the
        // client area or not, is kept as 1 or 0.
        inClient.push_back(platform::DragQueryPoint(drop, &point));
        points.push_back(point);
        platform::DragFinish(drop);
    }
};

// Creates its window in the constructor, so a test can use it as soon as it is declared. The
// handlers only record: OnClose in particular leaves the window open, which lets a test tell a
// delivered WM_CLOSE from an actual close.
class TShellWindow : public CWnd {
public:
    // Without WS_VISIBLE the window starts hidden, and tests that need it on screen call
    // ShowWindow. The rectangle gives 200 by 150 pixels.
    TShellWindow() { Create(nullptr, "Shell", WS_POPUP, CRect(10, 10, 210, 160), nullptr, 0); }
    int closes = 0;
    TDropNotes drops;
    // A second name for the list inside drops, not a copy: what Take appends is visible here at
    // once.
    std::vector<std::string>& dropped = drops.dropped;
    std::vector<WPARAM> activations;
    BOOL ranCommand = FALSE;

protected:
    // Counts the message and returns 0 without passing it on to the base class, so the window
    // survives its own close box.
    LRESULT OnClose(WPARAM, LPARAM)
    {
        ++closes;
        return 0;
    }
    // The message's WPARAM carries the drop handle, and Take finishes it, so it must not be used
    // after that call.
    LRESULT OnDropFiles(WPARAM wParam, LPARAM)
    {
        drops.Take(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    LRESULT OnActivateApp(WPARAM active, LPARAM)
    {
        activations.push_back(active);
        return 0;
    }
    void OnTestCommand() { ranCommand = TRUE; }
    DECLARE_MESSAGE_MAP()
};

// The entries change how the layer treats the window, not just where messages go: with WM_CLOSE
// listed, the close box asks by message, while a plain CWnd closes at once.
BEGIN_MESSAGE_MAP(TShellWindow, CWnd)
ON_MESSAGE(WM_CLOSE, OnClose)
ON_MESSAGE(WM_DROPFILES, OnDropFiles)
ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
ON_COMMAND(kCommand, OnTestCommand)
END_MESSAGE_MAP()

// An MDI child that writes down the drops it takes.
class TDropChild : public CMDIChildWnd {
public:
    TDropNotes drops;

protected:
    LRESULT OnDropFiles(WPARAM wParam, LPARAM)
    {
        drops.Take(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TDropChild, CMDIChildWnd)
ON_MESSAGE(WM_DROPFILES, OnDropFiles)
END_MESSAGE_MAP()

// A frame that writes down its WM_ACTIVATEAPP messages.
class TActivationFrame : public CFrameWnd {
public:
    std::vector<WPARAM> activations;

protected:
    // Keeps the values in order of arrival, so a test can check the sequence of changes and not
    // just the last state.
    LRESULT OnActivateApp(WPARAM active, LPARAM)
    {
        activations.push_back(active);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TActivationFrame, CFrameWnd)
ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
END_MESSAGE_MAP()

void ProcessPosted()
{
    QCoreApplication::sendPostedEvents();
    // Qt's general call above does not promise to deliver deferred deletions outside an event
    // loop, so they are asked for by type. Doing this second also catches deletions requested by
    // handlers that ran in the first call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A drop of `urls` on the window's widget at `at` (the widget's own
// coordinates), as the toolkit delivers it.
bool Drop(CWnd* window, const QList<QUrl>& urls, QPoint at = QPoint(5, 5))
{
    // Can live on the stack because sendEvent handles both events before it returns; the events
    // hold only a pointer to it.
    QMimeData data;
    data.setUrls(urls);
    QWidget* widget = AfxWidgetOf(window);
    // The drop is sent only if this enter event is accepted. A window that refuses it gets no drop
    // event, and the function answers false, just as for a drop that is refused itself.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// Separates posting from sending: close() answers false and the count is still 0 right afterwards,
// then becomes 1 once the posted events are delivered.
TEST(FrameServices, TheCloseBoxPostsWmCloseToAWindowThatTakesIt)
{
    TShellWindow window;
    window.ShowWindow(SW_SHOW);
    EXPECT_FALSE(AfxWidgetOf(&window)->close());
    EXPECT_EQ(window.closes, 0);  // posted, not sent
    ProcessPosted();
    EXPECT_EQ(window.closes, 1);
    EXPECT_TRUE(window.IsWindowVisible());

    // A window without the entry closes at once.
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, "Plain", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_TRUE(AfxWidgetOf(&plain)->close());
    EXPECT_FALSE(plain.IsWindowVisible());
}

// The window must outlive the call and go only with the pending events. The handle is copied first
// because m_hWnd is null after the destruction, and the copy is what shows that the window existed
// until then.
TEST(FrameServices, DestroyWindowLaterWaitsForThePendingEventsAndLetsTheCloseBoxClose)
{
    auto* window = new TShellWindow;
    const HWND handle = window->m_hWnd;
    ASSERT_TRUE(window->DestroyWindowLater());
    EXPECT_TRUE(platform::IsWindow(handle));
    // While it goes, the close box closes it without asking.
    EXPECT_TRUE(AfxWidgetOf(window)->close());
    ProcessPosted();
    // The close box was used while destruction was pending, so no WM_CLOSE was posted, although
    // the class has an entry for it.
    EXPECT_EQ(window->closes, 0);
    EXPECT_FALSE(platform::IsWindow(handle));
    EXPECT_EQ(window->m_hWnd, nullptr);
    // With its window gone, the object has nothing left to destroy and the call fails. The C++
    // object itself is still there and is deleted by the test.
    EXPECT_FALSE(window->DestroyWindowLater());
    delete window;
}

TEST(FrameServices, LocalFilesDroppedComeAsWmDropFilesOnlyWhenAccepted)
{
    const QString file = QString::fromUtf8(::testing::TempDir().c_str()) + "/dropped.txt";
    struct TCase {
        const char* name;
        bool accept;
        QList<QUrl> urls;
        bool taken;
        std::vector<std::string> dropped;
    };
    // Web addresses are left out and local files keep their order: the third case drops three URLs
    // and expects two paths. If no local file remains, the drop as a whole is refused.
    const std::vector<TCase> cases = {
        {"not accepted", false, {QUrl::fromLocalFile(file)}, false, {}},
        {"a local file", true, {QUrl::fromLocalFile(file)}, true, {file.toStdString()}},
        {"local files among others", true,
            {QUrl("https://example.org/a"), QUrl::fromLocalFile(file), QUrl::fromLocalFile("/tmp/b")}, true,
            {file.toStdString(), "/tmp/b"}},
        {"no local file", true, {QUrl("https://example.org/a")}, false, {}},
    };
    for (const TCase& each : cases) {
        // A new window for each case, so names noted by one case cannot show up in the next.
        TShellWindow window;
        window.DragAcceptFiles(each.accept);
        EXPECT_EQ(AfxWidgetOf(&window)->acceptDrops(), each.accept) << each.name;
        EXPECT_EQ(Drop(&window, each.urls), each.taken) << each.name;
        EXPECT_EQ(window.dropped, each.dropped) << each.name;
    }
    // Without a handler the layer finishes the drop itself.
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, "Plain", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    plain.DragAcceptFiles(TRUE);
    EXPECT_TRUE(Drop(&plain, {QUrl::fromLocalFile(file)}));
}

TEST(FrameServices, TheProgramsActivationReachesTopLevelFramesAsWmActivateApp)
{
    auto* frame = new TActivationFrame;
    ASSERT_TRUE(frame->Create("Activation"));
    // Copied before DestroyWindow, so that the later check needs only the handle and does not go
    // through the frame pointer.
    const HWND handle = frame->m_hWnd;
    // The signal is emitted by hand, so the test does not depend on the platform really switching
    // programs. Inactive has to arrive as FALSE and Active as TRUE, in that order.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(frame->activations, (std::vector<WPARAM>{FALSE, TRUE}));
    // A frame gone hears nothing more.
    frame->DestroyWindow();
    EXPECT_FALSE(platform::IsWindow(handle));
    // Nothing is compared here: the point is that the signal can still be emitted after the frame
    // has gone without reaching it.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
}

// The search covers only top-level windows of the layer and compares the whole title, so "Shel"
// does not find "Shell". The class name makes no difference: "AnyClass" finds the same window as
// null. A null title finds nothing.
TEST(FrameServices, FindWindowFindsATopLevelWindowOfTheLayerByItsTitle)
{
    TShellWindow shell;
    QWidget stranger;
    stranger.setWindowTitle("Stranger");
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "Inner", WS_CHILD, CRect(0, 0, 10, 10), &shell, 1));
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Shell"), &shell);
    EXPECT_EQ(CWnd::FindWindow("AnyClass", "Shell"), &shell);
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Shel"), nullptr);
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Stranger"), nullptr);  // no window of the layer
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Inner"), nullptr);     // not top-level
    EXPECT_EQ(CWnd::FindWindow(nullptr, nullptr), nullptr);
}

TEST(FrameServices, SetForegroundWindowActivatesTheWindow)
{
    TShellWindow first;
    TShellWindow second;
    first.ShowWindow(SW_SHOW);
    second.ShowWindow(SW_SHOW);
    // The second window is activated first, so that activating the first one afterwards asks for a
    // change instead of repeating the present state.
    ASSERT_TRUE(second.SetForegroundWindow());
    ASSERT_TRUE(first.SetForegroundWindow());
    // The activation comes through the event loop; the bound only guards a hang.
    for (int pass = 0; pass < 1000 && QApplication::activeWindow() != AfxWidgetOf(&first); ++pass)
        QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), AfxWidgetOf(&first));
    CWnd none;
    EXPECT_FALSE(none.SetForegroundWindow());
}

// Members are built in this order and destroyed in reverse, so the assets module is there before
// the application object and stays until after it.
class FrameServicesWithAssets : public ::testing::Test {
protected:
    TUiAssetsModule assets;
    CWinApp app;
};

TEST_F(FrameServicesWithAssets, GetWindowWalksTheMdiChildrenFromTheTopmost)
{
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create("MDI"));
    frame->ShowWindow(SW_SHOW);
    std::vector<CMDIChildWnd*> children;
    for (const char* title : {"A", "B", "C"}) {
        children.push_back(new CMDIChildWnd);
        ASSERT_TRUE(children.back()->Create(title, frame));
    }
    // A is activated although C was created last, so finding A at the front shows that the walk
    // follows the z-order and not the order of creation.
    frame->MDIActivate(children[0]);
    std::vector<CWnd*> order;
    // The walk can start from any child, because GW_HWNDFIRST jumps to the topmost one; from there
    // GW_HWNDNEXT leads down until it gives null.
    for (CWnd* at = children[1]->GetWindow(GW_HWNDFIRST); at != nullptr; at = at->GetWindow(GW_HWNDNEXT))
        order.push_back(at);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), children[0]);
    EXPECT_EQ(children[0]->GetWindow(GW_HWNDPREV), nullptr);
    EXPECT_EQ(children[0]->GetWindow(GW_HWNDLAST), order.back());
    EXPECT_EQ(order.back()->GetWindow(GW_HWNDNEXT), nullptr);
    delete AfxWidgetOf(frame);
}

// A program saves this rectangle to restore its window later, so it must stay the normal one, here
// 300 by 200 at (30, 40), while showCmd follows the present state.
TEST(FrameServices, PlacementKeepsTheNormalRectangleWhileMaximisedOrMinimised)
{
    struct TCase {
        int show;
        UINT showCmd;
    };
    for (const TCase& each : {TCase{SW_SHOWNORMAL, SW_SHOWNORMAL}, TCase{SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
             TCase{SW_SHOWMINIMIZED, SW_SHOWMINIMIZED}}) {
        TShellWindow window;
        WINDOWPLACEMENT placement;
        placement.rcNormalPosition = CRect(30, 40, 330, 240);
        placement.showCmd = SW_SHOWNORMAL;
        ASSERT_TRUE(window.SetWindowPlacement(&placement));
        window.ShowWindow(each.show);
        WINDOWPLACEMENT read;
        ASSERT_TRUE(window.GetWindowPlacement(&read));
        EXPECT_EQ(read.showCmd, each.showCmd) << each.show;
        EXPECT_EQ(read.rcNormalPosition, CRect(30, 40, 330, 240)) << each.show;
    }
    CWnd none;
    WINDOWPLACEMENT placement;
    EXPECT_FALSE(none.GetWindowPlacement(&placement));
    EXPECT_FALSE(none.SetWindowPlacement(&placement));
}

TEST_F(FrameServicesWithAssets, BarStateIsTextThatPutsTheToolBarsBack)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create("Bars"));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    // Qt's saved main window state identifies tool bars by object name, so the bar needs one to be
    // found again on loading.
    AfxToolBarOf(&bar)->setObjectName("ToolBar1");
    frame->ShowWindow(SW_SHOW);
    // The bar is hidden when the state is saved and shown before it is loaded, so being hidden at
    // the end can only come from LoadBarState.
    AfxToolBarOf(&bar)->hide();
    const std::string state = frame->SaveBarState();
    EXPECT_FALSE(state.empty());
    AfxToolBarOf(&bar)->show();
    EXPECT_TRUE(frame->LoadBarState(state.c_str()));
    EXPECT_TRUE(AfxToolBarOf(&bar)->isHidden());
    EXPECT_FALSE(frame->LoadBarState(""));
    EXPECT_FALSE(frame->LoadBarState("not a state"));
    delete AfxWidgetOf(frame);
}

// DragQueryPoint answers where the files fell, in the client coordinates of
// the window that took them, and whether that was inside its client area.
TEST_F(FrameServicesWithAssets, DroppedFilesCarryTheirDropPointInClientCoordinates)
{
    const QUrl file = QUrl::fromLocalFile("/tmp/dropped.cpp");
    TShellWindow window;
    window.DragAcceptFiles(TRUE);
    ASSERT_TRUE(Drop(&window, {file}, QPoint(37, 52)));
    ASSERT_EQ(window.drops.points.size(), 1u);
    EXPECT_EQ(window.drops.points[0].x, 37);
    EXPECT_EQ(window.drops.points[0].y, 52);
    EXPECT_EQ(window.drops.inClient, std::vector<int>{1});

    // An MDI child's client area lies below its title bar: the point moves
    // with it, and a drop on the title bar is outside the client area.
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create("Drops"));
    frame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    frame->ShowWindow(SW_SHOW);
    auto* child = new TDropChild;
    ASSERT_TRUE(child->Create("Child", frame));
    child->ShowWindow(SW_SHOWNORMAL);
    child->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    child->DragAcceptFiles(TRUE);
    QCoreApplication::processEvents();
    // Where the client area begins within the child's widget. Drop takes widget coordinates and
    // the notes hold client coordinates, so this offset is the difference between the two.
    const QPoint origin = AfxClientWidgetOf(child)->mapTo(AfxWidgetOf(child), QPoint(0, 0));
    ASSERT_GT(origin.y(), 0) << "the title bar takes room above the client area";
    ASSERT_TRUE(AfxClientWidgetOf(child)->rect().contains(QPoint(30, 40)));
    ASSERT_TRUE(Drop(child, {file}, origin + QPoint(30, 40)));
    // Half way down the title bar. With a title bar of 24 pixels, y is 12 in the widget and 12 -
    // 24 = -12 in the client area; x becomes 3.
    ASSERT_TRUE(Drop(child, {file}, QPoint(origin.x() + 3, origin.y() / 2)));
    ASSERT_EQ(child->drops.points.size(), 2u);
    EXPECT_EQ(child->drops.points[0].x, 30);
    EXPECT_EQ(child->drops.points[0].y, 40);
    EXPECT_EQ(child->drops.points[1].x, 3);
    EXPECT_LT(child->drops.points[1].y, 0);
    EXPECT_EQ(child->drops.inClient, (std::vector<int>{1, 0}));
    delete AfxWidgetOf(frame);
}

TEST_F(FrameServicesWithAssets, StatusPanesByIdWithTheirStyleAndWidth)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create("Panes"));
    CStatusBar bar;
    const UINT ids[] = {ID_SEPARATOR, 180, 182};
    ASSERT_TRUE(bar.Create(frame));
    ASSERT_TRUE(bar.SetIndicators(ids, 3));
    struct TCase {
        UINT id;
        int index;
    };
    // CommandToIndex gives the position in the ids array, and -1 for an id that no pane has.
    for (const TCase& each : {TCase{ID_SEPARATOR, 0}, TCase{180, 1}, TCase{182, 2}, TCase{999, -1}})
        EXPECT_EQ(bar.CommandToIndex(each.id), each.index) << each.id;

    const int narrow = bar.GetPaneTextExtent(1, "ab").cx;
    const int wide = bar.GetPaneTextExtent(1, "ab ab ab ab").cx;
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
    // Only indexes 0 to 2 exist; for one beyond them the extent is an empty size.
    EXPECT_EQ(bar.GetPaneTextExtent(7, "ab"), CSize());

    // A width above zero fixes the pane, setting both minimum and maximum to 77. The later call
    // with width 0 changes the style only.
    bar.SetPaneInfo(1, 180, SBPS_DISABLED, 77);
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, 180u);
    EXPECT_EQ(style, static_cast<UINT>(SBPS_DISABLED));
    EXPECT_EQ(AfxStatusPaneOf(&bar, 1)->minimumWidth(), 77);
    EXPECT_EQ(AfxStatusPaneOf(&bar, 1)->maximumWidth(), 77);
    bar.SetPaneInfo(1, 180, SBPS_NORMAL, 0);  // no width: the width stays
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(style, static_cast<UINT>(SBPS_NORMAL));
    EXPECT_EQ(AfxStatusPaneOf(&bar, 1)->maximumWidth(), 77);
    delete AfxWidgetOf(frame);
}

TEST(FrameServices, MenuItemsAreInsertedDeletedAndReadByPositionOrCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 1, "&One"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 3, "&Three"));
    // The position counts from 0, so this goes between items 1 and 3. The next call uses 1 as a
    // command instead and inserts in front of that item, giving 0x10, 1, 2, 3 before the last one
    // is appended.
    ASSERT_TRUE(menu.InsertMenu(1, MF_BYPOSITION | MF_STRING, 2, "&Two"));
    ASSERT_TRUE(menu.InsertMenu(1, MF_BYCOMMAND | MF_GRAYED, 0x10, "Zero"));
    ASSERT_TRUE(menu.InsertMenu(99, MF_BYPOSITION | MF_STRING, 4, "Four"));  // past the end: appended
    std::vector<UINT> ids;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        ids.push_back(menu.GetMenuItemID(i));
    EXPECT_EQ(ids, (std::vector<UINT>{0x10, 1, 2, 3, 4}));
    EXPECT_FALSE(AfxMenuItemOf(&menu, 0x10)->isEnabled());

    std::string text;
    // Position 2 holds command 2. The returned length counts the ampersand: "&Two" has 4
    // characters. A failed lookup gives 0 and empties the text, so an earlier result does not
    // linger.
    EXPECT_EQ(menu.GetMenuString(2, text, MF_BYPOSITION), 4);
    EXPECT_EQ(text, "&Two");
    EXPECT_EQ(menu.GetMenuString(3, text, MF_BYCOMMAND), 6);
    EXPECT_EQ(text, "&Three");
    EXPECT_EQ(menu.GetMenuString(77, text, MF_BYCOMMAND), 0);
    EXPECT_EQ(text, "");

    // Removes 0x10 from the front, and the next call removes command 3, leaving 1, 2 and 4.
    // Repeating that call fails because the command is no longer there.
    EXPECT_TRUE(menu.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_TRUE(menu.DeleteMenu(3, MF_BYCOMMAND));
    EXPECT_FALSE(menu.DeleteMenu(3, MF_BYCOMMAND));
    EXPECT_FALSE(menu.DeleteMenu(9, MF_BYPOSITION));
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.GetMenuItemID(0), 1u);
    EXPECT_EQ(menu.GetMenuItemID(2), 4u);

    // An inserted item sends its command to the menu's owner.
    TShellWindow owner;
    menu.SetOwner(&owner);
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION, kCommand, "Run"));
    // trigger() runs the item's handler before it returns, yet the command has only been posted by
    // then; the owner sees it at the next delivery of posted events.
    AfxMenuItemOf(&menu, kCommand)->trigger();
    EXPECT_FALSE(owner.ranCommand) << "the command ran inside the menu's own handler";
    // Posted: it arrives when the loop next delivers what was posted.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(owner.ranCommand);
}

}  // namespace
