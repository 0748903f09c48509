// Control bars of a frame: tool bars and the status bar.
//
// Both register with their frame when they are created; at idle the frame
// runs the update handler of every button and pane on its command route
// (`OnUpdateCmdUI`), so a button shows whether its command is enabled and
// checked, and a pane shows its text. A button sends its command to the
// frame, which runs it only when its update state allows it.
//
// `CToolBar::LoadToolBar(id)` takes the tool bar `id` of the resource module:
// its buttons' commands, and their images in order from the bitmap of the
// same id (one image per button, separators take none; the colour of the
// strip's first pixel is the background and shows the bar's own). A button's
// tool tip and status-bar prompt are its command's string (prompt, line
// break, tool tip); the bar's name is the string of its id.
//
// A tool bar docks on any side of its frame (`CFrameWnd::DockControlBar`);
// its bar style names the side it lies on. The styles and the docking are in
// dockbars.cpp.
//
// The toolkit's bars, buttons and panes are reached by the layer's own
// libraries through the Qt side of the bars, controlbarsqt.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/resmodule.h"
#include "ui/wnd.h"

class CFrameWnd;

// The dock bars of a frame, by side (`CFrameWnd::DockControlBar`).
enum : unsigned {
    AFX_IDW_DOCKBAR_TOP = 0xE81B,
    AFX_IDW_DOCKBAR_LEFT = 0xE81C,
    AFX_IDW_DOCKBAR_RIGHT = 0xE81D,
    AFX_IDW_DOCKBAR_BOTTOM = 0xE81E,
};

// The styles of a control bar (`SetBarStyle`, `EnableDocking`): the sides it
// lies or may dock on, and whether its buttons show tool tips.
enum : DWORD {
    CBRS_TOOLTIPS = 0x0010,
    CBRS_FLYBY = 0x0020,
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
};

// The style of a tool bar's buttons (`CToolBar::CreateEx`): flat buttons
// show their border only under the mouse.
enum : DWORD {
    TBSTYLE_FLAT = 0x0800,
};

class CControlBar : public CWnd {
public:
    ~CControlBar() override;
    // Updates the bar's items on the route of `target`.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

    // The bar's CBRS_ styles; the CBRS_ALIGN_ part names the side of the
    // frame the bar is docked on now. A bar starts with CBRS_ALIGN_TOP and
    // CBRS_TOOLTIPS; without CBRS_TOOLTIPS its buttons show no tool tips.
    DWORD GetBarStyle();
    void SetBarStyle(DWORD style);
    // The sides (CBRS_ALIGN_ bits) the user may dock the bar on; 0: none.
    void EnableDocking(DWORD style);

protected:
    // Registers the bar, whose window is made, with `frame`.
    void AddToFrame(CFrameWnd* frame);

private:
    CFrameWnd* frame = nullptr;
    HWND frameHandle = nullptr;  // names no window once the frame's is gone
    DWORD barStyle = CBRS_ALIGN_TOP | CBRS_TOOLTIPS;
};

class CToolBar : public CControlBar {
public:
    // Makes an empty tool bar along the top of `frame`, with flat buttons
    // that show tool tips.
    BOOL Create(CFrameWnd* frame);
    // The same with the buttons' style `ctrlStyle` (TBSTYLE_FLAT or 0) and
    // the bar's CBRS_ styles `style` (WS_ bits are accepted and ignored).
    BOOL CreateEx(
        CFrameWnd* frame, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP);
    // Fills the bar from tool bar `id` of `module` (null: the current
    // resource module); FALSE when there is no such tool bar. The frame
    // saves and restores the bar's place under the name "ToolBar<id>".
    BOOL LoadToolBar(UINT id, HINSTANCE module = nullptr);

    // Items, separators included.
    int GetCount() const;
    UINT GetItemID(int index) const;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    std::vector<UINT> items;
    DWORD buttonStyle = TBSTYLE_FLAT;
};

// A row of buttons inside a window (a dialog's), not docked to a frame:
// `LoadButtons` takes the commands and images of tool bar `id` of the
// resource module as `CToolBar::LoadToolBar` does, each button checkable
// with the others (one checked at a time) and sending WM_COMMAND with its
// command to the parent. Tool tips are the commands' tips.
class CToolBarCtrl : public CWnd {
public:
    // Makes the empty row in `rect` of `parent` (its client coordinates).
    BOOL Create(const CRect& rect, CWnd* parent, UINT id);
    BOOL LoadButtons(UINT toolBarId, HINSTANCE module = nullptr);
    // Sizes the row to its buttons.
    void AutoSize();

    int GetButtonCount() const { return static_cast<int>(commands.size()); }
    UINT GetCommand(int index) const;
    BOOL CheckButton(UINT command, BOOL check = TRUE);
    BOOL IsButtonChecked(UINT command) const;
    // Clicks the button of `command` as the user would.
    BOOL PressButton(UINT command);

private:
    std::vector<UINT> commands;
};

// The styles of a status-bar pane (`CStatusBar::SetPaneInfo`).
enum : UINT {
    SBPS_NORMAL = 0x0000,
    SBPS_DISABLED = 0x04000000,
};

class CStatusBar : public CControlBar {
public:
    CStatusBar();
    ~CStatusBar() override;

    // Makes the status bar of `frame`.
    BOOL Create(CFrameWnd* frame);
    // One pane per id: ID_SEPARATOR (0) is the message pane, which stretches
    // and shows the idle text "Ready" (string AFX_IDS_IDLEMESSAGE) or the
    // prompt of the command under the mouse; any other pane shows the string
    // of its id until its update handler sets another text.
    BOOL SetIndicators(const UINT* ids, int count);

    int GetCount() const;
    UINT GetItemID(int index) const;
    BOOL SetPaneText(int index, const char* text);
    std::string GetPaneText(int index) const;
    // The index of the pane of `id`, or -1 (statuspanes.cpp).
    int CommandToIndex(UINT id) const;
    // Pane `index`'s id, style (SBPS_DISABLED while the pane is disabled)
    // and width in pixels; `SetPaneInfo` keeps the pane's id, applies the
    // style and, with a width above 0, fixes the pane at that width.
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    // The extent of `text` in the font of pane `index`; (0, 0) for no pane.
    CSize GetPaneTextExtent(int index, const char* text) const;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    friend class TStatusBarBridge;
    // The panes, with the toolkit's labels (controlbars.cpp).
    struct TStatusBarData;
    std::unique_ptr<TStatusBarData> data;
};
