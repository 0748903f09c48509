// The list and tree windows: the row order of the list view (columns, type,
// selection, reverse), header clicks, the view commands and their states,
// the settings in a profile, column widths, the list's notifications to its
// owner, the drag of a row in the icon modes, the shared image lists and the
// tree view's nested updates.
#include "appframe/views/listview.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/frame/mdiframe.h"
#include "appframe/views/imagelists.h"
#include "kernel/profile.h"
#include "platform/window.h"
#include "support/kernel/profile_fixture.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/recording_window.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/listctrlqt.h"
#include "ui/qt/wndqt.h"

namespace {

using Names = std::vector<std::string>;

class TTestApp : public TZorvaneApp {
public:
    TTestApp() { m_pszAppName = "List Views"; }
    // Reports success without making a window, as the fixture makes its frame itself.
    int CreateMainWindow() override { return 1; }
};

class TTestFrame : public TZorvaneMDIFrame {
public:
    explicit TTestFrame(TZorvaneApp* app) : TZorvaneMDIFrame(app) { openRepository = 0; }
    // Both bars are reported as made though nothing is created, which leaves the frame with its
    // children alone.
    int CreateStatusBar() override { return 1; }
    int CreateToolBars() override { return 1; }
    int Open(const char*, TAppWindowInfo*) override { return 0; }
};

// A row record that counts the records alive, so that a test sees every
// one freed.
class TCountedItem : public TListViewItem {
public:
    // The count is static and so shared by the views of a test. It drops in the virtual
    // destructor, so a record deleted through its base class is counted too.
    TCountedItem() { ++live; }
    ~TCountedItem() override { --live; }
    static int live;
};

int TCountedItem::live = 0;

// A view of two columns whose rows are given as texts.
class TTestListView : public TZorvaneMDIListView {
public:
    TTestListView(TZorvaneMDIFrame* frame, TStringAtomTable* atoms) : TZorvaneMDIListView(frame, atoms)
    {
        SetTitle("Rows");
        // Views of this class share one section, which lets a second view load what the first one
        // saved.
        profileSection = 3;
    }
    int GetColumnInfo(COLUMNDESC*& columns) override
    {
        // Static because the caller gets a pointer to it that outlives this call. The widths are
        // tenths of an inch, so 15 is an inch and a half, and the returned 3 must match the number
        // of entries.
        static COLUMNDESC table[] = {{"Name", 15}, {"Kind", 10}, {"Note", 10}};
        columns = table;
        return 3;
    }
    // Rows named "x..." fail to refresh.
    int RefreshItem(int index) override
    {
        // The name is noted before the row is judged, so `refreshed` also lists the rows that
        // fail.
        refreshed.push_back(list.GetItemText(index, 0));
        return list.GetItemText(index, 0)[0] != 'x';
    }
    // Refresh calls this for a row whose RefreshItem returned 0. The row may be deleted right
    // here, and a return of 0 stops the refresh.
    int RefreshItemFailed(int index) override
    {
        if (deleteFailed)
            DeleteItem(index, 0);
        return goOn;
    }
    int AddRow(const char* name, const char* kind, unsigned long type = 0)
    {
        // The record is handed to the list through lParam, and from then on the view frees it; the
        // tests must not.
        auto* item = new TCountedItem;
        item->SetAtom(0, atoms->AddAtomA(name));
        item->SetAtom(1, atoms->AddAtomA(kind));
        item->kind = type;
        LVITEM row;
        row.mask = LVIF_TEXT | LVIF_PARAM;
        row.iItem = list.GetItemCount();
        // The list stores no text but asks for it when it needs it, and the answer comes from the
        // record's atoms.
        row.pszText = LPSTR_TEXTCALLBACK;
        row.lParam = reinterpret_cast<LPARAM>(item);
        int index = list.InsertItem(row);
        // InsertItem sets up column 0, so the second column needs its own request for callback
        // text. The third column stays without one.
        list.SetItemText(index, 1, LPSTR_TEXTCALLBACK);
        return index;
    }
    // Gives the names in the order the list now has, which is how the tests see the effect of a
    // sort.
    Names Rows()
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.push_back(list.GetItemText(i, 0));
        return names;
    }
    using TZorvaneMDIListView::profileSection;
    Names refreshed;
    int deleteFailed = 0;
    int goOn = 1;
};

