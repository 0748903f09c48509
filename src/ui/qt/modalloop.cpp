#include "ui/qt/modalloop.h"

#include <vector>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "ui/qt/wndqt.h"
#include "ui/splash.h"
#include "ui/winapp.h"
#include "ui/wnd.h"

TModalOwner::TModalOwner(CWnd* owner, const CWnd* self)
{
    if (owner == nullptr)
        owner = AfxGetMainWnd();
    if (owner == nullptr || owner == self)
        return;
    handle = top = owner->GetSafeHwnd();
    QWidget* widget = AfxWidgetOf(owner);
    CWnd* window = widget != nullptr ? AfxWndOfWidget(widget->window()) : nullptr;
    if (window != nullptr && window != self)
        top = window->GetSafeHwnd();
}

TModalOwner::~TModalOwner()
{
    Enable();
}

CWnd* TModalOwner::Window() const
{
    return platform::IsWindow(handle) ? CWnd::FromHandle(handle) : nullptr;
}

QWidget* TModalOwner::Widget() const
{
    CWnd* window = Window();
    return window != nullptr ? AfxWidgetOf(window) : nullptr;
}

void TModalOwner::Disable()
{
    if (disabled || !platform::IsWindowEnabled(top))
        return;
    QWidget* widget = Widget();
    focus = widget != nullptr ? widget->window()->focusWidget() : nullptr;
    platform::EnableWindow(top, 0);
    disabled = true;
}

void TModalOwner::Enable()
{
    if (!disabled)
        return;
    disabled = false;
    platform::EnableWindow(top, 1);
    // A window that is not active keeps it for when it is activated again.
    if (!focus.isNull() && platform::IsWindow(top) && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
    focus = nullptr;
}

void TModalOwner::WhenGone(QObject* context, std::function<void()> gone) const
{
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    QObject::connect(widget, &QObject::destroyed, context, [gone = std::move(gone)]() { gone(); });
}

namespace {

// The modal windows running, innermost last.
std::vector<QPointer<QWidget>>& ModalWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// A window disabled under a modal one that the window manager activates (a
// click on it) hands the activation to the modal window, as Windows
// activates a disabled owner's enabled pop-up: the keys that follow go to
// the window that takes them.
class TDisabledOwnerActivation : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate || !receiver->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(receiver);
        if (!window->isWindow() || window->isEnabled())
            return false;
        QWidget* modal = AfxInnermostModalWindow();
        if (modal == nullptr || modal->window() == window)
            return false;
        QPointer<QWidget> target(modal->window());
        QMetaObject::invokeMethod(
            target,
            [target] {
                if (!target.isNull() && target->isVisible()) {
                    target->raise();
                    target->activateWindow();
                }
            },
            Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

TModalWindowScope::TModalWindowScope(QWidget* window)
{
    // One filter per application object; it goes with it.
    static QPointer<TDisabledOwnerActivation> activation;
    if (activation.isNull() && qApp != nullptr) {
        activation = new TDisabledOwnerActivation;
        activation->setParent(qApp);
        AfxInstallAppEventFilter(activation);
    }
    ModalWindows().emplace_back(window);
    AfxSplashModalBegin();
}

TModalWindowScope::~TModalWindowScope()
{
    ModalWindows().pop_back();
    AfxSplashModalEnd();
}

QWidget* AfxInnermostModalWindow()
{
    // A modal window hidden (the wizard gallery waits so while its wizard
    // runs) or off every screen is passed over: what opens now belongs over
    // a window that a person sees.
    auto onAScreen = [](const QWidget* window) {
        const QRect frame = window->frameGeometry();
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->geometry().intersects(frame))
                return true;
        return false;
    };
    for (auto it = ModalWindows().rbegin(); it != ModalWindows().rend(); ++it)
        if (!it->isNull() && (*it)->isVisible() && onAScreen(it->data()))
            return it->data();
    return nullptr;
}

bool AfxModalWindowRunning()
{
    for (const QPointer<QWidget>& window : ModalWindows())
        if (!window.isNull())
            return true;
    return QApplication::activeModalWidget() != nullptr;
}

QWidget* AfxOwnerWidget(CWnd* owner)
{
    // A window opened while a modal one runs belongs over that one, as a
    // Windows window's owner is its owner's last active pop-up.
    if (QWidget* modal = AfxInnermostModalWindow())
        return modal;
    return TModalOwner(owner).Widget();
}

void AfxPlaceOverOwner(QWidget* window, CWnd* owner)
{
    if (window == nullptr || !window->isWindow())
        return;
    QWidget* over = AfxOwnerWidget(owner);
    over = over != nullptr ? over->window() : nullptr;
    if (over == nullptr || over == window)
        return;
    // Without a transient parent the toolkit makes a dialog transient for
    // its hidden leader window, which a window manager may stack anywhere.
    window->winId();
    QWindow* handle = window->windowHandle();
    QWindow* overHandle = over->windowHandle();
    if (handle != nullptr && overHandle != nullptr)
        handle->setTransientParent(overHandle);
}

void AfxActivateWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    window->raise();
    window->activateWindow();
}

TModalActivation::TModalActivation(QWidget* modal, QWidget* over)
    : modal(modal), over(over != nullptr ? over->window() : nullptr)
{
    // Queued, so that it comes once the loop runs and the window is shown:
    // a window not yet mapped takes the activation when it maps.
    QPointer<QWidget> shown(modal);
    QMetaObject::invokeMethod(
        modal,
        [shown] {
            if (!shown.isNull() && shown->isVisible() && QApplication::activeWindow() != shown->window())
                AfxActivateWindow(shown->window());
        },
        Qt::QueuedConnection);
}

TModalActivation::~TModalActivation()
{
    Return();
}

void TModalActivation::Return()
{
    if (over.isNull())
        return;
    QWidget* active = QApplication::activeWindow();
    if (over->isVisible() && (active == nullptr || (!modal.isNull() && active == modal->window())))
        over->activateWindow();
    over = nullptr;
}

Qt::WindowFlags AfxDialogWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

TQtModal::TQtModal(QDialog* dialog) : dialog(dialog)
{
    if (dialog != nullptr)
        dialog->setWindowFlags(AfxDialogWindowFlags());
}

TQtModal::~TQtModal()
{
    delete dialog.data();
}

QDialog* TQtModal::Get() const
{
    return static_cast<QDialog*>(dialog.data());
}

std::optional<int> TQtModal::Exec()
{
    if (dialog.isNull())
        return std::nullopt;
    // exec's own loop ends when the dialog is deleted with its owner.
    TModalWindowScope running(Get());
    TModalActivation activation(Get(), Get()->parentWidget());
    AfxCancelMouseModes();
    int result = Get()->exec();
    if (dialog.isNull())
        return std::nullopt;
    return result;
}
