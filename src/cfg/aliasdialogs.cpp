/*
 * Lists the database aliases of two profiles and lets the user add, edit or delete them, or open
 * their table operations. The list dialog keeps the model index of the chosen alias, which
 * EvaluateSelection recomputes from the selected row's text and the handlers for Modify, Delete
 * and Tables read. Add and Modify fill a local alias through the modal properties dialog, hand it
 * to the model, then refill the list by display name and report the change. A failed model call is
 * shown and its error cleared before the handler returns.
 */
#include "cfg/aliasdialogs.h"

#include <string>

#include "appframe/dialogs/ddx.h"
#include "cfg/dbconfigdlg.h"
#include "cfg/tabledialogs.h"
#include "daorepo/repokind.h"
#include "kernel/ascii.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "ui/listbox.h"
#include "ui/msgbox.h"

// ---------------------------------------------------------------------------
// TDbAliasPropertiesDialog

TDbAliasPropertiesDialog::TDbAliasPropertiesDialog(CWnd* parent, TSystem* system, TDbAlias& alias)
    : TZorvaneDialog(parent, system, IDD), alias(alias)
{}

void TDbAliasPropertiesDialog::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    // The controls exchange with local copies of the alias fields in both directions; the alias
    // itself is assigned only in the last block.
    String name(alias.strName);
    DDX_Text(pDX, IdName, name);
    // Trimming comes before the length and name checks, so blanks around a name count for neither:
    // "  Sales " is checked and stored as "Sales".
    if (dx.IsSaving())
        name.Trim(TrimBoth);
    DDV_MaxChars(pDX, name, kMaxNameChars);
    if (dx.IsSaving()) {
        // With no rule set, the name is checked against no list at all. The list dialog sets a
        // rule that passes its model, so that the other aliases count too.
        const std::string refused = nameRule ? nameRule(name) : DbAliasNameRefusal(nullptr, name, false);
        if (!refused.empty()) {
            ESP status;
            status.Fail(ESP_INVALID_INPUT, refused.c_str());
            dx.Fail(status);
        }
    }

    String databaseDir(alias.strDatabaseDir);
    DDX_Text(pDX, IdDatabaseDir, databaseDir);
    DDV_Required(dx, databaseDir);
    // This may rewrite the local copy, so it has to run before the copy is stored in the alias
    // below.
    if (dx.IsSaving())
        SaveDatabaseDir(dx, databaseDir);

    String vcsDir(alias.strVcsDir);
    String comment(alias.strComment);
    DDX_Text(pDX, IdVcsDir, vcsDir);
    DDX_Text(pDX, IdComment, comment);
    if (dx.IsSaving()) {
        alias.strName = name;
        alias.strDatabaseDir = databaseDir;
        alias.strVcsDir = vcsDir;
        alias.strComment = comment;
    }
}

void TDbAliasPropertiesDialog::SaveDatabaseDir(TDataExchange& dx, String& databaseDir)
{
    // A server stays as libpq reads it, with no password in it; a folder is
    // made full.
    if (TDbAlias::IsServerConnect(databaseDir)) {
        // A connection string is only trimmed and checked. The return keeps it away from Fullpath,
        // which would treat it as a folder name.
        databaseDir.Trim(TrimBoth);
        ESP status;
        if (!ZrvnCheckServerConnect(databaseDir, status))
            dx.Fail(status);
        return;
    }
    TPathname full(databaseDir);
    if (!full.Fullpath())
        dx.Fail(full);
    databaseDir = full.Path();
    // The edit field takes the full path as well, so that it matches the value being saved.
    SetDlgItemText(IdDatabaseDir, databaseDir);
}

// ---------------------------------------------------------------------------
// TDbAliasListDialog

BEGIN_MESSAGE_MAP(TDbAliasListDialog, TZorvaneDialog)
ON_LBN_SELCHANGE(IdAliases, OnSelChange)
ON_LBN_DBLCLK(IdAliases, OnModify)
ON_BN_CLICKED(IdAdd, OnAdd)
ON_BN_CLICKED(IdModify, OnModify)
ON_BN_CLICKED(IdDelete, OnDelete)
ON_BN_CLICKED(IdTables, OnTables)
END_MESSAGE_MAP()

TDbAliasListDialog::TDbAliasListDialog(CWnd* parent, TSystem* system, TDbAliasList& model)
    : TZorvaneDialog(parent, system, IDD), model(model)
{}

BOOL TDbAliasListDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    // The dialog opens with no row selected; Refill ends in EvaluateSelection, which sets the
    // fields and buttons for that state.
    Refill(nullptr);
    return TRUE;
}

CListBox* TDbAliasListDialog::List() const
{
    // The cast gives null when the control is absent or of another class, so callers test the
    // result.
    return dynamic_cast<CListBox*>(GetDlgItem(IdAliases));
}

void TDbAliasListDialog::Refill(const char* displayName)
{
    CListBox* list = List();
    if (!list)
        return;
    list->ResetContent();
    for (int i = 0; i < model.Count(); ++i)
        list->AddString(model.DisplayName(i));
    // The search from -1 starts at the first row, and a name that is not found gives -1, which
    // clears the selection. Setting the selection from code sends no LBN_SELCHANGE, hence the
    // direct call of EvaluateSelection.
    list->SetCurSel(displayName ? list->FindStringExact(-1, displayName) : -1);
    EvaluateSelection();
}

