// The MDI frame's creation and layout, its services, its close and the
// placement of the frame and of its children's desktop (TZorvaneMDIFrame,
// appframe/frame/mdiframe.h).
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
