// The main frame of the class foundry: creation, the project commands, the
// desktop and the relay of the repository notifications.
#include "foundry/foundryframe.h"

#include "appframe/app/appmodule.h"
#include "appframe/dialogs/filedialogs.h"
#include "appframe/frame/recentfiles.h"
#include "appframe/sheets/preferences.h"
#include "codegen/cppoptions.h"
#include "foundry/projectwindow.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/statusdlg.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "kernel/uistrings.h"
#include "platform/ascii.h"
#include "platform/uiids.h"
#include "ui/controlbars.h"
#include "ui/cursor.h"

namespace {

// The About dialog's version sheet shows all ten tabs.
constexpr int kAllVersionTabs = 1023;

constexpr int kRecentProjects = 9;
constexpr int kRecentDisplayLength = 30;

}  // namespace

std::unique_ptr<TRecentFileList> CreateRecentProjectList()
{
    return std::make_unique<TRecentFileList>(
        "Recent Project Files", "Project%d", kRecentProjects, kRecentDisplayLength);
}

// The frame receives the two class notifications only to hand them on to its child windows;
// MsgProjectWindowGone it answers itself, by choosing the menu again.
BEGIN_MESSAGE_MAP(TFoundryFrame, TZorvaneMDIFrame)
ON_MESSAGE(ZRVN_NOTIFY_CLASS_DONE, OnRelayNotification)
ON_MESSAGE(ZRVN_NOTIFY_CLASS_STORED, OnRelayStored)
ON_MESSAGE(MsgProjectWindowGone, OnProjectWindowGone)
ON_COMMAND(ID_FOUNDRY_NEW_PROJECT, OnNewProject)
ON_COMMAND(ID_FOUNDRY_OPEN_PROJECT, OnOpenProject)
ON_COMMAND(ID_FOUNDRY_SAVE_PROJECT, OnSaveProject)
ON_COMMAND(ID_FOUNDRY_SAVE_ALL, OnSaveAll)
ON_COMMAND(ID_FOUNDRY_SAVE_PROJECT_AS, OnSaveProjectAs)
ON_COMMAND(ID_FOUNDRY_CLOSE_PROJECT, OnCloseProject)
ON_COMMAND(ID_FOUNDRY_EDIT_CLASS, OnEditClass)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_SAVE_PROJECT, OnUpdateSave)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_SAVE_ALL, OnUpdateSaveAll)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_SAVE_PROJECT_AS, OnUpdateChildCommand)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_CLOSE_PROJECT, OnUpdateChildCommand)
END_MESSAGE_MAP()

TFoundryFrame::TFoundryFrame(TZorvaneApp* app) : TZorvaneMDIFrame(app)
{
    // The system may be null here; the literal names then take the place of the resource strings.
    TSystem* system = GetSystem();
    placementKey = system ? system->UIStringOr(IDS_ZORVANE_CLASS_FOUNDRY, "Zorvane Class Foundry")
                          : String("Zorvane Class Foundry");
    menuId = IDM_FOUNDRY;
    acceleratorId = IDA_FOUNDRY;
    aboutTabMask = kAllVersionTabs;
    workingDirHistory = system ? system->UIStringOr(IDS_FDDIR, "_FdDir") : String("_FdDir");
    secondHistory = system ? system->UIStringOr(IDS_FDFILES, "_FdFiles") : String("_FdFiles");
}

TFoundryFrame::~TFoundryFrame() = default;

int TFoundryFrame::AfterCreate()
{
    if (acceleratorId != 0)
        LoadAccelTable(static_cast<UINT>(acceleratorId));
    // Records the starting menu for UpdateMenu to compare with. It must be set before the desktop
    // is restored, because opening a project window calls UpdateMenu.
    shownMenu = menuId;
    if (!TZorvaneMDIFrame::AfterCreate())
        return 0;
    // Restoring comes last, and only when the base class has succeeded, since it works on the
    // finished frame.
    if (GetFoundryOptions()->RestoreDesktop)
        RestoreDesktop(DesktopItem);
    return 1;
}

void TFoundryFrame::BeforeClose()
{
    // Saved before the base class begins its own closing work.
    if (GetFoundryOptions()->SaveDesktop)
        SaveDesktop(DesktopItem);
    TZorvaneMDIFrame::BeforeClose();
}

