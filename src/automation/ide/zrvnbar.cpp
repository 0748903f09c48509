// zrvnbar, the handler of the "zorvane:" URLs that the class pages of the web
// link (registered for x-scheme-handler/zorvane by its desktop entry, which
// runs "zrvnbar %u"):
//
//     zrvnbar 'zorvane:EditClass?cid=77'
//
// asks the running suite, through the StandardToolbox automation object, to
// open the class in the class composer (EditClass), or shows its class
// information (ClassInfo) or quick documentation (QuickDoc, shown in
// zrvnbar's own window: automation/ide/barview.h). A URL that
// automation/ide/barurl.h refuses is told on standard error and sends
// nothing; a class id of zero or below does nothing.
//
// A refused URL is repeated escaped (kernel/echotext.h): a page chooses the
// text, and it must not reach the terminal as control characters, nor at
// any length. Without a display EditClass runs all the same (its messages on
// standard error); ClassInfo and QuickDoc, which show a window, fail at once.
//
// Exit status: 0 when the request was made or there was nothing to do, 1
// when the automation object could not be made, the class could not be
// opened (both shown in a message box) or the request needs a display, 2 for
// a refused URL.
#include <iostream>

#include "automation/ide/barrequest.h"
#include "automation/ide/barview.h"
#include "kernel/docviewer.h"
#include "kernel/echotext.h"
#include "ui/winapp.h"

namespace {

enum { kExitDone = 0, kExitFailed = 1, kExitRefused = 2 };

class TBarApp : public CWinApp {
public:
    TBarApp() : CWinApp("zrvnbar") {}

    BOOL InitInstance() override
    {
        TBarRequest request;
        std::string error;
        if (m_arguments.size() != 1) {
            std::cerr << "zrvnbar: usage: zrvnbar 'zorvane:<EditClass|ClassInfo|QuickDoc>?cid=<class id>'\n";
            exitCode = kExitRefused;
        } else if (!BarReadUrl(m_arguments[0], request, error)) {
            std::cerr << "zrvnbar: refused \"" << SceEchoText(m_arguments[0]) << "\": " << error << "\n";
            exitCode = kExitRefused;
        } else if (AfxWindowsRefused() && request.cid != 0 && request.verb != TBarVerb::EditClass) {
            std::cerr << "zrvnbar: " << BarVerbName(request.verb)
                      << " shows a window and needs a display; neither DISPLAY nor WAYLAND_DISPLAY names one\n";
            exitCode = kExitFailed;
        } else {
            // The quick documentation opens in zrvnbar's own window.
            SetDocumentViewer(BarShowDocument);
            exitCode = BarRequest(request) ? kExitDone : kExitFailed;
        }
        return FALSE;
    }
    int ExitInstance() override { return exitCode; }

private:
    int exitCode = kExitRefused;
};

TBarApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    if (!AfxHasDisplay())
        AfxRunWithoutDisplay("zrvnbar");
    return AfxWinMain(argc, argv);
}
