#include "appframe/views/wizgallery.h"

#include <cstring>
#include <vector>

#include "kernel/addins.h"
#include "kernel/esp.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/gdi.h"
#include "ui/statictext.h"

namespace {

// The view mode that every gallery list of the process shows.
LISTVIEWMODE sharedViewMode = LVM_LARGEICONS;

constexpr int kLargeSize = 32;
constexpr int kSmallSize = 16;
constexpr int kInitialImages = 20;
constexpr int kGrowImages = 10;
// Moves a top-level window to `place` as it is.
void MoveTo(CWnd& window, CPoint place)
{
    window.SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Adds an icon of the add-in list, or an empty image in its place, so that
// image i of the list stays image i here.
void AddImage(CImageList& images, HICON icon)
{
    if (images.Add(icon) < 0)
        images.AddEmpty();
}

}  // namespace

// --- TZrvnAddInGallery -----------------------------------------------------

TZrvnAddInGallery::TZrvnAddInGallery(CWnd* parent, TSystem* system, CZrvnAddInContext* context)
    : TPropertySheet(parent, system, "Zorvane Wizard Gallery", 0), context(context)
{
    TZrvnAddInList* list = GetAddInList();
    if (list == nullptr || !largeImages.Create(kLargeSize, kLargeSize, ILC_COLOR, kInitialImages, kGrowImages) ||
        !smallImages.Create(kSmallSize, kSmallSize, ILC_COLOR, kInitialImages, kGrowImages))
        return;
    for (int i = 0; i < list->GetNumImages(); ++i) {
        AddImage(largeImages, list->GetImageIcon(i, 1));
        AddImage(smallImages, list->GetImageIcon(i, 0));
    }
    for (int category = 0; category < list->GetNumCategories(); ++category)
        if (HasRunnableWizard(*list, category))
            RegisterPage(new TZrvnGalleryPage(this, category));
}

// Failures of a wizard's interface only cost the wizard its say here.
int TZrvnAddInGallery::HasRunnableWizard(TZrvnAddInList& list, int category)
{
    for (int i = 0; i < list.GetNumWizards(); ++i) {
        TZrvnWizardInfo* info = list.GetWizardInfo(i);
        if (info == nullptr || info->GetCategoryIndex() != category)
            continue;
        if (info->GetAddIn() != nullptr && info->GetAddIn()->IsRefused())
            continue;
        CZrvnWizard* wizard = info->GetInterface();
        if (wizard == nullptr) {
            // A module refused just now is named once; later galleries
            // leave it out without a word.
            if (info->GetAddIn() != nullptr && info->GetAddIn()->IsRefused())
                GetSystem()->ErrorMsg(*info);
            info->ClearError();
            continue;
        }
        int canRun = 0;
        const int called =
            SceCallAddIn(*info, info->GetAddInName(), "CanRun", [&] { canRun = wizard->CanRun(context); });
        if (!info->ReleaseInterface(0))
            info->ClearError();
        if (!called) {
            info->GetAddIn()->Refuse();
            GetSystem()->ErrorMsg(*info);
            info->ClearError();
            continue;
        }
        if (canRun)
            return 1;
    }
    return 0;
}

TZrvnAddInList* TZrvnAddInGallery::GetAddInList()
{
    TZrvnAddInList* list = GetSystem()->GetAddInList(1);
    if (list == nullptr)
        GetSystem()->ErrorMsg(*GetSystem());
    return list;
}

void TZrvnAddInGallery::SetModalResult(int result)
{
    modalResult = result;
    modalResultSet = 1;
}

void TZrvnAddInGallery::SetImageLists(CListCtrl& list)
{
    list.SetImageList(&largeImages, LVSIL_NORMAL);
    list.SetImageList(&smallImages, LVSIL_SMALL);
}

int TZrvnAddInGallery::DoModal()
{
    modalResult = IDCANCEL;
    modalResultSet = 0;
    int result = TPropertySheet::DoModal();
    return result == IDOK && modalResultSet ? modalResult : result;
}

BOOL TZrvnAddInGallery::OnInitDialog()
{
    TPropertySheet::OnInitDialog();
    if (initialCategory < 0)
        return TRUE;
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<TZrvnGalleryPage*>(GetPage(i));
        if (page != nullptr && page->GetCategory() == initialCategory) {
            SetActivePage(i);
            break;
        }
    }
    return TRUE;
}

