// Command routing of the MFC-like layer, offscreen: a command from a menu, a
// tool-bar button or an accelerator reaches the focus window, the active MDI
// child, the frame and the application in that order; ranges deliver their
// id; update handlers set enabled, checked and text before a menu opens and
// at idle for buttons and panes; a command nobody handles is disabled and
// its accelerator does nothing. The menus, tool bars and accelerators are
// those of libuiassets.so, the process's resource module.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include "platform/resmodule.h"
#include "platform/window.h"
#include "ui/controlbars.h"
#include "ui/frame.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/modalloop.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// Commands of menu IDM_COMPOSER_TEXT, tool bar IDT_COMPOSER_STANDARD and
// accelerator table IDA_COMPOSER_TREE.
constexpr UINT kNewClass = ID_FILE_NEW_CLASS;           // handled by the application only
constexpr UINT kOpenClass = ID_FILE_OPEN_CLASS;         // the frame and the application
constexpr UINT kSave = ID_FILE_SAVE_CLASS;              // the child, the frame and the application
constexpr UINT kCopy = ID_EDIT_COPY;                    // the view, the child and the frame
constexpr UINT kExit = ID_APP_EXIT;                     // nobody
constexpr UINT kClassInfo = ID_CLASS_INFORMATION;       // the frame; its update handler checks it and sets its text
constexpr UINT kQuickDoc = ID_QUICK_DOC;                // the frame; its update handler disables it unless allowed
constexpr UINT kNextInClass = ID_WINDOW_NEXT_IN_CLASS;  // to ID_WINDOW_PREV_CLASS: a range of the child
constexpr UINT kFoundry = ID_RUN_FOUNDRY;               // F9: nobody
constexpr UINT kExpand = ID_TREE_EXPAND;                // the character '+': the child
constexpr UINT kLinePane = 10;                          // a status pane with an update handler

std::vector<std::string> calls;

