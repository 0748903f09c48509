/*
 * Shows the active repository alias, lets the user pick another and writes its name to a profile
 * on OK. The dialog owns the alias model, and one index into it, shown, decides what ShowAlias
 * puts into the combo box and the fields. The constructor takes that index from the user profile,
 * a new choice recomputes it, and the alias list dialog, working on the same model, adjusts it
 * through notifications. ChooseAliasProfile picks the profile for a change, both here and in the
 * alias list.
 */
#include "cfg/dbconfigdlg.h"

#include "appframe/app/appmodule.h"
#include "appframe/dialogs/aboutdialog.h"
#include "cfg/aliasdialogs.h"
#include "kernel/history.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "ui/combobox.h"
#include "ui/dataexchange.h"

// ---------------------------------------------------------------------------
// TNewAliasSettingDialog

TNewAliasSettingDialog::TNewAliasSettingDialog(CWnd* parent, TSystem* system) : TZorvaneDialog(parent, system, IDD) {}

void TNewAliasSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    // DDX_Radio numbers the buttons of the group from the one given, so the order of the buttons
    // in the template fixes which profile each index means.
    DDX_Radio(pDX, IdUserProfile, choice);
}

TAliasProfile ChooseAliasProfile(CWnd* parent, TSystem* system, const TDbAliasList& model)
{
    bool privateOk = model.IsPrivateWritable();
    bool sharedOk = model.IsSharedWritable();
    // Unless both profiles are writable there is nothing to ask: private yes and shared no gives
    // Private, both no gives None.
    if (!privateOk || !sharedOk)
        return privateOk ? TAliasProfile::Private : (sharedOk ? TAliasProfile::Shared : TAliasProfile::None);
    TNewAliasSettingDialog ask(parent, system);
    if (ask.DoModal() != IDOK)
        return TAliasProfile::None;
    return ask.choice == 1 ? TAliasProfile::Shared : TAliasProfile::Private;
}

// ---------------------------------------------------------------------------
// TDbConfigDialog

const char TDbConfigDialog::szPlacementKey[] = "Database Configuration";

// OnOK and OnCancel have no entries here because they are virtual functions of the base class.
BEGIN_MESSAGE_MAP(TDbConfigDialog, TZorvaneDialog)
ON_CBN_SELCHANGE(IdActiveDatabase, OnSelChange)
ON_BN_CLICKED(IdAbout, OnAbout)
ON_BN_CLICKED(IdDatabases, OnDatabases)
END_MESSAGE_MAP()

TDbConfigDialog::TDbConfigDialog(CWnd* parent, TSystem* system)
    : TDbConfigDialog(parent, system, std::make_unique<TDbAliasList>(system))
{}

// The list is moved into the member before the body runs, so the body must look names up in model;
// the parameter is empty by then.
TDbConfigDialog::TDbConfigDialog(CWnd* parent, TSystem* system, std::unique_ptr<TDbAliasList> aliases)
    : TZorvaneDialog(parent, system, IDD), model(std::move(aliases))
{
    // The active alias as the user profile names it; one that names no
    // alias of the two lists shows none.
    char active[256];
    system->GetUserProfile(1)->GetString(TSystem::ItemActiveAlias, active, sizeof active, "");
    shown = active[0] ? model->FindName(active, 0) : -1;
}

BOOL TDbConfigDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    if (TZorvaneModule* module = TZorvaneModule::GetZorvaneApp())
        SetIcon(module->GetAppIcon(), TRUE);
    // The rows must be in the combo box before ShowAlias searches them for the one to select.
    FillCombo();
    ShowAlias();
    RestorePosition();
    return TRUE;
}

void TDbConfigDialog::FillCombo()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IdActiveDatabase));
    if (!combo)
        return;
    combo->ResetContent();
    for (int i = 0; i < model->Count(); ++i)
        combo->AddString(model->DisplayName(i));
}

