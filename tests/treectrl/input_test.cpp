// Input of the tree control with QtTest and a recording owner: clicks and
// double clicks, Shift ranges and Ctrl toggles, key repeat, the drag start,
// raw right-button messages, WM_COMMAND notifications and dropped nodes'
// callbacks; push buttons, the double click on a row the press scrolled, and
// the keys a dialog keeps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "support/qt/recording_window.h"
#include "treectrl/nodectrlapi.h"
#include "treectrl/treewindow.h"
#include "ui/dialog.h"
#include "ui/qt/wndqt.h"

namespace {

// Runs the tree control in a real window and checks what its owner hears. A test calls Make first;
// it builds a tree of top-level rows under the recording parent, fills nodes and rh, and empties
// the record. Mouse events then go to the viewport and key events to the control's own widget,
// while parent.messages collects what the control sends. Count and parent.Of read that record by
// message, and the NDC_Notif functions ask the control itself about the notification it sent last.
// Tests that prepare focus or selection clear the record again before the input they measure.
class Input : public ::testing::Test {
protected:
    TRecordingWindow parent{400, 300};
    HWND tree = nullptr;
    // In the order of insertion, so nodes[i] is the node of row i for as long as no rows are added
    // elsewhere.
    std::vector<TreeNodeTag*> nodes;
    // RowPoint depends on this height. A test that changes what a row holds has to read it again
    // before it computes points.
    int rh = 0;

    // An ASSERT that fails in here leaves Make alone, not the test that called it.
    void Make(DWORD style, int rows = 6)
    {
        // The last argument, 9, is the control's id. It comes back as windowId in the notification
        // record and in the low word of WM_COMMAND's wParam.
        tree = NDT_CreateTree(nullptr, parent.m_hWnd, 0, 0, 240, 200, style, 0, 9);
        ASSERT_NE(tree, nullptr);
        NDC_SetDragStartTimeout(tree, 0x7FFFFFFF);  // no drag by time in these tests
        std::vector<std::string> texts;
        // One definition serves for all the rows: each pass sets a new text, and the call that
        // adds the row writes the new node into def->node. The node therefore has to be saved
        // before the next pass replaces it.
        TreeNodeDefTag* def = NDC_NodeDefAlloc(tree, 1);
        ASSERT_NE(def, nullptr);
        for (int i = 0; i < rows; ++i) {
            std::string text = "Node " + std::to_string(i);
            ASSERT_EQ(NDC_NodeDefSetText(tree, def, 0, static_cast<int>(text.size()), text.c_str(), 0), 0);
            ASSERT_EQ(NDT_AddChildren(tree, nullptr, 1, def), 0);
            nodes.push_back(def->node);
        }
        NDC_NodeDefFree(tree, def);
        rh = NDC_GetItemNodeHeight(tree);
        Viewport()->window()->show();
        // Creating and filling the tree may already have sent messages; dropping them lets the
        // tests count from zero.
        parent.messages.clear();
    }
    QWidget* Viewport() const { return TTreeCtrl::From(tree)->Viewport(); }
    QWidget* Widget() const { return AfxWidgetOf(TTreeCtrl::From(tree)); }
    // The middle of a row's height, counted from the top of the viewport and not from the first
    // node. With a height of 16, row 2 gives y = 2 * 16 + 8 = 40; once the tree is scrolled down
    // by one, RowPoint(1) lies on nodes[2].
    QPoint RowPoint(int row) const { return QPoint(10, row * rh + rh / 2); }
    // Press, release, double-click press, release, as a person's double click.
    void DoubleClick(QPoint point)
    {
        QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
    std::size_t Count(UINT message) const { return parent.Of(message).size(); }
    // Sends the event straight to the control, so neither focus nor an active window is needed.
    // Press and release are separate calls, and `repeat` marks a press as auto-repeat, which lets
    // a test imitate a key held down without waiting.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        QCoreApplication::sendEvent(Widget(), &event);
    }
};

TEST_F(Input, ADoubleClickGivesOneSingleAndOneDoubleNotification)
{
    Make(0);
    DoubleClick(RowPoint(2));
    ASSERT_EQ(Count(NDN_SINGLECLICK), 1u);
    ASSERT_EQ(Count(NDN_DOUBLECLICK), 1u);
    // The recorder keeps lParam as a plain number. The record it points to is read here after the
    // notification has returned, so the control has to keep it alive until then.
    auto single = parent.Of(NDN_SINGLECLICK)[0];
    EXPECT_EQ(single.wParam, reinterpret_cast<WPARAM>(tree));
    auto* record = reinterpret_cast<SelectNotifTag*>(single.lParam);
    EXPECT_EQ(record->node, nodes[2]);
    EXPECT_EQ(record->windowId, 9);
    EXPECT_EQ(NDC_GetFocusItem(tree), 2);
    EXPECT_EQ(NDC_IsItemSelected(tree, 2), 1);
    EXPECT_EQ(NDC_NotifIsTextHit(tree), 1);
}

TEST_F(Input, ShiftSelectsARangeAndCtrlToggles)
{
    Make(NDS_MULTISEL);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, RowPoint(4));
    // The plain click on row 1 is the fixed end of the range, so Shift on row 4 gives rows 1 to 4.
    EXPECT_EQ(NDC_GetSelectionCount(tree), 4);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(NDC_IsItemSelected(tree, row), 1) << row;
    EXPECT_EQ(NDC_GetFirstSelectedItem(tree), 1);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, RowPoint(2));
    EXPECT_EQ(NDC_IsItemSelected(tree, 2), 0);
    EXPECT_EQ(NDC_GetSelectionCount(tree), 3);
    // Ctrl changes its own row and leaves the others: after row 2 went out and row 5 came in, rows
    // 1, 3, 4 and 5 are selected.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, RowPoint(5));
    EXPECT_EQ(NDC_GetSelectionCount(tree), 4);
    // One notification for each of the four clicks so far, including the Ctrl click that took a
    // selection away.
    EXPECT_EQ(Count(NDN_SINGLECLICK), 4u);
    EXPECT_EQ(NDC_NotifIsCtrlKeyPressed(tree), 1);
    EXPECT_EQ(NDC_NotifIsMultiSelection(tree), 1);

    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(0));
    EXPECT_EQ(NDC_GetSelectionCount(tree), 1) << "a plain click selects the row alone";
}

