#include "ui/wnd.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <utility>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QVariant>
#include <QWidget>

#include "platform/restables.h"
#include "platform/textcopy.h"
#include "ui/frame.h"
#include "ui/qt/dcqt.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/probewidgets.h"
#include "ui/qt/wndqt.h"
#include "ui/qt/wndstyleqt.h"
#include "ui/winapp.h"
#include "ui/winmessages.h"

namespace {

constexpr const char* kWindowProperty = "zrvnCWnd";
constexpr const char* kControlIdProperty = "zrvnCtrlId";
const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 0x111);
constexpr UINT VK_MENU = 0x12;

std::unordered_map<HWND, CWnd*>& Windows()
{
    static std::unordered_map<HWND, CWnd*> windows;
    return windows;
}

class TPostedMessage : public QEvent {
public:
    TPostedMessage(UINT m, WPARAM w, LPARAM l) : QEvent(kPostedMessageEvent), message(m), wParam(w), lParam(l) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The message a window is handling, innermost first: what `Default` hands
// on, and whether a handler asked for the toolkit's own handling of the
// event the message came from.
struct TMessageScope {
    TMessageScope(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam)
        : window(window), message(message), wParam(wParam), lParam(lParam), outer(current)
    {
        current = this;
    }
    ~TMessageScope() { current = outer; }
    TMessageScope(const TMessageScope&) = delete;
    TMessageScope& operator=(const TMessageScope&) = delete;

    CWnd* window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool defaulted = false;
    TMessageScope* outer;
    static inline TMessageScope* current = nullptr;
};

// How many of the messages being handled are WM_RBUTTONUP: the first is the
// one the click produced, any inner one a window handing the release on.
int RightButtonUpsHandled()
{
    int count = 0;
    for (const TMessageScope* scope = TMessageScope::current; scope != nullptr; scope = scope->outer)
        count += scope->message == WM_RBUTTONUP ? 1 : 0;
    return count;
}

LPARAM PointParam(CPoint point)
{
    return MAKELPARAM(point.x, point.y);
}

CPoint PointOf(LPARAM lParam)
{
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return ((buttons & Qt::LeftButton) ? MK_LBUTTON : 0) | ((buttons & Qt::RightButton) ? MK_RBUTTON : 0) |
           ((buttons & Qt::MiddleButton) ? MK_MBUTTON : 0) | ((modifiers & Qt::ShiftModifier) ? MK_SHIFT : 0) |
           ((modifiers & Qt::ControlModifier) ? MK_CONTROL : 0);
}

// The mouse message of a button event (0 for another button).
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button)
{
    static const std::map<std::pair<QEvent::Type, Qt::MouseButton>, UINT> messages = {
        {{QEvent::MouseButtonPress, Qt::LeftButton}, WM_LBUTTONDOWN},
        {{QEvent::MouseButtonRelease, Qt::LeftButton}, WM_LBUTTONUP},
        {{QEvent::MouseButtonDblClick, Qt::LeftButton}, WM_LBUTTONDBLCLK},
        {{QEvent::MouseButtonPress, Qt::RightButton}, WM_RBUTTONDOWN},
        {{QEvent::MouseButtonRelease, Qt::RightButton}, WM_RBUTTONUP},
        {{QEvent::MouseButtonDblClick, Qt::RightButton}, WM_RBUTTONDBLCLK},
        {{QEvent::MouseButtonPress, Qt::MiddleButton}, WM_MBUTTONDOWN},
        {{QEvent::MouseButtonRelease, Qt::MiddleButton}, WM_MBUTTONUP},
        {{QEvent::MouseButtonDblClick, Qt::MiddleButton}, WM_MBUTTONDBLCLK},
    };
    if (type == QEvent::MouseMove)
        return WM_MOUSEMOVE;
    auto found = messages.find({type, button});
    return found != messages.end() ? found->second : 0;
}

QWidget* ClientWidget(QWidget* widget)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget); sub && sub->widget())
        return sub->widget();
    return widget;
}

}  // namespace

