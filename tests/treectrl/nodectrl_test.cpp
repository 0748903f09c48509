// CNodeCtrl and the C interface over a window: the class registered by name,
// status codes, node definitions (a foreign block refused untouched), the
// delete callback, text changes that do not repaint, a row's way back from a
// font definition to the control's font, children refused in a
// flat list, virtual notifications after InitControl, the wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWheelEvent>
#include <QWidget>
#include <array>
#include <cstring>
#include <memory>

#include "platform/gdi.h"
#include "support/qt/recording_window.h"
#include "treectrl/nodectrl.h"
#include "treectrl/treewindow.h"
#include "ui/dialog.h"
#include "ui/qt/wndqt.h"
#include "ui/wndclass.h"

namespace {

// Counts the paint events of a widget.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    // Returning false passes the event on, so the widget still paints and is merely counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// Shows which way a notification went: a control that handles its own raises these counts,
// otherwise the message turns up in the parent's record.
class TCountingCtrl : public CNodeCtrl {
public:
    int SingleClkNotif() override { return ++singles; }
    int DoubleClkNotif() override { return ++doubles; }
    int singles = 0;
    int doubles = 0;
};

class NodeCtrl : public ::testing::Test {
protected:
    // A child widget paints only while its parent is shown, and the repaint test counts on that.
    void SetUp() override { AfxWidgetOf(&parent)->show(); }
    TRecordingWindow parent{400, 300};
};

// A dialog with a button and a tree control named by its class.
const TResDialogItem kItems[] = {
    {IDOK, "BUTTON", 0, "OK", 150, 7, 50, 14},
    {1200, "ZorvaneTreeCtrl32", 0, nullptr, 7, 7, 130, 90},
};
// Shared by the tests that need a tree inside a dialog. The OK button is there also as a control
// that is not a tree.
const TResDialog kDialogTemplate = {9002, "Classes", 0, 210, 110, kItems, std::size(kItems)};

// A dialog template may name the class: the dialog makes the tree at the
// control's id and place.
TEST_F(NodeCtrl, ADialogTemplateMakesATreeByItsClassName)
{
    const TResDialog& dialogTemplate = kDialogTemplate;
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&dialogTemplate));
    CWnd* item = dialog.GetDlgItem(1200);
    ASSERT_NE(item, nullptr);
    TTreeCtrl* tree = TTreeCtrl::From(item->m_hWnd);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->id, 1200);
    // The template gives 130 dialog units, not pixels. The test asks just for a plausible width,
    // because the exact one depends on the dialog's font.
    EXPECT_GT(AfxWidgetOf(item)->width(), 100);
    // The tree goes with the dialog's window, once.
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.GetDlgItem(1200), nullptr);

    // And with a dialog that is deleted while its window is still there.
    auto second = std::make_unique<CDialog>();
    // Owned by a pointer so that the dialog can be deleted with its window still open. The tree
    // has to go exactly once on this path too.
    ASSERT_TRUE(second->CreateIndirect(&dialogTemplate));
    ASSERT_NE(TTreeCtrl::From(second->GetDlgItem(1200)->m_hWnd), nullptr);
    second.reset();
}

TEST_F(NodeCtrl, TheLibraryRegistersItsWindowClass)
{
    EXPECT_NE(ui::FindWndClass("ZorvaneTreeCtrl32"), nullptr);
    TWndClassCreate create;
    create.parent = parent.m_hWnd;
    create.width = 100;
    create.height = 80;
    create.style = kTreeStyleOfTree;
    create.id = 33;
    // The class was registered in mixed case; the lower-case name finds it too, as window class
    // names ignore case.
    HWND window = ui::CreateWindowOfClass("zorvanetreectrl32", create);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TTreeCtrl::From(window)->id, 33);
    EXPECT_EQ(NDC_GetVersion(), 0x0A02u);
    EXPECT_EQ(NDC_GetCount(window), 0);
    // An empty tree has no top row, so the answer is -1 and not 0.
    EXPECT_EQ(NDC_GetTopIndex(window), -1);
}