TEST_F(Input, KeysMoveTheFocusAndShiftExtends)
{
    Make(NDS_MULTISEL);
    NDC_SetFocusItem(tree, 0);
    NDC_SelectItem(tree, 0, 1);
    parent.messages.clear();
    // Without Shift the selection follows the focus: row 1 replaces row 0, and the count stays at
    // one.
    Key(QEvent::KeyPress, Qt::Key_Down);
    Key(QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(NDC_GetFocusItem(tree), 1);
    EXPECT_EQ(NDC_GetSelectionCount(tree), 1);
    EXPECT_EQ(NDC_IsItemSelected(tree, 1), 1);
    // Row 1 stays the fixed end while the focus goes to 2 and then 3, which makes three rows. The
    // Up that follows returns the focus to 2 and drops row 3.
    Key(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    Key(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(NDC_GetSelectionCount(tree), 3);
    Key(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(NDC_GetSelectionCount(tree), 2) << "a row leaving the range is unselected";
    EXPECT_EQ(NDC_IsItemSelected(tree, 3), 0);
    // Four presses, four notifications: Down, Shift+Down twice and Shift+Up. The one release sent
    // adds none.
    EXPECT_EQ(Count(NDN_SINGLECLICK), 4u);
    EXPECT_EQ(NDC_NotifGetKeyUsedInKeyboardHit(tree), VK_UP);
    Key(QEvent::KeyPress, Qt::Key_End);
    EXPECT_EQ(NDC_GetFocusItem(tree), 5);
    EXPECT_EQ(NDC_GetSelectionCount(tree), 1);
}

TEST_F(Input, HeldDownWithoutRepeatNotificationsNotifiesOnceAtKeyUp)
{
    Make(0);
    NDC_SetFocusItem(tree, 0);
    // With repeat notifications off, the first press is held back as well, since at that moment
    // the control cannot know whether the key will stay down. The focus still goes 0, 1, 2, 3, and
    // the release reports the row where it stopped.
    NDC_SetNotifyOnKeyRepeat(tree, 0);
    parent.messages.clear();
    Key(QEvent::KeyPress, Qt::Key_Down);
    Key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
    Key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
    EXPECT_EQ(NDC_GetFocusItem(tree), 3) << "the focus moves on every repeat";
    EXPECT_EQ(Count(NDN_SINGLECLICK), 0u);
    Key(QEvent::KeyRelease, Qt::Key_Down);
    ASSERT_EQ(Count(NDN_SINGLECLICK), 1u);
    EXPECT_EQ(reinterpret_cast<SelectNotifTag*>(parent.Of(NDN_SINGLECLICK)[0].lParam)->node, nodes[3]);
}

TEST_F(Input, EnterAndThePadKeysAskForADoubleClick)
{
    Make(0);
    NDC_SetFocusItem(tree, 1);
    parent.messages.clear();
    // The keypad modifier is what tells the pad's minus and plus from the keys of the main block.
    Key(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier);  // closed: nothing
    Key(QEvent::KeyRelease, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Count(NDN_DOUBLECLICK), 0u);
    Key(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
    Key(QEvent::KeyRelease, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Count(NDN_DOUBLECLICK), 1u);
    // An owner can use this to tell a double click asked for by key from one made with the mouse.
    EXPECT_EQ(NDC_NotifIsKeyboardHit(tree), 1);
}

// A press on a row that is already selected must not reduce the selection at once, or several rows
// could not be dragged together. The control decides later: a move past the distance starts the
// drag and keeps both rows, while a release in place selects the pressed row alone and sends the
// click.
TEST_F(Input, APressOnASelectedRowMovedPastTheDragDistanceBeginsADrag)
{
    Make(NDS_MULTISEL | NDS_DRAGDROP);
    NDC_SelectItem(tree, 1, 1);
    NDC_SelectItem(tree, 2, 1);
    NDC_SetFocusItemAbsolute(tree, 2);
    NDC_SetDragDist(tree, 4, 4);
    parent.messages.clear();
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    // Ten pixels against a drag distance of four. The move stays in row 1, so the distance alone
    // starts the drag.
    QTest::mouseMove(Viewport(), RowPoint(1) + QPoint(10, 0));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1) + QPoint(10, 0));
    EXPECT_EQ(Count(NDN_DRAGBEGIN), 1u);
    EXPECT_EQ(Count(NDN_SINGLECLICK), 0u);
    EXPECT_EQ(NDC_GetSelectionCount(tree), 2) << "the selection stays for the drag";

    parent.messages.clear();
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    EXPECT_EQ(Count(NDN_DRAGBEGIN), 0u);
    EXPECT_EQ(Count(NDN_SINGLECLICK), 1u);
    EXPECT_EQ(NDC_GetSelectionCount(tree), 1) << "released in place: the row alone";
    EXPECT_EQ(NDC_IsItemSelected(tree, 1), 1);
}

// The first move seen may be rows away from the press (the toolkit merges
// the moves that queued up): the drag is still the pressed row's, whether
// the press selected it or found it selected.
TEST_F(Input, ADragBeginsWithThePressedRowWhereverTheFirstMoveLands)
{
    Make(NDS_DRAGDROP);
    NDC_SetDragDist(tree, 4, 4);
    // With 1 the press finds its row selected already; with 3 it has to move the selection to row
    // 1 first.
    for (const int selected : {1, 3}) {
        SCOPED_TRACE(selected);
        // The first pass leaves its own selection behind, so all rows are cleared before the next
        // starting state is set up.
        for (int row = 0; row < 6; ++row)
            NDC_SelectItem(tree, row, 0);
        NDC_SetFocusItemAbsolute(tree, selected);
        NDC_SelectItem(tree, selected, 1);
        parent.messages.clear();
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
        // A jump of three row heights with no moves between. Looking up the row under this point
        // would give nodes[4] instead of the pressed nodes[1].
        QTest::mouseMove(Viewport(), RowPoint(4));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(4));
        ASSERT_EQ(Count(NDN_DRAGBEGIN), 1u);
        EXPECT_EQ(reinterpret_cast<SelectNotifTag*>(parent.Of(NDN_DRAGBEGIN)[0].lParam)->node, nodes[1]);
        EXPECT_EQ(NDC_GetFocusItem(tree), 1);
    }
}

TEST_F(Input, EscEndsTheDragStartWithoutADrag)
{
    Make(NDS_MULTISEL | NDS_DRAGDROP);
    NDC_SelectItem(tree, 1, 1);
    NDC_SelectItem(tree, 2, 1);
    NDC_SetDragDist(tree, 4, 4);
    parent.messages.clear();
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    // Sent while the button is still down. The 20 pixel move after it would be enough for a drag,
    // but the press now counts as a plain click, reported at the release.
    Key(QEvent::KeyPress, Qt::Key_Escape);
    QTest::mouseMove(Viewport(), RowPoint(1) + QPoint(20, 0));
    EXPECT_EQ(Count(NDN_DRAGBEGIN), 0u);
    EXPECT_EQ(Count(NDN_SINGLECLICK), 0u) << "nothing until the release";
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1) + QPoint(20, 0));
    EXPECT_EQ(Count(NDN_DRAGBEGIN), 0u);
    EXPECT_EQ(Count(NDN_SINGLECLICK), 1u);
}

