// The C interface of the tree control. `NDC_` functions serve both flavours,
// `NDT_` the tree, `NDL_` the flat list. Every function but `NDC_GetVersion`
// takes the control's window handle first; a handle that names no tree
// control gives the failure value of the function (a status of -9, null, 0
// or -1). Status functions return 0 for success and a negative code of
// treectrl/treerecords.h for failure. Items of the list flavour are rows by
// index; most node functions have an item twin that checks the index (-7)
// and does the same work on the row's node.
#pragma once

#include "platform/export.h"
#include "treectrl/treemessages.h"

// --- creation ---
ZRVN_EXPORT HWND NDT_CreateTree(
    HINSTANCE instance, HWND parent, int x, int y, int width, int height, DWORD style, DWORD extendedStyle, int id);
// Differs from NDT_CreateTree only in the style bits added to the caller's `style`. In both,
// `instance` and `extendedStyle` have no effect.
ZRVN_EXPORT HWND NDL_CreateList(
    HINSTANCE instance, HWND parent, int x, int y, int width, int height, DWORD style, DWORD extendedStyle, int id);
ZRVN_EXPORT unsigned NDC_GetVersion();

// --- insertion and deletion ---
ZRVN_EXPORT int NDT_AddChildren(HWND window, TreeNodeTag* parent, int count, TreeNodeDefTag* defs);
// As in all insertions, the node field of each definition is emptied first and filled as nodes are
// made. After a failure, those fields show how far the insertion came.
ZRVN_EXPORT int NDT_InsertSiblings(HWND window, TreeNodeTag* node, int before, int count, TreeNodeDefTag* defs);
ZRVN_EXPORT int NDL_InsertListItems(HWND window, int index, int count, TreeNodeDefTag* defs);
// Same as NDL_InsertListItems with an index of -1.
ZRVN_EXPORT int NDL_AddListItems(HWND window, int count, TreeNodeDefTag* defs);
// The node itself stays; only what lies beneath it goes.
ZRVN_EXPORT int NDT_DeleteChildren(HWND window, TreeNodeTag* node);
ZRVN_EXPORT int NDC_DeleteNode(HWND window, TreeNodeTag* node);
// Any pointer to a deleted node is invalid afterwards. If no row is left, this ends like
// NDC_DeleteAll, including the call to the horizontal scroll callback.
ZRVN_EXPORT int NDC_DeleteNodes(HWND window, TreeNodeTag* node, int count);
ZRVN_EXPORT int NDC_DeleteItem(HWND window, int index);
ZRVN_EXPORT int NDC_DeleteItems(HWND window, int index, int count);
// Also puts the horizontal position back to 0 and reports that to the callback of
// NDC_SetHScrollPosChgCallBack.
ZRVN_EXPORT int NDC_DeleteAll(HWND window);

// --- text, user data, colour ---
ZRVN_EXPORT int NDC_SetNodeText(HWND window, TreeNodeTag* node, int length, const char* text);
// NDC_SetNodeText is this call with flags of 0. Bit 0x4 in `flags` grays the text as well; leaving
// it out does not undo an earlier graying.
ZRVN_EXPORT int NDC_SetNodeTextEx(HWND window, TreeNodeTag* node, int length, const char* text, DWORD flags);
ZRVN_EXPORT int NDC_SetItemText(HWND window, int index, int length, const char* text);
ZRVN_EXPORT int NDC_SetItemTextEx(HWND window, int index, int length, const char* text, DWORD flags);
// The result belongs to the node: do not free it, and fetch it again after a change of text. Null
// means a bad window or node.
ZRVN_EXPORT char* NDC_GetNodeText(HWND window, TreeNodeTag* node);
ZRVN_EXPORT char* NDC_GetItemText(HWND window, int index);
// 0 is a valid length, so check for a negative value to detect failure.
ZRVN_EXPORT int NDC_GetNodeTextLength(HWND window, TreeNodeTag* node);
ZRVN_EXPORT int NDC_GetItemTextLength(HWND window, int index);
// Overrides the control's text colour for this node; no argument value takes the override away.
ZRVN_EXPORT int NDC_SetNodeTextColor(HWND window, TreeNodeTag* node, COLORREF colour);
ZRVN_EXPORT int NDC_SetItemTextColor(HWND window, int index, COLORREF colour);
// With a nonzero size and non-null data the node keeps its own copy of `size` bytes, and the
// caller may release the original. With size 0 only the pointer is stored, and the caller must
// keep the data alive and free it.
ZRVN_EXPORT int NDC_SetNodeUserData(HWND window, TreeNodeTag* node, unsigned size, void* data);
ZRVN_EXPORT int NDC_SetItemUserData(HWND window, int index, unsigned size, void* data);
// Gives the node's private copy or the caller's own pointer, depending on how it was set. Do not
// free a copy; the next NDC_SetNodeUserData does that. Null may mean failure or simply no data.
ZRVN_EXPORT void* NDC_GetNodeUserData(HWND window, TreeNodeTag* node);
ZRVN_EXPORT void* NDC_GetItemUserData(HWND window, int index);

