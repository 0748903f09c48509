// The main window of the suite's MDI programs.
//
// `TZorvaneMDIFrame` gives the class composer, the class foundry and the
// fleet intake program one behaviour: creation with the program's menu,
// accelerators, status bar and tool bars; the saved placement of the frame
// and the saved desktop of its children (one INI section, one key per child:
// key = the child's restore name, value = its `TAppWindowInfo` text); the
// project's working directory; the window, help and tool-bar commands; the
// custom help files in the Help menu; dropped files; the executor of the
// command strings that every MDI program shares; and the orderly close of
// all children, where any child may veto the close of the frame.
//
// A program derives its frame, sets the resource ids and keys in its
// constructor, implements `Open` and calls `CreateFrame`. The frame closes
// through WM_CLOSE only: the window's close box posts it, `[Quit]` posts it,
// so a command string that carries Quit succeeds before the frame goes.
//
// The class is spread over three sources: mdiframe.cpp (creation, services,
// close, placement and desktop, dropped files and the end of a session),
// mdiframechildren.cpp (the children, the toolbox forwarders and the command
// executor) and mdiframecmds.cpp (status panes, commands and their update
// handlers, the recent-file and custom-help lists of the menus).
//
// Activation comes from the application's WM_ACTIVATEAPP (`DoActivateApp`),
// the end of a session from the session manager (WM_QUERYENDSESSION), dropped
// local files from WM_DROPFILES through `TAbsDropFilesHandler`.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appframe/app/ddecommand.h"
#include "appframe/frame/toolbar.h"
#include "kernel/string.h"
#include "ui/controlbars.h"
#include "ui/frame.h"

class TAppWindowInfo;
class THelpConfigOptions;
class TNewEngine;
class TNewOptions;
class TIniFile;
class TProfile;
class TStandardToolbox;
class TSystem;
class TZorvaneApp;
class TZorvaneDatabase;
class TZorvaneMDIChild;

// The working directory of a project (profile item 1546).
String GetProjectWorkingDir(TProfile* profile, bool inherit);
int SetProjectWorkingDir(TProfile* profile, const char* dir);
// Changes to the profile's working directory. When it names none: to the
// folder of a project's file, and for the user's own settings (a file in
// the per-user configuration folder) to the folder the program was started
// in. 0 for a null profile or a failed change.
int ChangeToProfileWorkingDir(TProfile* profile);

class TZorvaneMDIFrame : public CMDIFrameWnd, public TZorvaneDdeCommandHandler {
public:
    // Status-bar panes, messages and strings of the frame.
    enum : UINT {
        IdPaneSelection = 180,
        IdPaneModified = 182,
        IdPaneProject = 188,
        IdsActiveProjectDir = 189,
        WmGetToolTipText = WM_USER + 107,  // wParam: String* to fill, lParam: the pane id
        ItemWorkingDir = 1546,
        MaxToolBars = 8,
    };
    // Bits of the state flags.
    enum { StateFirstUpdateDone = 4, StateModalDialog = 0x8000 };

    explicit TZorvaneMDIFrame(TZorvaneApp* app);
    ~TZorvaneMDIFrame() override;

    // The program-specific operations, in the order a program overrides them.
    virtual int CanClose();
    virtual int CloseAll();
    virtual int CreateFrame();
    virtual int HelpContents();
    virtual int HelpOnCommand(int id);
    virtual int HelpOnWindow();
    virtual int OnInitialUpdate();
    // Makes the frame the program's main window the way a program's
    // `CreateMainWindow` starts: the frame made, made the main window and the
    // command handler, the program's own command line processed, the stored
    // place taken, then updated and given its first update. 0 when the frame
    // could not be made or the command line failed.
    int StartAsMainWindow();
    // Opens an item (a class reference, a project, a file) given as text;
    // `placement` is the stored `TAppWindowInfo*` when a desktop is restored.
    virtual int Open(const char* item, TAppWindowInfo* placement) = 0;
    virtual int Preferences() { return 1; }
    virtual int ProcessDropFile(const char* file);
    virtual int AfterCreate();
    virtual void BeforeClose();
    virtual void BeforeDestroy();
    virtual int CreateStatusBar() { return 1; }
    virtual int CreateToolBars() { return 1; }
    virtual void DoActivateApp(int, int) {}

    // One close of the program's windows (the frame's close, Close All, a
    // program closing its project): every window is asked at most once in
    // it, so a window that agreed is closed without a second question. The
    // answers are forgotten when the outermost round ends, so that a close
    // refused by another window asks again next time.
    class TCloseRound {
    public:
        explicit TCloseRound(TZorvaneMDIFrame& frame) : frame(frame) { ++frame.closeRounds; }
        ~TCloseRound();
        TCloseRound(const TCloseRound&) = delete;
        TCloseRound& operator=(const TCloseRound&) = delete;

    private:
        TZorvaneMDIFrame& frame;
    };
    int IsClosing() const { return closeRounds > 0; }

    // Children.
    TZorvaneMDIChild* GetActiveZorvaneMDIChild() const;
    TZorvaneMDIChild* GetZorvaneMDIChild() const;
    TZorvaneMDIChild* FindZorvaneMDIChild(int type) const;
    static TZorvaneMDIChild* CastZorvaneMDIChild(CWnd* window);
    void RefreshZorvaneMDIChild(int type);
    int IsDirty() const;
    int IsActiveDirty() const;