TEST_F(Input, AThumbTrackLeavesTheHorizontalPosition)
{
    Make(0, 2);
    NDC_SetNodeText(tree, nodes[0], 60, "A text far wider than the control that needs a horizontal bar");
    TTreeCtrl* control = TTreeCtrl::From(tree);
    // The position 5 used below has to lie within the scroll range; otherwise the final check
    // could not tell a refused position from one that was cut to the maximum.
    ASSERT_GT(control->layout.HorizontalMaximum(), 5);
    // The low word holds the scroll code and the high word the position. Tracking leaves hpos at
    // 0, and the same position sent as SB_THUMBPOSITION, when the thumb is let go, is taken.
    platform::SendMessage(tree, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0);
    EXPECT_EQ(control->m.hpos, 0);
    platform::SendMessage(tree, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
    EXPECT_EQ(control->m.hpos, 5);
}

TEST_F(Input, RightClicksReachTheParentRaw)
{
    Make(0);
    QTest::mouseClick(Viewport(), Qt::RightButton, Qt::NoModifier, RowPoint(1));
    ASSERT_EQ(Count(WM_RBUTTONDOWN), 1u);
    EXPECT_EQ(Count(WM_RBUTTONUP), 1u);
    EXPECT_EQ(Count(NDN_RBUTTON), 0u);
    EXPECT_EQ(Count(NDN_SINGLECLICK), 0u);
    // The point is packed as in the Windows mouse messages, x in the low word and y in the high
    // word, counted from the corner of the tree's viewport.
    LPARAM point = parent.Of(WM_RBUTTONDOWN)[0].lParam;
    EXPECT_EQ(point & 0xFFFF, 10);
    EXPECT_EQ((point >> 16) & 0xFFFF, RowPoint(1).y());
}

TEST_F(Input, MappedToCommandADoubleClickArrivesAsCommand170)
{
    Make(0);
    ASSERT_EQ(NDC_MapNotifications(tree, WM_COMMAND), 0);
    DoubleClick(RowPoint(0));
    auto commands = parent.Of(WM_COMMAND);
    // Two commands, the single click (160) before the double click (170). lParam now holds the
    // tree's window and not a record, so an owner has to ask the control for the details.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 9u);
    EXPECT_EQ(HIWORD(commands[0].wParam), 160u);
    EXPECT_EQ(HIWORD(commands[1].wParam), 170u);
    EXPECT_EQ(commands[1].lParam, reinterpret_cast<LPARAM>(tree));
}

TEST_F(Input, TheCallbackTakesTheNotificationsInsteadOfTheParent)
{
    Make(0);
    // Static because the callback is a lambda without captures, as a plain function pointer
    // requires. It keeps its content between runs in one process, hence the clear.
    static std::vector<UINT> codes;
    codes.clear();
    auto record = [](HWND, UINT code, WPARAM, LPARAM, LPARAM) -> LRESULT {
        codes.push_back(code);
        return 0;
    };
    NDC_SetNotificationCallBack(tree, record, 0);
    DoubleClick(RowPoint(3));
    EXPECT_EQ(codes, (std::vector<UINT>{NDN_SINGLECLICK, NDN_DOUBLECLICK}));
    EXPECT_EQ(Count(NDN_SINGLECLICK), 0u);
}

// A bitmap of one colour.
TBitmap Plain(std::uint32_t rgb)
{
    TBitmap bitmap;
    bitmap.width = bitmap.height = 12;
    bitmap.bitCount = 4;
    bitmap.colours = {rgb};
    // One index per pixel, 12 * 12 = 144, all pointing at the single entry of the colour table.
    bitmap.indexes.assign(144, 0);
    return bitmap;
}

TEST_F(Input, APushButtonIsDrawnPressedAndReportedWhenReleasedOverIt)
{
    Make(0, 3);
    // Two colours that cannot be confused, so a single pixel tells which picture is drawn.
    TBitmap released = Plain(0x00C000), pressed = Plain(0xC00000);
    ASSERT_EQ(NDC_BitmapDefSetPush(tree, -1, 40, &released, &pressed, nullptr, 0), 0);
    NDC_SetBitmapSpace(tree, 0, 16, 16, 0);
    ASSERT_EQ(NDC_SetNodeBitmapDef(tree, nodes[1], 0, 0, 0), 0);
    // A bitmap space 16 pixels high may make the rows taller, so the height is read again before
    // the two points are computed from it.
    rh = NDC_GetItemNodeHeight(tree);
    // x = 8 is the middle of the 16 pixel wide space that holds the button; x = 40 lies to the
    // right of that space, in the same row.
    QPoint button(8, rh + rh / 2), text(40, rh + rh / 2);
    // grab() renders the viewport at the call, so the pixel shows the current state without
    // waiting for a paint event. The colours come back with full alpha: 0x00C000 reads as
    // 0xFF00C000.
    auto colourAt = [&](QPoint point) { return Viewport()->grab().toImage().pixel(point); };
    ASSERT_EQ(colourAt(button), 0xFF00C000u);

    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_EQ(colourAt(button), 0xFFC00000u) << "pressed";
    QTest::mouseMove(Viewport(), text);
    EXPECT_EQ(colourAt(button), 0xFF00C000u) << "released while the mouse is off it";
    QTest::mouseMove(Viewport(), button + QPoint(2, 0));
    EXPECT_EQ(colourAt(button), 0xFFC00000u) << "pressed again over it";
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, button + QPoint(2, 0));
    EXPECT_EQ(colourAt(button), 0xFF00C000u);
    ASSERT_EQ(Count(NDN_SINGLECLICK), 1u);
    EXPECT_EQ(NDC_NotifIsPushButtonHit(tree), 1);
    EXPECT_EQ(NDC_NotifGetBitmapID(tree), 40);
    EXPECT_EQ(NDC_NotifGetNode(tree), nodes[1]);

    parent.messages.clear();
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, button);
    QTest::mouseMove(Viewport(), text);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, text);
    EXPECT_EQ(Count(NDN_SINGLECLICK), 0u) << "released off the button: nothing";

    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, text);
    ASSERT_EQ(Count(NDN_SINGLECLICK), 1u);
    EXPECT_EQ(NDC_NotifIsPushButtonHit(tree), 0) << "a click on the text";

    parent.messages.clear();
    // Graying the bitmap stops the push but not the click: the row still reports a single click,
    // without the push button mark.
    NDC_GrayNodeBitmap(tree, nodes[1], 0, 1);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, button);
    ASSERT_EQ(Count(NDN_SINGLECLICK), 1u);
    EXPECT_EQ(NDC_NotifIsPushButtonHit(tree), 0) << "a grayed button cannot be pushed";
}