// --- graying ---
ZRVN_EXPORT int NDC_GrayNode(HWND window, TreeNodeTag* node, int flag);
ZRVN_EXPORT int NDC_GrayItem(HWND window, int index, int flag);
// The four graying queries answer 0 for failure too, so they cannot be used to test whether a node
// exists.
ZRVN_EXPORT int NDC_IsNodeGrayed(HWND window, TreeNodeTag* node);
ZRVN_EXPORT int NDC_IsItemGrayed(HWND window, int index);
ZRVN_EXPORT int NDC_GrayNodeText(HWND window, TreeNodeTag* node, int flag);
ZRVN_EXPORT int NDC_GrayItemText(HWND window, int index, int flag);
// Columns count from 0 and must be below kTreeMaxColumns; others give NDE_BADCOLUMN. The window
// and node are checked before the column.
ZRVN_EXPORT int NDC_GrayNodeColumn(HWND window, TreeNodeTag* node, int column, int flag);
ZRVN_EXPORT int NDC_GrayItemColumn(HWND window, int index, int column, int flag);
ZRVN_EXPORT int NDC_IsNodeColumnGrayed(HWND window, TreeNodeTag* node, int column);
ZRVN_EXPORT int NDC_IsItemColumnGrayed(HWND window, int index, int column);
// `space` runs from 0 to 3, and anything else gives NDE_BADSPACEINDEX.
ZRVN_EXPORT int NDC_GrayNodeBitmap(HWND window, TreeNodeTag* node, int space, int flag);
ZRVN_EXPORT int NDC_GrayItemBitmap(HWND window, int index, int space, int flag);
ZRVN_EXPORT int NDC_GrayNodeMicro(HWND window, TreeNodeTag* node, int flag);
ZRVN_EXPORT int NDC_GrayItemMicro(HWND window, int index, int flag);

// --- bitmaps of a node ---
ZRVN_EXPORT int NDC_SetNodeBitmap(HWND window, int space, TreeNodeTag* node, HBITMAP bitmap);
// In this group `space` comes before the node or index. For the item forms both are plain ints, so
// the compiler does not notice a swap.
ZRVN_EXPORT int NDC_SetNodeBitmapEx(HWND window, int space, TreeNodeTag* node, HBITMAP bitmap, HBITMAP hilight);
ZRVN_EXPORT int NDC_SetNodeIcon(HWND window, int space, TreeNodeTag* node, HICON icon);
ZRVN_EXPORT int NDC_SetItemBitmap(HWND window, int space, int index, HBITMAP bitmap);
ZRVN_EXPORT int NDC_SetItemBitmapEx(HWND window, int space, int index, HBITMAP bitmap, HBITMAP hilight);
ZRVN_EXPORT int NDC_SetItemIcon(HWND window, int space, int index, HICON icon);
// Here the node comes first and `space` second, the reverse of NDC_SetNodeBitmap.
ZRVN_EXPORT int NDC_SetNodeBitmapDef(HWND window, TreeNodeTag* node, int space, int definition, DWORD ignored);
ZRVN_EXPORT int NDC_SetItemBitmapDef(HWND window, int index, int space, int definition, DWORD ignored);
ZRVN_EXPORT int NDC_SetNodeMicroDef(HWND window, TreeNodeTag* node, int definition, DWORD flags);
ZRVN_EXPORT int NDC_SetItemMicroDef(HWND window, int index, int definition, DWORD flags);
ZRVN_EXPORT int NDC_SetBitmapOwnerDrawCallBack(HWND window, NDC_OWNERDRAWPROC callback, LPARAM user);