class TestApp : public CWinApp {
public:
    void OnNewClass() { calls.push_back("app new"); }
    void OnOpenClass() { calls.push_back("app open"); }
    void OnSave() { calls.push_back("app save"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(kNewClass, OnNewClass)
ON_COMMAND(kOpenClass, OnOpenClass)
ON_COMMAND(kSave, OnSave)
END_MESSAGE_MAP()

class TestFrame : public CMDIFrameWnd {
public:
    void OnOpenClass() { calls.push_back("frame open"); }
    void OnSave() { calls.push_back("frame save"); }
    void OnCopy() { calls.push_back("frame copy"); }
    void OnClassInfo() { calls.push_back("frame info"); }
    void OnQuickDoc() { calls.push_back("frame quick doc"); }
    void OnUpdateClassInfo(CCmdUI* ui)
    {
        ui->SetCheck(1);
        ui->SetText("Class &Information (checked)");
    }
    void OnUpdateQuickDoc(CCmdUI* ui) { ui->Enable(quickDocAllowed); }
    void OnUpdateLinePane(CCmdUI* ui)
    {
        ui->Enable();
        ui->SetText(("Line " + std::to_string(line)).c_str());
    }

    BOOL quickDocAllowed = FALSE;
    int line = 1;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, CMDIFrameWnd)
ON_COMMAND(kOpenClass, OnOpenClass)
ON_COMMAND(kSave, OnSave)
ON_COMMAND(kCopy, OnCopy)
ON_COMMAND(kClassInfo, OnClassInfo)
ON_COMMAND(kQuickDoc, OnQuickDoc)
ON_UPDATE_COMMAND_UI(kClassInfo, OnUpdateClassInfo)
ON_UPDATE_COMMAND_UI(kQuickDoc, OnUpdateQuickDoc)
ON_UPDATE_COMMAND_UI(kLinePane, OnUpdateLinePane)
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
public:
    explicit TestChild(std::string name) : name(std::move(name)) {}
    void OnSave() { calls.push_back(name + " save"); }
    void OnCopy() { calls.push_back(name + " copy"); }
    void OnExpand() { calls.push_back(name + " expand"); }
    void OnMove(UINT id) { calls.push_back(name + " move " + std::to_string(id)); }
    // What `OnMove` of the child "child" writes down for command `id`.
    static std::string Moved(UINT id) { return "child move " + std::to_string(id); }

    std::string name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
ON_COMMAND(kSave, OnSave)
ON_COMMAND(kCopy, OnCopy)
ON_COMMAND(kExpand, OnExpand)
ON_COMMAND_RANGE(kNextInClass, kNextInClass + 3, OnMove)
END_MESSAGE_MAP()

// A window inside a child that takes the focus: a line edit. Made with new,
// it goes with its window, as a view does.
class TestView : public CWnd {
public:
    explicit TestView(TestChild* child)
    {
        edit = new QLineEdit(AfxClientWidgetOf(child));
        edit->show();
        AfxAttachWidget(this, edit, child);
    }
    void OnCopy() { calls.push_back("view copy"); }
    void PostNcDestroy() override { delete this; }

    QLineEdit* edit;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestView, CWnd)
ON_COMMAND(kCopy, OnCopy)
END_MESSAGE_MAP()

class Routing : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        assets = platform::LoadLibrary((std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so").c_str());
        ASSERT_NE(assets, nullptr);
        previous = platform::SetResourceModule(assets);
        frame = new TestFrame;
        ASSERT_TRUE(frame->Create("Routing"));
        app.m_pMainWnd = frame;
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        child = new TestChild("child");
        ASSERT_TRUE(child->Create("Child", frame));
        view = new TestView(child);
        frame->MDIActivate(child);
        QApplication::setActiveWindow(AfxWidgetOf(frame));
    }
    void TearDown() override
    {
        delete frame;  // the children go with it
        platform::SetResourceModule(previous);
        platform::FreeLibrary(assets);
    }
    // Runs a command as a menu would.
    BOOL Command(UINT id) { return frame->OnCommand(MAKEWPARAM(id, 0), 0); }
    QAction* MenuItem(UINT id) const { return AfxMenuItemOf(frame->GetMenu(), id); }
    // Opens the pop-up of the menu bar that holds `id` as a user would.
    void OpenPopupOf(UINT id)
    {
        for (QAction* top : AfxMainWindowOf(frame)->menuBar()->actions())
            for (QAction* item : top->menu()->actions())
                if (AfxItemID(item) == id)
                    emit top->menu()->aboutToShow();
    }

    HINSTANCE assets = nullptr;
    HINSTANCE previous = nullptr;
    TestApp app;
    TestFrame* frame = nullptr;
    TestChild* child = nullptr;
    TestView* view = nullptr;
};

TEST_F(Routing, FocusWindowThenActiveChildThenFrameThenApplication)
{
    view->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), view->edit);
    struct Case {
        UINT id;
        const char* receiver;
    };
    const Case cases[] = {
        {kCopy, "view copy"}, {kSave, "child save"}, {kOpenClass, "frame open"}, {kNewClass, "app new"}};
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_TRUE(Command(c.id)) << c.id;
        EXPECT_EQ(calls, std::vector<std::string>{c.receiver}) << c.id;
    }
    // Without the focus in the view, the child comes first.
    AfxWidgetOf(frame)->setFocus();
    calls.clear();
    EXPECT_TRUE(Command(kCopy));
    EXPECT_EQ(calls, std::vector<std::string>{"child copy"});
}

TEST_F(Routing, OnlyTheActiveChildIsAsked)
{
    auto* second = new TestChild("second");
    ASSERT_TRUE(second->Create("Second", frame));
    frame->MDIActivate(second);
    ASSERT_EQ(frame->MDIGetActive(), second);
    EXPECT_TRUE(Command(kSave));
    frame->MDIActivate(child);
    EXPECT_TRUE(Command(kSave));
    EXPECT_EQ(calls, (std::vector<std::string>{"second save", "child save"}));
    // Without children the frame takes it.
    delete frame->MDIGetActive();
    delete frame->MDIGetActive();
    ASSERT_EQ(frame->MDIGetActive(), nullptr);
    calls.clear();
    EXPECT_TRUE(Command(kSave));
    EXPECT_EQ(calls, std::vector<std::string>{"frame save"});
}

TEST_F(Routing, RangesDeliverTheirId)
{
    for (UINT id = kNextInClass; id <= kNextInClass + 3; ++id)
        EXPECT_TRUE(Command(id));
    EXPECT_EQ(calls,
        (std::vector<std::string>{TestChild::Moved(ID_WINDOW_NEXT_IN_CLASS), TestChild::Moved(ID_WINDOW_PREV_IN_CLASS),
            TestChild::Moved(ID_WINDOW_NEXT_CLASS), TestChild::Moved(ID_WINDOW_PREV_CLASS)}));
}

