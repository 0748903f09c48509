/*
 * Runs one editor kit per process on behalf of an MDI frame. The frame whose `CwInit` gets to its
 * end becomes the owner, and its `CwExit` takes the kit down again. Requests arrive through
 * handlers that the start installs: the kit asks for a child window or for its closing and reports
 * focus changes and alerts, while the bridge hands over message texts and files to edit. Menu
 * commands and their help go the other way, through entries looked up in the bridge library. These
 * entries, the initialised flag and the in-kit state are shared by the whole process, so the
 * bridge must be loaded, searched and initialised in that order before anything calls into it.
 */
#include "appframe/frame/cwframe.h"

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "appframe/app/appmodule.h"
#include "appframe/frame/userchoices.h"
#include "appframe/views/inspector.h"
#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "kernel/help.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/fileio.h"
#include "platform/profileapi.h"
#include "resources/editorbridge/editorbridge.h"
#include "ui/msgbox.h"
#include "ui/winapp.h"

namespace {

// Process-wide: the kit is set up by the first frame and stays until that
// frame goes; the in-kit state starts unknown.
int kitInitialised = 0;
// -1 equals neither 0 nor 1, so the first `SetInCw` call gets past its no-change test whichever
// value it brings.
int inKitState = -1;
int (*inspectorMenuActive)() = &TInspectorMenu::IsActive;

// The bridge's entries, found once it is loaded.
struct TBridge {
    // Null until `FindBridgeEntries` fills them and null again after `CwExit`. A search that stops
    // halfway leaves the later ones null.
    ZCWINITPROC init = nullptr;
    ZCWSETDISPLAYMESSAGECALLBACKPROC setDisplayMessageCallback = nullptr;
    ZCWMENUCOMMANDPROC executeMenuCommand = nullptr;
    ZCWMENUCOMMANDPROC mapMenuCommand = nullptr;
    ZCWMENUCOMMANDPROC mapMenuHelp = nullptr;
    EDSETHOSTPROC setHost = nullptr;
} editorBridge;

// `F` is deduced from the member passed in, and the cast checks nothing: the name and the member's
// type have to be matched by hand.
template <class F> bool FindEntry(const char* name, F& entry)
{
    entry = reinterpret_cast<F>(TEditKit::Instance().LibProcAddress(name));
    return entry != nullptr;
}

bool FindBridgeEntries()
{
    return FindEntry("ZcwInit", editorBridge.init) &&
           FindEntry("ZcwSetDisplayMessageCallback", editorBridge.setDisplayMessageCallback) &&
           FindEntry("ZcwExecuteMenuCommand", editorBridge.executeMenuCommand) &&
           FindEntry("ZcwMapMenuCommand", editorBridge.mapMenuCommand) &&
           FindEntry("ZcwMapMenuHelp", editorBridge.mapMenuHelp) && FindEntry("EdSetHost", editorBridge.setHost);
}

// 0 means either that the kit is not running or that the bridge does not map the command, so
// callers need no separate test for a running kit.
int MapsMenuCommand(int id)
{
    return kitInitialised && editorBridge.mapMenuCommand != nullptr ? editorBridge.mapMenuCommand(id) : 0;
}

// The bridge's host callback: every file in a kit window of the frame,
// which comes to the front to show them, as it does for a class it opens
// (the request may come from another program, which started this one
// minimised).
int EditFilesInFrame(void* data, TZorvaneContext*, const char* const* paths, int count)
{
    // `data` is the `this` that `CwInit` put into the `TEdHost`. A cast from `void*` adjusts
    // nothing, so both places must use this same class.
    auto* frame = static_cast<TZorvaneMDICwFrame*>(data);
    int all = 1;
    // A failure does not stop the loop: of three paths with a bad second one, the first and third
    // still open and the result is 0.
    for (int i = 0; i < count; ++i)
        if (!frame->ShowKitFile(paths[i]))
            all = 0;
    if (count > 0 && frame->IsWindowVisible())
        TZorvaneModule::SwitchToWindow(frame);
    return all;
}

}  // namespace

// ---- The kit window child

TCwEditChild::TCwEditChild(TZorvaneMDIFrame* frame, TKitWindow* window) : TZorvaneMDIChild(frame), window(window)
{
    SetTitle(window->FileName().c_str());
    SetContent(window);
    window->SetModifiedHandler([this](bool modified) { Dirty(modified ? 1 : 0); });
    window->SetSavedHandler([this] {
        // The parent is looked up at each save; under a frame of another class the cast gives null
        // and the save goes unreported. `this->` is needed because the constructor's parameter
        // hides the member and is not captured.
        if (auto* kitFrame = dynamic_cast<TZorvaneMDICwFrame*>(GetParent()))
            kitFrame->KitFileSaved(this->window->FileName().c_str());
    });
}