// --- geometry, fonts and colours ---
ZRVN_EXPORT int NDC_SetBitmapSpace(HWND window, int space, int width, int height, int centre);
ZRVN_EXPORT int NDC_SetXSpaceBeforeText(HWND window, unsigned pixels);
ZRVN_EXPORT int NDC_SetXSpaceAfterText(HWND window, unsigned pixels);
ZRVN_EXPORT int NDC_IncreaseItemNodeHeight(HWND window, int pixels);
ZRVN_EXPORT int NDC_GetItemNodeHeight(HWND window);
ZRVN_EXPORT int NDC_GetNodeSpace(HWND window);
ZRVN_EXPORT int NDC_SetGlobalFont(HWND window, HFONT font);
ZRVN_EXPORT int NDT_SetLevelIndentation(HWND window, int pixels);
ZRVN_EXPORT int NDT_ShowLines(HWND window, int flag);
ZRVN_EXPORT int NDT_SetLineColor(HWND window, unsigned kind, COLORREF colour);
ZRVN_EXPORT void NDC_HilightTextOnly(HWND window);
ZRVN_EXPORT void NDC_HilightTextAndBitmaps(HWND window);
// The five colour setters return a colour and not a status, so the rule of negative error codes
// does not apply to them.
ZRVN_EXPORT COLORREF NDC_SetWindowColor(HWND window, COLORREF colour);
ZRVN_EXPORT COLORREF NDC_SetHilightColor(HWND window, COLORREF colour);
ZRVN_EXPORT COLORREF NDC_SetTextColor(HWND window, COLORREF colour);
ZRVN_EXPORT COLORREF NDC_SetHilightTextColor(HWND window, COLORREF colour);
ZRVN_EXPORT COLORREF NDC_SetGrayTextColor(HWND window, COLORREF colour);

// --- definition tables ---
ZRVN_EXPORT int NDC_BitmapDefSetBitmap(HWND window, int index, int id, HBITMAP bitmap, HBITMAP gray, DWORD flags);
// Each state has its own gray bitmap, directly after the normal one. All four share one type, so a
// wrong order compiles without complaint.
ZRVN_EXPORT int NDC_BitmapDefSetOpenClose(HWND window, int index, int id, HBITMAP opened, HBITMAP openedGray,
    HBITMAP closed, HBITMAP closedGray, DWORD flags);
ZRVN_EXPORT int NDC_BitmapDefSetIcon(HWND window, int index, int id, HICON icon, HICON gray, DWORD ignored);
// Unlike the open and close form, both states share a single gray bitmap, which comes last.
ZRVN_EXPORT int NDC_BitmapDefSetPush(
    HWND window, int index, int id, HBITMAP released, HBITMAP pressed, HBITMAP gray, DWORD flags);
// `index` names the slot in the table and `id` the number attached to it; both are ints, with the
// slot first.
ZRVN_EXPORT int NDC_BitmapDefSetID(HWND window, int index, int id);
// Returns nothing, so a bad window goes unreported; the same holds for the other FreeAll
// functions.
ZRVN_EXPORT void NDC_BitmapDefFreeAll(HWND window);
ZRVN_EXPORT int NDC_MicroDefSetBitmap(HWND window, int index, int id, HBITMAP bitmap, HBITMAP gray, DWORD flags);
ZRVN_EXPORT int NDC_MicroDefSetOpenClose(HWND window, int index, int id, HBITMAP opened, HBITMAP openedGray,
    HBITMAP closed, HBITMAP closedGray, DWORD flags);
ZRVN_EXPORT int NDC_MicroDefSetPush(
    HWND window, int index, int id, HBITMAP released, HBITMAP pressed, HBITMAP gray, DWORD flags);
ZRVN_EXPORT int NDC_MicroDefSetID(HWND window, int index, int id);
ZRVN_EXPORT void NDC_MicroDefFreeAll(HWND window);
ZRVN_EXPORT int NDC_FontDefSetFont(HWND window, int index, HFONT font, DWORD ignored);
ZRVN_EXPORT void NDC_FontDefFreeAll(HWND window);
ZRVN_EXPORT int NDC_SetNodeFontDef(HWND window, TreeNodeTag* node, int font, DWORD ignored);
ZRVN_EXPORT int NDC_SetItemFontDef(HWND window, int index, int font, DWORD ignored);
// Gives the node the control's own font again (no font definition): the way
// back from a definition, since a font index of -1 is refused.
ZRVN_EXPORT int NDC_ClearNodeFontDef(HWND window, TreeNodeTag* node);
// Takes no node: the setting is for the control as a whole.
ZRVN_EXPORT int NDC_SetFocusFontDef(HWND window, int font);

