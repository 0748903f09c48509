// The C interface: variable columns and their alignment, hit testing, and
// the queries of the notification record that a click or key leaves.
#include "treectrl/nodectrlapi.h"

#include <QGuiApplication>

#include "treectrl/nodectrlapi_impl.h"
#include "ui/qt/wndqt.h"

using namespace treeapi;

// --- columns ---

int NDC_SetNodeVariableColumns(
    HWND window, TreeNodeTag* node, int count, int separator, int* rightEdges, int gap, DWORD reserved)
{
    // A null node stands for the control's own layout. Any other node must be found in rows before
    // this code dereferences it.
    TTreeCtrl* c = Control(window);
    if (c == nullptr || (node != nullptr && !c->rows.Contains(node)))
        return NDE_BADARG;
    // The new layout is made before the old one is freed, so refused arguments return NDE_BADARG
    // and leave the present columns as they were.
    ColumnDefTag* layout = TTreeRows::MakeColumns(count, separator, rightEdges, gap, reserved);
    if (layout == nullptr)
        return NDE_BADARG;
    // owner refers to the pointer itself, so the assignment below replaces the layout held by the
    // node or the control, not a local copy.
    ColumnDefTag*& owner = node ? node->columns : c->columns;
    TTreeRows::FreeColumns(owner);
    owner = layout;
    if (node != nullptr)
        node->flags |= NODE_OWNSLAYOUT;
    else
        c->rows.rootColumns = true;
    c->RemeasureAll();
    Repaint(*c);
    return 0;
}

// Index -1 selects the control's own layout and any other index is resolved to a node by OnItem.
// Both routes end in NDC_SetNodeVariableColumns, which does the checking, remeasuring and
// repainting.
int NDC_SetItemVariableColumns(
    HWND window, int index, int count, int separator, int* rightEdges, int gap, DWORD reserved)
{
    if (index == -1)
        return NDC_SetNodeVariableColumns(window, nullptr, count, separator, rightEdges, gap, reserved);
    return OnItem(window, index, [&](TTreeCtrl& c, TreeNodeTag& n) {
        return NDC_SetNodeVariableColumns(c.m_hWnd, &n, count, separator, rightEdges, gap, reserved);
    });
}

namespace {

enum TAlign { kLeft, kRight, kCentre };

// Sets the alignment of one column in the layout held by the node, or by the control when node is
// null. A node without a layout of its own gets NDE_NOLAYOUT; there is no fallback to the
// control's layout.
int AlignNodes(HWND window, TreeNodeTag* node, int column, TAlign align)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr || (node != nullptr && !c->rows.Contains(node)))
        return NDE_BADARG;
    ColumnDefTag* layout = node ? node->columns : c->columns;
    if (layout == nullptr)
        return NDE_NOLAYOUT;
    if (column < 0 || column >= kTreeMaxColumns || column >= layout->count)
        return NDE_BADCOLUMN;
    // Each column has two bits in alignMask: its own number for right and 16 above that for
    // centre, so column 3 uses 0x8 and 0x80000. Both are cleared first, because left is the
    // absence of both and an old right bit would otherwise stay beside a new centre bit.
    std::uint32_t right = 1u << column, centre = 1u << (16 + column);
    layout->alignMask &= ~(right | centre);
    layout->alignMask |= align == kRight ? right : align == kCentre ? centre : 0;
    c->InvalidateAll();
    return 0;
}

// As with the column setters, index -1 means the control's layout.
int AlignItems(HWND window, int index, int column, TAlign align)
{
    if (index == -1)
        return AlignNodes(window, nullptr, column, align);
    return OnItem(window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return AlignNodes(c.m_hWnd, &n, column, align); });
}

}  // namespace

int NDC_AlignColumnNodesLeft(HWND window, TreeNodeTag* node, int column)
{
    return AlignNodes(window, node, column, kLeft);
}

int NDC_AlignColumnNodesRight(HWND window, TreeNodeTag* node, int column)
{
    return AlignNodes(window, node, column, kRight);
}

int NDC_AlignColumnNodesCenter(HWND window, TreeNodeTag* node, int column)
{
    return AlignNodes(window, node, column, kCentre);
}

int NDC_AlignColumnItemsLeft(HWND window, int index, int column)
{
    return AlignItems(window, index, column, kLeft);
}

int NDC_AlignColumnItemsRight(HWND window, int index, int column)
{
    return AlignItems(window, index, column, kRight);
}

int NDC_AlignColumnItemsCenter(HWND window, int index, int column)
{
    return AlignItems(window, index, column, kCentre);
}

// --- hit testing and the notification record ---

