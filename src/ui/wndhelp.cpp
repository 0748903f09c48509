// The help of windows (ui/wnd.h): F1 and the What's-This mode become WM_HELP
// for the nearest window that takes it, the caption's question-mark button is
// the extended style WS_EX_CONTEXTHELP, and the base handlers of WM_HELP and
// WM_DESTROY.
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"
#include "ui/qt/wndstyleqt.h"
#include "ui/wnd.h"

namespace {

// The extended style is kept with the widget, so that any object that takes
// the window over sees it.
constexpr const char* kExStyleProperty = "zrvnExStyle";

// The window that takes WM_HELP for `widget`: the widget's own window or the
// nearest parent of it with a WM_HELP entry, within the widget's top-level
// window (a message box over a dialog asks nothing of the dialog).
CWnd* HelpTaker(const QWidget* widget)
{
    const QWidget* top = widget->window();
    for (CWnd* window = AfxWndOfWidget(widget); window != nullptr; window = window->GetParent()) {
        const QWidget* own = AfxWidgetOf(window);
        if (own == nullptr || own->window() != top)
            return nullptr;
        if (window->HandlesMessage(WM_HELP))
            return window;
    }
    return nullptr;
}

// Sends WM_HELP about the window of `widget` to the window that takes it:
// false when none does.
bool AskForHelp(const QWidget* widget, QPoint screen)
{
    CWnd* taker = HelpTaker(widget);
    if (taker == nullptr)
        return false;
    CWnd* item = AfxWndOfWidget(widget);
    HELPINFO info;
    info.iCtrlId = item->GetDlgCtrlID();
    info.hItemHandle = item->m_hWnd;
    info.MousePos = ToCPoint(screen);
    taker->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    return true;
}

// Watches every widget's input for the help requests: a key press of F1
// reaches the focus widget first, a What's-This click the widget under the
// mouse.
class THelpWatch : public QObject {
public:
    explicit THelpWatch(QApplication* application) : QObject(application) { application->installEventFilter(this); }

    static void Watch()
    {
        static QPointer<THelpWatch> watch;
        if (watch.isNull() && qApp != nullptr)
            watch = new THelpWatch(qApp);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::QueryWhatsThis:
        case QEvent::WhatsThis:
            break;
        default:
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && AskForHelp(widget, QCursor::pos());
        case QEvent::QueryWhatsThis:
            // The What's-This cursor shows over the windows that have help.
            if (HelpTaker(widget) == nullptr)
                return false;
            event->accept();
            return true;
        default:
            if (!AskForHelp(widget, static_cast<QHelpEvent*>(event)->globalPos()))
                return false;
            event->accept();
            return true;
        }
    }
};

}  // namespace

void AfxWatchHelpRequests()
{
    THelpWatch::Watch();
}

DWORD CWnd::GetExStyle() const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return 0;
    DWORD style = widget->property(kExStyleProperty).toUInt() & ~WS_EX_TOPMOST;
    // A top-level window's question mark and its place above the others are
    // its frame's, whoever set them.
    if (widget->isWindow()) {
        const Qt::WindowFlags flags = widget->windowFlags();
        style = (style & ~WS_EX_CONTEXTHELP) |
                (flags.testFlag(Qt::WindowContextHelpButtonHint) ? WS_EX_CONTEXTHELP : 0) |
                (flags.testFlag(Qt::WindowStaysOnTopHint) ? WS_EX_TOPMOST : 0);
    }
    return style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return FALSE;
    // As on Windows, only SetWindowPos makes a window topmost.
    remove &= ~WS_EX_TOPMOST;
    add &= ~WS_EX_TOPMOST;
    DWORD before = GetExStyle();
    DWORD after = (before & ~remove) | add;
    if (after == before)
        return FALSE;
    widget->setProperty(kExStyleProperty, after & ~WS_EX_TOPMOST);
    if (widget->isWindow())
        AfxSetWindowFlag(widget, Qt::WindowContextHelpButtonHint, (after & WS_EX_CONTEXTHELP) != 0);
    return TRUE;
}

BOOL CWnd::OnHelpInfo(HELPINFO*)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}