// --- columns ---
ZRVN_EXPORT int NDC_SetNodeVariableColumns(
    HWND window, TreeNodeTag* node, int count, int separator, int* rightEdges, int gap, DWORD reserved);
// `rightEdges` is an array that goes with `count`, and it is not const.
ZRVN_EXPORT int NDC_SetItemVariableColumns(
    HWND window, int index, int count, int separator, int* rightEdges, int gap, DWORD reserved);
ZRVN_EXPORT int NDC_AlignColumnNodesLeft(HWND window, TreeNodeTag* node, int column);
ZRVN_EXPORT int NDC_AlignColumnNodesRight(HWND window, TreeNodeTag* node, int column);
ZRVN_EXPORT int NDC_AlignColumnNodesCenter(HWND window, TreeNodeTag* node, int column);
ZRVN_EXPORT int NDC_AlignColumnItemsLeft(HWND window, int index, int column);
ZRVN_EXPORT int NDC_AlignColumnItemsRight(HWND window, int index, int column);
ZRVN_EXPORT int NDC_AlignColumnItemsCenter(HWND window, int index, int column);

// --- selection, focus, navigation ---
ZRVN_EXPORT int NDC_SelectNode(HWND window, TreeNodeTag* node, int flag);
// An index of -1 selects or deselects every row, as a null node does in NDC_SelectNode.
ZRVN_EXPORT int NDC_SelectItem(HWND window, int index, int flag);
ZRVN_EXPORT void NDC_SelectAll(HWND window, int flag);
ZRVN_EXPORT int NDC_GetSelectionCount(HWND window);
ZRVN_EXPORT TreeNodeTag* NDC_GetFirstSelectedNode(HWND window);
// Start with NDC_GetFirstSelectedNode and pass each result back in until null comes. The node
// passed must still be in the control, so fetch the next one before deleting the current one.
ZRVN_EXPORT TreeNodeTag* NDC_GetNextSelectedNode(HWND window, TreeNodeTag* node);
ZRVN_EXPORT int NDC_GetFirstSelectedItem(HWND window);
ZRVN_EXPORT int NDC_GetNextSelectedItem(HWND window, int index);
ZRVN_EXPORT int NDC_IsNodeSelected(HWND window, TreeNodeTag* node);
ZRVN_EXPORT int NDC_IsItemSelected(HWND window, int index);
// Searches the direct children only, not deeper levels.
ZRVN_EXPORT TreeNodeTag* NDT_GetFirstSelectedChild(HWND window, TreeNodeTag* node);
ZRVN_EXPORT TreeNodeTag* NDT_GetNextSelectedSibling(HWND window, TreeNodeTag* node);
ZRVN_EXPORT TreeNodeTag* NDT_GetPreviousSelectedSibling(HWND window, TreeNodeTag* node);
ZRVN_EXPORT TreeNodeTag* NDC_GetFocusNode(HWND window);
ZRVN_EXPORT int NDC_GetFocusItem(HWND window);
// Scrolls to the node. Null is accepted and returns 0, while a pointer that is no node of this
// control gives NDE_BADINDEX.
ZRVN_EXPORT int NDC_SetFocusNode(HWND window, TreeNodeTag* node);
// An index of -1 is passed on like a null node, but the status is NDE_BADINDEX.
ZRVN_EXPORT int NDC_SetFocusItem(HWND window, int index);
// Like NDC_SetFocusNode, but without asking for the row to be scrolled into view.
ZRVN_EXPORT int NDC_SetFocusNodeAbsolute(HWND window, TreeNodeTag* node);
ZRVN_EXPORT int NDC_SetFocusItemAbsolute(HWND window, int index);
// Returns 0 in every case, so the result says nothing about the window.
ZRVN_EXPORT int NDC_ShowFocus(HWND window);
// Returns 1 if the mode was off before the call and 0 if it was on. To restore the old mode, pass
// the reverse of the result.
ZRVN_EXPORT int NDC_SetShiftF8Behavior(HWND window, int flag);
ZRVN_EXPORT void NDC_SetNotifyOnKeyRepeat(HWND window, int flag);
ZRVN_EXPORT TreeNodeTag* NDT_GetRootNode(HWND window);
ZRVN_EXPORT TreeNodeTag* NDT_GetRootNodeEx(HWND window, int n);
ZRVN_EXPORT int NDT_GetRootNodeCount(HWND window);
ZRVN_EXPORT TreeNodeTag* NDT_GetFirstChild(HWND window, TreeNodeTag* node);
ZRVN_EXPORT TreeNodeTag* NDT_GetNextSibling(HWND window, TreeNodeTag* node);
ZRVN_EXPORT TreeNodeTag* NDT_GetPreviousSibling(HWND window, TreeNodeTag* node);
// Null for a root as well as for a bad window or node.
ZRVN_EXPORT TreeNodeTag* NDT_GetParent(HWND window, TreeNodeTag* node);
// True at any depth below `node`, not only for its direct children.
ZRVN_EXPORT int NDT_IsChild(HWND window, TreeNodeTag* node, TreeNodeTag* candidate);
ZRVN_EXPORT int NDT_GetNodeLevel(HWND window, TreeNodeTag* node);
ZRVN_EXPORT int NDC_GetCount(HWND window);
// -1 if the node is not in this control, which makes it a test for membership. The index shifts
// when rows above come or go, so do not store it.
ZRVN_EXPORT int NDC_GetNodeIndex(HWND window, TreeNodeTag* node);
ZRVN_EXPORT TreeNodeTag* NDC_GetItemNode(HWND window, int index);
// -1 when the control is empty.
ZRVN_EXPORT int NDC_GetTopIndex(HWND window);
// Only existing rows are accepted, and the whole window is repainted.
ZRVN_EXPORT int NDC_SetTopIndex(HWND window, int index);
// Returns 0 for a null `point` too.
ZRVN_EXPORT int NDT_GetInspectorPos(HWND window, POINT* point);

