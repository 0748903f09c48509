/*
 * Creates, copies, moves or deletes the repository tables behind one alias, and makes the user
 * type a fixed word before a deletion. On opening, the dialog attaches a database object to the
 * alias and asks whether its tables exist; that answer and the chosen operation decide which
 * controls are enabled. OK runs the operation, whose steps return 1 for success or 0 with the
 * reason in failure. A declined question, or an error already shown, is recorded there as
 * ESP_CANCELED, so that OnOK adds no message and leaves the dialog open.
 */
#include "cfg/tabledialogs.h"

#include <string>

#include "daorepo/repokind.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/database.h"
#include "ui/combobox.h"
#include "ui/cursor.h"
#include "ui/editctrl.h"
#include "ui/statictext.h"
#include "ui/winapp.h"

namespace {

// A folder as the destination list compares it: full, normalised, without
// a separator at its end, so that "/x/db" and "/x/db/" are one folder.
std::string SameFolderKey(const char* dir)
{
    TPathname path(dir);
    path.Fullpath();
    std::string key = path.Path();
    // The size test keeps the root folder "/" from becoming an empty key.
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDbConfirmDeleteDialog

const char TDbConfirmDeleteDialog::szYes[] = "YES";

BEGIN_MESSAGE_MAP(TDbConfirmDeleteDialog, TZorvaneDialog)
ON_EN_CHANGE(IdAnswer, OnAnswerChange)
END_MESSAGE_MAP()

TDbConfirmDeleteDialog::TDbConfirmDeleteDialog(CWnd* parent, TSystem* system, const char* displayName)
    : TZorvaneDialog(parent, system, IDD), displayName(displayName)
{}

BOOL TDbConfirmDeleteDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IdIcon)))
        icon->SetIcon(CWinApp::LoadStandardIcon(IDI_HAND));
    // Each '*' in the template's text becomes the alias name: "Delete *?" with Sales reads "Delete
    // Sales?". As the result is built in a second string, a '*' within the name itself is not
    // replaced again.
    std::string text = GetDlgItemText(IdText);
    std::string shown;
    for (char c : text)
        shown += c == '*' ? std::string(displayName.c_str()) : std::string(1, c);
    SetDlgItemText(IdText, shown.c_str());
    // The edit control turns typed letters into capitals, so a typed "yes" still passes the exact
    // comparison in OnAnswerChange.
    if (CWnd* answer = GetDlgItem(IdAnswer))
        answer->ModifyStyle(0, ES_UPPERCASE);
    // OK is disabled by hand here, since EN_CHANGE arrives only once the text changes.
    EnableChild(IDOK, FALSE);
    return TRUE;
}

void TDbConfirmDeleteDialog::OnAnswerChange()
{
    // The test runs on every change, so OK can go off again: "YES" enables it, "YESS" disables it.
    EnableChild(IDOK, GetDlgItemText(IdAnswer) == szYes);
}

// ---------------------------------------------------------------------------
// TDbTableOperationsDialog

BEGIN_MESSAGE_MAP(TDbTableOperationsDialog, TZorvaneDialog)
ON_CONTROL_RANGE(BN_CLICKED, IdCreate, IdDelete, OnOperation)
ON_CBN_SELCHANGE(IdDestination, OnDestinationChange)
END_MESSAGE_MAP()

TDbTableOperationsDialog::TDbTableOperationsDialog(CWnd* parent, TSystem* system, TDbAliasList& model, int aliasIndex)
    : TZorvaneDialog(parent, system, IDD), model(model), aliasIndex(aliasIndex)
{
    // The dialog works on its own copy, so the full path that EnsureDatabaseFolder writes into it
    // does not reach the model.
    model.Get(aliasIndex, alias);
}

