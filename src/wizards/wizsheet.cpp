/*
 * Runs a wizard as a property sheet whose pages can be switched off or made conditional, and
 * supplies the page behaviour that goes with it. The sheet keeps an entry for each registered
 * page, in the order of the sheet's own page indices, and its searches for the next or previous
 * page skip those that are off. Pages drive the navigation: on Next and Back they exchange their
 * data, ask the sheet for a target and activate it themselves. On activation a page also refreshes
 * the sheet's buttons and progress bar. Pages further keep check boxes in step with a combo box of
 * named presets, and show a framed column of pictures.
 */
#include "wizards/wizsheet.h"

#include <algorithm>
#include <string>

#include "kernel/addin_iface.h"
#include "ui/button.h"
#include "ui/combobox.h"
#include "ui/controls.h"
#include "ui/dataexchange.h"
#include "ui/dc.h"
#include "ui/statictext.h"
#include "wizards/gradientprogress.h"

namespace {

// Posted by the sheet to itself: the button row has its places, the
// progress bar takes its own.
constexpr UINT kPlaceProgress = WM_USER + 791;

// A free function, as is CaptionOf, because both run while the base class is being built, before
// the sheet's own members exist. A parent given by the caller wins; otherwise the add-in's frame
// is used, and without a context the parent stays null.
CWnd* ParentOf(CZWizControlContext* controls, CWnd* parent)
{
    if (parent != nullptr || controls == nullptr || controls->GetAddInContext() == nullptr)
        return parent;
    return controls->GetAddInContext()->GetFrame();
}

// The sheet's caption: the one given, else the name of the wizard it runs,
// so that its window says which wizard it is.
std::string CaptionOf(CZWizControlContext* controls, const char* caption)
{
    if (caption != nullptr && *caption != '\0')
        return caption;
    CZrvnWizard* wizard = controls != nullptr ? controls->GetWizard() : nullptr;
    char name[256] = "";
    if (wizard == nullptr)
        return "";
    wizard->GetName(name, sizeof name);
    // The last byte is forced to zero, so whatever GetName wrote, the text ends within the buffer
    // and holds at most 255 characters.
    name[sizeof name - 1] = '\0';
    return name;
}

// The child services that the sheet and its pages share.
int EnableChildOf(CDialog& dialog, int id, int enable)
{
    CWnd* child = dialog.GetDlgItem(id);
    if (child == nullptr)
        return 0;
    child->EnableWindow(enable != 0);
    return 1;
}

// A control that isn't on the dialog reads as 0, the same as an unticked box; IdiomMatches relies
// on this for its comparison.
int CheckOf(CDialog& dialog, int id)
{
    return dialog.GetDlgItem(id) != nullptr ? static_cast<int>(dialog.IsDlgButtonChecked(id)) : 0;
}

void SetCheckOf(CDialog& dialog, int id, int state)
{
    if (dialog.GetDlgItem(id) != nullptr)
        dialog.CheckDlgButton(id, static_cast<UINT>(state));
}

// A child's rectangle in the client coordinates of `dialog`.
CRect ChildRect(CDialog& dialog, CWnd* child)
{
    CRect rect;
    child->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

// True when the page's boxes agree with the idiom's list, which ends at control id 0. IDIOM_ANY
// entries are passed over, and any nonzero check state counts as ticked. An idiom with no list, or
// with nothing but IDIOM_ANY in it, matches whatever the page holds.
bool IdiomMatches(CDialog& page, const IDIOM_DESC& idiom)
{
    for (const IDIOM_CTRL* c = idiom.controls; c != nullptr && c->controlId != 0; ++c)
        if (c->state != IDIOM_ANY && (CheckOf(page, c->controlId) != 0) != (c->state == IDIOM_TICKED))
            return false;
    return true;
}

}  // namespace

// ---- the sheet

CZWizPropertySheet::CZWizPropertySheet(CZWizControlContext* controls, UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, ParentOf(controls, parent), selectPage), controls(controls)
{
    entries.reserve(10);
    // PSH_HASHELP asks for the Help button, whose place OnInitDialog gives to Cancel.
    m_psh.dwFlags |= PSH_WIZARD | PSH_NOAPPLYNOW | PSH_HASHELP;
}

CZWizPropertySheet::CZWizPropertySheet(
    CZWizControlContext* controls, const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(CaptionOf(controls, caption).c_str(), ParentOf(controls, parent), selectPage), controls(controls)
{
    entries.reserve(10);
    m_psh.dwFlags |= PSH_WIZARD | PSH_NOAPPLYNOW | PSH_HASHELP;
}

CZWizPropertySheet::~CZWizPropertySheet()
{
    // The pages' windows go with the sheet's before the pages themselves.
    DestroyWindow();
    // The sheet owns the pages it was given through RegisterPage, so they must be allocated with
    // new and not deleted elsewhere.
    for (TPageEntry& entry : entries)
        delete entry.page;
}

// Entry and page are added together, so an index into entries is also the sheet's page index;
// pages added by AddPage alone would break that. A page starts enabled, and a null condition is
// stored as an empty one, meaning unconditional. A null page is ignored and takes no index.
void CZWizPropertySheet::RegisterPage(CZWizPropertyPage* page, const char* condition)
{
    if (page == nullptr)
        return;
    entries.push_back({1, page, condition != nullptr ? condition : ""});
    AddPage(page);
}

CZrvnAddInContext* CZWizPropertySheet::GetAddInContext() const
{
    return controls != nullptr ? controls->GetAddInContext() : nullptr;
}

void CZWizPropertySheet::EnablePage(int index, int enable)
{
    if (index >= 0 && index < static_cast<int>(entries.size()))
        entries[static_cast<std::size_t>(index)].enabled = enable;
}

// The flag set by EnablePage comes first: a page switched off stays off whatever its condition
// says. The condition is evaluated only when asked for, present, and a context exists to evaluate
// it; otherwise the flag alone is the answer. An index out of range counts as disabled.
int CZWizPropertySheet::IsPageEnabled(int index, int evaluate)
{
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return 0;
    const TPageEntry& entry = entries[static_cast<std::size_t>(index)];
    if (!entry.enabled || !evaluate || entry.condition.empty() || GetAddInContext() == nullptr)
        return entry.enabled;
    return GetAddInContext()->EvaluateExpression(entry.condition.c_str());
}

// Conditions are evaluated anew on each call, so the answer can change as the wizard's answers do.
// With page 0 active and page 1's condition giving 0, the result is 2 if that page is enabled; -1
// means there is none ahead.
int CZWizPropertySheet::GetNextEnabledPage()
{
    for (int i = GetActiveIndex() + 1; i < static_cast<int>(entries.size()); ++i)
        if (IsPageEnabled(i, 1))
            return i;
    return -1;
}

int CZWizPropertySheet::GetPrevEnabledPage()
{
    for (int i = GetActiveIndex() - 1; i >= 0; --i)
        if (IsPageEnabled(i, 1))
            return i;
    return -1;
}

int CZWizPropertySheet::EnableChild(int id, int enable)
{
    return EnableChildOf(*this, id, enable);
}

int CZWizPropertySheet::GetDlgItemCheck(int id)
{
    return CheckOf(*this, id);
}

void CZWizPropertySheet::SetDlgItemCheck(int id, int state)
{
    SetCheckOf(*this, id, state);
}

BOOL CZWizPropertySheet::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    // The order matters. Finish takes Cancel's place first, which hides Cancel; the second call
    // then moves Cancel to Help's place and shows it again. The other way round, Finish would land
    // on Help's old place and Cancel would end up hidden.
    MoveButtonToButton(static_cast<int>(ID_WIZFINISH), IDCANCEL, 1);
    MoveButtonToButton(IDCANCEL, IDHELP, 1);
    CreateProgressCtrl();
    PostMessage(kPlaceProgress);
    return result;
}

// Puts button `id` at the top left corner of button `place`, keeping its own size, and disables
// and hides the one that stood there. If `place` doesn't exist the button stays where it is but is
// still shown on request. Returns 0 only when `id` itself is missing.
int CZWizPropertySheet::MoveButtonToButton(int id, int place, int show)
{
    CWnd* button = GetDlgItem(id);
    if (button == nullptr)
        return 0;
    if (CWnd* target = GetDlgItem(place)) {
        CRect rect = ChildRect(*this, target);
        button->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        target->EnableWindow(FALSE);
        target->ShowWindow(SW_HIDE);
    }
    if (show) {
        button->ShowWindow(SW_SHOW);
        button->EnableWindow(TRUE);
    }
    return 1;
}

CGradientProgressCtrl* CZWizPropertySheet::GetProgressCtrl() const
{
    return dynamic_cast<CGradientProgressCtrl*>(GetDlgItem(kWizProgressId));
}

void CZWizPropertySheet::CreateProgressCtrl()
{
    // A single page has no progress to show, and without a Back button there is nothing to place
    // the bar against. The last test keeps a second call from making another bar.
    if (GetPageCount() < 2 || GetDlgItem(static_cast<int>(ID_WIZBACK)) == nullptr || GetProgressCtrl() != nullptr)
        return;
    auto* bar = new CGradientProgressCtrl;
    bar->SetStartColor(kWizProgressStart);
    bar->SetEndColor(kWizProgressEnd);
    // The one-pixel rectangle is only a start; PlaceProgressCtrl sets the real one. Until
    // AddControl is reached the bar belongs to this function, so a failed Create deletes it here.
    if (!bar->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, static_cast<UINT>(kWizProgressId))) {
        delete bar;
        return;
    }
    AddControl(kWizProgressId, bar);
    bar->SetRange(0, GetPageCount());
    // Positions count from 1: on the second of four pages the bar stands at 2 of 4, and the last
    // page fills it. The start is set here because SetProgressPos does nothing while there is no
    // bar.
    bar->SetPos(GetActiveIndex() >= 0 ? GetActiveIndex() + 1 : 1);
    PlaceProgressCtrl();
}

