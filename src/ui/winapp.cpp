#include "ui/winapp.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

#include "platform/gdi.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"

#include "ui/frame.h"

namespace {

CWinApp* theApp = nullptr;

// Events that start a burst; painting, layout and the other events that Qt
// makes for itself while it shows what the handlers changed do not.
bool StartsBurst(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::Timer:
    case QEvent::MetaCall:
        return true;
    default:
        return type >= QEvent::User && type <= QEvent::MaxUser;
    }
}

// The system colours from the application's palette.
std::uint32_t SystemColour(int index)
{
    QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW:
        return ColourRef(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
        return ColourRef(palette.color(QPalette::Text));
    case COLOR_MENU:
        return ColourRef(palette.color(QPalette::Window));
    case COLOR_HIGHLIGHT:
        return ColourRef(palette.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
        return ColourRef(palette.color(QPalette::HighlightedText));
    case COLOR_BTNFACE:
        return ColourRef(palette.color(QPalette::Button));
    case COLOR_BTNSHADOW:
        return ColourRef(palette.color(QPalette::Dark));
    case COLOR_GRAYTEXT:
        return ColourRef(palette.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT:
        return ColourRef(palette.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT:
        return ColourRef(palette.color(QPalette::Light));
    default:
        return 0;
    }
}

// The application objects whose idle processing runs, in the order they
// came. A program may hold more than one: a command-line client of the
// automation library has its own and the library's module.
// Never destroyed: a static application object goes after every local
// static of this file.
std::vector<CWinApp*>& IdleApps()
{
    static auto* apps = new std::vector<CWinApp*>;
    return *apps;
}

// Watches every event of the application and runs OnIdle from a zero-time
// timer after a burst. There is one per process, whatever the number of
// application objects: two drivers would each take the other's timer for
// the start of a new burst, and their timers would run each other again and
// again, the event loop never waiting.
class TIdleDriver : public QObject {
public:
    TIdleDriver()
    {
        timer.setSingleShot(true);
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this]() { Idle(); });
        qApp->installEventFilter(this);
        timer.start();
    }
    ~TIdleDriver() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver != &timer && StartsBurst(event->type())) {
            count = 0;
            done.clear();
            if (!timer.isActive())
                timer.start();
        }
        return false;
    }

private:
    // Each application object is called until it wants no more idle time in
    // this burst.
    void Idle()
    {
        const LONG now = count++;
        bool more = false;
        const std::vector<CWinApp*> apps = IdleApps();
        for (CWinApp* app : apps) {
            if (std::find(done.begin(), done.end(), app) != done.end())
                continue;
            if (std::find(IdleApps().begin(), IdleApps().end(), app) == IdleApps().end())
                continue;
            if (app->OnIdle(now))
                more = true;
            else
                done.push_back(app);
        }
        if (more)
            timer.start();
    }

    QTimer timer;
    LONG count = 0;
    std::vector<CWinApp*> done;
};

TIdleDriver*& Driver()
{
    static TIdleDriver* driver = nullptr;
    return driver;
}

}  // namespace

CWinApp::CWinApp(const char* appName)
    : m_hInstance(platform::GetModuleHandle(nullptr)), m_pszAppName(appName ? appName : "")
{
    theApp = this;
    if (qApp != nullptr)
        AttachEventLoop();
}

CWinApp::~CWinApp()
{
    std::vector<CWinApp*>& apps = IdleApps();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
    // The hooks and the driver serve every application object of the
    // process; they go with the last one.
    if (attached && apps.empty()) {
        delete Driver();
        Driver() = nullptr;
        platform::SetKeyStateHook({});
        platform::SetMessagePumpHook({});
        platform::SetSysColorHook({});
    }
    if (theApp == this)
        theApp = nullptr;
}

void CWinApp::AttachEventLoop()
{
    if (attached || qApp == nullptr)
        return;
    attached = true;
    IdleApps().push_back(this);
    if (Driver() != nullptr)
        return;
    platform::SetKeyStateHook([](int virtualKey) {
        Qt::KeyboardModifiers modifiers = AfxInputModifiers();
        if (virtualKey == platform::VK_SHIFT)
            return (modifiers & Qt::ShiftModifier) ? 1 : 0;
        if (virtualKey == platform::VK_CONTROL)
            return (modifiers & Qt::ControlModifier) ? 1 : 0;
        return 0;
    });
    platform::SetMessagePumpHook([](HWND) { QCoreApplication::processEvents(); });
    platform::SetSysColorHook(SystemColour);
    Driver() = new TIdleDriver;
}

int CWinApp::RunMessageLoop()
{
    AttachEventLoop();
    return QApplication::exec();
}

int CWinApp::Run()
{
    try {
        return RunMessageLoop();
    } catch (...) {
        return 255;
    }
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count > 0)
        return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame->OnIdleUpdateCmdUI();
    return TRUE;
}

CWinApp* AfxGetApp()
{
    return theApp;
}

HINSTANCE AfxGetInstanceHandle()
{
    return theApp != nullptr ? theApp->m_hInstance : platform::GetModuleHandle(nullptr);
}

void AfxSetAppIcon(HICON icon)
{
    QImage image = icon != nullptr ? ImageFromIcon(*icon) : QImage();
    QApplication::setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

CWnd* AfxGetMainWnd()
{
    return theApp ? theApp->m_pMainWnd : nullptr;
}

void AfxPostQuitMessage(int exitCode)
{
    if (CWinApp* app = AfxGetApp())
        app->m_nQuitCode = exitCode;
    QMetaObject::invokeMethod(
        qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

int AfxWinMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    app->AttachEventLoop();
    app->m_arguments.assign(argv + 1, argv + argc);
    int code = app->InitInstance() ? app->Run() : 0;
    int exitCode = app->ExitInstance();
    return code != 0 ? code : exitCode;
}