BOOL TDbTableOperationsDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    database = owner.CreateDatabaseInstance(GetSystem(), alias);
    // A missing active database does not matter here, because AttachToAlias below is given the
    // alias directly. Any other error ends the dialog.
    if (database->Error() && database->Status() != ESP_NO_ACTIVE_DATABASE) {
        GetSystem()->ErrorMsg(*database);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The tolerated status is cleared so that it is not taken for the failure of a later call.
    database->ClearError();
    SetDlgItemText(IdName, model.DisplayName(aliasIndex));
    // A failed attach is shown but does not close the dialog; the check for existing tables still
    // follows.
    if (!database->AttachToAlias(alias)) {
        GetSystem()->ErrorMsg(*database);
        database->ClearError();
    }
    {
        CWaitCursor wait;
        tablesExist = database->Exists() != 0;
    }
    // The preselected operation is one that UpdateControls leaves enabled: Copy when there are
    // tables, Create when there are none.
    operation = tablesExist ? IdCopy : IdCreate;
    // The radio buttons are addressed as a range, here and in the message map, so their ids must
    // stay consecutive from IdCreate to IdDelete.
    CheckRadioButton(IdCreate, IdDelete, operation);
    FillDestinations();
    UpdateControls();
    return TRUE;
}

void TDbTableOperationsDialog::FillDestinations()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IdDestination));
    if (!combo)
        return;
    std::string own = SameFolderKey(alias.strDatabaseDir);
    TDbAlias other;
    // Besides the alias itself, aliases that cannot be written and those on the same folder are
    // left out; with the latter the tables would be copied onto themselves.
    for (int i = 0; i < model.Count(); ++i)
        if (i != aliasIndex && model.IsWritable(i) && model.Get(i, other) && SameFolderKey(other.strDatabaseDir) != own)
            combo->AddString(model.DisplayName(i));
}

bool TDbTableOperationsDialog::HasDestination() const
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IdDestination));
    return combo && combo->GetCurSel() >= 0;
}

void TDbTableOperationsDialog::UpdateControls()
{
    EnableChild(IdCreate, !tablesExist);
    for (int id : {IdCopy, IdMove, IdDelete})
        EnableChild(id, tablesExist);
    bool needsDestination = operation == IdCopy || operation == IdMove;
    EnableChild(IdDestinationLabel, needsDestination);
    EnableChild(IdDestination, needsDestination);
    // Only Copy and Move wait for a destination: choosing Delete enables OK at once, while going
    // back to Copy disables it until a row is selected.
    EnableChild(IDOK, !needsDestination || HasDestination());
}

void TDbTableOperationsDialog::OnOperation(UINT id)
{
    // The control ids double as the operation codes that RunOperation switches on.
    operation = static_cast<int>(id);
    UpdateControls();
}

void TDbTableOperationsDialog::OnDestinationChange()
{
    UpdateControls();
}

void TDbTableOperationsDialog::OnOK()
{
    // The pointer is null until OnInitDialog has created the database object.
    if (!database)
        return;
    failure.ClearError();
    if (RunOperation())
        return EndDialog(IDOK);
    // ESP_CANCELED means the user declined or has already seen the error, so a message here would
    // be one too many.
    if (failure.Error() && failure.Status() != ESP_CANCELED)
        GetSystem()->ErrorMsg(failure);
    failure.ClearError();
}

int TDbTableOperationsDialog::RunOperation()
{
    switch (operation) {
    case IdCreate:
        return CreateTables();
    case IdCopy:
        return CopyOrMoveTables(false);
    case IdMove:
        return CopyOrMoveTables(true);
    case IdDelete:
        return DeleteTables();
    }
    return 0;
}

int TDbTableOperationsDialog::EnsureDirectory(const char* path)
{
    TPathname dir(path);
    dir.Fullpath();
    dir.TrimPrefix();
    if (dir.Exists())
        return 1;
    ESP ask;
    ask.Fail(ESP_WILL_CREATE_DIRECTORY, dir.Path());
    if (!GetSystem()->WarningMsg(ask))
        return Declined();
    // The failure is shown here, where the path is known, and then returned as declined so that
    // OnOK does not report it a second time.
    if (!SceRecursiveMakeDir(dir.Path())) {
        ESP cannot;
        cannot.Fail(ESP_CANT_CREATE_DIRECTORY, dir.Path());
        GetSystem()->ErrorMsg(cannot);
        return Declined();
    }
    return 1;
}

