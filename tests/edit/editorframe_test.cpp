// The class composer's main frame in this process, offscreen: its status
// panes and tool bars, the synchronisation that an activation asks for
// (message 1114, posted once, never while the frame is hidden), the keep-locks switches, a malformed
// class reference reported as status 1029, the preferences over the frame's options, and the
// active project kept from one frame to the next.
#include "edit/editorframe.h"

#include <QApplication>
#include <QWidget>

#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "composer/composerservices.h"
#include "composer/pageids.h"
#include "edit/classwindow.h"
#include "edit/composerapp.h"
#include "kernel/status.h"
#include "platform/uiids.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"

namespace {

// The composer's preferences hub, its Desktop button, and the first page of
// the sheet that button opens with the page's Restore desktop box.
constexpr UINT kComposerPreferences = 143;
constexpr int kDesktopButton = 100;
constexpr UINT kComposerDesktopPage = 145;
constexpr int kRestoreDesktopBox = 101;

// The frame with its synchronisations counted.
class TCountingFrame : public TEditorFrame {
public:
    using TEditorFrame::TEditorFrame;
    void SynchronizeChanges() override { ++synchronised; }
    int synchronised = 0;
};

class EditorFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        frame = new TCountingFrame(&app);
        ASSERT_TRUE(frame->CreateFrame()) << (sys.Dialog().Messages().empty() ? "" : sys.Dialog().Messages()[0].text);
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UseSystem(nullptr);
    }
    // Delivers every posted message, so that a request not posted is known
    // to be absent, not late.
    static void DeliverPosted() { QCoreApplication::sendPostedEvents(); }

    TSystemFixture sys{"zrvn-editorframe"};
    TUiAssetsModule assets;
    TClassComposerApp app;
    TCountingFrame* frame = nullptr;
};

TEST_F(EditorFrameTest, TheStatusBarHasTheComposersFivePanesInOrder)
{
    const UINT expected[] = {0, TZorvaneMDIFrame::IdPaneProject, TEditorFrame::IdPaneStage,
        TEditorFrame::IdPaneReadOnly, TZorvaneMDIFrame::IdPaneModified};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame->GetStatusBar().GetItemID(i), expected[i]) << "pane " << i;
}

TEST_F(EditorFrameTest, SixToolBarsOfWhichTheTwoTextBarsStartHidden)
{
    struct Row {
        UINT id;
        bool shown;
    };
    const Row rows[] = {{IDT_COMPOSER_STANDARD, true}, {IDT_COMPOSER_EDIT, true}, {IDT_COMPOSER_CLASSTREE, true},
        {IDT_COMPOSER_TOOLS, true}, {IDT_COMPOSER_TEXTFORMAT, false}, {IDT_COMPOSER_TEXTTOOLS, false}};
    for (const Row& row : rows) {
        TZorvaneToolBar* bar = frame->FindToolBar(static_cast<int>(row.id));
        ASSERT_NE(bar, nullptr) << row.id;
        EXPECT_TRUE(bar->IsInitialized()) << row.id;
        EXPECT_EQ(bar->IsWindowVisible() != FALSE, row.shown) << row.id;
    }
}

TEST_F(EditorFrameTest, ActivationAsksForOneSynchronisationOnlyWithBitsOneTwoAndFourAndNotEight)
{
    struct Row {
        int flags;
        int synchronisations;
    };
    const Row rows[] = {
        {1 | 2 | 4, 1},
        {1 | 2 | 4 | 0x10, 1},
        {1 | 2 | 4 | 8, 0},
        {2 | 4, 0},
        {1 | 4, 0},
        {1 | 2, 0},
        {0, 0},
    };
    for (const Row& row : rows) {
        frame->synchronised = 0;
        frame->DoActivateApp(row.flags, 0);
        DeliverPosted();
        EXPECT_EQ(frame->synchronised, row.synchronisations) << "flags " << row.flags;
    }
}

TEST_F(EditorFrameTest, AFrameHiddenBeforeTheRequestRunsDoesNotSynchronise)
{
    frame->DoActivateApp(1 | 2 | 4, 0);
    frame->ShowWindow(SW_HIDE);
    DeliverPosted();
    EXPECT_EQ(frame->synchronised, 0);
}

TEST_F(EditorFrameTest, TheFrameOpensTheRepositoryOfTheActiveAlias)
{
    EXPECT_TRUE(sys.Dialog().Messages().empty());
    EXPECT_EQ(Sqlite3Says(sys.At("repo/Zorvane.db"), "select count(*) from Class"), "0");
}

// A repository folder that cannot be made: said in the message dialog, and
// the frame opens all the same.
TEST_F(EditorFrameTest, ARepositoryThatCannotBeMadeIsReportedAndTheFrameStillOpens)
{
    app.FreeStandardToolbox();
    WriteText(sys.At("blocked"), "a file, not a folder\n");
    ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("blocked/db"), "shared"));
    TCountingFrame* other = new TCountingFrame(&app);
    bool created = other->CreateFrame();
    EXPECT_TRUE(created);
    ASSERT_EQ(sys.Dialog().Messages().size(), 1u);
    EXPECT_EQ(sys.Dialog().Messages()[0].status, ESP_CANT_CREATE_DIRECTORY);
    if (AfxWidgetOf(other) != nullptr)
        delete AfxWidgetOf(other);
}

