/*
 * Carries the common course of the option dialogs: choose a profile, load the options from it, run
 * the dialog and write the options back after OK. The sheet and the plain dialog use the same
 * helpers for this. Loading, when asked for, happens in the constructor, before the controls that
 * show the options exist, and may change the flags that later decide the state of the save box.
 * The base sheet and page classes add help and own the pages. Free helpers at the end keep radio
 * buttons in step with the focus, browse for a file and search a combo box.
 */
#include "appframe/sheets/optionsheet.h"

#include <cstdlib>
#include <string>

#include "appframe/dialogs/filedialogs.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "platform/resmodule.h"
#include "platform/restables.h"
#include "ui/button.h"
#include "ui/combobox.h"
#include "ui/commdlg.h"
#include "ui/dataexchange.h"

namespace {

constexpr const char* kPreferencesPrefix = "Preferences for ";

std::string PreferencesCaption(const char* caption, int flags)
{
    std::string text = caption != nullptr ? caption : "";
    // With OPTF_PREFERENCES the caption "Editor" becomes "Preferences for Editor"; a null caption
    // counts as empty text.
    return (flags & OPTF_PREFERENCES) ? kPreferencesPrefix + text : text;
}

// Reads the options from the chosen profile: defaults and a disabled box
// for a profile without a file, a cleared save flag and a disabled box for
// a read-only file outside preferences mode.
void LoadOptionsFrom(TSystem* system, TAbsOptions* options, TProfile* profile, int& flags)
{
    if (profile == nullptr || profile->Len() == 0) {
        options->Reset();
        options->saveSettings = 0;
        // The flags are the caller's own, passed by reference: the save box is set up later and
        // learns from them that it must be disabled.
        flags |= OPTF_BOX_DISABLED;
        return;
    }
    // A failed load is only reported; the read-only test still follows and the dialog can still
    // open.
    if (!options->Load(profile) && system != nullptr)
        system->InfoMsg(*profile);
    if (IsProfileReadOnly(profile) && !(flags & OPTF_PREFERENCES)) {
        options->saveSettings = 0;
        flags |= OPTF_BOX_DISABLED;
    }
}

// After a confirmed run: 1 when the options were written (or need not be),
// 0 when the save failed and was reported.
int SaveConfirmedOptions(TSystem* system, TAbsOptions* options, TProfile* profile, int flags)
{
    // In preferences mode the save flag is not consulted, because OK is itself the request to
    // save.
    if (!(flags & OPTF_PREFERENCES) && options->saveSettings == 0)
        return 1;
    if (profile == nullptr || profile->Len() == 0)
        return 1;
    if (options->Save(profile)) {
        profile->WriteString(nullptr, nullptr, nullptr);
        return 1;
    }
    if (system != nullptr)
        system->ErrorMsg(*profile);
    // Cleared after the message has been shown, so that the next attempt does not start with the
    // old failure.
    profile->ClearError();
    return 0;
}

}  // namespace

// Only an answer of exactly 1 counts as read-only. The profile must not be null.
int IsProfileReadOnly(TProfile* profile)
{
    TPathname file(profile->ProfilePath().c_str());
    return file.IsReadOnly() == 1 ? 1 : 0;
}

// The first match wins: given, system, project, then user profile. OPTF_GIVEN with a null profile
// falls through, so together with OPTF_SYSTEM it yields the system profile. Callers must be ready
// for null, which is the answer when there is no system.
TProfile* ChooseOptionsProfile(TSystem* system, int flags, TProfile* given)
{
    if ((flags & OPTF_GIVEN) && given != nullptr)
        return given;
    if (system == nullptr)
        return nullptr;
    if (flags & OPTF_SYSTEM)
        return system->GetSystemProfile();
    if (!(flags & OPTF_NO_PROJECT) && system->GetProjectProfile() != nullptr)
        return system->GetProjectProfile();
    return system->GetUserProfile();
}

// --- TPropertyPage ------------------------------------------------------------

BEGIN_MESSAGE_MAP(TPropertyPage, CPropertyPage)
ON_BN_CLICKED(ID_HELP, OnCmdHelp)
END_MESSAGE_MAP()

TPropertyPage::TPropertyPage(TPropertySheet* sheet, unsigned dialogId, unsigned captionId)
    : CPropertyPage(dialogId, captionId), helpContextId(static_cast<ULONG32>(std::abs(static_cast<int>(dialogId)))),
      whatsThisContextId(helpContextId), owner(sheet)
{
    // The help contexts set above are the absolute value of the dialog number, so an id passed as
    // -120 gives context 120.
    if (TSystem* system = GetSystem())
        hasHelp = system->HelpMapContext(this) != 0 ? 1 : 0;
}

