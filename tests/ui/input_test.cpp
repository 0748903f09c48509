// Input through the message map: the toolkit's mouse, key, focus, size and
// context-menu events of a window's widget reach its ON_WM_ entries as
// messages with Windows' arguments, in order, and only the window they are
// meant for; an event that the map does not take, or whose handler hands it
// on with Default, still gets the widget's own handling; ON_NOTIFY entries
// take notifications by control id and code; messages that code sends are
// cracked as the toolkit's are. Mouse input goes through the window system
// (QTEST_QPA_MOUSE_HANDLING), as a user's would, so the toolkit picks the
// widget under the point.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/restables.h"
#include "ui/listctrl.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// The names of the tests' windows by handle, for the log.
std::map<HWND, std::string>& Names()
{
    static std::map<HWND, std::string> names;
    return names;
}

std::string NameOf(const CWnd* window)
{
    if (window == nullptr)
        return "none";
    auto found = Names().find(window->m_hWnd);
    return found != Names().end() ? found->second : "other";
}

std::string Hex(UINT value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

std::string Point(CPoint point)
{
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// A window without a map: the toolkit handles all its input.
class TPlainWindow : public CWnd {
public:
    TPlainWindow(const char* name, QWidget* widget, CWnd* parent = nullptr)
    {
        AfxAttachWidget(this, widget, parent);
        Names()[m_hWnd] = name;
    }
};

// A window whose map takes every input message and writes each down in a
// log that several windows share, so that the order across them shows.
class TInputWindow : public CWnd {
public:
    TInputWindow(const char* name, std::vector<std::string>& log, QWidget* widget, CWnd* parent = nullptr)
        : name(name), log(log)
    {
        AfxAttachWidget(this, widget, parent);
        Names()[m_hWnd] = name;
    }

    // The handlers end with the base's, which hands the event on.
    bool passOn = false;

protected:
    void OnLButtonDown(UINT flags, CPoint point)
    {
        Mouse("LBUTTONDOWN", flags, point);
        if (passOn)
            CWnd::OnLButtonDown(flags, point);
    }
    void OnLButtonUp(UINT flags, CPoint point)
    {
        Mouse("LBUTTONUP", flags, point);
        if (passOn)
            Default();
    }
    void OnLButtonDblClk(UINT flags, CPoint point) { Mouse("LBUTTONDBLCLK", flags, point); }
    void OnRButtonDown(UINT flags, CPoint point) { Mouse("RBUTTONDOWN", flags, point); }
    void OnRButtonUp(UINT flags, CPoint point)
    {
        Mouse("RBUTTONUP", flags, point);
        if (passOn)
            Default();
    }
    void OnMouseMove(UINT flags, CPoint point) { Mouse("MOUSEMOVE", flags, point); }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) { Key("KEYDOWN", key, repeat, flags); }
    void OnKeyUp(UINT key, UINT repeat, UINT flags) { Key("KEYUP", key, repeat, flags); }
    void OnChar(UINT ch, UINT repeat, UINT flags)
    {
        Key("CHAR", ch, repeat, flags);
        if (passOn)
            CWnd::OnChar(ch, repeat, flags);
    }
    void OnTimer(UINT id) { Note("TIMER " + std::to_string(id)); }
    void OnSetFocus(CWnd* old) { Note("SETFOCUS " + NameOf(old)); }
    void OnKillFocus(CWnd* next) { Note("KILLFOCUS " + NameOf(next)); }
    void OnSize(UINT kind, int cx, int cy)
    {
        Note("SIZE " + std::to_string(kind) + " " + std::to_string(cx) + "," + std::to_string(cy));
    }
    void OnContextMenu(CWnd* window, CPoint screen) { Note("CONTEXTMENU " + NameOf(window) + " " + Point(screen)); }
    DECLARE_MESSAGE_MAP()

private:
    void Note(const std::string& text) { log.push_back(name + " " + text); }
    void Mouse(const char* what, UINT flags, CPoint point)
    {
        Note(std::string(what) + " " + Hex(flags) + " " + Point(point));
    }
    void Key(const char* what, UINT key, UINT repeat, UINT flags)
    {
        Note(std::string(what) + " " + Hex(key) + " " + std::to_string(repeat) + " " + Hex(flags));
    }

    std::string name;
    std::vector<std::string>& log;
};

BEGIN_MESSAGE_MAP(TInputWindow, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_TIMER()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// A shown, active top-level window of 300 x 200 with a child window at
// (100, 50), 80 x 60, that takes input too.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        top = std::make_unique<TInputWindow>("top", log, new QWidget);
        QWidget* topWidget = AfxWidgetOf(top.get());
        topWidget->resize(300, 200);
        auto* childWidget = new QWidget(topWidget);
        childWidget->setGeometry(100, 50, 80, 60);
        child = std::make_unique<TInputWindow>("child", log, childWidget, top.get());
        topWidget->show();
        topWidget->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(topWidget));
        log.clear();
    }
    void TearDown() override
    {
        child.reset();
        top.reset();
    }

    QWidget* Top() const { return AfxWidgetOf(top.get()); }
    std::string Screen(QPoint local) const
    {
        return Point(CPoint(Top()->mapToGlobal(local).x(), Top()->mapToGlobal(local).y()));
    }

    std::vector<std::string> log;
    std::unique_ptr<TInputWindow> top;
    std::unique_ptr<TInputWindow> child;
};

