// Windows: `CWnd` is a command target with a widget of the toolkit,
// registered in the window registry of platform/window.h so that the headless
// layers reach it by handle (SendMessage, PostMessage, EnableWindow, the
// notifier). Programs see no toolkit type here: the widget is reached only by
// the layer's own libraries, through ui/qt/wndqt.h.
//
// The layer's classes make their widget and hand it over with
// `AfxAttachWidget` (ui/qt/wndqt.h); from then on the window owns the widget
// and deletes it with itself. When the toolkit deletes the widget first (its
// parent went, or it closed with delete-on-close), the window forgets its
// handle and `PostNcDestroy` runs, where frames delete themselves.
//
// Messages: `SendMessage` runs `WindowProc` at once and returns its result;
// `PostMessage` queues an event on the widget, delivered in posting order by
// the event loop (and by the kernel's PeekMessageLoop, which pumps it).
// `WindowProc` hands WM_COMMAND to `OnCommand`, WM_NOTIFY to `OnNotify` (the
// ON_NOTIFY entries, then the ON_MESSAGE ones) and other messages to the
// entries of the message map:
//
//     ON_WM_LBUTTONDOWN()  ON_WM_LBUTTONUP()  ON_WM_LBUTTONDBLCLK()
//     ON_WM_RBUTTONDOWN()  ON_WM_RBUTTONUP()  ON_WM_MOUSEMOVE()
//                                   void OnXxx(UINT flags, CPoint point)
//     ON_WM_KEYDOWN()  ON_WM_KEYUP() void OnKeyDown(UINT key, UINT repeat, UINT flags)
//     ON_WM_CHAR()                  void OnChar(UINT ch, UINT repeat, UINT flags)
//     ON_WM_TIMER()                 void OnTimer(UINT id)
//     ON_WM_SETFOCUS()              void OnSetFocus(CWnd* old)
//     ON_WM_KILLFOCUS()             void OnKillFocus(CWnd* next)
//     ON_WM_SIZE()                  void OnSize(UINT kind, int cx, int cy)
//     ON_WM_CONTEXTMENU()           void OnContextMenu(CWnd* window, CPoint screen)
//     ON_WM_HELPINFO()              BOOL OnHelpInfo(HELPINFO* info)
//     ON_WM_DESTROY()               void OnDestroy()
//     ON_NOTIFY(code, id, OnFoo)    void OnFoo(NMHDR* header, LRESULT* result)
//     ON_NOTIFY_RANGE(code, first, last, OnFoo)
//                                   void OnFoo(UINT id, NMHDR* header, LRESULT* result)
//
// (ui/winmessages.h says how each message packs its arguments.)
//
// The close box of a top-level window whose map has an entry for WM_CLOSE
// posts WM_CLOSE and leaves the closing to the handler; any other window
// closes at once.
//
// Input: the toolkit's mouse, key, focus, size and context-menu events of the
// window's widget become these messages, sent through `WindowProc`, but only
// when the window's map has an entry for the message: the handler then runs
// and the event counts as handled, so the widget's own handling does not
// happen, unless the handler calls `Default()` (which the base handlers of
// CWnd do). Without an entry the widget handles the event as it always does.
// A key press gives WM_KEYDOWN and, when it types a character, WM_CHAR; as
// on Windows, what a key types is the WM_CHAR handler's to take, a key that
// types nothing (an arrow, Delete) the WM_KEYDOWN handler's. The
// mouse messages of a window go to it only (a click on a child window is the
// child's), in client coordinates; while a window has the capture
// (`SetCapture`) every mouse move and button goes to it. A window whose map
// takes WM_MOUSEMOVE when it gets its widget hears of moves without a button
// down too. A right click asks for the context menu once the button is
// up, unless a WM_RBUTTONUP handler took the release: WM_CONTEXTMENU then
// goes to the window clicked (the keyboard's menu, to the window of the
// focus) and on up through its parents, as a child's default handling hands
// it on, until a handler takes it; when none does, the widget's own menu
// opens. Size and focus
// messages only tell: the toolkit's handling of those events goes on.
//
// Help: F1 and a click in the What's-This mode (WS_EX_CONTEXTHELP) ask for
// help on the window of the focus or the one clicked. WM_HELP goes to the
// nearest window, from that one up through its parents within the same
// top-level window, whose map takes it, with a `HELPINFO` that names the
// window asked about; the F1 key is then used up. Without such a window the
// key goes on as any other key. WM_DESTROY comes while the window's widget
// is destroyed, before its child windows go, whether `DestroyWindow`, the
// deletion of a parent or a close destroys it; the object's destructor
// destroys the widget without the message.
//
// Geometry: the client area is the part of the window its content uses (the
// viewport of a scrolling window, the inside of an MDI child); client
// coordinates start at its top-left corner. A child window's position is in
// its parent's client coordinates, a top-level window's on the screen.
//
// Painting: `Create` gives a window a plain widget that the window paints
// itself. A window whose map has ON_WM_PAINT gets WM_PAINT (through
// `WindowProc`) whenever the toolkit paints its widget, and draws with a `CPaintDC`
// (ui/dc.h); `CWnd::OnEraseBkgnd` fills the background with the window
// colour. `Create`, `OnPaint` and `OnEraseBkgnd` are in wndpaint.cpp.
// The z-order, placement and `RedrawWindow` are in wndplace.cpp, the scroll
// bars in wndscroll.cpp, the timers by handle in wndtimer.cpp.
//
// Look: `SetFont` gives a window (a control's text) a font, `GetFont` answers
// the font it draws its text with; `SetWindowPos` with `&wndTopMost` keeps a
// top-level window above the windows of other programs (WS_EX_TOPMOST of
// `GetExStyle`), `&wndNoTopMost` lets it go back among them. These are in
// wndlook.cpp.
//
// The window text goes through messages, as in Windows: `SetWindowText` sends
// WM_SETTEXT and `GetWindowText` WM_GETTEXTLENGTH and WM_GETTEXT, which a
// control answers with its own text (an edit's contents, a button's caption)
// and any other window with its title.
#pragma once

