// The fleet intake program ZrvnFI (application id 4): its frame holds one
// project of header and source files (`intake/fimainframe.h`). Paths on the
// command line and those sent over the channel are processed as dropped
// files; the editor kit's keys reach its windows through the mix-in. At
// start the newest recent project opens again.
#include <memory>

#include "appframe/app/appmodule.h"
#include "appframe/frame/cwframe.h"
#include "appframe/frame/recentfiles.h"
#include "intake/fimainframe.h"
#include "kernel/uiimages.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "ui/winapp.h"

namespace {

const TResStringEntry kStrings[] = {
    {AFX_IDS_APP_TITLE, "Zorvane Fleet Intake"},
    {0, nullptr},
};

// The recent projects of the File menu. The class foundry keeps its
// projects under the same section of the user profile, so the intake keeps
// its own in the program's profile file: else its start would reopen the
// foundry's newest project and write the intake's sections into it.
constexpr int kRecentProjects = 9;
constexpr int kRecentDisplayLength = 30;
constexpr const char* kRecentProfile = "ZrvnFI.ini";

class TFIApp : public TZorvaneApp, public TCwAppMixIn {
public:
    TFIApp()
    {
        appId = ZRVNAPP_INTAKE;
        // A second start hands its command line to the running copy.
        forwardCmdLine = 1;
        fileArgumentsArePaths = 1;
        loadBuildTags = 1;
        m_pszAppName = kStrings[0].text;
        SetSplashBitmap2(IDB_SPLASH_INTAKE, IDB_SPLASH_INTAKE_COLOURS);
    }

    // The recent projects are read before the frame is made: the frame opens
    // the newest one once it exists. The frame then takes its stored place.
    int CreateMainWindow() override
    {
        InstallRecentFileList(std::make_unique<TRecentFileList>(
            "Recent Project Files", "Project%d", kRecentProjects, kRecentDisplayLength, kRecentProfile));
        frame = new TFIMainFrame(this);
        return frame->StartAsMainWindow();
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
    theApp.RegisterUserAtStart();
    return AfxWinMain(argc, argv);
}