void TDbAliasListDialog::EvaluateSelection()
{
    CListBox* list = List();
    int at = list ? list->GetCurSel() : -1;
    std::string text;
    if (at >= 0)
        list->GetText(at, text);
    // The row is mapped to the model by its text, not its position: in a sorted list box row 0 may
    // well be alias 3.
    selected = at >= 0 ? model.FindDisplayName(text.c_str()) : -1;
    TDbAlias alias;
    // When the model has no alias for the index, the highlight goes too, and the blank alias fills
    // the fields below.
    if (!model.Get(selected, alias) && list)
        list->SetCurSel(-1);
    SetDlgItemText(IdDatabaseDir, alias.strDatabaseDir);
    SetDlgItemText(IdVcsDir, selected < 0 ? "" : alias.GetVcsDir().c_str());
    SetDlgItemText(IdComment, alias.strComment);
    // One writable profile is enough for Add, since ChooseAliasProfile then takes it without
    // asking. The other buttons depend on the selected alias.
    EnableChild(IdAdd, model.IsPrivateWritable() || model.IsSharedWritable());
    EnableChild(IdModify, SelectedIsWritable());
    EnableChild(IdDelete, SelectedIsWritable());
    EnableChild(IdTables, SelectedIsWritable());
}

void TDbAliasListDialog::OnSelChange()
{
    EvaluateSelection();
}

void TDbAliasListDialog::Notify(int code, int a, int b)
{
    // Calling an empty std::function throws, so the test lets the dialog run without a listener.
    if (notify)
        notify(code, a, b);
}

void TDbAliasListDialog::ShowFailure()
{
    GetSystem()->ErrorMsg(model);
    model.ClearError();
}

void TDbAliasListDialog::OnAdd()
{
    // The profile is settled before the properties are edited, because the name rule below needs
    // to know which one the new alias goes into.
    TAliasProfile where = ChooseAliasProfile(this, GetSystem(), model);
    if (where == TAliasProfile::None)
        return;
    TDbAlias alias;
    TDbAliasPropertiesDialog edit(this, GetSystem(), alias);
    const bool shared = where == TAliasProfile::Shared;
    edit.SetNameRule([this, shared](const char* name) { return DbAliasNameRefusal(&model, name, shared); });
    if (edit.DoModal() != IDOK)
        return;
    int added = model.Add(alias, shared);
    if (added < 0)
        return ShowFailure();
    Refill(model.DisplayName(added));
    Notify(TDbAliasList::ChangeAdded, -1, added);
}

void TDbAliasListDialog::OnModify()
{
    // A double click on a row also leads here, whatever the state of the Modify button, so the
    // test is repeated.
    if (!SelectedIsWritable())
        return;
    TDbAlias alias;
    model.Get(selected, alias);
    TDbAliasPropertiesDialog edit(this, GetSystem(), alias);
    const int editing = selected;
    edit.SetNameRule([this, editing](const char* name) {
        // The rule also gets the index of the alias being edited, so that it can tell this alias
        // from the others.
        return DbAliasNameRefusal(&model, name, model.IsShared(editing), editing);
    });
    if (edit.DoModal() != IDOK)
        return;
    // The old index and name are taken before Modify, which may return another index and replaces
    // the stored name; the rename and the notification need both.
    int old = selected;
    TDbAlias before;
    model.Get(old, before);
    int changed = model.Modify(old, alias);
    if (changed < 0) {
        ShowFailure();
        return Refill(model.DisplayName(old));
    }
    // This must follow the model change: before it the old name would still be found, and
    // FollowRename would return without doing anything.
    FollowRename(before.strName, alias.strName);
    Refill(model.DisplayName(changed));
    Notify(TDbAliasList::ChangeChanged, old, changed);
}

// A rename from "Sales" to "SALES" writes nothing, because the comparison ignores ASCII case.
void TDbAliasListDialog::FollowRename(const char* oldName, const char* newName)
{
    // A profile left naming the old name, until the main dialog's OK, would
    // keep every program of the suite from its repository; the name follows
    // the alias once no alias answers to it any more.
    if (SceAsciiCompareNoCase(oldName, newName) == 0 || model.FindName(oldName, 0) >= 0)
        return;
    for (const TDbAliasFileList* list : {&model.PrivateList(), &model.SharedList()}) {
        TProfile profile(list->File().ProfilePath());
        profile.SetMap(GetSystem()->GetProfileMap());
        std::string active;
        profile.GetString(TSystem::ItemActiveAlias, active, "");
        // Each profile is tested by itself, and a failed write is shown without stopping the loop,
        // so the other profile still gets its turn.
        if (SceAsciiCompareNoCase(active.c_str(), oldName) == 0 &&
            !profile.WriteString(TSystem::ItemActiveAlias, newName))
            GetSystem()->ErrorMsg(profile);
    }
}

void TDbAliasListDialog::OnDelete()
{
    if (!SelectedIsWritable())
        return;
    TDbAlias alias;
    model.Get(selected, alias);
    std::string question = std::string("Okay to delete database alias \"") + alias.strName.c_str() + "\"?";
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    // The index is copied because Refill sets the selection anew, while the notification and the
    // failure path both mean the alias as it was numbered before the deletion.
    int gone = selected;
    if (!model.Delete(gone)) {
        ShowFailure();
        return Refill(model.DisplayName(gone));
    }
    Notify(TDbAliasList::ChangeDeleted, gone, -1);
    Refill(nullptr);
}

void TDbAliasListDialog::OnTables()
{
    if (!SelectedIsWritable())
        return;
    // The dialog gets the whole model because it offers the other aliases as destinations. It only
    // reads the model, so the list needs no refill afterwards.
    TDbTableOperationsDialog tables(this, GetSystem(), model, selected);
    tables.DoModal();
}