// --- hit testing and notifications ---
ZRVN_EXPORT SelectNotifTag* NDC_ConvertPointToNotif(HWND window, int x, int y);
ZRVN_EXPORT int NDC_MapNotifications(HWND window, UINT base);
// The NDC_Notif queries take no record, so they answer from what the control itself holds.
ZRVN_EXPORT int NDC_NotifIsTextHit(HWND window);
ZRVN_EXPORT int NDC_NotifIsSelected(HWND window);
ZRVN_EXPORT int NDC_NotifIsMultiSelection(HWND window);
ZRVN_EXPORT int NDC_NotifIsKeyboardHit(HWND window);
ZRVN_EXPORT int NDC_NotifIsShiftKeyPressed(HWND window);
ZRVN_EXPORT int NDC_NotifIsCtrlKeyPressed(HWND window);
ZRVN_EXPORT int NDC_NotifIsRightMouseButtonDown(HWND window);
ZRVN_EXPORT int NDC_NotifIsNodeOpened(HWND window);
ZRVN_EXPORT int NDC_NotifIsNodeGrayed(HWND window);
ZRVN_EXPORT int NDC_NotifIsTextGrayed(HWND window);
ZRVN_EXPORT int NDC_NotifIsMicroBitmapHit(HWND window);
ZRVN_EXPORT int NDC_NotifIsPushButtonHit(HWND window);
ZRVN_EXPORT int NDC_NotifIsConvertPoint(HWND window);
ZRVN_EXPORT int NDC_NotifIsShiftF8Mode(HWND window);
ZRVN_EXPORT int NDC_NotifIsBitmapSpaceHit(HWND window, int space);
ZRVN_EXPORT int NDC_NotifIsColumnHit(HWND window, int column);
ZRVN_EXPORT int NDC_NotifGetBitmapSpaceHit(HWND window);
ZRVN_EXPORT int NDC_NotifGetColumnHit(HWND window);
ZRVN_EXPORT unsigned NDC_NotifGetKeyUsedInKeyboardHit(HWND window);
ZRVN_EXPORT int NDC_NotifGetBitmapID(HWND window);
ZRVN_EXPORT TreeNodeTag* NDC_NotifGetNode(HWND window);
ZRVN_EXPORT int NDC_NotifGetIndex(HWND window);
ZRVN_EXPORT void* NDC_NotifGetUserData(HWND window);
ZRVN_EXPORT int NDC_NotifGetTopIndex(HWND window);

