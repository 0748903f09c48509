// The project window's file: the stored list layout, loading the class list,
// the check of the database the project belongs to, saving, Save As and the
// title.
#include <string>

#include "appframe/app/appmodule.h"
#include "appframe/dialogs/filedialogs.h"
#include "foundry/foundryframe.h"
#include "foundry/projectitem.h"
#include "foundry/projectwindow.h"
#include "kernel/dbalias.h"
#include "kernel/espoptions.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classref.h"
#include "platform/window.h"
#include "ui/cursor.h"
#include "ui/msgbox.h"

// The stored layout applies only to a saved project whose stored column count equals
// `ProjectColumnCount`; anything else gets the auto-arranged report view below.
void TProjectWindow::LoadViewSettings()
{
    if (project.HasPath() && project.StoredColumnCount() == ProjectColumnCount) {
        // A layout that fails to load is shown as an error and cleared, and the return still
        // follows, so the defaults are not applied on top of it.
        if (!LoadView(&project.Profile())) {
            GetSystem()->ErrorMsg(project.Profile());
            project.Profile().ClearError();
        }
        return;
    }
    // No layout of its own, or one of another set of columns.
    list.SetAutoArrange(1);
    list.SetViewMode(LVM_REPORT);
}

// Answers 1 with `identity` filled. On failure `identity` keeps its old value and the answer is
// whatever the error box gave, which is why `VerifyDatabase` compares with 1 instead of testing
// for nonzero.
int TProjectWindow::GetDatabaseIdentity(String& identity)
{
    TSystem* system = GetSystem();
    TDbAlias alias;
    if (!system->GetActiveDatabase(alias)) {
        int answer = system->ErrorMsg(*system);
        system->ClearError();
        return answer;
    }
    identity = ProjectDatabaseIdentity(alias);
    return 1;
}

void TProjectWindow::LoadProject()
{
    // An untitled project has nothing to read: it takes the active database as its own and starts
    // unmodified.
    if (!project.HasPath()) {
        GetDatabaseIdentity(compatibleDatabase);
        RefreshTitle();
        Dirty(0);
        return;
    }
    CWaitCursor wait;
    TSystem* system = GetSystem();
    TClassRefList classes;
    // A class list that cannot be read is reported, but loading goes on with whatever entries
    // `classes` holds.
    if (!project.ReadClassList(classes)) {
        system->ErrorMsg(project.Profile());
        project.Profile().ClearError();
    }
    project.ReadCompatibleDatabase(compatibleDatabase);
    int failed = 0;
    TESPOptions* options = system->GetESPOptions(0);
    if (options != nullptr)
        options->BeginBatch();
    // Counted once: counting walks the list.
    const int count = classes.Argc();
    // `AddItem` answers -1 for an entry it cannot add, so each comparison counts 0 or 1: ten
    // entries with two refused give `failed` 2 and eight rows.
    for (int entry = 0; entry < count; ++entry)
        failed += AddItem(classes[entry]) < 0;
    if (options != nullptr)
        options->EndBatch();
    RefreshTitle();
    // Set after the rows are added, so it decides the final state: unmodified when every entry got
    // its row, modified when some were dropped, because the rows then differ from the list in the
    // file.
    Dirty(failed > 0);
    if (failed > 0)
        Inform(FailedItemsText(failed).c_str());
}

// Answers 1 at once when the identities are the same. An incompatible one needs the user's consent
// first; any other result adopts the active database without asking.
int TProjectWindow::VerifyDatabase()
{
    String identity;
    if (GetDatabaseIdentity(identity) != 1)
        return 0;
    TIdentityCheck check = CheckProjectIdentity(compatibleDatabase.c_str(), identity.c_str());
    if (check == TIdentityCheck::Same)
        return 1;
    if (check == TIdentityCheck::Incompatible) {
        TSystem* system = GetSystem();
        String text = IncompatibleDatabaseText(system, compatibleDatabase.c_str(), identity.c_str());
        ESP warning;
        warning.Fail(ESP_PROJECT_INCOMPATIBLE, text.c_str(), project.GetPath());
        if (!system->WarningMsg(warning))
            return 0;
    }
    // From here the project belongs to the active database. Marking it modified lets the next
    // `Save` write the new identity, since `Save` does nothing for an unmodified window.
    compatibleDatabase = identity;
    Dirty(1);
    return 1;
}

