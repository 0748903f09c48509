// The MDI frame offscreen: tile tall and wide, cascade, the Window menu's list
// of children from id AFX_IDM_FIRST_MDICHILD, children going away, the
// WM_MDIACTIVATE messages of a change of the active child, and the focus in
// the active child through a modal dialog and when the frame is given it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "platform/resmodule.h"
#include "support/qt/mdi_frame.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"
#include "ui/winmessages.h"

namespace {

// A child that writes down the WM_MDIACTIVATE messages it hears: whether it
// was the one activated, and the two handles.
class THearingChild : public CMDIChildWnd {
public:
    struct THeard {
        bool activated;
        HWND deactivatedChild;
        HWND activatedChild;
        bool operator==(const THeard&) const = default;
    };
    LRESULT OnMdiActivate(WPARAM wParam, LPARAM lParam)
    {
        const auto activatedChild = reinterpret_cast<HWND>(lParam);
        heard.push_back({activatedChild == GetSafeHwnd(), reinterpret_cast<HWND>(wParam), activatedChild});
        return 0;
    }
    std::vector<THeard> heard;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(THearingChild, CMDIChildWnd)
ON_MESSAGE(WM_MDIACTIVATE, OnMdiActivate)
END_MESSAGE_MAP()

class Mdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        assets = platform::LoadLibrary((std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so").c_str());
        ASSERT_NE(assets, nullptr);
        previous = platform::SetResourceModule(assets);
        frame = MakeMdiFrameWithThreeChildren(children);
        ASSERT_NE(frame, nullptr);
        app.m_pMainWnd = frame;
    }
    void TearDown() override
    {
        delete frame;
        platform::SetResourceModule(previous);
        platform::FreeLibrary(assets);
    }
    QRect Client() const { return AfxMdiAreaOf(frame)->viewport()->rect(); }
    QRect Geometry(int i) const { return AfxSubWindowOf(children[static_cast<std::size_t>(i)])->geometry(); }
    // The Window pop-up of menu 107, after it was opened.
    QMenu* OpenWindowMenu()
    {
        for (QAction* top : AfxMainWindowOf(frame)->menuBar()->actions())
            if (top->text() == "&Window") {
                emit top->menu()->aboutToShow();
                return top->menu();
            }
        return nullptr;
    }

    // The window list at the end of the pop-up: ids and texts.
    static std::vector<std::pair<UINT, std::string>> WindowList(QMenu* menu)
    {
        std::vector<std::pair<UINT, std::string>> listed;
        for (QAction* item : menu->actions())
            if (AfxItemID(item) >= AFX_IDM_FIRST_MDICHILD)
                listed.emplace_back(AfxItemID(item), item->text().toStdString());
        return listed;
    }

    HINSTANCE assets = nullptr;
    HINSTANCE previous = nullptr;
    CWinApp app;
    CMDIFrameWnd* frame = nullptr;
    std::vector<CMDIChildWnd*> children;
};

// A child made without a placement of its own is not left at the toolkit's
// smallest size for its contents: it gets three quarters of the client area,
// cascaded after the children before it, as a child made with default
// coordinates does.
TEST_F(Mdi, AChildMadeWithoutAPlacementGetsThreeQuartersOfTheClientArea)
{
    const QRect client = Client();
    ASSERT_GE(client.width(), 100);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Geometry(i).size(), QSize(client.width() * 3 / 4, client.height() * 3 / 4));
    }
    // Cascaded from the corner, each one further down and right.
    EXPECT_EQ(Geometry(0).topLeft(), QPoint(0, 0));
    EXPECT_GT(Geometry(1).x(), 0);
    EXPECT_EQ(Geometry(1).x(), Geometry(1).y());
    EXPECT_EQ(Geometry(2).x(), 2 * Geometry(1).x());
}

// A child made while another is maximised opens maximised, as on Windows; a
// place given to it then is the one it is restored to, and it stays
// maximised over the whole client area meanwhile.
TEST_F(Mdi, AMaximisedChildMovedStaysMaximisedAndIsRestoredToThePlaceGiven)
{
    children[2]->ShowWindow(SW_SHOWMAXIMIZED);
    auto* late = new CMDIChildWnd;
    ASSERT_TRUE(late->Create("Late", frame));
    QMdiSubWindow* sub = AfxSubWindowOf(late);
    ASSERT_TRUE(sub->isMaximized());
    late->MoveWindow(40, 30, 300, 200, TRUE);
    late->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), Client());
    late->ShowWindow(SW_RESTORE);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), QRect(40, 30, 300, 200));
}