SelectNotifTag* NDC_ConvertPointToNotif(HWND window, int x, int y)
{
    // Tests a client point and writes the result into c->notif, the record that the queries below
    // read. A point outside the client area or on no row returns null and skips the hit test.
    TTreeCtrl* c = Control(window);
    if (c == nullptr || x < 0 || y < 0 || x >= c->m.clientWidth || y >= c->m.clientHeight || c->layout.RowAt(y) < 0)
        return nullptr;
    THitContext context = c->HitContext();
    Qt::KeyboardModifiers keys = AfxInputModifiers();
    context.shift = (keys & Qt::ShiftModifier) != 0;
    context.ctrl = (keys & Qt::ControlModifier) != 0;
    c->layout.HitTest(x, y, c->notif, context);
    c->notif.flags |= NOTIF_CONVERTED;
    // The caller gets the control's own record, not a copy, so the next conversion overwrites what
    // it points to.
    return &c->notif;
}

int NDC_MapNotifications(HWND window, UINT base)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    for (UINT i = 0; i < 5; ++i)
        c->messages[i] = base + i;
    return 0;
}

namespace {

// Shared by the flag queries: 1 when the bit is set in the current record, 0 when it is clear or
// the window has no control.
int Flag(HWND window, std::uint32_t bit)
{
    TTreeCtrl* c = Control(window);
    return c && (c->notif.flags & bit) != 0 ? 1 : 0;
}

}  // namespace

int NDC_NotifIsTextHit(HWND window)
{
    return Flag(window, NOTIF_TEXT);
}

int NDC_NotifIsSelected(HWND window)
{
    return Flag(window, NOTIF_SELECTED);
}

int NDC_NotifIsMultiSelection(HWND window)
{
    return Flag(window, NOTIF_MULTISEL);
}

int NDC_NotifIsKeyboardHit(HWND window)
{
    return Flag(window, NOTIF_KEYBOARD);
}

int NDC_NotifIsShiftKeyPressed(HWND window)
{
    return Flag(window, NOTIF_SHIFT);
}

int NDC_NotifIsCtrlKeyPressed(HWND window)
{
    return Flag(window, NOTIF_CTRL);
}

int NDC_NotifIsRightMouseButtonDown(HWND window)
{
    return Flag(window, NOTIF_RBUTTON);
}

int NDC_NotifIsNodeOpened(HWND window)
{
    return Flag(window, NOTIF_OPENED);
}

int NDC_NotifIsNodeGrayed(HWND window)
{
    return Flag(window, NOTIF_NODEGRAYED);
}

int NDC_NotifIsTextGrayed(HWND window)
{
    return Flag(window, NOTIF_TEXTGRAYED);
}

int NDC_NotifIsMicroBitmapHit(HWND window)
{
    return Flag(window, NOTIF_MICRO);
}

int NDC_NotifIsPushButtonHit(HWND window)
{
    return Flag(window, NOTIF_PUSHBUTTON);
}

int NDC_NotifIsConvertPoint(HWND window)
{
    return Flag(window, NOTIF_CONVERTED);
}

int NDC_NotifIsShiftF8Mode(HWND window)
{
    return Flag(window, NOTIF_ADDMODE);
}

int NDC_NotifIsBitmapSpaceHit(HWND window, int space)
{
    TTreeCtrl* c = Control(window);
    // Flag is tested first because it returns 0 for a null control, so c is dereferenced only when
    // it is not null.
    return Flag(window, NOTIF_SPACE) && c->notif.space == space ? 1 : 0;
}

int NDC_NotifIsColumnHit(HWND window, int column)
{
    TTreeCtrl* c = Control(window);
    return Flag(window, NOTIF_COLUMN) && c->notif.column == column ? 1 : 0;
}

int NDC_NotifGetBitmapSpaceHit(HWND window)
{
    return Flag(window, NOTIF_SPACE) ? Control(window)->notif.space : -1;
}

int NDC_NotifGetColumnHit(HWND window)
{
    return Flag(window, NOTIF_COLUMN) ? Control(window)->notif.column : -1;
}

unsigned NDC_NotifGetKeyUsedInKeyboardHit(HWND window)
{
    return Flag(window, NOTIF_KEYBOARD) ? Control(window)->notif.key : 0;
}

int NDC_NotifGetBitmapID(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->notif.bitmapId : -1;
}

TreeNodeTag* NDC_NotifGetNode(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->notif.node : nullptr;
}

int NDC_NotifGetIndex(HWND window)
{
    TTreeCtrl* c = Control(window);
    // The node is looked up in rows before it is dereferenced, as the record keeps a plain
    // pointer. The row returned is the node's present one, not the one at the time of the hit.
    return c && c->rows.Contains(c->notif.node) ? c->notif.node->row : -1;
}

void* NDC_NotifGetUserData(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c && c->rows.Contains(c->notif.node) ? c->notif.node->userData : nullptr;
}

int NDC_NotifGetTopIndex(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->notif.topIndex : -1;
}