DWORD AfxTickCount()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<DWORD>(clock.elapsed());
}

// A child object of the widget: it receives the posted messages, turns the
// widget's input into messages, runs the window's timers, and its
// destruction with the widget tells the window that the widget is gone.
class TWndBridge : public QObject {
public:
    TWndBridge(QWidget* widget, CWnd* owner) : QObject(widget), owner(owner), widget(widget), normal(widget->geometry())
    {
        widget->installEventFilter(this);
        if (QWidget* client = Client(); client != widget)
            client->installEventFilter(this);
    }
    ~TWndBridge() override
    {
        if (owner)
            owner->WidgetDestroyed(destroySent);
    }

    QWidget* Widget() const { return widget; }
    QWidget* Client() const { return ClientWidget(widget); }
    // The widget's rectangle the last time it was neither minimised nor
    // maximised (the toolkit keeps none for a child widget).
    QRect NormalGeometry() const
    {
        return widget->isMinimized() || widget->isMaximized() ? normal : widget->geometry();
    }

    // WM_DESTROY to the window of `top` and then to every window inside it,
    // parents before their children, each window once: by handle, since a
    // handler may destroy another window.
    static void SendDestroy(QWidget* top)
    {
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        std::vector<HWND> handles;
        for (QWidget* each : widgets) {
            CWnd* window = AfxWndOfWidget(each);
            TWndBridge* bridge = Of(window);
            if (bridge != nullptr && bridge->widget == each && !std::exchange(bridge->destroySent, true))
                handles.push_back(window->m_hWnd);
        }
        for (HWND handle : handles)
            if (CWnd* window = CWnd::FromHandle(handle))
                window->SendMessage(WM_DESTROY);
    }

    // The bridge of a window, or null.
    static TWndBridge* Of(const CWnd* window) { return window != nullptr ? window->bridge : nullptr; }

