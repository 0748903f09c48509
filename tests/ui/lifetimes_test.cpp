// Windows that go while something of the layer still refers to them. The
// owner of a modal dialog, a message box or a common dialog is destroyed
// from inside the dialog's loop, as a command from another program served
// inside that loop closes a window: the loop ends with the dialog's way out
// and nothing touches the dead owner (under the address sanitizer a touch is
// a report). A list control is destroyed before its tree widget, which still
// gets events and signals while it goes: none reaches the list.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/window.h"
#include "support/qt/recording_window.h"
#include "ui/commdlg.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/listctrl.h"
#include "ui/msgbox.h"
#include "ui/qt/listctrlqt.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// clang-format off
const TResDialogItem kItems[] = {
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 20, 20, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 80, 20, 50, 14},
};
// clang-format on
const TResDialog kTemplate = {9301, "Owned", 0, 150, 44, kItems, std::size(kItems)};

class TOwnedDialog : public CDialog {
public:
    explicit TOwnedDialog(CWnd* owner) { InitModalIndirect(&kTemplate, owner); }
    CWnd* Parent() const { return m_pParentWnd; }
};

// Runs `act` from inside the loop of the next Qt modal dialog, once that
// dialog is the modal window.
void WhenModal(std::function<void()> act)
{
    QMetaObject::invokeMethod(
        qApp,
        [act = std::move(act)]() mutable {
            if (QApplication::activeModalWidget() != nullptr)
                act();
            else
                WhenModal(std::move(act));
        },
        Qt::QueuedConnection);
}

// An MDI frame, the main window, with one child: the owner that goes.
class OwnerGoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create("Frame"));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        child = new CMDIChildWnd;
        ASSERT_TRUE(child->Create("Child", frame));
        childHandle = child->GetSafeHwnd();
    }
    void TearDown() override { delete frame; }

    // Destroys the child; it deletes itself with its window.
    void CloseChild()
    {
        ASSERT_TRUE(platform::IsWindow(childHandle));
        child->DestroyWindow();
        closed = !platform::IsWindow(childHandle);
    }

    CWinApp app{"Lifetimes"};
    CMDIFrameWnd* frame = nullptr;
    CMDIChildWnd* child = nullptr;
    HWND childHandle = nullptr;
    bool closed = false;
};

TEST_F(OwnerGoes, ADialogEndsAsCancelledAndForgetsItsParent)
{
    TDialogHook previous = AfxSetDialogHook(kTemplate.id, [this](CDialog&) { CloseChild(); });
    TOwnedDialog dialog(child);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    AfxSetDialogHook(kTemplate.id, previous);
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialog.Parent(), nullptr) << "no pointer to the dead owner is left";
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the dialog's window is destroyed";
    EXPECT_TRUE(frame->IsWindowEnabled());
}

