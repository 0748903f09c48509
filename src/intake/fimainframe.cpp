// The fleet intake frame: the open project, its windows and the paths a user
// gives it.
#include "intake/fimainframe.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "appframe/app/appmodule.h"
#include "appframe/dialogs/filedialogs.h"
#include "capture/sourcetypes.h"
#include "capture/symboltable.h"
#include "intake/ficlasseswindow.h"
#include "intake/fifileswindow.h"
#include "intake/filogwindow.h"
#include "intake/fioptions.h"
#include "kernel/history.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "platform/atomicfile.h"
#include "platform/uiids.h"
#include "ui/listctrl.h"
#include "ui/msgbox.h"

namespace {

constexpr char kTitle[] = "Zorvane Fleet Intake";
constexpr char kProjectExt[] = ".zcp";
// The menu of the frame.
constexpr int kFrameMenu = static_cast<int>(IDM_INTAKE);
// The About dialog's version sheet: every tab but the repository's.
constexpr int kAboutTabs = 503;
// The profile section of the windows' placements in the project file.
constexpr int kDesktopSection = 38;

// The tool bars: Standard at the top, then Tools, Project and Selection,
// each beside the one before.
const UINT kToolBars[] = {IDT_INTAKE_STANDARD, IDT_INTAKE_TOOLS, IDT_INTAKE_PROJECT, IDT_INTAKE_SELECTION};

// The toggles of the three windows: the window type of each command and its
// menu text, whose "*" becomes "Hide" or "Show".
struct TWindowToggle {
    UINT command;
    int type;
    const char* text;
};
const TWindowToggle kToggles[] = {
    {ID_INTAKE_FILES_WINDOW, TFIFilesWindow::WindowType, "* &Files Window"},
    {ID_INTAKE_CLASSES_WINDOW, TFIMainFrame::ClassesWindowType, "* Cl&asses Window"},
    {ID_INTAKE_LOG_WINDOW, TFIMainFrame::LogWindowType, "* &Log Window"},
};

const TWindowToggle* ToggleOf(UINT command)
{
    for (const TWindowToggle& toggle : kToggles)
        if (toggle.command == command)
            return &toggle;
    return nullptr;
}

bool IsFolder(const char* path)
{
    struct stat status;
    return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

std::string Replaced(std::string text, const char* mark, const std::string& with)
{
    const size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(mark), with);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(TFIMainFrame, TZorvaneMDICwFrame)
ON_COMMAND(ID_INTAKE_NEW_PROJECT, OnCmdNewProject)
ON_COMMAND(ID_INTAKE_OPEN_PROJECT, OnCmdOpenProject)
ON_COMMAND(ID_INTAKE_SAVE_PROJECT, OnCmdSaveProject)
ON_UPDATE_COMMAND_UI(ID_INTAKE_SAVE_PROJECT, OnUpdIfProjectOpen)
ON_COMMAND(ID_INTAKE_RESET, OnCmdResetAnalysis)
ON_UPDATE_COMMAND_UI(ID_INTAKE_RESET, OnUpdIfProjectOpen)
ON_COMMAND(ID_INTAKE_SAVE_PROJECT_AS, OnCmdSaveProjectAs)
ON_UPDATE_COMMAND_UI(ID_INTAKE_SAVE_PROJECT_AS, OnUpdIfProjectOpen)
ON_COMMAND(ID_INTAKE_CLOSE_PROJECT, OnCmdCloseProject)
ON_UPDATE_COMMAND_UI(ID_INTAKE_CLOSE_PROJECT, OnUpdIfProjectOpen)
ON_COMMAND_RANGE(ID_INTAKE_FILES_WINDOW, ID_INTAKE_LOG_WINDOW, OnCmdToggleWindow)
ON_UPDATE_COMMAND_UI_RANGE(ID_INTAKE_FILES_WINDOW, ID_INTAKE_LOG_WINDOW, OnUpdToggleWindow)
ON_MESSAGE(WmNewProject, OnNewProject)
ON_MESSAGE(WmRefreshWindows, OnRefreshWindows)
ON_MESSAGE(WmTileWindows, OnTileWindows)
END_MESSAGE_MAP()

TFIMainFrame::TFIMainFrame(TZorvaneApp* app) : TZorvaneMDICwFrame(app)
{
    TSystem* system = GetSystem();
    // The title is also the key of the frame's stored place.
    placementKey = system ? system->UIStringOr(IDS_ZORVANE_FLEET_INTAKE, kTitle) : String(kTitle);
    menuId = kFrameMenu;
    acceleratorId = static_cast<int>(IDA_INTAKE);
    aboutTabMask = kAboutTabs;
    workingDirHistory = system ? system->UIStringOr(IDS_FIDIR, "_FiDir") : String("_FiDir");
    secondHistory = system ? system->UIStringOr(IDS_FICLASSES, "_FiClasses") : String("_FiClasses");
    // The program works on files, not on the repository.
    openRepository = 0;
    // The kit's menu commands of this program: its own menu file.
    menuFileName = "ZrvnFICw.mnu";
}

TFIMainFrame::~TFIMainFrame()
{
    SetProjectProfile(nullptr);
}

void TFIMainFrame::SetProjectProfile(const std::string* path)
{
    TSystem* system = GetSystem();
    if (system != nullptr && projectProfile != nullptr && system->GetProjectProfile() == projectProfile.get())
        system->SetProjectProfile(nullptr);
    projectProfile.reset();
    if (path == nullptr)
        return;
    projectProfile = OpenProfile(*path);
    if (system != nullptr)
        system->SetProjectProfile(projectProfile.get());
}

int TFIMainFrame::AfterCreate()
{
    if (!TZorvaneMDICwFrame::AfterCreate())
        return 0;
    // The newest recent project opens again (a copy: opening reorders the
    // list).
    TZorvaneApp* app = GetApp();
    if (app != nullptr && app->HaveRecentFile(0)) {
        const std::string newest = app->GetRecentFile(0).c_str();
        Open(newest.c_str(), nullptr);
    }
    return 1;
}

int TFIMainFrame::CreateToolBars()
{
    for (std::size_t i = 0; i < std::size(kToolBars); ++i) {
        TZorvaneToolBar& bar = toolBars[i];
        if (!bar.Init(this, static_cast<int>(kToolBars[i])))
            return 0;
        if (i == 0)
            bar.Dock(AFX_IDW_DOCKBAR_TOP, nullptr);
        else
            bar.DockNextTo(toolBars[i - 1]);
    }
    return 1;
}

int TFIMainFrame::CreateStatusBar()
{
    // The active project (the system's project profile) between the message
    // and the selection.
    static const UINT panes[] = {0, IdPaneProject, IdPaneSelection, IdPaneModified};
    return statusBar.Create(this) && statusBar.SetIndicators(panes, 4);
}

std::unique_ptr<TProfile> TFIMainFrame::OpenProfile(const std::string& path) const
{
    auto profile = std::make_unique<TProfile>(path.c_str());
    if (GetSystem() != nullptr)
        profile->SetMap(GetSystem()->GetProfileMap());
    return profile;
}

int TFIMainFrame::MakeWindows()
{
    // A window closed by the program's command (not hidden) is made again.
    if (files == nullptr) {
        auto* made = new TFIFilesWindow(this, &atoms);
        if (!made->CreateChild())
            return 0;
        files = made;
    }
    if (classes == nullptr) {
        auto* made = new TFIClassesWindow(this, &atoms);
        if (!made->CreateChild())
            return 0;
        classes = made;
    }
    if (logWindow == nullptr) {
        auto* made = new TFILogWindow(this);
        if (!made->CreateChild())
            return 0;
        logWindow = made;
    }
    files->MDIActivate();
    return 1;
}

int TFIMainFrame::HideInsteadOfClose(TZorvaneMDIChild& window)
{
    if (!projectOpen || closingWindows)
        return 0;
    window.ShowWindow(SW_HIDE);
    MDINext();
    return 1;
}

void TFIMainFrame::ForgetWindow(const TZorvaneMDIChild* window)
{
    if (window == files)
        files = nullptr;
    if (window == classes)
        classes = nullptr;
    if (window == logWindow)
        logWindow = nullptr;
}

std::string TFIMainFrame::DesktopSection() const
{
    char name[256] = "";
    TSystem* system = GetSystem();
    if (system != nullptr && system->GetProfileMap() != nullptr)
        system->GetProfileMap()->MapSection(kDesktopSection * kProfileKeysPerSection, name, sizeof name);
    return name;
}

void TFIMainFrame::SaveProjectDesktop()
{
    const std::string section = DesktopSection();
    if (!projectOpen || section.empty() || !TPathname(projectPath.c_str()).Exists())
        return;
    std::unique_ptr<TProfile> profile = OpenProfile(projectPath);
    profile->WriteString(section.c_str(), nullptr, nullptr);
    int saved = 1;
    for (TZorvaneMDIChild* window : ProjectWindows()) {
        TAppWindowInfo placement(window->GetRestoreName().c_str());
        window->GetAppWindowInfo(&placement);
        // A window closed (hidden) stays so when the project opens again.
        if (!window->IsWindowVisible())
            placement.showState = SW_HIDE;
        saved = placement.Save(profile.get(), section.c_str()) && saved;
    }
    if (!saved && GetSystem() != nullptr)
        GetSystem()->InfoMsg(*profile);
}

std::vector<TZorvaneMDIChild*> TFIMainFrame::ProjectWindows() const
{
    std::vector<TZorvaneMDIChild*> windows;
    for (TZorvaneMDIChild* window : {static_cast<TZorvaneMDIChild*>(files), static_cast<TZorvaneMDIChild*>(classes),
             static_cast<TZorvaneMDIChild*>(logWindow)})
        if (window != nullptr)
            windows.push_back(window);
    return windows;
}

void TFIMainFrame::RestoreProjectDesktop()
{
    const std::string section = DesktopSection();
    if (section.empty() || !TPathname(projectPath.c_str()).Exists())
        return;
    std::unique_ptr<TProfile> profile = OpenProfile(projectPath);
    for (TZorvaneMDIChild* window : ProjectWindows()) {
        TAppWindowInfo placement(window->GetRestoreName().c_str());
        if (placement.Length() > 0 && placement.Load(profile.get(), section.c_str()))
            window->SetAppWindowInfo(&placement);
    }
}

int TFIMainFrame::Open(const char* path, TAppWindowInfo*)
{
    if (IsWindowVisible() && IsIconic())
        ShowWindow(SW_RESTORE);
    // The open project closes first; it may refuse (unsaved changes kept).
    if (projectOpen && !CloseAll())
        return 0;
    std::string chosen;
    if (path != nullptr && *path != '\0') {
        TPathname name(path);
        name.DefExt(kProjectExt);
        if (!name.Fullpath())
            return GetSystem() ? GetSystem()->ErrorMsg(name) : 0;
        chosen = name.Path();
    } else {
        TPathname here;
        here.GetDir();
        chosen = FINewProjectPath(here.Path());
    }
    project.Clear();
    project.MarkClean();
    projectPath = chosen;
    untitled = path == nullptr || *path == '\0';
    projectOpen = true;
    SetProjectProfile(&projectPath);
    GetSymbolTable().Reset();
    TPathname logName(chosen.c_str());
    logName.Ext(".log");
    GetLog().SetName(logName);
    if (path != nullptr && *path != '\0')
        if (TZorvaneApp* app = GetApp())
            app->AddToRecentFileList(chosen.c_str());
    if (!MakeWindows())
        return 0;
    files->Refresh();
    const bool stored = path != nullptr && TPathname(chosen.c_str()).Exists();
    if (stored)
        files->LoadList(chosen.c_str());
    if (stored && GetDesktopOptions().RestoreDesktop)
        RestoreProjectDesktop();
    else if (untitled)
        TileNewProjectWindows();
    // The project works in the folder it names, else in its file's folder.
    if (projectProfile != nullptr && !ChangeToProfileWorkingDir(projectProfile.get()) && GetSystem() != nullptr) {
        GetSystem()->InfoMsg(*projectProfile);
        projectProfile->ClearError();
    }
    // The project opens on its Files window, whatever the desktop hid.
    if (!files->IsWindowVisible())
        files->ShowWindow(SW_SHOW);
    files->MDIActivate();
    UpdateTitle();
    return 1;
}

void TFIMainFrame::TileNewProjectWindows()
{
    for (TZorvaneMDIChild* window : {static_cast<TZorvaneMDIChild*>(logWindow), static_cast<TZorvaneMDIChild*>(classes),
             static_cast<TZorvaneMDIChild*>(files)})
        window->ShowWindow(SW_SHOW);
    // A frame that is not shown yet (a header named on the command line)
    // has no visible children to tile: they are tiled once it shows.
    PostMessage(WmTileWindows);
}

LRESULT TFIMainFrame::OnTileWindows(WPARAM, LPARAM)
{
    if (projectOpen)
        MDITileWide();
    return 0;
}

void TFIMainFrame::DoActivateApp(int flags, int)
{
    // Files may have changed while another program was in front.
    const int wanted = ActivateActive | ActivateVisible | ActivateUpdated;
    if ((flags & (wanted | ActivateForDde)) == wanted)
        PostMessage(WmRefreshWindows);
}

LRESULT TFIMainFrame::OnRefreshWindows(WPARAM, LPARAM)
{
    RefreshWindows();
    return 0;
}

void TFIMainFrame::RefreshWindows()
{
    if (!projectOpen)
        return;
    if (files != nullptr && files->IsWindowVisible())
        files->Refresh();
    if (classes != nullptr && classes->IsWindowVisible())
        classes->Refresh();
    if (logWindow != nullptr)
        logWindow->Refresh();
}

int TFIMainFrame::CanClose()
{
    const bool before = std::exchange(closingWindows, true);
    const int answer = TZorvaneMDICwFrame::CanClose();
    closingWindows = before;
    return answer;
}

int TFIMainFrame::CloseAll()
{
    // The windows asked by CanClose close without a second question.
    TCloseRound round(*this);
    if (!projectOpen)
        return TZorvaneMDICwFrame::CloseAll();
    if (!CanClose())
        return 0;
    if (GetDesktopOptions().SaveDesktop)
        SaveProjectDesktop();
    const bool before = std::exchange(closingWindows, true);
    const int closed = TZorvaneMDICwFrame::CloseAll();
    closingWindows = before;
    if (!closed)
        return 0;
    // A new project never saved leaves nothing behind: the made-up file
    // holds only what the project wrote there (a working folder, options).
    if (untitled) {
        SetProjectProfile(nullptr);
        std::error_code ignored;
        std::filesystem::remove(projectPath, ignored);
    }
    project.Clear();
    project.MarkClean();
    projectPath.clear();
    projectOpen = false;
    SetProjectProfile(nullptr);
    ShowMenuOf(0);
    UpdateTitle();
    return 1;
}

int TFIMainFrame::Save()
{
    if (!projectOpen)
        return 0;
    // A new project has only the name made for it: the user names it, even
    // when its settings were already written under that name (an options
    // sheet answered before the first save).
    if (untitled)
        return SaveAs();
    return SaveWindows();
}

int TFIMainFrame::SaveWindows()
{
    std::unique_ptr<TProfile> profile = OpenProfile(projectPath);
    // Positions are kept only from the icon views.
    const bool icons = files != nullptr && files->GetList().IsLargeOrSmallIconsView();
    if (icons)
        files->NotePositions();
    if (!project.Save(*profile, icons))
        return GetSystem() ? (GetSystem()->ErrorMsg(project), 0) : 0;
    if (files != nullptr && !files->SaveView(profile.get()))
        return GetSystem() ? (GetSystem()->ErrorMsg(*profile), 0) : 0;
    if (classes != nullptr && !classes->Save())
        return 0;
    // What the Files window shows is stored now: its mark goes.
    if (files != nullptr)
        files->Dirty(0);
    UpdateTitle();
    return 1;
}

int TFIMainFrame::SaveAs()
{
    TSystem* system = GetSystem();
    if (!projectOpen || system == nullptr)
        return 0;
    TFileBrowseDialog dialog(this, projectPath.c_str(), static_cast<int>(IDS_SAVE_PROJECT_AS),
        static_cast<int>(IDS_ZORVANE_PROJECTS_ZCP_ZCP_ALL), static_cast<int>(IDS_ZCP), nullptr, 0);
    if (dialog.DoModal() != IDOK)
        return 0;
    TPathname chosen(dialog.GetNormalizedPath().c_str());
    chosen.DefExt(kProjectExt);
    if (!chosen.Fullpath())
        return system->ErrorMsg(chosen);
    const std::string path = chosen.Path();
    // The made-up name of a new project, taken as it is, holds only what
    // this project wrote there: nothing of the user's is overwritten.
    const bool ownFile = untitled && path == projectPath;
    if (!ownFile && chosen.Exists()) {
        ESP warning;
        warning.Fail(ESP_WILL_OVERWRITE_FILE, path.c_str());
        if (!system->WarningMsg(warning))
            return 0;
    }
    CopyLogTo(path);
    RefreshLog();
    // The whole project goes to the new name: the file list is written
    // again below, but its dictionary, its options, its working folder and
    // its desktop are only in the file. The made-up file of a new project
    // goes once its contents are under the chosen name.
    const bool samePath = path == projectPath;
    const std::string madeUp = untitled && !samePath ? projectPath : std::string();
    if (!samePath && TPathname(projectPath.c_str()).Exists()) {
        SetProjectProfile(nullptr);
        if (!CopyProjectFile(projectPath, path)) {
            SetProjectProfile(&projectPath);
            ESP copy;
            copy.Fail(ESP_WRITE_ERROR, path.c_str());
            return system->ErrorMsg(copy);
        }
    }
    // The same file keeps its profile (and whoever holds it).
    projectPath = path;
    untitled = false;
    if (!samePath)
        SetProjectProfile(&projectPath);
    project.MarkDirty();
    UpdateTitle();
    TPathname(path.c_str()).ChangeFileDir();
    if (!SaveWindows())
        return 0;
    if (!madeUp.empty()) {
        std::error_code ignored;
        std::filesystem::remove(madeUp, ignored);
    }
    if (TZorvaneApp* app = GetApp())
        app->AddToRecentFileList(path.c_str());
    return 1;
}

int TFIMainFrame::CopyProjectFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return 0;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.bad() ? 0 : TAtomicFile::Replace(to.c_str(), text.data(), text.size()) ? 1 : 0;
}

void TFIMainFrame::CopyLogTo(const std::string& projectFile)
{
    TPathname logName(projectFile.c_str());
    logName.Ext(".log");
    const std::string from = static_cast<const char*>(GetLog().GetName());
    // The log goes with the project; a project never analysed has none.
    if (TPathname(from.c_str()).Exists() && from != static_cast<const char*>(logName.Path())) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(static_cast<const char*>(logName.Path()), std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    }
    GetLog().SetName(logName);
}

void TFIMainFrame::ToggleWindow(int type)
{
    TZorvaneMDIChild* window = FindZorvaneMDIChild(type);
    if (window == nullptr)
        return;
    if (window->IsWindowVisible()) {
        window->ShowWindow(SW_HIDE);
        MDINext();
        return;
    }
    window->ShowWindow(window->IsIconic() ? SW_RESTORE : SW_SHOW);
    window->MDIActivate();
}

void TFIMainFrame::ShowLogWindow()
{
    TZorvaneMDIChild* window = FindZorvaneMDIChild(LogWindowType);
    if (window == nullptr)
        return;
    window->ShowWindow(window->IsIconic() ? SW_RESTORE : SW_SHOW);
    window->MDIActivate();
}

void TFIMainFrame::RefreshLog()
{
    if (TZorvaneMDIChild* window = FindZorvaneMDIChild(LogWindowType))
        window->Refresh();
}

void TFIMainFrame::OnCmdToggleWindow(UINT command)
{
    if (const TWindowToggle* toggle = ToggleOf(command))
        ToggleWindow(toggle->type);
}

void TFIMainFrame::OnUpdToggleWindow(CCmdUI* ui)
{
    const TWindowToggle* toggle = ToggleOf(ui->m_nID);
    TZorvaneMDIChild* window = toggle != nullptr ? FindZorvaneMDIChild(toggle->type) : nullptr;
    ui->Enable(window != nullptr);
    if (toggle != nullptr)
        ui->SetText(
            Replaced(toggle->text, "*", window != nullptr && window->IsWindowVisible() ? "Hide" : "Show").c_str());
}

void TFIMainFrame::OnCmdSaveProjectAs()
{
    SaveAs();
}

void TFIMainFrame::OnCmdCloseProject()
{
    CloseAll();
}

void TFIMainFrame::ShowMenuOf(int type)
{
    UINT wanted = IDM_INTAKE;
    switch (type) {
    case TFIFilesWindow::WindowType:
        wanted = IDM_INTAKE_FILES;
        break;
    case ClassesWindowType:
        wanted = IDM_INTAKE_CLASSES;
        break;
    case LogWindowType:
        wanted = IDM_INTAKE_LOG;
        break;
    default:
        break;
    }
    // The menu bar may be replaced from a command of that bar: the old one
    // is freed once the command has returned.
    if (shownMenu == 0)
        shownMenu = static_cast<UINT>(menuId);
    if (wanted != shownMenu && LoadMenu(wanted))
        shownMenu = wanted;
}

void TFIMainFrame::UpdateTitle()
{
    std::string title = kTitle;
    if (projectOpen) {
        TPathname name(projectPath.c_str());
        name.Ext(nullptr);
        title += std::string(" - ") + name.File();
        if (project.IsDirty())
            title += " *";
    }
    SetWindowText(title.c_str());
}

int TFIMainFrame::ProcessDropFile(const char* file)
{
    return ProcessPath(file);
}

int TFIMainFrame::AskUnknownType(const char* path)
{
    TPathname name(path, 0);
    std::string text = "The file type \"@\" is not a compatible file type.\nCan not process \"*\".";
    text = Replaced(Replaced(text, "@", name.Ext()), "*", path);
    return AfxMessageBox(text.c_str(), MB_OKCANCEL | MB_ICONINFORMATION) == IDOK ? 1 : 0;
}

int TFIMainFrame::AskAddProject(const char* path, const char* kind)
{
    if (!projectOpen)
        return 1;
    std::string text = "Do you want to add files from this @ project file:\n\n   \"*\"\n\ninto the current "
                       "project?\n\n    Click Yes to add to current project.\n    Click No to close the current "
                       "project and open the above project.\n    Click Cancel to abort.";
    text = Replaced(Replaced(text, "@", kind), "*", path);
    switch (AfxMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return 1;
    case IDNO:
        return CloseAll();
    default:
        return 0;
    }
}

bool TFIMainFrame::IsOpenProject(const char* path) const
{
    TPathname full(path);
    return full.Fullpath() && projectPath == full.Path();
}

int TFIMainFrame::ProcessPath(const char* path)
{
    if (IsFolder(path)) {
        if (!projectOpen && !Open(nullptr, nullptr))
            return 0;
        return files->AddFolder(path);
    }
    switch (FISourceTypeOf(path)) {
    case TFISourceType::Header:
    case TFISourceType::Source:
        if (!projectOpen && !Open(nullptr, nullptr))
            return 0;
        if (!files->AddPath(path, 0))
            TFIFilesWindow::ReportNotAdded(1, path);
        return 1;
    case TFISourceType::Project:
        // The open project named again (a second start with it, the recent
        // project a start opened) is open already.
        if (projectOpen && IsOpenProject(path))
            return 1;
        if (!AskAddProject(path, "Zorvane"))
            return 0;
        if (!projectOpen)
            return Open(path, nullptr);
        return files->LoadList(path);
    case TFISourceType::DevStudio: {
        if (!AskAddProject(path, "Microsoft DevStudio"))
            return 0;
        if (!projectOpen) {
            TPathname beside(path);
            beside.Ext(kProjectExt);
            if (!Open(beside, nullptr))
                return 0;
        }
        return files->AddDevStudioProject(path);
    }
    case TFISourceType::Unknown:
        break;
    }
    return AskUnknownType(path);
}

void TFIMainFrame::OnCmdOpenProject()
{
    // Asked before the file dialog, the windows are not asked again when
    // they close after it.
    TCloseRound round(*this);
    if (projectOpen && !CanClose())
        return;
    TFileBrowseDialog dialog(this, nullptr, static_cast<int>(IDS_OPEN_PROJECT),
        static_cast<int>(IDS_PROJECT_FILES_ZCP_DSP_ZCP), static_cast<int>(IDS_ZCP), nullptr, 1);
    if (dialog.DoModal() != IDOK || !CloseAll())
        return;
    const std::string chosen = dialog.GetNormalizedPath().c_str();
    if (ProcessPath(chosen.c_str()))
        TPathname(chosen.c_str()).ChangeFileDir();
}

void TFIMainFrame::OnCmdNewProject()
{
    PostMessage(WmNewProject);
}

LRESULT TFIMainFrame::OnNewProject(WPARAM, LPARAM)
{
    if (projectOpen && !CloseAll())
        return 0;
    return Open(nullptr, nullptr);
}

TCaptureSymbolTable& TFIMainFrame::GetSymbolTable()
{
    if (!symbols)
        symbols = std::make_unique<TCaptureSymbolTable>(GetSystem());
    return *symbols;
}

TCaptureLogfile& TFIMainFrame::GetLog()
{
    if (!log)
        log = std::make_unique<TCaptureLogfile>(GetSystem());
    return *log;
}

int TFIMainFrame::ResetAnalysis(int noQuestion, int purge)
{
    if (!noQuestion) {
        const int answer = AfxMessageBox("Purge Logfile?", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return 0;
        purge = answer == IDYES;
    }
    GetSymbolTable().Reset();
    // The rows show records that the reset freed.
    if (classes != nullptr)
        classes->RemoveAll();
    if (files != nullptr)
        files->ResetStatus();
    if (purge && !GetLog().Delete() && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(GetLog());
    GetLog().ClearError();
    if (purge)
        RefreshLog();
    return 1;
}

void TFIMainFrame::OnCmdResetAnalysis()
{
    ResetAnalysis(AfxIsKeyDown(platform::VK_SHIFT), AfxIsKeyDown(platform::VK_CONTROL));
}

void TFIMainFrame::OnCmdSaveProject()
{
    Save();
}

void TFIMainFrame::LoadOptions(TAbsOptions& options, bool& loaded)
{
    if (loaded)
        return;
    loaded = true;
    TProfile* profile = GetUserProfile(1);
    if (profile == nullptr || options.Load(profile))
        return;
    if (TSystem* system = GetSystem())
        system->InfoMsg(*profile);
    profile->ClearError();
}

TFICaptureOptions& TFIMainFrame::GetCaptureOptions()
{
    LoadOptions(captureOptions, captureOptionsLoaded);
    return captureOptions;
}

TFIDesktopOptions& TFIMainFrame::GetDesktopOptions()
{
    LoadOptions(desktopOptions, desktopOptionsLoaded);
    return desktopOptions;
}

int TFIMainFrame::RunCommandOptions(int pageSet, int shiftHeld)
{
    if (shiftHeld < 0)
        shiftHeld = AfxIsKeyDown(platform::VK_SHIFT) ? 1 : 0;
    if (!GetDesktopOptions().ShowCommandOptions(shiftHeld))
        return 1;
    TFIOptionsSheet sheet(this, GetSystem(), &GetCaptureOptions(), pageSet, OPTF_NO_BOX);
    return sheet.DoModal() == IDOK ? 1 : 0;
}

int TFIMainFrame::Preferences()
{
    TFIPreferencesDialog dialog(this, GetSystem(), &GetDesktopOptions());
    dialog.DoModal();
    return 1;
}

void TFIMainFrame::BeforeClose()
{
    if (captureOptionsLoaded)
        if (TProfile* profile = GetUserProfile(1); profile != nullptr && !captureOptions.Save(profile)) {
            if (TSystem* system = GetSystem())
                system->ErrorMsg(*profile);
            profile->ClearError();
        }
    TZorvaneMDICwFrame::BeforeClose();
}

void TFIMainFrame::OnUpdIfProjectOpen(CCmdUI* ui)
{
    ui->Enable(projectOpen);
}
