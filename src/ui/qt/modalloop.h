// Modal loops over an owner window that may go while they run.
//
// The suite's programs serve the channel between them inside nested event
// loops too, so the window that a modal dialog or message box belongs to can
// be destroyed under it: another program sends "[Close]" while the box asks
// its question. A modal loop therefore keeps its owner by handle, never by
// pointer. `TModalOwner` disables the owner while the loop runs, enables it
// again through the handle only while the handle still names a window, and
// tells the loop when the owner's window goes, so that the loop can end.
//
// The layer's Qt dialogs (message boxes, the common dialogs) are children of
// their owner's widget, so that they stay over it and go with it, as owned
// windows do. `TQtModal` owns such a dialog, made with new, and runs it: when
// the owner goes during the loop, Qt deletes the dialog along with the owner,
// the loop ends and `Exec` answers nothing. (A dialog on the stack would be
// freed there by Qt a second time.) The caller's code after the loop checks
// its own window's handle before it touches it again.
#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <Qt>

#include "platform/window.h"

class CWnd;
class QDialog;
class QObject;
class QWidget;

class TModalOwner {
public:
    // The owner is `owner`, else the application's main window; a dialog
    // (`self`) is never its own owner.
    explicit TModalOwner(CWnd* owner, const CWnd* self = nullptr);
    // Enables the owner again, as `Enable` does.
    ~TModalOwner();
    TModalOwner(const TModalOwner&) = delete;
    TModalOwner& operator=(const TModalOwner&) = delete;

    HWND Handle() const { return handle; }
    // The owner's window, or null when there is none or it is gone.
    CWnd* Window() const;
    // Its widget (the parent of a Qt dialog over it), or null.
    QWidget* Widget() const;

    // Disables the owner's top-level window for the loop, as a Windows
    // dialog disables its owner's top-level window: neither its menus nor
    // its keys run a command under the dialog. A window that is disabled
    // already (it runs a loop of its own) stays as it is.
    void Disable();
    // Enables that window again when `Disable` disabled it and it still
    // exists, with the focus back on the widget of its window that had it.
    void Enable();
    // Calls `gone` when the owner's window is destroyed, for as long as
    // `context` lives.
    void WhenGone(QObject* context, std::function<void()> gone) const;

private:
    HWND handle = nullptr;
    // The owner's top-level window, which the loop disables.
    HWND top = nullptr;
    bool disabled = false;
    // The toolkit takes the focus from a widget that is disabled, and gives
    // a window activated again the first widget that takes the focus; the
    // platform keeps the focus where it was.
    QPointer<QWidget> focus;
};

// Tells the layer, for as long as it lives, that the top-level `window` runs
// modally: the windows opened meanwhile belong over it.
class TModalWindowScope {
public:
    explicit TModalWindowScope(QWidget* window);
    ~TModalWindowScope();
    TModalWindowScope(const TModalWindowScope&) = delete;
    TModalWindowScope& operator=(const TModalWindowScope&) = delete;
};

// The innermost modal window that runs and is shown on a screen; null for
// none.
QWidget* AfxInnermostModalWindow();
// Whether a modal window of the layer or of the toolkit runs, shown or not.
bool AfxModalWindowRunning();
// The widget that a Qt dialog over `owner` (null: the main window) gets as
// its parent, or null: while a modal window runs, the innermost one.
QWidget* AfxOwnerWidget(CWnd* owner);
// Makes the top-level `window` transient for the top-level window of
// `AfxOwnerWidget(owner)`, so that a window manager maps it above that window
// and gives it the focus.
void AfxPlaceOverOwner(QWidget* window, CWnd* owner);

// The window flags of every dialog of the layer (its own dialogs and
// property sheets, message boxes, the common dialogs): a caption with a
// close box only, as a window manager shows a dialog; a dialog is neither
// minimised nor maximised.
Qt::WindowFlags AfxDialogWindowFlags();

// The keyboard focus of a modal window and of the window under it. A window
// the layer runs modally takes the activation once it is shown, and the
// window it was shown over takes it back when it ends, as a Windows owner
// does, unless the person went to another window meanwhile. A window manager
// would do the first (and mostly the second); without one X gives the focus
// to nobody, and keys a person types go nowhere.
class TModalActivation {
public:
    // Asks for the activation of `modal` once its loop runs; `over` is the
    // window it is shown over (null: none).
    TModalActivation(QWidget* modal, QWidget* over);
    // Gives the activation back to `over`, as `Return` does.
    ~TModalActivation();
    TModalActivation(const TModalActivation&) = delete;
    TModalActivation& operator=(const TModalActivation&) = delete;
    // Call once the modal window has ended and its owner is enabled again.
    void Return();

private:
    QPointer<QWidget> modal;
    QPointer<QWidget> over;
};

// Asks for the activation of the top-level `window` (shown, or about to be
// shown: the platform activates it once it is mapped).
void AfxActivateWindow(QWidget* window);

class TQtModal {
public:
    // Takes `dialog`, made with new (a child of its owner's widget or of
    // none), and gives it a dialog's window flags.
    explicit TQtModal(QDialog* dialog);
    // Deletes the dialog when it is still there.
    ~TQtModal();
    TQtModal(const TQtModal&) = delete;
    TQtModal& operator=(const TQtModal&) = delete;

    // The dialog; null once it went with its owner.
    QDialog* Get() const;
    // Runs the dialog modally: its result code, or nothing when it went with
    // its owner during the loop.
    std::optional<int> Exec();

private:
    // A QObject pointer, so that this header needs no more of QDialog.
    QPointer<QObject> dialog;
};