LISTVIEWMODE TZrvnAddInGallery::GetViewMode()
{
    return sharedViewMode;
}

void TZrvnAddInGallery::SetViewMode(LISTVIEWMODE mode)
{
    sharedViewMode = mode;
}

// --- TZrvnGalleryPage ------------------------------------------------------

BEGIN_MESSAGE_MAP(TZrvnGalleryPage, TPropertyPage)
ON_MESSAGE(WM_NOTIFY, OnNotifyMessage)
ON_MESSAGE(TListCtrl::NotifyDoubleClick, OnListDoubleClick)
ON_COMMAND_RANGE(ID_VIEW_LARGEICON, ID_VIEW_DETAILS, OnViewMode)
END_MESSAGE_MAP()

TZrvnGalleryPage::TZrvnGalleryPage(TZrvnAddInGallery* gallery, int category, unsigned dialogId)
    : TPropertyPage(gallery, dialogId), gallery(gallery), category(category)
{}

std::string TZrvnGalleryPage::GetCaption() const
{
    TZrvnAddInList* list = gallery->GetSystem()->GetAddInList(0);
    const char* name = list != nullptr ? list->GetCategoryName(category) : nullptr;
    return name != nullptr ? name : "";
}

BOOL TZrvnGalleryPage::OnInitDialog()
{
    CreateList();
    ShowPicture();
    TPropertyPage::OnInitDialog();
    CreateViewBar();
    ApplyViewMode();
    AddItems();
    UpdateDescription();
    return TRUE;
}

// Hides the template's control `id`, whose place a control of the page
// takes; its rectangle, an empty one when there is no such control.
CRect TZrvnGalleryPage::TakePlaceOf(int id)
{
    CWnd* placeholder = GetDlgItem(id);
    if (placeholder == nullptr || placeholder->GetSafeHwnd() == nullptr)
        return CRect();
    placeholder->ShowWindow(SW_HIDE);
    CRect place;
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    return place;
}

void TZrvnGalleryPage::CreateList()
{
    CRect rect = TakePlaceOf(IdList);
    if (rect.IsRectEmpty())
        return;
    DWORD style = WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE | LVS_SINGLESEL;
    if (!list.Create(style, rect, this, IdList))
        return;
    // The page opens with the focus on the list, as on the template's control.
    ReplaceDlgItem(IdList, &list);
    gallery->SetImageLists(list);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, rect.Width() / 2);
    list.InsertColumn(1, "Add-In", LVCFMT_LEFT, rect.Width() / 2);
    list.SetNotifyOwner(this);
    list.SetNotifyWnd(m_hWnd);
}

void TZrvnGalleryPage::ShowPicture()
{
    auto* picture = dynamic_cast<CStatic*>(GetDlgItem(IdPicture));
    HBITMAP bitmap = platform::LoadBitmap(nullptr, PictureBitmap);
    if (picture != nullptr && bitmap != nullptr) {
        picture->ModifyStyle(0, SS_CENTERIMAGE);
        picture->SetBitmap(bitmap);
    }
    // The picture keeps a copy of the pixels.
    platform::DeleteObject(bitmap);
}

void TZrvnGalleryPage::CreateViewBar()
{
    CRect rect = TakePlaceOf(IdButtons);
    if (!rect.IsRectEmpty() && viewBar.Create(rect, this, IdViewBar) && viewBar.LoadButtons(ViewButtons))
        viewBar.AutoSize();
}

