// The progress dialog: nesting, the main window disabled while it is open,
// the dialog without Cancel, the status lines, and a cancel clicked while
// an engine runs.
#include <string>

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "appframe/dialogs/progressdialog.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// clang-format off
const TResDialogItem kMainItems[] = {
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 7, 100, 12},
};
// clang-format on
const TResDialog kMain = {9301, "Main", 0, 200, 100, kMainItems, std::size(kMainItems)};

class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(assets.Module(), nullptr);
        ASSERT_TRUE(main.CreateIndirect(&kMain));
        app.m_pMainWnd = &main;
    }
    void TearDown() override { app.m_pMainWnd = nullptr; }
    TSystem& System() { return sys.System(); }

    TSystemFixture sys{"zrvn-progress"};
    TUiAssetsModule assets;
    CWinApp app{"Zorvane Test"};
    CDialog main;
};

TEST_F(ProgressDialogTest, NestedLevelsKeepItOpenUntilTheLastEnd)
{
    TZorvaneStatusDialog dialog(nullptr, &System());
    ASSERT_EQ(dialog.Begin(1), 1);
    ASSERT_EQ(dialog.Begin(1), 1);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_FALSE(main.IsWindowEnabled());

    dialog.End();
    EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_FALSE(main.IsWindowEnabled());
    EXPECT_EQ(dialog.IsOpen(), 1);

    dialog.End();
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(dialog.IsOpen(), 0);
}

TEST_F(ProgressDialogTest, AMainWindowDisabledBeforeStaysDisabled)
{
    main.EnableWindow(FALSE);
    TZorvaneStatusDialog dialog(nullptr, &System());
    ASSERT_EQ(dialog.Begin(1), 1);
    dialog.End();
    EXPECT_FALSE(main.IsWindowEnabled());
}

TEST_F(ProgressDialogTest, DestroyingItOpenClosesEveryLevel)
{
    {
        TZorvaneStatusDialog dialog(nullptr, &System());
        dialog.Begin(1);
        dialog.Begin(1);
        EXPECT_FALSE(main.IsWindowEnabled());
    }
    EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(ProgressDialogTest, WithoutCancelItEndsAboveItsDisabledCancelButton)
{
    TZorvaneStatusDialog withCancel(nullptr, &System());
    ASSERT_EQ(withCancel.Begin(1), 1);
    int fullHeight = AfxWidgetOf(&withCancel)->height();
    EXPECT_TRUE(withCancel.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    withCancel.End();

    TZorvaneStatusDialog dialog(nullptr, &System());
    ASSERT_EQ(dialog.Begin(0), 1);
    CWnd* cancel = dialog.GetDlgItem(IDCANCEL);
    EXPECT_FALSE(cancel->IsWindowEnabled());
    EXPECT_EQ(AfxWidgetOf(&dialog)->height(), AfxWidgetOf(cancel)->geometry().top());
    EXPECT_LT(AfxWidgetOf(&dialog)->height(), fullHeight);
    dialog.End();
}

TEST_F(ProgressDialogTest, StatusLinesEmptyTheLinesTheyGovern)
{
    TZorvaneStatusDialog dialog(nullptr, &System());
    dialog.Status("ignored while closed", 1);
    ASSERT_EQ(dialog.Begin(1), 1);
    EXPECT_EQ(dialog.GetDlgItemText(101), "");

    dialog.Status("two", 2);
    dialog.Status("label", -2);
    EXPECT_EQ(dialog.GetDlgItemText(98), "label");
    EXPECT_EQ(dialog.GetDlgItemText(102), "") << "line -2 empties line 2";

    dialog.Status("two", 2);
    dialog.Status("one", 1);
    EXPECT_EQ(dialog.GetDlgItemText(101), "one");
    EXPECT_EQ(dialog.GetDlgItemText(102), "") << "line 1 empties line 2";

    dialog.Status("minus one", -1);
    EXPECT_EQ(dialog.GetDlgItemText(99), "minus one");
    EXPECT_EQ(dialog.GetDlgItemText(101), "") << "line -1 empties line 1";

    dialog.Status("The title", 0);
    EXPECT_EQ(dialog.GetWindowText(), "The title");

    dialog.Status(nullptr, -1);
    EXPECT_EQ(dialog.GetDlgItemText(99), "");
    dialog.End();
}

TEST_F(ProgressDialogTest, AValueBelow65536ShowsThatString)
{
    TZorvaneStatusDialog dialog(nullptr, &System());
    ASSERT_EQ(dialog.Begin(1), 1);
    dialog.Status(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(IDS_ZORVANE)), 1);
    EXPECT_EQ(dialog.GetDlgItemText(101), std::string(TResString(IDS_ZORVANE, &System())));
    EXPECT_EQ(dialog.GetDlgItemText(101), "Zorvane");
    dialog.End();
}

TEST_F(ProgressDialogTest, CancelOnlyRecordsTheRequest)
{
    TZorvaneStatusDialog dialog(nullptr, &System());
    ASSERT_EQ(dialog.Begin(1), 1);
    EXPECT_EQ(dialog.IsCanceled(), 0);
    QTest::mouseClick(AfxWidgetOf(dialog.GetDlgItem(IDCANCEL)), Qt::LeftButton);
    EXPECT_EQ(dialog.IsCanceled(), 1);
    EXPECT_TRUE(dialog.IsWindowVisible()) << "the engine ends the run";
    dialog.End();
}

TEST_F(ProgressDialogTest, BeginAgainAfterTheLastEndMakesTheWindowAfresh)
{
    TZorvaneStatusDialog dialog(nullptr, &System());
    ASSERT_EQ(dialog.Begin(1), 1);
    dialog.End();
    ASSERT_EQ(dialog.Begin(1), 1);
    dialog.Status("again", 1);
    EXPECT_EQ(dialog.GetDlgItemText(101), "again");
    EXPECT_TRUE(dialog.IsWindowVisible());
    dialog.End();
}

TEST_F(ProgressDialogTest, AMissingTemplateLeavesItClosedAndTheMainWindowEnabled)
{
    TZorvaneStatusDialog dialog(nullptr, &System(), 9399);
    EXPECT_EQ(dialog.Begin(1), 0);
    EXPECT_EQ(dialog.IsOpen(), 0);
    EXPECT_TRUE(main.IsWindowEnabled());
}

}  // namespace
