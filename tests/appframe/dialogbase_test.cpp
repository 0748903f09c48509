// The dialog base: the Help button, the help owner of top-level dialogs,
// help contexts of negative ids, the caption, F1, What's This and a right
// click on a control, and the cursor while a dialog runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QtTest/QTest>

#include "appframe/dialogs/dialogbase.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"

namespace {

// Dialog 121 has a help topic and a What's-This table; 139 has neither.
constexpr int kHelpDialog = 121;
constexpr int kPlainDialog = 139;
// A second dialog for the nesting tests. Hooks are kept by template id, so the inner dialog needs
// another id than the outer one to have its own.
constexpr int kOtherDialog = 103;

// One call to the help viewer. The file name is copied into a string, as the pointer need not stay
// valid after the call.
struct TViewed {
    HWND owner;
    std::string file;
    unsigned command;
    std::uintptr_t data;
};

// Puts a recording viewer in place of the real one, so tests can check which help would have
// opened. Run drives a modal dialog from inside its own loop, which lets a test look at live
// controls although DoModal blocks.
class DialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(assets.Module(), nullptr);
        // Returns 1 so that the caller takes the help as shown. The lambda holds this fixture's
        // address, therefore TearDown has to put the previous viewer back.
        previousViewer =
            TWinHelp::SetViewer([this](HWND owner, const char* file, unsigned command, std::uintptr_t data) {
                viewed.push_back({owner, file ? file : "", command, data});
                return 1;
            });
        System().HelpSetEngine(&engine);
    }
    void TearDown() override
    {
        // Hooks are kept outside the fixture and would otherwise fire in a later test, with
        // captures that no longer exist.
        for (int id : {kHelpDialog, kPlainDialog, kOtherDialog})
            AfxSetDialogHook(id, {});
        engine.Owner(nullptr);
        // The engine is a member declared after the system and is destroyed before it, so the
        // system must let go of it here.
        System().HelpSetEngine(nullptr);
        TWinHelp::SetViewer(previousViewer);
    }
    TSystem& System() { return sys.System(); }

    // Runs dialog `id` modally; `inside` sees it from its loop, then it ends.
    int Run(TZorvaneDialog& dialog, std::function<void(CDialog&)> inside)
    {
        // EndDialog follows in the wrapper and not in the tests, so the loop also ends when a
        // fatal assertion makes `inside` return early. DoModal then gives IDOK.
        AfxSetDialogHook(dialog.GetTemplateId(), [inside](CDialog& d) {
            inside(d);
            d.EndDialog(IDOK);
        });
        return dialog.DoModal();
    }

    TSystemFixture sys{"zrvn-dialogbase"};
    TUiAssetsModule assets;
    TWinHelp engine;
    TWinHelp::TViewer previousViewer;
    std::vector<TViewed> viewed;
};

TEST_F(DialogBaseTest, TheHelpButtonShowsOnlyWithAHelpContextAndReadsOverview)
{
    struct TCase {
        int id;
        bool visible;
    };
    for (TCase c : {TCase{kHelpDialog, true}, TCase{kPlainDialog, false}}) {
        SCOPED_TRACE(c.id);
        TZorvaneDialog dialog(nullptr, &System(), c.id);
        bool visible = false;
        std::string text;
        ASSERT_EQ(Run(dialog,
                      [&](CDialog& d) {
                          // isVisibleTo asks whether the button would show once its dialog does.
                          // It therefore reports the button's own state, whatever the dialog's is
                          // at this moment.
                          visible = AfxWidgetOf(d.GetDlgItem(ID_HELP))->isVisibleTo(AfxWidgetOf(&d));
                          text = d.GetDlgItemText(ID_HELP);
                      }),
            IDOK);
        EXPECT_EQ(visible, c.visible);
        // Expected in both rows: the text is set even where the button is hidden.
        EXPECT_EQ(text, "Overview");
    }
}