// Records what an update handler set.
class TStateUI : public CCmdUI {
public:
    explicit TStateUI(UINT id) : CCmdUI(id) {}
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    BOOL enabled = FALSE;
    // Starts at -1 so that a handler that set no check can be told from one that cleared it.
    int checked = -1;
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // The application gets its system before the frame is made on it.
        app.UseSystem(&sys.System());
        frame = new TTestFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        // The frame has its size and is on screen before the view is created, so the child is laid
        // out in a real, visible window.
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        view = new TTestListView(frame, &atoms);
        ASSERT_TRUE(view->CreateChild());
    }
    // The windows close as the program closes them, children first: a view
    // frees its rows' records while its list still holds them.
    void TearDown() override
    {
        // The frame is null when a test has already destroyed it or SetUp stopped early, and then
        // there is no window left to close.
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr) {
            // The children are collected first and closed afterwards, since closing one while
            // iterating would change the list being walked.
            std::vector<TZorvaneMDIChild*> children;
            for (TZorvaneMDIChildIter child(frame); !!child; ++child)
                children.push_back(child);
            for (TZorvaneMDIChild* child : children)
                child->Close();
            delete AfxWidgetOf(frame);
        }
        // Takes back the pointer given in SetUp, because `sys` belongs to this fixture and goes
        // with it.
        app.UseSystem(nullptr);
    }
    TStateUI Update(UINT id)
    {
        TStateUI ui(id);
        ui.DoUpdate(view, TRUE);
        return ui;
    }
    // Sends the command straight to the view, as if a menu entry had been chosen, without passing
    // through the frame.
    void Command(UINT id) { view->OnCmdMsg(id, CN_COMMAND, nullptr); }
    // Emits the header's own signal, so no mouse position has to be worked out and the columns
    // need not be visible.
    void ClickHeader(int column) { emit AfxTreeWidgetOf(&view->GetList())->header()->sectionClicked(column); }

    TSystemFixture sys;
    TTestApp app;
    TTestFrame* frame = nullptr;
    TTestListView* view = nullptr;
    // Declared last and so destroyed first. The views hold its address and release their atoms
    // into it, which is why TearDown closes them before the members go.
    TStringAtomTable atoms;
};

