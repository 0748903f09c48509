#include "appframe/frame/mdiframe.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSessionManager>
#include <QStatusBar>
#include <QToolTip>
#include <QUrl>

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
#include "platform/window.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/wndqt.h"

// The frame's window events that become the frame's messages: the close box
// posts WM_CLOSE, local files dropped on the window are opened.
class TFrameWindowFilter : public QObject {
public:
    explicit TFrameWindowFilter(TZorvaneMDIFrame* frame) : frame(frame) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver != AfxWidgetOf(frame))
            return false;
        switch (event->type()) {
        case QEvent::Close:
            if (frame->closing)
                return false;
            event->ignore();
            frame->PostMessage(WM_CLOSE);
            return true;
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (!LocalFiles(drag->mimeData()).empty())
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            std::vector<std::string> files = LocalFiles(drop->mimeData());
            if (files.empty())
                return false;
            drop->acceptProposedAction();
            frame->OnDrop(files);
            return true;
        }
        default:
            return false;
        }
    }

    static std::vector<std::string> LocalFiles(const QMimeData* data)
    {
        std::vector<std::string> files;
        if (data != nullptr)
            for (const QUrl& url : data->urls())
                if (url.isLocalFile())
                    files.push_back(url.toLocalFile().toStdString());
        return files;
    }

private:
    TZorvaneMDIFrame* frame;
};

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

// Asks the frame for the tip of the status pane under the mouse.
class TPaneTipFilter : public QObject {
public:
    TPaneTipFilter(QObject* parent, TZorvaneMDIFrame* frame) : QObject(parent), frame(frame) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        CStatusBar& bar = frame->GetStatusBar();
        for (int i = 0; i < bar.GetCount(); ++i) {
            if (AfxStatusPaneOf(&bar, i) != receiver)
                continue;
            String tip = frame->GetPaneTip(bar.GetItemID(i));
            auto* help = static_cast<QHelpEvent*>(event);
            if (tip.Length() > 0)
                QToolTip::showText(help->globalPos(), QString::fromUtf8(tip.c_str()), AfxStatusPaneOf(&bar, i));
            else
                QToolTip::hideText();
            return true;
        }
        return false;
    }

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

}  // namespace

// Working directory

String GetProjectWorkingDir(TProfile* profile, bool inherit)
{
    if (profile == nullptr)
        return String();
    TIniFile* parent = profile->DefIniFile();
    if (!inherit)
        profile->DefIniFile(nullptr);
    char dir[261] = "";
    profile->GetString(TZorvaneMDIFrame::ItemWorkingDir, dir, sizeof dir, "");
    profile->DefIniFile(parent);
    return String(dir);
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
    if (own.Length() == 0) {
        TPathname file(profile->ProfilePath().c_str());
        file.Fullpath();
        file.GetDir();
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
ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateChildCommand)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE_ALL, OnUpdateChildCommand)
ON_COMMAND(ID_APP_EXIT, OnExit)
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
    QMainWindow* window = AfxMainWindowOf(this);
    windowFilter = std::make_unique<TFrameWindowFilter>(this);
    window->installEventFilter(windowFilter.get());
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, windowFilter.get(),
        [this](Qt::ApplicationState state) { OnApplicationState(state == Qt::ApplicationActive); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, windowFilter.get(), [this](QSessionManager& manager) {
        if (!SendMessage(WM_QUERYENDSESSION))
            manager.cancel();
    });
    window->resize(window->width() + 1, window->height() + 1);
    if (!AfterCreate())
        return DestroyFrame(), 0;
    return 1;
}

void TZorvaneMDIFrame::DestroyFrame()
{
    closing = 1;
    BeforeDestroy();
    if (QWidget* widget = AfxWidgetOf(this))
        widget->deleteLater();
}

