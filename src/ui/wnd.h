// Windows: `CWnd` is a command target with a Qt widget, registered in the
// window registry of platform/window.h so that the headless layers reach it
// by handle (SendMessage, PostMessage, EnableWindow, the notifier).
//
// A derived class makes its widget and hands it over with `Attach`; from then
// on the window owns the widget and deletes it with itself. When Qt deletes
// the widget first (its parent went, or it closed with delete-on-close), the
// window forgets its handle and `PostNcDestroy` runs, where frames delete
// themselves.
//
// Messages: `SendMessage` runs `WindowProc` at once and returns its result;
// `PostMessage` queues an event on the widget, delivered in posting order by
// the event loop (and by the kernel's PeekMessageLoop, which pumps it).
// `WindowProc` hands WM_COMMAND to `OnCommand` and other messages to the
// ON_MESSAGE entries of the message map, then to `DefWindowProc`.
//
// Painting: `Create` gives a window a plain widget that the window paints
// itself. A window whose map has ON_WM_PAINT gets WM_PAINT (through
// `WindowProc`) whenever Qt paints its widget, and draws with a `CPaintDC`
// (ui/dc.h); `CWnd::OnEraseBkgnd` fills the background with the window
// colour. `Create`, `OnPaint` and `OnEraseBkgnd` are in wndpaint.cpp.
//
// The window text goes through messages, as in Windows: `SetWindowText` sends
// WM_SETTEXT and `GetWindowText` WM_GETTEXTLENGTH and WM_GETTEXT, which a
// control answers with its own text (an edit's contents, a button's caption)
// and any other window with its title.
#pragma once

#include <cstdint>
#include <string>

#include <QPointer>
#include <QWidget>

#include "ui/cmdtarget.h"
#include "ui/geometry.h"
#include "ui/winstyles.h"

class CDC;
class CFrameWnd;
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
    WM_CONTEXTMENU = 0x007B,
};

class CWnd : public CCmdTarget, public TWindowTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // The handle in the window registry; null before `Attach` and after the
    // widget is gone.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    QWidget* GetWidget() const { return widget; }

    // The window of a handle, or null.
    static CWnd* FromHandle(HWND window);
    // The window of `widget` or of its nearest ancestor that has one.
    static CWnd* FromWidget(const QWidget* widget);

    CWnd* GetParent() const;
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
    void SetWindowText(const char* text);
    std::string GetWindowText() const;
    void SetFocus();
    // Deletes the widget (and so the handle); TRUE when there was one.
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

    // Runs command `LOWORD(wParam)` on this window's route when its update
    // state allows it (a command nobody handles is disabled and does
    // nothing). A control's notification (lParam the control's handle) goes
    // to the map's entries for its code. TRUE when a handler ran.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

protected:
    // Makes `widget` this window's and registers it below `parent` (null:
    // top-level). A window attaches once.
    void Attach(QWidget* widget, CWnd* parent);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs after the widget is gone.
    virtual void PostNcDestroy() {}
    // The handlers that ON_WM_PAINT and ON_WM_ERASEBKGND name when a class
    // has none of its own: painting nothing, and filling the background.
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

private:
    friend class TWndBridge;
    void WidgetDestroyed();
    void Forget();

    QPointer<QWidget> widget;
    TWndBridge* bridge = nullptr;
};