int TFoundryFrame::CreateStatusBar()
{
    static const UINT panes[] = {ID_SEPARATOR, IdPaneProject, IdPaneSelection, IdPaneModified};
    // The count must match the array, whose order is that of the panes from left to right. The
    // indicators are set only if the bar was created.
    return statusBar.Create(this) && statusBar.SetIndicators(panes, 4);
}

int TFoundryFrame::CreateToolBars()
{
    TZorvaneToolBar& standard = toolBars[0];
    TZorvaneToolBar& tools = toolBars[1];
    TZorvaneToolBar& project = toolBars[2];
    // The first bar that fails ends the chain, and none is docked then.
    if (!standard.Init(this, IDT_FOUNDRY_STANDARD) || !tools.Init(this, IDT_FOUNDRY_TOOLS) ||
        !project.Init(this, IDT_FOUNDRY_PROJECT))
        return 0;
    standard.Dock(AFX_IDW_DOCKBAR_TOP, nullptr);
    // Each bar is placed beside the one before, which must therefore be docked already.
    tools.DockNextTo(standard);
    project.DockNextTo(tools);
    return 1;
}

// --- Project windows -------------------------------------------------------

int TFoundryFrame::Open(const char* path, TAppWindowInfo* placement)
{
    // A minimised frame still counts as visible and is restored; a hidden one stays hidden.
    if (IsWindowVisible())
        ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
    // No path means a new project without a file, which does not enter the recent list.
    if (path == nullptr || *path == '\0') {
        CreateProjectWindow(nullptr, nullptr);
        return 1;
    }
    // The extension is completed first, so that the recent list, the search for an open window and
    // the new window all use the same name.
    String full = WithProjectExtension(GetSystem(), path);
    if (TZorvaneApp* app = GetApp())
        app->AddToRecentFileList(full.c_str());
    // A project that is already open is brought forward instead of getting a second window;
    // `placement` is not used then.
    if (TProjectWindow* open = FindProjectWindow(full.c_str())) {
        open->ActivateFrame(-1);
        return 1;
    }
    TProjectWindow* window = CreateProjectWindow(full.c_str(), placement);
    // The check needs the window, so it comes after creation, and a project that fails it is
    // closed again. Open answers 1 in that case too, so its result does not tell whether a window
    // stayed open.
    if (window != nullptr && !window->VerifyDatabase()) {
        window->Close();
    }
    return 1;
}

TProjectWindow* TFoundryFrame::CreateProjectWindow(const char* path, TAppWindowInfo* placement)
{
    CWaitCursor wait;
    // Checked before anything is allocated: without a database there is no project window.
    if (GetDatabase(1) == nullptr)
        return nullptr;
    auto* window = new TProjectWindow(this, path);
    // A window that could not be made has deleted itself with its widget.
    if (!window->CreateChild())
        return nullptr;
    if (placement != nullptr)
        window->SetAppWindowInfo(placement);
    window->MDIActivate();
    // The new child counts in GetChildren by now, so the first project switches the frame to the
    // project menu.
    UpdateMenu();
    return window;
}

TProjectWindow* TFoundryFrame::FindProjectWindow(const char* path)
{
    for (CMDIChildWnd* child : GetChildren()) {
        // Children of other kinds give null here and are passed over.
        auto* project = dynamic_cast<TProjectWindow*>(child);
        if (project != nullptr && project->Match(path))
            return project;
    }
    return nullptr;
}

int TFoundryFrame::ProcessDropFile(const char* path)
{
    TPathname name(path);
    // The comparison ignores case, so ".ZPJ" opens a project as well. A file with neither
    // extension is ignored and still answers 1; only a failed import answers 0.
    if (SceAsciiCompareNoCase(name.Ext(), ".zpj") == 0) {
        Open(path, nullptr);
    } else if (SceAsciiCompareNoCase(name.Ext(), ".dx") == 0 && !ImportIntoProject(path, 0)) {
        GetSystem()->ErrorMsg(*this);
        // Cleared once shown, so that the same error is not reported again later.
        ClearError();
        return 0;
    }
    return 1;
}

void TFoundryFrame::UpdateMenu()
{
    int wanted = GetChildren().empty() ? IDM_FOUNDRY : IDM_FOUNDRY_PROJECT;
    // `shownMenu` changes only when the menu has loaded, so a failed load is tried again at the
    // next call.
    if (wanted != shownMenu && LoadMenu(static_cast<UINT>(wanted)))
        shownMenu = wanted;
}