int TCwEditChild::Save()
{
    // A failed write returns before the mark is cleared, so the child still counts as modified.
    if (!window->Save())
        return FALSE;
    Dirty(0);
    return TRUE;
}

String TCwEditChild::GetRestoreName()
{
    // Full, so that the desktop finds the file again from any working
    // folder.
    TPathname path(window->FileName().c_str());
    path.Fullpath();
    return String(path.Path());
}

// ---- The frame

BEGIN_MESSAGE_MAP(TZorvaneMDICwFrame, TZorvaneMDIFrame)
ON_COMMAND_RANGE(ID_KIT_MENU_FIRST, ID_KIT_MENU_LAST, OnCmdCw)
ON_UPDATE_COMMAND_UI_RANGE(ID_KIT_MENU_FIRST, ID_KIT_MENU_LAST, OnUpdCw)
ON_MESSAGE(TZorvaneMDICwFrame::WmKitAlert, OnKitAlert)
END_MESSAGE_MAP()

TZorvaneMDICwFrame::TZorvaneMDICwFrame(TZorvaneApp* app) : TZorvaneMDIFrame(app) {}

TZorvaneMDICwFrame::~TZorvaneMDICwFrame()
{
    // Catches a frame that goes without `BeforeDestroy`. After a normal end `ownsKit` is already 0
    // and this call does nothing.
    CwExit();
}

int TZorvaneMDICwFrame::IsCwInitialised()
{
    // Answers for the process: a second frame gets 1 here too, although it does not own the kit.
    return kitInitialised;
}

void TZorvaneMDICwFrame::KitFileSaved(const char*) {}

int TZorvaneMDICwFrame::AfterCreate()
{
    return TZorvaneMDIFrame::AfterCreate() && CwInit() ? 1 : 0;
}

void TZorvaneMDICwFrame::BeforeDestroy()
{
    // Before the base class takes the frame down, so that focus changes and alerts no longer reach
    // it from here on.
    CwExit();
    TZorvaneMDIFrame::BeforeDestroy();
}

int TZorvaneMDICwFrame::CwInit()
{
    // A later frame succeeds without becoming the owner: the handlers stay bound to the first
    // frame, and the later one's `CwExit` leaves the kit alone.
    if (kitInitialised)
        return 1;
    TEditKit& kit = TEditKit::Instance();
    // The kit's own message display stands in for the hidden status
    // receiver: the messages that count reach the frame through the editorBridge.
    kit.SetDisplays(TKitDisplays{});
    // Must precede the menu and keymap loads below, which are to use the mapped names.
    MapKitFiles();
    if (!LoadBridge())
        return 0;
    // The test stops at the first entry not found, so `init` is called only when all six are
    // there.
    if (!FindBridgeEntries() || editorBridge.init() == 0)
        return 0;
    SetDisplayMessageCallback(1);
    // The text is copied because the box opens later, from `OnKitAlert`; posting lets the kit
    // carry on at once.
    kit.SetAlerter([this](const char* text) {
        kitAlerts.emplace_back(text);
        PostMessage(WmKitAlert);
    });
    LoadKitMenu();
    kit.SetHelpHandler([this](int context, int command) { return ShowKitHelp(context, command); });
    SetUserDictionary();
    // The keymap the kit keeps from the last Select Keymap; a desired one
    // then takes its place.
    kit.LoadDefaultKeymap();
    ApplyDesiredKeymap();
    kit.SetWindowHost([this](TKitWindow* window) { return ShowKitWindow(window); });
    kit.SetWindowCloser([this](TKitWindow* window) { return CloseKitWindow(window); });
    const TEdHost host{sizeof(TEdHost), EDBRIDGE_DEFAULT_MAX_MULTI_FILES, this, EditFilesInFrame};
    editorBridge.setHost(&host);
    if (auto* mixIn = dynamic_cast<TCwAppMixIn*>(GetApp()))
        mixIn->InstallCwFilter();
    kit.SetFocusHandler([this](TKitWindow* now) { OnFocusChanged(now); });
    // Set last: a start that fails earlier leaves the process marked as without a kit, and
    // `ownsKit` stays 0.
    kitInitialised = 1;
    ownsKit = 1;
    return 1;
}

