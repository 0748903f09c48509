#include "support/qt/demo_frame.h"

#include <string>

#include <QMainWindow>
#include <QPlainTextEdit>

#include "ui/qt/frameqt.h"
#include "ui/qt/wndqt.h"

BEGIN_MESSAGE_MAP(TDemoFrame, CMDIFrameWnd)
ON_COMMAND(8960, OnNewClass)
ON_COMMAND(8961, OnOpenClass)
ON_COMMAND(8962, OnSave)
ON_COMMAND(8262, OnClassInfo)
ON_UPDATE_COMMAND_UI(8262, OnUpdateClassInfo)
ON_UPDATE_COMMAND_UI(kPositionPane, OnUpdatePosition)
END_MESSAGE_MAP()

TDemoFrame::TDemoFrame()
{
    assets = platform::LoadLibrary((std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so").c_str());
    if (assets == nullptr)
        return;
    previous = platform::SetResourceModule(assets);
    if (!Create("Zorvane Class Composer") || !LoadMenu(107) || !LoadAccelTable(32))
        return;
    for (UINT i = 0; i < 6; ++i) {
        if (!toolBars[i].Create(this) || !toolBars[i].LoadToolBar(200 + i))
            return;
        if (i == 2)
            AfxMainWindowOf(this)->addToolBarBreak();
    }
    const UINT panes[] = {ID_SEPARATOR, kPositionPane};
    if (!statusBar.Create(this) || !statusBar.SetIndicators(panes, 2))
        return;
    AfxWidgetOf(this)->resize(1000, 700);
    ShowWindow(SW_SHOW);
    for (const char* title : {"TShape - Header", "TShape - Source", "TShape - Notes"}) {
        auto* text = new QPlainTextEdit(QString("// %1\nclass TShape {\npublic:\n    TShape();\n};\n").arg(title));
        auto* child = new CMDIChildWnd;
        if (!AfxCreateMDIChild(child, title, this, text))
            return;
    }
    MDITileTall();
    OnIdleUpdateCmdUI();
    ready = true;
}

TDemoFrame::~TDemoFrame()
{
    if (assets != nullptr) {
        platform::SetResourceModule(previous);
        // The library stays loaded: the widgets still show its texts and images
        // until the frame's window is gone.
    }
}