int TDbTableOperationsDialog::EnsureDatabaseFolder(TDbAlias& of)
{
    // A server's database is there or not; it has no folder to make.
    if (of.NamesServer())
        return 1;
    TPathname dir(of.strDatabaseDir);
    dir.Fullpath();
    // The full path is written back into the caller's alias, so that whatever uses the alias next
    // works on the very folder checked here.
    of.strDatabaseDir = dir.Path();
    return EnsureDirectory(of.strDatabaseDir);
}

int TDbTableOperationsDialog::CreateTables()
{
    // The folder has to be there before the tables are created in it.
    if (!EnsureDatabaseFolder(alias))
        return 0;
    {
        CWaitCursor wait;
        if (!database->Create())
            return failure.TheFailure(*database);
    }
    // The shared work folder is made when the user agrees; the tables stand
    // either way.
    if (alias.GetVcsDir().Len())
        EnsureDirectory(alias.GetVcsDir());
    // A refused work folder leaves ESP_CANCELED in failure, but OnOK reads failure only after a 0.
    return 1;
}

int TDbTableOperationsDialog::CopyOrMoveTables(bool move)
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IdDestination));
    std::string chosen;
    if (!combo || combo->GetCurSel() < 0)
        return Declined();
    combo->GetLBText(combo->GetCurSel(), chosen);
    TDbAlias destination;
    if (!model.Get(model.FindDisplayName(chosen.c_str()), destination))
        return Declined();
    // Only a move needs the lock check, since a copy leaves the source tables in place. It comes
    // before a folder is made or an overwrite is asked about.
    if (move && !RefuseWhileLocked())
        return 0;
    CWaitCursor wait;
    if (!EnsureDatabaseFolder(destination))
        return 0;
    // A second owner keeps the destination's object apart from database, which stays attached to
    // the source. The target serves for the checks and for naming the file in an error; database
    // itself does the copy or move.
    TDatabaseOwner targetOwner;
    TZorvaneDatabase* target = targetOwner.CreateDatabaseInstance(GetSystem(), destination);
    if (!target->Error()) {
        // A destination whose file cannot be named is shown, and the dialog
        // stays open.
        if (!target->AttachToAlias(destination)) {
            GetSystem()->ErrorMsg(*target);
            return Declined();
        }
        if (target->Exists()) {
            ESP ask;
            // A server's database is no file: its warning says tables.
            ask.Fail(
                destination.NamesServer() ? ESP_WILL_OVERWRITE_TABLES : ESP_WILL_OVERWRITE_FILE, target->GetName());
            if (!GetSystem()->WarningMsg(ask))
                return Declined();
        }
    }
    if (move ? database->Move(destination) : database->Copy(destination))
        return 1;
    // The engine says what went wrong (a full disk), not where: the file it
    // was writing is named.
    const char* where = database->LocMsg();
    // A location the engine has given is kept as it is. Otherwise one is added below: the target's
    // name, or the destination folder when the target is in error.
    if (where != nullptr && *where != '\0')
        return failure.TheFailure(*database);
    const String file = target->Error() ? String(destination.strDatabaseDir) : String(target->GetName());
    return failure.Fail(database->Status(), database->DiagMsg(), file.c_str());
}

int TDbTableOperationsDialog::DeleteTables()
{
    // The locks are checked first, so that the user does not type the confirmation for a deletion
    // that is then refused.
    if (!RefuseWhileLocked())
        return 0;
    TDbConfirmDeleteDialog confirm(this, GetSystem(), model.DisplayName(aliasIndex));
    if (confirm.DoModal() != IDOK)
        return Declined();
    CWaitCursor wait;
    return database->Delete() ? 1 : failure.TheFailure(*database);
}

int TDbTableOperationsDialog::RefuseWhileLocked()
{
    LONG32 locks = 0;
    // A count that cannot be read stops the operation as well: without it nobody knows whether
    // others hold classes.
    if (!database->CountLockedClasses(locks))
        return failure.TheFailure(*database);
    if (locks == 0)
        return 1;
    // The wording follows the number: 1 gives "1 class is locked", 3 gives "3 classes are locked".
    std::string why = std::to_string(locks) + (locks == 1 ? " class is" : " classes are") +
                      " locked for editing by other users in " + database->GetName() +
                      "; its tables can be neither deleted nor moved";
    return failure.Fail(ESP_CLASS_LOCKED, why.c_str());
}
