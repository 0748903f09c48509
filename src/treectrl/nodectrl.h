// CNodeCtrl: the window class through which the programs use the tree
// control. It creates a control (or attaches to one of a dialog), sees the
// control's messages first (its message map adds wheel scrolling), receives
// the notifications as virtual calls once `InitControl` has installed its
// callback, and has one member per C function of treectrl/nodectrlapi.h that
// passes its window handle first.
#pragma once

#include "treectrl/nodectrlapi.h"
#include "ui/wnd.h"

// A forward declaration is enough here, as only a pointer to the dialog is passed; the source file
// includes the full class.
class CDialog;

// While attached, the control holds this object's address in its message hook and, after
// InitControl, in its notification callback. The object must therefore stay where it is in memory
// until its destructor has removed both. Attach before using the members that forward m_hWnd, as
// they pass it on without checking it.
class CNodeCtrl : public CWnd {
public:
    CNodeCtrl() = default;
    // Destroys the attached control as well, so the object must live as long as its window is
    // wanted, even for a control that came from a dialog template.
    ~CNodeCtrl() override;

    // A new tree control below `parent`, attached to this object; nonzero on
    // success. It does not call InitControl.
    BOOL CreateCtrl(HWND parent, int x, int y, int width, int height, DWORD style, DWORD extendedStyle, int id);
    // Attaches to the dialog's control with that id (a template's
    // "ZorvaneTreeCtrl32") and calls InitControl; 0 when the dialog has no
    // such tree control or it is attached already.
    int SubclassDialogNodeCtrl(CDialog* dialog, int id);
    // Installs the notification callback once; returns 1.
    virtual int InitControl();

    // Adds with a null parent, where AddChildren passes the parent it is given. It is virtual, as
    // are the index forms of Insert, Delete and DeleteRange below, while their node forms are not.
    // A derived class that overrides one form hides the other forms of that name unless it brings
    // them in with a using declaration.
    virtual int Add(int count, TreeNodeDefTag* defs) { return NDT_AddChildren(m_hWnd, nullptr, count, defs); }
    // The list form, by position; the form with four arguments below inserts beside a node and
    // calls a different C function.
    virtual int Insert(int index, int count, TreeNodeDefTag* defs)
    {
        return NDL_InsertListItems(m_hWnd, index, count, defs);
    }
    // A literal 0 selects this index form, because int is the exact match, while nullptr selects
    // the node form. The same holds for the other pairs here that differ only in taking an int or
    // a node.
    virtual int Delete(int index) { return NDC_DeleteItem(m_hWnd, index); }
    virtual int DeleteRange(int index, int count) { return NDC_DeleteItems(m_hWnd, index, count); }
    // Just stores the index. Dispatch has no case that leads here, so the call has to come from
    // elsewhere.
    virtual void OnTopIndexChange(int index) { m_lastTopIndex = index; }
    // The notifications; the control's record describes the event meanwhile.
    virtual int DoubleClkNotif() { return 0; }
    // What a handler returns is handed back to the control as the result of its callback.
    // Overrides run only after InitControl, and they get no arguments, since Dispatch drops the
    // two message values; they ask the Notif members about the event instead.
    virtual int SingleClkNotif() { return 0; }
    virtual int DragDropNotif() { return 0; }
    virtual int RButtonDownNotif() { return 0; }

    // Scrolls by the system's wheel lines (3 when unknown), one WM_VSCROLL a
    // line; nothing when the system scrolls by pages.
    BOOL OnMouseWheel(UINT flags, short delta, POINT point);
    // Sets the text unless it equals the node's (then returns 0 untouched).
    int ChangeNodeText(TreeNodeTag* node, const char* text);
    // Adds one node without text or other attributes and returns it, or null when the definition
    // block or the insertion fails. The temporary block is freed in either case once it was
    // allocated, so the caller has nothing to release.
    TreeNodeTag* CreateChildNode(TreeNodeTag* parent);
    // Works as CreateChildNode does, but places the node next to `node`; `before` goes unchanged
    // to NDT_InsertSiblings.
    TreeNodeTag* CreateSiblingNode(TreeNodeTag* node, int before);
    int GetInspectorPos(POINT& point) { return NDT_GetInspectorPos(m_hWnd, &point); }
    // Gives the same value as GetItemNodeHeight, since both call the same C function.
    int GetNodeSpace() { return NDC_GetItemNodeHeight(m_hWnd); }
    int GetItemNodeHeight() { return NDC_GetItemNodeHeight(m_hWnd); }
    // Takes a bitmap handle directly, while the forms with four arguments take the number of a
    // definition. The C function wants the space before the node, so the two arguments change
    // places here.
    int SetBitmap(TreeNodeTag* node, int space, HBITMAP bitmap)
    {
        return NDC_SetNodeBitmap(m_hWnd, space, node, bitmap);
    }
    // Gives line kinds 0, 1 and 2 the same colour and returns 0 whatever the single calls answer;
    // SetCtrlLineColor sets one kind and passes on its result.
    int SetLineColor(DWORD colour);
    // Static, as the C function takes no window: it can be called before a control exists.
    static UINT GetVersion() { return NDC_GetVersion(); }