// Children made before the frame is laid out get the default size once the
// client area has one; a child sized meanwhile (a stored placement) keeps
// its size.
TEST(MdiDefaultSize, ChildrenMadeBeforeTheFrameIsLaidOutGetItWhenTheClientAreaHasASize)
{
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create("MDI"));
    ASSERT_LT(AfxMdiAreaOf(frame)->viewport()->height(), 100);
    auto* plain = new CMDIChildWnd;
    auto* placed = new CMDIChildWnd;
    ASSERT_TRUE(plain->Create("Plain", frame));
    ASSERT_TRUE(placed->Create("Placed", frame));
    AfxSubWindowOf(placed)->resize(321, 123);
    AfxWidgetOf(frame)->resize(900, 600);
    frame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    const QSize client = AfxMdiAreaOf(frame)->viewport()->size();
    ASSERT_GE(client.width(), 100);
    EXPECT_EQ(AfxSubWindowOf(plain)->size(), QSize(client.width() * 3 / 4, client.height() * 3 / 4));
    EXPECT_EQ(AfxSubWindowOf(placed)->size(), QSize(321, 123));
    delete frame;
}

TEST_F(Mdi, TileTallLaysTheChildrenSideBySideOverTheClientArea)
{
    EXPECT_TRUE(frame->OnCommand(MAKEWPARAM(ID_WINDOW_TILE_VERT, 0), 0));
    QRect client = Client();
    ASSERT_GT(client.width(), 300);
    int right = client.left();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QRect g = Geometry(i);
        EXPECT_EQ(g.left(), right) << "next to the one before, no overlap and no gap";
        EXPECT_EQ(g.top(), client.top());
        EXPECT_EQ(g.height(), client.height());
        EXPECT_GE(g.width(), client.width() / 3);
        right = g.right() + 1;
    }
    EXPECT_EQ(right, client.right() + 1) << "the last one reaches the right edge";
}

TEST_F(Mdi, TileWideStacksThem)
{
    EXPECT_TRUE(frame->OnCommand(MAKEWPARAM(ID_WINDOW_TILE_HORZ, 0), 0));
    QRect client = Client();
    int bottom = client.top();
    for (int i = 0; i < 3; ++i) {
        QRect g = Geometry(i);
        EXPECT_EQ(g.top(), bottom);
        EXPECT_EQ(g.width(), client.width());
        bottom = g.bottom() + 1;
    }
    EXPECT_EQ(bottom, client.bottom() + 1);
}

TEST_F(Mdi, CascadeOffsetsEachChild)
{
    EXPECT_TRUE(frame->OnCommand(MAKEWPARAM(ID_WINDOW_CASCADE, 0), 0));
    EXPECT_LT(Geometry(0).top(), Geometry(1).top());
    EXPECT_LT(Geometry(1).top(), Geometry(2).top());
    EXPECT_LT(Geometry(0).left(), Geometry(1).left());
    // Each of one size, inside the client area but not shrunk to its least
    // size.
    const QRect client = Client();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Geometry(i).size(), Geometry(0).size());
        EXPECT_GE(Geometry(i).width(), client.width() / 2);
        EXPECT_GE(Geometry(i).height(), client.height() / 3);
    }
    EXPECT_LT(Geometry(2).right(), client.right());
    EXPECT_LT(Geometry(2).bottom(), client.bottom());
}

TEST_F(Mdi, NextActivatesTheNextVisibleChildGoingRound)
{
    frame->ShowWindow(SW_SHOW);
    frame->MDIActivate(children[0]);
    ASSERT_EQ(frame->MDIGetActive(), children[0]);
    frame->MDINext();
    EXPECT_EQ(frame->MDIGetActive(), children[1]);
    // A hidden child is passed over, and the last one goes round to the first.
    AfxSubWindowOf(children[2])->hide();
    frame->MDINext();
    EXPECT_EQ(frame->MDIGetActive(), children[0]);
    AfxSubWindowOf(children[1])->hide();
    frame->MDINext();
    EXPECT_EQ(frame->MDIGetActive(), children[0]) << "no other child to go to";
}

