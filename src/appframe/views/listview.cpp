/*
 * Wraps a list control and places it, or a tree control, inside an MDI child window. In the list
 * view each row's data points to a TListViewItem whose texts are atoms; the list asks for them
 * through OnNotifyMessage, and Compare reads them when sorting. sortColumn and reverse hold the
 * order, which header clicks, commands and LoadView change and Sort applies. Items are reached
 * through their rows, so an item's pointer is fetched before its row goes, and the item is freed
 * afterwards.
 */
#include "appframe/views/listview.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kernel/dxtoken.h"
#include "kernel/literals.h"
#include "kernel/profile.h"
#include "platform/ascii.h"
#include "ui/dc.h"

namespace {

// The enumeration lists of the settings: booleans and view modes.
constexpr int kFlagList = 0, kViewModeList = 20;

}  // namespace

// --- TListCtrl -------------------------------------------------------------

LISTVIEWMODE TListCtrl::GetViewMode() const
{
    switch (GetStyle() & LVS_TYPEMASK) {
    case LVS_ICON:
        return LVM_LARGEICONS;
    case LVS_SMALLICON:
        return LVM_SMALLICONS;
    case LVS_LIST:
        return LVM_LIST;
    default:
        return LVM_REPORT;
    }
}

void TListCtrl::SetViewMode(LISTVIEWMODE mode)
{
    // Indexed by mode, so the order must be that of LISTVIEWMODE, and a mode read from storage
    // must be checked first, as LoadView does.
    static const DWORD kStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    if (mode != GetViewMode())
        ModifyStyle(LVS_TYPEMASK, kStyles[mode]);
}

void TListCtrl::SetStyleBits(long bits, int on)
{
    if (on)
        ModifyStyle(0, static_cast<DWORD>(bits));
    else
        ModifyStyle(static_cast<DWORD>(bits), 0);
    // The control takes up its new style when it is placed again.
    CRect place;
    // GetWindowRect answers in screen coordinates while MoveWindow takes those of the parent,
    // hence the conversion in between.
    GetWindowRect(&place);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&place);
    MoveWindow(place);
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_SHOW);
}

// Falls back to the first selected row when no row has the focus, and gives -1 when there is
// neither.
int TListCtrl::FindFocusItem() const
{
    int index = GetNextItem(-1, LVNI_FOCUSED);
    return index >= 0 ? index : GetNextItem(-1, LVNI_SELECTED);
}

// With a null array only the count is answered, so a caller can size the array first; otherwise it
// must hold one int for each column.
int TListCtrl::GetColumnWidths(int* widths) const
{
    int count = GetColumnCount();
    if (widths != nullptr)
        for (int column = 0; column < count; ++column)
            widths[column] = GetColumnWidth(column);
    return count;
}

// The state image number lies in bits 12 to 15 of the item state: 0x3000 is status 3.
// SetItemStatus writes the same four bits, so it cuts its status to 0 to 15.
UINT TListCtrl::GetItemStatus(int index) const
{
    return GetItemState(index, LVIS_STATEIMAGEMASK) >> 12;
}

int TListCtrl::SetItemStatus(int index, UINT status)
{
    // A row that is not there (-1 would name every row) changes nothing.
    return index >= 0 && SetItemState(index, (status & 15) << 12, LVIS_STATEIMAGEMASK);
}

int TListCtrl::IsSelected(int index) const
{
    return GetItemState(index, LVIS_SELECTED) != 0;
}

void TListCtrl::SelectItem(int index, int select)
{
    if (index >= 0)  // -1 would name every row
        SetItemState(index, select ? static_cast<UINT>(LVIS_SELECTED) : 0u, LVIS_SELECTED);
}

void TListCtrl::SetDispInfoText(LVITEM& item, const char* text)
{
    if (item.pszText != nullptr && item.cchTextMax > 0)
        StrBufCopy(item.pszText, text ? text : "", item.cchTextMax);
}