TEST_F(DialogBaseTest, TheHelpButtonOpensTheDialogsTopic)
{
    TZorvaneDialog dialog(nullptr, &System(), kHelpDialog);
    // A real mouse click, so the button's whole path through the dialog to the viewer is
    // exercised.
    Run(dialog, [](CDialog& d) { QTest::mouseClick(AfxWidgetOf(d.GetDlgItem(ID_HELP)), Qt::LeftButton); });
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0].command, TWinHelp::HELP_CONTEXT);
    // Type 2 with the dialog id is the same pair that the system maps for a dialog topic; the
    // check below keeps two zeros from passing as a match.
    EXPECT_EQ(viewed[0].data, System().HelpMapContext(2, kHelpDialog, nullptr));
    EXPECT_NE(viewed[0].data, 0u);
}

TEST_F(DialogBaseTest, OfTwoNestedTopLevelDialogsTheFirstStaysHelpOwner)
{
    TZorvaneDialog outer(nullptr, &System(), kHelpDialog);
    HWND ownerInside = nullptr;
    HWND ownerAfterInner = nullptr;
    HWND outerWindow = nullptr;
    // The inner dialog has no parent either and would qualify as owner, but it finds the place
    // taken. Closing it must not clear an owner that it never set, which is why the owner is read
    // again before the outer dialog ends.
    Run(outer, [&](CDialog& d) {
        outerWindow = d.GetSafeHwnd();
        TZorvaneDialog inner(nullptr, &System(), kOtherDialog);
        Run(inner, [&](CDialog&) { ownerInside = engine.Owner(); });
        ownerAfterInner = engine.Owner();
    });
    EXPECT_NE(outerWindow, nullptr);
    EXPECT_EQ(ownerInside, outerWindow);
    EXPECT_EQ(ownerAfterInner, outerWindow);
    EXPECT_EQ(engine.Owner(), nullptr) << "the outer dialog let go when it closed";
}

TEST_F(DialogBaseTest, ADialogWithAParentLeavesTheHelpOwnerAlone)
{
    TZorvaneDialog outer(nullptr, &System(), kHelpDialog);
    // An impossible handle as the starting value: the null expected at the end can only come from
    // the inner dialog's hook having run.
    HWND ownerInside = reinterpret_cast<HWND>(1);
    engine.Owner(nullptr);
    Run(outer, [&](CDialog& d) {
        // The outer dialog made itself owner when it opened. Clearing that here would expose the
        // child if it claimed the empty place.
        engine.Owner(nullptr);
        TZorvaneDialog child(&d, &System(), kOtherDialog);
        EXPECT_FALSE(child.IsTopLevel());
        Run(child, [&](CDialog&) { ownerInside = engine.Owner(); });
    });
    EXPECT_EQ(ownerInside, nullptr);
}

TEST_F(DialogBaseTest, ANegativeDialogIdGivesPositiveContexts)
{
    // The dialog is never run; the four getters answer from the constructor's id. For -121 both
    // contexts are 121, while GetDialogId keeps the sign.
    TZorvaneDialog dialog(nullptr, &System(), -kHelpDialog);
    EXPECT_EQ(dialog.GetHelpContextId(), static_cast<ULONG32>(kHelpDialog));
    EXPECT_EQ(dialog.GetWhatsThisContextId(), static_cast<ULONG32>(kHelpDialog));
    EXPECT_EQ(dialog.GetHelpContextType(), 2);
    EXPECT_EQ(dialog.GetDialogId(), -kHelpDialog);
}

TEST_F(DialogBaseTest, CaptionIdZeroKeepsTheTemplatesCaption)
{
    struct TCase {
        int captionId;
        const char* caption;
    };
    // Id 0 leaves the template's own text in place; any other id of the table replaces it with
    // that string resource.
    for (TCase c : {TCase{0, "Class Filters"}, TCase{static_cast<int>(IDS_ZORVANE), "Zorvane"}}) {
        TZorvaneDialog dialog(nullptr, &System(), kHelpDialog, c.captionId);
        std::string caption;
        // Read inside the loop, as the window is gone when Run returns.
        Run(dialog, [&](CDialog& d) { caption = d.GetWindowText(); });
        EXPECT_EQ(caption, c.caption);
    }
}