TPropertyPage::~TPropertyPage() = default;

TSystem* TPropertyPage::GetSystem() const
{
    return owner != nullptr ? owner->GetSystem() : nullptr;
}

TProfile* TPropertyPage::GetUserProfile() const
{
    TSystem* system = GetSystem();
    return system != nullptr ? system->GetUserProfile(1) : nullptr;
}

THelpfile* TPropertyPage::GetHelpfile() const
{
    TSystem* system = GetSystem();
    return system != nullptr ? system->GetHelpfile() : nullptr;
}

// The result tells whether the control exists, not whether its state changed.
int TPropertyPage::EnableChild(int id, int enable)
{
    CWnd* child = GetDlgItem(id);
    if (child == nullptr)
        return 0;
    child->EnableWindow(enable ? TRUE : FALSE);
    return 1;
}

void TPropertyPage::OnCmdHelp()
{
    if (TSystem* system = GetSystem())
        system->HelpDisplay(this);
}

// --- TPropertySheet -----------------------------------------------------------

TPropertySheet::TPropertySheet(CWnd* parent, TSystem* system, unsigned captionId, unsigned startPage)
    : CPropertySheet(captionId, parent, startPage), topLevel(parent == nullptr ? 1 : 0), system(system)
{
    // Drops the Apply button and adds Help. The flags must be set before the window is created,
    // since the buttons are made from them.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
}

TPropertySheet::TPropertySheet(CWnd* parent, TSystem* system, const char* caption, unsigned startPage)
    : CPropertySheet(caption, parent, startPage), topLevel(parent == nullptr ? 1 : 0), system(system)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
}

TPropertySheet::~TPropertySheet()
{
    // The window goes first, while its pages are still alive. If closing it has already released
    // the help owner, the next call finds a null handle and does nothing.
    DestroyWindow();
    ReleaseHelpOwner();
    // The layer's sheet must not refer to pages that are gone.
    for (auto& page : pages)
        RemovePage(page.get());
}

// The sheet owns the page from here on and keeps it until its own destruction; the caller must not
// delete it.
void TPropertySheet::RegisterPage(TPropertyPage* page)
{
    pages.emplace_back(page);
    AddPage(page);
}

void TPropertySheet::HelpToOverview()
{
    SetDlgItemText(IDHELP, "Overview");
}

// Works on existing buttons, so the window must have been created; if either button is missing,
// nothing is changed.
void TPropertySheet::MoveOKToCancel()
{
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (ok == nullptr || cancel == nullptr)
        return;
    cancel->EnableWindow(FALSE);
    // The row of buttons is aligned to the right and closes up over a
    // hidden button: OK, just left of Cancel, takes Cancel's place.
    cancel->ShowWindow(SW_HIDE);
}

BOOL TPropertySheet::CreateDialogWindow(CWnd* host)
{
    if (!CPropertySheet::CreateDialogWindow(host))
        return FALSE;
    // The flag comes in as a wish and stays set only if at least one page has a map. Once cleared
    // here, it is not looked at again on a later run unless someone sets it anew.
    if (contextHelp) {
        contextHelp = 0;
        for (auto& page : pages)
            if (page->GetWhatsThisMap() != nullptr)
                contextHelp = 1;
    }
    if (contextHelp)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    else
        ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
    return TRUE;
}

BOOL TPropertySheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    TWinHelp* engine = system != nullptr ? system->HelpGetEngine() : nullptr;
    // Only a sheet without a parent claims the help engine, and only while nobody else holds it.
    // The stored handle records the claim for ReleaseHelpOwner.
    if (topLevel && engine != nullptr && engine->Owner() == nullptr) {
        helpOwner = GetSafeHwnd();
        engine->Owner(helpOwner);
    }
    if (overview)
        HelpToOverview();
    return TRUE;
}

// Gives up the engine only if this sheet's window is still its owner; a window that took over in
// the meantime keeps it. Clearing the handle lets the function be called twice.
void TPropertySheet::ReleaseHelpOwner()
{
    TWinHelp* engine = system != nullptr ? system->HelpGetEngine() : nullptr;
    if (helpOwner != nullptr && engine != nullptr && engine->Owner() == helpOwner)
        engine->Owner(nullptr);
    helpOwner = nullptr;
}

void TPropertySheet::PostNcDestroy()
{
    // The window is gone at this point, so the engine must not keep its handle.
    ReleaseHelpOwner();
    CPropertySheet::PostNcDestroy();
}