void TProjectWindow::FlushProject()
{
    project.Flush();
}

// An unmodified window counts as saved. Without a path the work goes to `SaveAs`, which sets one
// and calls back here, so the two calls cannot go round again.
int TProjectWindow::Save()
{
    if (!IsDirty())
        return 1;
    if (!project.HasPath())
        return SaveAs();
    CWaitCursor wait;
    TClassRefList classes;
    unsigned flags = CollectMark | CollectNames | CollectIds;
    // Positions are collected only for the icon views.
    if (list.IsLargeOrSmallIconsView())
        flags |= CollectPositions;
    CollectClassRefs(&classes, flags);
    // The callback lets the list write its view settings into the same profile as the classes. On
    // failure the window stays modified, and the error box's answer is returned.
    if (!project.Save(classes, compatibleDatabase.c_str(), [this](TProfile& file) { return SaveView(&file); })) {
        int answer = GetSystem()->ErrorMsg(project.Profile());
        project.Profile().ClearError();
        return answer;
    }
    Dirty(0);
    return 1;
}

int TProjectWindow::SaveAs()
{
    TSystem* system = GetSystem();
    TFileBrowseDialog dialog(this, project.GetPath(), static_cast<int>(IDS_SAVE_PROJECT_AS),
        static_cast<int>(IDS_ZORVANE_PROJECTS_ZPJ_ZPJ_ALL), static_cast<int>(IDS_ZPJ), nullptr, 0);
    if (dialog.DoModal() != IDOK)
        return 0;
    String path = WithProjectExtension(system, dialog.GetNormalizedPath().c_str());
    TProjectWindow* other = foundry->FindProjectWindow(path.c_str());
    // A file open in another project window is refused, so two windows never share one path
    // through this command. This window's own path passes and meets the overwrite question below.
    if (other != nullptr && other != this) {
        ESP failure;
        failure.Fail(ESP_OUTPUT_EXISTS, path.c_str());
        return system->ErrorMsg(failure);
    }
    if (TPathname(path.c_str()).Exists()) {
        ESP warning;
        warning.Fail(ESP_WILL_OVERWRITE_FILE, path.c_str());
        if (!system->WarningMsg(warning))
            return 0;
    }
    project.SetPath(path.c_str());
    // The profile object is the same one, but its path has just changed, so the system is handed
    // it again if it was using it.
    if (system->GetProjectProfile() == &project.Profile())
        system->SetProjectProfile(&project.Profile());
    RefreshTitle();
    // Without this an unmodified project would not be written to its new path, because `Save`
    // returns early when nothing is marked as changed.
    Dirty(1);
    if (Save() != 1)
        return 0;
    if (TZorvaneApp* app = GetApp())
        app->AddToRecentFileList(path.c_str());
    return 1;
}

void TProjectWindow::BeforeDestroy()
{
    platform::PostMessage(frameWindow, TFoundryFrame::MsgProjectWindowGone, 0, 0);
    // The system must not keep the profile of a window that goes.
    if (GetSystem()->GetProjectProfile() == &project.Profile())
        GetSystem()->SetProjectProfile(nullptr);
    TZorvaneMDIListView::BeforeDestroy();
}

// A read-only project closes without going through the base's check, even when the window is
// marked modified.
int TProjectWindow::CanClose()
{
    if (project.IsReadOnly())
        return 1;
    return TZorvaneMDIListView::CanClose();
}

String TProjectWindow::GetRestoreName()
{
    return String(project.GetPath());
}

// A null path asks for an untitled window, so it matches only a project without a path; an
// untitled project matches no real path.
int TProjectWindow::Match(const char* path)
{
    if (path == nullptr)
        return !project.HasPath();
    if (!project.HasPath())
        return 0;
    TPathname own(project.GetPath());
    return own.Match(path);
}

void TProjectWindow::RefreshTitle()
{
    String title =
        project.HasPath() ? ProjectFileTitle(project.GetPath()) : GetSystem()->UIStringOr(IDS_UNTITLED, "<untitled>");
    SetWindowText(title.c_str());
    TZorvaneMDIListView::RefreshTitle();
}