void CZWizPropertySheet::PlaceProgressCtrl()
{
    CGradientProgressCtrl* bar = GetProgressCtrl();
    CWnd* back = GetDlgItem(static_cast<int>(ID_WIZBACK));
    if (bar == nullptr || back == nullptr)
        return;
    int margin = 12;
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        CRect client;
        GetClientRect(&client);
        // The gap to the right of Cancel is repeated at the left of the bar and between the bar
        // and Back, so the row looks even; 12 serves when there is no Cancel.
        margin = client.right - ChildRect(*this, cancel).right;
    }
    CRect backRect = ChildRect(*this, back);
    // Half the height of Back, rounded up, and centred on it: a button 23 high gives a bar 12
    // high, starting 5 below the button's top.
    int height = (backRect.Height() + 1) / 2;
    int top = backRect.top + (backRect.Height() - height) / 2;
    // The width is held at zero or more in case Back lies closer to the left edge than two
    // margins.
    bar->SetWindowPos(
        nullptr, margin, top, std::max(0, backRect.left - margin - margin), height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// -1 stands for the active page, turned from its zero-based index into the bar's count from 1.
void CZWizPropertySheet::SetProgressPos(int pos)
{
    if (CGradientProgressCtrl* bar = GetProgressCtrl())
        bar->SetPos(pos == -1 ? GetActiveIndex() + 1 : pos);
}

LRESULT CZWizPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kPlaceProgress)
        return CPropertySheet::WindowProc(message, wParam, lParam);
    PlaceProgressCtrl();
    return 0;
}

