// The fleet intake program ZrvnFI (application id 4): its frame holds one
// project of header and source files (`intake/fimainframe.h`). Paths on the
// command line and those sent over the channel are processed as dropped
// files; the editor kit's keys reach its windows through the mix-in.
#include "appframe/app/appmodule.h"
#include "appframe/frame/cwframe.h"
#include "intake/fimainframe.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "ui/winapp.h"

namespace {

const TResStringEntry kStrings[] = {
    {AFX_IDS_APP_TITLE, "Zorvane Fleet Intake"},
    {0, nullptr},
};

class TFIApp : public TZorvaneApp, public TCwAppMixIn {
public:
    TFIApp()
    {
        appId = ZRVNAPP_INTAKE;
        m_pszAppName = kStrings[0].text;
    }

    int CreateMainWindow() override
    {
        frame = new TFIMainFrame(this);
        if (!frame->CreateFrame())
            return 0;
        m_pMainWnd = frame;
        SetCommandHandler(frame);
        // Paths on the command line open as dropped files do: a project, a
        // folder, a source file.
        if (!ProcessCmdLine(nullptr))
            return 0;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateTitle();
        return 1;
    }

    // A file argument of the command line, or of one a second start sent.
    int Open(const char* name) override { return frame != nullptr ? frame->ProcessDropFile(name) : 0; }

private:
    TFIMainFrame* frame = nullptr;
};

TFIApp theApp;

}  // namespace

ZRVN_STRING_TABLE(kStrings)

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
