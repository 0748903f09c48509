// Message boxes: a text with buttons and an icon, shown modally (a nested
// event loop) and answered with the id of the button chosen.
//
// The caption is the application's name (`CWinApp::m_pszAppName`), or the
// one given to `MessageBox`. Tests script the answers: while a script is set
// no box is shown, and the script answers each call in turn.
#pragma once

#include <functional>

#include "ui/cmdtarget.h"

// The buttons, icon and default button of a box; combine one of each.
enum : UINT {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_ICONERROR = 0x0010,
    MB_ICONHAND = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONWARNING = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
};

// The answers.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

class CWnd;

// Shows `text` under `caption` (null: the application's name) over `owner`
// (null: the main window) and returns the answer. When the owner's window is
// destroyed while the box runs, the box goes with it and the answer is the
// box's way out (Cancel, else No, else its only button).
int AfxMessageBox(const char* text, UINT type = MB_OK, CWnd* owner = nullptr, const char* caption = nullptr);
// The same with the text of string `id` of the resource module.
int AfxMessageBox(UINT id, UINT type = MB_OK);

// Answers message boxes instead of showing them: called with the text,
// caption and type of each box, it returns the answer. An empty function
// shows boxes again. Returns the previous script.
using TMessageBoxScript = std::function<int(const char* text, const char* caption, UINT type)>;
TMessageBoxScript SetMessageBoxScript(TMessageBoxScript script);

// Sounds the alert of a box of `type` (its icon bits: MB_ICONHAND for a
// refused action); TRUE. While a hook is set the hook hears it instead.
BOOL MessageBeep(UINT type);
// Hears the alerts instead of sounding them; an empty function sounds them
// again. Returns the previous hook.
using TMessageBeepHook = std::function<void(UINT type)>;
TMessageBeepHook SetMessageBeepHook(TMessageBeepHook hook);