    // Reset to 0 by InitControl on every call, even when the callback is already installed, and
    // changed by OnTopIndexChange. It is a stored copy; GetTopIndex asks the control.
    int m_lastTopIndex = 0;

    int AddChildren(TreeNodeTag* parent, int count, TreeNodeDefTag* defs)
    {
        return NDT_AddChildren(m_hWnd, parent, count, defs);
    }
    // The definitions must come from NodeDefAlloc. A result of 0 means success, which is how
    // CreateSiblingNode tests it.
    int Insert(TreeNodeTag* node, int before, int count, TreeNodeDefTag* defs)
    {
        return NDT_InsertSiblings(m_hWnd, node, before, count, defs);
    }
    int DeleteChildren(TreeNodeTag* node) { return NDT_DeleteChildren(m_hWnd, node); }
    int Delete(TreeNodeTag* node) { return NDC_DeleteNode(m_hWnd, node); }
    int DeleteRange(TreeNodeTag* node, int count) { return NDC_DeleteNodes(m_hWnd, node, count); }
    void DeleteAll() { NDC_DeleteAll(m_hWnd); }
    int SetBitmapSpace(int space, int width, int height, int centre)
    {
        return NDC_SetBitmapSpace(m_hWnd, space, width, height, centre);
    }
    int SetXSpaceAfterText(UINT pixels) { return NDC_SetXSpaceAfterText(m_hWnd, pixels); }
    int SetXSpaceBeforeText(UINT pixels) { return NDC_SetXSpaceBeforeText(m_hWnd, pixels); }
    void HilightTextOnly() { NDC_HilightTextOnly(m_hWnd); }
    void HilightTextAndBitmaps() { NDC_HilightTextAndBitmaps(m_hWnd); }
    void SetGlobalFont(HFONT font) { NDC_SetGlobalFont(m_hWnd, font); }
    int IncreaseItemNodeHeight(int pixels) { return NDC_IncreaseItemNodeHeight(m_hWnd, pixels); }
    DWORD SetCtrlHilightColor(DWORD colour) { return NDC_SetHilightColor(m_hWnd, colour); }
    DWORD SetCtrlHilightTextColor(DWORD colour) { return NDC_SetHilightTextColor(m_hWnd, colour); }
    DWORD SetCtrlTextColor(DWORD colour) { return NDC_SetTextColor(m_hWnd, colour); }
    DWORD SetCtrlGrayTextColor(DWORD colour) { return NDC_SetGrayTextColor(m_hWnd, colour); }
    DWORD SetCtrlWindowColor(DWORD colour) { return NDC_SetWindowColor(m_hWnd, colour); }
    int SetCtrlLineColor(UINT kind, DWORD colour) { return NDT_SetLineColor(m_hWnd, kind, colour); }
    int GetSelectionCount() { return NDC_GetSelectionCount(m_hWnd); }
    // `flag` is passed on unchanged, here and in the index form.
    int Select(TreeNodeTag* node, int flag) { return NDC_SelectNode(m_hWnd, node, flag); }
    int Select(int index, int flag) { return NDC_SelectItem(m_hWnd, index, flag); }
    void SelectAll(int flag) { NDC_SelectAll(m_hWnd, flag); }
    TreeNodeTag* GetFirstSelectedNode() { return NDC_GetFirstSelectedNode(m_hWnd); }
    int GetFirstSelectedItem() { return NDC_GetFirstSelectedItem(m_hWnd); }
    // Takes the node to continue from, so a walk over the selection starts with
    // GetFirstSelectedNode and feeds each result back in. The index form pairs with
    // GetFirstSelectedItem in the same way.
    TreeNodeTag* GetNextSelected(TreeNodeTag* node) { return NDC_GetNextSelectedNode(m_hWnd, node); }
    int GetNextSelected(int index) { return NDC_GetNextSelectedItem(m_hWnd, index); }
    TreeNodeTag* GetFirstSelectedChild(TreeNodeTag* node) { return NDT_GetFirstSelectedChild(m_hWnd, node); }
    TreeNodeTag* GetNextSelectedSibling(TreeNodeTag* node) { return NDT_GetNextSelectedSibling(m_hWnd, node); }
    int IsNodeSelected(TreeNodeTag* node) { return NDC_IsNodeSelected(m_hWnd, node); }
    int IsItemSelected(int index) { return NDC_IsItemSelected(m_hWnd, index); }
    int SetShiftF8Behavior(int flag) { return NDC_SetShiftF8Behavior(m_hWnd, flag); }
    TreeNodeTag* GetFocusNode() { return NDC_GetFocusNode(m_hWnd); }
    int GetFocusItem() { return NDC_GetFocusItem(m_hWnd); }
    int SetFocusNode(TreeNodeTag* node) { return NDC_SetFocusNode(m_hWnd, node); }
    int SetFocusItem(int index) { return NDC_SetFocusItem(m_hWnd, index); }
    int SetFocusNodeAbsolute(TreeNodeTag* node) { return NDC_SetFocusNodeAbsolute(m_hWnd, node); }
    int SetFocusItemAbsolute(int index) { return NDC_SetFocusItemAbsolute(m_hWnd, index); }
    int ShowFocus() { return NDC_ShowFocus(m_hWnd); }
    // The second argument is accepted but dropped, so no value given there has an effect. `font`
    // is a number, not an HFONT.
    int SetFocusFont(int font, DWORD) { return NDC_SetFocusFontDef(m_hWnd, font); }
    int GetLevel(TreeNodeTag* node) { return NDT_GetNodeLevel(m_hWnd, node); }
    int SetLevelIndentation(int pixels) { return NDT_SetLevelIndentation(m_hWnd, pixels); }
    int ShowLines(int flag) { return NDT_ShowLines(m_hWnd, flag); }
    int Gray(TreeNodeTag* node, int flag) { return NDC_GrayNode(m_hWnd, node, flag); }
    int Gray(int index, int flag) { return NDC_GrayItem(m_hWnd, index, flag); }
    int IsGrayed(TreeNodeTag* node) { return NDC_IsNodeGrayed(m_hWnd, node); }
    int IsGrayed(int index) { return NDC_IsItemGrayed(m_hWnd, index); }
    // Forwards on every call, even if the text is the same; ChangeNodeText makes that comparison
    // first. The length is the caller's to supply: "abc" goes with 3, the count ChangeNodeText
    // gets from strlen.
    int SetText(TreeNodeTag* node, int length, const char* text, DWORD flags)
    {
        return NDC_SetNodeTextEx(m_hWnd, node, length, text, flags);
    }
    int SetText(int index, int length, const char* text, DWORD flags)
    {
        return NDC_SetItemTextEx(m_hWnd, index, length, text, flags);
    }
    char* GetText(int index) { return NDC_GetItemText(m_hWnd, index); }
    char* GetText(TreeNodeTag* node) { return NDC_GetNodeText(m_hWnd, node); }
    int GetTextLength(int index) { return NDC_GetItemTextLength(m_hWnd, index); }
    int GetTextLength(TreeNodeTag* node) { return NDC_GetNodeTextLength(m_hWnd, node); }
    int SetTextColor(TreeNodeTag* node, DWORD colour) { return NDC_SetNodeTextColor(m_hWnd, node, colour); }
    int SetTextColor(int index, DWORD colour) { return NDC_SetItemTextColor(m_hWnd, index, colour); }
    // The node and index forms take six arguments; the form with five, below, has no target and
    // passes a null node to the same C function as this one. Take care when dropping an argument
    // from a call, as `count`, `separator` and `gap` are all plain ints.
    int SetVariableColumns(TreeNodeTag* node, int count, int separator, int* edges, int gap, DWORD reserved)
    {
        return NDC_SetNodeVariableColumns(m_hWnd, node, count, separator, edges, gap, reserved);
    }
    int SetVariableColumns(int index, int count, int separator, int* edges, int gap, DWORD reserved)
    {
        return NDC_SetItemVariableColumns(m_hWnd, index, count, separator, edges, gap, reserved);
    }
    int SetVariableColumns(int count, int separator, int* edges, int gap, DWORD reserved)
    {
        return NDC_SetNodeVariableColumns(m_hWnd, nullptr, count, separator, edges, gap, reserved);
    }
    int AlignColumnCenter(int index, int column) { return NDC_AlignColumnItemsCenter(m_hWnd, index, column); }
    int AlignColumnLeft(int index, int column) { return NDC_AlignColumnItemsLeft(m_hWnd, index, column); }
    int AlignColumnRight(int index, int column) { return NDC_AlignColumnItemsRight(m_hWnd, index, column); }
    int AlignColumnCenter(TreeNodeTag* node, int column) { return NDC_AlignColumnNodesCenter(m_hWnd, node, column); }
    int AlignColumnLeft(TreeNodeTag* node, int column) { return NDC_AlignColumnNodesLeft(m_hWnd, node, column); }
    int AlignColumnRight(TreeNodeTag* node, int column) { return NDC_AlignColumnNodesRight(m_hWnd, node, column); }
    int GrayText(TreeNodeTag* node, int flag) { return NDC_GrayNodeText(m_hWnd, node, flag); }
    int GrayText(int index, int flag) { return NDC_GrayItemText(m_hWnd, index, flag); }
    // Takes a font number where SetGlobalFont takes an HFONT; handles are registered under a
    // number through FontDefSetFont.
    int SetNodeFont(TreeNodeTag* node, int font, DWORD ignored)
    {
        return NDC_SetNodeFontDef(m_hWnd, node, font, ignored);
    }
    int SetItemFont(int index, int font, DWORD ignored) { return NDC_SetItemFontDef(m_hWnd, index, font, ignored); }
    // Back to the control's own font.
    int ClearNodeFont(TreeNodeTag* node) { return NDC_ClearNodeFontDef(m_hWnd, node); }
    int GrayColumn(TreeNodeTag* node, int column, int flag) { return NDC_GrayNodeColumn(m_hWnd, node, column, flag); }
    int GrayColumn(int index, int column, int flag) { return NDC_GrayItemColumn(m_hWnd, index, column, flag); }
    int IsColumnGrayed(TreeNodeTag* node, int column) { return NDC_IsNodeColumnGrayed(m_hWnd, node, column); }
    int IsColumnGrayed(int index, int column) { return NDC_IsItemColumnGrayed(m_hWnd, index, column); }
    int SetUserData(TreeNodeTag* node, UINT size, void* data) { return NDC_SetNodeUserData(m_hWnd, node, size, data); }
    int SetUserData(int index, UINT size, void* data) { return NDC_SetItemUserData(m_hWnd, index, size, data); }
    void* GetUserData(TreeNodeTag* node) { return NDC_GetNodeUserData(m_hWnd, node); }
    void* GetUserData(int index) { return NDC_GetItemUserData(m_hWnd, index); }
    // Here the node comes before the space in the C call, unlike in the form that takes a bitmap
    // handle. The space and the definition are both ints, so the compiler cannot notice when they
    // are swapped.
    int SetBitmap(TreeNodeTag* node, int space, int definition, DWORD ignored)
    {
        return NDC_SetNodeBitmapDef(m_hWnd, node, space, definition, ignored);
    }
    int SetBitmap(int index, int space, int definition, DWORD ignored)
    {
        return NDC_SetItemBitmapDef(m_hWnd, index, space, definition, ignored);
    }
    // A micro bitmap has no space argument, so just the definition number and the flags follow the
    // node.
    int SetMicroBitmap(TreeNodeTag* node, int definition, DWORD flags)
    {
        return NDC_SetNodeMicroDef(m_hWnd, node, definition, flags);
    }
    int SetMicroBitmap(int index, int definition, DWORD flags)
    {
        return NDC_SetItemMicroDef(m_hWnd, index, definition, flags);
    }
    int GrayBitmap(TreeNodeTag* node, int space, int flag) { return NDC_GrayNodeBitmap(m_hWnd, node, space, flag); }
    int GrayBitmap(int index, int space, int flag) { return NDC_GrayItemBitmap(m_hWnd, index, space, flag); }
    int GrayMicroBitmap(TreeNodeTag* node, int flag) { return NDC_GrayNodeMicro(m_hWnd, node, flag); }
    int GrayMicroBitmap(int index, int flag) { return NDC_GrayItemMicro(m_hWnd, index, flag); }
    SelectNotifTag* ConvertPointToNotif(int x, int y) { return NDC_ConvertPointToNotif(m_hWnd, x, y); }
    void DragAcceptFiles(int flag) { NDC_DragAcceptFiles(m_hWnd, flag); }
    void EnableDragDrop(int flag) { NDC_EnableDragDrop(m_hWnd, flag); }
    int SetDropTrackingRect(TreeNodeTag* node, int focusLook)
    {
        return NDC_SetNodeDropTrackingRect(m_hWnd, node, focusLook);
    }
    int SetDropTrackingRect(int index, int focusLook) { return NDC_SetItemDropTrackingRect(m_hWnd, index, focusLook); }
    void SetDragDist(int x, int y) { NDC_SetDragDist(m_hWnd, x, y); }
    void SetDragStartTimeout(DWORD milliseconds) { NDC_SetDragStartTimeout(m_hWnd, milliseconds); }
    TreeNodeTag* GetFirstChild(TreeNodeTag* node) { return NDT_GetFirstChild(m_hWnd, node); }
    TreeNodeTag* GetNextSibling(TreeNodeTag* node) { return NDT_GetNextSibling(m_hWnd, node); }
    TreeNodeTag* GetPreviousSelectedSibling(TreeNodeTag* node) { return NDT_GetPreviousSelectedSibling(m_hWnd, node); }
    TreeNodeTag* GetPreviousSibling(TreeNodeTag* node) { return NDT_GetPreviousSibling(m_hWnd, node); }
    TreeNodeTag* GetParentNode(TreeNodeTag* node) { return NDT_GetParent(m_hWnd, node); }
    TreeNodeTag* GetRootNode() { return NDT_GetRootNode(m_hWnd); }
    // `n` has no default value, so a call without arguments goes to the form above and a different
    // C function.
    TreeNodeTag* GetRootNode(int n) { return NDT_GetRootNodeEx(m_hWnd, n); }
    int GetRootNodeCount() { return NDT_GetRootNodeCount(m_hWnd); }
    int GetTopIndex() { return NDC_GetTopIndex(m_hWnd); }
    int SetTopIndex(int index) { return NDC_SetTopIndex(m_hWnd, index); }
    int GetNodeCount() { return NDC_GetCount(m_hWnd); }
    TreeNodeTag* GetNodeFromIndex(int index) { return NDC_GetItemNode(m_hWnd, index); }
    int GetNodeIndex(TreeNodeTag* node) { return NDC_GetNodeIndex(m_hWnd, node); }
    // The order matters: `node` goes first and `candidate` second, and both have the same type, so
    // a swapped call still compiles.
    int IsChildNode(TreeNodeTag* node, TreeNodeTag* candidate) { return NDT_IsChild(m_hWnd, node, candidate); }
    void SetNotifyOnKeyRepeat(int flag) { NDC_SetNotifyOnKeyRepeat(m_hWnd, flag); }
    // From here to NotifGetUserData the members read the control's record of the current event.
    // Call them inside a notification handler and keep the values needed later, because the record
    // describes the event only for that time.
    int NotifGetBitmapSpaceHit() { return NDC_NotifGetBitmapSpaceHit(m_hWnd); }
    int NotifGetColumnHit() { return NDC_NotifGetColumnHit(m_hWnd); }
    UINT NotifGetKeyUsedInKeyboardHit() { return NDC_NotifGetKeyUsedInKeyboardHit(m_hWnd); }
    TreeNodeTag* NotifGetNode() { return NDC_NotifGetNode(m_hWnd); }
    int NotifGetIndex() { return NDC_NotifGetIndex(m_hWnd); }
    int NotifIsBitmapSpaceHit(int space) { return NDC_NotifIsBitmapSpaceHit(m_hWnd, space); }
    int NotifIsMicroBitmapHit() { return NDC_NotifIsMicroBitmapHit(m_hWnd); }
    int NotifGetBitmapID() { return NDC_NotifGetBitmapID(m_hWnd); }
    int NotifIsColumnHit(int column) { return NDC_NotifIsColumnHit(m_hWnd, column); }
    int NotifIsConvertPoint() { return NDC_NotifIsConvertPoint(m_hWnd); }
    int NotifIsCtrlKeyPressed() { return NDC_NotifIsCtrlKeyPressed(m_hWnd); }
    int NotifIsKeyboardHit() { return NDC_NotifIsKeyboardHit(m_hWnd); }
    int NotifIsMultiSelection() { return NDC_NotifIsMultiSelection(m_hWnd); }
    int NotifIsNodeGrayed() { return NDC_NotifIsNodeGrayed(m_hWnd); }
    int NotifIsNodeOpened() { return NDC_NotifIsNodeOpened(m_hWnd); }
    int NotifIsPushButtonHit() { return NDC_NotifIsPushButtonHit(m_hWnd); }
    int NotifIsRightMouseButtonDown() { return NDC_NotifIsRightMouseButtonDown(m_hWnd); }
    int NotifIsSelected() { return NDC_NotifIsSelected(m_hWnd); }
    int NotifIsShiftF8Mode() { return NDC_NotifIsShiftF8Mode(m_hWnd); }
    int NotifIsShiftKeyPressed() { return NDC_NotifIsShiftKeyPressed(m_hWnd); }
    int NotifIsTextGrayed() { return NDC_NotifIsTextGrayed(m_hWnd); }
    int NotifIsTextHit() { return NDC_NotifIsTextHit(m_hWnd); }
    int NotifGetTopIndex() { return NDC_NotifGetTopIndex(m_hWnd); }
    void* NotifGetUserData() { return NDC_NotifGetUserData(m_hWnd); }
    void BitmapDefFreeAll() { NDC_BitmapDefFreeAll(m_hWnd); }
    int BitmapDefSetBitmap(int index, int id, HBITMAP bitmap, HBITMAP gray, DWORD flags)
    {
        return NDC_BitmapDefSetBitmap(m_hWnd, index, id, bitmap, gray, flags);
    }
    // The four handles share one type, so their order is all that tells them apart: opened, opened
    // gray, closed, closed gray. The micro version below uses the same order.
    int BitmapDefSetOpenClose(
        int index, int id, HBITMAP opened, HBITMAP openedGray, HBITMAP closed, HBITMAP closedGray, DWORD flags)
    {
        return NDC_BitmapDefSetOpenClose(m_hWnd, index, id, opened, openedGray, closed, closedGray, flags);
    }
    int BitmapDefSetIcon(int index, int id, HICON icon, HICON gray, DWORD flags)
    {
        return NDC_BitmapDefSetIcon(m_hWnd, index, id, icon, gray, flags);
    }
    // The order is released, pressed, gray, in contrast to the open and close form, which has a
    // gray picture after each state.
    int BitmapDefSetPushButton(int index, int id, HBITMAP released, HBITMAP pressed, HBITMAP gray, DWORD flags)
    {
        return NDC_BitmapDefSetPush(m_hWnd, index, id, released, pressed, gray, flags);
    }
    void MicroDefFreeAll() { NDC_MicroDefFreeAll(m_hWnd); }
    int MicroDefSetBitmap(int index, int id, HBITMAP bitmap, HBITMAP gray, DWORD flags)
    {
        return NDC_MicroDefSetBitmap(m_hWnd, index, id, bitmap, gray, flags);
    }
    int MicroDefSetOpenClose(
        int index, int id, HBITMAP opened, HBITMAP openedGray, HBITMAP closed, HBITMAP closedGray, DWORD flags)
    {
        return NDC_MicroDefSetOpenClose(m_hWnd, index, id, opened, openedGray, closed, closedGray, flags);
    }
    int MicroDefSetPushButton(int index, int id, HBITMAP released, HBITMAP pressed, HBITMAP gray, DWORD flags)
    {
        return NDC_MicroDefSetPush(m_hWnd, index, id, released, pressed, gray, flags);
    }
    void FontDefFreeAll() { NDC_FontDefFreeAll(m_hWnd); }
    // `index` is the number the font is registered under, and the handle is passed on as it is.
    int FontDefSetFont(int index, HFONT font, DWORD ignored)
    {
        return NDC_FontDefSetFont(m_hWnd, index, font, ignored);
    }
    // Insert calls accept only blocks allocated by the library, so one insertion runs in this
    // order: allocate, fill entries with the NodeDef setters, insert, read the new nodes, free.
    // Allocation can give null, which InsertEmptyNode checks before it goes on.
    TreeNodeDefTag* NodeDefAlloc(int count) { return NDC_NodeDefAlloc(m_hWnd, count); }
    // Frees the definitions, not the nodes made from them: InsertEmptyNode returns its node after
    // this call. Pass the block to the same control that allocated it.
    int NodeDefFree(TreeNodeDefTag* defs) { return NDC_NodeDefFree(m_hWnd, defs); }
    int NodeDefZeroAll(TreeNodeDefTag* defs) { return NDC_NodeDefZeroAll(m_hWnd, defs); }
    // In this and the following setters `i` picks the entry within the block, so a block allocated
    // for 3 definitions has entries 0 to 2.
    int NodeDefSetText(TreeNodeDefTag* defs, int i, int length, const char* text, DWORD flags)
    {
        return NDC_NodeDefSetText(m_hWnd, defs, i, length, text, flags);
    }
    int NodeDefSetUserData(TreeNodeDefTag* defs, int i, UINT size, void* data)
    {
        return NDC_NodeDefSetUserData(m_hWnd, defs, i, size, data);
    }
    int NodeDefGrayNode(TreeNodeDefTag* defs, int i, int flag) { return NDC_NodeDefGrayNode(m_hWnd, defs, i, flag); }
    int NodeDefSetTextColor(TreeNodeDefTag* defs, int i, DWORD colour)
    {
        return NDC_NodeDefSetTextColor(m_hWnd, defs, i, colour);
    }
    int NodeDefSetVariableColumns(
        TreeNodeDefTag* defs, int i, int count, int separator, int* edges, int gap, DWORD ignored)
    {
        return NDC_NodeDefSetVariableColumns(m_hWnd, defs, i, count, separator, edges, gap, ignored);
    }
    // The level is unsigned here but goes on as an int, so a value above the int range, such as
    // 0xFFFFFFFF, arrives as -1.
    int NodeDefSetLevel(TreeNodeDefTag* defs, int i, UINT level)
    {
        return NDC_NodeDefSetLevel(m_hWnd, defs, i, static_cast<int>(level));
    }
    int NodeDefGrayText(TreeNodeDefTag* defs, int i, int flag) { return NDC_NodeDefGrayText(m_hWnd, defs, i, flag); }
    int NodeDefSetFont(TreeNodeDefTag* defs, int i, int font, DWORD ignored)
    {
        return NDC_NodeDefSetFont(m_hWnd, defs, i, font, ignored);
    }
    int NodeDefGrayColumn(TreeNodeDefTag* defs, int i, int column, int flag)
    {
        return NDC_NodeDefGrayColumn(m_hWnd, defs, i, column, flag);
    }
    int NodeDefSetBitmap(TreeNodeDefTag* defs, int i, int space, int definition, DWORD ignored)
    {
        return NDC_NodeDefSetBitmap(m_hWnd, defs, i, space, definition, ignored);
    }
    int NodeDefSetMicroBitmap(TreeNodeDefTag* defs, int i, int micro, DWORD ignored)
    {
        return NDC_NodeDefSetMicro(m_hWnd, defs, i, micro, ignored);
    }
    int NodeDefGrayBitmap(TreeNodeDefTag* defs, int i, int space, int flag)
    {
        return NDC_NodeDefGrayBitmap(m_hWnd, defs, i, space, flag);
    }
    int NodeDefGrayMicroBitmap(TreeNodeDefTag* defs, int i, int flag)
    {
        return NDC_NodeDefGrayMicro(m_hWnd, defs, i, flag);
    }
    // Useful between a successful insertion and NodeDefFree, as the reference is held in the
    // block.
    TreeNodeTag* NodeDefGetNodeRef(TreeNodeDefTag* defs, int i) { return NDC_NodeDefGetNodeRef(m_hWnd, defs, i); }

protected:
    // Reached through the message map; it splits the packed words into signed values for
    // OnMouseWheel and answers 0.
    LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Static because the control calls a plain function pointer, which carries no object.
    // InitControl passes the object's address as `user`, and Dispatch casts it back to call the
    // virtual handlers; other codes get 0.
    static LRESULT Dispatch(HWND window, UINT code, WPARAM first, LPARAM second, LPARAM user);
    // Fails when the window is no tree control or already has a hook, and then leaves m_hWnd as it
    // was.
    bool Subclass(HWND window);
    // Clears the hook, and the callback only if this object installed one. It leaves m_hWnd alone,
    // so the destructor resets that itself.
    void Unsubclass();

    // Null until InitControl has run. It also serves as the mark that the callback is installed:
    // InitControl tests it to install once, and Unsubclass to know whether there is one to remove.
    NDC_NOTIFYPROC m_notifyCallback = nullptr;
};
