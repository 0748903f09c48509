// The list and tree windows of the MDI programs.
//
// `TListCtrl` is the list control of the suite: view modes, row status
// images, and three notifications to its owner (a double click, 1126, a
// key press, 1128, which the owner may consume, and a row moved, 1130, with
// the row in wParam) and the drag of a row with its picture, which moves the
// row in the icon modes. `TListViewItem` is one row's
// object: a sort kind, a flag and ten column texts kept as string atoms.
// `TZorvaneMDIListView` is an MDI child whose client area is one list with
// sortable columns, the view commands and its settings in a profile;
// `TZorvaneMDITreeView` is one whose client area is one tree control.
#pragma once

#include <memory>
#include <vector>

#include "appframe/frame/mdichild.h"
#include "kernel/regtext.h"
#include "kernel/statusdlg.h"
#include "treectrl/nodectrl.h"
#include "ui/imagelist.h"
#include "ui/listctrl.h"

class TProfile;

enum LISTVIEWMODE { LVM_LARGEICONS = 0, LVM_SMALLICONS = 1, LVM_LIST = 2, LVM_REPORT = 3 };

class TListCtrl : public CListCtrl, public TNotifier {
public:
    // The notifications sent to the owner.
    enum { NotifyDoubleClick = WM_USER + 102, NotifyKeyDown = WM_USER + 104, NotifyItemMoved = WM_USER + 106 };
    // What a double-click notification points at, valid during the call.
    struct DoubleClickInfo {
        HWND list;
        UINT keyFlags;
        int x;
        int y;
    };

    LISTVIEWMODE GetViewMode() const;
    // Changes only the view bits of the style, and only for another mode.
    void SetViewMode(LISTVIEWMODE mode);
    int IsLargeIconsView() const { return GetViewMode() == LVM_LARGEICONS; }
    int IsSmallIconsView() const { return GetViewMode() == LVM_SMALLICONS; }
    int IsListView() const { return GetViewMode() == LVM_LIST; }
    int IsReportView() const { return GetViewMode() == LVM_REPORT; }
    int IsLargeOrSmallIconsView() const { return IsLargeIconsView() || IsSmallIconsView(); }

    long HasStyle(long bits) const { return static_cast<long>(GetStyle()) & bits; }
    int IsAutoArrange() const { return HasStyle(LVS_AUTOARRANGE) != 0; }
    int IsShowSelAlways() const { return HasStyle(LVS_SHOWSELALWAYS) != 0; }
    int IsSingleSelection() const { return HasStyle(LVS_SINGLESEL) != 0; }
    // Switched off, every row keeps the cell it was shown in.
    void SetAutoArrange(int on);
    void SetShowSelAlways(int on) { SetStyleBits(LVS_SHOWSELALWAYS, on); }
    void SetSingleSelection(int on) { SetStyleBits(LVS_SINGLESEL, on); }
    void SetStyleBits(long bits, int on);

    // The focused row, else the first selected one, else -1.
    int FindFocusItem() const;
    // The number of columns; with an array, their widths too.
    int GetColumnWidths(int* widths) const;
    UINT GetItemStatus(int index) const;
    int SetItemStatus(int index, UINT status);
    int IsSelected(int index) const;
    void SelectItem(int index, int select);
    static void SetDispInfoText(LVITEM& item, const char* text);

    TListCtrl();
    ~TListCtrl() override;
    int IsDragging() const { return dragging; }
    // The row dragged and the row under the cursor while dragging (-1: none).
    int GetDragItem() const { return dragItem; }
    int GetHoverItem() const { return hoverItem; }
    // Starts dragging the row of the notification with its picture as the
    // drag image; nothing while a drag runs or when no picture can be made.
    void NotifyBeginDrag(NMLISTVIEW* info);

protected:
    BOOL KeyDown(UINT virtualKey, UINT repeat, UINT flags) override;
    BOOL DoubleClick(UINT message, UINT keyFlags, CPoint point) override;
    BOOL MouseMove(UINT keyFlags, CPoint point) override;
    void ButtonUp(UINT message, UINT keyFlags, CPoint point) override;

private:
    // Ends the drag at `point`: in the icon modes the row moves by the
    // distance the mouse travelled.
    void AnyButtonUp(CPoint point);

    int dragging = 0;
    int dragItem = -1;
    int hoverItem = -1;
    CPoint hotSpot;      // the cursor's point inside the dragged row's position
    CPoint viewOrigin;   // the list's origin when the drag began
    CPoint imageOffset;  // the cursor's point relative to the drag image
    std::unique_ptr<CImageList> dragImage;
};

class TListViewItem {
public:
    TListViewItem();
    virtual ~TListViewItem() = default;

    TStringAtom& Atom(int column) { return atoms[column]; }
    TStringAtom GetAtom(int column) const { return atoms[column]; }
    void SetAtom(int column, TStringAtom atom) { atoms[column] = atom; }
    // Releases the atoms from the table and clears them.
    void Reset(TStringAtomTable* table);

    unsigned long kind = 0;  // the order of the type sort
    unsigned long flag = 0;  // the order of the status and selection sorts

private:
    TStringAtom atoms[10];
};

// A column of a list view: its heading and its width in tenths of an inch.
struct COLUMNDESC {
    const char* heading;
    int width;
};

class TZorvaneMDIListView : public TZorvaneMDIChild {
public:
    enum { IdList = 100 };
    // The sort columns that are no column.
    enum { SortByType = -1, SortBySelection = -2, SortByStatus = -3 };
    // The profile keys of the settings.
    enum { KeyViewMode = 142, KeyColumnWidths = 143, KeySortColumn = 144, KeyReverse = 145, KeyAutoArrange = 146 };