// The toolkit moves the mouse to a point before it presses a button there,
// as a user would: each press at a new point follows a move.
TEST_F(InputTest, MouseButtonsAndMovesReachTheWindowUnderThePointInClientCoordinates)
{
    QTest::mouseMove(Top(), QPoint(10, 20));
    log.clear();
    QTest::mousePress(Top(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mouseMove(Top(), QPoint(15, 25));
    QTest::mouseRelease(Top(), Qt::LeftButton, Qt::ControlModifier, QPoint(15, 25));
    QTest::mouseMove(Top(), QPoint(50, 30));
    // A click on the child is the child's alone, in its own coordinates.
    QTest::mouseClick(Top(), Qt::LeftButton, Qt::ShiftModifier, QPoint(110, 60));
    QTest::mouseDClick(Top(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(
        log, (std::vector<std::string>{"top LBUTTONDOWN 1 10,20", "top MOUSEMOVE 1 15,25", "top LBUTTONUP 8 15,25",
                 "top MOUSEMOVE 0 50,30", "child MOUSEMOVE 4 10,10", "child LBUTTONDOWN 5 10,10",
                 "child LBUTTONUP 4 10,10", "top MOUSEMOVE 0 5,6", "top LBUTTONDOWN 1 5,6", "top LBUTTONUP 0 5,6",
                 "top LBUTTONDBLCLK 1 5,6", "top LBUTTONUP 0 5,6"}));
}

// The toolkit asks for the menu as the button goes down; a Windows program
// gets it once the release has reached the default handling, and a window
// that takes the release gets none.
TEST_F(InputTest, ARightClickGivesItsButtonsAndTheContextMenuOnlyWhenTheReleaseIsHandedOn)
{
    struct Case {
        bool handOn;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> expected;
    };
    const std::string menu = "top CONTEXTMENU top " + Screen(QPoint(30, 40));
    const Case cases[] = {
        {false, Qt::NoModifier, {"top RBUTTONDOWN 2 30,40", "top RBUTTONUP 0 30,40"}},
        {true, Qt::NoModifier, {"top RBUTTONDOWN 2 30,40", "top RBUTTONUP 0 30,40", menu}},
        {false, Qt::ShiftModifier, {"top RBUTTONDOWN 6 30,40", "top RBUTTONUP 4 30,40"}},
        {true, Qt::ControlModifier | Qt::ShiftModifier, {"top RBUTTONDOWN E 30,40", "top RBUTTONUP C 30,40", menu}},
    };
    for (const Case& c : cases) {
        top->passOn = c.handOn;
        QTest::mouseMove(Top(), QPoint(30, 40));
        log.clear();
        QTest::mouseClick(Top(), Qt::RightButton, c.modifiers, QPoint(30, 40));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(log, c.expected) << c.handOn << " " << c.modifiers;
    }
}

TEST_F(InputTest, AContextMenuAChildLeavesGoesToItsParentNamingTheChild)
{
    auto* plainWidget = new QWidget(Top());
    plainWidget->setGeometry(200, 100, 50, 50);
    plainWidget->show();
    TPlainWindow plain("plain", plainWidget, top.get());
    QTest::mouseMove(Top(), QPoint(210, 120));
    QTest::mouseClick(Top(), Qt::RightButton, Qt::NoModifier, QPoint(210, 120));
    EXPECT_EQ(log, (std::vector<std::string>{"top CONTEXTMENU plain " + Screen(QPoint(210, 120))}));

    // Asked for by the keyboard, the menu has no point: (-1, -1).
    log.clear();
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), Top()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Top(), &keyboard);
    EXPECT_EQ(log, (std::vector<std::string>{"top CONTEXTMENU top -1,-1"}));
}

TEST_F(InputTest, KeysGiveKeyDownCharacterAndKeyUpInOrder)
{
    Top()->setFocusPolicy(Qt::StrongFocus);
    Top()->setFocus();
    ASSERT_EQ(CWnd::GetFocus(), top.get());
    EXPECT_EQ(log, (std::vector<std::string>{"top SETFOCUS none"}));
    log.clear();
    QTest::keyClick(Top(), Qt::Key_A);
    QTest::keyClick(Top(), Qt::Key_Return);
    QTest::keyClick(Top(), Qt::Key_F5);
    // A key repeated by the keyboard says so in its flags.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", true);
    QApplication::sendEvent(Top(), &repeated);
    EXPECT_EQ(log, (std::vector<std::string>{"top KEYDOWN 41 1 0", "top CHAR 61 1 0", "top KEYUP 41 1 C000",
                       "top KEYDOWN D 1 0", "top CHAR D 1 0", "top KEYUP D 1 C000", "top KEYDOWN 74 1 0",
                       "top KEYUP 74 1 C000", "top KEYDOWN 42 1 4000", "top CHAR 62 1 4000"}));
}

// An application filter that takes a key (the frame's accelerators, a key
// the editor claims) runs a command that asks for Ctrl: it must find Ctrl as
// that key had it, whichever filter was installed first.
TEST_F(InputTest, AKeyAnApplicationFilterTakesHasSetTheModifiersItsHandlerAsksFor)
{
    struct TTakingFilter : QObject {
        std::vector<bool> ctrl;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F5)
                return false;
            ctrl.push_back(AfxIsKeyDown(platform::VK_CONTROL) != FALSE);
            return true;
        }
    } taking;
    Top()->setFocusPolicy(Qt::StrongFocus);
    Top()->setFocus();
    QTest::keyClick(Top(), Qt::Key_A);
    AfxInstallAppEventFilter(&taking);
    QTest::keyClick(Top(), Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(Top(), Qt::Key_F5);
    QTest::keyClick(Top(), Qt::Key_F5, Qt::ControlModifier);
    qApp->removeEventFilter(&taking);
    EXPECT_EQ(taking.ctrl, (std::vector<bool>{true, false, true}));
}

TEST_F(InputTest, KeysGoToTheWindowWithTheFocusOnly)
{
    auto* edit = new QLineEdit(Top());
    edit->setGeometry(0, 150, 100, 20);
    edit->show();
    TPlainWindow plain("plain", edit, top.get());
    edit->setFocus();
    // The edit leaves Escape to its parent; the parent's map does not get it.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClicks(edit, "x");
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(edit->text(), "x");
}

TEST_F(InputTest, FocusMovesTellTheWindowThatLosesItThenTheOneThatGetsIt)
{
    auto* first = new QLineEdit(Top());
    auto* second = new QLineEdit(Top());
    first->show();
    second->show();
    TInputWindow a("a", log, first, top.get());
    TInputWindow b("b", log, second, top.get());
    a.SetFocus();
    log.clear();
    EXPECT_EQ(b.SetFocus(), &a);
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_EQ(log, (std::vector<std::string>{"a KILLFOCUS b", "b SETFOCUS a"}));
}

TEST_F(InputTest, SizeChangesTellTheClientSize)
{
    child->MoveWindow(CRect(0, 0, 120, 80));
    // A top-level window's size is its frame's; WM_SIZE tells the client's.
    top->SetWindowPos(nullptr, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER);
    CRect window, client;
    top->GetWindowRect(&window);
    top->GetClientRect(&client);
    EXPECT_EQ(window.Size(), CSize(250, 150));
    EXPECT_EQ(log, (std::vector<std::string>{"child SIZE 0 120,80",
                       "top SIZE 0 " + std::to_string(client.Width()) + "," + std::to_string(client.Height())}));
}

// A window that gives the mouse's capture to another as its right button
// goes down (a drag begins there) and begins a menu's loop as the right
// button comes up (a drop menu), writing down WM_CANCELMODE.
class TCancelWindow : public CWnd {
public:
    TCancelWindow(const char* name, std::vector<std::string>& log, QWidget* widget, CWnd* parent = nullptr)
        : name(name), log(log)
    {
        AfxAttachWidget(this, widget, parent);
    }

    CWnd* captureTaker = nullptr;
    bool menuOnRelease = false;

protected:
    void OnLButtonDown(UINT, CPoint) {}
    void OnRButtonDown(UINT, CPoint)
    {
        if (captureTaker != nullptr)
            captureTaker->SetCapture();
    }
    void OnRButtonUp(UINT, CPoint)
    {
        log.push_back(name + " RBUTTONUP");
        if (!menuOnRelease)
            return;
        AfxCancelMouseModes();
        ReleaseCapture();
    }
    LRESULT OnCancelMode(WPARAM, LPARAM)
    {
        log.push_back(name + " CANCELMODE");
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string name;
    std::vector<std::string>& log;
};

BEGIN_MESSAGE_MAP(TCancelWindow, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
END_MESSAGE_MAP()

// A loop that begins while a window's button is down cancels that press,
// once; a release that went to the window with the capture leaves no button
// down, so a menu it opens cancels nothing.
TEST(InputCancelMode, ALoopCancelsOnlyTheButtonsStillDown)
{
    std::vector<std::string> log;
    TCancelWindow top("top", log, new QWidget);
    QWidget* topWidget = AfxWidgetOf(&top);
    topWidget->resize(300, 200);
    auto* childWidget = new QWidget(topWidget);
    childWidget->setGeometry(100, 50, 80, 60);
    TCancelWindow child("child", log, childWidget, &top);
    topWidget->show();
    topWidget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(topWidget));
    const QPoint onChild(120, 70);
    QTest::mouseMove(topWidget, onChild);

    QTest::mousePress(topWidget, Qt::LeftButton, Qt::NoModifier, onChild);
    AfxCancelMouseModes();
    AfxCancelMouseModes();
    QTest::mouseRelease(topWidget, Qt::LeftButton, Qt::NoModifier, onChild);
    EXPECT_EQ(log, std::vector<std::string>{"child CANCELMODE"});

    log.clear();
    child.captureTaker = &top;
    top.menuOnRelease = true;
    QTest::mousePress(topWidget, Qt::RightButton, Qt::NoModifier, onChild);
    QTest::mouseRelease(topWidget, Qt::RightButton, Qt::NoModifier, onChild);
    EXPECT_EQ(log, std::vector<std::string>{"top RBUTTONUP"});
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// Table: the toolkit's handling goes on for a window whose map does not take
// the message, and for a handler that hands the event on; a handler that
// does not, takes it.
TEST(InputDefault, TypingReachesTheEditUnlessAHandlerTakesIt)
{
    struct Case {
        const char* name;
        bool map;
        bool passOn;
        const char* text;
        std::vector<std::string> seen;
    } cases[] = {
        {"no entry", false, false, "ab", {}},
        {"entry takes", true, false, "", {"edit CHAR 61 1 0", "edit CHAR 62 1 0"}},
        {"entry hands on", true, true, "ab", {"edit CHAR 61 1 0", "edit CHAR 62 1 0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto* edit = new QLineEdit;
        std::unique_ptr<CWnd> window;
        if (c.map) {
            auto input = std::make_unique<TInputWindow>("edit", log, edit);
            input->passOn = c.passOn;
            window = std::move(input);
        } else {
            window = std::make_unique<TPlainWindow>("edit", edit);
        }
        edit->show();
        edit->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(edit)) << c.name;
        edit->setFocus();
        log.clear();
        QTest::keyClicks(edit, "ab");
        EXPECT_EQ(edit->text().toStdString(), c.text) << c.name;
        std::vector<std::string> chars;
        for (const std::string& line : log)
            if (line.find(" CHAR ") != std::string::npos)
                chars.push_back(line);
        EXPECT_EQ(chars, c.seen) << c.name;
    }
}

TEST(InputDefault, AClickReachesTheButtonUnlessAHandlerTakesIt)
{
    struct Case {
        const char* name;
        bool passOn;
        int clicks;
    } cases[] = {
        {"handlers take the click", false, 0},
        {"handlers hand it on", true, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto* button = new QPushButton("Press");
        button->resize(80, 30);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, button, [&clicks] { ++clicks; });
        TInputWindow window("button", log, button);
        window.passOn = c.passOn;
        button->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button)) << c.name;
        QTest::mouseMove(button, QPoint(10, 10));
        log.clear();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(log, (std::vector<std::string>{"button LBUTTONDOWN 1 10,10", "button LBUTTONUP 0 10,10"})) << c.name;
    }
}

// The cracking of messages that code sends: each handler gets Windows'
// arguments out of wParam and lParam, signed points included.
TEST(InputMessages, SentMessagesAreCrackedLikeTheToolkitsOwn)
{
    std::vector<std::string> log;
    TInputWindow window("w", log, new QWidget);
    TPlainWindow other("other", new QWidget);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* seen;
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(-5, 7), "w LBUTTONDOWN 9 -5,7"},
        {WM_MOUSEMOVE, 0, MAKELPARAM(300, -2), "w MOUSEMOVE 0 300,-2"},
        {WM_KEYDOWN, VK_DELETE, MAKELPARAM(3, KF_REPEAT), "w KEYDOWN 2E 3 4000"},
        {WM_CHAR, 'z', MAKELPARAM(1, 0), "w CHAR 7A 1 0"},
        {WM_TIMER, 42, 0, "w TIMER 42"},
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "w SIZE 2 640,480"},
        {WM_SETFOCUS, reinterpret_cast<WPARAM>(other.m_hWnd), 0, "w SETFOCUS other"},
        {WM_KILLFOCUS, 0, 0, "w KILLFOCUS none"},
        {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.m_hWnd), MAKELPARAM(-1, -1), "w CONTEXTMENU w -1,-1"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(window.SendMessage(c.message, c.wParam, c.lParam), 0);
        EXPECT_EQ(log, (std::vector<std::string>{c.seen})) << c.seen;
    }
}