int TZorvaneMDIFrame::AfterCreate()
{
    TSystem* system = GetSystem();
    if (system && system->HelpGetEngine())
        system->HelpGetEngine()->Owner(m_hWnd);
    TProfile* settings = GetUserProfile(1);
    if (settings && !ChangeToProfileWorkingDir(settings) && settings->Error()) {
        int goOn = system ? system->WarningMsg(*settings) : 0;
        settings->ClearError();
        if (!goOn)
            return 0;
    }
    if (!CreateStatusBar() || !CreateToolBars())
        return 0;
    if (QMainWindow* window = AfxMainWindowOf(this); window && settings) {
        char state[8192] = "";
        GetUserProfile(0)->GetString(GetBarSection().c_str(), "BarState", state, sizeof state, "");
        if (*state)
            window->restoreState(QByteArray::fromBase64(state));
    }
    if (acceleratorId != 0)
        LoadAccelTable(static_cast<UINT>(acceleratorId));
    if (openRepository && GetDatabase(1) == nullptr)
        return 0;
    AfxMainWindowOf(this)->setAcceptDrops(true);
    return 1;
}

String TZorvaneMDIFrame::GetBarSection() const
{
    String name(app ? app->m_pszAppName.c_str() : "");
    name.Trim();
    return String((std::string(name.c_str()) + " Control Bar").c_str());
}

int TZorvaneMDIFrame::OnInitialUpdate()
{
    stateFlags |= StateFirstUpdateDone;
    QCoreApplication::processEvents();
    TZorvaneLearningCenter center;
    center.ShowQuickTour(app ? app->GetAppId() : ZRVNAPP_ANY, 1);
    return 1;
}

// Closing

LRESULT TZorvaneMDIFrame::OnClose(WPARAM, LPARAM)
{
    if (!CanClose())
        return 0;
    if (QWidget* widget = AfxWidgetOf(this))
        widget->hide();
    BeforeClose();
    DestroyFrame();
    if (app && app->m_pMainWnd == this)
        QCoreApplication::quit();
    return 0;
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
    if (QMainWindow* window = AfxMainWindowOf(this); window && GetUserProfile(0))
        GetUserProfile(0)->WriteString(
            GetBarSection().c_str(), "BarState", window->saveState().toBase64().toStdString().c_str());
    CloseAll();
}

