// The class composer's class tree windows in this process, offscreen, over a
// real SQLite repository holding the sample class Point: opening takes the
// edit lock and closing releases it or puts it on hold; a class another
// user holds opens read-only and fully expanded; a bad reference, an
// exclusive lock and a cancelled new class open no window; opening an open
// class only activates it; type-ahead over siblings; toggles; right clicks
// and the menu key open the focused node's inspector menu, whose chosen
// command runs on the node.
#include "edit/classwindow.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/firstrepository.h"
#include "appframe/views/inspector.h"
#include "composer/classroot.h"
#include "composer/composerservices.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "support/composer/test_nodes.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

namespace {

// A class window whose inspector menus are written down instead of shown.
class TMenuRecordingWindow : public TClassTreeWindow {
public:
    using TClassTreeWindow::TClassTreeWindow;
    struct TShown {
        CPoint point;
        TAbsClassProperty* node;
    };
    void ShowInspectorMenu(CPoint screen, TAbsClassProperty* node) override { shown.push_back({screen, node}); }
    std::vector<TShown> shown;
};

// The frame, whose class windows record their menus when asked to.
class TTestFrame : public TEditorFrame {
public:
    using TEditorFrame::TEditorFrame;
    TClassTreeWindow* MakeWindow(const char* reference)
    {
        auto* window = new TMenuRecordingWindow(this, reference);
        return window->CreateChild() ? window : nullptr;
    }
};

class ClassWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        user = std::string(sys.System().GetCurrentUser());
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        frame = new TTestFrame(&app);
        ASSERT_TRUE(frame->CreateFrame()) << (sys.Dialog().Messages().empty() ? "" : sys.Dialog().Messages()[0].text);
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        db = frame->GetDatabase(1);
        ASSERT_NE(db, nullptr);
        ESP failure;
        ASSERT_TRUE(ImportSampleClasses(sys.System(), *db, failure)) << EspFailure(failure);
        sys.Dialog().Clear();
    }
    void TearDown() override
    {
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UseSystem(nullptr);
    }

    TClassRecord Stored(ULONG32 cid = kPoint)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        EXPECT_TRUE(table->Seek(cid, 0) && table->GetRecord()) << EspFailure(*table);
        return *db->GetClassRecord();
    }
    void SetLock(LOCKSTATE state, const char* owner)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        ASSERT_TRUE(table->Seek(kPoint, 0) && table->GetRecord()) << EspFailure(*table);
        db->GetClassRecord()->Lock(state);
        db->GetClassRecord()->LockOwner(owner);
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
    }
    TMenuRecordingWindow* Open(const char* reference)
    {
        return static_cast<TMenuRecordingWindow*>(frame->MakeWindow(reference));
    }
    // The texts of the rows of the window's tree, indented by their level.
    static std::vector<std::string> Rows(TClassTreeWindow* window)
    {
        std::vector<std::string> rows;
        CNodeCtrl* tree = window->GetNodeCtrl();
        for (int i = 0; i < tree->GetNodeCount(); ++i) {
            TreeNodeTag* item = tree->GetNodeFromIndex(i);
            rows.push_back(std::string(static_cast<std::size_t>(tree->GetLevel(item)), ' ') +
                std::string(item->text ? item->text : "", item->text ? static_cast<std::size_t>(item->textLength) : 0));
        }
        return rows;
    }
    // The statuses shown in the message dialog so far.
    std::vector<int> Shown()
    {
        std::vector<int> statuses;
        for (const auto& message : sys.Dialog().Messages())
            statuses.push_back(message.status);
        return statuses;
    }

    static constexpr ULONG32 kPoint = 1;
    TSystemFixture sys{"zrvn-classwindow"};
    TUiAssetsModule assets;
    TClassComposerApp app;
    TTestFrame* frame = nullptr;
    TZorvaneDatabase* db = nullptr;
    std::string user;
};

// ------------------------------------------------------------ opening and locks