BOOL TListCtrl::KeyDown(UINT virtualKey, UINT repeat, UINT flags)
{
    return SendNotification(NotifyKeyDown, virtualKey, static_cast<LPARAM>(repeat | (flags << 16))) != 0;
}

// info lives on the stack, so the receiver may use its address only while it handles the
// notification.
BOOL TListCtrl::DoubleClick(UINT message, UINT keyFlags, CPoint point)
{
    DoubleClickInfo info{m_hWnd, keyFlags, point.x, point.y};
    SendNotification(NotifyDoubleClick, message, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

TListCtrl::TListCtrl() = default;

TListCtrl::~TListCtrl() = default;

// Prepares the drag and sets dragging last, so a missing drag image leaves no drag for MouseMove
// and AnyButtonUp to act on.
void TListCtrl::NotifyBeginDrag(NMLISTVIEW* info)
{
    if (dragging || info == nullptr)
        return;
    dragItem = info->iItem;
    hoverItem = -1;
    CPoint cursor = info->ptAction;
    CPoint itemPoint;
    GetItemPosition(dragItem, &itemPoint);
    GetOrigin(&viewOrigin);
    CPoint imagePoint;
    dragImage.reset(CreateDragImage(dragItem, &imagePoint));
    if (dragImage == nullptr)
        return;
    // Two distances are kept for the whole drag: imageOffset, from the image's point to the
    // cursor, for drawing, and hotSpot, from the row's position to the cursor, for the drop. With
    // the view origin at (0, 100), the cursor at (50, 30) and the row at (40, 120), hotSpot is
    // (10, 10).
    imageOffset = CPoint{cursor.x - imagePoint.x, cursor.y - imagePoint.y};
    hotSpot = CPoint{viewOrigin.x + cursor.x - itemPoint.x, viewOrigin.y + cursor.y - itemPoint.y};
    CImageList::DragShowNolock(TRUE);
    dragImage->SetDragCursorImage(0, hotSpot);
    dragImage->BeginDrag(0, CPoint{0, 0});
    CPoint at{cursor.x - imageOffset.x, cursor.y - imageOffset.y};
    CImageList::DragEnter(this, at);
    CImageList::DragMove(at);
    SetCapture();
    dragging = 1;
}

BOOL TListCtrl::MouseMove(UINT, CPoint point)
{
    if (!dragging)
        return FALSE;
    CImageList::DragMove(CPoint{point.x - imageOffset.x, point.y - imageOffset.y});
    hoverItem = HitTest(point);
    return TRUE;
}

void TListCtrl::ButtonUp(UINT, UINT, CPoint point)
{
    AnyButtonUp(point);
}

void TListCtrl::SetAutoArrange(int on)
{
    // Positions are read before the style changes, because the list is then placed again and the
    // rows could shift. Only a real switch from on to off saves them; otherwise shown stays empty
    // and the last loop does nothing.
    std::vector<CPoint> shown;
    if (!on && IsAutoArrange())
        for (int row = 0; row < GetItemCount(); ++row)
            GetItemPosition(row, &shown.emplace_back());
    SetStyleBits(LVS_AUTOARRANGE, on);
    for (int row = 0; row < static_cast<int>(shown.size()); ++row)
        SetItemPosition(row, shown[static_cast<std::size_t>(row)]);
}

void TListCtrl::AnyButtonUp(CPoint point)
{
    if (!dragging)
        return;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    // Reverses the sum made when the drag began: with origin (0, 100) and hotSpot (10, 10), a drop
    // at (200, 60) puts the row at (190, 150). In the other views the drag just ends without a
    // move.
    const int moved = IsLargeOrSmallIconsView() && SetItemPosition(dragItem, CPoint{point.x + viewOrigin.x - hotSpot.x,
                                                                                 point.y + viewOrigin.y - hotSpot.y});
    dragging = 0;
    ReleaseCapture();
    dragImage.reset();
    // Sent last, when the drag state is already cleared, so the receiver finds the list at rest.
    if (moved)
        SendNotification(NotifyItemMoved, static_cast<WPARAM>(dragItem), 0);
}

// --- TListViewItem ---------------------------------------------------------

TListViewItem::TListViewItem()
{
    for (TStringAtom& atom : atoms)
        atom = kInvalidAtom;
}

// Gives the atoms back to the table and marks each column as having none. It has to run before an
// item is deleted, with the table its atoms came from; with a null table the atoms are only
// forgotten.
void TListViewItem::Reset(TStringAtomTable* table)
{
    for (TStringAtom& atom : atoms) {
        if (table != nullptr)
            table->DeleteSafeAtom(atom);
        atom = kInvalidAtom;
    }
}

// --- TZorvaneMDIListView ---------------------------------------------------

BEGIN_MESSAGE_MAP(TZorvaneMDIListView, TZorvaneMDIChild)
ON_WM_SIZE()
ON_MESSAGE(WM_NOTIFY, OnNotifyMessage)
ON_MESSAGE(TListCtrl::NotifyItemMoved, OnListItemMoved)
ON_MESSAGE(TZorvaneMDIListView::WmFitColumns, OnFitColumns)
ON_COMMAND_RANGE(ID_VIEW_LARGEICON, ID_VIEW_DETAILS, OnCmdViewMode)
ON_COMMAND(ID_VIEW_AUTOARRANGE, OnCmdViewAutoArrange)
ON_COMMAND(ID_VIEW_LINEUP, OnCmdViewLineUpIcons)
ON_COMMAND(ID_VIEW_REVERSE_ORDER, OnCmdViewReverseOrder)
ON_COMMAND(ID_SELECT_ALL, OnCmdSelectAll)
ON_COMMAND(ID_DESELECT_ALL, OnCmdSelectNone)
ON_COMMAND(ID_INVERT_SELECTION, OnCmdSelectInvert)
ON_COMMAND_RANGE(ID_VIEW_BY_STATUS, ID_VIEW_BY_COLUMN9, OnCmdViewArrangeBy)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_LARGEICON, ID_VIEW_DETAILS, OnUpdViewMode)
ON_UPDATE_COMMAND_UI(ID_VIEW_AUTOARRANGE, OnUpdViewAutoArrange)
ON_UPDATE_COMMAND_UI(ID_VIEW_LINEUP, OnUpdViewLineUpIcons)
ON_UPDATE_COMMAND_UI(ID_VIEW_REVERSE_ORDER, OnUpdViewReverseOrder)
ON_UPDATE_COMMAND_UI(ID_SELECT_ALL, OnUpd_IfCanSelect)
ON_UPDATE_COMMAND_UI(ID_DESELECT_ALL, OnUpd_IfHaveSelection)
ON_UPDATE_COMMAND_UI(ID_INVERT_SELECTION, OnUpd_IfHaveItems)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_BY_STATUS, ID_VIEW_BY_COLUMN9, OnUpdViewArrangeBy)
END_MESSAGE_MAP()

