/*
 * Runs the preference hubs: a button opens one modal option sheet, and control returns to the hub
 * when it closes. Box 112 is the state the handlers share; OptionFlags turns it into sheet flags
 * at the click, so a change of the box affects the next sheet opened. Most handlers pass those
 * flags to RunFreshSheet with a new options object, while the message and desktop handlers edit
 * objects that already exist and so drop the load flag.
 */
#include "appframe/sheets/preferences.h"

#include "appframe/dialogs/dictedit.h"
#include "appframe/sheets/cppsheet.h"
#include "appframe/sheets/docsheets.h"
#include "appframe/sheets/optionsheet.h"
#include "appframe/sheets/toolsheets.h"
#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "docgen/htmloptions.h"
#include "docgen/rtfoptions.h"
#include "kernel/espoptions.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/dxwriter.h"
#include "model/turnover.h"
#include "model/vcsengine.h"

namespace {

constexpr int kUpdateSystemProfile = 112;

// Runs sheet `Sheet` over a fresh `Options` object.
template <class Options, class Sheet> int RunFreshSheet(CWnd* parent, TSystem* system, int flags)
{
    // Declared before the sheet because the sheet keeps its address: locals are destroyed in
    // reverse order, so the options outlive the sheet and its pages.
    Options options;
    Sheet sheet(parent, system, &options, flags);
    return sheet.DoModal();
}

// The desktop sheets work on the program's own options, already loaded,
// against the user profile.
int DesktopFlags(int optionFlags)
{
    // With box 112 clear, 0x03 (load and preferences) becomes 0x02 and then 0x42. Without the load
    // flag the sheet does not read a profile over the values the program is running with.
    return (optionFlags & ~OPTF_LOAD) | OPTF_NO_PROJECT;
}

}  // namespace

// --- TCommonPreferencesDialog ------------------------------------------------------

BEGIN_MESSAGE_MAP(TCommonPreferencesDialog, TZorvaneDialog)
ON_BN_CLICKED(101, OnMessages)
ON_BN_CLICKED(102, OnGenerateCode)
ON_BN_CLICKED(103, OnGenerateDoc)
ON_BN_CLICKED(104, OnGenerateWeb)
ON_BN_CLICKED(105, OnCapture)
ON_BN_CLICKED(106, OnEditor)
ON_BN_CLICKED(113, OnDictionary)
END_MESSAGE_MAP()

TCommonPreferencesDialog::TCommonPreferencesDialog(CWnd* frame, TSystem* system, int dialogId)
    : TZorvaneDialog(frame, system, dialogId), mdiFrame(frame)
{}

BOOL TCommonPreferencesDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    SetDlgItemCheck(kUpdateSystemProfile, 0);
    TSystem* system = GetSystem();
    TProfile* profile = system != nullptr ? system->GetSystemProfile() : nullptr;
    // The null test must come first, as it keeps IsProfileReadOnly from being called without a
    // profile. A system profile whose file does not exist yet is not read-only, so the box stays
    // usable. Once disabled, the box remains clear and OptionFlags leaves out the system flag.
    if (profile == nullptr || IsProfileReadOnly(profile))
        EnableChild(kUpdateSystemProfile, FALSE);
    return TRUE;
}

int TCommonPreferencesDialog::OptionFlags()
{
    // Gives 0x07 with the box ticked and 0x03 without it.
    return GetDlgItemCheck(kUpdateSystemProfile) ? (OPTF_LOAD | OPTF_PREFERENCES | OPTF_SYSTEM)
                                                 : (OPTF_LOAD | OPTF_PREFERENCES);
}

void TCommonPreferencesDialog::OnMessages()
{
    TSystem* system = GetSystem();
    TESPOptions* options = system != nullptr ? system->GetESPOptions(1) : nullptr;
    if (options == nullptr)
        return;
    // This object is already in use by the system, so the load flag is removed: 0x03 becomes 0x02,
    // and 0x07 becomes 0x06.
    TESPOptionsPropertySheet sheet(this, system, options, OptionFlags() & ~OPTF_LOAD);
    sheet.DoModal();
}

