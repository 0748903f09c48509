#include "appframe/frame/learningcenter.h"

#include "appframe/frame/userchoices.h"
#include "kernel/learninghelp.h"
#include "platform/window.h"
#include "ui/wnd.h"

namespace {

const char kRecordFile[] = "Zorvane.ini";
const char kWindowTitle[] = "Zorvane Learning Center";

// The desktop: the owner of the learning center's viewer, so that it does
// not close with any window of the program.
class TDesktopWindow : public TWindowTarget {
public:
    TDesktopWindow() : handle(platform::RegisterWindow(this)) {}
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return 0; }
    int PostMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void Enable(int) override {}
    int IsEnabled() const override { return 1; }

    HWND handle;
};

HWND DesktopWindow()
{
    static TDesktopWindow desktop;
    return desktop.handle;
}

}  // namespace

TZorvaneLearningCenter::TZorvaneLearningCenter() : TWinHelp(DesktopWindow(), kLearningCenterHelpFile) {}

TZorvaneLearningCenter::~TZorvaneLearningCenter()
{
    Owner(nullptr);
}

int TZorvaneLearningCenter::ShowContents()
{
    return Contents();
}

ULONG32 TZorvaneLearningCenter::QuickTourContext(ZRVNAPPID id)
{
    switch (id) {
    case ZRVNAPP_ANY:
        return HELP_TOUR_SUITE;
    case ZRVNAPP_COMPOSER:
        return HELP_TOUR_COMPOSER;
    case ZRVNAPP_FOUNDRY:
        return HELP_TOUR_FOUNDRY;
    case ZRVNAPP_INTAKE:
        return HELP_TOUR_INTAKE;
    default:
        return 0;
    }
}

void TZorvaneLearningCenter::ShowQuickTour(ZRVNAPPID id, int onlyFirstTime)
{
    ULONG32 context = QuickTourContext(id);
    if (context == 0)
        return;
    if (onlyFirstTime && (!IsFirstTime(id) || FindLearningCenterWindow() != nullptr))
        return;
    // The tour counts as shown only once its page opened: a viewer that
    // failed leaves it to the next start.
    if (Context(context) && onlyFirstTime)
        SetFirstTime(id, 0);
}

int TZorvaneLearningCenter::IsFirstTime(ZRVNAPPID id)
{
    return ZrvnQuickTourShown(kRecordFile, id) ? 0 : 1;
}

void TZorvaneLearningCenter::SetFirstTime(ZRVNAPPID id, int firstTime)
{
    ZrvnSetQuickTourShown(kRecordFile, id, firstTime == 0);
}

CWnd* TZorvaneLearningCenter::FindLearningCenterWindow()
{
    return CWnd::FindWindow(nullptr, kWindowTitle);
}