TZorvaneMDIListView::TZorvaneMDIListView(TZorvaneMDIFrame* frame, TStringAtomTable* atoms)
    : TZorvaneMDIChild(frame), atoms(atoms)
{}

TZorvaneMDIListView::~TZorvaneMDIListView() = default;

int TZorvaneMDIListView::AfterCreate()
{
    // The base window must stand first, since the list becomes its child; the headings follow the
    // list because they are inserted into it.
    if (TZorvaneMDIChild::AfterCreate() <= 0)
        return 0;
    CRect client;
    GetClientRect(&client);
    if (!list.Create(listStyle, client, this, IdList))
        return 0;
    list.SetNotifyOwner(this);
    list.SetNotifyWnd(m_hWnd);
    list.SetShowSelAlways(1);
    SetColumnHeadings();
    // The window's focus goes on to the list.
    SetFocusProxy(&list);
    return 1;
}

void TZorvaneMDIListView::OnSize(UINT, int cx, int cy)
{
    Size(SIZE_RESTORED, cx, cy);
}


// The items must be freed while the list still exists, because its rows hold the pointers to them.
void TZorvaneMDIListView::BeforeDestroy()
{
    DeleteAllItems();
}

void TZorvaneMDIListView::Size(UINT type, int cx, int cy)
{
    TZorvaneMDIChild::Size(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        list.MoveWindow(CRect(0, 0, cx, cy));
}

int TZorvaneMDIListView::GetColumnInfo(COLUMNDESC*& columns)
{
    columns = nullptr;
    return 0;
}

int TZorvaneMDIListView::GetSelectionStatus(int& selected, int& total)
{
    selected = static_cast<int>(list.GetSelectedCount());
    total = list.GetItemCount();
    return TRUE;
}

TListViewItem* TZorvaneMDIListView::GetListViewItem(int index) const
{
    return reinterpret_cast<TListViewItem*>(list.GetItemData(index));
}

void TZorvaneMDIListView::DeleteItem(int index, int markModified)
{
    // Read before the row goes, since afterwards index names the next row. The item is freed only
    // after the removal, so that no row is left pointing to freed memory.
    TListViewItem* item = GetListViewItem(index);
    list.DeleteItem(index);
    if (item != nullptr) {
        item->Reset(atoms);
        delete item;
    }
    if (markModified)
        Dirty(1);
}

void TZorvaneMDIListView::DeleteAllItems()
{
    // The rows all go at once: one by one, each row's removal walks or
    // moves the rows beside it, and a long list empties in time that grows
    // as its square.
    std::vector<TListViewItem*> items;
    items.reserve(static_cast<std::size_t>(list.GetItemCount()));
    for (int index = 0; index < list.GetItemCount(); ++index)
        items.push_back(GetListViewItem(index));
    list.DeleteAllItems();
    for (TListViewItem* item : items) {
        if (item != nullptr) {
            item->Reset(atoms);
            delete item;
        }
    }
}

// Gives selected rows 0 and the others 1, so an unreversed sort by flag puts the selected ones
// first.
void TZorvaneMDIListView::FlagSelectedItems()
{
    for (int index = 0; index < list.GetItemCount(); ++index)
        if (TListViewItem* item = GetListViewItem(index))
            item->flag = list.IsSelected(index) ? 0 : 1;
}

void TZorvaneMDIListView::SelectAll(int select)
{
    list.SetItemState(-1, select ? static_cast<UINT>(LVIS_SELECTED) : 0u, LVIS_SELECTED);
}

int TZorvaneMDIListView::CompareThunk(LPARAM first, LPARAM second, LPARAM view)
{
    return reinterpret_cast<TZorvaneMDIListView*>(view)->Compare(first, second);
}

int TZorvaneMDIListView::CompareTexts(const TListViewItem* first, const TListViewItem* second, int column) const
{
    const char* a = atoms != nullptr ? atoms->GetSafeAtomValue(first->GetAtom(column)) : "";
    const char* b = atoms != nullptr ? atoms->GetSafeAtomValue(second->GetAtom(column)) : "";
    return SceCompareNames(a, b);
}

// Negative sort columns compare a number, kind or flag, and the others compare texts; equal rows
// are then ordered by column 0. Swapping the pair up front reverses the whole order, that
// tie-break included. Sort fills flag beforehand for the status and selection orders, as it is not
// kept up to date here.
int TZorvaneMDIListView::Compare(LPARAM a, LPARAM b)
{
    const auto* first = reinterpret_cast<const TListViewItem*>(a);
    const auto* second = reinterpret_cast<const TListViewItem*>(b);
    if (reverse)
        std::swap(first, second);
    if (sortColumn < 0) {
        unsigned long x = sortColumn == SortByType ? first->kind : first->flag;
        unsigned long y = sortColumn == SortByType ? second->kind : second->flag;
        if (x != y)
            return x < y ? -1 : 1;
        return CompareTexts(first, second, 0);
    }
    // Ten columns, 0 to 9, can be compared, so a sort column of 12 is treated as 9.
    int column = sortColumn > 9 ? 9 : sortColumn;
    if (int result = CompareTexts(first, second, column))
        return result;
    return column != 0 ? CompareTexts(first, second, 0) : 0;
}

void TZorvaneMDIListView::Sort()
{
    if (list.GetItemCount() == 0)
        return;
    if (sortColumn == SortByStatus)
        FlagItemStatus();
    else if (sortColumn == SortBySelection)
        FlagSelectedItems();
    std::vector<int> order;
    // SortOrder may supply a finished order of the rows; only when it does not are the rows
    // compared pair by pair.
    if (SortOrder(order))
        list.ReorderItems(order);
    else
        list.SortItems(&CompareThunk, reinterpret_cast<LPARAM>(this));
    if (sortColumn == SortBySelection)
        list.EnsureVisible(0, FALSE);
    Dirty(1);
}

// Goes through the rows with painting off; a hidden window is left as it is. RefreshItemFailed
// says whether to go on and may remove the failed row, but no more than that one: with 5 rows and
// row 2 removed, count falls to 4 and index 2 is looked at again. Painting is turned back on after
// an early stop too.
void TZorvaneMDIListView::Refresh()
{
    if (!IsWindowVisible())
        return;
    list.SetRedraw(FALSE);
    int count = list.GetItemCount();
    for (int index = 0; index < count;) {
        if (RefreshItem(index)) {
            ++index;
            continue;
        }
        if (!RefreshItemFailed(index))
            break;
        if (list.GetItemCount() != count)
            --count;  // the row went: the same index holds the next one
        else
            ++index;
    }
    list.SetRedraw(TRUE);
    list.Invalidate();
    TZorvaneMDIChild::Refresh();
}

void TZorvaneMDIListView::SetColumnHeadings()
{
    COLUMNDESC* columns = nullptr;
    int count = GetColumnInfo(columns);
    if (count <= 0 || columns == nullptr)
        return;
    int dotsPerInch = 80;
    if (list.GetSafeHwnd() != nullptr)
        dotsPerInch = CClientDC(&list).GetDeviceCaps(LOGPIXELSX);
    // Subitem and column numbers are made equal, which is why OnColumnClick can use iSubItem as a
    // sort column and OnGetDispInfo can use it as an atom index.
    for (int column = 0; column < count; ++column)
        list.InsertColumn(
            column, columns[column].heading, LVCFMT_LEFT, ColumnPixels(columns[column].width, dotsPerInch), column);
}

// Writes the settings that LoadView reads back, with the widths as one text such as 120,80,60. The
// first write that fails stops the rest, and those before it stay written.
int TZorvaneMDIListView::SaveView(TProfile* profile)
{
    if (profile == nullptr)
        return 0;
    std::string text;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        text += (column ? "," : "") + std::to_string(list.GetColumnWidth(column));
    return profile->WriteENUMString(MakePI(KeyAutoArrange), kFlagList, list.IsAutoArrange()) &&
           profile->WriteENUMString(MakePI(KeyReverse), kFlagList, reverse) &&
           profile->WriteNumber(MakePI(KeySortColumn), sortColumn) &&
           profile->WriteENUMString(MakePI(KeyViewMode), kViewModeList, list.GetViewMode()) &&
           profile->WriteString(MakePI(KeyColumnWidths), text.c_str());
}

// Requests made before the posted message arrives are merged into one by fitPosted. Posting lets
// the work in hand, such as adding several rows, finish before the columns are measured.
void TZorvaneMDIListView::FitColumnsSoon()
{
    if (fitPosted || GetSafeHwnd() == nullptr)
        return;
    fitPosted = 1;
    PostMessage(WmFitColumns);
}

LRESULT TZorvaneMDIListView::OnFitColumns(WPARAM, LPARAM)
{
    // Cleared before the fit, so that a request made during it is posted anew.
    fitPosted = 0;
    FitColumnsToContent();
    return 0;
}

// Widens columns from left to right out of the unused width and narrows none. With a client width
// of 400 and three columns of 100, room is 100: a first column needing 150 gets it, a second
// needing 180 gets 150, and the third is left alone because room is now 0.
void TZorvaneMDIListView::FitColumnsToContent()
{
    if (!list.IsReportView())
        return;
    CRect client;
    list.GetClientRect(&client);
    const int columns = list.GetColumnCount();
    int room = client.Width();
    for (int column = 0; column < columns; ++column)
        room -= list.GetColumnWidth(column);
    for (int column = 0; column < columns && room > 0; ++column) {
        const int width = list.GetColumnWidth(column);
        // The list does the measuring: the width is set to fit, read back, and then replaced by
        // the one decided on.
        list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
        const int need = list.GetColumnWidth(column);
        const int wider = need > width ? std::min(need, width + room) : width;
        list.SetColumnWidth(column, wider);
        room -= wider - width;
    }
}

// Applies most settings as they are read, so a failure partway leaves the earlier ones in place. A
// read that fails without a profile error does not count as a failure, and the rest is still read.
// The rows are not sorted here; that takes a call of Sort.
int TZorvaneMDIListView::LoadView(TProfile* profile)
{
    if (profile == nullptr)
        return 0;
    char text[257] = "";
    // An error left from earlier work would otherwise be taken for a failure of these reads.
    profile->ClearError();
    if (!profile->GetString(MakePI(KeyColumnWidths), text, sizeof text, "") && profile->Error())
        return 0;
    TDXDirective directive(text);
    TDXToken token;
    // A number sets the current column and a comma moves to the next, so 120,,60 leaves the second
    // column as it was. Any other token stops the reading.
    for (int column = 0; column < list.GetColumnCount();) {
        TOKENTYPE type = directive.GetToken(token, 0);
        if (type == tokNumber)
            list.SetColumnWidth(column, static_cast<int>(token.Number() & 0xFFFF));
        else if (type == tokComma)
            ++column;
        else
            break;
    }
    int autoArrange = 1;
    if (!profile->GetENUMString(MakePI(KeyAutoArrange), kFlagList, autoArrange) && profile->Error())
        return 0;
    list.SetAutoArrange(autoArrange);
    if (!profile->GetENUMString(MakePI(KeyReverse), kFlagList, reverse) && profile->Error())
        return 0;
    if (!profile->GetNumber(MakePI(KeySortColumn), sortColumn, sortColumn) && profile->Error())
        return 0;
    int mode = LVM_REPORT;
    if (!profile->GetENUMString(MakePI(KeyViewMode), kViewModeList, mode) && profile->Error())
        return 0;
    // A stored mode outside the known range becomes the report view, since SetViewMode uses the
    // mode as an index.
    list.SetViewMode(mode >= LVM_LARGEICONS && mode <= LVM_REPORT ? static_cast<LISTVIEWMODE>(mode) : LVM_REPORT);
    return 1;
}

LISTVIEWMODE TZorvaneMDIListView::LvmFromCmd(UINT command)
{
    switch (command) {
    case ID_VIEW_LARGEICON:
        return LVM_LARGEICONS;
    case ID_VIEW_SMALLICON:
        return LVM_SMALLICONS;
    case ID_VIEW_LIST:
        return LVM_LIST;
    default:
        return LVM_REPORT;
    }
}

LRESULT TZorvaneMDIListView::OnNotifyMessage(WPARAM id, LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr || id != IdList)
        return 0;
    switch (header->code) {
    case LVN_COLUMNCLICK:
        OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        break;
    case LVN_ITEMCHANGED:
        if (reinterpret_cast<NMLISTVIEW*>(header)->uChanged & dirtyMask)
            Dirty(1);
        break;
    case LVN_GETDISPINFO:
        OnGetDispInfo(*reinterpret_cast<NMLVDISPINFO*>(header));
        break;
    case LVN_BEGINDRAG:
        // Rows are moved only where they have positions of their own.
        if (list.IsLargeOrSmallIconsView())
            list.NotifyBeginDrag(reinterpret_cast<NMLISTVIEW*>(header));
        break;
    default:
        break;
    }
    return 0;
}