// The frame's window goes first, its views still open (as the program's
// main window goes with everything in it): each view frees its rows'
// records while its list still holds them, whether the frame's window is
// destroyed now or deleted later.
TEST_F(ListViewTest, EveryRowRecordIsFreedWhenTheFrameGoesBeforeItsViews)
{
    const std::function<void(CWnd*)> ways[] = {
        [](CWnd* window) { window->DestroyWindow(); },
        [](CWnd* window) {
            // deleteLater merely posts the deletion; sending the posted DeferredDelete events
            // carries it out here, without an event loop.
            AfxWidgetOf(window)->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
    };
    for (const auto& destroy : ways) {
        // The first way has destroyed the frame and its views, so the second turn needs new ones.
        if (frame == nullptr) {
            frame = new TTestFrame(&app);
            ASSERT_TRUE(frame->CreateFrame());
            view = new TTestListView(frame, &atoms);
            ASSERT_TRUE(view->CreateChild());
        }
        // A second view shows that the records are freed in every open view of the frame and not
        // just in one.
        auto* other = new TTestListView(frame, &atoms);
        ASSERT_TRUE(other->CreateChild());
        const int before = TCountedItem::live;
        view->AddRow("alpha", "class");
        view->AddRow("beta", "struct");
        other->AddRow("gamma", "union");
        ASSERT_EQ(TCountedItem::live, before + 3);
        // The handle is kept because the frame must not be touched once it is destroyed.
        const HWND frameHandle = frame->m_hWnd;
        destroy(frame);
        // Tells the next turn to make a new frame, and TearDown that there is nothing to close.
        frame = nullptr;
        ASSERT_FALSE(platform::IsWindow(frameHandle));
        EXPECT_EQ(TCountedItem::live, 0) << "records left behind";
    }
}

TEST_F(ListViewTest, RowsSortByColumnTypeAndSelectionWithTiesOnTheFirstColumn)
{
    // The rows are added out of order, with types that cut across the kinds. By kind, Alpha and
    // bravo share "a"; by type, Alpha and charlie share 1. Names decide within such a group, and
    // reversing turns the ties round too.
    view->AddRow("delta", "b", 2);
    view->AddRow("Alpha", "a", 1);
    view->AddRow("charlie", "b", 1);
    view->AddRow("bravo", "a", 2);
    struct Case {
        int column;
        int reverse;
        Names expected;
    } cases[] = {
        {0, 0, {"Alpha", "bravo", "charlie", "delta"}},
        {0, 1, {"delta", "charlie", "bravo", "Alpha"}},
        {1, 0, {"Alpha", "bravo", "charlie", "delta"}},
        {1, 1, {"delta", "charlie", "bravo", "Alpha"}},
        {TZorvaneMDIListView::SortByType, 0, {"Alpha", "charlie", "bravo", "delta"}},
    };
    for (const Case& c : cases) {
        // Setting the column does not reorder the rows; the sort comes from the command or from
        // Sort below.
        view->SetSortColumn(c.column);
        // The command toggles the direction, so it is sent just when the direction has to change.
        // It sorts the rows itself, so Sort is needed only otherwise.
        if (view->IsReversed() != c.reverse)
            Command(ID_VIEW_REVERSE_ORDER);
        else
            view->Sort();
        EXPECT_EQ(view->Rows(), c.expected) << "column " << c.column << " reverse " << c.reverse;
    }
}

TEST_F(ListViewTest, SortingBySelectionPutsTheSelectedRowsFirst)
{
    for (const char* name : {"a", "b", "c", "d"})
        view->AddRow(name, "");
    // Selects b and d. They move to the top, and inside both groups the names stay in order: b, d,
    // then a, c.
    view->GetList().SelectItem(1, 1);
    view->GetList().SelectItem(3, 1);
    Command(ID_VIEW_BY_SELECTION);
    EXPECT_EQ(view->GetSortColumn(), TZorvaneMDIListView::SortBySelection);
    EXPECT_EQ(view->Rows(), (Names{"b", "d", "a", "c"}));
    // The selection travels with the rows: it was on 1 and 3 and is now on 0 and 1.
    EXPECT_TRUE(view->GetList().IsSelected(0));
    EXPECT_TRUE(view->GetList().IsSelected(1));
    EXPECT_FALSE(view->GetList().IsSelected(2));
    EXPECT_TRUE(view->IsDirty());
}

TEST_F(ListViewTest, TheSortColumnsHeaderClickedTwiceSortsAscendingThenDescending)
{
    view->AddRow("b", "y");
    view->AddRow("a", "z");
    view->AddRow("c", "x");
    // The kinds run x, y, z for c, b, a, so ascending order by the second column is the reverse of
    // the names.
    ClickHeader(1);
    EXPECT_EQ(view->Rows(), (Names{"c", "b", "a"}));
    ClickHeader(1);
    EXPECT_EQ(view->Rows(), (Names{"a", "b", "c"}));
    ClickHeader(0);
    // The rows look the same as after the last click, so the column and the direction are checked
    // as well. A click on another column starts ascending again.
    EXPECT_EQ(view->GetSortColumn(), 0);
    EXPECT_FALSE(view->IsReversed());
    EXPECT_EQ(view->Rows(), (Names{"a", "b", "c"}));
}

TEST_F(ListViewTest, SelectionCommandsAndTheirStates)
{
    view->AddRow("a", "");
    view->AddRow("b", "");
    // A command is enabled while it would change something: nothing is selected yet, so there is
    // something to select but nothing to deselect.
    EXPECT_TRUE(Update(ID_SELECT_ALL).enabled);
    EXPECT_FALSE(Update(ID_DESELECT_ALL).enabled);
    Command(ID_SELECT_ALL);
    EXPECT_EQ(view->GetList().GetSelectedCount(), 2u);
    EXPECT_FALSE(Update(ID_SELECT_ALL).enabled);
    // Inverting a full selection leaves none.
    Command(ID_INVERT_SELECTION);
    EXPECT_EQ(view->GetList().GetSelectedCount(), 0u);
    EXPECT_FALSE(Update(ID_DESELECT_ALL).enabled);
    // Starting at -1 shows that both results are really written, the 0 included.
    int selected = -1, total = -1;
    EXPECT_TRUE(view->GetSelectionStatus(selected, total));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(total, 2);
}

TEST_F(ListViewTest, ViewModeCommandsChangeTheModeAndMarkTheWindow)
{
    TStateUI details = Update(ID_VIEW_DETAILS);
    EXPECT_TRUE(details.enabled);
    EXPECT_EQ(details.checked, 1);
    // Arranging applies to the icon modes, so it is disabled in the report view and enabled after
    // the switch below.
    EXPECT_FALSE(Update(ID_VIEW_AUTOARRANGE).enabled);
    Command(ID_VIEW_SMALLICON);
    EXPECT_EQ(view->GetList().GetViewMode(), LVM_SMALLICONS);
    EXPECT_TRUE(view->IsDirty());
    EXPECT_TRUE(AfxTreeWidgetOf(&view->GetList())->isHeaderHidden());
    EXPECT_TRUE(Update(ID_VIEW_AUTOARRANGE).enabled);
    EXPECT_EQ(Update(ID_VIEW_DETAILS).checked, 0);
    // A number that is no view command falls back to the report view.
    EXPECT_EQ(TZorvaneMDIListView::LvmFromCmd(9999), LVM_REPORT);
}

TEST_F(ListViewTest, ColumnWidthsAreTenthsOfAnInch)
{
    // 15 tenths of an inch at 96 dots per inch: 15 * 96 / 10 = 144.
    EXPECT_EQ(TZorvaneMDIListView::ColumnPixels(15, 96), 144);
    // The expected widths are worked out from the list's real resolution, which need not be 96.
    int dpi = AfxWidgetOf(&view->GetList())->logicalDpiX();
    EXPECT_EQ(view->GetList().GetColumnCount(), 3);
    EXPECT_EQ(view->GetList().GetColumnWidth(0), TZorvaneMDIListView::ColumnPixels(15, dpi));
    EXPECT_EQ(view->GetList().GetColumnWidth(1), TZorvaneMDIListView::ColumnPixels(10, dpi));
}

TEST_F(ListViewTest, LoadViewSetsOnlyTheGivenColumnWidths)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    TListCtrl& list = view->GetList();
    // Read before loading, because the empty middle field in "120,,80" must leave this width as it
    // is.
    int middle = list.GetColumnWidth(1);
    ASSERT_TRUE(fx.Profile().WriteString(view->MakePI(TZorvaneMDIListView::KeyColumnWidths), "120,,80"));
    EXPECT_EQ(view->LoadView(&fx.Profile()), 1);
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_EQ(list.GetColumnWidth(1), middle);
    EXPECT_EQ(list.GetColumnWidth(2), 80);
}