    static void Attach(CWnd* window, QWidget* widget, CWnd* parent)
    {
        window->bridge = new TWndBridge(widget, window);
        widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(window)));
        window->m_hWnd = platform::RegisterWindow(window, parent ? parent->m_hWnd : nullptr);
        Windows()[window->m_hWnd] = window;
        window->bridge->TrackMouseFor(window);
        AfxHookPaint(window, widget);
    }

    // Hands the widget of `from` over to `to`, which gets its handle too.
    static void Subclass(CWnd* from, CWnd* to)
    {
        TWndBridge* bridge = std::exchange(from->bridge, nullptr);
        to->bridge = bridge;
        to->m_hWnd = std::exchange(from->m_hWnd, nullptr);
        bridge->owner = to;
        bridge->widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(to)));
        Windows()[to->m_hWnd] = to;
        platform::SetWindowTarget(to->m_hWnd, to);
        bridge->TrackMouseFor(to);
    }

    // The toolkit tells a widget of moves without a button down only when it
    // tracks the mouse; Windows always does.
    void TrackMouseFor(const CWnd* window)
    {
        if (window->FindMessageEntry(WM_MOUSEMOVE, 0, 0) != nullptr)
            Client()->setMouseTracking(true);
    }

    // Sends a message that came from the toolkit through the window's
    // procedure when its map takes it: true when the event is handled
    // (the handler did not ask for `Default`).
    bool Deliver(UINT message, WPARAM wParam, LPARAM lParam, int code = 0, UINT id = 0)
    {
        if (owner == nullptr || owner->FindMessageEntry(message, code, id) == nullptr)
            return false;
        QPointer<TWndBridge> alive(this);
        TMessageScope scope(owner, message, wParam, lParam);
        owner->WindowProc(message, wParam, lParam);
        return alive.isNull() || !scope.defaulted;
    }

    UINT SetTimer(UINT id, UINT elapse, TIMERPROC proc)
    {
        KillTimer(id);
        int qtId = startTimer(static_cast<int>(elapse));
        if (qtId == 0)
            return 0;
        timers[qtId] = TTimer{id, proc};
        return id;
    }

    // The same for a window by handle, which may be gone by now.
    static void Deliver(HWND window, UINT message, WPARAM wParam)
    {
        CWnd* target = CWnd::FromHandle(window);
        if (target != nullptr && target->bridge != nullptr)
            target->bridge->Deliver(message, wParam, 0);
    }

    BOOL KillTimer(UINT id)
    {
        for (auto it = timers.begin(); it != timers.end(); ++it)
            if (it->second.id == id) {
                killTimer(it->first);
                timers.erase(it);
                return TRUE;
            }
        return FALSE;
    }

    // The buttons pressed on the client area that it has not seen released.
    Qt::MouseButtons TakeHeldButtons() { return std::exchange(held, Qt::NoButton); }

    CWnd* owner;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kPostedMessageEvent || owner == nullptr)
            return QObject::event(event);
        auto* posted = static_cast<TPostedMessage*>(event);
        TMessageScope scope(owner, posted->message, posted->wParam, posted->lParam);
        owner->WindowProc(posted->message, posted->wParam, posted->lParam);
        return true;
    }

    void timerEvent(QTimerEvent* event) override
    {
        auto found = timers.find(event->timerId());
        if (found == timers.end() || owner == nullptr)
            return;
        TTimer timer = found->second;
        if (timer.proc != nullptr)
            timer.proc(owner->m_hWnd, WM_TIMER, timer.id, AfxTickCount());
        else
            Deliver(WM_TIMER, timer.id, 0);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (owner == nullptr)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (watched != Client())
                return false;
            NoteButtons(static_cast<QMouseEvent*>(event));
            return MouseEvent(static_cast<QMouseEvent*>(event));
        // The toolkit hands an event that one widget leaves to its parent, and
        // the filter sits on the window's widget and on its client area: each
        // event is taken where it first reaches the window.
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return watched == widget && KeyEvent(static_cast<QKeyEvent*>(event));
        case QEvent::Close:
            return watched == widget && AfxWindowCloseEvent(owner, event);
        case QEvent::DragEnter:
        case QEvent::Drop:
            return watched == widget && AfxWindowDropEvent(owner, event);
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == widget && !widget->isMinimized() && !widget->isMaximized())
                normal = widget->geometry();
            if (event->type() == QEvent::Resize && watched == Client())
                SizeChanged();
            return false;
        // A widget deleted later (delete-on-close) tells its windows first.
        case QEvent::DeferredDelete:
            if (watched == widget)
                SendDestroy(widget);
            return false;
        case QEvent::WindowStateChange:
            if (watched == widget && widget->isMinimized())
                SizeChanged();
            return false;
        default:
            return false;
        }
    }

