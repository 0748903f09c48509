// The state of Shift, Ctrl and Alt as of the input being handled
// (ui/qt/wndqt.h).
//
// A Windows program asks for a key's state as of the message it handles:
// Ctrl with the menu key is the smart-insert menu, Shift with a command is
// its quiet form. The toolkit's own record of the modifiers follows the
// window system's events as they are read, not as they are handled: a
// person's quick Ctrl+Menu is read whole (Ctrl down, Menu down and up, Ctrl
// up) before the menu key is handled, which then finds Ctrl up. Asking the X
// server is later still. So the layer keeps the modifiers of each input
// event as the event is delivered.
#include <QApplication>
#include <QInputEvent>
#include <QPointer>

#include "ui/qt/wndqt.h"

namespace {

class TKeyStateWatch : public QObject {
public:
    explicit TKeyStateWatch(QObject* parent) : QObject(parent) {}

    static TKeyStateWatch* Get()
    {
        static QPointer<TKeyStateWatch> watch;
        if (watch.isNull() && qApp != nullptr) {
            watch = new TKeyStateWatch(qApp);
            qApp->installEventFilter(watch);
        }
        return watch.data();
    }

    bool known = false;
    Qt::KeyboardModifiers modifiers;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->spontaneous() && IsInput(event->type())) {
            modifiers = static_cast<QInputEvent*>(event)->modifiers();
            known = true;
        }
        return false;
    }

private:
    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

void AfxWatchKeyState()
{
    TKeyStateWatch::Get();
}

void AfxInstallAppEventFilter(QObject* filter)
{
    if (qApp == nullptr || filter == nullptr)
        return;
    qApp->installEventFilter(filter);
    // The filter installed last sees an event first: the watch goes on top
    // again.
    if (TKeyStateWatch* watch = TKeyStateWatch::Get(); watch != nullptr && watch != filter) {
        qApp->removeEventFilter(watch);
        qApp->installEventFilter(watch);
    }
}

Qt::KeyboardModifiers AfxInputModifiers()
{
    TKeyStateWatch* watch = TKeyStateWatch::Get();
    if (watch == nullptr || !watch->known)
        return QGuiApplication::keyboardModifiers();
    return watch->modifiers;
}