void TZrvnGalleryPage::ApplyViewMode()
{
    LISTVIEWMODE mode = TZrvnAddInGallery::GetViewMode();
    if (list.GetSafeHwnd() != nullptr)
        list.SetViewMode(mode);
    viewBar.CheckButton(ID_VIEW_LARGEICON + static_cast<UINT>(mode), TRUE);
}

void TZrvnGalleryPage::AddItems()
{
    TZrvnAddInList* addIns = gallery->GetSystem()->GetAddInList(0);
    if (addIns == nullptr || list.GetSafeHwnd() == nullptr)
        return;
    for (int i = 0; i < addIns->GetNumWizards(); ++i) {
        TZrvnWizardInfo* info = addIns->GetWizardInfo(i);
        if (info == nullptr || info->GetCategoryIndex() != category || IsRefused(info))
            continue;
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM | (info->GetImageIndex() >= 0 ? LVIF_IMAGE : 0u);
        item.iItem = list.GetItemCount();
        item.pszText = const_cast<char*>(info->GetName());
        item.lParam = i;
        item.iImage = info->GetImageIndex();
        int at = list.InsertItem(item);
        list.SetItemText(at, 1, info->GetAddInName());
    }
}

BOOL TZrvnGalleryPage::OnSetActive()
{
    if (!TPropertyPage::OnSetActive())
        return FALSE;
    DropRefused();
    ApplyViewMode();
    return TRUE;
}

int TZrvnGalleryPage::IsRefused(TZrvnWizardInfo* info)
{
    return info != nullptr && info->GetAddIn() != nullptr && info->GetAddIn()->IsRefused();
}

void TZrvnGalleryPage::DropRefused()
{
    TZrvnAddInList* addIns = gallery->GetSystem()->GetAddInList(0);
    if (addIns == nullptr || list.GetSafeHwnd() == nullptr)
        return;
    for (int item = list.GetItemCount() - 1; item >= 0; --item)
        if (IsRefused(addIns->GetWizardInfo(static_cast<int>(list.GetItemData(item)))))
            list.DeleteItem(item);
}

// The wizard's module threw while its interface was held: the interface is
// given back (what that says is passed over), then the module is refused
// with the failure of the call that threw.
void TZrvnGalleryPage::ReleaseAndRefuse(TZrvnWizardInfo& info)
{
    ESP failure = info;
    info.ClearError();
    info.ReleaseInterface(0);
    info.ClearError();
    info.TheFailure(failure);
    RefuseModule(info);
}

// A wizard's module threw: it is refused, its wizards leave the page, and
// the failure that names it is shown.
void TZrvnGalleryPage::RefuseModule(TZrvnWizardInfo& info)
{
    if (info.GetAddIn() != nullptr)
        info.GetAddIn()->Refuse();
    DropRefused();
    ShowFailure(info);
    UpdateDescription();
}

void TZrvnGalleryPage::OnViewMode(UINT command)
{
    LISTVIEWMODE mode = TZorvaneMDIListView::LvmFromCmd(command);
    if (mode != list.GetViewMode())
        list.SetViewMode(mode);
    TZrvnAddInGallery::SetViewMode(mode);
    viewBar.CheckButton(command, TRUE);
}

LRESULT TZrvnGalleryPage::OnNotifyMessage(WPARAM id, LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && id == IdList && header->code == LVN_ITEMCHANGED && list.FindFocusItem() != lastFocus)
        UpdateDescription();
    return 0;
}

LRESULT TZrvnGalleryPage::OnListDoubleClick(WPARAM, LPARAM)
{
    int item = list.FindFocusItem();
    if (item >= 0 && list.IsSelected(item))
        gallery->PressButton(PSBTN_OK);
    return 0;
}

void TZrvnGalleryPage::EnableOK(int enable)
{
    if (CWnd* ok = gallery->GetDlgItem(IDOK))
        ok->EnableWindow(enable);
}

// Shows a failure while the page refuses to apply, so that an OK pressed
// during the message does nothing.
void TZrvnGalleryPage::ShowFailure(ESP& failure)
{
    applyAllowed = 0;
    GetSystem()->ErrorMsg(failure);
    failure.ClearError();
    applyAllowed = 1;
}

