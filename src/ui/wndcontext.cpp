// One context menu per right click, after the button is up, asked of the
// windows in the Windows order (ui/qt/wndqt.h).
//
// Windows asks for a context menu when a right button's release reaches the
// default window procedure: a window whose WM_RBUTTONUP handler takes the
// release (and shows a menu of its own, or ends a drag in a drop menu) gets
// none. The toolkit on X11 sends its context-menu event right after the
// press instead, whatever the release will do: a window that shows its menu
// on WM_RBUTTONUP showed two, and a menu opened under the held button took
// the release away from the window that saw the press.
//
// The gate holds the toolkit's mouse context-menu event back from the press
// until the release has been handled, and drops it when a window took
// WM_RBUTTONUP. A menu asked for by the keyboard (the menu key, Shift+F10)
// goes on at once. Either way WM_CONTEXTMENU goes first to the window of the
// widget clicked (or of the focus), and, as the default handling of a child
// window hands the message to its parent, on up through the windows that
// hold it until a handler takes it. Only when none does, the widget's own
// menu (an editor's, a line edit's) opens.
#include <utility>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

class TContextMenuGate : public QObject {
public:
    explicit TContextMenuGate(QObject* parent) : QObject(parent) {}

    static TContextMenuGate* Get()
    {
        static QPointer<TContextMenuGate> gate;
        if (gate.isNull() && qApp != nullptr) {
            gate = new TContextMenuGate(qApp);
            AfxInstallAppEventFilter(gate);
        }
        return gate.data();
    }

    void Take(bool taken)
    {
        if (held.target != nullptr)
            held.taken = taken;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ContextMenu:
            // A window disabled under a modal dialog takes no input, and so
            // is asked for no menu; the toolkit still asks the widget
            // clicked, and its filters see the request first.
            return !passing && watched->isWidgetType() && static_cast<QWidget*>(watched)->isEnabled() &&
                   Asked(static_cast<QWidget*>(watched), static_cast<QContextMenuEvent*>(event));
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                ReleaseSeen(watched);
            return false;
        case QEvent::KeyPress:
            // Taken where the window system delivers it, before the focus
            // widget sees it.
            return watched->isWindowType() && event->spontaneous() && ShiftF10(static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

    bool event(QEvent* event) override
    {
        if (event->type() != kReleaseHandled)
            return QObject::event(event);
        THeld menu = std::exchange(held, THeld());
        if (!menu.target.isNull() && !menu.taken)
            Dispatch(menu.target.data(), menu.request);
        return true;
    }

private:
    static constexpr QEvent::Type kReleaseHandled = static_cast<QEvent::Type>(QEvent::User + 0x112);

    struct TRequest {
        QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse;
        QPoint position;
        QPoint global;
        Qt::KeyboardModifiers modifiers;
    };

    struct THeld {
        QPointer<QWidget> target;
        TRequest request;
        bool taken = false;
        bool released = false;
    };

    // The toolkit asks for a menu at `widget`, the first widget it asks: the
    // request is taken here, so that the toolkit does not hand it on to the
    // parent widgets itself. One that comes while the right button is down
    // waits for its release.
    bool Asked(QWidget* widget, QContextMenuEvent* event)
    {
        TRequest request{event->reason(), event->pos(), event->globalPos(), event->modifiers()};
        if (request.reason == QContextMenuEvent::Mouse && (QGuiApplication::mouseButtons() & Qt::RightButton) != 0) {
            held = THeld{widget, request};
            return true;
        }
        Dispatch(widget, request);
        return true;
    }

    // Shift+F10 asks the focus widget for its menu as the menu key does (at
    // the text cursor where there is one); the toolkit on X11 knows only the
    // menu key.
    bool ShiftF10(const QKeyEvent* key)
    {
        constexpr Qt::KeyboardModifiers kChords =
            Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        QWidget* focus = QApplication::focusWidget();
        if (key->key() != Qt::Key_F10 || (key->modifiers() & kChords) != Qt::ShiftModifier || focus == nullptr)
            return false;
        const QRect cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint at = cursor.isValid() ? cursor.center() : focus->rect().center();
        Dispatch(focus, TRequest{QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at), key->modifiers()});
        return true;
    }

    // The release reached the window that holds the clicked widget (seen
    // first at its toolkit window, or at a widget of it when it is sent to
    // one directly): once it has been handled through, the held menu goes
    // on. The release of a popup opened meanwhile is the popup's, and the
    // menu is dropped.
    void ReleaseSeen(QObject* receiver)
    {
        if (held.target == nullptr || held.released)
            return;
        QWidget* top = held.target->window();
        const bool same = receiver->isWindowType()   ? top->windowHandle() == receiver
                          : receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() == top
                                                     : false;
        if (!same) {
            held = THeld();
            return;
        }
        held.released = true;
        QCoreApplication::postEvent(this, new QEvent(kReleaseHandled));
    }

    // WM_CONTEXTMENU to the window of `widget` and up through its parents;
    // when no handler takes it, the toolkit's own handling from `widget` on.
    void Dispatch(QWidget* widget, const TRequest& request)
    {
        QPointer<QWidget> alive(widget);
        CWnd* clicked = AfxWndOfWidget(widget);
        const HWND clickedHandle = clicked != nullptr ? clicked->GetSafeHwnd() : nullptr;
        const CPoint screen = request.reason == QContextMenuEvent::Keyboard ? CPoint(-1, -1) : ToCPoint(request.global);
        // By handle: a handler may destroy the windows. The parent is the
        // window that holds the widget, as the toolkit nests them.
        for (HWND window = clickedHandle; window != nullptr;) {
            CWnd* target = CWnd::FromHandle(window);
            QWidget* own = AfxWidgetOf(target);
            if (own == nullptr)
                return;
            CWnd* holder = own->isWindow() ? nullptr : AfxWndOfWidget(own->parentWidget());
            const HWND parent = holder != nullptr ? holder->GetSafeHwnd() : nullptr;
            if (AfxDeliverContextMenu(target, clickedHandle, screen))
                return;
            // A top-level window's default handling hands it to no one.
            window = parent;
        }
        if (alive.isNull())
            return;
        QContextMenuEvent again(request.reason, request.position, request.global, request.modifiers);
        PassOn(alive.data(), &again);
    }

public:
    // The widget's own handling of `event`, the windows not asked.
    void PassOn(QWidget* widget, QContextMenuEvent* event)
    {
        const bool outer = std::exchange(passing, true);
        QCoreApplication::sendEvent(widget, event);
        passing = outer;
    }

private:
    THeld held;
    bool passing = false;
};

}  // namespace

void AfxWatchRightClicks()
{
    TContextMenuGate::Get();
}

void AfxTakeRightButtonUp(bool taken)
{
    if (TContextMenuGate* gate = TContextMenuGate::Get())
        gate->Take(taken);
}

void AfxWidgetContextMenu(QWidget* widget, QContextMenuEvent* event)
{
    if (TContextMenuGate* gate = TContextMenuGate::Get())
        gate->PassOn(widget, event);
    else
        QCoreApplication::sendEvent(widget, event);
}