// A row moved in an icon view changes what the window keeps.
LRESULT TZorvaneMDIListView::OnListItemMoved(WPARAM, LPARAM)
{
    Dirty(1);
    return 0;
}

// The same column again flips the direction; another column starts unreversed.
void TZorvaneMDIListView::OnColumnClick(int column)
{
    if (column == sortColumn) {
        reverse = !reverse;
    } else {
        sortColumn = column;
        reverse = 0;
    }
    Sort();
}

// Supplies a cell's text when the list asks for it, so a row's item has to live as long as the
// row. Without an item or an atom table the request is left unanswered.
void TZorvaneMDIListView::OnGetDispInfo(NMLVDISPINFO& info)
{
    if (!(info.item.mask & LVIF_TEXT) || info.item.iSubItem < 0 || info.item.iSubItem > 9)
        return;
    const auto* item = reinterpret_cast<const TListViewItem*>(info.item.lParam);
    if (item == nullptr || atoms == nullptr)
        return;
    TListCtrl::SetDispInfoText(info.item, atoms->GetSafeAtomValue(item->GetAtom(info.item.iSubItem)));
}

void TZorvaneMDIListView::OnCmdViewMode(UINT command)
{
    LISTVIEWMODE mode = LvmFromCmd(command);
    // Choosing the mode already shown must not mark the window as modified.
    if (mode == list.GetViewMode())
        return;
    list.SetViewMode(mode);
    Dirty(1);
}

