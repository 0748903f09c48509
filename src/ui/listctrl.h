// The list control of the layer: rows with texts in columns, an image index,
// a state (selection, focus, a state image in bits 12 to 15) and an item
// data value, in one of four view modes (icon, small icon, list, report).
//
// The rows are shown by the toolkit's tree widget in every mode; the report mode shows
// the column header, the others show the first column only. Each row keeps a
// position of its own for the icon modes (moved by `SetItemPosition`, snapped
// by `Arrange`), so that dragging and lining up behave as the programs expect.
//
// The list tells its notify window (its parent unless set) what happens with
// WM_NOTIFY, lParam the address of a record that starts with an `NMHDR`:
// LVN_ITEMCHANGED for every change of a row's state or text (the user's
// changes of the selection row by row, once the selection and the focus have
// moved), LVN_COLUMNCLICK for a click on a header section, LVN_BEGINDRAG when
// the left button moves a row by the drag distance, LVN_GETDISPINFO for each
// text shown of a row whose text is LPSTR_TEXTCALLBACK, and NM_DBLCLK for a
// double click (an `NMLISTVIEW` with the row under the mouse in `iItem`, -1
// for none). Key presses and double clicks go to the virtual `KeyDown` and
// `DoubleClick` first, so that a derived list may consume them (a consumed
// double click sends no NM_DBLCLK). The report mode shows the column header
// unless the style has LVS_NOCOLUMNHEADER.
//
// Label editing: `EditLabel` (or, under LVS_EDITLABELS, a click on the
// selected row or F2) opens an edit control over the first column of a row.
// LVN_BEGINLABELEDIT asks first (a non-zero answer keeps the edit closed);
// when the edit closes, LVN_ENDLABELEDIT tells the new text in its
// `NMLVDISPINFO`, or a null text when the user cancelled (Esc), and the row
// takes the new text only when the answer is non-zero.
//
// The toolkit's tree widget that shows the rows is reached by the layer's
// own libraries through the Qt-side header listctrlqt.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/winmessages.h"
#include "ui/winstyles.h"
#include "ui/wnd.h"

class CImageList;
class TListRow;

// Window styles of a list.
enum : DWORD {
    LVS_ICON = 0x0000,
    LVS_REPORT = 0x0001,
    LVS_SMALLICON = 0x0002,
    LVS_LIST = 0x0003,
    LVS_TYPEMASK = 0x0003,
    LVS_SINGLESEL = 0x0004,
    LVS_SHOWSELALWAYS = 0x0008,
    LVS_SHAREIMAGELISTS = 0x0040,
    LVS_AUTOARRANGE = 0x0100,
    LVS_EDITLABELS = 0x0200,
    LVS_NOCOLUMNHEADER = 0x4000,
};

// Row states, the members of an `LVITEM` and the relations of `GetNextItem`.
enum : UINT {
    LVIS_FOCUSED = 0x0001,
    LVIS_SELECTED = 0x0002,
    LVIS_STATEIMAGEMASK = 0xF000,
    LVIF_TEXT = 0x0001,
    LVIF_IMAGE = 0x0002,
    LVIF_PARAM = 0x0004,
    LVIF_STATE = 0x0008,
    LVNI_ALL = 0x0000,
    LVNI_FOCUSED = 0x0001,
    LVNI_SELECTED = 0x0002,
    LVA_SNAPTOGRID = 0x0005,
    LVSIL_NORMAL = 0,
    LVSIL_SMALL = 1,
    LVSIL_STATE = 2,
    LVCFMT_LEFT = 0,
};

// The widths `SetColumnWidth` takes besides pixels: as wide as the widest
// text of the column (with its picture), or as that or its heading,
// whichever is wider.
enum : int {
    LVSCW_AUTOSIZE = -1,
    LVSCW_AUTOSIZE_USEHEADER = -2,
};

// Notification codes.
enum : int {
    NM_DBLCLK = -3,
    LVN_ITEMCHANGED = -101,
    LVN_BEGINLABELEDIT = -105,
    LVN_ENDLABELEDIT = -106,
    LVN_COLUMNCLICK = -108,
    LVN_BEGINDRAG = -109,
    LVN_GETDISPINFO = -150,
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};

struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using LV_DISPINFO = NMLVDISPINFO;

// The text of a row that its owner supplies through LVN_GETDISPINFO.
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(-1);

// The order of `SortItems`: the item data of two rows and the caller's value.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// TRUE while `virtualKey` (VK_CONTROL, VK_SHIFT, VK_MENU) is held down, as
// the key event being handled says (else as the keyboard says).
BOOL AfxIsKeyDown(int virtualKey);

class CListCtrl : public CWnd {
public:
    CListCtrl() = default;
    ~CListCtrl() override;

    // Makes the list below `parent` (its client coordinates) with `style`.
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // Where the notifications go (null: the parent).
    void SetNotifyOwner(CWnd* owner) { notifyOwner = owner; }

    // The list's own style bits (LVS_, and WS_VISIBLE as created).
    DWORD GetStyle() const { return style; }
    void ModifyStyle(DWORD remove, DWORD add);