#include <cstdint>
#include <string>

#include "platform/icon.h"
#include "ui/cmdtarget.h"
#include "ui/gdiobjects.h"
#include "ui/geometry.h"
#include "ui/winmessages.h"
#include "ui/winstyles.h"

class CDC;
class CFont;
class CFrameWnd;
class CRgn;
class TWndBridge;


// ShowWindow's commands.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
};

// Messages that the frames and their children handle by map.
enum : UINT {
    WM_DESTROY = 0x0002,
    WM_CLOSE = 0x0010,
    WM_QUERYENDSESSION = 0x0011,
    WM_ACTIVATEAPP = 0x001C,
    WM_HELP = 0x0053,
    WM_CONTEXTMENU = 0x007B,
};

// What WM_HELP is about (lParam points to it): a window, by its control id
// and handle, with the mouse position on the screen.
inline constexpr int HELPINFO_WINDOW = 0x0001;
struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;
    HWND hItemHandle = nullptr;
    DWORD dwContextId = 0;
    CPoint MousePos;
};


// `SetWindowPos` flags.
enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOACTIVATE = 0x0010,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};

// A timer's procedure, called instead of WM_TIMER when `SetTimer` got one:
// the window, WM_TIMER, the timer's id and the milliseconds since the start.
using TIMERPROC = void (*)(HWND window, UINT message, UINT id, DWORD time);

// A timer of `window` (`CWnd::SetTimer`), or with a null window a timer of
// the program that calls `proc` (with a null window) every `elapse`
// milliseconds; it gets an id of its own, returned (`id` is ignored, as
// Windows does). 0 when the timer could not be made. `KillTimer` stops
// either kind.
UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT id);

// `GetWindow`'s relations: the first and last of the window's siblings in
// z-order (from the top), the next one below it and the one above it.
enum : UINT {
    GW_HWNDFIRST = 0,
    GW_HWNDLAST = 1,
    GW_HWNDNEXT = 2,
    GW_HWNDPREV = 3,
};

// `RedrawWindow`'s flags.
enum : UINT {
    RDW_INVALIDATE = 0x0001,
    RDW_ERASE = 0x0004,
    RDW_UPDATENOW = 0x0100,
};

// A window's show state and its normal position (`GetWindowPlacement`): the
// rectangle it has while neither minimised nor maximised, in its parent's
// client coordinates for a child window and on the screen for a top-level
// one. `showCmd` is SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED.
struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    CPoint ptMinPosition{-1, -1};
    CPoint ptMaxPosition{-1, -1};
    CRect rcNormalPosition;
};