private:
    struct TTimer {
        UINT id;
        TIMERPROC proc;
    };

    // The window a mouse event is meant for: the one that has the capture,
    // else the one under the point (a click on a child window is the
    // child's, though the toolkit hands an event the child leaves to its
    // parent).
    bool IsMine(const QMouseEvent* event) const
    {
        QWidget* client = Client();
        if (QWidget::mouseGrabber() == client)
            return true;
        QWidget* under = client->childAt(event->position().toPoint());
        return under == nullptr || AfxWndOfWidget(under) == owner;
    }

    void NoteButtons(const QMouseEvent* event)
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            held |= event->button();
        else if (event->type() == QEvent::MouseButtonRelease)
            held &= ~event->button();
    }

    bool MouseEvent(QMouseEvent* event)
    {
        UINT message = MouseMessage(event->type(), event->button());
        if (message == 0 || !IsMine(event))
            return false;
        CPoint point = ToCPoint(Client()->mapFromGlobal(event->globalPosition().toPoint()));
        return Deliver(message, MouseFlags(event->buttons(), event->modifiers()), PointParam(point));
    }

    // Keys go to the window of the focus widget only, not to the parents
    // that the toolkit hands an unused key to.
    bool KeyEvent(QKeyEvent* event)
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && AfxWndOfWidget(focus) != owner)
            return false;
        UINT repeat = static_cast<UINT>(std::max(event->count(), 1));
        if (event->type() == QEvent::KeyRelease) {
            if (event->isAutoRepeat())
                return false;
            return Deliver(WM_KEYUP, VirtualKeyOf(event), MAKELPARAM(repeat, KF_REPEAT | KF_UP));
        }
        LPARAM flags = MAKELPARAM(repeat, event->isAutoRepeat() ? KF_REPEAT : 0);
        QPointer<TWndBridge> alive(this);
        bool keyTaken = false;
        if (UINT key = VirtualKeyOf(event))
            keyTaken = Deliver(WM_KEYDOWN, key, flags);
        // As on Windows, the characters a key types are the WM_CHAR
        // handler's to take; a key that types none is WM_KEYDOWN's.
        const QString text = event->text();
        bool charTaken = false;
        for (qsizetype i = 0; i < text.size() && !alive.isNull(); ++i)
            charTaken = Deliver(WM_CHAR, text.at(i).unicode(), flags) || charTaken;
        return text.isEmpty() ? keyTaken : charTaken;
    }

    // Size changes tell the window; the toolkit's layout goes on regardless.
    void SizeChanged()
    {
        UINT kind = widget->isMinimized() ? SIZE_MINIMIZED : widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        QSize size = Client()->size();
        Deliver(WM_SIZE, kind, MAKELPARAM(size.width(), size.height()));
    }

    QWidget* widget;
    Qt::MouseButtons held = Qt::NoButton;
    std::map<int, TTimer> timers;
    QRect normal;
    bool destroySent = false;
};

namespace {

// Tells the windows when the focus moves from one of them to another:
// WM_KILLFOCUS to the window that loses it, then WM_SETFOCUS to the one that
// gets it, each with the other's handle.
class TFocusWatch : public QObject {
public:
    explicit TFocusWatch(QApplication* application) : QObject(application)
    {
        connect(application, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
            CWnd* lost = AfxWndOfWidget(old);
            CWnd* got = AfxWndOfWidget(now);
            if (lost == got)
                return;
            HWND lostHandle = lost ? lost->m_hWnd : nullptr;
            HWND gotHandle = got ? got->m_hWnd : nullptr;
            // By handle: the first handler may destroy the other window.
            if (lost != nullptr)
                TWndBridge::Deliver(lostHandle, WM_KILLFOCUS, reinterpret_cast<WPARAM>(gotHandle));
            if (got != nullptr)
                TWndBridge::Deliver(gotHandle, WM_SETFOCUS, reinterpret_cast<WPARAM>(lostHandle));
        });
    }

    static void Watch()
    {
        static QPointer<TFocusWatch> watch;
        if (watch.isNull() && qApp != nullptr)
            watch = new TFocusWatch(qApp);
    }
};

}  // namespace

// --- the Qt side

void AfxAttachWidget(CWnd* window, QWidget* widget, CWnd* parent)
{
    TWndBridge::Attach(window, widget, parent);
    TFocusWatch::Watch();
    AfxWatchRightClicks();
    AfxWatchKeyState();
    if (window->HandlesMessage(WM_HELP))
        AfxWatchHelpRequests();
}

void AfxCancelMouseModes()
{
    // A window's press whose release went to the window that took the
    // capture meanwhile is over all the same: only the buttons the toolkit
    // still holds down count (none while a release is being handled).
    const Qt::MouseButtons down = QGuiApplication::mouseButtons();
    std::vector<HWND> pressed;
    for (const auto& [handle, window] : Windows())
        if (TWndBridge* bridge = TWndBridge::Of(window);
            bridge != nullptr && (bridge->TakeHeldButtons() & down) != Qt::NoButton)
            pressed.push_back(handle);
    // By handle: a handler may destroy other windows.
    for (HWND handle : pressed)
        if (CWnd* window = CWnd::FromHandle(handle))
            window->SendMessage(WM_CANCELMODE);
}

