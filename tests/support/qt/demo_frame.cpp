/*
 * Builds the whole demo in the constructor, one step after another, and returns at the first step
 * that fails, so that ready is set only when all have passed. The library becomes the resource
 * module before anything is loaded by id, and the destructor puts the previous module back.
 */
#include "support/qt/demo_frame.h"

#include <string>

#include <QMainWindow>
#include <QPlainTextEdit>

#include "ui/qt/frameqt.h"
#include "ui/qt/wndqt.h"

BEGIN_MESSAGE_MAP(TDemoFrame, CMDIFrameWnd)
ON_COMMAND(ID_FILE_NEW_CLASS, OnNewClass)
ON_COMMAND(ID_FILE_OPEN_CLASS, OnOpenClass)
ON_COMMAND(ID_FILE_SAVE_CLASS, OnSave)
ON_COMMAND(ID_CLASS_INFORMATION, OnClassInfo)
ON_UPDATE_COMMAND_UI(ID_CLASS_INFORMATION, OnUpdateClassInfo)
ON_UPDATE_COMMAND_UI(kPositionPane, OnUpdatePosition)
END_MESSAGE_MAP()

TDemoFrame::TDemoFrame()
{
    assets = platform::LoadLibrary((std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so").c_str());
    if (assets == nullptr)
        return;
    previous = platform::SetResourceModule(assets);
    if (!Create("Zorvane Class Composer") || !LoadMenu(IDM_COMPOSER_TEXT) || !LoadAccelTable(IDA_COMPOSER_TEXT))
        return;
    for (UINT i = 0; i < 6; ++i) {
        // The tool bars' ids follow one another, so the index added to the first id picks each
        // bar.
        if (!toolBars[i].Create(this) || !toolBars[i].LoadToolBar(IDT_COMPOSER_STANDARD + i))
            return;
        // The break after the third bar puts the other three on a second row.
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
    // Runs the update handlers once by hand, so the position text and the check mark are there
    // without waiting for idle time.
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
