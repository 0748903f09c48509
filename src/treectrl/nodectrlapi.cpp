// The C interface over the control's window: creation, insertion and
// deletion, texts, graying, geometry, selection, focus and navigation. The
// node definitions are in nodedefs.cpp; the bitmaps and definition tables in
// nodectrlbitmaps.cpp, geometry, fonts and colours in nodectrllook.cpp,
// columns, hit testing and the notification record in nodectrlnotify.cpp,
// drag and drop and the callbacks in nodectrldragdrop.cpp.
#include "treectrl/nodectrlapi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "treectrl/nodectrlapi_impl.h"
#include "ui/wndclass.h"

using namespace treeapi;

namespace {

// Only the eight fields that a tree needs are copied, in the order TTreeCreate declares them;
// create.text is not passed on. The caller gets a raw pointer to the new control.
CWnd* MakeTree(const TWndClassCreate& create)
{
    TTreeCreate params{create.parent, create.x, create.y, create.width, create.height, create.style, create.id};
    return new TTreeCtrl(params);
}

// Loading the library registers the window class; unloading unregisters it.
const ui::TWndClassRegistration treeClass(kTreeClassName, &MakeTree);

// Shared by the tree and list creators, which differ only in the style bits they pass as `added`.
HWND Create(HWND parent, int x, int y, int width, int height, DWORD style, int id, DWORD added)
{
    style |= added;
    // Stripped after the OR above, so the NDS_NO... flags win over a scroll bar style whether it
    // came from the caller's `style` or from `added`.
    if ((style & NDS_NOVSCROLL) != 0)
        style &= ~kTreeWsVScroll;
    if ((style & NDS_NOHSCROLL) != 0)
        style &= ~kTreeWsHScroll;
    TWndClassCreate create;
    create.parent = parent;
    create.x = x;
    create.y = y;
    create.width = width;
    create.height = height;
    create.style = style;
    create.id = id;
    create.text = "";
    return ui::CreateWindowOfClass(kTreeClassName, create);
}

// After an insertion: widths, scroll bars, repaint from the first new row.
int Inserted(TTreeCtrl& c, TreeNodeDefTag* defs, int count, int status)
{
    // -1 means that no new row has been found yet. The final value is the smallest new row, since
    // the definitions need not come in row order: rows 7, 5 and 9 give 5.
    int first = -1;
    // Stops at the first definition that got no node, so an insertion that failed part way still
    // has its finished nodes measured and painted. The Contains test comes last because it needs a
    // non-null pointer to be worth asking.
    for (int i = 0; i < count && defs[i].node != nullptr && c.rows.Contains(defs[i].node); ++i) {
        c.layout.GrowContentWidth(c.rows, *defs[i].node);
        first = first < 0 ? defs[i].node->row : std::min(first, defs[i].node->row);
    }
    // Needs the content width grown by the loop above, so it must stay after it.
    c.UpdateScrollBars();
    if (first >= 0) {
        // Starts one row above the first new one, so the neighbour is repainted too: a first new
        // row of 5 repaints from row 4.
        c.InvalidateFrom(first - 1);
        // The new rows start directly under the focus row, for example focus 3 and first 4. The
        // focus row is then brought into view again after the scroll bars have changed.
        if (c.rows.focus >= 0 && first == c.rows.focus + 1)
            c.ShowRow(c.rows.focus);
    }
    // The status of the insertion passes through untouched, so the caller still learns of a
    // failure after the rows that did go in have been shown.
    return status;
}

// The definitions' node fields, which an insertion fills, emptied first; the
// block is known to hold `count` (CheckNodeDefs).
void ClearNodeDefsOut(TreeNodeDefTag* defs, int count)
{
    // Without this, a block used for an earlier insertion would still hold its old node pointers,
    // and Inserted would take those nodes for new ones. A count of zero leaves the block alone.
    for (int i = 0; i < count; ++i)
        defs[i].node = nullptr;
}

// After a deletion: the content width when the widest node went, the scroll
// bars and the repaint.
int Deleted(TTreeCtrl& c, int first)
{
    // A null widestNode is the sign that the node which set the content width is gone. Only then
    // are the remaining rows measured again; otherwise the width still holds.
    if (c.rows.widestNode == nullptr)
        c.layout.RecomputeContentWidth(c.rows);
    // Must follow the recomputed width, and runs even when the width has not changed because the
    // number of rows has.
    c.UpdateScrollBars();
    c.InvalidateFrom(first - 1);
    return 0;
}

}  // namespace