TEST_F(Mdi, TheWindowMenuListsTheChildrenFrom65280)
{
    ASSERT_TRUE(frame->LoadMenu(IDM_COMPOSER_TEXT));
    frame->MDIActivate(children[1]);
    QMenu* menu = OpenWindowMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<std::pair<UINT, std::string>> expected = {{AFX_IDM_FIRST_MDICHILD, "&1 First"},
        {AFX_IDM_FIRST_MDICHILD + 1, "&2 Second"}, {AFX_IDM_FIRST_MDICHILD + 2, "&3 Third"}};
    EXPECT_EQ(WindowList(menu), expected);
    EXPECT_TRUE(AfxMenuItemOf(frame->GetMenu(), ID_WINDOW_TILE_VERT)->isEnabled());
    for (QAction* item : menu->actions()) {
        if (AfxItemID(item) == AFX_IDM_FIRST_MDICHILD + 1) {
            EXPECT_TRUE(item->isChecked()) << "the active child";
        }
    }

    // Choosing an entry activates its child.
    for (QAction* item : menu->actions())
        if (AfxItemID(item) == AFX_IDM_FIRST_MDICHILD + 2)
            item->trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame->MDIGetActive(), children[2]);

    // A child that goes leaves the list; opening again lists the others.
    delete children[0];
    children.erase(children.begin());
    EXPECT_EQ(
        WindowList(OpenWindowMenu()), (std::vector<std::pair<UINT, std::string>>{{AFX_IDM_FIRST_MDICHILD, "&1 Second"},
                                          {AFX_IDM_FIRST_MDICHILD + 1, "&2 Third"}}));
}

TEST_F(Mdi, WindowCommandsNeedChildren)
{
    for (CMDIChildWnd* child : children)
        delete child;
    children.clear();
    EXPECT_TRUE(frame->GetChildren().empty());
    EXPECT_FALSE(frame->OnCommand(MAKEWPARAM(ID_WINDOW_CASCADE, 0), 0));
    EXPECT_FALSE(frame->OnCommand(MAKEWPARAM(AFX_IDM_FIRST_MDICHILD, 0), 0)) << "no child to activate";
}

TEST_F(Mdi, AChildClosedByQtGoesAway)
{
    HWND handle = children[0]->GetSafeHwnd();
    ASSERT_TRUE(platform::IsWindow(handle));
    AfxSubWindowOf(children[0])->close();  // deletes itself on close, and the child with it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::IsWindow(handle));
    EXPECT_EQ(frame->GetChildren().size(), 2u);
    children.erase(children.begin());
}

// A child that writes down every WM_MDIACTIVATE it gets, into a log that all
// children of a test share, so the order across children shows.
struct TActivation {
    HWND receiver;
    HWND deactivated;
    HWND activated;
    bool operator==(const TActivation&) const = default;
};

class TActivationChild : public CMDIChildWnd {
public:
    explicit TActivationChild(std::vector<TActivation>* log) : log(log) {}
    LRESULT OnMDIActivate(WPARAM deactivated, LPARAM activated)
    {
        log->push_back({m_hWnd, reinterpret_cast<HWND>(deactivated), reinterpret_cast<HWND>(activated)});
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<TActivation>* log;
};

BEGIN_MESSAGE_MAP(TActivationChild, CMDIChildWnd)
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
END_MESSAGE_MAP()

TEST_F(Mdi, ActivationTellsTheChildLeftThenTheChildActivated)
{
    std::vector<TActivation> log;
    auto* first = new TActivationChild(&log);
    auto* second = new TActivationChild(&log);
    ASSERT_TRUE(first->Create("Fourth", frame));
    ASSERT_TRUE(second->Create("Fifth", frame));
    HWND a = first->m_hWnd;
    HWND b = second->m_hWnd;
    frame->MDIActivate(first);
    ASSERT_EQ(frame->MDIGetActive(), first);
    log.clear();

    frame->MDIActivate(second);
    EXPECT_EQ(log, (std::vector<TActivation>{{a, a, b}, {b, a, b}})) << "the one left first, with both handles";

    log.clear();
    frame->MDIActivate(second);
    EXPECT_TRUE(log.empty()) << "activating the active child again changes nothing";

    // A plain child between them: only the one left hears of it.
    frame->MDIActivate(children[0]);
    EXPECT_EQ(log, (std::vector<TActivation>{{b, b, children[0]->m_hWnd}}));

    // The child going while active: the next one hears of it, and the gone
    // one's handle is only named.
    frame->MDIActivate(first);
    log.clear();
    delete first;
    ASSERT_FALSE(platform::IsWindow(a));
    ASSERT_NE(frame->MDIGetActive(), nullptr);
    for (const TActivation& entry : log)
        EXPECT_NE(entry.receiver, a);
    if (frame->MDIGetActive() == second) {
        EXPECT_EQ(log, (std::vector<TActivation>{{b, a, b}}));
    }
}

}  // namespace

