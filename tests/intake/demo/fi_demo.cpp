// Shows the fleet intake frame with its Files window after an analysis, for
// a screenshot: a new project in a scratch folder gets the FLTK headers (or
// the folder named as the first argument) with their sub-folders, every file
// is analysed, and the program prints "ready" once the frame is exposed; it
// closes when its standard input reaches its end (scripts/screenshot.sh
// takes the picture in between).
//
// A second argument shows something else after the analysis: "classes" the
// Classes window beside the Files window, "capture-options" the Capture
// Options sheet on its Import page over the project p.zcp.
#include <unistd.h>

#include <cstdio>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include "appframe/app/appmodule.h"
#include "intake/ficlasseswindow.h"
#include "intake/fifileswindow.h"
#include "intake/fimainframe.h"
#include "intake/fioptions.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/scratch.h"
#include "support/qt/show_until_input_ends.h"
#include "support/qt/ui_assets.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/propsheet.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

class TDemoApp : public TZorvaneApp, public TCwAppMixIn {
public:
    TDemoApp()
    {
        appId = ZRVNAPP_INTAKE;
        m_pszAppName = "Zorvane Fleet Intake";
    }
    int CreateMainWindow() override { return 1; }
};

// Shows the Capture Options sheet on its Import page until the input ends,
// then cancels it.
void ShowCaptureOptions(TFIMainFrame* frame)
{
    TFIOptionsSheet sheet(frame, frame->GetSystem(), &frame->GetCaptureOptions(), TFIOptionsSheet::CapturePages, 0);
    const UINT first = sheet.GetPage(0)->GetTemplateId();
    AfxSetDialogHook(first, [&sheet](CDialog&) {
        for (int index = 0; index < sheet.GetPageCount(); ++index)
            if (sheet.GetPage(index)->GetTemplateId() == TFIOptionsSheet::ImportPage)
                sheet.SetActivePage(index);
        ShowUntilInputEnds(AfxWidgetOf(&sheet));
        sheet.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    AfxSetDialogHook(first, {});
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const std::string tree = argc > 1 ? argv[1] : "/usr/include/FL";
    const std::string shown = argc > 2 ? argv[2] : "";
    TSystemFixture sys("zrvn-fidemo");
    TUiAssetsModule assets;
    if (!sys.Ready() || !assets.Module()) {
        std::fprintf(stderr, "fi_demo: %s\n", sys.Why().c_str());
        return 1;
    }
    TDemoApp app;
    app.UseSystem(&sys.System());
    // The program's start-up sets its icon for every window; the demo
    // borrows a system and so does it here.
    AfxSetAppIcon(app.GetAppIcon());
    // The questions of the walk (sub-folders too) and the end of the
    // analysis are answered Yes and OK.
    SetMessageBoxScript([](const char*, const char*, UINT) { return IDYES; });
    auto* frame = new TFIMainFrame(&app);
    if (!frame->CreateFrame())
        return 1;
    app.m_pMainWnd = frame;
    AfxWidgetOf(frame)->resize(1000, 700);
    frame->ShowWindow(SW_SHOW);
    TScratchDir work("zrvn-fidemo-work");
    TCwdOverride here(work.Path());
    // A named project: a new one would ask for its name at the analysis's
    // first save.
    const std::string project = work.At("p.zcp");
    if (!frame->Open(project.c_str(), nullptr) || !frame->ProcessPath(tree.c_str()))
        return 1;
    TFIFilesWindow* files = frame->GetFilesWindow();
    // The analysis runs without its option sheet, which would wait for a user.
    frame->GetDesktopOptions().BypassCommandOptions = 1;
    files->SelectAll(1);
    files->Analyze();
    files->MDIActivate();
    if (shown == "classes") {
        // The Log window steps aside, so that the two lists share the frame.
        frame->ToggleWindow(TFIMainFrame::LogWindowType);
        frame->GetClassesWindow()->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT);
    } else {
        frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    }
    if (shown == "capture-options")
        ShowCaptureOptions(frame);
    else
        ShowUntilInputEnds(AfxWidgetOf(frame));
    frame->GetProject().MarkClean();
    delete AfxWidgetOf(frame);
    app.UseSystem(nullptr);
    return 0;
}