namespace treeapi {

// Callers here test the result for null before they touch the control, and answer with their own
// failure value.
TTreeCtrl* Control(HWND window)
{
    return TTreeCtrl::From(window);
}

}  // namespace treeapi

// --- creation ---

HWND NDT_CreateTree(HINSTANCE, HWND parent, int x, int y, int width, int height, DWORD style, DWORD, int id)
{
    // The instance and the extended style are accepted but not used; the unnamed parameters mark
    // this. Use NDS_ flags in `style` to influence the scroll bars.
    return Create(parent, x, y, width, height, style, id, kTreeStyleOfTree);
}

HWND NDL_CreateList(HINSTANCE, HWND parent, int x, int y, int width, int height, DWORD style, DWORD, int id)
{
    return Create(parent, x, y, width, height, style, id, kTreeStyleOfList);
}

unsigned NDC_GetVersion()
{
    return kTreeVersion;
}

// --- insertion and deletion ---

int NDT_AddChildren(HWND window, TreeNodeTag* parent, int count, TreeNodeDefTag* defs)
{
    // The three insertion functions share this order: find the control, check the block, empty its
    // node fields, insert, then let Inserted do the layout and painting. Checking first matters,
    // because the emptying writes to `count` entries of the block.
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    if (int refused = CheckNodeDefs(defs, count))
        return refused;
    ClearNodeDefsOut(defs, count);
    int status = c->rows.AddChildren(parent, count, defs);
    // Inserted repaints only from the row above the first new one, and the parent may be further
    // up. With the parent at row 2 and the first new row at 13, repainting starts at 12, so row 2
    // is invalidated here. The Contains test keeps a pointer that is no node of this control from
    // being read.
    if (parent != nullptr && c->rows.Contains(parent))
        c->InvalidateRow(parent->row);
    return Inserted(*c, defs, count, status);
}

int NDT_InsertSiblings(HWND window, TreeNodeTag* node, int before, int count, TreeNodeDefTag* defs)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    if (int refused = CheckNodeDefs(defs, count))
        return refused;
    ClearNodeDefsOut(defs, count);
    // `node` and `before` go to the rows unchecked here, so any refusal comes back in `status`.
    // Inserted then finds no filled definitions and only updates the scroll bars.
    int status = c->rows.InsertSiblings(node, before, count, defs);
    return Inserted(*c, defs, count, status);
}

int NDL_InsertListItems(HWND window, int index, int count, TreeNodeDefTag* defs)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    if (int refused = CheckNodeDefs(defs, count))
        return refused;
    ClearNodeDefsOut(defs, count);
    // The index is not tested here; its range, and the -1 that NDL_AddListItems sends, are matters
    // for the rows.
    int status = c->rows.InsertListItems(index, count, defs);
    return Inserted(*c, defs, count, status);
}

int NDL_AddListItems(HWND window, int count, TreeNodeDefTag* defs)
{
    return NDL_InsertListItems(window, -1, count, defs);
}

int NDT_DeleteChildren(HWND window, TreeNodeTag* node)
{
    return OnNode(window, node, [](TTreeCtrl& c, TreeNodeTag& n) {
        c.rows.DeleteChildren(&n);
        // The node itself stays and its children lie below it, so its row can still be read after
        // the deletion.
        return Deleted(c, n.row);
    });
}

int NDC_DeleteNodes(HWND window, TreeNodeTag* node, int count)
{
    return OnNode(window, node, [count](TTreeCtrl& c, TreeNodeTag& n) {
        // Read before the deletion, because `n` is one of the nodes that go and must not be
        // touched afterwards.
        int first = n.row;
        bool all = false;
        c.rows.DeleteNodes(&n, count);
        all = c.rows.Count() == 0;
        // When nothing is left, the work goes through NDC_DeleteAll, which also resets the
        // horizontal position and tells the scroll callback. Deleted alone would do neither.
        if (all)
            return NDC_DeleteAll(c.m_hWnd);
        return Deleted(c, first);
    });
}

int NDC_DeleteNode(HWND window, TreeNodeTag* node)
{
    return NDC_DeleteNodes(window, node, 1);
}

int NDC_DeleteItem(HWND window, int index)
{
    return NDC_DeleteItems(window, index, 1);
}