void TZorvaneMDIListView::OnCmdViewAutoArrange()
{
    list.SetAutoArrange(!list.IsAutoArrange());
    Dirty(1);
}

void TZorvaneMDIListView::OnCmdViewLineUpIcons()
{
    list.Arrange(LVA_SNAPTOGRID);
    Dirty(1);
}

void TZorvaneMDIListView::OnCmdViewReverseOrder()
{
    reverse = !reverse;
    Sort();
}

void TZorvaneMDIListView::OnCmdSelectInvert()
{
    for (int index = 0; index < list.GetItemCount(); ++index)
        list.SelectItem(index, !list.IsSelected(index));
}

// Keeps reverse as it is, unlike a header click: choosing the same column twice does not turn the
// order round.
void TZorvaneMDIListView::OnCmdViewArrangeBy(UINT command)
{
    sortColumn = ColumnFromCmd(command);
    Sort();
}

void TZorvaneMDIListView::OnUpdViewMode(CCmdUI* ui)
{
    ui->Enable(TRUE);
    ui->SetRadio(LvmFromCmd(ui->m_nID) == list.GetViewMode());
}

void TZorvaneMDIListView::OnUpdViewAutoArrange(CCmdUI* ui)
{
    ui->Enable(list.IsLargeOrSmallIconsView());
    ui->SetCheck(list.IsAutoArrange() ? 1 : 0);
}

