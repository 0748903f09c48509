// The report list of dialogs over a template's list control: rows with
// texts and data, columns sharing the list's width, the selection of one row;
// every report list attached to a control hears of each selection change once,
// of header clicks and of double clicks on rows, and one that went hears of
// nothing more; an unattached report list answers as an empty one.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "appframe/views/reportlist.h"
#include "ui/dialog.h"
#include "ui/qt/listctrlqt.h"
#include "ui/qt/wndqt.h"

namespace {

// The tests also use kList + 1, an id that no item of the template has, to make Attach fail.
constexpr int kList = 100;

const TResDialogItem kItems[] = {
    {kList, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 7, 160, 80},
};
const TResDialog kTemplate = {9401, "Report", 0, 180, 100, kItems, std::size(kItems)};

// What the callbacks of one report list heard.
struct THeard {
    int selChanges = 0;
    int doubleClicks = 0;
    std::vector<int> headers;
};

// The callbacks keep references to heard, so it must outlive every click and selection change the
// list may still report.
void Listen(TReportList& list, THeard& heard)
{
    list.onSelChange = [&heard] { ++heard.selChanges; };
    list.onDoubleClick = [&heard] { ++heard.doubleClicks; };
    list.onHeaderClick = [&heard](int column) { heard.headers.push_back(column); };
}

class ReportListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.CreateIndirect(&kTemplate)) << dialog.GetCreateError();
        ASSERT_TRUE(list.Attach(dialog, kList));
        // The numbers are weights: 1 and 3 out of 4 give the columns a quarter and three quarters
        // of the client width.
        list.SetColumns({"Name", "Value"}, {1, 3});
        // The first letter becomes the row's data, so "gamma" in row 2 carries 'g'.
        for (const char* name : {"alpha", "beta", "gamma"})
            list.AddRow({name, std::string(name) + "=1"}, static_cast<int>(name[0]));
    }
    QTreeWidget* Tree() const { return AfxTreeWidgetOf(list.Control()); }
    void Show()
    {
        dialog.ShowWindow(SW_SHOW);
        AfxWidgetOf(&dialog)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(AfxWidgetOf(&dialog)));
    }
    // The point is in viewport coordinates, so clicks on it go to Tree()->viewport() and not to
    // the tree itself.
    QPoint RowCentre(int row) const { return Tree()->visualItemRect(Tree()->topLevelItem(row)).center(); }

    CDialog dialog;
    // Declared after the dialog, so it is destroyed first, while the control it is attached to
    // still exists.
    TReportList list;
};

TEST_F(ReportListTest, RowsKeepTheirTextsAndDataAndColumnsShareTheWidth)
{
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Text(1, 0), "beta");
    EXPECT_EQ(list.Text(1, 1), "beta=1");
    EXPECT_EQ(list.Data(2), 'g');
    // With three rows the valid indexes are 0 to 2, so these are the nearest indexes outside on
    // either side.
    for (int outside : {-1, 3})
        EXPECT_EQ(list.Data(outside), -1) << outside;
    // For a client width of 200 the columns get 50 and 150.
    CRect client;
    list.Control()->GetClientRect(&client);
    EXPECT_EQ(list.Control()->GetColumnWidth(0), client.Width() / 4);
    EXPECT_EQ(list.Control()->GetColumnWidth(1), client.Width() * 3 / 4);
    list.RemoveRow(0);
    EXPECT_EQ(list.Text(0, 0), "beta");
    // Two rows are left at this point. Index 1 for "y" therefore shows that the new rows replace
    // the old ones, as appending would have put it at 3.
    EXPECT_EQ(list.ShowRows({{"x", "1"}, {"y", "2"}}, "y"), 1);
    EXPECT_EQ(list.Selected(), 1);
    // A name that no row has leaves nothing selected, although row 1 was selected before the call.
    EXPECT_EQ(list.ShowRows({{"x", "1"}}, "none"), -1);
    EXPECT_EQ(list.Selected(), -1);
}

TEST_F(ReportListTest, OnlyOneRowIsSelectedAndTheHeaderMayBeHidden)
{
    list.Select(0);
    list.Select(2);
    EXPECT_EQ(list.Selected(), 2);
    // Asks the control itself, since Selected() returns a single index and could hide a second
    // selected row.
    EXPECT_EQ(list.Control()->GetSelectedCount(), 1u);
    list.Select(-1);
    EXPECT_EQ(list.Selected(), -1);
    list.ShowHeader(false);
    EXPECT_TRUE(Tree()->isHeaderHidden());
    list.ShowHeader(true);
    EXPECT_FALSE(Tree()->isHeaderHidden());
}

TEST_F(ReportListTest, EveryAttachedListHearsEachSelectionChangeOnce)
{
    THeard own, passing;
    Listen(list, own);
    // Kept on the heap so that it can be destroyed in mid-test while the control and the other
    // list live on.
    auto other = std::make_unique<TReportList>();
    ASSERT_TRUE(other->Attach(dialog, kList));
    Listen(*other, passing);
    struct Step {
        int select;
        int told;  // the selection changes heard so far
    };
    // Selecting the row that is already selected tells nothing, and neither does clearing an empty
    // selection. Moving from row 1 to row 2 counts once, although one row loses the selection and
    // another gains it.
    for (Step step : {Step{1, 1}, Step{1, 1}, Step{2, 2}, Step{-1, 3}, Step{-1, 3}}) {
        other->Select(step.select);
        EXPECT_EQ(own.selChanges, step.told) << step.select;
        EXPECT_EQ(passing.selChanges, step.told) << step.select;
    }
    other.reset();
    list.Select(0);
    EXPECT_EQ(own.selChanges, 4);
    EXPECT_EQ(passing.selChanges, 3) << "a list that went hears nothing";
}

TEST_F(ReportListTest, TheUsersClicksReachEveryAttachedList)
{
    THeard own, passing;
    Listen(list, own);
    TReportList other;
    ASSERT_TRUE(other.Attach(dialog, kList));
    Listen(other, passing);
    Show();
    // Off the rows (the viewport's bottom edge, below the three rows) a
    // double click is none.
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, Tree()->viewport()->height() - 3));
    EXPECT_EQ(own.doubleClicks, 0);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(1));
    EXPECT_EQ(list.Selected(), 1);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(2));
    EXPECT_EQ(own.selChanges, 2) << "a click that moves the selection is one change";
    // Row 2 is already selected, so this adds a double click but no third selection change.
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(2));
    QHeaderView* header = Tree()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(own.headers, (std::vector<int>{1}));
    for (const THeard* heard : {&own, &passing}) {
        EXPECT_EQ(heard->selChanges, 2);
        EXPECT_EQ(heard->doubleClicks, 1);
        EXPECT_EQ(heard->headers, (std::vector<int>{1}));
    }
}

TEST(ReportList, AnUnattachedListAnswersAsAnEmptyOne)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
    TReportList list;
    EXPECT_FALSE(list.Attach(dialog, kList + 1)) << "no such control";
    EXPECT_FALSE(list.IsAttached());
    EXPECT_EQ(list.Control(), nullptr);
    EXPECT_EQ(list.AddRow({"a"}, 1), -1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.Text(0, 0), "");
    // Nothing is checked after these two calls; the test only needs them to return without a
    // control.
    list.Select(0);
    list.Clear();
}

}  // namespace