// A dialog of the frame goes on when another window goes, and its owner is
// enabled again after the loop.
TEST_F(OwnerGoes, ADialogEndsOnlyWithItsOwner)
{
    bool disabled = false;
    TDialogHook previous = AfxSetDialogHook(kTemplate.id, [&](CDialog& d) {
        disabled = !frame->IsWindowEnabled();
        CloseChild();
        d.EndDialog(IDOK);
    });
    TOwnedDialog dialog(frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    AfxSetDialogHook(kTemplate.id, previous);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(dialog.Parent(), frame);
}

// The Qt dialogs over the child go with it: each returns its way out.
struct TQtDialogCase {
    const char* name;
    std::function<int(CWnd* owner)> run;
    int wayOut;
};

TEST_F(OwnerGoes, AMessageBoxOrCommonDialogGoesWithItsOwner)
{
    const TQtDialogCase cases[] = {
        {"message box", [](CWnd* owner) { return AfxMessageBox("Keep it?", MB_OKCANCEL, owner); }, IDCANCEL},
        {"yes-no box", [](CWnd* owner) { return AfxMessageBox("Keep it?", MB_YESNO, owner); }, IDNO},
        {"file dialog",
            [](CWnd* owner) {
                CFileDialog dialog(TRUE, nullptr, nullptr, 0, nullptr, owner);
                return dialog.DoModal();
            },
            IDCANCEL},
        {"colour dialog",
            [](CWnd* owner) {
                CColorDialog dialog(RGB(1, 2, 3), 0, owner);
                return dialog.DoModal();
            },
            IDCANCEL},
        {"font dialog",
            [](CWnd* owner) {
                CFontDialog dialog(nullptr, 0, owner);
                return dialog.DoModal();
            },
            IDCANCEL},
    };
    for (const TQtDialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!platform::IsWindow(childHandle)) {
            child = new CMDIChildWnd;
            ASSERT_TRUE(child->Create("Child", frame));
            childHandle = child->GetSafeHwnd();
        }
        closed = false;
        QWidget* modal = nullptr;
        WhenModal([&] {
            modal = QApplication::activeModalWidget();
            CloseChild();
        });
        EXPECT_EQ(c.run(child), c.wayOut);
        EXPECT_TRUE(closed);
        EXPECT_NE(modal, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog went with its owner";
    }
}

// A list that writes down what reaches its handlers.
class TProbeList : public CListCtrl {
public:
    explicit TProbeList(std::vector<std::string>& log) : log(log) {}

protected:
    BOOL KeyDown(UINT, UINT, UINT) override { return Note("key"); }
    BOOL MouseMove(UINT, CPoint) override { return Note("move"); }
    BOOL DoubleClick(UINT, UINT, CPoint) override { return Note("double click"); }

private:
    BOOL Note(const char* what)
    {
        log.push_back(what);
        return FALSE;
    }
    std::vector<std::string>& log;
};

// Delivers input and signals to a list's tree at the first event the tree
// gets once `armed` is set, as a window system would while the tree goes.
class TLateInput : public QObject {
public:
    explicit TLateInput(QTreeWidget* tree) : tree(tree) { tree->installEventFilter(this); }

    bool armed = false;
    bool delivered = false;

    bool eventFilter(QObject*, QEvent*) override
    {
        if (!armed)
            return false;
        armed = false;
        Deliver();
        delivered = true;
        return false;
    }

private:
    void Deliver()
    {
        emit tree->header()->sectionClicked(0);
        if (tree->topLevelItemCount() > 1)
            tree->setCurrentItem(tree->topLevelItem(1));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            (void)tree->topLevelItem(i)->text(0);  // what painting asks
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(tree, &key);
        QPointF at(5, 5);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &twice);
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &move);
    }

    QTreeWidget* tree;
};

TEST(ListLifetime, ADestroyedListGetsNoEventsOfItsGoingTree)
{
    TRecordingWindow owner;
    AfxWidgetOf(&owner)->show();
    std::vector<std::string> log;
    auto* list = new TProbeList(log);
    ASSERT_TRUE(list->Create(LVS_REPORT | WS_VISIBLE, {0, 0, 200, 100}, &owner, 7));
    list->InsertColumn(0, "Name");
    list->InsertItem(0, LPSTR_TEXTCALLBACK);
    list->InsertItem(1, "second");
    QTreeWidget* tree = AfxTreeWidgetOf(list);
    tree->setFocus();

    // Alive, the list hears all of it: the late input is the input it knows.
    TLateInput late(tree);
    late.armed = true;
    QEvent poke(QEvent::User);
    QCoreApplication::sendEvent(tree, &poke);
    ASSERT_TRUE(late.delivered);
    EXPECT_FALSE(owner.Of(WM_NOTIFY).empty());
    EXPECT_FALSE(log.empty());

    owner.messages.clear();
    log.clear();
    late.delivered = false;
    late.armed = true;
    delete list;
    EXPECT_TRUE(late.delivered) << "the tree got an event after the list began to go";
    EXPECT_TRUE(owner.Of(WM_NOTIFY).empty()) << "no notification from a list that is gone";
    EXPECT_TRUE(log.empty()) << "no handler of a list that is gone ran";
}

}  // namespace