int NDC_DeleteItems(HWND window, int index, int count)
{
    // The item twins follow this pattern: OnItem turns the index into a node, and the node
    // function then does the work through the control's own window handle. Changes to the
    // behaviour belong in the node function, so both forms keep in step.
    return OnItem(window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_DeleteNodes(c.m_hWnd, &n, count); });
}

int NDC_DeleteAll(HWND window)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    c->rows.DeleteAll();
    // Width and position are zeroed before the scroll bars are updated, so that the bars are
    // worked out for an empty control.
    c->m.contentWidth = 0;
    c->m.hpos = 0;
    c->UpdateScrollBars();
    c->InvalidateAll();
    // Called last, when the control is already in its empty state, and called even if the
    // horizontal position was 0 before.
    if (c->callbacks.hscroll != nullptr)
        c->callbacks.hscroll(window, 0, c->callbacks.hscrollUser);
    return 0;
}

// --- text, user data, colour ---

int NDC_SetNodeTextEx(HWND window, TreeNodeTag* node, int length, const char* text, DWORD flags)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        // A failure leaves at once, before the flags or the measured width are changed. The cast
        // gives both returns of the lambda the type int, which its deduced return type requires.
        if (!TTreeRows::SetText(n, text, length, (flags & 0x1) != 0))
            return static_cast<int>(NDE_NOMEMORY);
        // Bit 0x4 can only switch the text graying on. A call without it leaves the present state,
        // so use NDC_GrayNodeText with 0 to clear it.
        if ((flags & 0x4) != 0)
            n.flags |= NODE_TEXTGRAYED;
        // The new text may have another width, so the node is measured again after the text has
        // been stored.
        c.Remeasure(n);
        return 0;
    });
}

int NDC_SetNodeText(HWND window, TreeNodeTag* node, int length, const char* text)
{
    return NDC_SetNodeTextEx(window, node, length, text, 0);
}

int NDC_SetItemText(HWND window, int index, int length, const char* text)
{
    return NDC_SetItemTextEx(window, index, length, text, 0);
}

int NDC_SetItemTextEx(HWND window, int index, int length, const char* text, DWORD flags)
{
    return OnItem(window, index,
        [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeTextEx(c.m_hWnd, &n, length, text, flags); });
}

char* NDC_GetNodeText(HWND window, TreeNodeTag* node)
{
    TreeNodeTag* n = ValidNode(window, node);
    // Hands out the node's own buffer, not a copy. The caller must not free it, nor rely on it
    // after the node's text is set again or the node is deleted.
    return n ? n->text : nullptr;
}

char* NDC_GetItemText(HWND window, int index)
{
    TreeNodeTag* n = ItemNode(window, index);
    return n ? n->text : nullptr;
}

int NDC_GetNodeTextLength(HWND window, TreeNodeTag* node)
{
    TreeNodeTag* n = ValidNode(window, node);
    return n ? n->textLength : NDE_BADARG;
}

int NDC_GetItemTextLength(HWND window, int index)
{
    TreeNodeTag* n = ItemNode(window, index);
    // A bad index gives NDE_BADARG here as well, because a null node is all that is known at this
    // point. An empty text is 0, so test for a negative value.
    return n ? n->textLength : NDE_BADARG;
}

int NDC_SetNodeTextColor(HWND window, TreeNodeTag* node, COLORREF colour)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        n.textColour = colour;
        // The colour counts only together with this flag, which marks it as the node's own instead
        // of the control's.
        n.flags |= NODE_OWNCOLOUR;
        c.InvalidateRow(n.row);
        return 0;
    });
}

int NDC_SetItemTextColor(HWND window, int index, COLORREF colour)
{
    return OnItem(
        window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeTextColor(c.m_hWnd, &n, colour); });
}

int NDC_SetNodeUserData(HWND window, TreeNodeTag* node, unsigned size, void* data)
{
    return OnNode(window, node, [&](TTreeCtrl&, TreeNodeTag& n) {
        // With a size of 0 or null data the caller's pointer is stored as it stands, and the
        // caller stays its owner. Otherwise the node gets a private copy of `size` bytes.
        void* copy = data;
        if (size > 0 && data != nullptr) {
            copy = std::malloc(size);
            if (copy == nullptr)
                return static_cast<int>(NDE_NOMEMORY);
            std::memcpy(copy, data, size);
        }
        // The old block is freed only after the copy is complete. So a failed malloc leaves the
        // node as it was, and `data` may even point into the block being replaced.
        if ((n.flags & NODE_OWNUSERDATA) != 0)
            std::free(n.userData);
        n.userData = copy;
        // The flag must always match the pointer just stored: set for a copy made here, cleared
        // for a caller's pointer. If it stayed set after a plain pointer, the next call would free
        // memory the node does not own.
        n.flags = size > 0 && data != nullptr ? (n.flags | NODE_OWNUSERDATA) : (n.flags & ~NODE_OWNUSERDATA);
        return 0;
    });
}

