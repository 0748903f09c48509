// A demo of the class composer's frame for people to look at: menu
// IDM_COMPOSER_TEXT, the six tool bars IDT_COMPOSER_STANDARD to
// IDT_COMPOSER_TEXTTOOLS, a status bar and three tiled text windows, all from
// libuiassets.so. The screenshot test renders it offscreen; the program
// ui_demo shows it for scripts/screenshot.sh.
#pragma once

#include "platform/resmodule.h"
#include "ui/controlbars.h"
#include "ui/frame.h"

class TDemoFrame : public CMDIFrameWnd {
public:
    // Loads the library, builds the frame and shows it; `Ready` says whether
    // all of it could be made.
    TDemoFrame();
    ~TDemoFrame() override;
    bool Ready() const { return ready; }

    CToolBar toolBars[6];
    CStatusBar statusBar;

private:
    void OnNewClass() {}
    void OnOpenClass() {}
    void OnSave() {}
    void OnClassInfo() {}
    void OnUpdateClassInfo(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdatePosition(CCmdUI* ui)
    {
        ui->Enable();
        ui->SetText("Ln 1, Col 1");
    }
    // The status pane of the cursor position; its update handler sets it.
    static constexpr UINT kPositionPane = 59136;
    DECLARE_MESSAGE_MAP()

    HINSTANCE assets = nullptr;
    HINSTANCE previous = nullptr;
    bool ready = false;
};