// The parts of a scroll bar's state that `GetScrollInfo` fills.
enum : UINT {
    SIF_RANGE = 0x0001,
    SIF_PAGE = 0x0002,
    SIF_POS = 0x0004,
    SIF_TRACKPOS = 0x0010,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS,
};

// A scroll bar as Windows describes it: positions nMin..nMax, of which a page
// of nPage shows, so the last position the bar takes is nMax - nPage + 1
// (nMax itself for a bar without a page).
struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

class CWnd : public CCmdTarget, public TWindowTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // The handle in the window registry; null before the window has a widget
    // and after the widget is gone.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The insert-after places of `SetWindowPos`: above or below all siblings;
    // above every window that is not topmost (a top-level window becomes
    // topmost), or back among them.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // The window of a handle, or null.
    static CWnd* FromHandle(HWND window);

    CWnd* GetParent() const;
    // Moves the window below `parent` (null: a top-level window), into its
    // client area at the same position, keeping it shown or hidden; the
    // previous parent, or null (also for a window without a widget).
    // In wndrelations.cpp.
    CWnd* SetParent(CWnd* parent);
    // The top-level window that holds this one (itself for a top-level
    // window); null for a window without a widget. In wndrelations.cpp.
    CWnd* GetTopLevelParent() const;
    // The keyboard focus given to this window's client area goes on to
    // `proxy`, a window inside it (null: the focus stays); an MDI child
    // whose client area is one control hands the focus on this way. In
    // wndrelations.cpp.
    void SetFocusProxy(CWnd* proxy);
    // The nearest frame above this window (null for a top-level frame).
    CFrameWnd* GetParentFrame() const;

    // TWindowTarget: the registry calls these.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    int PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    void Enable(int on) override;
    int IsEnabled() const override;

    // Returns TRUE when the window was disabled before (as Windows does).
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const { return IsEnabled(); }
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    // Minimised, maximised.
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    // Activation of top-level windows (ui/wndactivate.cpp). The last active
    // pop-up is the modal dialog or message box this window owns, when one
    // runs, else the window itself. `SetActiveWindow` answers the window
    // that was active before (null for none).
    CWnd* GetLastActivePopup() const;
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    void SetWindowText(const char* text);
    std::string GetWindowText() const;
    // WS_CHILD, WS_VISIBLE and WS_DISABLED as the window is now.
    DWORD GetStyle() const;
    // Changes the style bits: those of `remove` cleared, those of `add` set;
    // the window hears of it by WM_STYLECHANGED (a multi-line edit given
    // WS_HSCROLL stops wrapping and shows its horizontal scroll bar). FALSE
    // when nothing changed or the window has no widget. `flags` (SWP_) are
    // accepted for the callers' sake.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    // Draws the window's text with `font` from now on (null: the
    // application's font); the window keeps a copy, so the caller may change
    // or delete the object afterwards. `redraw` repaints the window at once.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    // The font the window draws its text with now, set or inherited; the
    // object belongs to the window and is refreshed by each call. Null for a
    // window without a widget.
    CFont* GetFont() const;
    // The icons a top-level window shows in its title bar and in the task
    // switcher: `bigIcon` TRUE for the large one, FALSE for the small one.
    // The window does not own them: the caller keeps each icon alive while
    // it is set. `SetIcon` answers the icon set before (null for none);
    // null clears the slot. In wndlook.cpp.
    HICON SetIcon(HICON icon, BOOL bigIcon);
    HICON GetIcon(BOOL bigIcon) const;
    // The control id of the window in its dialog (0 when it has none).
    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int id);
    // The extended style: WS_EX_ bits (wndhelp.cpp). `ModifyStyleEx` clears
    // those of `remove` and sets those of `add`, a shown window staying
    // shown; TRUE when the style changed. WS_EX_TOPMOST is a top-level
    // window's, set and cleared by `SetWindowPos` alone.
    DWORD GetExStyle() const;
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    // Sends WM_DESTROY to the window and then to every window inside it,
    // while all of them still exist, and deletes the widget (and so the
    // handle); TRUE when there was one. A widget that the toolkit deletes
    // later (a window closed with delete-on-close) sends the same messages
    // before it goes; only a widget deleted outright skips them.
    BOOL DestroyWindow();
    // Gives this window a plain widget of its own at `rect` (in the parent's
    // client pixels): a child of `parent` with WS_CHILD, else a top-level
    // window (without a frame with WS_POPUP), shown with WS_VISIBLE. A child
    // gets control id `id`. `className` is accepted for the callers' sake
    // and may be null; a class of the window-class registry (ui/wndclass.h)
    // makes windows of its own and is refused. FALSE when this window already
    // has a widget or a child has no parent window.
    BOOL Create(const char* className, const char* windowName, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // Takes over the window `window` of another object, with its widget and
    // handle: its messages come to this object's map and `DefWindowProc`
    // from now on, and the other object is left without a window. FALSE when
    // this object has a window, or `window` is none or this object's.
    BOOL SubclassWindow(HWND window);

    // Services of top-level windows (wndshell.cpp).
    //
    // The top-level window of the layer whose title is `windowName`, or
    // null; `className` is accepted for the callers' sake and may be null.
    static CWnd* FindWindow(const char* className, const char* windowName);
    // Brings the window (a top-level one) to the front and activates it.
    BOOL SetForegroundWindow();
    // With `accept`, local files dropped on the window come to it as
    // WM_DROPFILES (wParam: the HDROP of platform/dropfiles.h, which the
    // handler finishes with DragFinish; without a handler the layer does).
    void DragAcceptFiles(BOOL accept = TRUE);
    // Destroys the window once the events posted before are handled, so
    // that a handler of the window's own message may call it; until then
    // the close box of the window closes it without WM_CLOSE.
    BOOL DestroyWindowLater();

    // Geometry. The client area at (0, 0); the whole window on the screen.
    void GetClientRect(CRect* rect) const;
    void GetWindowRect(CRect* rect) const;
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    // Moves the window to `rect` (the parent's client coordinates for a child,
    // the screen for a top-level window).
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    // Moves and sizes the window and places it among its siblings: after
    // `insertAfter` (below it), on top for null or `&wndTop`, at the bottom
    // for `&wndBottom`, topmost or not for `&wndTopMost` and `&wndNoTopMost`;
    // the SWP_ flags leave out parts or show or hide it. A window of a fixed
    // size (a dialog) keeps the new size fixed.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Centres the window over `alternateOwner`, else over its parent (the
    // top-level window of either), else in the work area of its monitor
    // (ui/monitor.h); a child window centres in its parent's client area.
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // Painting: marks the client area (or `rect` of it, null the whole) to
    // be painted; `UpdateWindow` paints what is marked at once. `SetRedraw`
    // stops and resumes the window's painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
    void UpdateWindow();
    void SetRedraw(BOOL redraw = TRUE);
    // Marks the whole window (or `rect` of its client area) to be painted
    // and, with RDW_UPDATENOW, paints it before returning. Regions are not
    // supported: `region` must be null.
    BOOL RedrawWindow(
        const CRect* rect = nullptr, CRgn* region = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    // The window's siblings in z-order (GW_ relations): the windows of the
    // same parent widget, the topmost first; null when there is none.
    CWnd* GetWindow(UINT command) const;
    // The show state and normal position of the window; SetWindowPlacement
    // restores the window, moves it to `rcNormalPosition` and applies
    // `showCmd`. FALSE for a window without a widget.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);

    // The scroll bars of a scrolling window (SB_HORZ, SB_VERT), as Windows
    // has them (see SCROLLINFO). FALSE, and positions of 0, for a window
    // without scroll bars.
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL);
    int GetScrollPos(int bar) const;
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    // Moves the bar's thumb (clamped to its range) and returns the old
    // position; the window scrolls with it.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);

    // Timers: WM_TIMER with `id` every `elapse` milliseconds until
    // `KillTimer`, or `proc` called instead. Setting an id again restarts it.
    // The id, or 0 for a window without a widget.
    UINT SetTimer(UINT id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT id);

    // The mouse capture: every mouse event goes to this window until
    // `ReleaseCapture`. `SetCapture` returns the window that had it.
    CWnd* SetCapture();
    static BOOL ReleaseCapture();
    static CWnd* GetCapture();

    // The keyboard focus: `SetFocus` returns the window that had it; the
    // window that has it is the window of the focus widget. An MDI frame
    // given the focus hands it on to its active child, a child to the
    // window inside it.
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Runs command `LOWORD(wParam)` on this window's route when its update
    // state allows it (a command nobody handles is disabled and does
    // nothing). A control's notification (lParam the control's handle) goes
    // to the map's entries for its code. TRUE when a handler ran.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A notification from a control: TRUE with `*result` when an ON_NOTIFY
    // entry of the map took it.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Inside a handler of an input message: lets the widget handle the
    // event as well, and runs DefWindowProc with the message.
    LRESULT Default();
    // Runs after the widget is gone.
    virtual void PostNcDestroy() {}
    // The handler that ON_WM_DESTROY names: WM_DESTROY comes while the
    // window and its child windows still exist, first to the window going,
    // then to each of its child windows (see `DestroyWindow`).
    void OnDestroy();
    // The handlers that ON_WM_PAINT and ON_WM_ERASEBKGND name when a class
    // has none of its own: painting nothing, and filling the background.
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    // The handlers of the input messages: each hands the message to
    // `Default`, so that a handler of a derived class may end with them.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT id);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnSize(UINT kind, int cx, int cy);
    void OnContextMenu(CWnd* window, CPoint screen);
    BOOL OnHelpInfo(HELPINFO* info);

private:
    friend class TWndBridge;
    // Runs the map's entry of a message other than WM_COMMAND and WM_NOTIFY
    // with its cracked arguments: TRUE with `*result` when there is one.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // `destroyTold`: WM_DESTROY has been sent already.
    void WidgetDestroyed(bool destroyTold);
    void Forget();

    TWndBridge* bridge = nullptr;
    // What `GetFont` answers.
    mutable CFont shownFont;
    // The large and the small icon set with `SetIcon`.
    HICON icons[2] = {nullptr, nullptr};
};