int NDC_SetItemUserData(HWND window, int index, unsigned size, void* data)
{
    return OnItem(
        window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeUserData(c.m_hWnd, &n, size, data); });
}

void* NDC_GetNodeUserData(HWND window, TreeNodeTag* node)
{
    TreeNodeTag* n = ValidNode(window, node);
    return n ? n->userData : nullptr;
}

void* NDC_GetItemUserData(HWND window, int index)
{
    TreeNodeTag* n = ItemNode(window, index);
    return n ? n->userData : nullptr;
}

// --- graying ---

namespace {

// Any nonzero `flag` sets the bit and 0 clears it; the node's other flags are kept. With flags 0x5
// and bit 0x4, clearing gives 0x1. The row is repainted even if nothing changed.
int FlagNode(HWND window, TreeNodeTag* node, std::uint32_t bit, int flag)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        n.flags = flag ? (n.flags | bit) : (n.flags & ~bit);
        c.InvalidateRow(n.row);
        return 0;
    });
}

int FlagItem(HWND window, int index, std::uint32_t bit, int flag)
{
    return OnItem(window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return FlagNode(c.m_hWnd, &n, bit, flag); });
}

// One routine for two bit masks: the pointer to member picks the field, and the caller supplies
// the limit and the error code that fit it. The limit must not exceed 32, the width of the masks.
int MaskBit(HWND window, TreeNodeTag* node, std::uint32_t TreeNodeTag::*mask, int bit, int limit, int error, int flag)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        // Tested before the shift, since shifting by a negative or too large amount is undefined
        // in C++.
        if (bit < 0 || bit >= limit)
            return error;
        // With a mask of 0001, setting bit 2 gives 0101 and clearing it again gives 0001.
        n.*mask = flag ? (n.*mask | (1u << bit)) : (n.*mask & ~(1u << bit));
        c.InvalidateRow(n.row);
        return 0;
    });
}

}  // namespace

int NDC_GrayNode(HWND window, TreeNodeTag* node, int flag)
{
    return FlagNode(window, node, NODE_GRAYED, flag);
}

int NDC_GrayItem(HWND window, int index, int flag)
{
    return FlagItem(window, index, NODE_GRAYED, flag);
}

int NDC_IsNodeGrayed(HWND window, TreeNodeTag* node)
{
    TreeNodeTag* n = ValidNode(window, node);
    // A bad window or node also answers 0, so this cannot be told from a node that is not grayed.
    return n && (n->flags & NODE_GRAYED) != 0 ? 1 : 0;
}

int NDC_IsItemGrayed(HWND window, int index)
{
    TreeNodeTag* n = ItemNode(window, index);
    return n && (n->flags & NODE_GRAYED) != 0 ? 1 : 0;
}

int NDC_GrayNodeText(HWND window, TreeNodeTag* node, int flag)
{
    return FlagNode(window, node, NODE_TEXTGRAYED, flag);
}

int NDC_GrayItemText(HWND window, int index, int flag)
{
    return FlagItem(window, index, NODE_TEXTGRAYED, flag);
}

int NDC_GrayNodeColumn(HWND window, TreeNodeTag* node, int column, int flag)
{
    return MaskBit(window, node, &TreeNodeTag::grayColumns, column, kTreeMaxColumns, NDE_BADCOLUMN, flag);
}

int NDC_GrayItemColumn(HWND window, int index, int column, int flag)
{
    return OnItem(
        window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_GrayNodeColumn(c.m_hWnd, &n, column, flag); });
}

int NDC_IsNodeColumnGrayed(HWND window, TreeNodeTag* node, int column)
{
    TreeNodeTag* n = ValidNode(window, node);
    // The range test must stand before the shift, as in MaskBit; a column outside the range counts
    // as not grayed.
    return n && column >= 0 && column < kTreeMaxColumns && (n->grayColumns & (1u << column)) != 0 ? 1 : 0;
}

int NDC_IsItemColumnGrayed(HWND window, int index, int column)
{
    return NDC_IsNodeColumnGrayed(window, ItemNode(window, index), column);
}