// --- TAbsOptionsPropertySheet ---------------------------------------------------

BEGIN_MESSAGE_MAP(TAbsOptionsPropertySheet, CPropertySheet)
ON_BN_CLICKED(IDC_SAVE_SETTINGS, OnSaveSettings)
END_MESSAGE_MAP()

TAbsOptionsPropertySheet::TAbsOptionsPropertySheet(CWnd* parent, TSystem* system, unsigned captionId,
    TAbsOptions* options, int flags, TProfile* profile, unsigned startPage)
    : TPropertySheet(parent, system, captionId, startPage), options(options),
      profile(ChooseOptionsProfile(system, flags, profile)), flags(flags)
{
    LoadOptions();
    // The caption is fetched as text because the preferences prefix has to be put before it.
    AdjustCaption(platform::FindString(nullptr, captionId));
}

TAbsOptionsPropertySheet::TAbsOptionsPropertySheet(CWnd* parent, TSystem* system, const char* caption,
    TAbsOptions* options, int flags, TProfile* profile, unsigned startPage)
    : TPropertySheet(parent, system, caption, startPage), options(options),
      profile(ChooseOptionsProfile(system, flags, profile)), flags(flags)
{
    LoadOptions();
    AdjustCaption(caption);
}

void TAbsOptionsPropertySheet::LoadOptions()
{
    // Without OPTF_LOAD the options stay as the caller filled them, and the profile is not tested,
    // so a read-only file does not disable the box.
    if (flags & OPTF_LOAD)
        LoadOptionsFrom(GetSystem(), options, profile, flags);
}

void TAbsOptionsPropertySheet::AdjustCaption(const char* caption)
{
    SetTitle(PreferencesCaption(caption, flags).c_str());
}

// Runs the sheet again after a failed save, with the options as the user left them, so that the
// user can retry or cancel. A result other than IDOK is returned unchanged and nothing is written.
int TAbsOptionsPropertySheet::DoModal()
{
    for (;;) {
        int result = TPropertySheet::DoModal();
        if (result != IDOK)
            return result;
        if (SaveConfirmedOptions(GetSystem(), options, profile, flags))
            return IDOK;
    }
}

BOOL TAbsOptionsPropertySheet::OnInitDialog()
{
    TPropertySheet::OnInitDialog();
    if (!(flags & OPTF_NO_BOX))
        AddSaveSettingsBox();
    return TRUE;
}

// The box goes below the pages across their width, above the buttons, in
// the font of the first button.
void TAbsOptionsPropertySheet::AddSaveSettingsBox()
{
    auto* box = new CButton;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | (flags & OPTF_BOX_DISABLED ? WS_DISABLED : 0);
    // The rectangle is empty because AddControlBelowPages places the box afterwards.
    box->Create("Save settin&gs", style, CRect(), this, IDC_SAVE_SETTINGS);
    box->SetCheck(options->saveSettings != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Takes the first button that exists in this order, so a sheet without OK uses the font of
    // Cancel.
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), static_cast<int>(ID_APPLY_NOW), IDHELP}) {
        if (CWnd* button = GetDlgItem(id)) {
            box->SetFont(button->GetFont());
            break;
        }
    }
    AddControlBelowPages(IDC_SAVE_SETTINGS, box);
}

// The box belongs to the sheet and not to a page, so no page's data exchange carries it; the click
// itself updates the options.
void TAbsOptionsPropertySheet::OnSaveSettings()
{
    options->saveSettings = IsDlgButtonChecked(IDC_SAVE_SETTINGS) != 0 ? 1 : 0;
}

// --- TAbsOptionsDialog ------------------------------------------------------------

TAbsOptionsDialog::TAbsOptionsDialog(
    CWnd* parent, TSystem* system, int dialogId, TAbsOptions* options, int flags, TProfile* profile, int captionId)
    : TZorvaneDialog(parent, system, dialogId, captionId), options(options),
      profile(ChooseOptionsProfile(system, flags, profile)), flags(flags)
{
    // The parameters hide the members of the same name. Passing the plain `flags` would put the
    // disabled mark into the parameter, and OnInitDialog would never see it.
    if (flags & OPTF_LOAD)
        LoadOptionsFrom(system, options, this->profile, this->flags);
}

int TAbsOptionsDialog::DoModal()
{
    for (;;) {
        int result = TZorvaneDialog::DoModal();
        if (result != IDOK)
            return result;
        if (SaveConfirmedOptions(GetSystem(), options, profile, flags))
            return IDOK;
    }
}

