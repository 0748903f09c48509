// The MDI frame's creation and layout, its services, its close and the
// placement of the frame and of its children's desktop (TZorvaneMDIFrame,
// appframe/frame/mdiframe.h).
#include "appframe/frame/mdiframe.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>


#include "appframe/app/appmodule.h"
#include "appframe/app/toolbox.h"
#include "appframe/frame/framedialogs.h"
#include "appframe/frame/learningcenter.h"
#include "appframe/frame/mdichild.h"
#include "appframe/frame/recentfiles.h"
#include "codegen/helpconfig.h"
#include "codegen/newengine.h"
#include "codegen/newoptions.h"
#include "kernel/ascii.h"
#include "kernel/dropfiles.h"
#include "kernel/espoptions.h"
#include "kernel/fileident.h"
#include "kernel/fmtbuf.h"
#include "kernel/help.h"
#include "kernel/history.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "model/classref.h"
#include "platform/dropfiles.h"
#include "platform/fileio.h"
#include "platform/window.h"

namespace {

// Hands each dropped file to the frame.
class TFrameDropHandler : public TAbsDropFilesHandler {
public:
    explicit TFrameDropHandler(TZorvaneMDIFrame* frame) : frame(frame) {}

protected:
    int ProcessFile(String& fileName) override { return frame->ProcessDropFile(fileName.c_str()); }

private:
    TZorvaneMDIFrame* frame;
};

// The section name of a numeric profile item.
String ProfileSectionName(TProfile* profile, int item)
{
    char name[256] = "";
    if (profile != nullptr && profile->GetMap() != nullptr)
        profile->GetMap()->MapSection(item, name, sizeof name);
    return String(name);
}

// The folder the program was started in: the current directory when the
// first working folder is chosen, which start-up leaves as it found it
// (it changes folder only for a working folder of the settings' own).
// Read then rather than as the libraries load, so that a host that makes
// its own folder current before it creates a frame (a test in its scratch
// folder) is where the files go.
const std::string& StartFolder()
{
    static const std::string folder = [] {
        char dir[4096];
        return ::getcwd(dir, sizeof dir) != nullptr ? std::string(dir) : std::string();
    }();
    return folder;
}

// Whether the profile file `file` (full) lies in the per-user
// configuration folder: the user's own settings, not a project's.
bool InConfigurationFolder(const TPathname& file)
{
    TPathname config;
    if (!SceGetUserDir(config, 0))
        return false;
    return SceSameFile(file.Path(), config.Path());
}

}  // namespace

// Working directory

String GetProjectWorkingDir(TProfile* profile, bool inherit)
{
    if (profile == nullptr)
        return String();
    TIniFile* parent = profile->DefIniFile();
    if (!inherit)
        profile->DefIniFile(nullptr);
    std::string dir;
    profile->GetString(TZorvaneMDIFrame::ItemWorkingDir, dir, "");
    profile->DefIniFile(parent);
    return String(dir.c_str());
}

int SetProjectWorkingDir(TProfile* profile, const char* dir)
{
    if (profile == nullptr)
        return 0;
    profile->WriteString(TZorvaneMDIFrame::ItemWorkingDir, dir);
    return 1;
}

int ChangeToProfileWorkingDir(TProfile* profile)
{
    if (profile == nullptr)
        return 0;
    String own = GetProjectWorkingDir(profile, false);
    // A project that was never saved has no file, hence no folder of its
    // own: it works where the program was started, as the user's own
    // settings do (the folder of an empty path would be the parent of the
    // current one).
    if (own.Length() == 0 && profile->ProfilePath().Length() == 0)
        return SceChangeDir(StartFolder().c_str());
    if (own.Length() == 0) {
        // The folder of the profile's file (`GetDir` would answer the
        // current directory, not the file's).
        TPathname file(profile->ProfilePath().c_str());
        file.Fullpath();
        file.File(nullptr);
        // The user's settings name no working folder: generated files and
        // the like go to the folder the program was started in, never
        // among the configuration files.
        if (InConfigurationFolder(file))
            return SceChangeDir(StartFolder().c_str());
        return SceChangeDir(file.Path());
    }
    TPathname dir(GetProjectWorkingDir(profile, true).c_str());
    dir.Fullpath();
    if (dir.ChangeDir())
        return 1;
    return profile->TheFailure(dir);
}

// TZorvaneMDIFrame