int NDC_GrayNodeBitmap(HWND window, TreeNodeTag* node, int space, int flag)
{
    return MaskBit(window, node, &TreeNodeTag::grayBitmaps, space, 4, NDE_BADSPACEINDEX, flag);
}

int NDC_GrayItemBitmap(HWND window, int index, int space, int flag)
{
    return OnItem(
        window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_GrayNodeBitmap(c.m_hWnd, &n, space, flag); });
}

int NDC_GrayNodeMicro(HWND window, TreeNodeTag* node, int flag)
{
    return FlagNode(window, node, NODE_MICROGRAYED, flag);
}

int NDC_GrayItemMicro(HWND window, int index, int flag)
{
    return FlagItem(window, index, NODE_MICROGRAYED, flag);
}

// --- selection, focus, navigation ---

int NDC_SelectNode(HWND window, TreeNodeTag* node, int flag)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // Null stands for every row and is handled before Contains, which would otherwise lead to
    // NDE_BADINDEX.
    if (node == nullptr) {
        NDC_SelectAll(window, flag);
        return 0;
    }
    if (!c->rows.Contains(node))
        return NDE_BADINDEX;
    c->SelectRow(node->row, flag != 0);
    return 0;
}

int NDC_SelectItem(HWND window, int index, int flag)
{
    // -1 is the item form of the null node; it must be caught before OnItem, where it would be
    // judged as an ordinary index.
    if (index == -1)
        return NDC_SelectNode(window, nullptr, flag);
    return OnItem(window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SelectNode(c.m_hWnd, &n, flag); });
}

void NDC_SelectAll(HWND window, int flag)
{
    if (TTreeCtrl* c = Control(window)) {
        c->rows.SelectAll(flag != 0);
        c->InvalidateAll();
    }
}

int NDC_GetSelectionCount(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.SelectionCount() : 0;
}

TreeNodeTag* NDC_GetFirstSelectedNode(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.Node(c->rows.FirstSelected()) : nullptr;
}

TreeNodeTag* NDC_GetNextSelectedNode(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr || !c->rows.Contains(node))
        return nullptr;
    // The search goes on from the node's present row, not from a remembered one. So rows may come
    // and go between two calls as long as this node survives.
    return c->rows.Node(c->rows.NextSelected(node->row));
}

int NDC_GetFirstSelectedItem(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.FirstSelected() : -1;
}

int NDC_GetNextSelectedItem(HWND window, int index)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.NextSelected(index) : -1;
}

int NDC_IsNodeSelected(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    return c && c->rows.Contains(node) && c->rows.IsSelected(node->row) ? 1 : 0;
}

int NDC_IsItemSelected(HWND window, int index)
{
    TTreeCtrl* c = Control(window);
    return c && index >= 0 && index < c->rows.Count() && c->rows.IsSelected(index) ? 1 : 0;
}

TreeNodeTag* NDT_GetFirstSelectedChild(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return nullptr;
    // Looks at direct children only; a selected grandchild is not found. The cost grows with the
    // number of children passed over.
    for (TreeNodeTag* child = c->rows.FirstChild(node); child != nullptr; child = c->rows.NextSibling(child))
        if (c->rows.IsSelected(child->row))
            return child;
    return nullptr;
}

TreeNodeTag* NDT_GetNextSelectedSibling(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return nullptr;
    // Starts after the node itself, so feeding each result back in walks the selected siblings
    // once, and the node need not be selected.
    for (TreeNodeTag* next = c->rows.NextSibling(node); next != nullptr; next = c->rows.NextSibling(next))
        if (c->rows.IsSelected(next->row))
            return next;
    return nullptr;
}

TreeNodeTag* NDT_GetPreviousSelectedSibling(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return nullptr;
    for (TreeNodeTag* prev = c->rows.PreviousSibling(node); prev != nullptr; prev = c->rows.PreviousSibling(prev))
        if (c->rows.IsSelected(prev->row))
            return prev;
    return nullptr;
}

TreeNodeTag* NDC_GetFocusNode(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.FocusNode() : nullptr;
}

int NDC_GetFocusItem(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.focus : -1;
}

namespace {

int FocusRow(HWND window, int row, bool scroll)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // The row is handed on before it is judged, so an invalid one such as -1 also reaches
    // SetFocusRow. The range test below only decides the status.
    c->SetFocusRow(row, scroll);
    return row >= 0 && row < c->rows.Count() ? 0 : NDE_BADINDEX;
}

