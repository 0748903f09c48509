/*
 * Carries the list dialogs from creation through filling to confirmation. The class dialog first
 * lets its base build the list control, then obtains a filter, compiles it with `Open`, walks the
 * class table and adds a row for each match. Selection changes come back as list notifications and
 * end in the virtual `UpdateSelectionStatus`, where a derived dialog also enables its own buttons.
 * The `updates` flag ties these steps together: while it is 0, neither the column fit nor the
 * status line is touched, and `EnableUpdates(1)` catches up on both. At OK, the selected rows go
 * one by one to the virtual `ProcessSelectedItem`.
 */
#include "appframe/views/classpicker.h"

#include "appframe/dialogs/ddx.h"
#include "appframe/views/classinfo.h"
#include "appframe/views/imagelists.h"
#include "kernel/fmtbuf.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "kernel/vectors.h"
#include "model/classfilter.h"
#include "model/classref.h"
#include "model/database.h"
#include "platform/resmodule.h"
#include "platform/window.h"
#include "ui/winapp.h"

namespace {

// The Windows virtual key code of the Alt key.
constexpr int VK_MENU = 0x12;

}  // namespace

// --- TListSelectionDialog --------------------------------------------------

BEGIN_MESSAGE_MAP(TListSelectionDialog, TZorvaneDialog)
ON_COMMAND(TListSelectionDialog::IdClear, OnCmdClear)
ON_COMMAND(TListSelectionDialog::IdInvert, OnCmdInvert)
ON_COMMAND(TListSelectionDialog::IdSelectAll, OnCmdSelectAll)
ON_MESSAGE(WM_NOTIFY, OnListNotify)
ON_MESSAGE(TListCtrl::NotifyDoubleClick, OnNotifyDoubleClick)
ON_MESSAGE(TListCtrl::NotifyKeyDown, OnNotifyKeyDown)
END_MESSAGE_MAP()

TListSelectionDialog::TListSelectionDialog(CWnd* parent, TSystem* system, int dialogId, int captionId)
    : TZorvaneDialog(parent, system, dialogId, captionId)
{
    // Without the string, the format stays empty and `UpdateSelectionStatus` leaves the status
    // control alone.
    if (const char* format = platform::FindString(nullptr, IDS_OF_ITEMS_SELECTED))
        statusFormat = format;
}

// Defined here because the header only forward-declares `TArgv`, and the `unique_ptr` member needs
// the complete type to delete it.
TListSelectionDialog::~TListSelectionDialog() = default;

BOOL TListSelectionDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    CreateList();
    // Called before the window existed, `NoMultiSelect` could not reach the line.
    if (singleSelection)
        HideStatusLine();
    list.SetShowSelAlways(1);
    CRect client;
    list.GetClientRect(&client);
    list.InsertColumn(0, "", LVCFMT_LEFT, client.Width());
    list.SetNotifyOwner(this);
    list.SetNotifyWnd(GetSafeHwnd());
    // The list has no rows yet, so this disables OK and the three selection buttons until a fill
    // or a selection enables them.
    UpdateSelectionStatus();
    return TRUE;
}

