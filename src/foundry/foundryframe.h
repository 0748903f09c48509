// The main frame of the class foundry: an MDI frame whose children are
// project windows (`foundry/projectwindow.h`).
//
// `TFoundryFrame` carries the project commands (New, Open, Save, Save All,
// Save As, Close Project), opens the projects named on the command line,
// dropped on it or sent by other programs, keeps the program's options
// (`TClassFoundryOptions`) with the desktop and the preferences dialog, and
// relays the repository notifications 1124 and 1125 to every project window.
// The string-atom table that holds the rows' texts is shared by all project
// windows. The frame shows menu 100 while no project is open and menu 101
// while one is.
#pragma once

#include <memory>

#include "appframe/frame/mdiframe.h"
#include "appframe/frame/recentfiles.h"
#include "kernel/profile.h"
#include "kernel/regtext.h"

class TClassFoundryOptions;
class TRecentFileList;
class TIntlInfo;
class TProjectWindow;

// The recent-project list: section "Recent Project Files", entries
// "Project1" to "Project9", names shown cut to 30 characters.
std::unique_ptr<TRecentFileList> CreateRecentProjectList();

class TFoundryFrame : public TZorvaneMDIFrame {
public:
    // Posted by a project window that is being destroyed.
    enum : UINT { MsgProjectWindowGone = WM_USER + 1 };
    // The profile section of the saved desktop ("Class Foundry Desktop"),
    // and the item that names it for the frame base.
    enum { DesktopSection = 31, DesktopItem = DesktopSection * kProfileKeysPerSection };

    explicit TFoundryFrame(TZorvaneApp* app);
    ~TFoundryFrame() override;

    // Opens the project at `path` (null: a new, untitled one); an open
    // project's window is activated instead. `placement` is the stored one
    // when a desktop is restored.
    int Open(const char* path, TAppWindowInfo* placement) override;
    int Preferences() override;
    // ".zpj" files open, ".dx" files are imported into their project
    // (`ImportIntoProject`; 0 when that fails, after showing why); other
    // files are ignored (answer 1).
    int ProcessDropFile(const char* path) override;
    int AfterCreate() override;
    void BeforeClose() override;
    int CreateStatusBar() override;
    int CreateToolBars() override;

    // A new project window (null when the repository cannot be opened).
    TProjectWindow* CreateProjectWindow(const char* path, TAppWindowInfo* placement);
    // Opens (or makes) the project beside the DX file at `path` (same folder
    // and name, extension ".zpj"), makes the folder the current one and
    // imports the file there; 0 with the failure when the path cannot be
    // made absolute or its folder current. The frame's part is in
    // projectimport.cpp.
    virtual int ImportIntoProject(const char* path, int deleteAfter);
    // Removes the leading delete mark (character 0x04) of a sent path: 1
    // when there was one.
    static int StripDeleteMark(String& parameter);
    // The first project window that shows `path` (null: an untitled one).
    TProjectWindow* FindProjectWindow(const char* path);
    TClassFoundryOptions* GetFoundryOptions();
    // The international settings, read again with `reread`.
    TIntlInfo* GetIntlInfo(int reread);
    TStringAtomTable* GetAtoms() { return &atoms; }
    // Menu 101 while a project window is open, else menu 100.
    void UpdateMenu();
    // Whether the command being run came from a key of the accelerator
    // tables, whose Ctrl and Shift are part of the key and not held to ask
    // for a tool's other way.
    bool CommandByKey() const { return commandByKey; }

protected:
    // Import and AppWizard with a DX file's path (projectimport.cpp); every
    // other command is the frame base's.
    int ExecZorvaneDdeCommand() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRelayNotification(WPARAM, LPARAM);
    LRESULT OnRelayStored(WPARAM, LPARAM);
    LRESULT OnProjectWindowGone(WPARAM, LPARAM);
    void OnNewProject();
    void OnOpenProject();
    void OnSaveProject();
    void OnSaveAll();
    void OnSaveProjectAs();
    void OnCloseProject();
    void OnEditClass();
    void OnUpdateSave(CCmdUI* ui);
    void OnUpdateSaveAll(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // Sends `message` to every child, in child order.
    void Relay(UINT message, WPARAM wParam, LPARAM lParam);

    TStringAtomTable atoms;
    std::unique_ptr<TClassFoundryOptions> options;
    std::unique_ptr<TIntlInfo> intl;
    int shownMenu = 0;
    bool commandByKey = false;
};