TEST_F(Input, ADoubleClickOnARowThePressScrolledUpFindsThatRow)
{
    Make(0, 12);
    // Four rows and half of the fifth are shown.
    Widget()->resize(240, 4 * rh + rh / 2);
    // The new size and the layout that follows from it have to be in place before the point is
    // chosen; the ASSERT on the height confirms it.
    QCoreApplication::processEvents();
    ASSERT_EQ(Viewport()->height(), 4 * rh + rh / 2);
    // A quarter of a row into row 4, inside the half that shows. The first press scrolls the top
    // from 0 to 1, so the same point then lies over row 5; the double click must still name row 4.
    QPoint halfShown(10, 4 * rh + rh / 4);
    DoubleClick(halfShown);
    EXPECT_EQ(NDC_GetTopIndex(tree), 1) << "the press showed the row whole";
    ASSERT_EQ(Count(NDN_DOUBLECLICK), 1u);
    auto* record = reinterpret_cast<SelectNotifTag*>(parent.Of(NDN_DOUBLECLICK)[0].lParam);
    EXPECT_EQ(record->node, nodes[4]);
    EXPECT_EQ(NDC_GetFocusItem(tree), 4);

    // A row shown whole is not scrolled.
    parent.messages.clear();
    DoubleClick(RowPoint(1));
    EXPECT_EQ(NDC_GetTopIndex(tree), 1);
    EXPECT_EQ(reinterpret_cast<SelectNotifTag*>(parent.Of(NDN_DOUBLECLICK).at(0).lParam)->node, nodes[2]);
}

