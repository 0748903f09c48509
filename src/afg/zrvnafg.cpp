// The Auxiliary File Generator program (application id 2): its one window is
// the wizard, which the program runs at start and ends with. While the
// wizard is open the program listens on the channel of its id, so the
// suite's other programs find it.
#include "afg/afgwizard.h"
#include "appframe/app/appmodule.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "ui/winapp.h"

namespace {

// The program's own strings: its name, which the wizard shows as its title.
const TResStringEntry kStrings[] = {
    {AFX_IDS_APP_TITLE, "Auxiliary File Generator"},
    {0, nullptr},
};

class TAFGApp : public TZorvaneApp {
public:
    TAFGApp()
    {
        appId = ZRVNAPP_AFG;
        m_pszAppName = kStrings[0].text;
    }

    // Runs the wizard; the program ends with it.
    int CreateMainWindow() override
    {
        TAFGWizard wizard(nullptr, GetSystem());
        wizard.DoModal();
        return 0;
    }
};

TAFGApp theApp;

}  // namespace

ZRVN_STRING_TABLE(kStrings)

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