TEST_F(NodeCtrl, StatusCodes)
{
    HWND list = NDL_CreateList(nullptr, parent.m_hWnd, 0, 0, 200, 100, NDS_FLATLIST, 0, 1);
    HWND tree = NDT_CreateTree(nullptr, parent.m_hWnd, 0, 0, 200, 100, 0, 0, 2);
    TreeNodeDefTag* defs = NDC_NodeDefAlloc(list, 3);
    ASSERT_NE(defs, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(NDC_NodeDefSetText(list, defs, i, 4, "item", 0), 0);
    // The block holds three definitions, so the valid indexes are 0 to 2. The control checks this
    // against the size it remembered at allocation.
    EXPECT_EQ(NDC_NodeDefSetText(list, defs, 3, 4, "item", 0), -1) << "index beyond the block";
    EXPECT_EQ(NDC_NodeDefSetLevel(list, defs, 0, 1), 0);
    EXPECT_EQ(NDC_NodeDefSetLevel(tree, defs, 0, 1), -19) << "levels only in the flat list";
    EXPECT_EQ(NDC_NodeDefSetFont(list, defs, 0, 0, 0), -9) << "no font table yet";
    ASSERT_EQ(NDL_AddListItems(list, 3, defs), 0);
    EXPECT_EQ(NDC_GetItemTextLength(list, 2), 4);
    // Since the node has its own copy, the definition can be reused or freed without changing the
    // row.
    EXPECT_NE(NDC_GetItemText(list, 2), defs[2].text) << "the text is copied";
    EXPECT_EQ(NDC_NodeDefGetNodeRef(list, defs, 1), NDC_GetItemNode(list, 1));

    // The calls run while the table below is being built, from top to bottom; the loop afterwards
    // just compares. The order matters: the list has 3 items, inserting at 3 appends a fourth, and
    // position 5 is then still beyond the end.
    struct TCase {
        const char* what;
        int status;
        int expected;
    };
    TreeNodeDefTag* one = NDC_NodeDefAlloc(list, 1);
    ASSERT_NE(one, nullptr);
    // On the stack and never handed out by NDC_NodeDefAlloc. The control must know its own blocks
    // by address and refuse these two untouched, as freeing or clearing them would damage the
    // test's memory.
    TreeNodeDefTag foreign[2]{};
    const TCase cases[] = {
        {"children in a flat list", NDT_AddChildren(list, NDC_GetItemNode(list, 0), 1, one), -14},
        {"insertion at the count appends", NDL_InsertListItems(list, 3, 1, one), 0},
        {"insertion beyond the count", NDL_InsertListItems(list, 5, 1, one), -7},
        {"no definitions", NDL_InsertListItems(list, 0, 0, one), -9},
        {"a foreign block", NDC_NodeDefFree(list, foreign), -9},
        {"a foreign block cleared", NDC_NodeDefZeroAll(list, foreign + 1), -9},
        {"item out of range", NDC_SetItemText(list, 9, 1, "x"), -7},
        {"column above 15", NDC_GrayItemColumn(list, 0, 16, 1), -17},
        {"space above 3", NDC_GrayItemBitmap(list, 0, 4, 1), -18},
        {"alignment without a layout", NDC_AlignColumnItemsLeft(list, -1, 0), -20},
        {"decreasing column edges", NDC_SetItemVariableColumns(list, -1, 2, '|', std::array{5, 3}.data(), 0, 0), -9},
        {"table index of 512", NDC_BitmapDefSetBitmap(list, 512, 0, nullptr, nullptr, 0), -10},
        {"first definition at -1", NDC_BitmapDefSetBitmap(list, -1, 7, nullptr, nullptr, 0), 0},
        {"focus font off", NDC_SetFocusFontDef(list, -1), -7},
        {"no such window", NDC_DeleteAll(nullptr), -9},
    };
    for (const TCase& each : cases)
        EXPECT_EQ(each.status, each.expected) << each.what;
    // Three items and the one accepted insertion; the refused calls left nothing behind.
    EXPECT_EQ(NDC_GetCount(list), 4);
    EXPECT_EQ(NDC_NodeDefFree(list, one), 0);
    EXPECT_EQ(NDC_NodeDefFree(list, defs), 0);
    // The pointer is dead after the first call. The second can be answered because the control
    // looks the address up in its list instead of reading the block.
    EXPECT_EQ(NDC_NodeDefFree(list, defs), -9) << "freed blocks are forgotten";
    EXPECT_EQ(NDC_NodeDefAlloc(list, 513), nullptr);
}

TEST_F(NodeCtrl, TheDeleteCallbackSeesEachNodeOnceWhileTheWindowLives)
{
    // Static, since the callback is a plain function pointer and its lambda can capture nothing.
    static std::vector<TreeNodeTag*> deleted;
    deleted.clear();
    // Declared outside the block because the pointers are compared after the control is gone. From
    // then on they serve as identities and must not be followed.
    TreeNodeTag* added[3] = {};
    {
        CNodeCtrl ctrl;
        ASSERT_TRUE(ctrl.CreateCtrl(parent.m_hWnd, 0, 0, 200, 100, 0, 0, 4));
        NDC_SetDeleteNodeCallBack(
            ctrl.m_hWnd,
            [](HWND window, TreeNodeTag* node, LPARAM) {
                // An owner may call the control from this callback, so the window must still exist
                // when the last nodes go.
                EXPECT_TRUE(platform::IsWindow(window));
                deleted.push_back(node);
            },
            0);
        TreeNodeTag* root = ctrl.CreateChildNode(nullptr);
        added[0] = root;
        added[1] = ctrl.CreateChildNode(root);
        // A sibling of a top-level node is top-level as well: three nodes in all, two of them
        // roots.
        added[2] = ctrl.CreateSiblingNode(root, 0);
        EXPECT_EQ(ctrl.GetNodeCount(), 3);
        EXPECT_EQ(ctrl.GetRootNodeCount(), 2);
        ctrl.DeleteChildren(root);
        EXPECT_EQ(deleted, std::vector<TreeNodeTag*>{added[1]});
    }
    // The destructor deletes what is left in row order, root before its sibling. The child deleted
    // earlier is not reported again.
    EXPECT_EQ(deleted, (std::vector<TreeNodeTag*>{added[1], added[0], added[2]})) << "the window went with the object";
}

TEST_F(NodeCtrl, ChangingTheTextToTheSameTextDoesNotRepaint)
{
    CNodeCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateCtrl(parent.m_hWnd, 0, 0, 200, 100, 0, 0, 4));
    TreeNodeTag* node = ctrl.CreateChildNode(nullptr);
    ASSERT_EQ(ctrl.ChangeNodeText(node, "Alpha"), 0);
    AfxWidgetOf(&parent)->show();
    // Lets the paints from creation and the first text happen now, before the counter is attached;
    // otherwise they would be counted against the unchanged text.
    QCoreApplication::processEvents();
    TPaintCounter counter(TTreeCtrl::From(ctrl.m_hWnd)->Viewport());
    EXPECT_EQ(ctrl.ChangeNodeText(node, "Alpha"), 0);
    // Repaints are queued, so the event loop has to run before a count of zero means anything.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(ctrl.ChangeNodeText(node, "Beta"), 0);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_STREQ(ctrl.GetText(node), "Beta");
}