void TZorvaneMDIListView::OnUpdViewLineUpIcons(CCmdUI* ui)
{
    ui->Enable(list.GetItemCount() > 0 && list.IsLargeOrSmallIconsView());
}

void TZorvaneMDIListView::OnUpdViewReverseOrder(CCmdUI* ui)
{
    ui->Enable(list.GetItemCount() > 0);
    ui->SetCheck(reverse ? 1 : 0);
}

void TZorvaneMDIListView::OnUpdViewArrangeBy(CCmdUI* ui)
{
    ui->Enable(list.GetItemCount() > 0);
    int column = ColumnFromCmd(ui->m_nID);
    ui->SetRadio(column == sortColumn);
}

// Off when all rows are selected, and also for an empty list, as 0 < 0 is false.
void TZorvaneMDIListView::OnUpd_IfCanSelect(CCmdUI* ui)
{
    ui->Enable(static_cast<int>(list.GetSelectedCount()) < list.GetItemCount());
}

void TZorvaneMDIListView::OnUpd_IfHaveSelection(CCmdUI* ui)
{
    ui->Enable(list.GetSelectedCount() > 0);
}

void TZorvaneMDIListView::OnUpd_IfHaveItems(CCmdUI* ui)
{
    ui->Enable(list.GetItemCount() > 0);
}