TEST_F(Routing, CommandsThatNobodyHandlesOrThatAreDisabledDoNothing)
{
    EXPECT_FALSE(Command(kExit));
    EXPECT_FALSE(Command(kQuickDoc)) << "its update handler disables it";
    EXPECT_TRUE(calls.empty());
    frame->quickDocAllowed = TRUE;
    EXPECT_TRUE(Command(kQuickDoc));
    EXPECT_EQ(calls, std::vector<std::string>{"frame quick doc"});
}

TEST_F(Routing, UpdateHandlersRunBeforeAMenuOpens)
{
    ASSERT_TRUE(frame->LoadMenu(IDM_COMPOSER_TEXT));
    ASSERT_NE(MenuItem(kExit), nullptr);
    // Nothing is known before the pop-up opens.
    EXPECT_TRUE(MenuItem(kExit)->isEnabled());
    OpenPopupOf(kExit);
    EXPECT_FALSE(MenuItem(kExit)->isEnabled()) << "no handler: disabled";
    EXPECT_TRUE(MenuItem(kNewClass)->isEnabled());
    EXPECT_TRUE(MenuItem(kOpenClass)->isEnabled());
    OpenPopupOf(kClassInfo);
    EXPECT_TRUE(MenuItem(kClassInfo)->isChecked());
    EXPECT_EQ(MenuItem(kClassInfo)->text(), "Class &Information (checked)");
    EXPECT_FALSE(MenuItem(kQuickDoc)->isEnabled());
    frame->quickDocAllowed = TRUE;
    OpenPopupOf(kQuickDoc);
    EXPECT_TRUE(MenuItem(kQuickDoc)->isEnabled());
    // Choosing an item runs its command on the route, once the menu's
    // handler is over.
    MenuItem(kSave)->trigger();
    MenuItem(kQuickDoc)->trigger();
    EXPECT_TRUE(calls.empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"child save", "frame quick doc"}));
}

TEST_F(Routing, ButtonsAndPanesFollowAtIdle)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    ASSERT_TRUE(bar.LoadToolBar(IDT_COMPOSER_STANDARD));
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, kLinePane};
    ASSERT_TRUE(status.SetIndicators(panes, 2));
    ASSERT_EQ(bar.GetCount(), 10);
    EXPECT_EQ(bar.GetItemID(4), ID_SEPARATOR);
    EXPECT_EQ(AfxToolBarButtonOf(&bar, kSave)->toolTip(), "Save Class (Ctrl+S)");

    app.OnIdle(0);
    EXPECT_FALSE(AfxToolBarButtonOf(&bar, kExit)->isEnabled());
    EXPECT_TRUE(AfxToolBarButtonOf(&bar, kNewClass)->isEnabled());
    EXPECT_FALSE(AfxToolBarButtonOf(&bar, kQuickDoc)->isEnabled());
    EXPECT_TRUE(AfxToolBarButtonOf(&bar, kClassInfo)->isChecked());
    EXPECT_EQ(status.GetPaneText(0), "Ready");
    EXPECT_EQ(status.GetPaneText(1), "Line 1");

    frame->quickDocAllowed = TRUE;
    frame->line = 2;
    EXPECT_FALSE(AfxToolBarButtonOf(&bar, kQuickDoc)->isEnabled()) << "not before the next idle";
    app.OnIdle(0);
    EXPECT_TRUE(AfxToolBarButtonOf(&bar, kQuickDoc)->isEnabled());
    EXPECT_EQ(status.GetPaneText(1), "Line 2");

    // A button runs its command on the route once its click is handled, and
    // a disabled one does nothing.
    AfxToolBarButtonOf(&bar, kSave)->trigger();
    AfxToolBarButtonOf(&bar, kExit)->trigger();
    EXPECT_TRUE(calls.empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, std::vector<std::string>{"child save"});
}

TEST_F(Routing, AcceleratorsMakeCommandsOnTheSameRoute)
{
    ASSERT_TRUE(frame->LoadAccelTable(IDA_COMPOSER_TREE));
    view->SetFocus();
    QTest::keyClick(view->edit, Qt::Key_C, Qt::ControlModifier);                      // Ctrl+C: copy
    QTest::keyClick(view->edit, Qt::Key_O, Qt::ControlModifier);                      // Ctrl+O: open class
    QTest::keyClick(view->edit, Qt::Key_N, Qt::ControlModifier);                      // Ctrl+N: next in class
    QTest::keyClick(view->edit, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);  // previous class
    QTest::keyClick(view->edit, '+');                                                 // the character +
    EXPECT_EQ(calls, (std::vector<std::string>{"view copy", "frame open", TestChild::Moved(ID_WINDOW_NEXT_IN_CLASS),
                         TestChild::Moved(ID_WINDOW_PREV_CLASS), "child expand"}));
    EXPECT_EQ(view->edit->text(), "") << "the accelerators took the keys";

    // Disabled or unhandled: nothing runs, and the key is gone all the same.
    calls.clear();
    QTest::keyClick(view->edit, Qt::Key_Q, Qt::ControlModifier);  // quick doc, disabled
    QTest::keyClick(view->edit, Qt::Key_F9);                      // class foundry, nobody
    EXPECT_TRUE(calls.empty());
    // A key of no table reaches the focus window.
    QTest::keyClick(view->edit, Qt::Key_A);
    EXPECT_EQ(view->edit->text(), "a");
}

