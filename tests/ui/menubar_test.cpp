// A frame's menu bar replaced by a command of that same bar, offscreen: the
// item whose command runs, and its pop-up, outlive the command (also through
// a modal loop the command runs after the change), the new bar routes its
// commands at once, and the old bar's items go once the event loop is served.
// The menus are those of libuiassets.so, the process's resource module.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "platform/resmodule.h"
#include "ui/frame.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// Two menus that each hold an item the other lacks: Save As in the menu of
// the intake's Files window, the working directory in both.
constexpr UINT kFirstMenu = IDM_INTAKE_FILES;
constexpr UINT kSecondMenu = IDM_INTAKE;
constexpr UINT kSwap = ID_FILE_WORKING_DIRECTORY;
constexpr UINT kSwapInModalLoop = ID_INTAKE_SAVE_PROJECT_AS;

// Swaps its menu bar from a command of the bar; notes what it saw of the
// item that ran the command.
class SwappingFrame : public CFrameWnd {
public:
    void Swap()
    {
        ++swaps;
        const UINT next = shown == kFirstMenu ? kSecondMenu : kFirstMenu;
        loaded = LoadMenu(next);
        if (loaded)
            shown = next;
        itemAliveAfterLoad = !running.isNull();
        popupAliveAfterLoad = !runningPopup.isNull();
    }
    void OnSwap() { Swap(); }
    // The change, then a modal loop (as a message box would run) that the
    // old bar must also outlive.
    void OnSwapInModalLoop()
    {
        Swap();
        QEventLoop modal;
        QTimer::singleShot(0, &modal, &QEventLoop::quit);
        modal.exec();
        itemAliveAfterModalLoop = !running.isNull();
    }

    UINT shown = 0;
    int swaps = 0;
    BOOL loaded = FALSE;
    QPointer<QAction> running;
    QPointer<QMenu> runningPopup;
    bool itemAliveAfterLoad = false;
    bool popupAliveAfterLoad = false;
    bool itemAliveAfterModalLoop = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SwappingFrame, CFrameWnd)
ON_COMMAND(kSwap, OnSwap)
ON_COMMAND(kSwapInModalLoop, OnSwapInModalLoop)
END_MESSAGE_MAP()

class MenuBarSwap : public ::testing::Test {
protected:
    void SetUp() override
    {
        assets = platform::LoadLibrary((std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so").c_str());
        ASSERT_NE(assets, nullptr);
        previous = platform::SetResourceModule(assets);
        frame = new SwappingFrame;
        ASSERT_TRUE(frame->Create("Menu bar"));
        app.m_pMainWnd = frame;
        ASSERT_TRUE(frame->LoadMenu(kFirstMenu));
        frame->shown = kFirstMenu;
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        delete AfxWidgetOf(frame);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::SetResourceModule(previous);
        platform::FreeLibrary(assets);
    }
    // Chooses the item of `id` in the bar as a user would: its action fires
    // while the event loop delivers an event, as a click's does, and the
    // command it posts follows in the same loop.
    void Choose(UINT id)
    {
        QAction* item = AfxMenuItemOf(frame->GetMenu(), id);
        ASSERT_NE(item, nullptr) << id;
        frame->running = item;
        frame->runningPopup = qobject_cast<QMenu*>(item->parent());
        ASSERT_FALSE(frame->runningPopup.isNull());
        QEventLoop loop;
        QMetaObject::invokeMethod(
            &loop,
            [item, &loop]() {
                item->trigger();
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        loop.exec();
    }
    std::vector<std::string> BarTitles() const
    {
        std::vector<std::string> titles;
        for (QAction* top : AfxMainWindowOf(frame)->menuBar()->actions())
            titles.push_back(top->text().toStdString());
        return titles;
    }

    HINSTANCE assets = nullptr;
    HINSTANCE previous = nullptr;
    CWinApp app;
    SwappingFrame* frame = nullptr;
};

TEST_F(MenuBarSwap, TheRunningItemOutlivesItsCommandAndTheOldBarGoesAtTheNextTurn)
{
    ASSERT_EQ(BarTitles().size(), 5u);
    ASSERT_NO_FATAL_FAILURE(Choose(kSwap));
    ASSERT_EQ(frame->swaps, 1);
    EXPECT_TRUE(frame->loaded);
    EXPECT_TRUE(frame->itemAliveAfterLoad) << "the item of the running command was deleted under it";
    EXPECT_TRUE(frame->popupAliveAfterLoad);
    // The new bar is shown at once and is the frame's menu.
    EXPECT_EQ(BarTitles(), (std::vector<std::string>{"&File", "&Help"}));
    EXPECT_EQ(AfxMenuItemOf(frame->GetMenu(), kSwapInModalLoop), nullptr);
    // The old item is not in the bar any more and reaches nobody.
    ASSERT_FALSE(frame->running.isNull());
    frame->running->trigger();
    EXPECT_EQ(frame->swaps, 1);
    // Served once, the loop frees the old bar.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->running.isNull()) << "the old bar was never freed";
    EXPECT_TRUE(frame->runningPopup.isNull());

    // The new bar's item swaps back, and again: each bar works at once.
    for (int round = 2; round <= 5; ++round) {
        ASSERT_NO_FATAL_FAILURE(Choose(kSwap));
        EXPECT_EQ(frame->swaps, round);
        EXPECT_TRUE(frame->itemAliveAfterLoad) << round;
    }
    EXPECT_EQ(frame->shown, kSecondMenu);
    EXPECT_EQ(BarTitles(), (std::vector<std::string>{"&File", "&Help"}));
}

TEST_F(MenuBarSwap, TheOldBarOutlivesAModalLoopThatTheCommandRunsAfterTheChange)
{
    ASSERT_NO_FATAL_FAILURE(Choose(kSwapInModalLoop));
    ASSERT_EQ(frame->swaps, 1);
    EXPECT_TRUE(frame->itemAliveAfterLoad);
    EXPECT_TRUE(frame->itemAliveAfterModalLoop) << "a nested loop freed the bar of the command that runs it";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->running.isNull());
    EXPECT_EQ(frame->shown, kSecondMenu);
}

// A menu that cannot be loaded leaves the bar as it was.
TEST_F(MenuBarSwap, AMissingMenuKeepsTheBar)
{
    CMenu* before = frame->GetMenu();
    EXPECT_FALSE(frame->LoadMenu(0xFFF0));
    EXPECT_EQ(frame->GetMenu(), before);
    EXPECT_EQ(BarTitles().size(), 5u);
}

}  // namespace
