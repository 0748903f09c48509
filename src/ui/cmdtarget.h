// Command targets and message maps: how a numeric command or message reaches
// its handler.
//
// A class that handles commands derives from `CCmdTarget` and declares a
// static message map with DECLARE_MESSAGE_MAP; its source lists the entries
// between BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP():
//
//     ON_COMMAND(id, OnFoo)                 void OnFoo()
//     ON_COMMAND_RANGE(first, last, OnFoo)  void OnFoo(UINT id)
//     ON_UPDATE_COMMAND_UI(id, OnUpdateFoo) void OnUpdateFoo(CCmdUI* ui)
//     ON_UPDATE_COMMAND_UI_RANGE(first, last, OnUpdateFoo)
//     ON_MESSAGE(message, OnFoo)            LRESULT OnFoo(WPARAM, LPARAM)
//     ON_WM_PAINT()                         void OnPaint()
//     ON_WM_ERASEBKGND()                    BOOL OnEraseBkgnd(CDC* dc)
//
// Windows add the entries of the input messages, focus, size, timers and
// notifications with their cracked arguments (ui/wnd.h).
//
// `OnCmdMsg` looks an id up in the class's map, then in its base classes'
// maps; the first entry wins. Windows route further (cmdtarget is the last
// step): a frame asks the focus window, the active MDI child, itself and the
// application, in that order (ui/frame.h).
//
// `CCmdUI` is how an update handler sets the state of whatever shows the
// command (a menu item, a tool-bar button, a status pane): enabled, checked,
// text. `DoUpdate` asks the route for an update handler; when there is none
// and the caller wants it, the command is enabled exactly when some target on
// the route handles it, so a command nobody handles is disabled.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "ui/geometry.h"

using BOOL = int;
using LONG = std::int32_t;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// The message that carries a command: the id in the low word of wParam, the
// source in the high word (0 a menu or tool bar, 1 an accelerator).
constexpr UINT WM_COMMAND = 0x0111;
// Painting (ui/dc.h): WM_ERASEBKGND carries the CDC* in wParam.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ERASEBKGND = 0x0014;

constexpr UINT LOWORD(WPARAM value)
{
    return static_cast<UINT>(value & 0xFFFF);
}
constexpr UINT HIWORD(WPARAM value)
{
    return static_cast<UINT>((value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(UINT low, UINT high)
{
    return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// The two kinds of command look-up that `OnCmdMsg` serves.
enum : int {
    CN_COMMAND = 0,
    CN_UPDATE_COMMAND_UI = -1,
};

class CCmdTarget;
class CCmdUI;
class CDC;
class CWnd;
struct HELPINFO;
struct NMHDR;

// A handler as stored in a map: the member of the union that the entry's
// signature names.
union AFX_PMSG {
    void (CCmdTarget::*vv)();
    void (CCmdTarget::*vw)(UINT);
    void (CCmdTarget::*cmdui)(CCmdUI*);
    LRESULT (CCmdTarget::*lwl)(WPARAM, LPARAM);
    BOOL (CCmdTarget::*bD)(CDC*);
    void (CCmdTarget::*vwp)(UINT, CPoint);
    void (CCmdTarget::*vwww)(UINT, UINT, UINT);
    void (CCmdTarget::*vW)(CWnd*);
    void (CCmdTarget::*vwii)(UINT, int, int);
    void (CCmdTarget::*vWp)(CWnd*, CPoint);
    void (CCmdTarget::*vNMHDRpl)(NMHDR*, LRESULT*);
    void (CCmdTarget::*vwNMHDRpl)(UINT, NMHDR*, LRESULT*);
    BOOL (CCmdTarget::*bHELPINFO)(HELPINFO*);
};

enum AfxSig : int {
    AfxSig_end = 0,
    AfxSig_vv,         // void ()
    AfxSig_vw,         // void (UINT id)
    AfxSig_cmdui,      // void (CCmdUI*)
    AfxSig_lwl,        // LRESULT (WPARAM, LPARAM)
    AfxSig_bD,         // BOOL (CDC*)
    AfxSig_vwp,        // void (UINT flags, CPoint point): the mouse
    AfxSig_vwww,       // void (UINT key, UINT repeat, UINT flags): keys, characters
    AfxSig_vW,         // void (CWnd* other): focus
    AfxSig_vwii,       // void (UINT kind, int cx, int cy): size
    AfxSig_vWp,        // void (CWnd* window, CPoint screen): context menu
    AfxSig_vNMHDRpl,   // void (NMHDR*, LRESULT*): a notification
    AfxSig_vwNMHDRpl,  // void (UINT id, NMHDR*, LRESULT*): a notification of a range
    AfxSig_bHELPINFO,  // BOOL (HELPINFO*): a request for help
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_COMMAND for commands and their update handlers
    int nCode;      // CN_COMMAND or CN_UPDATE_COMMAND_UI; a notification's code; 0 for messages
    UINT nID;       // the command's or the notifying control's id (0 for messages)
    UINT nLastID;
    int nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by a CN_COMMAND look-up that only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Looks `id` up for `code`: for CN_COMMAND calls the handler (or, with an
    // AFX_CMDHANDLERINFO in `extra`, only says that there is one); for
    // CN_UPDATE_COMMAND_UI calls the update handler with the CCmdUI in
    // `extra`. TRUE when an entry took it.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra);

    // The ON_MESSAGE, ON_WM_PAINT and ON_WM_ERASEBKGND entries: TRUE and the
    // handler's result in `*result` when the map has one for `message`.
    // (Windows dispatch the cracked entries of ui/wnd.h themselves.)
    BOOL DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // TRUE when the map of messages has an entry for `message`.
    BOOL HandlesMessage(UINT message) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The first entry of this class's map or its bases' for `message` with
    // `code` and an id range that holds `id`; null when there is none.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, int code, UINT id) const;
};

// The state of one command's user interface, set by its update handler.
class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(const char* text);
    // Lets the look-up go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Runs the update handler of the route that starts at `target`. Without
    // one, and when `disableIfNoHandler`, enables the command exactly when the
    // route has a handler for it.
    void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// A CCmdUI that only records what the handler set: whether a command may run
// now, asked before a menu item, button or accelerator runs it.
class CTestCmdUI : public CCmdUI {
public:
    explicit CTestCmdUI(UINT id) : CCmdUI(id) {}
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int) override {}
    void SetText(const char*) override {}

    BOOL m_bEnabled = TRUE;
};

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass = theClass;                                                                                    \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, AfxSig_end,                                                                                        \
        {                                                                                                              \
            nullptr                                                                                                    \
        }                                                                                                              \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};                                     \
    return &map;                                                                                                       \
    }

#define ON_COMMAND(id, memberFxn)                                                                                      \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv,                                  \
        {.vv = static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn)}},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vw,                              \
        {.vw = static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn)}},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_cmdui,                     \
        {.cmdui = static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn)}},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_cmdui,                 \
        {.cmdui = static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn)}},
#define ON_MESSAGE(message, memberFxn)                                                                                 \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_lwl,                                                                  \
        {.lwl = static_cast<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn)}},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_vv, {.vv = static_cast<void (CCmdTarget::*)()>(&ThisClass::OnPaint)}},
#define ON_WM_ERASEBKGND()                                                                                             \
    {WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, {.bD = static_cast<BOOL (CCmdTarget::*)(CDC*)>(&ThisClass::OnEraseBkgnd)}},
