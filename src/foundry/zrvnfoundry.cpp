// The class foundry program (application id 1): an MDI program whose
// windows are projects. A second start hands its command line to the running
// copy, which opens the projects it names. A new user's first start makes the
// standard repository.
#include <memory>

#include "appframe/app/appmodule.h"
#include "appframe/frame/recentfiles.h"
#include "foundry/foundryframe.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "ui/winapp.h"

namespace {

// The program's own strings: its name.
const TResStringEntry kStrings[] = {
    {AFX_IDS_APP_TITLE, "Zorvane Class Foundry"},
    {0, nullptr},
};

// The splash bitmaps after the system has started (user-interface library).
constexpr int kSplashStarted = 812;
constexpr int kSplashStartedManyColours = 813;

class TFoundryApp : public TZorvaneApp {
public:
    TFoundryApp()
    {
        appId = ZRVNAPP_FOUNDRY;
        forwardCmdLine = 1;
        fileArgumentsArePaths = 1;
        loadBuildTags = 1;
        // A new user's first start finds the standard repository, as in the
        // class composer.
        startFlags |= StartRepository;
        m_pszAppName = kStrings[0].text;
        SetSplashBitmap2(kSplashStarted, kSplashStartedManyColours);
    }

    int CreateMainWindow() override
    {
        InstallRecentFileList(CreateRecentProjectList());
        frame = new TFoundryFrame(this);
        return frame->StartAsMainWindow();
    }

    // A file argument of the command line, or of one a second start sent.
    int Open(const char* name) override { return frame != nullptr ? frame->ProcessDropFile(name) : 0; }

private:
    TFoundryFrame* frame = nullptr;
};

TFoundryApp theApp;

}  // namespace

ZRVN_STRING_TABLE(kStrings)

int main(int argc, char** argv)
{
    theApp.RegisterUserAtStart();
    return AfxWinMain(argc, argv);
}