bool AfxDeliverContextMenu(CWnd* window, HWND clicked, CPoint screen)
{
    TWndBridge* bridge = TWndBridge::Of(window);
    return bridge != nullptr && bridge->Deliver(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(clicked), PointParam(screen));
}

QWidget* AfxWidgetOf(const CWnd* window)
{
    TWndBridge* bridge = TWndBridge::Of(window);
    return bridge != nullptr ? bridge->Widget() : nullptr;
}

QWidget* AfxClientWidgetOf(const CWnd* window)
{
    TWndBridge* bridge = TWndBridge::Of(window);
    return bridge != nullptr ? bridge->Client() : nullptr;
}

CWnd* AfxWndOfWidget(const QWidget* w)
{
    for (; w != nullptr; w = w->parentWidget()) {
        QVariant value = w->property(kWindowProperty);
        if (value.isValid())
            return static_cast<CWnd*>(value.value<void*>());
    }
    return nullptr;
}

int AfxGetControlId(const QWidget* widget)
{
    return widget ? widget->property(kControlIdProperty).toInt() : 0;
}

void AfxSetControlId(QWidget* widget, int id)
{
    widget->setProperty(kControlIdProperty, id);
}

UINT VirtualKeyOf(const QKeyEvent* event)
{
    int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);  // Qt's codes are the characters, as the virtual keys are
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    static const std::map<int, UINT> keys = {
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Shift, platform::VK_SHIFT},
        {Qt::Key_Control, platform::VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
    };
    if (auto found = keys.find(key); found != keys.end())
        return found->second;
    // The keypad's operators have codes of their own; the main keys' do not.
    bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Asterisk:
        return keypad ? VK_MULTIPLY : 0;
    case Qt::Key_Plus:
        return keypad ? VK_ADD : 0;
    case Qt::Key_Minus:
        return keypad ? VK_SUBTRACT : 0;
    default:
        return 0;
    }
}

// --- CWnd

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::~CWnd()
{
    QWidget* own = AfxWidgetOf(this);
    Forget();
    delete own;
}