TEST_F(Input, ADialogKeepsEscAndTabTheControlTakesTheOtherKeys)
{
    static const TResDialogItem items[] = {
        {1300, "ZorvaneTreeCtrl32", 0, nullptr, 7, 7, 130, 90},
        {IDOK, "BUTTON", 0, "OK", 150, 7, 50, 14},
    };
    static const TResDialog dialogTemplate = {9003, "Keys", 0, 210, 110, items, std::size(items)};
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&dialogTemplate));
    HWND inDialog = dialog.GetDlgItem(1300)->m_hWnd;

    struct TCase {
        UINT message;
        WPARAM key;
        // Zero leaves the key to the dialog; DLGC_WANTALLKEYS claims it for the control.
        LRESULT code;
    };
    const TCase cases[] = {
        {WM_KEYDOWN, VK_DOWN, DLGC_WANTALLKEYS},
        {WM_KEYDOWN, VK_RETURN, DLGC_WANTALLKEYS},
        {WM_KEYDOWN, VK_ESCAPE, 0},
        {WM_KEYDOWN, VK_TAB, 0},
        {WM_CHAR, VK_TAB, DLGC_WANTALLKEYS},
    };
    for (const TCase& c : cases) {
        // As in Windows, lParam of WM_GETDLGCODE points to the key message being asked about. With
        // a null lParam there is no key to judge, and the control claims all keys.
        TreeKeyMsgTag message{c.message, c.key, 0};
        EXPECT_EQ(platform::SendMessage(inDialog, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&message)), c.code)
            << "key " << c.key;
    }
    EXPECT_EQ(platform::SendMessage(inDialog, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);

    // Tab moves on in the dialog; outside a dialog the control has it.
    QWidget* treeWidget = AfxWidgetOf(TTreeCtrl::From(inDialog));
    AfxWidgetOf(&dialog)->show();
    // Keyboard focus needs a visible, active window, and a test run may not get one from the
    // desktop. The ASSERT on focusWidget stops the test if the focus did not arrive.
    QApplication::setActiveWindow(AfxWidgetOf(&dialog));
    treeWidget->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), treeWidget);
    QTest::keyClick(treeWidget, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), AfxWidgetOf(dialog.GetDlgItem(IDOK)));
    // Esc cancels the dialog (a modeless one hides).
    treeWidget->setFocus();
    QTest::keyClick(treeWidget, Qt::Key_Escape);
    EXPECT_FALSE(AfxWidgetOf(&dialog)->isVisible());

    // This tree has the recording window as its parent, not a dialog. Tab leaves the focus where
    // it is and reaches the parent as one WM_CHAR.
    Make(0, 3);
    NDC_SetFocusItemAbsolute(tree, 0);
    parent.messages.clear();
    QApplication::setActiveWindow(Widget()->window());
    Widget()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Widget());
    QTest::keyClick(Widget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Widget());
    EXPECT_EQ(Count(WM_CHAR), 1u);
}

}  // namespace