BOOL TFoundryFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A command may set off another before it returns. Saving and restoring the flag gives the
    // outer command its own value back after the inner one.
    const bool outer = commandByKey;
    // The high word of WM_COMMAND's wParam is 1 for an accelerator key and 0 for a menu item.
    commandByKey = HIWORD(wParam) == 1;
    const BOOL done = TZorvaneMDIFrame::OnCommand(wParam, lParam);
    commandByKey = outer;
    return done;
}

// --- Options ---------------------------------------------------------------

TClassFoundryOptions* TFoundryFrame::GetFoundryOptions()
{
    if (!options) {
        // Made on first use and kept even if loading fails, so the message appears once and later
        // calls do not load again.
        options = std::make_unique<TClassFoundryOptions>();
        TProfile* user = GetUserProfile(0);
        if (user != nullptr && !options->Load(user)) {
            if (TSystem* system = GetSystem())
                system->InfoMsg(*user);
            user->ClearError();
        }
    }
    return options.get();
}

TIntlInfo* TFoundryFrame::GetIntlInfo(int reread)
{
    // `reread` matters only from the second call on; the first one has just created the object.
    if (!intl)
        intl = std::make_unique<TIntlInfo>();
    else if (reread)
        intl->Refresh();
    return intl.get();
}

int TFoundryFrame::Preferences()
{
    TFoundryPreferencesDialog dialog(this, GetSystem(), GetFoundryOptions());
    dialog.DoModal();
    return 1;
}

// --- Commands and notifications ----------------------------------------------

void TFoundryFrame::Relay(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sent rather than posted, so each child has dealt with the message before the next one gets
    // it. The children's answers are dropped.
    for (CMDIChildWnd* child : GetChildren())
        child->SendMessage(message, wParam, lParam);
}

LRESULT TFoundryFrame::OnRelayNotification(WPARAM wParam, LPARAM lParam)
{
    Relay(ZRVN_NOTIFY_CLASS_DONE, wParam, lParam);
    return 0;
}

LRESULT TFoundryFrame::OnRelayStored(WPARAM wParam, LPARAM lParam)
{
    Relay(ZRVN_NOTIFY_CLASS_STORED, wParam, lParam);
    return 0;
}

// The window has gone from the children by now.
LRESULT TFoundryFrame::OnProjectWindowGone(WPARAM, LPARAM)
{
    UpdateMenu();
    return 0;
}

void TFoundryFrame::OnNewProject()
{
    Open(nullptr, nullptr);
}

void TFoundryFrame::OnOpenProject()
{
    TFileBrowseDialog dialog(this, nullptr, static_cast<int>(IDS_OPEN_PROJECT),
        static_cast<int>(IDS_ZORVANE_PROJECTS_ZPJ_ZPJ_ALL), static_cast<int>(IDS_ZPJ), nullptr, 1);
    // Cancelling the dialog leaves everything as it was.
    if (dialog.DoModal() == IDOK)
        Open(dialog.GetNormalizedPath().c_str(), nullptr);
}

void TFoundryFrame::OnSaveProject()
{
    if (TZorvaneMDIChild* child = GetActiveZorvaneMDIChild())
        child->Save();
}

void TFoundryFrame::OnSaveAll()
{
    for (CMDIChildWnd* child : GetChildren()) {
        TZorvaneMDIChild* window = CastZorvaneMDIChild(child);
        // Unchanged windows are not written. The result of Save is not looked at, so one window
        // that is not saved does not stop the others.
        if (window != nullptr && window->IsDirty())
            window->Save();
    }
}

void TFoundryFrame::OnSaveProjectAs()
{
    if (TZorvaneMDIChild* child = GetActiveZorvaneMDIChild())
        child->SaveAs();
}

void TFoundryFrame::OnCloseProject()
{
    // Goes through the child's own handling of WM_CLOSE instead of destroying it directly.
    if (TZorvaneMDIChild* child = GetActiveZorvaneMDIChild())
        child->SendMessage(WM_CLOSE);
}

void TFoundryFrame::OnEditClass()
{
    // Posted, so the command runs from the message loop after this handler has returned, not
    // nested inside it.
    PostMessage(WM_COMMAND, ID_RUN_COMPOSER, 0);
}

void TFoundryFrame::OnUpdateSave(CCmdUI* ui)
{
    // Follows the active window alone, whereas Save All below asks the frame as a whole.
    ui->Enable(IsActiveDirty());
}

void TFoundryFrame::OnUpdateSaveAll(CCmdUI* ui)
{
    ui->Enable(IsDirty());
}