// A row given a font definition gets the control's own font back, measured
// again; an index of -1 stays refused and changes nothing.
TEST_F(NodeCtrl, ARowGoesBackFromAFontDefinitionToTheControlsFont)
{
    TFont bold;
    // Heavy and 40 high, so that the text surely becomes wider than in the control's own font.
    bold.weight = 700;
    bold.height = 40;
    // The font table refers to the font; it outlives the control.
    std::unique_ptr<TFont, int (*)(HFONT)> font(platform::CreateFontIndirect(bold), platform::DeleteObject);
    CNodeCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateCtrl(parent.m_hWnd, 0, 0, 200, 100, 0, 0, 4));
    ASSERT_EQ(ctrl.FontDefSetFont(0, font.get(), 0), 0);
    TreeNodeTag* node = ctrl.CreateChildNode(nullptr);
    ASSERT_EQ(ctrl.ChangeNodeText(node, "Member Functions"), 0);
    int plainWidth = node->textWidth;
    ASSERT_EQ(ctrl.SetNodeFont(node, 0, 0), 0);
    // Table index 0 is stored as 1, because 0 in the node means the control's own font. That is
    // why -1 cannot serve as a way back and ClearNodeFont exists.
    ASSERT_EQ(node->font, 1);
    EXPECT_GT(node->textWidth, plainWidth) << "measured with the large bold font";
    EXPECT_EQ(ctrl.SetNodeFont(node, -1, 0), -7);
    EXPECT_EQ(node->font, 1) << "a refused index changes nothing";
    EXPECT_EQ(ctrl.ClearNodeFont(node), 0);
    EXPECT_EQ(node->font, 0);
    // Exactly the first width again, which shows that the text was measured anew and not just the
    // font number reset.
    EXPECT_EQ(node->textWidth, plainWidth);
    EXPECT_NE(ctrl.ClearNodeFont(nullptr), 0);
}

