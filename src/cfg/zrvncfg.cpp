// The repository configuration program (application id 3): its one window is
// the configuration dialog, which the program runs at start and ends with.
// The command line is ignored.
#include "appframe/app/appmodule.h"
#include "cfg/dbconfigdlg.h"
#include "ui/winapp.h"

namespace {

class TDbConfigApp : public TZorvaneApp {
public:
    TDbConfigApp()
    {
        appId = ZRVNAPP_CONFIG;
        m_pszAppName = "Zorvane Database Configuration Utility";
    }

    // Runs the dialog as the main window; answering 0 ends the program.
    int CreateMainWindow() override
    {
        TDbConfigDialog dialog(nullptr, GetSystem());
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
        return 0;
    }
};

TDbConfigApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    theApp.RegisterUserAtStart();
    return AfxWinMain(argc, argv);
}