int TZorvaneMDICwFrame::LoadBridge()
{
    TSystem* system = GetSystem();
    TPathname path;
    // Without a system or its directory the start fails silently; the error box and the quit below
    // are for a library that does not load.
    if (system == nullptr || !system->GetSystemDir(path))
        return 0;
    path.AddFile(bridgeFileName.c_str());
    if (TEditKit::Instance().LibPreLoad(path.Path()) != -1)
        return 1;
    system->Fail(ESP_CANT_FIND_FILE, path.Path());
    system->ErrorMsg(*system);
    // The program cannot go on without its editor: it ends with a failure.
    AfxPostQuitMessage(1);
    return 0;
}

void TZorvaneMDICwFrame::MapKitFiles()
{
    // The first name is the one the kit asks for, the second the program's own. The members are
    // read here, so a derived class must set them before `AfterCreate` runs.
    TEditKit& kit = TEditKit::Instance();
    kit.SysSetMapName("cwright.ini", settingsFileName.c_str());
    kit.SysSetMapName("cwright.mnu", menuFileName.c_str());
    kit.SysSetMapName("cwright.pst", stateFileName.c_str());
}

// The user's copy of the menu file comes before the one that the suite ships.
// A menu file that is missing or refused leaves the kit without menu
// commands; the kit says why on the status bar.
void TZorvaneMDICwFrame::LoadKitMenu()
{
    // A directory that cannot be had is left out, so the kit may get two, one or no places to
    // look.
    std::vector<std::string> dirs;
    TPathname dir;
    if (SceGetUserDir(dir))
        dirs.emplace_back(dir.Path());
    if (TSystem* system = GetSystem(); system != nullptr && system->GetSystemDir(dir))
        dirs.emplace_back(dir.Path());
    TEditKit::Instance().LoadMenu(dirs);
}

// The kit's help: its own help file with a WinHelp command (1 a context, 3
// the contents, 4 help on help).
int TZorvaneMDICwFrame::ShowKitHelp(int context, int command)
{
    TSystem* system = GetSystem();
    TPathname file;
    if (system == nullptr || !system->GetSystemDir(file))
        return 0;
    file.AddFile(kitHelpFileName.c_str());
    // `context` counts in the first case alone; the contents and help on help ignore it, so
    // callers pass 0 with them.
    switch (command) {
    case TWinHelp::HELP_CONTEXT:
        return system->HelpDisplayContext(file.Path(), static_cast<ULONG32>(context));
    case TWinHelp::HELP_CONTENTS:
        return system->HelpDisplayContents(file.Path());
    case TWinHelp::HELP_HELPONHELP:
        return system->HelpDisplayHelpOnHelp();
    default:
        return 0;
    }
}

void TZorvaneMDICwFrame::SetUserDictionary()
{
    TPathname dir;
    if (!SceGetUserDir(dir))
        return;
    const std::string path = std::string(dir.Path()) + "/ZrvnDict.u";
    TEditKit::Instance().LibFunctionExecArgs("SpellSetUserDictionary", {TKitArg::Str(path)});
}

void TZorvaneMDICwFrame::ApplyDesiredKeymap()
{
    TPathname dir;
    if (!SceGetUserDir(dir))
        return;
    const std::string file = std::string(dir.Path()) + "/" + settingsFileName.c_str();
    std::string keymap;
    if (!ZrvnTakeDesiredKeymap(file.c_str(), keymap))
        return;
    // Written back only when the kit accepted the keymap, so that a refused one does not replace
    // the stored default.
    if (TEditKit::Instance().LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str(keymap)}))
        ProfileWriteString("DefaultKeymap", "DefaultKeymap", keymap.c_str(), file.c_str());
}

void TZorvaneMDICwFrame::CwExit()
{
    // Lets through only the frame that started the kit, and that frame only once, since the flag
    // is cleared first.
    if (!ownsKit)
        return;
    ownsKit = 0;
    // The handlers that point at this frame go before `Cleanup`, so that a focus change or an
    // alert during the shutdown does not call into a frame on its way out.
    TEditKit::Instance().SetFocusHandler(nullptr);
    TEditKit::Instance().SetAlerter({});
    if (auto* mixIn = dynamic_cast<TCwAppMixIn*>(GetApp()))
        mixIn->RemoveCwFilter();
    if (editorBridge.setHost != nullptr)
        editorBridge.setHost(nullptr);
    SetDisplayMessageCallback(0);
    TEditKit::Instance().Cleanup();
    // With the entries null, a menu command that still arrives is dropped in `OnCmdCw` instead of
    // reaching a bridge that has been shut down.
    editorBridge = TBridge{};
    kitInitialised = 0;
    // Unknown again, so that a kit started later is told its state even if it equals the last one.
    inKitState = -1;
}