    TZorvaneMDIListView(TZorvaneMDIFrame* frame, TStringAtomTable* atoms);
    ~TZorvaneMDIListView() override;

    virtual int Compare(LPARAM first, LPARAM second);
    // The rows' order for the sort column in force, by their present
    // indices, when the view can give it whole (the order of a stable sort
    // by `Compare`); 0 has the list compare its rows in pairs instead.
    virtual int SortOrder(std::vector<int>&) { return 0; }
    virtual void FlagItemStatus() { FlagSelectedItems(); }
    virtual int GetColumnInfo(COLUMNDESC*& columns);
    virtual int RefreshItem(int index) = 0;
    virtual int RefreshItemFailed(int) { return 1; }

    int GetSelectionStatus(int& selected, int& total) override;
    void Refresh() override;

    TListCtrl& GetList() { return list; }
    TListViewItem* GetListViewItem(int index) const;
    int FindFocusItem() const { return list.FindFocusItem(); }
    void DeleteItem(int index, int markModified);
    void DeleteAllItems();
    void FlagSelectedItems();
    void SelectAll(int select);
    void Sort();
    void SetColumnHeadings();
    int LoadView(TProfile* profile);
    int SaveView(TProfile* profile);
    int MakePI(int key) const { return key + 500 * profileSection; }
    // The sort column of a command from ID_VIEW_BY_STATUS (-3),
    // ID_VIEW_BY_SELECTION (-2) and ID_VIEW_BY_TYPE (-1), then from
    // ID_VIEW_BY_COLUMN0 to ID_VIEW_BY_COLUMN9 (the columns 0 to 9).
    static int ColumnFromCmd(UINT command) { return static_cast<int>(command) - static_cast<int>(ID_VIEW_BY_COLUMN0); }
    static LISTVIEWMODE LvmFromCmd(UINT command);
    // A width in tenths of an inch in pixels at `dotsPerInch`.
    static int ColumnPixels(int tenths, int dotsPerInch) { return tenths * dotsPerInch / 10; }

    int GetSortColumn() const { return sortColumn; }
    int IsReversed() const { return reverse; }
    void SetSortColumn(int column) { sortColumn = column; }

    // Rows came whose texts may not fit their columns: once the messages in
    // hand have run, the columns whose texts are cut widen into the room
    // beside the columns, left to right. A column never narrows: widths the
    // project file gave are the least each column keeps.
    void FitColumnsSoon();
    void FitColumnsToContent();

protected:
    int AfterCreate() override;
    void BeforeDestroy() override;
    void Size(UINT type, int cx, int cy) override;
    // The client area's size goes on to the list.
    void OnSize(UINT kind, int cx, int cy);

    LRESULT OnNotifyMessage(WPARAM, LPARAM);
    LRESULT OnListItemMoved(WPARAM, LPARAM);
    LRESULT OnFitColumns(WPARAM, LPARAM);
    void OnCmdViewMode(UINT command);
    void OnCmdViewAutoArrange();
    void OnCmdViewLineUpIcons();
    void OnCmdViewReverseOrder();
    void OnCmdSelectAll() { SelectAll(1); }
    void OnCmdSelectNone() { SelectAll(0); }
    void OnCmdSelectInvert();
    void OnCmdViewArrangeBy(UINT command);
    void OnUpdViewMode(CCmdUI* ui);
    void OnUpdViewAutoArrange(CCmdUI* ui);
    void OnUpdViewLineUpIcons(CCmdUI* ui);
    void OnUpdViewReverseOrder(CCmdUI* ui);
    void OnUpdViewArrangeBy(CCmdUI* ui);
    void OnUpd_IfCanSelect(CCmdUI* ui);
    void OnUpd_IfHaveSelection(CCmdUI* ui);
    void OnUpd_IfHaveItems(CCmdUI* ui);
    void OnUpd_IfHaveFocusItem(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

    TListCtrl list;
    TStringAtomTable* atoms;
    int sortColumn = 0;
    int reverse = 0;
    UINT dirtyMask = LVIF_STATE;
    int profileSection = -1;
    DWORD listStyle = WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS;

private:
    enum : UINT { WmFitColumns = WM_USER + 0x2F0 };
    int fitPosted = 0;

    static int CompareThunk(LPARAM first, LPARAM second, LPARAM view);
    int CompareTexts(const TListViewItem* first, const TListViewItem* second, int column) const;
    void OnColumnClick(int column);
    void OnGetDispInfo(NMLVDISPINFO& info);
};

class TZorvaneMDITreeView : public TZorvaneMDIChild {
public:
    enum { IdTree = 100 };

    explicit TZorvaneMDITreeView(TZorvaneMDIFrame* frame);
    ~TZorvaneMDITreeView() override;

    CNodeCtrl* GetTreeControl() { return &tree; }
    // The tree control's window, or null before it is made.
    CWnd* TreeWindow() const;
    // Nested: the first stops the tree's painting, the last paints it once.
    void BeginTreeUpdate();
    void EndTreeUpdate();

protected:
    int AfterCreate() override;
    void Size(UINT type, int cx, int cy) override;
    // The client area's size goes on to the tree.
    void OnSize(UINT kind, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CNodeCtrl tree;
    DWORD treeStyle;
    int focusFlag = 1;
    int updateCount = 0;
};