void CWnd::Forget()
{
    QWidget* widget = AfxWidgetOf(this);
    if (bridge != nullptr)
        bridge->owner = nullptr;
    bridge = nullptr;
    if (widget)
        widget->setProperty(kWindowProperty, QVariant());
    if (m_hWnd != nullptr) {
        Windows().erase(m_hWnd);
        platform::UnregisterWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

void CWnd::WidgetDestroyed(bool destroyTold)
{
    // The widget is going, its children still there: a window not told yet
    // (its widget deleted with its parent's) hears of it while its handle
    // still names it.
    if (!destroyTold && HandlesMessage(WM_DESTROY))
        SendMessage(WM_DESTROY);
    // The application's main window is gone: the idle handler and the
    // others that ask for it get none from now on.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    Forget();
    PostNcDestroy();
}

CWnd* CWnd::FromHandle(HWND window)
{
    auto found = Windows().find(window);
    return found != Windows().end() ? found->second : nullptr;
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(platform::GetParent(m_hWnd));
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
            return frame;
    return nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    TMessageScope scope(this, message, wParam, lParam);
    return WindowProc(message, wParam, lParam);
}

int CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (bridge == nullptr)
        return 0;
    QCoreApplication::postEvent(bridge, new TPostedMessage(message, wParam, lParam));
    return 1;
}

void CWnd::Enable(int on)
{
    if (QWidget* widget = AfxWidgetOf(this))
        widget->setEnabled(on != 0);
}

int CWnd::IsEnabled() const
{
    QWidget* widget = AfxWidgetOf(this);
    return widget && widget->isEnabled() ? 1 : 0;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return platform::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::ShowWindow(int command)
{
    QWidget* widget = AfxWidgetOf(this);
    if (!widget)
        return FALSE;
    BOOL wasVisible = widget->isVisible();
    switch (command) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        widget->showNormal();
        break;
    default:
        widget->show();
    }
    // As Windows activates a top-level window that these commands show, and
    // a window manager focuses a window that maps: without a window manager
    // nobody else gives it the keyboard.
    const bool activating =
        command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWMAXIMIZED;
    const Qt::WindowType type = widget->windowType();
    if (activating && !wasVisible && widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
        widget->isEnabled() && !widget->testAttribute(Qt::WA_ShowWithoutActivating))
        widget->activateWindow();
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* widget = AfxWidgetOf(this);
    return widget && widget->isVisible();
}

BOOL CWnd::IsIconic() const
{
    QWidget* widget = AfxWidgetOf(this);
    return widget && widget->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    QWidget* widget = AfxWidgetOf(this);
    return widget && widget->isMaximized();
}

void CWnd::SetWindowText(const char* text)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

std::string CWnd::GetWindowText() const
{
    auto* self = const_cast<CWnd*>(this);
    LRESULT length = self->SendMessage(WM_GETTEXTLENGTH);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    LRESULT copied = self->SendMessage(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

DWORD CWnd::GetStyle() const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return 0;
    DWORD style = 0;
    if (!widget->isWindow())
        style |= WS_CHILD;
    if (widget->isVisible())
        style |= WS_VISIBLE;
    if (!widget->isEnabled())
        style |= WS_DISABLED;
    return style;
}

int CWnd::GetDlgCtrlID() const
{
    return AfxGetControlId(AfxWidgetOf(this));
}

void CWnd::SetDlgCtrlID(int id)
{
    if (QWidget* widget = AfxWidgetOf(this))
        AfxSetControlId(widget, id);
}

BOOL CWnd::DestroyWindow()
{
    QPointer<QWidget> widget = AfxWidgetOf(this);
    if (!widget)
        return FALSE;
    TWndBridge::SendDestroy(widget);
    delete widget.data();  // null when a WM_DESTROY handler deleted it
    return TRUE;
}

QRect AfxNormalGeometryOf(const CWnd* window)
{
    TWndBridge* bridge = TWndBridge::Of(window);
    return bridge != nullptr ? bridge->NormalGeometry() : QRect();
}

// --- geometry

void CWnd::GetClientRect(CRect* rect) const
{
    // A scroll area not shown yet lays out its viewport only when it gets the
    // resize that its first showing sends; a window's client area is known
    // from its making on, so that resize is sent now (as the showing would).
    if (auto* area = qobject_cast<QAbstractScrollArea*>(AfxWidgetOf(this));
        area != nullptr && area->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(area->size(), QSize());
        area->setAttribute(Qt::WA_PendingResizeEvent, false);
        QCoreApplication::sendEvent(area, &resize);
    }
    QWidget* client = AfxClientWidgetOf(this);
    *rect = client ? CRect(CPoint(), ToCSize(client->size())) : CRect();
}

void CWnd::GetWindowRect(CRect* rect) const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr) {
        *rect = CRect();
        return;
    }
    if (widget->isWindow()) {
        *rect = ToCRect(widget->frameGeometry());
        return;
    }
    *rect = CRect(ToCPoint(widget->mapToGlobal(QPoint(0, 0))), ToCSize(widget->size()));
}

void CWnd::ClientToScreen(CPoint* point) const
{
    if (QWidget* client = AfxClientWidgetOf(this))
        *point = ToCPoint(client->mapToGlobal(ToQPoint(*point)));
}

void CWnd::ClientToScreen(CRect* rect) const
{
    CSize size = rect->Size();
    CPoint topLeft = rect->TopLeft();
    ClientToScreen(&topLeft);
    *rect = CRect(topLeft, size);
}

void CWnd::ScreenToClient(CPoint* point) const
{
    if (QWidget* client = AfxClientWidgetOf(this))
        *point = ToCPoint(client->mapFromGlobal(ToQPoint(*point)));
}