int TZorvaneMDIFrame::CloseAll()
{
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

void TZorvaneMDIFrame::OnApplicationState(int active)
{
    if (stateFlags & StateModalDialog)
        return;
    int flags = stateFlags | (active ? 1 : 0) | (IsWindowVisible() ? 2 : 0) | (app && app->GetOptDde() ? 8 : 0);
    DoActivateApp(flags, 0);
}

void TZorvaneMDIFrame::OnDrop(const std::vector<std::string>& files)
{
    if (QWidget* widget = AfxWidgetOf(this)) {
        widget->raise();
        widget->activateWindow();
    }
    CWaitCursor wait;
    TFrameDropHandler handler(this);
    handler.ProcessDrop(platform::CreateDrop(files, POINT{}), 1);
}

int TZorvaneMDIFrame::ProcessDropFile(const char* file)
{
    Open(file, nullptr);
    return 1;
}

// Children

TZorvaneMDIChild* TZorvaneMDIFrame::CastZorvaneMDIChild(CWnd* window)
{
    return dynamic_cast<TZorvaneMDIChild*>(window);
}

TZorvaneMDIChild* TZorvaneMDIFrame::GetActiveZorvaneMDIChild() const
{
    return CastZorvaneMDIChild(MDIGetActive());
}

TZorvaneMDIChild* TZorvaneMDIFrame::GetZorvaneMDIChild() const
{
    if (TZorvaneMDIChild* active = GetActiveZorvaneMDIChild())
        return active;
    QMdiArea* area = AfxMdiAreaOf(this);
    if (area == nullptr)
        return nullptr;
    QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    for (auto at = order.rbegin(); at != order.rend(); ++at)
        if (TZorvaneMDIChild* child = CastZorvaneMDIChild(AfxWndOfWidget(*at)))
            return child;
    return nullptr;
}

TZorvaneMDIChild* TZorvaneMDIFrame::FindZorvaneMDIChild(int type) const
{
    for (TZorvaneMDIChildIter child(this); child; ++child)
        if (child->GetType() == type)
            return child;
    return nullptr;
}

void TZorvaneMDIFrame::RefreshZorvaneMDIChild(int type)
{
    for (TZorvaneMDIChildIter child(this); child; ++child)
        if (type == -1 || child->GetType() == type)
            child->Refresh();
}

int TZorvaneMDIFrame::IsDirty() const
{
    for (TZorvaneMDIChildIter child(this); child; ++child)
        if (child->IsDirty())
            return 1;
    return 0;
}

int TZorvaneMDIFrame::IsActiveDirty() const
{
    TZorvaneMDIChild* active = GetActiveZorvaneMDIChild();
    return active && active->IsDirty();
}

// Toolbox forwarders

int TZorvaneMDIFrame::TakeToolboxFailure()
{
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox ? TheFailure(*toolbox) : Fail(ESP_GENERAL_FAILURE);
}

int TZorvaneMDIFrame::Edit(const char* file)
{
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox && toolbox->Edit(file) ? 1 : TakeToolboxFailure();
}

int TZorvaneMDIFrame::EditClass(unsigned long classId, int readOnly)
{
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox && toolbox->EditClass(classId, readOnly) ? 1 : TakeToolboxFailure();
}

int TZorvaneMDIFrame::Import(const char* file, int appWizard, int marked)
{
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox && toolbox->Import(file, appWizard, marked) ? 1 : TakeToolboxFailure();
}

void TZorvaneMDIFrame::ShowClassInfo(unsigned long classId)
{
    if (TStandardToolbox* toolbox = GetStandardToolbox())
        toolbox->ShowClassInfo(classId);
}

void TZorvaneMDIFrame::ShowQuickDoc(unsigned long classId)
{
    if (TStandardToolbox* toolbox = GetStandardToolbox())
        toolbox->ShowQuickDoc(classId);
}

void TZorvaneMDIFrame::ShowSource(unsigned long classId, int openSource, int openHeader)
{
    if (TStandardToolbox* toolbox = GetStandardToolbox())
        toolbox->ShowSource(classId, openSource, openHeader);
}

// Command executor

int TZorvaneMDIFrame::GetDdeParm(String& parameter)
{
    if (!command.HasStringParm())
        return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
    parameter = command.GetParm();
    return 1;
}

unsigned long TZorvaneMDIFrame::GetDdeClassIdParm()
{
    unsigned long id = 0;
    if (command.HasNumericParm()) {
        id = static_cast<unsigned long>(command.GetNumericParm());
    } else if (command.HasStringParm()) {
        String parameter = command.GetParm();
        TClassRef ref;
        if (ref.Parse(parameter.c_str()) && ref.cid != 0) {
            id = ref.cid;
        } else {
            TFileIdentInfo info;
            if (!info.Open(parameter.c_str()))
                return TheFailure(info), 0;
            if (!info.IsInfoValid())
                return Fail(ESP_NOT_GENERATED_FILE, parameter.c_str()), 0;
            id = info.GetClassId();
        }
    }
    if (id == 0)
        return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str()), 0;
    return id;
}

int TZorvaneMDIFrame::ChangeDirCommand()
{
    if (!command.HasParm()) {
        OnCmdCommonChDir();
        return 1;
    }
    String parameter;
    if (!GetDdeParm(parameter))
        return 0;
    TPathname dir(parameter.c_str());
    dir.Fullpath();
    if (!dir.ChangeDir())
        return TheFailure(dir);
    if (TSystem* system = GetSystem())
        if (TArgv* history = system->GetHistory(workingDirHistory.c_str()))
            history->Add(dir.Path());
    return 1;
}

// Show(n) with a number, Show alone; 0 with 2402 for a text.
int TZorvaneMDIFrame::ShowStateCommand(int& showState)
{
    if (command.HasStringParm())
        return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
    showState = command.HasNumericParm() ? command.GetNumericParm() : SW_SHOW;
    return 1;
}

