// The main frame of the programs that edit text in editor-kit windows, and
// the mix-in of their application classes that hands the kit its keys.
//
// `TZorvaneMDICwFrame` starts the kit once per process: it loads the editor
// bridge from the system directory, shows the kit's messages in pane 0 of
// the status bar (never "File:" messages), sets the user dictionary, applies
// the keymap the user asked for in the kit settings file, registers as the
// bridge's host so that `Edit` opens files in kit windows (MDI children of
// window type 11), maps the kit's configuration files to its own (the kit
// reads its menu file from the per-user folder, else the system directory),
// routes the kit's menu commands ID_KIT_MENU_FIRST to ID_KIT_MENU_LAST and
// their help (the kit's help file in the system directory), and shuts the kit
// down when it goes. Each write of a kit window's buffer into its file is
// told to the frame (`KitFileSaved`). While the focus is in a kit window the
// frame brackets it for the application (`CwBegin`/`CwEnd`) and tells the
// kit (`SetInCw`).
//
// `TCwAppMixIn::PreTranslateCwMessage` gives a key event to the kit while a
// kit window has the focus and no inspector menu is open; the mix-in's
// application filter calls it for every event of the application.
#pragma once

#include <string>
#include <vector>

#include "appframe/frame/mdichild.h"
#include "appframe/frame/mdiframe.h"
#include "kernel/string.h"

class TKitWindow;
struct TKitKeyPress;
struct ZCW_EventNotification;

// An editor-kit window inside the frame (window type 11).
class TCwEditChild : public TZorvaneMDIChild {
public:
    enum { WindowType = 11 };
    TCwEditChild(TZorvaneMDIFrame* frame, TKitWindow* window);
    int GetType() override { return WindowType; }
    int Save() override;
    String GetRestoreName() override;
    TKitWindow* GetKitWindow() const { return window; }

private:
    TKitWindow* window;
};

class TZorvaneMDICwFrame : public TZorvaneMDIFrame {
public:
    enum : UINT { IdStatusReceiver = 0xFFFF };

    explicit TZorvaneMDICwFrame(TZorvaneApp* app);
    ~TZorvaneMDICwFrame() override;

    int AfterCreate() override;
    void BeforeDestroy() override;
    int HelpOnCommand(int id) override;

    // Shows a kit message (trimmed) in pane 0 unless it begins with "File:".
    void DisplayMessage(const char* text);
    static void DisplayMessageCallback(ZCW_EventNotification* notification);
    // Tells the kit whether the focus is in one of its windows (any non-zero
    // is 1); nothing happens when that is already so.
    void SetInCw(int inKit);
    static int CWHelp(long context, int command);
    // Opens `path` in a kit window of its own; 0 on failure.
    int OpenKitFile(const char* path);
    // The file a program hands to the editor: its open kit window comes
    // forward, else it opens in one; the window is then the active one and
    // takes the keys. One window per file, so that no window's save writes
    // over another's edits. 0 when the kit cannot open it.
    int ShowKitFile(const char* path);
    // The kit window of the frame that edits `path`, or null.
    TCwEditChild* KitChildOf(const char* path);
    // A kit window of the saved desktop (its restore name is its file's
    // path): the file opens again in a kit window at its saved placement,
    // or its window comes forward when it is open already. A file that is
    // gone is passed over without a word, as the desktop's other stale
    // entries are; 0 then, or when the kit cannot open it.
    int RestoreKitWindow(const char* path, TAppWindowInfo* placement);
    // True while the kit is initialised in this process.
    static int IsCwInitialised();
    // A kit window of the frame wrote its buffer into the file `path`;
    // nothing here.
    virtual void KitFileSaved(const char* path);

protected:
    // Posted when the kit has an alert to show: the box opens once the
    // frame's start is done, from the frame's own loop.
    enum : UINT { WmKitAlert = WM_USER + 121 };
    void OnCmdCw(UINT id);
    void OnUpdCw(CCmdUI* ui);
    LRESULT OnKitAlert(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // The kit's files; a program's constructor may name others.
    String settingsFileName = "ZrvnCw.ini";
    String menuFileName = "ZrvnCw.mnu";
    String stateFileName = "ZrvnCw.pst";
    // The editor bridge's file and the kit's help file in the system directory.
    String bridgeFileName = "libzrvncw.so";
    String kitHelpFileName = "ZrvnCw.hlp";

private:
    int CwInit();
    void CwExit();
    int LoadBridge();
    void SetDisplayMessageCallback(int on);
    void MapKitFiles();
    void LoadKitMenu();
    int ShowKitHelp(int context, int command);
    void SetUserDictionary();
    void ApplyDesiredKeymap();
    int ShowKitWindow(TKitWindow* window);
    int CloseKitWindow(TKitWindow* window);
    void OnFocusChanged(TKitWindow* now);

    int focusInKit = 0;
    int ownsKit = 0;
    // The kit's alerts not yet shown.
    std::vector<std::string> kitAlerts;
};

class TCwAppMixIn {
public:
    TCwAppMixIn() = default;
    TCwAppMixIn(const TCwAppMixIn& other) : nesting(other.nesting) {}
    TCwAppMixIn& operator=(const TCwAppMixIn& other)
    {
        nesting = other.nesting;
        return *this;
    }
    virtual ~TCwAppMixIn();

    void CwBegin() { ++nesting; }
    void CwEnd() { --nesting; }
    int IsCwActive() const { return nesting > 0 ? 1 : 0; }

    // Hands every key press of the application to `PreTranslateCwMessage`
    // (through the kit's key hook), or stops it.
    void InstallCwFilter();
    void RemoveCwFilter();

    // The question whether an inspector menu is being tracked (while one is,
    // keys go to the menu, not the kit): `TInspectorMenu::IsActive` unless a
    // test puts its own in place; null puts the real one back.
    static void SetInspectorMenuActiveQuery(int (*query)());

    // A key press, with the kit window it is meant for (null outside the
    // kit's windows): non-zero when the kit took it.
    int PreTranslateCwMessage(TKitWindow* window, const TKitKeyPress& key);

private:
    int nesting = 0;
    // Whether the kit's key hook is this mix-in's (it goes with it).
    int hooked = 0;
};