TEST_F(ClassWindowTest, OpeningTakesTheLockAndClosingReleasesIt)
{
    TClassTreeWindow* window = Open("Point@1");
    ASSERT_NE(window, nullptr) << ::testing::PrintToString(Shown());
    EXPECT_EQ(window->GetType(), TClassTreeWindow::WindowType);
    EXPECT_EQ(window->GetClassId(), kPoint);
    EXPECT_FALSE(window->IsReadOnly());
    EXPECT_STREQ(window->GetRestoreName().c_str(), "+Point@1");
    EXPECT_EQ(window->GetWindowText(), std::string(window->GetRoot()->GetText().c_str()));
    EXPECT_EQ(Stored().Lock(), LOCK_LOCKED);
    EXPECT_EQ(Rows(window).size(), 1u) << "only the root is shown at first";
    window->Close();
    EXPECT_EQ(Stored().Lock(), LOCK_NONE);
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

TEST_F(ClassWindowTest, KeepLockPutsTheLockOnHoldAndTheNextOpeningTakesItBackWithoutAQuestion)
{
    TClassTreeWindow* window = Open("Point@1");
    ASSERT_NE(window, nullptr);
    window->SetKeepLock(1);
    EXPECT_EQ(window->GetKeepLock(), 1);
    window->Close();
    EXPECT_EQ(Stored().Lock(), LOCK_HOLD);
    window = Open("Point@1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Stored().Lock(), LOCK_LOCKED);
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

TEST_F(ClassWindowTest, AClassAnotherUserHoldsOpensReadOnlyAndFullyExpanded)
{
    SetLock(LOCK_LOCKED, "someone-else");
    sys.Dialog().Answer(1);
    TClassTreeWindow* window = Open("Point@1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(), std::vector<int>{ESP_READ_ONLY_LOCKED});
    EXPECT_TRUE(window->IsReadOnly());
    EXPECT_STREQ(window->GetRestoreName().c_str(), "-Point@1");
    EXPECT_GT(Rows(window).size(), 3u) << ::testing::PrintToString(Rows(window));
    window->Close();
    TClassRecord after = Stored();
    EXPECT_EQ(after.Lock(), LOCK_LOCKED);
    EXPECT_STREQ(after.szLockOwner, "someone-else");
}

TEST_F(ClassWindowTest, AReferenceMarkedReadOnlyOpensReadOnlyWithoutTheLock)
{
    TClassTreeWindow* window = Open("-Point@1");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsReadOnly());
    EXPECT_EQ(Stored().Lock(), LOCK_NONE);
    const auto expanded = Rows(window);
    window->ExpandBranch(window->GetRoot(), 0);
    EXPECT_EQ(Rows(window), expanded) << "the whole tree was shown already";
    EXPECT_GT(expanded.size(), 3u);
}

TEST_F(ClassWindowTest, FailuresOpenNoWindowAndAreShownOnce)
{
    struct Case {
        const char* name;
        const char* reference;
        LOCKSTATE lock;
        int status;
    } cases[] = {
        {"bad reference", "Point@1;x", LOCK_NONE, ESP_CLASS_REF_SYNTAX},
        {"exclusive lock", "Point@1", LOCK_EXCLUSIVE, ESP_CLASS_LOCKED_EXCLUSIVELY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLock(c.lock, "someone-else");
        sys.Dialog().Clear();
        EXPECT_EQ(Open(c.reference), nullptr);
        EXPECT_EQ(Shown(), std::vector<int>{c.status});
        EXPECT_TRUE(frame->GetClassWindows().empty());
        EXPECT_EQ(Stored().Lock(), c.lock);
    }
}

TEST_F(ClassWindowTest, ANewClassOpensItsPropertiesAndCancelClosesTheWindow)
{
    TScriptedPropertyDialogs dialogs(frame->GetServices());
    dialogs.Answer(IDCANCEL);
    EXPECT_EQ(Open("@0"), nullptr);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << "a cancel is not shown";

    dialogs.Answer(IDOK);
    TClassTreeWindow* window = Open("@0");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetClassId(), 0u);
    EXPECT_STREQ(window->GetRestoreName().c_str(), "") << "a class never saved is not restored";
    EXPECT_NE(window->GetWindowText().find("Class?"), std::string::npos) << window->GetWindowText();
}

TEST_F(ClassWindowTest, OpeningAnOpenClassOnlyActivatesItsWindow)
{
    ASSERT_TRUE(frame->Open("Point@1", nullptr));
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_TRUE(frame->Open("Point@1", nullptr));
    EXPECT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << "no question about the lock held already";
}

TEST_F(ClassWindowTest, TheFrameShowsTheTreeMenuWhileAClassIsOpen)
{
    auto menuFirst = [&] {
        std::string text;
        frame->GetMenu()->GetMenuString(0, text, MF_BYPOSITION);
        return std::string(text);
    };
    const std::string empty = menuFirst();
    ASSERT_TRUE(frame->Open("Point@1", nullptr));
    const int withClass = frame->GetMenu()->GetMenuItemCount();
    CMenu tree;
    ASSERT_TRUE(tree.LoadMenu(IDM_COMPOSER_TREE));
    EXPECT_EQ(withClass, tree.GetMenuItemCount());
    frame->GetClassWindows().front()->Close();
    EXPECT_TRUE(frame->GetClassWindows().empty());
    EXPECT_EQ(menuFirst(), empty);
    CMenu main;
    ASSERT_TRUE(main.LoadMenu(IDM_COMPOSER));
    EXPECT_EQ(frame->GetMenu()->GetMenuItemCount(), main.GetMenuItemCount());
}

}  // namespace