#define ON_WM_MOUSE_MESSAGE(message, memberFxn)                                                                        \
    {message, 0, 0, 0, AfxSig_vwp, {.vwp = static_cast<void (CCmdTarget::*)(UINT, CPoint)>(&ThisClass::memberFxn)}},
#define ON_WM_LBUTTONDOWN() ON_WM_MOUSE_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ON_WM_MOUSE_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ON_WM_MOUSE_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ON_WM_MOUSE_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ON_WM_MOUSE_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() ON_WM_MOUSE_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_KEY_MESSAGE(message, memberFxn)                                                                          \
    {message, 0, 0, 0, AfxSig_vwww,                                                                                    \
        {.vwww = static_cast<void (CCmdTarget::*)(UINT, UINT, UINT)>(&ThisClass::memberFxn)}},
#define ON_WM_KEYDOWN() ON_WM_KEY_MESSAGE(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ON_WM_KEY_MESSAGE(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ON_WM_KEY_MESSAGE(WM_CHAR, OnChar)
#define ON_WM_TIMER()                                                                                                  \
    {WM_TIMER, 0, 0, 0, AfxSig_vw, {.vw = static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::OnTimer)}},
#define ON_WM_SETFOCUS()                                                                                               \
    {WM_SETFOCUS, 0, 0, 0, AfxSig_vW, {.vW = static_cast<void (CCmdTarget::*)(CWnd*)>(&ThisClass::OnSetFocus)}},