BEGIN_MESSAGE_MAP(TZorvaneMDIFrame, CMDIFrameWnd)
ON_MESSAGE(WM_CLOSE, OnClose)
ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
ON_MESSAGE(TZorvaneMDIFrame::WmGetToolTipText, OnGetToolTipText)
ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
ON_MESSAGE(WM_DROPFILES, OnDropFiles)
ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateChildCommand)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE_ALL, OnUpdateChildCommand)
ON_COMMAND(ID_APP_EXIT, OnExit)
ON_COMMAND_RANGE(ID_RUN_AFG, ID_RUN_INTAKE, OnRunProgram)
ON_COMMAND(ID_FILE_WORKING_DIRECTORY, OnCmdCommonChDir)
ON_COMMAND(ID_FILE_PREFERENCES, OnPreferences)
ON_COMMAND(ID_VIEW_TOOLTIPS, OnToolTips)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLTIPS, OnUpdateToolTips)
ON_COMMAND(ID_PROJECT_DICTIONARY, OnProjectDict)
ON_UPDATE_COMMAND_UI(ID_PROJECT_DICTIONARY, OnUpdateProjectDict)
ON_COMMAND(ID_WINDOW_CLOSE_ALL, OnCloseAll)
ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
ON_COMMAND(ID_HELP_USING, OnUsingHelp)
ON_COMMAND(ID_APP_ABOUT, OnAbout)
ON_COMMAND(ID_HELP_SEARCH, OnHelpSearch)
ON_COMMAND(ID_HELP_CUSTOM, OnCustomHelp)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
ON_COMMAND(ID_HELP_LEARNING_CENTER, OnLearningCenter)
ON_COMMAND_RANGE(IDT_FIRST, IDT_LAST, OnToolBar)
ON_UPDATE_COMMAND_UI_RANGE(IDT_FIRST, IDT_LAST, OnUpdateToolBar)
ON_COMMAND_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnRecentFile)
ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnUpdateRecentFile)
ON_COMMAND_RANGE(ID_HELP_CUSTOM_FIRST, ID_HELP_CUSTOM_LAST, OnCustomHelpFile)
ON_UPDATE_COMMAND_UI_RANGE(ID_HELP_CUSTOM_FIRST, ID_HELP_CUSTOM_LAST, OnUpdateCustomHelp)
ON_UPDATE_COMMAND_UI(TZorvaneMDIFrame::IdPaneModified, OnUpdateModifiedPane)
ON_UPDATE_COMMAND_UI(TZorvaneMDIFrame::IdPaneProject, OnUpdateProjectPane)
ON_UPDATE_COMMAND_UI(TZorvaneMDIFrame::IdPaneSelection, OnUpdateSelectionPane)
END_MESSAGE_MAP()

TZorvaneMDIFrame::TZorvaneMDIFrame(TZorvaneApp* app) : app(app) {}

TZorvaneMDIFrame::~TZorvaneMDIFrame()
{
    // The application holds its command handler by pointer.
    if (app != nullptr && app->GetCommandHandler() == this)
        app->SetCommandHandler(nullptr);
    FreeStandardToolbox();
}

TSystem* TZorvaneMDIFrame::GetSystem() const
{
    return app ? app->GetSystem() : nullptr;
}

TProfile* TZorvaneMDIFrame::GetUserProfile(int useProject) const
{
    TSystem* system = GetSystem();
    return system ? system->GetUserProfile(useProject) : nullptr;
}

TStandardToolbox* TZorvaneMDIFrame::GetStandardToolbox() const
{
    return app ? app->GetStandardToolbox() : nullptr;
}

TZorvaneDatabase* TZorvaneMDIFrame::GetDatabase(int open)
{
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox ? toolbox->GetDatabase(open) : nullptr;
}

void TZorvaneMDIFrame::FreeStandardToolbox()
{
    if (app)
        app->FreeStandardToolbox();
}

TNewEngine* TZorvaneMDIFrame::GetAFGEngine()
{
    TSystem* system = GetSystem();
    if (!afgOptions) {
        afgOptions = std::make_unique<TNewOptions>();
        TProfile* settings = GetUserProfile(1);
        if (settings && !afgOptions->Load(settings)) {
            if (system)
                system->InfoMsg(*settings);
            settings->ClearError();
        }
    }
    if (!afgEngine) {
        afgEngine = std::make_unique<TNewEngine>(system, afgOptions.get());
        // Only the library's definitions are wanted; its text goes nowhere.
        std::ostringstream library;
        if (!afgEngine->Generate("afglib.inc", library)) {
            if (system)
                system->ErrorMsg(*afgEngine);
            afgEngine->ClearError();
        }
    }
    return afgEngine.get();
}

void TZorvaneMDIFrame::FreeAFGEngine()
{
    afgEngine.reset();
    afgOptions.reset();
}

// Creation

