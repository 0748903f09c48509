// Shows the demo frame (support/qt/demo_frame.h) for a screenshot: prints
// "ready" on standard output once the frame is shown and has been updated
// at idle, and quits when its standard input reaches its end. So a script
// takes its picture between the two without guessing at times
// (scripts/screenshot.sh).
#include <unistd.h>

#include <cstdio>

#include <QApplication>
#include <QSocketNotifier>

#include "support/qt/demo_frame.h"
#include "ui/winapp.h"

namespace {

class TDemoApp : public CWinApp {
public:
    BOOL OnIdle(LONG count) override
    {
        BOOL more = CWinApp::OnIdle(count);
        if (!more && !announced) {
            std::printf("ready\n");
            std::fflush(stdout);
            announced = true;
        }
        return more;
    }
    bool announced = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TDemoApp app;
    auto* frame = new TDemoFrame;
    if (!frame->Ready()) {
        std::fprintf(stderr, "ui_demo: cannot build the demo frame\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&input]() {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QApplication::quit();
        }
    });
    int code = app.Run();
    delete frame;
    return code;
}