#define ON_WM_KILLFOCUS()                                                                                              \
    {WM_KILLFOCUS, 0, 0, 0, AfxSig_vW, {.vW = static_cast<void (CCmdTarget::*)(CWnd*)>(&ThisClass::OnKillFocus)}},
#define ON_WM_SIZE()                                                                                                   \
    {WM_SIZE, 0, 0, 0, AfxSig_vwii, {.vwii = static_cast<void (CCmdTarget::*)(UINT, int, int)>(&ThisClass::OnSize)}},
#define ON_WM_DESTROY()                                                                                                \
    {WM_DESTROY, 0, 0, 0, AfxSig_vv, {.vv = static_cast<void (CCmdTarget::*)()>(&ThisClass::OnDestroy)}},
#define ON_WM_CONTEXTMENU()                                                                                            \
    {WM_CONTEXTMENU, 0, 0, 0, AfxSig_vWp,                                                                              \
        {.vWp = static_cast<void (CCmdTarget::*)(CWnd*, CPoint)>(&ThisClass::OnContextMenu)}},
#define ON_WM_HELPINFO()                                                                                               \
    {WM_HELP, 0, 0, 0, AfxSig_bHELPINFO,                                                                               \
        {.bHELPINFO = static_cast<BOOL (CCmdTarget::*)(HELPINFO*)>(&ThisClass::OnHelpInfo)}},
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    {WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vNMHDRpl,                 \
        {.vNMHDRpl = static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                                   \
    {WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vwNMHDRpl,            \
        {.vwNMHDRpl = static_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},