TEST_F(ListViewTest, LoadViewWithoutStoredItemsGivesAnArrangedReportView)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    // Both settings are first moved away from what is expected, so the test fails if LoadView
    // leaves them alone.
    view->GetList().SetViewMode(LVM_LIST);
    view->GetList().SetAutoArrange(0);
    EXPECT_EQ(view->LoadView(&fx.Profile()), 1);
    EXPECT_EQ(view->GetList().GetViewMode(), LVM_REPORT);
    EXPECT_TRUE(view->GetList().IsAutoArrange());
}

TEST_F(ListViewTest, SaveViewWritesItsItemsInOrderAndLoadViewReadsThemBack)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    TListCtrl& list = view->GetList();
    // Every setting gets a value other than a new view's, so the second view below can have it
    // from the profile alone.
    list.SetViewMode(LVM_SMALLICONS);
    list.SetAutoArrange(0);
    list.SetColumnWidth(0, 111);
    list.SetColumnWidth(1, 22);
    list.SetColumnWidth(2, 33);
    view->SetSortColumn(2);
    Command(ID_VIEW_REVERSE_ORDER);
    // Forgets the keys used so far, so that Keys below lists just what SaveView writes, in its
    // order.
    fx.ClearKeys();
    ASSERT_EQ(view->SaveView(&fx.Profile()), 1);
    EXPECT_EQ(fx.Keys(), (std::vector<int>{146, 145, 144, 142, 143}));
    EXPECT_TRUE(fx.Read().find("111,22,33") != std::string::npos) << fx.Read();

    TTestListView* second = new TTestListView(frame, &atoms);
    ASSERT_TRUE(second->CreateChild());
    ASSERT_EQ(second->LoadView(&fx.Profile()), 1);
    EXPECT_EQ(second->GetList().GetViewMode(), LVM_SMALLICONS);
    EXPECT_FALSE(second->GetList().IsAutoArrange());
    EXPECT_EQ(second->GetSortColumn(), 2);
    EXPECT_TRUE(second->IsReversed());
    EXPECT_EQ(second->GetList().GetColumnWidth(0), 111);
    EXPECT_EQ(second->GetList().GetColumnWidth(2), 33);
}