int TZorvaneMDIFrame::ExecZorvaneDdeCommand()
{
    constexpr int kNone = -100;
    int showState = kNone;
    int ok = 1;
    String parameter;
    const HWND self = m_hWnd;
    switch (command.GetZorvaneCmd()) {
    case TZorvaneDdeCommand::Open:
        ok = GetDdeParm(parameter) && Open(parameter.c_str(), nullptr);
        break;
    case TZorvaneDdeCommand::New:
        if (command.HasParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        ok = Open(nullptr, nullptr);
        break;
    case TZorvaneDdeCommand::Close:
        if (command.HasParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        if (TZorvaneMDIChild* child = GetActiveZorvaneMDIChild())
            child->Close();
        break;
    case TZorvaneDdeCommand::Quit:
        PostMessage(WM_CLOSE);
        break;
    case TZorvaneDdeCommand::ClassInfo:
    case TZorvaneDdeCommand::QuickDoc: {
        bool info = command.GetZorvaneCmd() == TZorvaneDdeCommand::ClassInfo;
        unsigned long id = GetDdeClassIdParm();
        if (id == 0)
            return 0;
        info ? ShowClassInfo(id) : ShowQuickDoc(id);
        break;
    }
    case TZorvaneDdeCommand::StartMinimized:
        if (app)
            app->SetInitialShowState(SW_SHOWMINIMIZED);
        break;
    case TZorvaneDdeCommand::StartMaximized:
        if (app)
            app->SetInitialShowState(SW_SHOWMAXIMIZED);
        break;
    case TZorvaneDdeCommand::Edit:
        if (command.HasNumericParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        ok = Edit(command.GetParm().c_str());
        break;
    case TZorvaneDdeCommand::Restore:
        showState = SW_RESTORE;
        break;
    case TZorvaneDdeCommand::Minimize:
        showState = SW_SHOWMINIMIZED;
        break;
    case TZorvaneDdeCommand::Maximize:
        showState = SW_SHOWMAXIMIZED;
        break;
    case TZorvaneDdeCommand::Show:
        ok = ShowStateCommand(showState);
        break;
    case TZorvaneDdeCommand::ChDir:
        ok = ChangeDirCommand();
        break;
    default:
        return TZorvaneDdeCommandHandler::ExecZorvaneDdeCommand();
    }
    // A string served inside a command's loop may have closed this frame.
    if (!platform::IsWindow(self))
        return ok;
    if (!ok) {
        if (!Error())
            Fail(ESP_GENERAL_FAILURE, command.GetCmd().c_str());
        return 0;
    }
    if (showState != kNone) {
        ShowWindow(showState);
        if (showState != SW_HIDE && AfxWidgetOf(this)) {
            AfxWidgetOf(this)->raise();
            AfxWidgetOf(this)->activateWindow();
        }
    }
    return 1;
}

// Placement and desktop

void TZorvaneMDIFrame::SaveAppWindowInfo()
{
    QWidget* window = AfxWidgetOf(this);
    TProfile* settings = GetUserProfile(1);
    if (placementKey.Length() == 0 || window == nullptr || settings == nullptr)
        return;
    TAppWindowInfo info(placementKey.c_str());
    info.showState = window->isMinimized()   ? SW_SHOWMINIMIZED
                     : window->isMaximized() ? SW_SHOWMAXIMIZED
                                             : SW_SHOWNORMAL;
    QRect normal = window->isMinimized() || window->isMaximized() ? window->normalGeometry() : window->geometry();
    info.x = normal.x();
    info.y = normal.y();
    info.width = normal.width();
    info.height = normal.height();
    info.Save(settings, nullptr);
}

void TZorvaneMDIFrame::SetAppWindowInfo()
{
    QWidget* window = AfxWidgetOf(this);
    if (window == nullptr)
        return;
    int show = app ? app->GetInitialShowState() : -1;
    if (show == -1)
        show = SW_SHOWNORMAL;
    TAppWindowInfo info(placementKey.c_str());
    TProfile* settings = GetUserProfile(1);
    if (placementKey.Length() > 0 && settings && info.Load(settings, nullptr)) {
        if (show == SW_SHOWNORMAL)
            show = info.showState;
        if (info.width > 0 && info.height > 0)
            window->setGeometry(info.x, info.y, info.width, info.height);
        else
            window->move(info.x, info.y);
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
        TAppWindowInfo info(name.c_str());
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
            Open(info.c_str(), &info);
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

// Status panes

void TZorvaneMDIFrame::SizePane(UINT id, const String& text)
{
    for (int i = 0; i < statusBar.GetCount(); ++i)
        if (statusBar.GetItemID(i) == id) {
            QLabel* pane = AfxStatusPaneOf(&statusBar, i);
            int width = pane->fontMetrics().horizontalAdvance(QString::fromUtf8(text.c_str()));
            pane->setFixedWidth(width > 0 ? width + 4 : 130);
        }
}

void TZorvaneMDIFrame::OnUpdateModifiedPane(CCmdUI* ui)
{
    ui->Enable(IsActiveDirty());
}

void TZorvaneMDIFrame::OnUpdateProjectPane(CCmdUI* ui)
{
    TSystem* system = GetSystem();
    TProfile* project = system ? system->GetProjectProfile() : nullptr;
    std::string text;
    if (project != nullptr) {
        TPathname file(project->ProfilePath().c_str());
        text = file.Path();
        std::string::size_type slash = text.rfind('/');
        if (slash != std::string::npos)
            text.erase(0, slash + 1);
        std::string::size_type dot = text.rfind('.');
        if (dot != std::string::npos)
            text.erase(dot);
    } else {
        text = system ? system->UIStringOr(IdPaneProject, "<None>").c_str() : "<None>";
    }
    TESPOptions* options = system ? system->GetESPOptions(1) : nullptr;
    if (options != nullptr && options->QuietMode)
        text += " -- Quiet Mode";
    text += " ";
    ui->Enable(TRUE);
    ui->SetText(text.c_str());
    SizePane(IdPaneProject, String(text.c_str()));
}

void TZorvaneMDIFrame::OnUpdateSelectionPane(CCmdUI* ui)
{
    TSystem* system = GetSystem();
    if (selectionFormat.Length() == 0)
        selectionFormat = system ? system->UIStringOr(IdPaneSelection, "{%d;%d}%0 of %1 items selected.")
                                 : String("{%d;%d}%0 of %1 items selected.");
    if (!selectionPaneSized) {
        TFmtBuf widest;
        widest.Printf(selectionFormat.c_str(), 999, 999);
        SizePane(IdPaneSelection, String(widest.Str()));
        selectionPaneSized = 1;
    }
    TZorvaneMDIChild* child = GetActiveZorvaneMDIChild();
    int selected = 0;
    int total = 0;
    if (child == nullptr || !child->GetSelectionStatus(selected, total)) {
        ui->SetText("");
        ui->Enable(FALSE);
        return;
    }
    TFmtBuf text;
    text.Printf(selectionFormat.c_str(), selected, total);
    ui->Enable(TRUE);
    ui->SetText(text.Str());
}

String TZorvaneMDIFrame::GetPaneTip(UINT id)
{
    String tip;
    SendMessage(WmGetToolTipText, reinterpret_cast<WPARAM>(&tip), static_cast<LPARAM>(id));
    return tip;
}

LRESULT TZorvaneMDIFrame::OnGetToolTipText(WPARAM wParam, LPARAM lParam)
{
    auto* tip = reinterpret_cast<String*>(wParam);
    TSystem* system = GetSystem();
    if (tip == nullptr || system == nullptr)
        return 0;
    int id = static_cast<int>(lParam);
    String dir = GetProjectWorkingDir(GetUserProfile(1), true);
    if (id == static_cast<int>(IdPaneProject) && dir.Length() > 0) {
        TFmtBuf text;
        text.Printf(system->UIStringOr(IdsActiveProjectDir, "Active Project (Current Dir=%s)").c_str(), dir.c_str());
        *tip = text.Str();
    } else {
        *tip = system->UIStringOr(id + 1, "");
    }
    return 1;
}

// Commands

void TZorvaneMDIFrame::OnExit()
{
    SendMessage(WM_CLOSE);
}

void TZorvaneMDIFrame::OnCmdCommonChDir()
{
    TSystem* system = GetSystem();
    String dir;
    ESP result;
    const HWND self = m_hWnd;
    const bool chosen = FrameDialogs().selectDir(this, dir, 7104, workingDirHistory.c_str(), result);
    if (!platform::IsWindow(self))
        return;  // closed while the dialog ran
    if (!chosen) {
        if (result.Status() != ESP_CANCELED && system)
            system->ErrorMsg(result);
        return;
    }
    if (system)
        if (TArgv* history = system->GetHistory(workingDirHistory.c_str()))
            history->Add(dir.c_str());
    SetProjectWorkingDir(GetUserProfile(1), dir.c_str());
}

void TZorvaneMDIFrame::OnPreferences()
{
    Preferences();
}

void TZorvaneMDIFrame::OnToolTips()
{
    TZorvaneToolBar* first = FindToolBar(0);
    int on = first && !first->HasToolTips();
    for (TZorvaneToolBar& bar : toolBars)
        if (bar.IsInitialized())
            bar.EnableToolTips(on);
}

void TZorvaneMDIFrame::OnUpdateToolTips(CCmdUI* ui)
{
    TZorvaneToolBar* first = FindToolBar(0);
    ui->Enable(first != nullptr);
    ui->SetCheck(first && first->HasToolTips());
}

void TZorvaneMDIFrame::OnProjectDict()
{
    TSystem* system = GetSystem();
    if (system && system->GetProjectProfile())
        FrameDialogs().captureDict(this, system->GetProjectProfile(), 600, nullptr);
}

void TZorvaneMDIFrame::OnUpdateProjectDict(CCmdUI* ui)
{
    ui->Enable(GetSystem() && GetSystem()->GetProjectProfile());
}

void TZorvaneMDIFrame::OnCloseAll()
{
    CloseAll();
}

void TZorvaneMDIFrame::OnUpdateChildCommand(CCmdUI* ui)
{
    ui->Enable(GetActiveZorvaneMDIChild() != nullptr);
}

int TZorvaneMDIFrame::HelpContents()
{
    TSystem* system = GetSystem();
    return system ? system->HelpDisplayContents(nullptr) : 0;
}

int TZorvaneMDIFrame::HelpOnCommand(int id)
{
    TSystem* system = GetSystem();
    return system ? system->HelpDisplay(1, id, system->GetHelpfile()) : 0;
}

int TZorvaneMDIFrame::HelpOnWindow()
{
    TZorvaneMDIChild* child = GetActiveZorvaneMDIChild();
    if (child == nullptr || !child->HelpOnWindow())
        HelpContents();
    return 1;
}

void TZorvaneMDIFrame::OnHelpContents()
{
    HelpContents();
}

void TZorvaneMDIFrame::OnUsingHelp()
{
    if (TSystem* system = GetSystem())
        system->HelpDisplayHelpOnHelp();
}

void TZorvaneMDIFrame::OnAbout()
{
    FrameDialogs().about(this, aboutTabMask);
}

void TZorvaneMDIFrame::OnHelpSearch()
{
    if (TSystem* system = GetSystem())
        system->HelpSearch(nullptr, nullptr);
}

void TZorvaneMDIFrame::OnCustomHelp()
{
    if (THelpConfigOptions* options = GetHelpConfigOptions())
        FrameDialogs().customHelp(this, options);
}

void TZorvaneMDIFrame::OnHelpFinder()
{
    if (TSystem* system = GetSystem())
        system->HelpDisplayFinder(nullptr);
}

void TZorvaneMDIFrame::OnLearningCenter()
{
    TZorvaneLearningCenter center;
    center.ShowContents();
}

TZorvaneToolBar* TZorvaneMDIFrame::FindToolBar(int id)
{
    for (TZorvaneToolBar& bar : toolBars)
        if (bar.IsInitialized() && (id == 0 || bar.GetID() == id))
            return &bar;
    return nullptr;
}

void TZorvaneMDIFrame::OnToolBar(UINT id)
{
    if (TZorvaneToolBar* bar = FindToolBar(static_cast<int>(id)))
        bar->Show(!bar->IsWindowVisible());
}

void TZorvaneMDIFrame::OnUpdateToolBar(CCmdUI* ui)
{
    TZorvaneToolBar* bar = FindToolBar(static_cast<int>(ui->m_nID));
    ui->Enable(bar != nullptr);
    ui->SetCheck(bar && bar->IsWindowVisible());
}

void TZorvaneMDIFrame::OnRecentFile(UINT id)
{
    int index = static_cast<int>(id - ID_FILE_MRU_FIRST);
    if (app && app->HaveRecentFile(index))
        Open(app->GetRecentFile(index).c_str(), nullptr);
}

// Disabled without a list, and on the placeholder of an empty one.
void TZorvaneMDIFrame::OnUpdateRecentFile(CCmdUI* ui)
{
    ui->Enable(app && app->HaveRecentFile(static_cast<int>(ui->m_nID - ID_FILE_MRU_FIRST)));
}

THelpConfigOptions* TZorvaneMDIFrame::GetHelpConfigOptions()
{
    if (helpConfig)
        return helpConfig.get();
    helpConfig = std::make_unique<THelpConfigOptions>();
    TProfile* user = GetUserProfile(0);
    if (user && !helpConfig->Load(user)) {
        if (TSystem* system = GetSystem())
            system->InfoMsg(*user);
        user->ClearError();
        helpConfig->Reset();
    }
    return helpConfig.get();
}

void TZorvaneMDIFrame::OnCustomHelpFile(UINT id)
{
    THelpConfigOptions* options = GetHelpConfigOptions();
    int index = static_cast<int>(id - ID_HELP_CUSTOM_FIRST);
    if (options && index < options->GetNumHelpfiles())
        if (TSystem* system = GetSystem())
            system->HelpDisplayContents(options->GetFile(index).c_str());
}

void TZorvaneMDIFrame::OnUpdateCustomHelp(CCmdUI* ui)
{
    THelpConfigOptions* options = GetHelpConfigOptions();
    ui->Enable(options && static_cast<int>(ui->m_nID - ID_HELP_CUSTOM_FIRST) < options->GetNumHelpfiles());
}

void TZorvaneMDIFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    UpdateRecentFileMenu(AfxQMenuOf(popup));
    UpdateCustomHelpMenu(AfxQMenuOf(popup));
    CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

// Replaces the items firstId..lastId of the pop-up (when it has any) by the
// entries, at the place of the first; without entries by the placeholder,
// disabled: the text the first of them had in the menu resource.
void TZorvaneMDIFrame::ReplaceMenuRange(
    QMenu* popup, UINT firstId, UINT lastId, String& placeholder, const std::function<TMenuEntries()>& entries)
{
    auto inRange = [firstId, lastId](QAction* item) {
        UINT id = AfxItemID(item);
        return id >= firstId && id <= lastId;
    };
    QList<QAction*> items = popup->actions();
    auto first = std::find_if(items.begin(), items.end(), inRange);
    if (first == items.end())
        return;
    if (placeholder.Length() == 0)
        placeholder = (*first)->text().toStdString().c_str();
    auto after = std::find_if_not(first, items.end(), inRange);
    QAction* before = after != items.end() ? *after : nullptr;
    for (QAction* item : items)
        if (inRange(item))
            delete item;
    auto add = [&](const QString& text, UINT id, bool enabled) {
        auto* item = new QAction(text, popup);
        AfxSetItemID(item, id);
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, item, [this, id]() { OnCommand(MAKEWPARAM(id, 0), 0); });
        popup->insertAction(before, item);
    };
    TMenuEntries list = entries();
    if (list.empty())
        add(QString::fromUtf8(placeholder.c_str()), firstId, false);
    for (const auto& [text, id] : list)
        add(text, id, true);
}

// The first nine configured help files, sorted by description.
void TZorvaneMDIFrame::UpdateCustomHelpMenu(QMenu* popup)
{
    ReplaceMenuRange(popup, ID_HELP_CUSTOM_FIRST, ID_HELP_CUSTOM_LAST, customHelpPlaceholder, [this]() {
        TMenuEntries entries;
        THelpConfigOptions* options = GetHelpConfigOptions();
        int count = std::min(options ? options->GetNumHelpfiles() : 0, 9);
        std::vector<int> order(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            order[static_cast<std::size_t>(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return SceCompareNames(options->GetDescription(a).c_str(), options->GetDescription(b).c_str()) < 0;
        });
        for (int n = 0; n < count; ++n) {
            int index = order[static_cast<std::size_t>(n)];
            QString description = QString::fromUtf8(options->GetDescription(index).c_str());
            description.replace("&", "&&");
            entries.emplace_back(
                QString("&%1 %2").arg(n + 1).arg(description), ID_HELP_CUSTOM_FIRST + static_cast<UINT>(index));
        }
        return entries;
    });
}

// The entries of the program's recent-file list.
void TZorvaneMDIFrame::UpdateRecentFileMenu(QMenu* popup)
{
    ReplaceMenuRange(popup, ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, recentFilePlaceholder, [this]() {
        TRecentFileList* list = app ? app->GetRecentFileList() : nullptr;
        TMenuEntries entries;
        for (auto& [label, id] : list ? list->MenuEntries(ID_FILE_MRU_FIRST) : TRecentFileList::TMenuEntries())
            entries.emplace_back(QString::fromStdString(label), id);
        return entries;
    });
}