TEST_F(EditorFrameTest, ClosingPutsLocksOnHoldByDefault)
{
    EXPECT_EQ(frame->GetKeepLocks(), 0);
    EXPECT_EQ(frame->GetKeepLocksOnExit(), 1);
}

TEST_F(EditorFrameTest, AMalformedClassReferenceIsReportedAndOpensNothing)
{
    EXPECT_EQ(frame->Open("Point@12x", nullptr), 0);
    ASSERT_EQ(sys.Dialog().Messages().size(), 1u);
    EXPECT_EQ(sys.Dialog().Messages()[0].status, ESP_CLASS_REF_SYNTAX);
    EXPECT_EQ(sys.Dialog().Messages()[0].diagnostic, "Point@12x");
    EXPECT_EQ(frame->GetZorvaneMDIChild(), nullptr);
}

// "@0" through the frame, with the property sheets the frame makes: the
// new class's sheet opens over its window; Cancel closes the window, OK
// with a name keeps it.
TEST_F(EditorFrameTest, ANewClassOpensWithItsPropertySheetAndCancelClosesTheWindow)
{
    struct Case {
        const char* name;
        bool confirm;
        std::size_t windows;
    } cases[] = {{"cancel", false, 0}, {"ok", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int sheets = 0;
        AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, [&](CDialog& dialog) {
            auto& sheet = static_cast<CPropertySheet&>(dialog);
            ++sheets;
            if (c.confirm) {
                Type(*sheet.GetActivePage(), 100, "Circle");
                PressOK(sheet);
            }
            if (sheet.IsWindowVisible())
                PressCancel(sheet);
        });
        const int opened = frame->Open("@0", nullptr);
        AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, {});
        EXPECT_EQ(sheets, 1);
        EXPECT_EQ(opened != 0, c.confirm);
        EXPECT_EQ(frame->GetClassWindows().size(), c.windows);
        EXPECT_TRUE(sys.Dialog().Messages().empty()) << "a cancel is not shown";
    }
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_NE(std::string(frame->GetClassWindows().front()->GetWindowText().c_str()).find("Circle"), std::string::npos);
}

// File, Preferences: the composer's hub of the option sheets over the
// frame; its Desktop sheet edits the options the class trees use.
TEST_F(EditorFrameTest, PreferencesOpenTheComposersHubWhoseDesktopSheetEditsTheFramesOptions)
{
    const int restore = frame->GetServices().Options().RestoreDesktop;
    int hubs = 0;
    int sheets = 0;
    AfxSetDialogHook(kComposerPreferences, [&](CDialog& hub) {
        ++hubs;
        EXPECT_EQ(hub.GetParent(), frame);
        Click(hub, kDesktopButton);
    });
    AfxSetDialogHook(kComposerDesktopPage, [&](CDialog& dialog) {
        auto& sheet = static_cast<CPropertySheet&>(dialog);
        ++sheets;
        Click(*sheet.GetActivePage(), kRestoreDesktopBox);
        PressOK(sheet);
    });
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PREFERENCES, 0), 0);
    AfxSetDialogHook(kComposerPreferences, {});
    AfxSetDialogHook(kComposerDesktopPage, {});
    EXPECT_EQ(hubs, 1);
    EXPECT_EQ(sheets, 1);
    EXPECT_NE(frame->GetServices().Options().RestoreDesktop, restore);
}

// The active project at an exit is the user profile's item 14096, and the
// next frame makes it the active project again, even with the desktop not
// restored; an exit without a project leaves the item empty.
TEST_F(EditorFrameTest, TheActiveProjectAtAnExitIsActiveAgainInTheNextFrame)
{
    const std::string project = sys.At("work/demo.zpj");
    WriteText(project, "[Project View]\n");
    frame->GetServices().Options().RestoreDesktop = 0;
    ASSERT_TRUE(frame->GetServices().Options().Save(frame->GetUserProfile(0)));
    for (const std::string& chosen : {project, std::string()}) {
        SCOPED_TRACE(chosen.empty() ? "no project" : "a project");
        frame->SetActiveProjectFile(chosen.c_str());
        frame->SendMessage(WM_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame = nullptr;
        EXPECT_EQ(sys.System().GetProjectProfile(), nullptr) << "dropped at the exit";
        char stored[512] = "?";
        sys.System().GetUserProfile(0)->GetString(TEditorFrame::ItemLastProject, stored, sizeof stored, "");
        EXPECT_EQ(std::string(stored), chosen);

        frame = new TCountingFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        TProfile* active = sys.System().GetProjectProfile();
        EXPECT_EQ(active != nullptr ? std::string(active->Path()) : std::string(), chosen);
    }
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

}  // namespace