TEST_F(ListViewTest, DeletingRowsReleasesTheirAtoms)
{
    view->AddRow("only", "one");
    // AddRow is the one place that added this text, so the atom has to become invalid once the
    // row's record is freed.
    TStringAtom atom = atoms.FindAtomA("only");
    ASSERT_TRUE(atoms.IsValidAtom(atom));
    view->DeleteAllItems();
    EXPECT_EQ(view->GetList().GetItemCount(), 0);
    EXPECT_FALSE(atoms.IsValidAtom(atom));
}

TEST_F(ListViewTest, RefreshAsksAFailedRowAndStopsWhenTold)
{
    for (const char* name : {"a", "x1", "x2", "b"})
        view->AddRow(name, "");
    // With x1 deleted at index 1, x2 moves into its place. Going on to index 2 would skip it, yet
    // both appear in `refreshed`.
    view->deleteFailed = 1;
    view->Refresh();
    // A deleted row's index is processed again with the next row.
    EXPECT_EQ(view->refreshed, (Names{"a", "x1", "x2", "b"}));
    EXPECT_EQ(view->Rows(), (Names{"a", "b"}));

    view->AddRow("x3", "");
    view->AddRow("c", "");
    view->refreshed.clear();
    view->deleteFailed = 0;
    // The rows are now a, b, x3, c. The failure of x3 stops the refresh, so c is not asked and x3
    // stays.
    view->goOn = 0;
    view->Refresh();
    EXPECT_EQ(view->refreshed, (Names{"a", "b", "x3"}));
}

// A list whose owner consumes the key 'X' and records the double clicks.
class TOwner : public TRecordingWindow {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base class goes first, so a message is recorded even when this class gives its own
        // answer.
        LRESULT answer = TRecordingWindow::WindowProc(message, wParam, lParam);
        // A nonzero answer tells the list that the key is consumed and must not act on the rows.
        if (message == TListCtrl::NotifyKeyDown)
            return wParam == 'X' ? 1 : 0;
        if (message == TListCtrl::NotifyDoubleClick) {
            auto* info = reinterpret_cast<TListCtrl::DoubleClickInfo*>(lParam);
            clicked = CPoint{info->x, info->y};
            // Masked to Shift and Ctrl, so that other flags, such as a held mouse button, do not
            // upset the comparison.
            keys.push_back(info->keyFlags & (MK_SHIFT | MK_CONTROL));
        }
        return answer;
    }

public:
    CPoint clicked{-1, -1};
    std::vector<UINT> keys;  // Shift and Ctrl of each double click
};

TEST(ListCtrlNotify, AConsumedKeyDoesNotMoveTheFocusAndDoubleClicksReachTheOwner)
{
    // Declared before the list, so the list is destroyed while its owner still exists.
    TOwner owner;
    TListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 150), &owner, 100));
    list.SetNotifyWnd(owner.GetSafeHwnd());
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertItem(0, "one");
    list.InsertItem(1, "two");
    // The focus starts on row 0, so a single step down ends on row 1.
    list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    QTest::keyClick(tree, Qt::Key_X);
    QTest::keyClick(tree, Qt::Key_Down);
    // 'X' was consumed; the arrow key moved the focus.
    EXPECT_EQ(list.FindFocusItem(), 1);
    // Both keys were reported, the consumed one and the one the list handled.
    ASSERT_EQ(owner.Of(TListCtrl::NotifyKeyDown).size(), 2u);
    EXPECT_EQ(owner.Of(TListCtrl::NotifyKeyDown)[0].wParam, static_cast<WPARAM>('X'));

    list.SetItemStatus(1, 5);
    EXPECT_EQ(list.GetItemStatus(1), 5u);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    ASSERT_EQ(owner.Of(TListCtrl::NotifyDoubleClick).size(), 1u);
    EXPECT_EQ(owner.Of(TListCtrl::NotifyDoubleClick)[0].wParam, static_cast<WPARAM>(WM_LBUTTONDBLCLK));
    EXPECT_EQ(owner.clicked.x, 10);
    // The owner hears which of Shift and Ctrl were held.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(10, 5));
    EXPECT_EQ(owner.keys, (std::vector<UINT>{0, MK_SHIFT, MK_SHIFT | MK_CONTROL}));
}