// Keys that reach the frame while a modal window runs (before the window
// manager has given the modal window the focus) run none of its
// accelerators, as the frame is disabled under a modal window on Windows.
TEST_F(Routing, NoAcceleratorRunsWhileAModalWindowRuns)
{
    ASSERT_TRUE(frame->LoadAccelTable(IDA_COMPOSER_TREE));
    view->SetFocus();
    {
        QWidget modal;
        TModalWindowScope running(&modal);
        QTest::keyClick(view->edit, Qt::Key_O, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(calls.empty());
    }
    QTest::keyClick(view->edit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(calls, std::vector<std::string>{"frame open"});
}

TEST_F(Routing, TheActiveChildsTableComesFirst)
{
    ASSERT_TRUE(frame->LoadAccelTable(IDA_COMPOSER));       // Ctrl+O=ID_FILE_OPEN_CLASS ...
    ASSERT_TRUE(child->LoadAccelTable(IDA_COMPOSER_TREE));  // ... and Ctrl+S=ID_FILE_SAVE_CLASS, which it lacks
    view->SetFocus();
    QTest::keyClick(view->edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(calls, std::vector<std::string>{"child save"});
}

// An MDI child closes with Ctrl+F4, as with its close box, unless a table
// takes the key; Ctrl+W, which the toolkit's child would close with too on
// this desktop, is only ever a table's key.
TEST_F(Routing, AChildClosesWithCtrlF4UnlessATableTakesTheKey)
{
    const HWND handle = child->GetSafeHwnd();
    view->SetFocus();
    QTest::keyClick(view->edit, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(platform::IsWindow(handle)) << "Ctrl+W closed the child";
    EXPECT_EQ(frame->MDIGetActive(), child);

    ASSERT_TRUE(child->LoadAccelTable(IDA_COMPOSER_TREE));  // Ctrl+F4=ID_FILE_CLOSE_CLASS, which nobody handles
    QTest::keyClick(view->edit, Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(platform::IsWindow(handle)) << "the toolkit closed the child before the table saw the key";

    ASSERT_TRUE(child->LoadAccelTable(IDA_FOUNDRY_PROJECT));  // no Ctrl+F4
    QTest::keyClick(view->edit, Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::IsWindow(handle));
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_TRUE(calls.empty());
    child = nullptr;
    view = nullptr;
}

TEST(AcceleratorLookUp, MatchesKeysWithExactlyTheirModifiers)
{
    const TResAccel entries[] = {{FVIRTKEY | FCONTROL, 'S', 1}, {FVIRTKEY | FCONTROL | FSHIFT, 'S', 2},
        {FVIRTKEY | FALT, VK_RETURN, 3}, {0, '*', 4}, {FVIRTKEY | FCONTROL, VK_MULTIPLY, 5}};
    const TResAccelTable table = {1, entries, 5};
    EXPECT_EQ(FindAccelerator(&table, 'S', 0, true, false, false), 1u);
    EXPECT_EQ(FindAccelerator(&table, 'S', 0, true, true, false), 2u);
    EXPECT_EQ(FindAccelerator(&table, 'S', 0, false, false, false), 0u);
    EXPECT_EQ(FindAccelerator(&table, 'S', 0, true, false, true), 0u);
    EXPECT_EQ(FindAccelerator(&table, VK_RETURN, 0, false, false, true), 3u);
    EXPECT_EQ(FindAccelerator(&table, 0, '*', false, true, false), 4u) << "a character, typed with Shift";
    EXPECT_EQ(FindAccelerator(&table, VK_MULTIPLY, '*', true, false, false), 5u);
    EXPECT_EQ(FindAccelerator(&table, 0, '*', true, false, false), 0u) << "no character entry with Ctrl";
    EXPECT_EQ(FindAccelerator(nullptr, 'S', 0, true, false, false), 0u);
}

}  // namespace