void TZorvaneMDIListView::OnUpd_IfHaveFocusItem(CCmdUI* ui)
{
    ui->Enable(list.FindFocusItem() >= 0);
}

// --- TZorvaneMDITreeView ---------------------------------------------------

namespace {
// Dotted lines, drag and drop, highlight the text only.
constexpr DWORD kTreeStyle = WS_VISIBLE | 0x2000 | 0x0020 | 0x0008;
}  // namespace

BEGIN_MESSAGE_MAP(TZorvaneMDITreeView, TZorvaneMDIChild)
ON_WM_SIZE()
END_MESSAGE_MAP()

TZorvaneMDITreeView::TZorvaneMDITreeView(TZorvaneMDIFrame* frame) : TZorvaneMDIChild(frame), treeStyle(kTreeStyle) {}

TZorvaneMDITreeView::~TZorvaneMDITreeView() = default;

int TZorvaneMDITreeView::AfterCreate()
{
    if (TZorvaneMDIChild::AfterCreate() <= 0)
        return 0;
    CRect client;
    GetClientRect(&client);
    if (!tree.CreateCtrl(m_hWnd, 0, 0, client.Width(), client.Height(), treeStyle, 0, IdTree))
        return 0;
    if (CWnd* window = TreeWindow()) {
        // The tree is made on the child's frame; it belongs in the client area.
        window->SetParent(this);
        window->MoveWindow(client);
        window->ShowWindow(SW_SHOW);
        // The window's focus goes on to the tree.
        if (focusFlag)
            SetFocusProxy(window);
    }
    return 1;
}