// ---- the page

BEGIN_MESSAGE_MAP(CZWizPropertyPage, CPropertyPage)
ON_WM_PAINT()
END_MESSAGE_MAP()

CZWizPropertyPage::CZWizPropertyPage(CZWizPropertySheet* sheet, UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), sheet(sheet)
{}

CZWizPropertyPage::~CZWizPropertyPage()
{
    // The pages' pictures outlive the controls that show them: the sheet destroys its windows
    // before deleting its pages.
    for (TPicture& picture : pictures)
        FreePicture(picture);
}

void CZWizPropertyPage::DDX_Var(CDataExchange* pDX, int controlId, const char* name, int required)
{
    GetControlContext()->DDX_Var(pDX, controlId, name, required);
}

int CZWizPropertyPage::EnableChild(int id, int enable)
{
    return EnableChildOf(*this, id, enable);
}

int CZWizPropertyPage::GetDlgItemCheck(int id)
{
    return CheckOf(*this, id);
}

void CZWizPropertyPage::SetDlgItemCheck(int id, int state)
{
    SetCheckOf(*this, id, state);
}

BOOL CZWizPropertyPage::OnSetActive()
{
    sheet->SetProgressPos(-1);
    bool first = sheet->GetActiveIndex() == 0;
    // Back stays enabled on the first page although no page precedes it, since there it ends the
    // sheet and returns to the gallery.
    sheet->EnableChild(static_cast<int>(ID_WIZBACK), first || sheet->GetPrevEnabledPage() >= 0);
    sheet->EnableChild(static_cast<int>(ID_WIZNEXT), sheet->GetNextEnabledPage() >= 0);
    sheet->EnableChild(static_cast<int>(ID_WIZFINISH), 1);
    return CPropertyPage::OnSetActive();
}