// --- drag and drop ---
ZRVN_EXPORT void NDC_EnableDragDrop(HWND window, int flag);
ZRVN_EXPORT void NDC_DragAcceptFiles(HWND window, int flag);
ZRVN_EXPORT void NDC_SetDragDist(HWND window, int x, int y);
ZRVN_EXPORT void NDC_SetDragStartTimeout(HWND window, DWORD milliseconds);
ZRVN_EXPORT int NDC_SetNodeDropTrackingRect(HWND window, TreeNodeTag* node, int focusLook);
ZRVN_EXPORT int NDC_SetItemDropTrackingRect(HWND window, int index, int focusLook);

// --- callbacks ---
ZRVN_EXPORT int NDC_SetNotificationCallBack(HWND window, NDC_NOTIFYPROC callback, LPARAM user);
ZRVN_EXPORT int NDC_SetDeleteNodeCallBack(HWND window, NDC_DELETEPROC callback, LPARAM user);
// NDC_DeleteAll calls this with the window, position 0 and `user`, even if the position was 0
// already.
ZRVN_EXPORT int NDC_SetHScrollPosChgCallBack(HWND window, NDC_POSPROC callback, LPARAM user);
ZRVN_EXPORT int NDC_SetTopIndexChangeCallBack(HWND window, NDC_POSPROC callback, LPARAM user);
// `flags` stands between the callback and `user`, unlike in the other setters here.
ZRVN_EXPORT int NDC_SetDelayNodeDefCallBack(HWND window, NDC_DELAYPROC callback, DWORD flags, LPARAM user);

// --- node definitions ---
ZRVN_EXPORT TreeNodeDefTag* NDC_NodeDefAlloc(HWND window, int count);
ZRVN_EXPORT int NDC_NodeDefFree(HWND window, TreeNodeDefTag* defs);
ZRVN_EXPORT int NDC_NodeDefZeroAll(HWND window, TreeNodeDefTag* defs);
ZRVN_EXPORT int NDC_NodeDefSetText(HWND window, TreeNodeDefTag* defs, int i, int length, const char* text, DWORD flags);
ZRVN_EXPORT int NDC_NodeDefSetUserData(HWND window, TreeNodeDefTag* defs, int i, unsigned size, void* data);
ZRVN_EXPORT int NDC_NodeDefGrayNode(HWND window, TreeNodeDefTag* defs, int i, int flag);
ZRVN_EXPORT int NDC_NodeDefGrayText(HWND window, TreeNodeDefTag* defs, int i, int flag);
ZRVN_EXPORT int NDC_NodeDefGrayMicro(HWND window, TreeNodeDefTag* defs, int i, int flag);
ZRVN_EXPORT int NDC_NodeDefSetTextColor(HWND window, TreeNodeDefTag* defs, int i, COLORREF colour);
ZRVN_EXPORT int NDC_NodeDefSetVariableColumns(
    HWND window, TreeNodeDefTag* defs, int i, int count, int separator, int* rightEdges, int gap, DWORD ignored);
ZRVN_EXPORT int NDC_NodeDefGrayColumn(HWND window, TreeNodeDefTag* defs, int i, int column, int flag);
ZRVN_EXPORT int NDC_NodeDefGrayBitmap(HWND window, TreeNodeDefTag* defs, int i, int space, int flag);
ZRVN_EXPORT int NDC_NodeDefSetFont(HWND window, TreeNodeDefTag* defs, int i, int font, DWORD ignored);
ZRVN_EXPORT int NDC_NodeDefSetMicro(HWND window, TreeNodeDefTag* defs, int i, int micro, DWORD ignored);
ZRVN_EXPORT int NDC_NodeDefSetBitmap(
    HWND window, TreeNodeDefTag* defs, int i, int space, int definition, DWORD ignored);
ZRVN_EXPORT int NDC_NodeDefSetLevel(HWND window, TreeNodeDefTag* defs, int i, int level);
// Ask after the insertion and before the block is used for another one, which empties these
// references first.
ZRVN_EXPORT TreeNodeTag* NDC_NodeDefGetNodeRef(HWND window, TreeNodeDefTag* defs, int i);