void TZorvaneMDICwFrame::SetDisplayMessageCallback(int on)
{
    if (editorBridge.setDisplayMessageCallback == nullptr)
        return;
    if (!on) {
        editorBridge.setDisplayMessageCallback(nullptr);
        return;
    }
    // `this` comes back as `userData`, which is how the static callback finds its frame.
    const ZCW_DisplayMessageRegistration registration{sizeof registration, DisplayMessageCallback, this};
    editorBridge.setDisplayMessageCallback(&registration);
}

void TZorvaneMDICwFrame::DisplayMessageCallback(ZCW_EventNotification* notification)
{
    if (notification == nullptr || notification->userData == nullptr)
        return;
    static_cast<TZorvaneMDICwFrame*>(notification->userData)->DisplayMessage(notification->text);
    // Set for "File:" messages as well, although `DisplayMessage` drops them.
    notification->handled = 1;
}

void TZorvaneMDICwFrame::DisplayMessage(const char* text)
{
    // A null text becomes an empty one, which clears the pane. Trimming comes before the
    // comparison, so "  File: a" is dropped too, while "file: a" is shown because case counts.
    String message(text ? text : "");
    message.Trim();
    if (std::strncmp(message.c_str(), "File:", 5) == 0)
        return;
    statusBar.SetPaneText(0, message.c_str());
}

LRESULT TZorvaneMDICwFrame::OnKitAlert(WPARAM, LPARAM)
{
    std::vector<std::string> shown;
    // The message box runs its own message loop, so new alerts may arrive while one is open. They
    // go into the emptied member and cannot disturb the loop over `shown`. If two alerts were
    // queued before the first message came, that message shows both and the second finds nothing.
    shown.swap(kitAlerts);
    for (const std::string& text : shown)
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING, this);
    return 0;
}

void TZorvaneMDICwFrame::SetInCw(int inKit)
{
    // Brings any non-zero value to 1, so that 5 after 1 counts as no change.
    inKit = inKit != 0 ? 1 : 0;
    if (inKit == inKitState)
        return;
    TEditKit& kit = TEditKit::Instance();
    if (inKit) {
        kit.ShowCaret();
        inKitState = 1;
        kit.SetInCWWindow(1);
        return;
    }
    // The caret is hidden only when the kit still has a current window; the state is updated
    // either way.
    if (kit.WinQHCurrent() != nullptr)
        kit.HideCaret();
    inKitState = 0;
    kit.SetInCWWindow(0);
}

void TZorvaneMDICwFrame::OnFocusChanged(TKitWindow* now)
{
    const int inKit = now != nullptr ? 1 : 0;
    // Compares only inside with outside: focus going from kit window A to B and then out gives one
    // `CwBegin` and one `CwEnd`, which keeps the mix-in's count balanced.
    if (inKit == focusInKit)
        return;
    focusInKit = inKit;
    if (auto* mixIn = dynamic_cast<TCwAppMixIn*>(GetApp()))
        inKit ? mixIn->CwBegin() : mixIn->CwEnd();
    SetInCw(inKit);
}

int TZorvaneMDICwFrame::ShowKitWindow(TKitWindow* window)
{
    auto* child = new TCwEditChild(this, window);
    if (!child->CreateChild())
        return 0;
    child->SetAppWindowInfo(nullptr);
    return 1;
}

// A window that a keymap module deletes goes with its child, without the
// child's question about unsaved changes: the module has asked already.
int TZorvaneMDICwFrame::CloseKitWindow(TKitWindow* window)
{
    for (TZorvaneMDIChildIter child(this); !!child; ++child) {
        auto* kitChild = dynamic_cast<TCwEditChild*>(static_cast<TZorvaneMDIChild*>(child));
        if (kitChild != nullptr && kitChild->GetKitWindow() == window) {
            kitChild->Close();
            // Returns at once, because the iterator must not step on from a child that has just
            // been closed.
            return 1;
        }
    }
    return 0;
}

int TZorvaneMDICwFrame::OpenKitFile(const char* path)
{
    // The result is only tested. The child around the window is made by the host handler,
    // `ShowKitWindow`, and callers find it with `KitChildOf`.
    return TEditKit::Instance().OpenFile(path) != nullptr ? 1 : 0;
}

TCwEditChild* TZorvaneMDICwFrame::KitChildOf(const char* path)
{
    for (TZorvaneMDIChildIter child(this); !!child; ++child) {
        auto* kitChild = dynamic_cast<TCwEditChild*>(static_cast<TZorvaneMDIChild*>(child));
        if (kitChild != nullptr && SceSameFile(kitChild->GetKitWindow()->FileName().c_str(), path))
            return kitChild;
    }
    return nullptr;
}