// A mouse event on the list's client area with the buttons held.
void Mouse(TListCtrl& list, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The events go to the viewport, where the tree gets its mouse input. sendEvent delivers at
    // once, so the drag state can be checked right after the call. `held` is the state after the
    // event: none on a release.
    QWidget* area = AfxTreeWidgetOf(&list)->viewport();
    QMouseEvent event(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

TEST_F(ListViewTest, ADragMovesTheRowByTheMousesWayInTheIconModesOnly)
{
    struct Case {
        UINT command;
        bool drags;
    } cases[] = {{ID_VIEW_LARGEICON, true}, {ID_VIEW_SMALLICON, true}, {ID_VIEW_LIST, false}, {ID_VIEW_DETAILS, false}};
    for (const Case& c : cases) {
        // Each mode starts with new rows, so a row moved in the mode before has no effect.
        view->DeleteAllItems();
        for (const char* name : {"a", "b", "c"})
            view->AddRow(name, "");
        Command(c.command);
        TListCtrl& list = view->GetList();
        list.MoveWindow(CRect(0, 0, 300, 200));
        AfxWidgetOf(&list)->show();
        // A known starting place, from which the expected drop position is reckoned.
        list.SetItemPosition(1, CPoint{40, 70});
        QTreeWidget* tree = AfxTreeWidgetOf(&list);
        QPoint start = tree->visualItemRect(tree->topLevelItem(1)).center();
        ASSERT_EQ(list.HitTest(CPoint{start.x(), start.y()}), 1);
        QPoint end = start + QPoint(30, 25);
        Mouse(list, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Far enough from the press to begin a drag; the button is in `held` because no button
        // changes during a move.
        Mouse(list, QEvent::MouseMove, start + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(list.IsDragging() != 0, c.drags) << c.command;
        if (c.drags) {
            EXPECT_EQ(list.GetDragItem(), 1);
            CImageList::TDragState drag = CImageList::GetDragState();
            EXPECT_TRUE(drag.began && drag.entered && drag.shown);
            EXPECT_EQ(drag.window, list.GetSafeHwnd());
            EXPECT_TRUE(drag.size.cx > 0 && drag.size.cy > 0);
            // The image keeps the cursor where it took the row.
            QRect row = tree->visualItemRect(tree->topLevelItem(1));
            // The image starts exactly over the row, although the mouse is already 20 pixels away
            // from the press.
            EXPECT_EQ(drag.point.x, row.x());
            EXPECT_EQ(drag.point.y, row.y());
            Mouse(list, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
            // The way is measured from the press, not from the point where the drag began: 30 and
            // 25, without the earlier 20 added.
            EXPECT_EQ(CImageList::GetDragState().point.x, row.x() + 30);
            EXPECT_EQ(CImageList::GetDragState().point.y, row.y() + 25);
            EXPECT_EQ(list.GetHoverItem(), list.HitTest(CPoint{end.x(), end.y()}));
        }
        // Sent in every mode; where no drag began it must leave the row in place.
        Mouse(list, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        CPoint moved;
        list.GetItemPosition(1, &moved);
        // In the icon modes the row goes from 40, 70 to 40 + 30 = 70 and 70 + 25 = 95. In the
        // other modes it keeps the position set above.
        EXPECT_EQ(moved.x, c.drags ? 70 : 40) << c.command;
        EXPECT_EQ(moved.y, c.drags ? 95 : 70) << c.command;
        EXPECT_FALSE(list.IsDragging());
        EXPECT_FALSE(CImageList::GetDragState().began);
    }
}

TEST_F(ListViewTest, ADragOfARowWithoutAPictureDoesNotBegin)
{
    view->AddRow("a", "");
    Command(ID_VIEW_LARGEICON);
    NMLISTVIEW info;
    info.iItem = 7;  // no such row
    // Called directly, since no mouse press could name a row that does not exist. Neither the list
    // nor the shared drag state may be left half begun.
    view->GetList().NotifyBeginDrag(&info);
    EXPECT_FALSE(view->GetList().IsDragging());
    EXPECT_FALSE(CImageList::GetDragState().began);
}

TEST_F(ListViewTest, TheImageListsAreSharedAndHoldTheirIconsInTableOrder)
{
    // Loaded before the image lists below are first asked for in this test.
    TUiAssetsModule assets;
    ASSERT_NE(assets.Module(), nullptr);
    struct Case {
        CImageList* images;
        int count;
        int size;
    } cases[] = {
        {TClassTypeImageList::GetLargeImageList(), 4, 32},
        {TClassTypeImageList::GetSmallImageList(), 4, 16},
        {TFileTypeImageList::GetLargeImageList(), 2, 32},
        {TFileTypeImageList::GetSmallImageList(), 2, 16},
        {TStatusTypeImageList::GetSmallImageList(), 2, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.images->GetImageCount(), c.count);
        EXPECT_EQ(c.images->GetImageSize(), CSize(c.size, c.size));
        // Each icon is a picture of its own.
        for (int i = 1; i < c.images->GetImageCount(); ++i)
            EXPECT_NE(c.images->GetImage(i)->argb, c.images->GetImage(0)->argb) << i;
    }
    // Asking again gives the same object, not a copy, so callers share it.
    EXPECT_EQ(TClassTypeImageList::GetLargeImageList(), cases[0].images);
    EXPECT_EQ(TClassTypeImageList::GetImageIndex(CLASSTYPE_UNION), 2);
    EXPECT_EQ(TFileTypeImageList::GetImageIndex(GENFILE_HEADER), 0);
    EXPECT_EQ(TFileTypeImageList::GetImageIndex(GENFILE_SOURCE), 1);
    // Several kinds of file may share one picture: this one uses that of a source file.
    EXPECT_EQ(TFileTypeImageList::GetImageIndex(GENFILE_DATAFRACTURE), 1);
    EXPECT_EQ(TStatusTypeImageList::GetImageIndex(OKSTATUS_NOTOK), 1);
}

class TPaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event through, so the widget still paints while it is counted.
        return false;
    }
    int paints = 0;
};

class TTestTreeView : public TZorvaneMDITreeView {
public:
    explicit TTestTreeView(TZorvaneMDIFrame* frame) : TZorvaneMDITreeView(frame) { SetTitle("Tree"); }
};

TEST_F(ListViewTest, NestedTreeUpdatesPaintOnceAtTheLastEnd)
{
    auto* treeView = new TTestTreeView(frame);
    ASSERT_TRUE(treeView->CreateChild());
    auto* area = qobject_cast<QAbstractScrollArea*>(AfxWidgetOf(treeView->TreeWindow()));
    ASSERT_NE(area, nullptr);
    QWidget* tree = area->viewport();
    // A hidden widget gets no paint events, so the counts below would prove nothing.
    ASSERT_TRUE(tree->isVisible());
    AfxSubWindowOf(treeView)->resize(300, 200);
    // The tree follows the window's client area.
    EXPECT_EQ(area->size(), AfxClientWidgetOf(treeView)->size());
    ASSERT_GT(tree->height(), 0);
    // Lets the paints from showing and resizing finish before the counter is installed.
    QApplication::processEvents();
    TPaintCounter counter;
    tree->installEventFilter(&counter);
    treeView->BeginTreeUpdate();
    treeView->BeginTreeUpdate();
    // Asks for a repaint while two updates are open; the first end leaves one of them open, so it
    // has to wait.
    tree->update();
    treeView->EndTreeUpdate();
    EXPECT_EQ(counter.paints, 0);
    treeView->EndTreeUpdate();
    // No events are processed in between, so the last end must have painted at once, and a single
    // time.
    EXPECT_EQ(counter.paints, 1);
    treeView->EndTreeUpdate();  // unbalanced: nothing
    EXPECT_EQ(counter.paints, 1);
    tree->removeEventFilter(&counter);
}

}  // namespace
