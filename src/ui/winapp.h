// The application object: one per program, reached through `AfxGetApp`.
//
// It runs over the program's QApplication, which must exist before the
// first window is made (`AfxWinMain` makes it, or the program's or test's
// own main). While it exists it installs the user interface's hooks of
// platform/window.h: the key state comes from Qt, and the kernel's message
// pump processes pending Qt events.
//
// Idle processing: after each burst of events (input, focus, activation,
// timers, posted messages, queued calls) `OnIdle` is called with 0, 1, 2 ...
// from a zero-time timer, one call per pass of the event loop, until it
// returns 0; then not again before the next event. A process with more than
// one application object (a client of the automation library has its own
// and the library's) calls each of them so, from one timer. The base `OnIdle(0)`
// updates the control bars of the main window and asks for more; `OnIdle(1)`
// and later return 0.
//
// The application is the last target of every frame's command route.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/icon.h"
#include "platform/resmodule.h"
#include "ui/cmdtarget.h"
#include "ui/cursor.h"

class CWnd;

// A resource named by number where a name is expected, and the test for one.
inline const char* MAKEINTRESOURCE(unsigned id)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id & 0xFFFF));
}
inline bool IS_INTRESOURCE(const char* name)
{
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// The standard icons of `LoadStandardIcon`, with Windows' other names for
// the same pictures.
inline const char* const IDI_HAND = MAKEINTRESOURCE(32513);
inline const char* const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const char* const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const char* const IDI_ASTERISK = MAKEINTRESOURCE(32516);
inline const char* const IDI_ERROR = IDI_HAND;
inline const char* const IDI_WARNING = IDI_EXCLAMATION;
inline const char* const IDI_INFORMATION = IDI_ASTERISK;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    // The exit code that `AfxPostQuitMessage` asked for (0 when none).
    virtual int ExitInstance() { return m_nQuitCode; }
    // Runs the event loop until the program quits; an exception that
    // escapes it ends the loop, and `Run` returns 255.
    virtual int Run();
    // Work at idle; non-zero asks for another call.
    virtual BOOL OnIdle(LONG count);

    // Standard icon `iconName` (an IDI_ name) at the system's icon size, drawn
    // by the style of the user interface; null for another name. The icon is
    // shared and lives as long as the program: never destroy it. Static, as
    // it needs no application object.
    static HICON LoadStandardIcon(const char* iconName);

    // Installs the hooks and the idle processing once a QApplication exists
    // (done by the constructor when it exists already).
    void AttachEventLoop();

    // The module of the program's own resources (platform/resmodule.h): the
    // program's module, unless a library that carries the application names
    // itself.
    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd = nullptr;
    int m_nQuitCode = 0;
    std::string m_pszAppName;
    // The program's arguments after its name, as `AfxWinMain` got them.
    std::vector<std::string> m_arguments;

protected:
    // The event loop alone, without the guard of `Run`: an exception that
    // escapes a handler reaches the caller.
    int RunMessageLoop();

private:
    // Set once `AttachEventLoop` has run.
    bool attached = false;
};

CWinApp* AfxGetApp();
// Asks the program to quit with `exitCode` once the events posted before are
// handled; a program whose start-up fails after the call exits with it too.
void AfxPostQuitMessage(int exitCode);
CWnd* AfxGetMainWnd();

// The module of the program's own resources: the application object's
// `m_hInstance`, or the program's module when there is no application object.
HINSTANCE AfxGetInstanceHandle();
// Makes `icon` (copied; null: none) the icon of every window of the program
// that has none of its own.
void AfxSetAppIcon(HICON icon);

// Makes the QApplication and runs the application object: InitInstance,
// then Run unless it failed, then ExitInstance. Returns the exit code.
int AfxWinMain(int argc, char** argv);

// Whether a window of the program can be seen: DISPLAY or WAYLAND_DISPLAY
// names a display, or QT_QPA_PLATFORM chooses a platform other than
// "offscreen" and "minimal".
bool AfxHasDisplay();
// For a command-line program that runs without a display (called before
// `AfxWinMain`): it draws offscreen, every message box is written to
// standard error as "<program>: <caption>: <text>" and answered at once
// with its way out (No, Cancel, else OK), and every modal dialog is refused
// at once (`DoModal` answers -1), so that nothing waits for a person who is
// not there.
void AfxRunWithoutDisplay(const char* program);
// Whether `AfxRunWithoutDisplay` refuses the windows of this run.
bool AfxWindowsRefused();