// Data is exchanged before the search, so conditions are evaluated after this page's answers have
// been taken. SetActivePage does the move itself, which lets disabled pages be skipped; -1 then
// tells the framework not to advance on its own. A failed check keeps the user on this page.
LRESULT CZWizPropertyPage::OnWizardNext()
{
    if (!UpdateData(TRUE))
        return -1;
    int next = sheet->GetNextEnabledPage();
    if (next >= 0)
        sheet->SetActivePage(next);
    return -1;
}

LRESULT CZWizPropertyPage::OnWizardBack()
{
    if (sheet->GetActiveIndex() == 0) {
        // Back to the gallery: the answers of this page are not checked.
        GetControlContext()->SetEnableDDV(0);
        // Ending with ID_WIZBACK lets whoever runs the sheet tell a return to the gallery from
        // Finish or Cancel.
        sheet->EndDialog(static_cast<int>(ID_WIZBACK));
        return -1;
    }
    if (!UpdateData(TRUE))
        return -1;
    int previous = sheet->GetPrevEnabledPage();
    if (previous >= 0)
        sheet->SetActivePage(previous);
    return -1;
}

// A failed exchange returns FALSE, which keeps the sheet open, and the base class is not called.
BOOL CZWizPropertyPage::OnWizardFinish()
{
    return UpdateData(TRUE) && CPropertyPage::OnWizardFinish();
}

// ---- idioms

void CZWizPropertyPage::SyncIdiomComboBox(int comboId, const IDIOM_DESC* idioms)
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(comboId));
    if (combo == nullptr)
        return;
    // The table ends at a null name, and the first match wins, so a narrower idiom must stand
    // before a broader one that would also match.
    for (const IDIOM_DESC* idiom = idioms; idiom != nullptr && idiom->name != nullptr; ++idiom)
        if (IdiomMatches(*this, *idiom)) {
            combo->SelectString(-1, idiom->name);
            return;
        }
    combo->SelectString(-1, kIdiomCustom);
}

// The reverse of SyncIdiomComboBox: ticks or clears the boxes the chosen idiom names, leaving
// IDIOM_ANY ones alone. A choice with no row in the table changes nothing.
void CZWizPropertyPage::SyncIdiomControls(int comboId, const IDIOM_DESC* idioms)
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(comboId));
    if (combo == nullptr || combo->GetCurSel() < 0)
        return;
    std::string chosen;
    combo->GetLBText(combo->GetCurSel(), chosen);
    for (const IDIOM_DESC* idiom = idioms; idiom != nullptr && idiom->name != nullptr; ++idiom) {
        if (chosen != idiom->name)
            continue;
        for (const IDIOM_CTRL* c = idiom->controls; c != nullptr && c->controlId != 0; ++c)
            if (c->state != IDIOM_ANY)
                SetDlgItemCheck(c->controlId, c->state);
        return;
    }
}