void CWnd::ScreenToClient(CRect* rect) const
{
    CSize size = rect->Size();
    CPoint topLeft = rect->TopLeft();
    ScreenToClient(&topLeft);
    *rect = CRect(topLeft, size);
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint)
{
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (repaint)
        Invalidate();
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return FALSE;
    // A maximised or minimised child (an MDI window) keeps its state: the
    // place given is the one it is restored to. Moved as it is, it would
    // stay maximised without its title bar at a place that is not its
    // parent's whole area.
    const bool placed = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE);
    if (placed && !widget->isWindow() && (widget->isMaximized() || widget->isMinimized())) {
        const bool maximised = widget->isMaximized();
        widget->showNormal();
        SetWindowPos(insertAfter, x, y, cx, cy, flags);
        if (flags & SWP_HIDEWINDOW)
            return TRUE;
        if (maximised)
            widget->showMaximized();
        else
            widget->showMinimized();
        return TRUE;
    }
    if (!(flags & SWP_NOMOVE))
        widget->move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        // A top-level window's size is the whole window's, its frame with it.
        QSize frame = widget->isWindow() ? widget->frameGeometry().size() - widget->size() : QSize(0, 0);
        QSize size(std::max(cx - frame.width(), 0), std::max(cy - frame.height(), 0));
        if (widget->minimumSize() == widget->maximumSize())
            widget->setFixedSize(size);
        else
            widget->resize(size);
    }
    if (!(flags & SWP_NOZORDER)) {
        QWidget* above = AfxWidgetOf(insertAfter);
        if (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost)
            AfxSetTopMost(widget, insertAfter == &wndTopMost);
        else if (insertAfter == &wndBottom)
            widget->lower();
        else if (above != nullptr && above != widget && above->parentWidget() == widget->parentWidget())
            widget->stackUnder(above);
        else
            widget->raise();
    }
    if (flags & SWP_HIDEWINDOW)
        widget->hide();
    if (flags & SWP_SHOWWINDOW)
        widget->show();
    if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE) && widget->isWindow())
        widget->activateWindow();
    return TRUE;
}

// --- painting

void CWnd::Invalidate(BOOL)
{
    if (QWidget* client = AfxClientWidgetOf(this))
        client->update();
}

void CWnd::InvalidateRect(const CRect* rect, BOOL erase)
{
    QWidget* client = AfxClientWidgetOf(this);
    if (client == nullptr)
        return;
    if (rect == nullptr)
        Invalidate(erase);
    else
        client->update(ToQRect(*rect));
}

void CWnd::UpdateWindow()
{
    QWidget* client = AfxClientWidgetOf(this);
    if (client != nullptr && client->isVisible())
        client->repaint();
}

void CWnd::SetRedraw(BOOL redraw)
{
    if (QWidget* widget = AfxWidgetOf(this))
        widget->setUpdatesEnabled(redraw != FALSE);
}

// --- timers, capture, focus

UINT CWnd::SetTimer(UINT id, UINT elapse, TIMERPROC proc)
{
    return bridge != nullptr ? bridge->SetTimer(id, elapse, proc) : 0;
}

BOOL CWnd::KillTimer(UINT id)
{
    return bridge != nullptr ? bridge->KillTimer(id) : FALSE;
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = GetCapture();
    if (QWidget* client = AfxClientWidgetOf(this))
        client->grabMouse();
    return previous;
}

BOOL CWnd::ReleaseCapture()
{
    QWidget* grabber = QWidget::mouseGrabber();
    if (grabber == nullptr)
        return FALSE;
    grabber->releaseMouse();
    return TRUE;
}

CWnd* CWnd::GetCapture()
{
    return AfxWndOfWidget(QWidget::mouseGrabber());
}

CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    QWidget* widget = AfxWidgetOf(this);
    // An MDI frame and an MDI child hand the focus on, as their WM_SETFOCUS
    // does: the frame to its active child, the child to the window inside
    // it (a program gives the focus back to its frame after a long task).
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(this))
        if (CMDIChildWnd* child = frame->MDIGetActive())
            widget = AfxWidgetOf(child);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget); sub != nullptr && sub->widget() != nullptr)
        widget = sub->widget();
    if (widget != nullptr)
        widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    return AfxWndOfWidget(QApplication::focusWidget());
}

// --- messages