    // The images of the rows: the normal list in the icon mode, the small
    // one in the others; the state list (LVSIL_STATE) shows image n - 1
    // left of the row's image for state image n of its state bits (0: a
    // blank of its width). The lists are not owned. The previous list.
    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;

    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    // `width` in pixels, or LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER,
    // measured over every row.
    BOOL SetColumnWidth(int column, int width);

    int GetItemCount() const;
    // Inserts at `item.iItem` (clamped to the end); the new row's index or -1.
    int InsertItem(const LVITEM& item);
    int InsertItem(int index, const char* text);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    // Sets what `item->mask` names of row `item->iItem` (the image only for
    // sub-item 0; the state through `SetItemState`); FALSE for no such row.
    BOOL SetItem(const LVITEM* item);
    BOOL SetItemText(int index, int subItem, const char* text);
    // The text shown (a callback text asks the owner).
    std::string GetItemText(int index, int subItem) const;
    LPARAM GetItemData(int index) const;
    BOOL SetItemData(int index, LPARAM data);
    // Every row's item data, first row first.
    std::vector<LPARAM> GetAllItemData() const;
    int GetItemImage(int index) const;
    UINT GetItemState(int index, UINT mask) const;
    // Index -1 sets the state of every row; selecting or clearing them all
    // so keeps the selection one range, whatever the count of rows.
    BOOL SetItemState(int index, UINT state, UINT mask);
    // The next row after `start` (-1: from the top) that has the relation.
    int GetNextItem(int start, UINT flags) const;
    UINT GetSelectedCount() const;
    BOOL EnsureVisible(int index, BOOL partialOK);
    // Reorders the rows by `compare` over their item data (a stable sort).
    BOOL SortItems(PFNLVCOMPARE compare, LPARAM data);
    // Puts the rows in the order `order` names them by their present
    // indices (each index once); every row keeps its selection and the
    // focused row keeps the focus. FALSE, and nothing moved, when `order`
    // is no such list.
    BOOL ReorderItems(const std::vector<int>& order);

    // A row never placed gets the next cell of the icon grid by its index.
    BOOL GetItemPosition(int index, CPoint* point) const;
    BOOL SetItemPosition(int index, CPoint point);
    BOOL GetOrigin(CPoint* point) const;
    // Lines up the icon positions on the grid of the mode's cell size.
    BOOL Arrange(UINT code);
    // The row under a point of the client area, or -1.
    int HitTest(CPoint point) const;
    // A new image list holding the picture of row `index` as the list shows
    // it, with the picture's top-left point in the client area; null for no
    // row or a row that is not shown. The caller deletes it.
    CImageList* CreateDragImage(int index, CPoint* topLeft) const;

    // Opens the label edit of row `index` (after LVN_BEGINLABELEDIT agreed)
    // and gives it the focus; the edit control, or null.
    CWnd* EditLabel(int index);
    // The edit control while a label is edited, else null.
    CWnd* GetEditControl() const;

protected:
    // A key press; TRUE consumes it (the list does not move).
    virtual BOOL KeyDown(UINT virtualKey, UINT repeat, UINT flags);
    // The mouse moved over the client area (or anywhere while captured);
    // TRUE consumes it.
    virtual BOOL MouseMove(UINT keyFlags, CPoint point);
    // A button went up (WM_LBUTTONUP, WM_RBUTTONUP); the list's own
    // processing follows.
    virtual void ButtonUp(UINT message, UINT keyFlags, CPoint point);
    // A double click with WM_xBUTTONDBLCLK; TRUE consumes it. The list's
    // own (this one) tells the owner with NM_DBLCLK and lets the list go on.
    virtual BOOL DoubleClick(UINT message, UINT keyFlags, CPoint point);
    // The row's text for the display: the owner's for a callback text.
    std::string DisplayText(const TListRow* row, int subItem) const;
    LRESULT Notify(NMHDR& header);

private:
    friend class TListRow;
    friend class TListEventFilter;
    friend class TLabelDelegate;
    // The edit of row `index` opens: TRUE when LVN_BEGINLABELEDIT agrees.
    BOOL BeginLabelEdit(int index);
    // The edit of the row being edited closes with `text` (null: cancelled).
    void EndLabelEdit(const char* text);
    void ApplyStyle();
    void ShowImages();
    // The row's state image and image, as the lists of the mode have them.
    void ShowRowImage(TListRow* row) const;
    // The image list of the current mode (normal for icons, else small).
    CImageList* ModeImages() const;
    void NoteSelection();
    void NotifyItemChanged(int index, UINT changed, UINT oldState, UINT newState);
    TListRow* Row(int index) const;
    UINT StateOf(const TListRow* row) const;

    DWORD style = 0;
    std::vector<int> widths;  // the columns' widths, also while they are hidden
    CWnd* notifyOwner = nullptr;
    CImageList* normalImages = nullptr;
    CImageList* smallImages = nullptr;
    CImageList* stateImages = nullptr;
    int changing = 0;  // > 0 while the list itself changes the selection
    // The left button's press, until it goes up or a drag begins (the
    // client area's mouse events are read by the list's event filter).
    int pressItem = -1;
    CPoint pressPoint;
    // The row whose label is edited (-1: none) and the window of its edit.
    int editItem = -1;
    std::unique_ptr<CWnd> editControl;
};