BOOL TAbsOptionsDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    if (flags & OPTF_PREFERENCES)
        SetWindowText(PreferencesCaption(GetWindowText().c_str(), flags).c_str());
    // Hiding comes before disabling: a box that is not shown needs no further state.
    if (flags & OPTF_NO_BOX)
        ShowChild(IDC_SAVE_SETTINGS, SW_HIDE);
    else if (flags & OPTF_BOX_DISABLED)
        EnableChild(IDC_SAVE_SETTINGS, FALSE);
    return TRUE;
}

void TAbsOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    // A hidden or disabled box is left out of the exchange, so saveSettings keeps its value, such
    // as the 0 set for a read-only file.
    if (!(flags & (OPTF_BOX_DISABLED | OPTF_NO_BOX)) && GetSaveSettingsButton() != nullptr)
        DDX_Check(pDX, IDC_SAVE_SETTINGS, options->saveSettings);
}

// --- radio tracking -------------------------------------------------------------------

void CheckRadioOfGroup(CDialog& dialog, int radioId)
{
    // The group is found from the order of the controls. Say 3 to 6 are radio buttons and 3 and 6
    // carry the group flag. From index 4 the search goes back to 3, which starts the group, and
    // forward to 5, because 6 starts the next one. Then 3 and 5 are unchecked and 4 is checked. A
    // control of another kind also ends the group.
    int at = dialog.FindControlIndex(radioId);
    if (at < 0)
        return;
    auto isRadio = [&dialog](int index) {
        const TResDialogItem* item = dialog.GetControlItem(index);
        return item != nullptr && (item->kind & RESDLG_KINDMASK) == RESDLG_RADIOBUTTON;
    };
    // Does not test the item for null, so it may be asked only about the index found above or one
    // that isRadio has accepted.
    auto startsGroup = [&dialog](int index) { return (dialog.GetControlItem(index)->kind & RESDLG_GROUP) != 0; };
    int first = at;
    while (first > 0 && !startsGroup(first) && isRadio(first - 1))
        --first;
    int last = at;
    while (last + 1 < dialog.GetControlCount() && isRadio(last + 1) && !startsGroup(last + 1))
        ++last;
    for (int i = first; i <= last; ++i)
        if (i != at && isRadio(i))
            if (const TResDialogItem* item = dialog.GetControlItem(i))
                dialog.CheckDlgButton(item->id, BST_UNCHECKED);
    dialog.CheckDlgButton(radioId, BST_CHECKED);
}

CWndWithRadioTracking::CWndWithRadioTracking() = default;

CWndWithRadioTracking::~CWndWithRadioTracking()
{
    // The watch calls back into this object, so it must be stopped before the object goes.
    StopTracking();
}

int CWndWithRadioTracking::StartTracking(int controlId, int radio, CDialog* owner)
{
    // One object tracks one control at a time; a new start ends the old watch, even if the new one
    // then fails.
    StopTracking();
    CWnd* control = owner != nullptr ? owner->GetDlgItem(controlId) : nullptr;
    if (!watch.Watch(control, [this] { OnFocus(); }))
        return 0;
    // Set only once the watch has taken hold. The dialog is kept as a bare pointer, so it must
    // outlive the tracking.
    dialog = owner;
    radioId = radio;
    tracking = 1;
    return 1;
}

void CWndWithRadioTracking::StopTracking()
{
    if (!tracking)
        return;
    watch.Stop();
    tracking = 0;
}

// Focus entering the watched control checks the radio button that goes with it.
void CWndWithRadioTracking::OnFocus()
{
    if (dialog != nullptr && tracking)
        CheckRadioOfGroup(*dialog, radioId);
}

// --- browsing for a file -------------------------------------------------------------

int BrowseForFile(CDialog& page, TSystem*, int controlId, int titleId, int filterId, int extId)
{
    // The field itself is handed to the dialog; the result says only whether the user confirmed,
    // not which file was chosen.
    TFileBrowseDialog dialog(&page, nullptr, titleId, filterId, extId, page.GetDlgItem(controlId), 1);
    return dialog.DoModal() == IDOK ? 1 : 0;
}

// Compares whole entries with regard to case, so among "Arial Black" and "Arial" the text "Arial"
// gives index 1. Of equal entries the first is returned, and CB_ERR if there is none. The text
// must not be null.
int FindExactEntry(const CComboBox& combo, const char* text)
{
    std::string entry;
    for (int i = 0; i < combo.GetCount(); ++i) {
        combo.GetLBText(i, entry);
        if (entry == text)
            return i;
    }
    return CB_ERR;
}
