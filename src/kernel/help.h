// Help contexts and the help engine.
//
// `THelpContextObject` is the interface through which a dialog or property
// page tells the help system its help file object, help context and
// What's-This map; the application framework's dialogs implement it.
//
// `TWinHelp` shows help for one owner window and one help file. The design
// drives the Windows Help engine with numbered commands (contents, context,
// finder, partial key, help on help, quit); here every command goes through
// one call, `WinHelpA`, which hands it to the help viewer. The default viewer
// opens the help file as HTML in the user's browser: `xdg-open` started with
// posix_spawn and an argument vector (never a shell), given a file:// URL
// with every unsafe byte percent-encoded. Which page it opens (`HtmlPage`):
// a help file named without a directory lies in the system directory (the
// folder of the kernel library), as the libraries that name it do; an HTML
// file opens itself, a context as the fragment "#context-<number>"; any other
// help file ("ZrvnMsg.hlp") opens from its HTML folder (kernel/helpfile.h):
// the page of the context, or the contents page for every other command.
// Tests and the user interface install their own viewer (`SetViewer`), so
// nothing is opened by accident.
//
// Every command returns the viewer's result, 0 when there is no owner window
// or it no longer exists. Used on the user-interface thread.
#pragma once

#include <functional>

#include "kernel/helpfile.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "platform/window.h"

class THelpContextObject {
public:
    virtual ~THelpContextObject() = default;

    virtual ULONG32 GetHelpContextId() = 0;
    virtual int GetHelpContextType() = 0;
    // The help file object of the resource library; null by default.
    virtual THelpfile* GetHelpfile() const { return nullptr; }
    // The help file object's file name, or null when there is none.
    virtual const char* GetHelpfileName();
    virtual ULONG32 GetWhatsThisContextId() const { return 0; }

    // The help file object's What's-This map for GetWhatsThisContextId(), or
    // null when there is no help file object.
    ULONG32* GetWhatsThisMap();
};

class TWinHelp {
public:
    // The commands of the help engine.
    enum : unsigned {
        HELP_CONTEXT = 1,
        HELP_QUIT = 2,
        HELP_CONTENTS = 3,
        HELP_HELPONHELP = 4,
        HELP_FINDER = 11,
        HELP_PARTIALKEY = 261
    };

    // Shows help: the owner, the file argument (the help file path, followed
    // by ">" and the window name when one is set), the command and its data
    // (a context number, or the address of a key text for HELP_PARTIALKEY).
    // Returns the engine's result (non-zero for success).
    using TViewer = std::function<int(HWND owner, const char* file, unsigned command, std::uintptr_t data)>;

    TWinHelp() = default;
    TWinHelp(HWND owner, const char* helpFile);
    // Sends HELP_QUIT when an owner window is set.
    virtual ~TWinHelp();
    TWinHelp(const TWinHelp&) = delete;
    TWinHelp& operator=(const TWinHelp&) = delete;

    // The window that help is shown over, null when none is set; a dialog
    // that runs without a parent registers itself while it is open.
    HWND Owner() const { return owner; }
    void Owner(HWND window) { owner = window; }

    // Null means empty.
    void HelpFile(const char* path) { helpFile = path ? path : ""; }
    const char* HelpFile() const { return helpFile; }
    void WindowName(const char* name) { windowName = name ? name : ""; }
    const char* WindowName() const { return windowName; }

    int Contents() { return WinHelpA(HELP_CONTENTS, 0); }
    int Context(ULONG32 id) { return WinHelpA(HELP_CONTEXT, id); }
    int Finder() { return WinHelpA(HELP_FINDER, 0); }
    int HelpOnHelp() { return WinHelpA(HELP_HELPONHELP, 0); }
    int Quit() { return WinHelpA(HELP_QUIT, 0); }
    // Null means empty.
    int PartialKey(const char* key);

    void F1HelpRequested() { f1Pending = 1; }
    void F1HelpCancelled() { f1Pending = 0; }
    // Without a pending F1, 0. Otherwise clears it, shows context `id`, beeps
    // when that fails, and returns 1.
    int F1Context(ULONG32 id);

    // The viewer of every engine (process-wide); an empty function restores
    // the browser. Returns the previous one.
    static TViewer SetViewer(TViewer viewer);
    // The standard beep; the user interface installs its own, the headless
    // default writes a bell to standard error. Returns the previous one.
    static std::function<void()> SetBeeper(std::function<void()> beeper);

    // The browser viewer: opens the help file as HTML with xdg-open. Quit and
    // help-on-help have nothing to open and answer 1.
    static int OpenInBrowser(HWND owner, const char* file, unsigned command, std::uintptr_t data);
    // The URL that the browser viewer opens for a file argument and command.
    static String BrowserUrl(const char* file, unsigned command, std::uintptr_t data);
    // The full path of the page behind that URL (no fragment); empty when the
    // file argument names no file.
    static String HtmlPage(const char* file, unsigned command, std::uintptr_t data);

protected:
    // The single call into the help engine.
    int WinHelpA(unsigned command, std::uintptr_t data);

private:
    HWND owner = nullptr;
    String helpFile;
    String windowName;
    int f1Pending = 0;
};