void TListSelectionDialog::CreateList()
{
    // The template's control only marks the place: the list of the suite,
    // with its notifications, takes it over, also its place in the focus
    // order, so that the dialog opens with the focus on the list.
    CRect place(0, 0, 100, 100);
    if (CWnd* marker = GetDlgItem(IdList); marker != nullptr && marker->GetSafeHwnd() != nullptr) {
        // `GetWindowRect` answers in screen coordinates, but a child window is placed in its
        // parent's client coordinates, hence the conversion.
        marker->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    DWORD style = WS_VISIBLE | LVS_LIST | LVS_SHOWSELALWAYS;
    // Covers a `NoMultiSelect` made before the window existed; a later call changes the live list
    // itself.
    if (singleSelection)
        style |= LVS_SINGLESEL;
    if (list.Create(style, place, this, IdList))
        ReplaceDlgItem(IdList, &list);
}

// Asks for the position after the last row. The image and data flags are added to `mask` whenever
// a value is given, so a caller may pass the text flag alone.
int TListSelectionDialog::AddItem(const char* text, int image, long data, UINT mask)
{
    LVITEM item;
    item.mask = mask;
    item.iItem = list.GetItemCount();
    item.pszText = const_cast<char*>(text ? text : "");
    if (image != -1) {
        item.mask |= LVIF_IMAGE;
        item.iImage = image;
    }
    if (data != -1) {
        item.mask |= LVIF_PARAM;
        item.lParam = static_cast<LPARAM>(data);
    }
    const int row = list.InsertItem(item);
    // A fill with the updates off fits the column once, at its end.
    if (updates)
        FitColumn();
    return row;
}

void TListSelectionDialog::EnableUpdates(int on)
{
    // Set before anything else because the closing `UpdateSelectionStatus` returns early while the
    // flag is 0. It is a plain flag and not a counter: after two calls with 0, a single call with
    // 1 turns updates on again.
    updates = on;
    list.SetRedraw(on ? TRUE : FALSE);
    if (!on)
        return;
    FitColumn();
    list.Invalidate();
    UpdateSelectionStatus();
}

// The list shows every row's text whole, however long the names of a
// repository are, with a scroll bar when they are wider than the list: its
// column is as wide as its widest row, and at least as wide as the list.
void TListSelectionDialog::FitColumn()
{
    if (list.GetSafeHwnd() == nullptr || list.GetColumnCount() == 0)
        return;
    CRect client;
    list.GetClientRect(&client);
    // The autosize measures the rows and the next step only ever widens. In a list 200 pixels
    // wide, a widest row of 140 gives a column of 200, while one of 320 stays at 320 and scrolls.
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    if (list.GetColumnWidth(0) < client.Width())
        list.SetColumnWidth(0, client.Width());
}

void TListSelectionDialog::NoMultiSelect()
{
    // The flag is what `CreateList` and `OnInitDialog` read when the window does not exist yet.
    // Clearing the format keeps later status updates from writing to the hidden line.
    singleSelection = 1;
    statusFormat.clear();
    if (list.GetSafeHwnd() != nullptr)
        list.SetSingleSelection(1);
    HideStatusLine();
}

void TListSelectionDialog::HideStatusLine()
{
    EnableChild(IdStatus, FALSE);
    ShowChild(IdStatus, SW_HIDE);
}

int TListSelectionDialog::GetSelCount() const
{
    // The store is made by the first row the base `ProcessSelectedItem` collects, so before that
    // the count is 0.
    return selection ? selection->Argc() : 0;
}

const char* TListSelectionDialog::GetSelection(int index) const
{
    if (!selection || index < 0 || index >= selection->Argc())
        return nullptr;
    return (*selection)[index];
}

void TListSelectionDialog::SetSelection(int select, int all)
{
    // Each row changed below can send its own notification. With the updates off these do no work,
    // and the closing `EnableUpdates(1)` writes the status once.
    EnableUpdates(0);
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // `select` 0 wins over `all`. Inverting a list of three rows with rows 0 and 2 selected
        // leaves only row 1 selected.
        if (select == 0)
            list.SelectItem(row, 0);
        else if (all)
            list.SelectItem(row, 1);
        else
            list.SelectItem(row, !list.IsSelected(row));
    }
    EnableUpdates(1);
}

void TListSelectionDialog::OnOK()
{
    CWaitCursor wait;
    // Counted once before the walk, so that `k` can tell the last row: with three rows selected,
    // the third call gets `last` 1.
    const int count = static_cast<int>(list.GetSelectedCount());
    int k = 0;
    // Starting from -1 makes the search include row 0; a negative answer means that no selected
    // row is left.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
        ++k;
        if (!ProcessSelectedItem(row, k == count ? 1 : 0))
            break;
    }
    TZorvaneDialog::OnOK();
}

