#include "ui/wnd.h"

#include <climits>
#include <unordered_map>

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>

#include "platform/textcopy.h"
#include "ui/frame.h"
#include "ui/qt/dcqt.h"
#include "ui/winmessages.h"

namespace {

constexpr const char* kWindowProperty = "zrvnCWnd";
const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 0x111);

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

}  // namespace

// A child object of the widget: it receives the posted messages, and its
// destruction with the widget tells the window that the widget is gone.
class TWndBridge : public QObject {
public:
    TWndBridge(QWidget* widget, CWnd* owner) : QObject(widget), owner(owner) {}
    ~TWndBridge() override
    {
        if (owner)
            owner->WidgetDestroyed();
    }
    bool event(QEvent* event) override
    {
        if (event->type() != kPostedMessageEvent || owner == nullptr)
            return QObject::event(event);
        auto* posted = static_cast<TPostedMessage*>(event);
        owner->WindowProc(posted->message, posted->wParam, posted->lParam);
        return true;
    }

    CWnd* owner;
};

CWnd::~CWnd()
{
    QWidget* own = widget;
    Forget();
    delete own;
}

void CWnd::Attach(QWidget* w, CWnd* parent)
{
    widget = w;
    bridge = new TWndBridge(w, this);
    w->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(this)));
    m_hWnd = platform::RegisterWindow(this, parent ? parent->m_hWnd : nullptr);
    Windows()[m_hWnd] = this;
    AfxHookPaint(this, w);
}

void CWnd::Forget()
{
    if (bridge != nullptr)
        bridge->owner = nullptr;
    bridge = nullptr;
    if (widget)
        widget->setProperty(kWindowProperty, QVariant());
    widget = nullptr;
    if (m_hWnd != nullptr) {
        Windows().erase(m_hWnd);
        platform::UnregisterWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

void CWnd::WidgetDestroyed()
{
    bridge = nullptr;
    Forget();
    PostNcDestroy();
}

CWnd* CWnd::FromHandle(HWND window)
{
    auto found = Windows().find(window);
    return found != Windows().end() ? found->second : nullptr;
}

CWnd* CWnd::FromWidget(const QWidget* w)
{
    for (; w != nullptr; w = w->parentWidget()) {
        QVariant value = w->property(kWindowProperty);
        if (value.isValid())
            return static_cast<CWnd*>(value.value<void*>());
    }
    return nullptr;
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
    if (widget)
        widget->setEnabled(on != 0);
}

int CWnd::IsEnabled() const
{
    return widget && widget->isEnabled() ? 1 : 0;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return platform::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::ShowWindow(int command)
{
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
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return widget && widget->isVisible();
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

void CWnd::SetFocus()
{
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
}

BOOL CWnd::DestroyWindow()
{
    if (!widget)
        return FALSE;
    delete widget.data();
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    CWnd* previous = FromHandle(window);
    if (m_hWnd != nullptr || previous == nullptr || previous == this || !previous->widget)
        return FALSE;
    widget = previous->widget;
    bridge = previous->bridge;
    m_hWnd = window;
    previous->widget = nullptr;
    previous->bridge = nullptr;
    previous->m_hWnd = nullptr;
    if (bridge != nullptr)
        bridge->owner = this;
    widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(this)));
    Windows()[window] = this;
    platform::SetWindowTarget(window, this);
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
    return OnCmdMsg(id, CN_COMMAND, nullptr);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam);
    LRESULT result = 0;
    if (DispatchMessage(message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!widget)
        return 0;
    switch (message) {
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
