// Frame windows: the main window of a program (`CFrameWnd`, a QMainWindow),
// the MDI frame (`CMDIFrameWnd`, with a QMdiArea for its children) and its
// document windows (`CMDIChildWnd`, each a QMdiSubWindow).
//
// Command routing: a command from a menu, a tool-bar button or an
// accelerator goes to the frame's `OnCommand`, which asks the route for the
// command's update state first (a command nobody handles is disabled and
// does nothing) and then offers the command to, in order, the window that
// has the focus (the nearest window above the focus widget other than the
// frame and its active child), the active MDI child, the frame itself and
// the application. The first handler wins.
//
// Application messages: a top-level frame gets WM_ACTIVATEAPP (wParam TRUE)
// when the program becomes the active one and (FALSE) when it stops being it,
// and WM_QUERYENDSESSION when the session manager asks whether the session
// may end: an answer of 0 from its handler cancels the end (a frame without
// a handler does not stand in the way).
//
// Activation of MDI children: when another child becomes the active one, the
// child that was active gets WM_MDIACTIVATE, then the new one (see
// ui/winmessages.h); the program's window losing the activation changes
// nothing.
//
// Accelerators: a frame has an accelerator table (`LoadAccelTable`), and so
// may each MDI child; a key pressed anywhere in the frame is looked up in the
// active child's table, then in the frame's, and a match becomes the
// command (source 1) before the focus widget sees the key.
//
// Frames are made with new and delete themselves when their window is
// destroyed. The toolkit's windows of a frame (its main window, MDI area,
// sub-windows) are reached by the layer's own libraries through
// ui/qt/frameqt.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/restables.h"
#include "platform/uiids.h"
#include "ui/menu.h"
#include "ui/wnd.h"

class CControlBar;
class CMDIChildWnd;

// The command of an accelerator table for a key, or 0. `virtualKey` is a
// virtual key code (0 for a key without one), `character` the character it
// typed (0 for none).
UINT FindAccelerator(const TResAccelTable* table, UINT virtualKey, char character, bool ctrl, bool shift, bool alt);

class CFrameWnd : public CWnd {
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Makes the frame's window with `title`; `parent` for a frame inside
    // another window.
    BOOL Create(const char* title, CWnd* parent = nullptr);
    // Loads menu `id` as the frame's menu bar (the frame owns it). The old
    // bar's items stay until the running event loop is next served, so a
    // command of the old bar may load another.
    BOOL LoadMenu(UINT id, HINSTANCE module = nullptr);
    CMenu* GetMenu() const { return menu.get(); }
    // Loads accelerator table `id` of the resource module.
    BOOL LoadAccelTable(UINT id, HINSTANCE module = nullptr);
    // The table that keys are looked up in; a frame may answer none for a
    // while (null), so that the focus widget gets every key.
    virtual const TResAccelTable* GetAccelTable() const { return accelerators; }

    // The active MDI child, or null (always null for a frame without children).
    virtual CMDIChildWnd* MDIGetActive() const { return nullptr; }

    BOOL OnCmdMsg(UINT id, int code, void* extra) override;

    // Before pop-up `popup` (at `index` of its menu) of the menu opens:
    // updates its items on the route. `popup` lives for the call only.
    virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    // At idle: updates the tool bars and the status bar.
    void OnIdleUpdateCmdUI();
    // A key pressed in the frame (its virtual key, the character it typed,
    // the modifiers held): TRUE when an accelerator of the active child or
    // of the frame took it and ran its command.
    BOOL TranslateAccelerator(UINT virtualKey, char character, bool ctrl, bool shift, bool alt);
    // The command that `TranslateAccelerator` would run for the key, or 0.
    UINT AcceleratorCommand(UINT virtualKey, char character, bool ctrl, bool shift, bool alt) const;

    // The places of the frame's tool bars as text, and putting them back
    // from such a text (the frame keeps it where it likes); FALSE for a text
    // that is not one (framestate.cpp).
    std::string SaveBarState() const;
    BOOL LoadBarState(const char* state);

    // Docks tool bar `bar` of this frame on the side of `dockBarId`
    // (AFX_IDW_DOCKBAR_..., 0: the side it is on) and shows it: in front of
    // the bar of that side that holds the top-left corner of `rect` (screen
    // coordinates), else at the end of the side. The bar's code is in
    // dockbars.cpp.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const CRect* rect = nullptr);

    // Tool bars and status bars register themselves when they are created.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);

    // Disables commands that no target handles.
    BOOL m_bAutoMenuEnable = TRUE;

protected:
    // Makes the frame's window (with an MDI area inside for an MDI frame). A
    // frame of its own (no parent) opens at three quarters of its screen's
    // work area, centred, the process's later frames cascaded from there,
    // until the program places it.
    BOOL CreateFrame(const char* title, CWnd* parent, bool mdi);
    void PostNcDestroy() override;

private:
    CWnd* FocusTarget() const;

    std::unique_ptr<CMenu> menu;
    const TResAccelTable* accelerators = nullptr;
    std::vector<CControlBar*> controlBars;
};

class CMDIFrameWnd : public CFrameWnd {
public:
    BOOL Create(const char* title, CWnd* parent = nullptr);

    CMDIChildWnd* MDIGetActive() const override;
    void MDIActivate(CMDIChildWnd* child);
    // Activates the next visible child after the active one, in the order
    // they were made, going round; nothing when there is no other.
    void MDINext();
    // The children in the order they were made.
    std::vector<CMDIChildWnd*> GetChildren() const;

    // Window commands: cascade, tile tall (side by side), tile wide (one
    // above the other), arrange the minimised children along the bottom.
    void MDICascade();
    void MDITileTall();
    void MDITileWide();
    void MDIIconArrange();

    // Adds the window list to the Window pop-up before it opens.
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;

protected:
    void OnWindowCascade();
    void OnWindowTileTall();
    void OnWindowTileWide();
    void OnWindowArrange();
    void OnUpdateWindowCommand(CCmdUI* ui);
    void OnWindowActivate(UINT id);
    void OnUpdateWindowActivate(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateWindowList(CMenu* popup);
    void Tile(bool tall);
    std::vector<CMDIChildWnd*> VisibleChildren(bool minimised) const;
};

class CMDIChildWnd : public CFrameWnd {
public:
    // Makes the child window with `title` inside `frame`. Its client area is
    // the widget of `content`, a window made before (its view), or without
    // one an empty window. The child's window owns that widget from then
    // on: it goes with the child, and `content` hears of it as of any
    // widget deleted under it. FALSE when `content` has no widget.
    //
    // The close box of a child whose map has an ON_MESSAGE(WM_CLOSE, ...)
    // entry posts WM_CLOSE and leaves the closing to the handler; any other
    // child closes at once.
    BOOL Create(const char* title, CMDIFrameWnd* frame, CWnd* content = nullptr);

    CMDIFrameWnd* GetMDIFrame() const { return frame; }
    void MDIActivate();
    void MDIDestroy() { DestroyWindow(); }

    // A child offers a command to its own map only; the MDI frame routes.
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;

private:
    friend class TFrameBridge;
    CMDIFrameWnd* frame = nullptr;
};