int TListSelectionDialog::ProcessSelectedItem(int row, int)
{
    if (!selection)
        selection = std::make_unique<TArgv>(static_cast<int>(list.GetSelectedCount()) + 1, -50);
    selection->Add(list.GetItemText(row, 0).c_str());
    return 1;
}

void TListSelectionDialog::UpdateSelectionStatus()
{
    // Does nothing during a bulk change or before the list window exists.
    if (!updates || list.GetSafeHwnd() == nullptr)
        return;
    const int selected = static_cast<int>(list.GetSelectedCount());
    const int total = list.GetItemCount();
    // OK needs a selected row, whereas the selection buttons only need rows to work on.
    EnableChild(IDOK, selected > 0);
    for (int id : {IdSelectAll, IdInvert, IdClear})
        EnableChild(id, total > 0);
    if (statusFormat.empty())
        return;
    TFmtBuf text;
    // The resource string must take two integers, the selected count first and the total second.
    text.Printf(statusFormat.c_str(), selected, total);
    SetDlgItemText(IdStatus, text.Str());
}

LRESULT TListSelectionDialog::OnListNotify(WPARAM id, LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (id != IdList || header == nullptr || header->code != LVN_ITEMCHANGED)
        return 0;
    // The same notification also reports text or image changes; only a state change can alter the
    // selection or the focus.
    if (reinterpret_cast<NMLISTVIEW*>(header)->uChanged & LVIF_STATE)
        UpdateSelectionStatus();
    return 0;
}

LRESULT TListSelectionDialog::OnNotifyDoubleClick(WPARAM message, LPARAM)
{
    // Only the left button confirms, and only with a row selected, matching the condition under
    // which OK is enabled. `OnOK` is virtual, so a derived dialog's own version runs.
    if (message == WM_LBUTTONDBLCLK && list.GetSelectedCount() > 0)
        OnOK();
    return 0;
}

LRESULT TListSelectionDialog::OnNotifyKeyDown(WPARAM key, LPARAM)
{
    // Ctrl must be down without Shift or Alt. Excluding Alt also excludes AltGr, which Windows
    // reports as Ctrl and Alt together.
    if ((key != 'A' && key != 'a') || !AfxIsKeyDown(platform::VK_CONTROL) || AfxIsKeyDown(platform::VK_SHIFT) ||
        AfxIsKeyDown(VK_MENU))
        return 0;
    SetSelection(1, 1);
    return 1;
}

// --- TAbsClassOpenDialog ---------------------------------------------------

BEGIN_MESSAGE_MAP(TAbsClassOpenDialog, TListSelectionDialog)
ON_COMMAND(TAbsClassOpenDialog::IdFilters, OnCmdFilters)
ON_COMMAND(TAbsClassOpenDialog::IdClassInfo, OnCmdInfo)
END_MESSAGE_MAP()

TAbsClassOpenDialog::TAbsClassOpenDialog(CWnd* parent, TZorvaneDatabase* database, int dialogId, int captionId)
    : TListSelectionDialog(parent, database ? database->GetSystem() : nullptr, dialogId, captionId)
{
    // The base got its system from the same database; a null database gives a null system, which
    // `FilterProfile` checks for.
    SetDatabase(database);
}

BOOL TAbsClassOpenDialog::OnInitDialog()
{
    TListSelectionDialog::OnInitDialog();
    // Rows carry their class type as their image.
    GetList().SetImageList(TClassTypeImageList::GetSmallImageList(), LVSIL_SMALL);
    // 0 uses the stored filter without asking first. The result is not needed: the dialog opens
    // even when nothing was filled.
    FilterAndFill(0);
    SetDlgItemCheck(IdReadOnly, readOnly);
    return TRUE;
}

void TAbsClassOpenDialog::OnOK()
{
    // Read before the base walks the rows, because `ProcessSelectedItem` puts this value into each
    // class reference.
    readOnly = GetDlgItemCheck(IdReadOnly);
    TListSelectionDialog::OnOK();
}