int TZorvaneMDICwFrame::ShowKitFile(const char* path)
{
    TCwEditChild* child = KitChildOf(path);
    // The second search matters: a file that the kit opened without a child in this frame counts
    // as a failure.
    if (child == nullptr && (!OpenKitFile(path) || (child = KitChildOf(path)) == nullptr))
        return 0;
    child->MDIActivate();
    // The frame may not be the active window yet (a sheet that ran the
    // editor has just closed): the focus then comes here when it is.
    child->GetKitWindow()->SetFocus();
    return 1;
}

int TZorvaneMDICwFrame::RestoreKitWindow(const char* path, TAppWindowInfo* placement)
{
    // Readability is tested before the kit sees the path, so a stale desktop entry raises no alert
    // from it.
    if (!kitInitialised || path == nullptr || ::access(path, R_OK) != 0)
        return 0;
    TCwEditChild* child = KitChildOf(path);
    if (child == nullptr) {
        if (!OpenKitFile(path) || (child = KitChildOf(path)) == nullptr)
            return 0;
    }
    // Applied to a window that was already open as well, which therefore moves to the saved
    // placement.
    child->SetAppWindowInfo(placement);
    child->MDIActivate();
    return 1;
}

void TZorvaneMDICwFrame::OnCmdCw(UINT id)
{
    if (kitInitialised && editorBridge.executeMenuCommand != nullptr)
        editorBridge.executeMenuCommand(static_cast<int>(id));
}

void TZorvaneMDICwFrame::OnUpdCw(CCmdUI* ui)
{
    TZorvaneMDIChild* active = GetActiveZorvaneMDIChild();
    // The bridge is asked only when a kit window is the active child; with any other child, or
    // none, the item is greyed.
    const bool enable = active != nullptr && active->GetType() == TCwEditChild::WindowType &&
                        MapsMenuCommand(static_cast<int>(ui->m_nID)) != 0;
    ui->Enable(enable ? TRUE : FALSE);
}

int TZorvaneMDICwFrame::HelpOnCommand(int id)
{
    if (!MapsMenuCommand(id))
        return TZorvaneMDIFrame::HelpOnCommand(id);
    // Needs no null test: a mapped command implies an initialised kit, and that flag is set only
    // after every entry was found.
    const int help = editorBridge.mapMenuHelp(id);
    // The bridge's answer picks the help command: 0 opens the contents, 0xFFFF help on help, and
    // any other value, say 120, is shown as that context.
    if (help == 0)
        return CWHelp(0, 3);
    if (help == 0xFFFF)
        return CWHelp(0, 4);
    return CWHelp(help, 1);
}

int TZorvaneMDICwFrame::CWHelp(long context, int command)
{
    return TEditKit::Instance().LibFunctionExecArgs(
        "CWHelp", {TKitArg::Num(static_cast<std::int32_t>(context)), TKitArg::Num(command)});
}

// ---- The application mix-in

TCwAppMixIn::~TCwAppMixIn()
{
    RemoveCwFilter();
}

void TCwAppMixIn::InstallCwFilter()
{
    TEditKit::Instance().SetKeyHook(
        [this](TKitWindow* window, const TKitKeyPress& key) { return PreTranslateCwMessage(window, key); });
    hooked = 1;
}

void TCwAppMixIn::RemoveCwFilter()
{
    // Only the mix-in that set the hook removes it. Copying does not carry `hooked` over, so the
    // end of a copy leaves the hook in place.
    if (!hooked)
        return;
    hooked = 0;
    TEditKit::Instance().SetKeyHook(nullptr);
}

void TCwAppMixIn::SetInspectorMenuActiveQuery(int (*query)())
{
    inspectorMenuActive = query != nullptr ? query : &TInspectorMenu::IsActive;
}

int TCwAppMixIn::PreTranslateCwMessage(TKitWindow* window, const TKitKeyPress& key)
{
    // 0 leaves the key to the application. `nesting` is above 0 only between `CwBegin` and
    // `CwEnd`, that is, while a kit window has the focus.
    if ((inspectorMenuActive != nullptr && inspectorMenuActive()) || nesting <= 0)
        return 0;
    TEditKit& kit = TEditKit::Instance();
    if (kit.IsInCWWindow() && kit.ProcessKey(window, key)) {
        kit.ProcessKeys();
        // Drains the queue before returning, so that keys queued while this one was handled are
        // not left waiting for the next press.
        while (kit.KeyQPressed())
            kit.ProcessKeys();
        kit.ProcessKeys();
        return 1;
    }
    // The kit gets a pass even for a key it did not take; the 0 still sends that key on to the
    // application.
    kit.ProcessKeys();
    return 0;
}