CWnd* TZorvaneMDITreeView::TreeWindow() const
{
    return CWnd::FromHandle(tree.GetSafeHwnd());
}

void TZorvaneMDITreeView::OnSize(UINT, int cx, int cy)
{
    Size(SIZE_RESTORED, cx, cy);
}


void TZorvaneMDITreeView::Size(UINT type, int cx, int cy)
{
    TZorvaneMDIChild::Size(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        if (CWnd* window = TreeWindow())
            window->MoveWindow(0, 0, cx, cy, FALSE);
}

// Calls nest, and only the outermost pair switches painting: Begin, Begin, End, End turns it off
// at the first call and on at the fourth. Each call needs its EndTreeUpdate, or the tree stays
// unpainted.
void TZorvaneMDITreeView::BeginTreeUpdate()
{
    if (++updateCount == 1)
        if (CWnd* window = TreeWindow())
            window->SetRedraw(FALSE);
}

// A call without a matching BeginTreeUpdate is ignored, so the count cannot fall below 0 and upset
// a later pair.
void TZorvaneMDITreeView::EndTreeUpdate()
{
    if (updateCount <= 0)
        return;
    if (--updateCount == 0)
        if (CWnd* window = TreeWindow()) {
            window->SetRedraw(TRUE);
            // Everything at once, painted now.
            window->Invalidate();
            window->UpdateWindow();
        }
}