void TAbsClassOpenDialog::NoReadOnlyCheckBox()
{
    EnableChild(IdReadOnly, FALSE);
    ShowChild(IdReadOnly, SW_HIDE);
}

TProfile* TAbsClassOpenDialog::FilterProfile() const
{
    // A profile set by the program takes precedence; null comes back only when there is neither
    // such a profile nor a system.
    if (filterProfile != nullptr || GetSystem() == nullptr)
        return filterProfile;
    return GetSystem()->GetUserProfile(1);
}

int TAbsClassOpenDialog::FilterAndFill(int show)
{
    // The filter lives for one fill. Whatever the outcome, it is closed before it goes back to the
    // program through `DeleteFilter`.
    TClassFilterBase* filter = CreateFilter();
    if (filter == nullptr)
        return 0;
    int result = FilterAndFill(filter, show);
    filter->Close();
    DeleteFilter(filter);
    return result;
}

int TAbsClassOpenDialog::FilterAndFill(TClassFilterBase* filter, int show)
{
    TProfile* profile = FilterProfile();
    // Loaded here only when the dialog is not shown first; otherwise the filter dialog gets the
    // profile and the load flag. A failed load ends the fill with the list untouched.
    if (show == 0 && profile != nullptr && !filter->Load(profile))
        return GetSystem()->ErrorMsg(*profile);
    if (!PrepareFilter(filter, show == 1))
        return 0;
    return FillList(filter);
}

int TAbsClassOpenDialog::PrepareFilter(TClassFilterBase* filter, int askFirst)
{
    int ask = askFirst;
    // Repeats until the filter opens or the user cancels. With `askFirst` 0 and a bad pattern,
    // `Open` fails, the error is shown, `ask` becomes 1 and the next round starts with the dialog.
    for (;;) {
        if (ask) {
            TClassFilterDialog dialog(this, GetSystem(), filter, FilterDialogFlags, FilterProfile(), nullptr);
            if (dialog.DoModal() != IDOK)
                return 0;
        }
        // Applied in every round, after the dialog and before `Open`, so that neither stored nor
        // edited settings bring the function groups back.
        if (noFnGroup)
            filter->bClassTypes[CLASSTYPE_FNGROUP] = 0;
        ESP status;
        if (filter->Open(status, nullptr))
            return 1;
        GetSystem()->ErrorMsg(status);
        ask = 1;
    }
}

int TAbsClassOpenDialog::FillList(TClassFilterBase* filter)
{
    TZorvaneDatabaseTable& table = ClassTable();
    {
        // The inner block ends the wait cursor before a failure is reported below.
        CWaitCursor wait;
        EnableUpdates(0);
        // Reached only with an opened filter, so a cancelled dialog keeps the earlier rows.
        list.DeleteAllItems();
        int ok = table.MoveFirst();
        while (ok && table.Status() == 0 && table.GetRecord()) {
            // The filter and `InsertClass` both use the table's current record, so they must run
            // before `MoveNext`.
            if (filter->Match(GetSystem(), GetClassRecord()))
                InsertClass();
            ok = table.MoveNext();
        }
        EnableUpdates(1);
    }
    // Running off the end is the normal way out and is cleared from the table. Any other status is
    // reported, and the rows added so far stay.
    if (table.Status() == ESP_END_OF_TABLE) {
        table.ClearError();
        return 1;
    }
    return GetSystem()->ErrorMsg(table);
}

