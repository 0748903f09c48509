// A stand-in for the class composer (application id 0), which the tests of
// the class foundry start as a real process: it tells every command string
// it receives on its standard output, one line each ("received <text>"),
// after "ready" once it listens, and ends with "[Quit]".
#include <string>

#include "appframe/app/appmodule.h"
#include "support/qt/helper_program.h"
#include "ui/winapp.h"

namespace {

using helperprogram::Say;

class TStandInApp : public TZorvaneApp {
public:
    TStandInApp()
    {
        appId = ZRVNAPP_COMPOSER;
        m_pszAppName = "Composer Stand-in";
    }

    int CreateMainWindow() override
    {
        Say("ready");
        return 1;
    }

    int OnDDECommand(char* text) override
    {
        const std::string received = text != nullptr ? text : "";
        Say("received " + received);
        if (received == "[Quit]")
            AfxPostQuitMessage(0);
        return 1;
    }
};

TStandInApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return helperprogram::Run(argc, argv);
}