    // Services.
    TZorvaneApp* GetApp() const { return app; }
    TSystem* GetSystem() const;
    TProfile* GetUserProfile(int useProject) const;
    TStandardToolbox* GetStandardToolbox() const;
    TZorvaneDatabase* GetDatabase(int open);
    void FreeStandardToolbox();

    // The toolbox's operations; a failure is taken into the frame.
    int Edit(const char* file);
    int EditClass(unsigned long classId, int readOnly);
    int Import(const char* file, int appWizard, int marked);
    void ShowClassInfo(unsigned long classId);
    void ShowQuickDoc(unsigned long classId);
    void ShowSource(unsigned long classId, int openSource, int openHeader);

    THelpConfigOptions* GetHelpConfigOptions();
    // The Auxiliary File Generator engine, made on first use over the
    // settings profile's generator options, with the template library
    // "afglib.inc" generated once so that its definitions are in the
    // dictionary; it lives until `FreeAFGEngine` or the frame's end.
    TNewEngine* GetAFGEngine();
    void FreeAFGEngine();
    // The tool bar of `id` (0: the first one), or null.
    TZorvaneToolBar* FindToolBar(int id);

    // Placement and desktop.
    void SaveAppWindowInfo();
    void SetAppWindowInfo();
    int SaveDesktop(int keywordId);
    int SaveDesktop(TIniFile* ini, const char* section);
    int RestoreDesktop(int keywordId);
    int RestoreDesktop(TIniFile* ini, const char* section);

    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
    CStatusBar& GetStatusBar() { return statusBar; }
    int GetStateFlags() const { return stateFlags; }
    void SetStateFlags(int flags) { stateFlags = flags; }
    // The tip of status pane `id` (as message 1131 answers it).
    String GetPaneTip(UINT id);

protected:
    int ExecZorvaneDdeCommand() override;
    int GetDdeParm(String& parameter);
    unsigned long GetDdeClassIdParm();
    String GetBarSection() const;
    // The toolbox failure of the last forwarded operation taken over.
    int TakeToolboxFailure();

    LRESULT OnClose(WPARAM, LPARAM);
    LRESULT OnQueryEndSession(WPARAM, LPARAM);
    LRESULT OnGetToolTipText(WPARAM, LPARAM);
    LRESULT OnActivateApp(WPARAM active, LPARAM);
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    void OnExit();
    // ID_RUN_AFG to ID_RUN_INTAKE: starts that program of the suite, or
    // brings it to the front when it runs; a failure is shown.
    void OnRunProgram(UINT id);
    void OnCmdCommonChDir();
    void OnPreferences();
    void OnToolTips();
    void OnUpdateToolTips(CCmdUI* ui);
    void OnProjectDict();
    void OnUpdateProjectDict(CCmdUI* ui);
    void OnCloseAll();
    void OnUpdateChildCommand(CCmdUI* ui);
    void OnHelpContents();
    void OnUsingHelp();
    void OnAbout();
    void OnHelpSearch();
    void OnCustomHelp();
    void OnHelpFinder();
    void OnLearningCenter();
    void OnToolBar(UINT id);
    void OnUpdateToolBar(CCmdUI* ui);
    void OnRecentFile(UINT id);
    void OnUpdateRecentFile(CCmdUI* ui);
    void OnCustomHelpFile(UINT id);
    void OnUpdateCustomHelp(CCmdUI* ui);
    void OnUpdateModifiedPane(CCmdUI* ui);
    void OnUpdateProjectPane(CCmdUI* ui);
    void OnUpdateSelectionPane(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

    // Set by the program's constructor.
    int menuId = 0;
    int acceleratorId = 0;
    int aboutTabMask = 0;
    String placementKey;
    String workingDirHistory;
    String secondHistory;
    CStatusBar statusBar;
    std::array<TZorvaneToolBar, MaxToolBars> toolBars;
    int openRepository = 1;
    int stateFlags = 0;

private:
    int ChangeDirCommand();
    int ShowStateCommand(int& showState);
    using TMenuEntries = std::vector<std::pair<std::string, UINT>>;
    void ReplaceMenuRange(
        CMenu* popup, UINT firstId, UINT lastId, String& placeholder, const std::function<TMenuEntries()>& entries);
    void UpdateCustomHelpMenu(CMenu* popup);
    void UpdateRecentFileMenu(CMenu* popup);
    void SizePane(UINT id, const String& text);
    void DestroyFrame();
    // The frame's close up to its destruction: false when a window refused.
    bool CloseForExit();

    int closeRounds = 0;
    TZorvaneApp* app;
    String selectionFormat;
    std::unique_ptr<THelpConfigOptions> helpConfig;
    std::unique_ptr<TNewOptions> afgOptions;
    std::unique_ptr<TNewEngine> afgEngine;
    String customHelpPlaceholder;
    String recentFilePlaceholder;
    // The length of the text the selection pane is sized for, 0 before the
    // first.
    int selectionPaneSized = 0;
};