void TDbConfigDialog::ShowAlias()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IdActiveDatabase));
    TDbAlias alias;
    // An index the model does not have is reset to -1; the alias then stays blank and the fields
    // are emptied.
    if (!model->Get(shown, alias))
        shown = -1;
    if (combo)
        combo->SetCurSel(shown < 0 ? -1 : combo->FindStringExact(-1, model->DisplayName(shown)));
    SetDlgItemText(IdDatabaseDir, alias.strDatabaseDir);
    SetDlgItemText(IdVcsDir, shown < 0 ? "" : alias.GetVcsDir().c_str());
    SetDlgItemText(IdComment, alias.strComment);
}

void TDbConfigDialog::OnSelChange()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IdActiveDatabase));
    int selected = combo ? combo->GetCurSel() : -1;
    std::string text;
    if (selected >= 0)
        combo->GetLBText(selected, text);
    // The text leads back to the model index, since the combo box may order its rows differently
    // from the model.
    shown = selected >= 0 ? model->FindDisplayName(text.c_str()) : -1;
    ShowAlias();
}

void TDbConfigDialog::OnAbout()
{
    TAboutDialog about(this, GetSystem(), 501);
    about.DoModal();
}

void TDbConfigDialog::OnDatabases()
{
    TDbAliasListDialog list(this, GetSystem(), *model);
    // This runs inside DoModal, once for each change. One visit may make several, and each pair of
    // indexes fits the model only at that moment, so shown has to follow them one by one.
    list.SetNotify([this](int code, int a, int b) { shown = TDbAliasList::FollowChange(shown, code, a, b); });
    list.DoModal();
    // The display names may have changed meanwhile, so the rows are rebuilt before ShowAlias
    // searches them.
    FillCombo();
    ShowAlias();
}

void TDbConfigDialog::OnOK()
{
    // None, which includes a cancelled question, leaves the dialog open with nothing written.
    TAliasProfile where = ChooseAliasProfile(this, GetSystem(), *model);
    if (where == TAliasProfile::None)
        return;
    const TDbAliasFileList& list = where == TAliasProfile::Shared ? model->SharedList() : model->PrivateList();
    TDbAlias alias;
    model->Get(shown, alias);
    TProfile profile(list.File().ProfilePath());
    profile.SetMap(GetSystem()->GetProfileMap());
    // After a failed write the dialog stays open, so the user can try again or cancel.
    if (!profile.WriteString(TSystem::ItemActiveAlias, alias.strName)) {
        GetSystem()->ErrorMsg(profile);
        return;
    }
    SavePosition();
    EndDialog(IDOK);
}

void TDbConfigDialog::OnCancel()
{
    SavePosition();
    EndDialog(IDCANCEL);
}

void TDbConfigDialog::RestorePosition()
{
    TIniFile settings(model->PrivateList().File().ProfilePath());
    TAppWindowInfo info(szPlacementKey);
    // Without a stored place the dialog stays where it was created. SWP_NOSIZE makes the two zeros
    // for the size count for nothing.
    if (info.Load(&settings, nullptr))
        SetWindowPos(nullptr, info.x, info.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The place is kept, the size never: the dialog's size is its template's.
void TDbConfigDialog::SavePosition()
{
    if (!model->IsPrivateWritable())
        return;
    TAppWindowInfo info(szPlacementKey);
    info.showState = SW_SHOWNORMAL;
    // A minimized window reports the place of its icon, so it is restored before its rectangle is
    // read, and the minimized state is noted separately.
    if (IsIconic()) {
        ShowWindow(SW_RESTORE);
        info.showState = SW_SHOWMINIMIZED;
    }
    CRect place;
    GetWindowRect(&place);
    info.x = place.left;
    info.y = place.top;
    // No real size is stored, and RestorePosition reads only x and y.
    info.width = -1;
    info.height = -1;
    TIniFile settings(model->PrivateList().File().ProfilePath());
    info.Save(&settings, nullptr);
}