TEST_F(NodeCtrl, NoChildNodeInAFlatList)
{
    CNodeCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateCtrl(parent.m_hWnd, 0, 0, 200, 100, NDS_FLATLIST, 0, 6));
    ASSERT_TRUE(TTreeCtrl::From(ctrl.m_hWnd)->flatList);
    // A null parent means the top level, which a flat list allows. Giving that item a child is
    // refused with a null pointer, and the count stays at one.
    TreeNodeTag* item = ctrl.CreateChildNode(nullptr);
    ASSERT_NE(item, nullptr) << "an item of the list";
    EXPECT_EQ(ctrl.CreateChildNode(item), nullptr);
    EXPECT_EQ(ctrl.GetNodeCount(), 1);
}

TEST_F(NodeCtrl, VirtualNotificationsOnlyAfterInitControl)
{
    TCountingCtrl created;
    ASSERT_TRUE(created.CreateCtrl(parent.m_hWnd, 0, 0, 200, 100, 0, 0, 7));
    TreeNodeTag* node = created.CreateChildNode(nullptr);
    // Setting the focus from code notifies as well, so no mouse or key is needed to see where the
    // notification goes.
    created.SetFocusNode(node);
    EXPECT_EQ(created.singles, 0);
    EXPECT_EQ(parent.Of(NDN_SINGLECLICK).size(), 1u) << "the parent had it";
    EXPECT_EQ(created.InitControl(), 1);
    // The node has the focus already, and setting it again still notifies.
    created.SetFocusNode(node);
    EXPECT_EQ(created.singles, 1);

    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kDialogTemplate));
    TCountingCtrl attached;
    // Each refusal returns 0 and leaves `attached` free, so the same object can attach to the
    // right control afterwards.
    EXPECT_EQ(attached.SubclassDialogNodeCtrl(&dialog, 99), 0) << "no such control";
    EXPECT_EQ(attached.SubclassDialogNodeCtrl(&dialog, IDOK), 0) << "not a tree control";
    EXPECT_EQ(attached.SubclassDialogNodeCtrl(nullptr, 1200), 0);
    ASSERT_EQ(attached.SubclassDialogNodeCtrl(&dialog, 1200), 1);
    EXPECT_EQ(attached.m_hWnd, dialog.GetDlgItem(1200)->m_hWnd);
    attached.SetFocusNode(attached.CreateChildNode(nullptr));
    EXPECT_EQ(attached.singles, 1) << "attached to a dialog's control: at once";
    // A tree control takes one object at a time; the first keeps it.
    TCountingCtrl second;
    EXPECT_EQ(second.SubclassDialogNodeCtrl(&dialog, 1200), 0) << "attached already";
}

TEST_F(NodeCtrl, AWheelNotchScrollsTheSystemsLines)
{
    CNodeCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateCtrl(parent.m_hWnd, 0, 0, 200, 100, 0, 0, 4));
    // Forty rows are far more than 100 pixels can show, so three lines of scrolling are not cut
    // short at the end.
    for (int i = 0; i < 40; ++i)
        ctrl.CreateChildNode(nullptr);
    // Set for the whole application so that the result does not depend on the desktop's settings.
    QApplication::setWheelScrollLines(3);
    QWidget* widget = TTreeCtrl::From(ctrl.m_hWnd)->Viewport();
    // Qt counts the wheel in eighths of a degree, and 120 is one notch of 15 degrees. A negative
    // value turns towards the user and scrolls down: one notch of three lines takes the top from 0
    // to 3, and the opposite notch takes it back.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &down);
    EXPECT_EQ(ctrl.GetTopIndex(), 3);
    QWheelEvent up(
        QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &up);
    EXPECT_EQ(ctrl.GetTopIndex(), 0);
}

}  // namespace
