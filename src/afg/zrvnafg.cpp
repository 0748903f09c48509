// The Auxiliary File Generator program (application id 2): its one window is
// the wizard, which the program runs at start and ends with. While the
// wizard is open the program listens on the channel of its id, so the
// suite's other programs find it.
#include "afg/afgwizard.h"
#include "appframe/app/appmodule.h"
#include "ui/winapp.h"

namespace {

class TAFGApp : public TZorvaneApp {
public:
    TAFGApp()
    {
        appId = ZRVNAPP_AFG;
        m_pszAppName = "Auxiliary File Generator";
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

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