void TCommonPreferencesDialog::OnGenerateCode()
{
    RunFreshSheet<TCppOptions, TCppOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TCommonPreferencesDialog::OnGenerateDoc()
{
    RunFreshSheet<TRTFOptions, TRTFOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TCommonPreferencesDialog::OnGenerateWeb()
{
    RunFreshSheet<THTMLOptions, THTMLOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TCommonPreferencesDialog::OnCapture()
{
    RunFreshSheet<TCaptureOptions, TCaptureOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TCommonPreferencesDialog::OnEditor()
{
    RunFreshSheet<TEditorOptions, TEditorOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TCommonPreferencesDialog::OnDictionary()
{
    TSystem* system = GetSystem();
    if (system == nullptr)
        return;
    // The dictionary editor takes a profile rather than flags, so the choice that OptionFlags
    // expresses is repeated here; a change to the meaning of the box has to be made in both
    // places.
    const bool systemWide = GetDlgItemCheck(kUpdateSystemProfile) != 0;
    TProfile* profile = systemWide ? system->GetSystemProfile() : system->GetUserProfile(0);
    if (profile == nullptr)
        return;
    // Owned by this dialog, which stays modal below it.
    EditCaptureDict(
        this, system, profile, static_cast<int>(systemWide ? IDS_SYSTEM_DICTIONARY : IDS_USER_DICTIONARY), nullptr);
}

// --- TEditorPreferencesDialog ---------------------------------------------------------

BEGIN_MESSAGE_MAP(TEditorPreferencesDialog, TCommonPreferencesDialog)
ON_BN_CLICKED(100, OnDesktop)
END_MESSAGE_MAP()

TEditorPreferencesDialog::TEditorPreferencesDialog(CWnd* frame, TSystem* system, TClassComposerOptions* options)
    : TCommonPreferencesDialog(frame, system, 143), options(options)
{}

void TEditorPreferencesDialog::OnDesktop()
{
    // The options pointer came in through the constructor and is not owned here, so the object
    // must outlive the sheet that edits it.
    TClassComposerOptionsPropertySheet sheet(this, GetSystem(), options, DesktopFlags(OptionFlags()));
    sheet.DoModal();
}

// --- TFoundryPreferencesDialog ----------------------------------------------------------

BEGIN_MESSAGE_MAP(TFoundryPreferencesDialog, TCommonPreferencesDialog)
ON_BN_CLICKED(100, OnDesktop)
ON_BN_CLICKED(107, OnExport)
ON_BN_CLICKED(108, OnCheckIn)
ON_BN_CLICKED(109, OnCheckOut)
ON_BN_CLICKED(110, OnTurnover)
ON_BN_CLICKED(111, OnFileList)
END_MESSAGE_MAP()

TFoundryPreferencesDialog::TFoundryPreferencesDialog(CWnd* frame, TSystem* system, TClassFoundryOptions* options)
    : TCommonPreferencesDialog(frame, system, 144), options(options)
{}

void TFoundryPreferencesDialog::OnDesktop()
{
    TClassFoundryOptionsPropertySheet sheet(this, GetSystem(), options, DesktopFlags(OptionFlags()));
    sheet.DoModal();
}

void TFoundryPreferencesDialog::OnExport()
{
    RunFreshSheet<TExportOptions, TExportOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TFoundryPreferencesDialog::OnCheckIn()
{
    // The sheet's constructor takes a TVCSOptions pointer, so this call relies on TCheckInOptions
    // converting to that type; the check-out call does the same with its own type.
    RunFreshSheet<TCheckInOptions, TCheckInOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TFoundryPreferencesDialog::OnCheckOut()
{
    RunFreshSheet<TCheckOutOptions, TCheckOutOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TFoundryPreferencesDialog::OnTurnover()
{
    RunFreshSheet<TTurnoverOptions, TTurnoverOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}

void TFoundryPreferencesDialog::OnFileList()
{
    RunFreshSheet<TFileListOptions, TFileListOptionsPropertySheet>(this, GetSystem(), OptionFlags());
}