void TAbsClassOpenDialog::InsertClass()
{
    const TClassRecord& cls = ClassRecord();
    // The class id travels as the row's data, from which `GetItemClassId` and
    // `ProcessSelectedItem` read it back.
    AddItem(cls.QualifiedName(), static_cast<int>(cls.ClassType()), static_cast<long>(cls.cid),
        LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
}

// Replaces the base's collecting, so `GetSelCount` stays 0 here. Row "Name" with id 12 becomes
// "+Name@12", or "-Name@12" when read-only, and a 0 from `AddSelection` ends the walk.
int TAbsClassOpenDialog::ProcessSelectedItem(int row, int)
{
    TClassRef ref;
    ref.strClassName = list.GetItemText(row, 0).c_str();
    ref.cid = static_cast<ULONG32>(list.GetItemData(row));
    ref.bSelected = readOnly ? 0 : 1;
    String text;
    ref.Unparse(text, '@', 1);
    return AddSelection(text);
}

void TAbsClassOpenDialog::UpdateSelectionStatus()
{
    if (!updates)
        return;
    TListSelectionDialog::UpdateSelectionStatus();
    // The sheet is for the focused row, which need not be selected, so this button follows the
    // focus and not the selected count.
    EnableChild(IdClassInfo, list.FindFocusItem() >= 0);
}

void TAbsClassOpenDialog::OnCmdInfo()
{
    int row = list.FindFocusItem();
    if (row < 0)
        return;
    unsigned long classId = GetItemClassId(row);
    // An id of 0 is taken as no class, and no sheet opens.
    if (classId == 0)
        return;
    TClassInfoPropertySheet sheet(this, GetDatabase(), classId);
    sheet.DoModal();
}

// --- TClassFilterDialog ----------------------------------------------------

TClassFilterDialog::TClassFilterDialog(
    CWnd* parent, TSystem* system, TClassFilterBase* filter, int flags, TProfile* profile, TIntlInfo*)
    : TAbsOptionsDialog(parent, system, DialogId, filter, flags, profile), filter(filter)
{}

void TClassFilterDialog::DoDataExchange(CDataExchange* pDX)
{
    TAbsOptionsDialog::DoDataExchange(pDX);
    TDataExchange dx(pDX, GetSystem());
    // The box comes first: its new value decides how the patterns are checked.
    DDX_Check(pDX, 114, filter->bRegEx);
    DoDDXRegEx(dx, 100, filter->strNamePattern, "_ClassFiltersName");
    DoDDXRegEx(dx, 101, filter->strKeywords, "_ClassFiltersKeywords");
    DoDDXRegEx(dx, 102, filter->strOwnerPattern, "_ClassFiltersOwner");
    DoDDXRegEx(dx, 103, filter->strCreatorPattern, "_ClassFiltersCreator");
    DDX_Check(pDX, 115, filter->bCaseSensitive);
    DoDDXTimestamp(dx, 104, filter->strCreateTimes);
    DoDDXTimestamp(dx, 105, filter->strModifyTimes);
    // The loops rely on consecutive control ids: stages 0 to 4 use 106 to 110, and states 0 to 2
    // use 111 to 113.
    for (int stage = 0; stage < 5; ++stage)
        DDX_Check(pDX, 106 + stage, filter->bStages[stage]);
    for (int state = 0; state < 3; ++state)
        DDX_Check(pDX, 111 + state, filter->bVersionStatus[state]);
    DDX_Check(pDX, 116, filter->bExceptionsOnly);
}

void TClassFilterDialog::DoDDXRegEx(TDataExchange& dx, int id, String& value, const char* history)
{
    // The order matters: the text is exchanged, then checked, and only then recorded. With the box
    // unticked the check is skipped and the text is taken as it stands.
    DDX_CBStringWithHistory(dx, id, value, history, 0);
    if (filter->bRegEx)
        DDV_RegEx(dx, value);
    DDX_UpdateHistory(dx, value);
}

void TClassFilterDialog::DoDDXTimestamp(TDataExchange& dx, int id, String& value)
{
    // Both time fields use this one history, so a range entered for creation is also offered for
    // modification.
    DDX_CBStringWithHistory(dx, id, value, "_ClassFiltersTimestamp", 0);
    DDV_TimestampRange(dx, value);
    DDX_UpdateHistory(dx, value);
}