namespace {

TEST_F(Mdi, ChangingTheActiveChildSendsMdiActivateToTheOldAndTheNewChild)
{
    frame->ShowWindow(SW_SHOW);
    auto* one = new THearingChild;
    auto* two = new THearingChild;
    ASSERT_TRUE(one->Create("One", frame));
    ASSERT_TRUE(two->Create("Two", frame));
    frame->MDIActivate(one);
    one->heard.clear();
    two->heard.clear();

    frame->MDIActivate(two);
    using Heard = std::vector<THearingChild::THeard>;
    const HWND a = one->GetSafeHwnd();
    const HWND b = two->GetSafeHwnd();
    EXPECT_EQ(one->heard, (Heard{{false, a, b}}));
    EXPECT_EQ(two->heard, (Heard{{true, a, b}}));

    // Activating the active child again tells nobody.
    frame->MDIActivate(two);
    EXPECT_EQ(two->heard.size(), 1u);

    // A child gone away is not sent to; the next active one still hears.
    frame->MDIActivate(one);
    ASSERT_EQ(two->heard.size(), 2u);
    EXPECT_EQ(two->heard.back(), (THearingChild::THeard{false, b, a}));
    one->heard.clear();
    delete AfxSubWindowOf(one);
    QCoreApplication::processEvents();
    ASSERT_FALSE(two->heard.empty());
    EXPECT_TRUE(two->heard.back().activated);
    EXPECT_EQ(two->heard.back().activatedChild, b);
}

// Two children whose windows are edit fields, the second active with the
// focus in its field.
class MdiFocus : public Mdi {
protected:
    void SetUp() override
    {
        Mdi::SetUp();
        frame->ShowWindow(SW_SHOW);
        for (int i = 0; i < 2; ++i) {
            fields[i] = new QLineEdit;
            edits[i] = new CMDIChildWnd;
            ASSERT_TRUE(AfxCreateMDIChild(edits[i], i == 0 ? "Edit One" : "Edit Two", frame, fields[i]));
        }
        frame->MDIActivate(edits[1]);
        fields[1]->setFocus();
        ASSERT_EQ(Window()->focusWidget(), fields[1]);
    }
    QWidget* Window() const { return AfxMainWindowOf(frame); }

    // They go with the frame.
    CMDIChildWnd* edits[2] = {};
    QLineEdit* fields[2] = {};
};

// A modal dialog over the frame disables it while it runs; once it ends,
// the focus is where it was, in the active child.
TEST_F(MdiFocus, AModalDialogLeavesTheFocusInTheActiveChild)
{
    static const TResDialogItem items[] = {{1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 7, 7, 50, 14}};
    static const TResDialog over = {9951, "Over", 0, 100, 40, items, std::size(items)};
    CDialog dialog;
    dialog.InitModalIndirect(&over, frame);
    bool disabled = false;
    AfxSetDialogHook(over.id, [&](CDialog& running) {
        disabled = !Window()->isEnabled();
        running.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    AfxSetDialogHook(over.id, {});
    EXPECT_TRUE(disabled);
    EXPECT_EQ(frame->MDIGetActive(), edits[1]);
    EXPECT_EQ(Window()->focusWidget(), fields[1]);
}

// The focus given to the frame goes on to the active child, as a program
// gives it back after a long operation.
TEST_F(MdiFocus, TheFocusGivenToTheFrameGoesToTheActiveChild)
{
    for (int active : {0, 1}) {
        SCOPED_TRACE(active);
        frame->MDIActivate(edits[active]);
        Window()->setFocus();
        frame->SetFocus();
        EXPECT_EQ(Window()->focusWidget(), fields[active]);
    }
}

}  // namespace