int NodeRow(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    return c && c->rows.Contains(node) ? node->row : -1;
}

}  // namespace

int NDC_SetFocusNode(HWND window, TreeNodeTag* node)
{
    int status = FocusRow(window, NodeRow(window, node), true);
    // A null node becomes row -1 and so NDE_BADINDEX, which is turned into 0 because null is a
    // valid request here. A pointer that is no node of the control keeps NDE_BADINDEX, and a bad
    // window keeps NDE_BADARG.
    return node == nullptr && status == NDE_BADINDEX ? 0 : status;
}

int NDC_SetFocusItem(HWND window, int index)
{
    return FocusRow(window, index, true);
}

int NDC_SetFocusNodeAbsolute(HWND window, TreeNodeTag* node)
{
    int status = FocusRow(window, NodeRow(window, node), false);
    return node == nullptr && status == NDE_BADINDEX ? 0 : status;
}

int NDC_SetFocusItemAbsolute(HWND window, int index)
{
    return FocusRow(window, index, false);
}

int NDC_ShowFocus(HWND window)
{
    if (TTreeCtrl* c = Control(window))
        c->ShowRow(c->rows.focus);
    return 0;
}

int NDC_SetShiftF8Behavior(HWND window, int flag)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return 0;
    // The result is the reverse of the old mode: 1 if it was off, 0 if it was on. A bad window
    // also gives 0.
    int wasOff = c->addMode ? 0 : 1;
    c->addMode = flag != 0;
    // Switching on starts a new range at the focus row: anchor and range end both move there, and
    // the row's present selection is remembered. With the focus on row 4, both become 4. Without a
    // focus, or when switching off, the old range is left alone.
    if (c->addMode && c->rows.focus >= 0) {
        c->rows.anchor = c->rows.rangeEnd = c->rows.focus;
        c->rows.anchorSelected = c->rows.IsSelected(c->rows.focus);
    }
    return wasOff;
}

void NDC_SetNotifyOnKeyRepeat(HWND window, int flag)
{
    if (TTreeCtrl* c = Control(window))
        c->notifyOnKeyRepeat = flag != 0;
}

TreeNodeTag* NDT_GetRootNode(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.Node(0) : nullptr;
}

TreeNodeTag* NDT_GetRootNodeEx(HWND window, int n)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.Root(n) : nullptr;
}

int NDT_GetRootNodeCount(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.RootCount() : 0;
}

TreeNodeTag* NDT_GetFirstChild(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.FirstChild(node) : nullptr;
}

TreeNodeTag* NDT_GetNextSibling(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.NextSibling(node) : nullptr;
}

TreeNodeTag* NDT_GetPreviousSibling(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.PreviousSibling(node) : nullptr;
}

TreeNodeTag* NDT_GetParent(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    // A parent needs at least two rows to exist, so a shorter control answers null at once. Null
    // is also the answer for a root.
    return c && c->rows.Count() >= 2 && c->rows.Contains(node) ? node->parent : nullptr;
}

int NDT_IsChild(HWND window, TreeNodeTag* node, TreeNodeTag* candidate)
{
    TTreeCtrl* c = Control(window);
    return c && c->rows.IsDescendant(node, candidate) ? 1 : 0;
}

int NDT_GetNodeLevel(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    return c && c->rows.Contains(node) ? c->rows.Level(node->row) : 0;
}

int NDC_GetCount(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.Count() : 0;
}

int NDC_GetNodeIndex(HWND window, TreeNodeTag* node)
{
    return NodeRow(window, node);
}

TreeNodeTag* NDC_GetItemNode(HWND window, int index)
{
    return ItemNode(window, index);
}

int NDC_GetTopIndex(HWND window)
{
    TTreeCtrl* c = Control(window);
    // An empty control gives -1 instead of the stored top row.
    return c && c->rows.Count() > 0 ? c->rows.top : -1;
}

int NDC_SetTopIndex(HWND window, int index)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // In an empty control every index is refused, 0 included.
    if (index < 0 || index >= c->rows.Count())
        return NDE_BADINDEX;
    c->SetTop(index);
    c->InvalidateAll();
    return 0;
}

int NDT_GetInspectorPos(HWND window, POINT* point)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr || point == nullptr)
        return 0;
    // The layout gets a way to scroll a row into view without knowing the control. The lambda
    // holds a plain pointer to the control and must not outlive it.
    return c->layout.InspectorPos(*point, [c](int row) { c->ShowRow(row); });
}