BOOL CWnd::SubclassWindow(HWND window)
{
    CWnd* previous = FromHandle(window);
    if (m_hWnd != nullptr || previous == nullptr || previous == this || previous->bridge == nullptr)
        return FALSE;
    TWndBridge::Subclass(previous, this);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    if (lParam != 0)
        return OnCmdMsg(id, static_cast<int>(HIWORD(wParam)), nullptr);
    CTestCmdUI state(id);
    state.DoUpdate(this, TRUE);
    if (!state.m_bEnabled)
        return FALSE;
    if (dynamic_cast<CFrameWnd*>(this) != nullptr)
        ui::ProbeNoteFrameCommand(id, AfxWidgetOf(this));
    return OnCmdMsg(id, CN_COMMAND, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr)
        return FALSE;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_NOTIFY, header->code, header->idFrom);
    if (entry == nullptr || (entry->nSig != AfxSig_vNMHDRpl && entry->nSig != AfxSig_vwNMHDRpl))
        return FALSE;
    *result = 0;
    if (entry->nSig == AfxSig_vwNMHDRpl)
        (this->*entry->pfn.vwNMHDRpl)(header->idFrom, header, result);
    else
        (this->*entry->pfn.vNMHDRpl)(header, result);
    return TRUE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    if (entry == nullptr)
        return FALSE;
    // A window that handles the click's release shows no context menu for
    // it, unless its handler asks for the default handling.
    if (message == WM_RBUTTONUP && RightButtonUpsHandled() == 1)
        AfxTakeRightButtonUp(true);
    *result = 0;
    const AFX_PMSG& handler = entry->pfn;
    switch (entry->nSig) {
    case AfxSig_lwl:
        *result = (this->*handler.lwl)(wParam, lParam);
        break;
    case AfxSig_vv:  // WM_PAINT
        (this->*handler.vv)();
        break;
    case AfxSig_bD:  // WM_ERASEBKGND: the context in wParam
        *result = (this->*handler.bD)(reinterpret_cast<CDC*>(wParam));
        break;
    case AfxSig_vwp:
        (this->*handler.vwp)(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case AfxSig_vwww:
        (this->*handler.vwww)(
            static_cast<UINT>(wParam), LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
        break;
    case AfxSig_vw:
        (this->*handler.vw)(static_cast<UINT>(wParam));
        break;
    case AfxSig_vW:
        (this->*handler.vW)(FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case AfxSig_vwii:
        (this->*handler.vwii)(
            static_cast<UINT>(wParam), LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
        break;
    case AfxSig_vWp:
        (this->*handler.vWp)(FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
        break;
    case AfxSig_bHELPINFO:
        *result = (this->*handler.bHELPINFO)(reinterpret_cast<HELPINFO*>(lParam));
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam);
    LRESULT result = 0;
    if (message == WM_NOTIFY && OnNotify(wParam, lParam, &result))
        return result;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RBUTTONUP && RightButtonUpsHandled() <= 1)
        AfxTakeRightButtonUp(false);
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return 0;
    switch (message) {
    case WM_CANCELMODE:
        if (GetCapture() == this)
            ReleaseCapture();
        return 0;
    case WM_SETTEXT:
        widget->setWindowTitle(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        return TRUE;
    case WM_GETTEXT: {
        QByteArray title = widget->windowTitle().toUtf8();
        int size = wParam > static_cast<WPARAM>(INT_MAX) ? INT_MAX : static_cast<int>(wParam);
        return SceCopyCut(
            reinterpret_cast<char*>(lParam), size, title.constData(), static_cast<std::size_t>(title.size()));
    }
    case WM_GETTEXTLENGTH:
        return widget->windowTitle().toUtf8().size();
    default:
        return 0;
    }
}

LRESULT CWnd::Default()
{
    TMessageScope* scope = TMessageScope::current;
    if (scope == nullptr || scope->window != this)
        return 0;
    scope->defaulted = true;
    return DefWindowProc(scope->message, scope->wParam, scope->lParam);
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnTimer(UINT)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