int TZorvaneMDIFrame::CreateFrame()
{
    if (!CMDIFrameWnd::Create(app ? app->m_pszAppName.c_str() : ""))
        return 0;
    if (menuId != 0 && !LoadMenu(static_cast<UINT>(menuId)))
        return DestroyFrame(), 0;
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + 1, window.Height() + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!AfterCreate())
        return DestroyFrame(), 0;
    return 1;
}

void TZorvaneMDIFrame::DestroyFrame()
{
    BeforeDestroy();
    DestroyWindowLater();
}

int TZorvaneMDIFrame::AfterCreate()
{
    // Noted before a working folder of the settings' own is made current.
    StartFolder();
    TSystem* system = GetSystem();
    if (system && system->HelpGetEngine())
        system->HelpGetEngine()->Owner(m_hWnd);
    TProfile* settings = GetUserProfile(1);
    // The folder of a project's file is its working folder; the folder of
    // the user's settings never is one, only a folder the user chose.
    const bool ownFolder =
        settings != nullptr && (settings != GetUserProfile(0) || GetProjectWorkingDir(settings, false).Length() > 0);
    if (ownFolder && !ChangeToProfileWorkingDir(settings) && settings->Error()) {
        int goOn = system ? system->WarningMsg(*settings) : 0;
        settings->ClearError();
        if (!goOn)
            return 0;
    }
    if (!CreateStatusBar() || !CreateToolBars())
        return 0;
    if (settings) {
        char state[8192] = "";
        GetUserProfile(0)->GetString(GetBarSection().c_str(), "BarState", state, sizeof state, "");
        LoadBarState(state);
    }
    if (acceleratorId != 0)
        LoadAccelTable(static_cast<UINT>(acceleratorId));
    if (openRepository && GetDatabase(1) == nullptr)
        return 0;
    DragAcceptFiles(TRUE);
    return 1;
}

String TZorvaneMDIFrame::GetBarSection() const
{
    String name(app ? app->m_pszAppName.c_str() : "");
    name.Trim();
    return String((std::string(name.c_str()) + " Control Bar").c_str());
}

int TZorvaneMDIFrame::StartAsMainWindow()
{
    if (app == nullptr || !CreateFrame())
        return 0;
    app->m_pMainWnd = this;
    app->SetCommandHandler(this);
    if (!app->ProcessCmdLine(nullptr))
        return 0;
    SetAppWindowInfo();
    UpdateWindow();
    return OnInitialUpdate();
}

int TZorvaneMDIFrame::OnInitialUpdate()
{
    stateFlags |= StateFirstUpdateDone;
    platform::PumpMessages(m_hWnd);
    TZorvaneLearningCenter center;
    center.ShowQuickTour(app ? app->GetAppId() : ZRVNAPP_ANY, 1);
    return 1;
}

// Closing

TZorvaneMDIFrame::TCloseRound::~TCloseRound()
{
    if (--frame.closeRounds == 0)
        for (TZorvaneMDIChildIter child(&frame); child; ++child)
            child->ForgetCloseAnswer();
}

LRESULT TZorvaneMDIFrame::OnClose(WPARAM, LPARAM)
{
    if (!CloseForExit())
        return 0;
    // The frame may be gone after DestroyFrame: what ends the program is
    // decided before.
    const bool mainWindow = app && app->m_pMainWnd == this;
    DestroyFrame();
    if (mainWindow)
        AfxPostQuitMessage(0);
    return 0;
}

// One round: the windows asked in CanClose are closed by BeforeClose without
// a second question.
bool TZorvaneMDIFrame::CloseForExit()
{
    TCloseRound round(*this);
    if (!CanClose())
        return false;
    ShowWindow(SW_HIDE);
    BeforeClose();
    // A window that would not close after all keeps the program, as a
    // refusal of CanClose does.
    if (GetZorvaneMDIChild() != nullptr) {
        ShowWindow(SW_SHOW);
        return false;
    }
    return true;
}

int TZorvaneMDIFrame::CanClose()
{
    for (TZorvaneMDIChildIter child(this); child; ++child)
        if (!child->CanClose())
            return 0;
    return 1;
}

void TZorvaneMDIFrame::BeforeClose()
{
    SaveAppWindowInfo();
    if (m_hWnd != nullptr && GetUserProfile(0))
        GetUserProfile(0)->WriteString(GetBarSection().c_str(), "BarState", SaveBarState().c_str());
    CloseAll();
}

int TZorvaneMDIFrame::CloseAll()
{
    TCloseRound round(*this);
    while (TZorvaneMDIChild* child = GetZorvaneMDIChild()) {
        if (!child->CanClose())
            return 0;
        HWND before = child->m_hWnd;
        child->SendMessage(WM_CLOSE);
        if (platform::IsWindow(before))
            return 0;
    }
    return 1;
}