TEST_F(DialogBaseTest, F1OnAControlOpensThatControlsTopic)
{
    TZorvaneDialog dialog(nullptr, &System(), kHelpDialog);
    EXPECT_TRUE(dialog.HasWhatsThis());
    ULONG32* map = dialog.GetWhatsThisMap();
    ASSERT_NE(map, nullptr);
    ULONG32 topic = 0;
    // The table is a flat list of pairs, control id then topic, ended by a control id of 0.
    // Stepping by two keeps a topic number from being taken for an id.
    for (ULONG32* pair = map; pair[0] != 0; pair += 2)
        if (pair[0] == 101)
            topic = pair[1];
    // Without this, a missing entry for 101 would make the later comparison one against 0.
    ASSERT_NE(topic, 0u);

    bool helpButton = false;
    Run(dialog, [&](CDialog& d) {
        helpButton = AfxWidgetOf(&d)->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
        // The key goes to the control and not to the dialog, so the topic has to be found from the
        // control that received it.
        QTest::keyClick(AfxWidgetOf(d.GetDlgItem(101)), Qt::Key_F1);
    });
    EXPECT_TRUE(helpButton) << "the caption's question mark";
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0].command, TWinHelp::HELP_CONTEXT);
    EXPECT_EQ(viewed[0].data, topic);
    // Searches for the name instead of comparing whole strings, which allows for a path or other
    // text around it.
    EXPECT_NE(viewed[0].file.find(System().GetHelpfile()->GetHelpfileName()), std::string::npos) << viewed[0].file;
}

TEST_F(DialogBaseTest, ARightClickOnAControlOpensItsTopicOnlyWithAWhatsThisTable)
{
    struct TCase {
        int dialogId;
        int controlId;
        bool shown;
    };
    for (TCase c : {TCase{kHelpDialog, 115, true}, TCase{kPlainDialog, 104, false}}) {
        SCOPED_TRACE(c.dialogId);
        // The viewer's record belongs to the fixture and would still hold the first row's call.
        viewed.clear();
        TZorvaneDialog dialog(nullptr, &System(), c.dialogId);
        ULONG32 topic = 0;
        // A dialog without a table returns null, so the loop does not run and topic stays 0; that
        // is what the second row expects.
        for (ULONG32* pair = dialog.GetWhatsThisMap(); pair != nullptr && pair[0] != 0; pair += 2)
            if (pair[0] == static_cast<ULONG32>(c.controlId))
                topic = pair[1];
        EXPECT_EQ(topic != 0, c.shown);
        Run(dialog, [&](CDialog& d) {
            QWidget* control = AfxWidgetOf(d.GetDlgItem(c.controlId));
            // Returns from this lambda only. The dialog is still closed by Run, and the later
            // checks report the missing view.
            ASSERT_NE(control, nullptr);
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
            // sendEvent delivers synchronously, so the help call is recorded before Run ends the
            // dialog.
            QApplication::sendEvent(control, &click);
        });
        if (!c.shown) {
            EXPECT_TRUE(viewed.empty());
            continue;
        }
        ASSERT_EQ(viewed.size(), 1u);
        EXPECT_EQ(viewed[0].command, TWinHelp::HELP_CONTEXT);
        EXPECT_EQ(viewed[0].data, topic);
    }
}

TEST_F(DialogBaseTest, WithoutAWhatsThisTableThereIsNoQuestionMark)
{
    TZorvaneDialog dialog(nullptr, &System(), kPlainDialog);
    EXPECT_FALSE(dialog.HasWhatsThis());
    // Starts as true, so the false expected below must have been read from the running dialog.
    bool helpButton = true;
    Run(dialog,
        [&](CDialog& d) { helpButton = AfxWidgetOf(&d)->windowFlags().testFlag(Qt::WindowContextHelpButtonHint); });
    EXPECT_FALSE(helpButton);
}

TEST_F(DialogBaseTest, TheCursorIsTheDialogsWhileItRunsAndRestoredAfter)
{
    // Qt keeps override cursors on a stack. The test pushes a wait cursor, the dialog has to put
    // an arrow above it and take exactly that one away again.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TZorvaneDialog dialog(nullptr, &System(), kPlainDialog);
    Qt::CursorShape inside = Qt::BlankCursor;
    Run(dialog, [&](CDialog&) { inside = QGuiApplication::overrideCursor()->shape(); });
    Qt::CursorShape after = QGuiApplication::overrideCursor()->shape();
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(inside, Qt::ArrowCursor);
    EXPECT_EQ(after, Qt::WaitCursor);
    // After the test's own cursor is popped the stack must be empty; a cursor left by the dialog
    // would show up here.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