void TZrvnGalleryPage::UpdateDescription()
{
    lastFocus = list.GetSafeHwnd() != nullptr ? list.FindFocusItem() : -1;
    TZrvnAddInList* addIns = gallery->GetSystem()->GetAddInList(0);
    TZrvnWizardInfo* info = lastFocus >= 0 && addIns != nullptr
                                ? addIns->GetWizardInfo(static_cast<int>(list.GetItemData(lastFocus)))
                                : nullptr;
    if (info == nullptr) {
        SetDlgItemText(IdDescription, "");
        EnableOK(0);
        return;
    }
    CZrvnWizard* wizard = info->GetInterface();
    if (wizard == nullptr) {
        if (IsRefused(info))
            RefuseModule(*info);
        else
            ShowFailure(*info);
        return;
    }
    std::vector<char> text(1, '\0');
    const int called = SceCallAddIn(*info, info->GetAddInName(), "GetDescription", [&] {
        int size = wizard->GetDescription(nullptr, 0);
        text.assign(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        wizard->GetDescription(text.data(), static_cast<int>(text.size()));
    });
    text.back() = '\0';
    if (!called) {
        ReleaseAndRefuse(*info);
        return;
    }
    SetDlgItemText(IdDescription, text.data());
    if (!info->ReleaseInterface(0))
        ShowFailure(*info);
    EnableOK(1);
}

BOOL TZrvnGalleryPage::OnApply()
{
    if (gallery->GetActivePage() != this)
        return TRUE;
    int item = list.GetSafeHwnd() != nullptr ? list.FindFocusItem() : -1;
    if (!applyAllowed || item < 0)
        return FALSE;
    return RunWizard(item);
}

int TZrvnGalleryPage::RunWizard(int item)
{
    TZrvnAddInList* addIns = gallery->GetAddInList();
    if (addIns == nullptr)
        return 0;
    TZrvnWizardInfo* info = addIns->GetWizardInfo(static_cast<int>(list.GetItemData(item)));
    if (info == nullptr) {
        addIns->Fail(ESP_GENERAL_FAILURE, "Wizard Gallery");
        ShowFailure(*addIns);
        return 0;
    }
    CZrvnWizard* wizard = info->GetInterface();
    if (wizard == nullptr) {
        if (IsRefused(info))
            RefuseModule(*info);
        else
            ShowFailure(*info);
        return 0;
    }
    // The gallery waits hidden while its wizard runs: its loop runs on, and
    // what opens meanwhile goes over the composer. A window moved off the
    // screen would not do, as the window manager keeps an edge of it on.
    CWnd* window = gallery->GetTopLevelParent();
    CRect place;
    if (window != nullptr) {
        window->GetWindowRect(&place);
        window->ShowWindow(SW_HIDE);
    }
    auto comeBack = [&] {
        if (window == nullptr)
            return;
        window->ShowWindow(SW_SHOW);
        MoveTo(*window, place.TopLeft());
        window->SetActiveWindow();
    };
    int result = 0;
    if (!SceCallAddIn(*info, info->GetAddInName(), "Run", [&] { result = wizard->Run(gallery->GetAddInContext()); })) {
        // The gallery comes back and stays open without the module.
        comeBack();
        ReleaseAndRefuse(*info);
        return 0;
    }
    int back = result == ID_WIZBACK;
    if (back)
        comeBack();
    if (!back) {
        ESP* status = gallery->GetAddInContext() != nullptr ? gallery->GetAddInContext()->GetStatusObject() : nullptr;
        ESP shown = status != nullptr ? *status : ESP();
        if (result == IDCANCEL && shown.Error())
            GetSystem()->ErrorMsg(shown);
        gallery->SetModalResult(result);
    }
    // Released on the way back too, so that the add-in can be unloaded.
    if (!info->ReleaseInterface(0))
        ShowFailure(*info);
    return back ? 0 : 1;
}