LRESULT TZorvaneMDIFrame::OnQueryEndSession(WPARAM, LPARAM)
{
    TCloseRound round(*this);
    return CloseAll();
}

void TZorvaneMDIFrame::BeforeDestroy()
{
    TSystem* system = GetSystem();
    if (system && system->HelpGetEngine() && system->HelpGetEngine()->Owner() == m_hWnd) {
        system->HelpGetEngine()->Quit();
        system->HelpGetEngine()->Owner(nullptr);
    }
}

LRESULT TZorvaneMDIFrame::OnActivateApp(WPARAM active, LPARAM)
{
    if (stateFlags & StateModalDialog)
        return 0;
    int flags = stateFlags | (active ? 1 : 0) | (IsWindowVisible() ? 2 : 0) | (app && app->GetOptDde() ? 8 : 0);
    DoActivateApp(flags, 0);
    return 0;
}

LRESULT TZorvaneMDIFrame::OnDropFiles(WPARAM drop, LPARAM)
{
    SetForegroundWindow();
    CWaitCursor wait;
    TFrameDropHandler handler(this);
    handler.ProcessDrop(reinterpret_cast<HDROP>(drop), 1);
    return 0;
}

int TZorvaneMDIFrame::ProcessDropFile(const char* file)
{
    Open(file, nullptr);
    return 1;
}

// Placement and desktop

void TZorvaneMDIFrame::SaveAppWindowInfo()
{
    TProfile* settings = GetUserProfile(1);
    WINDOWPLACEMENT placement;
    if (placementKey.Length() == 0 || settings == nullptr || !GetWindowPlacement(&placement))
        return;
    TAppWindowInfo info(placementKey.c_str());
    info.showState = static_cast<int>(placement.showCmd);
    const CRect& normal = placement.rcNormalPosition;
    info.x = normal.left;
    info.y = normal.top;
    info.width = normal.Width();
    info.height = normal.Height();
    info.Save(settings, nullptr);
}

void TZorvaneMDIFrame::SetAppWindowInfo()
{
    WINDOWPLACEMENT placement;
    if (!GetWindowPlacement(&placement))
        return;
    int show = app ? app->GetInitialShowState() : -1;
    if (show == -1)
        show = SW_SHOWNORMAL;
    TAppWindowInfo info(placementKey.c_str());
    TProfile* settings = GetUserProfile(1);
    if (placementKey.Length() > 0 && settings && info.Load(settings, nullptr)) {
        if (show == SW_SHOWNORMAL)
            show = info.showState;
        if (info.width > 0 && info.height > 0) {
            placement.rcNormalPosition = CRect(info.x, info.y, info.x + info.width, info.y + info.height);
            placement.showCmd = IsWindowVisible() ? SW_SHOWNORMAL : SW_HIDE;
            SetWindowPlacement(&placement);
        } else {
            SetWindowPos(nullptr, info.x, info.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    MDIIconArrange();
    ShowWindow(show);
}

int TZorvaneMDIFrame::SaveDesktop(TIniFile* ini, const char* section)
{
    if (ini == nullptr)
        return 0;
    ini->WriteString(section, nullptr, nullptr);
    int ok = 1;
    for (TZorvaneMDIChildIter child(this); child; ++child) {
        String name = child->GetRestoreName();
        if (name.Length() == 0)
            continue;
        TAppWindowInfo info(TAppWindowInfo::KeyOf(name.c_str()).c_str());
        child->GetAppWindowInfo(&info);
        ok = info.Save(ini, section) && ok;
    }
    return ok;
}

int TZorvaneMDIFrame::RestoreDesktop(TIniFile* ini, const char* section)
{
    if (ini == nullptr)
        return 0;
    TArgv keys;
    ini->GetSectionKeywords(section, keys);
    for (int i = keys.Argc() - 1; i >= 0; --i) {
        TAppWindowInfo info(keys[i]);
        if (info.Load(ini, section))
            Open(TAppWindowInfo::NameOf(keys[i]).c_str(), &info);
    }
    return 1;
}

int TZorvaneMDIFrame::SaveDesktop(int keywordId)
{
    TProfile* user = GetUserProfile(0);
    String section = ProfileSectionName(user, keywordId);
    return section.Length() > 0 && SaveDesktop(user, section.c_str());
}

int TZorvaneMDIFrame::RestoreDesktop(int keywordId)
{
    TProfile* user = GetUserProfile(0);
    String section = ProfileSectionName(user, keywordId);
    return section.Length() > 0 && RestoreDesktop(user, section.c_str());
}