// A window with ON_NOTIFY entries for control 100's LVN_ITEMCHANGED and for
// code -900 of controls 200 to 210, and an ON_MESSAGE entry for the rest.
class TNotifyWindow : public CWnd {
public:
    TNotifyWindow() { AfxAttachWidget(this, new QWidget, nullptr); }
    std::vector<std::string> seen;

protected:
    void OnItemChanged(NMHDR* header, LRESULT* result)
    {
        seen.push_back("item changed " + std::to_string(header->idFrom));
        *result = 7;
    }
    void OnRange(UINT id, NMHDR* header, LRESULT* result)
    {
        seen.push_back("range " + std::to_string(id) + " " + std::to_string(header->code));
        *result = 8;
    }
    LRESULT OnAnyNotify(WPARAM wParam, LPARAM lParam)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        seen.push_back("any " + std::to_string(wParam) + " " + std::to_string(header->code));
        return 9;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TNotifyWindow, CWnd)
ON_NOTIFY(LVN_ITEMCHANGED, 100, OnItemChanged)
ON_NOTIFY_RANGE(-900, 200, 210, OnRange)
ON_MESSAGE(WM_NOTIFY, OnAnyNotify)
END_MESSAGE_MAP()

TEST(InputMessages, NotificationsReachOnNotifyByControlIdAndCode)
{
    TNotifyWindow window;
    struct Case {
        UINT id;
        int code;
        LRESULT result;
        const char* seen;
    } cases[] = {
        {100, LVN_ITEMCHANGED, 7, "item changed 100"},
        {101, LVN_ITEMCHANGED, 9, "any 101 -101"},  // another control
        {100, LVN_COLUMNCLICK, 9, "any 100 -108"},  // another code
        {200, -900, 8, "range 200 -900"},
        {210, -900, 8, "range 210 -900"},
        {211, -900, 9, "any 211 -900"},
        {205, -901, 9, "any 205 -901"},
    };
    for (const Case& c : cases) {
        window.seen.clear();
        NMHDR header;
        header.idFrom = c.id;
        header.code = c.code;
        EXPECT_EQ(window.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&header)), c.result) << c.seen;
        EXPECT_EQ(window.seen, (std::vector<std::string>{c.seen}));
    }
}

}  // namespace