// When the page is saved, the boxes decide and the combo follows; when it is loaded, the combo's
// selection decides and the boxes follow.
void CZWizPropertyPage::DDX_Idiom(CDataExchange* pDX, int comboId, const IDIOM_DESC* idioms)
{
    if (pDX->m_bSaveAndValidate)
        SyncIdiomComboBox(comboId, idioms);
    else
        SyncIdiomControls(comboId, idioms);
}

// ---- pictures

void CZWizPropertyPage::FreePicture(TPicture& picture)
{
    if (picture.bitmap != nullptr)
        platform::DeleteObject(picture.bitmap);
    picture = TPicture{};
}

// Slot -1 means the first free one, and fails when all are taken. The slot's old picture is freed
// before the new one is loaded, so a failed load leaves the slot empty. Id 0 just clears the slot
// and counts as success.
int CZWizPropertyPage::SetBitmap(int bitmapId, int slot)
{
    if (slot == -1) {
        auto free = std::find_if(pictures.begin(), pictures.end(), [](const TPicture& p) { return !p.bitmap; });
        if (free == pictures.end())
            return 0;
        slot = static_cast<int>(free - pictures.begin());
    }
    if (slot < 0 || slot >= kPictureSlots)
        return 0;
    TPicture& picture = pictures[static_cast<std::size_t>(slot)];
    FreePicture(picture);
    if (bitmapId == 0)
        return 1;
    picture.bitmap = platform::LoadBitmap(nullptr, static_cast<std::uint32_t>(bitmapId));
    if (picture.bitmap == nullptr)
        return 0;
    picture.width = picture.bitmap->width;
    picture.height = picture.bitmap->height;
    return 1;
}

// Stacks the pictures downwards in slot order, skipping empty slots. Pictures of 100 by 50 and 80
// by 30 go to y 1 and 51, both at x 1, and the area becomes 102 wide.
void CZWizPropertyPage::CalcBitmapLayout()
{
    int y = 1, widest = 0;
    for (TPicture& picture : pictures) {
        if (picture.bitmap == nullptr)
            continue;
        picture.x = 1;
        picture.y = y;
        y += picture.height;
        widest = std::max(widest, picture.width);
    }
    pictureArea = CRect(0, 0, widest + 2, y);
}

CRect CZWizPropertyPage::GetPictureRect(int slot) const
{
    if (slot < 0 || slot >= kPictureSlots)
        return CRect();
    const TPicture& p = pictures[static_cast<std::size_t>(slot)];
    return CRect(p.x, p.y, p.x + p.width, p.y + p.height);
}

BOOL CZWizPropertyPage::OnInitDialog()
{
    BOOL result = CPropertyPage::OnInitDialog();
    // SetBitmaps fills the slots; the layout must follow it, as it needs the loaded sizes, and
    // must precede ShowPictures, which creates the controls at the places worked out.
    if (SetBitmaps())
        CalcBitmapLayout();
    ShowPictures();
    return result;
}

void CZWizPropertyPage::ShowPictures()
{
    for (const TPicture& picture : pictures) {
        if (picture.bitmap == nullptr)
            continue;
        // The page owns the control; it sizes itself to the picture.
        auto* control = new CStatic;
        CRect rect(picture.x, picture.y, picture.x + picture.width, picture.y + picture.height);
        if (!control->Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, rect, this, static_cast<UINT>(IDC_STATIC))) {
            delete control;
            continue;
        }
        AddControl(IDC_STATIC, control);
        // The control displays the bitmap held in the page's slot, which FreePicture later
        // deletes.
        control->SetBitmap(picture.bitmap);
    }
}

void CZWizPropertyPage::OnPaint()
{
    // Constructed before the early return on purpose: it validates the update region, without
    // which Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (pictureArea.IsRectEmpty())
        return;
    // A sunken frame: shadow at the left and top, highlight at the right
    // and bottom.
    CRect frame = pictureArea;
    dc.Draw3dRect(frame, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}
