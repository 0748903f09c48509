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
// The toolkit's bars, buttons and panes are reached by the layer's own
// libraries through ui/qt/controlbarsqt.h.
#pragma once

#include <string>
#include <vector>

#include "platform/resmodule.h"
#include "ui/wnd.h"

class CFrameWnd;
class QLabel;

class CControlBar : public CWnd {
public:
    ~CControlBar() override;
    // Updates the bar's items on the route of `target`.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

protected:
    // Registers the bar, whose window is made, with `frame`.
    void AddToFrame(CFrameWnd* frame);

private:
    CFrameWnd* frame = nullptr;
    HWND frameHandle = nullptr;  // names no window once the frame's is gone
};

class CToolBar : public CControlBar {
public:
    // Makes an empty tool bar along the top of `frame`.
    BOOL Create(CFrameWnd* frame);
    // Fills the bar from tool bar `id` of `module` (null: the current
    // resource module); FALSE when there is no such tool bar.
    BOOL LoadToolBar(UINT id, HINSTANCE module = nullptr);

    // Items, separators included.
    int GetCount() const;
    UINT GetItemID(int index) const;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    std::vector<UINT> items;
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
    // Makes the status bar of `frame`.
    BOOL Create(CFrameWnd* frame);
    // One pane per id: ID_SEPARATOR (0) is the message pane, which stretches
    // and shows the idle text "Ready" (string AFX_IDS_IDLEMESSAGE) or the
    // prompt of the command under the mouse; any other pane shows the string
    // of its id until its update handler sets another text.
    BOOL SetIndicators(const UINT* ids, int count);

    int GetCount() const { return static_cast<int>(panes.size()); }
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
    friend QLabel* AfxStatusPaneOf(const CStatusBar* bar, int index);
    struct TPane {
        UINT id;
        QLabel* label;
    };
    std::vector<TPane> panes;
};
