// Progress reporting, cancel requests and notifications of long kernel work.
//
// The kernel holds no user-interface code. A worker (batch engine, DX reader,
// update engine) reports progress to a `TStatusDialog` that the program
// implements, learns about the user's cancel through it, and tells the window
// that started it about each finished item through `TNotifier`.
//
// - `TStatusDialog`: the abstract progress dialog.
// - `TStatusDialogUser`: the worker's side: drives one bound dialog (or none),
//   lets pending window messages through while it works, and turns a cancel
//   into status ESP_CANCELED "Operation canceled by user" in its `ESP`.
// - `TNotifier`: sends or posts messages to one notify window; a window that
//   has gone in the meantime is skipped and the answer is 0.
//
// Everything runs on the user-interface thread. The status calls pump window
// messages, so window procedures may run inside a worker's loop.
#pragma once

#include "kernel/esp.h"
#include "platform/window.h"

// Notifications sent through `TNotifier`: after each class of a batch-engine
// run, and after each class stored by the update engine.
constexpr UINT ZRVN_NOTIFY_CLASS_DONE = WM_USER + 100;    // 1124
constexpr UINT ZRVN_NOTIFY_CLASS_STORED = WM_USER + 101;  // 1125

// The progress dialog. The application framework implements it as a modeless
// dialog with status lines and an optional Cancel button.
class TStatusDialog {
public:
    TStatusDialog() = default;
    virtual ~TStatusDialog() = default;

    // Opens the dialog, or enters it once more when it is open; allowCancel 0
    // asks for no Cancel button. Non-zero on success.
    virtual int Begin(int allowCancel) = 0;
    // Records the user's cancel (the Cancel button calls it). Never undone.
    virtual void CancelRequested();
    // Leaves one level of Begin; the dialog closes when the last is left.
    virtual void End() = 0;
    // Lets pending window messages through, then answers whether a cancel was requested.
    virtual int IsCanceled() const;
    // Non-zero while the dialog is open.
    virtual int IsOpen();
    // Shows `text` on line `line`: 0 is the title, n > 0 a status line, -n the
    // label of status line n. A null text clears the line. A text value whose
    // high bits (above the low 16) are all zero is no pointer but the id of a
    // string of the user-interface resources (`IsStringId`).
    virtual void Status(const char* text, int line) = 0;

    // 1 when a text value passed to Status is a string id, not a pointer.
    static int IsStringId(const char* text)
    {
        return text && (reinterpret_cast<std::uintptr_t>(text) >> 16) == 0 ? 1 : 0;
    }
    static unsigned StringId(const char* text)
    {
        return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(text) & 0xFFFF);
    }

protected:
    int openCount = 0;        // kept by the implementation; non-zero means open
    int cancelRequested = 0;  // set by CancelRequested, never cleared here
};

// The worker's side of a status dialog. With no dialog bound, cancel is kept
// in a flag of its own, which StatBegin clears.
class TStatusDialogUser : public virtual ESP {
public:
    // Binds `dialog` (may be null); non-zero `ownsDialog` makes this object
    // delete it when it is replaced or when this object is destroyed.
    TStatusDialogUser(TStatusDialog* dialog = nullptr, int ownsDialog = 0);
    virtual ~TStatusDialogUser();
    TStatusDialogUser(const TStatusDialogUser&) = delete;
    TStatusDialogUser& operator=(const TStatusDialogUser&) = delete;

    // Deletes the current dialog when owned, then binds `dialog`.
    void SetStatusDialog(TStatusDialog* dialog, int ownsDialog);
    TStatusDialog* GetStatusDialog() const { return statusDialog; }

protected:
    int StatBegin(int allowCancel);
    void StatEnd();
    void StatCancel();
    int StatIsCanceled() const;
    int StatIsOpen();
    void StatStatus(const char* text, int line);
    // Shows a user-interface string: only the low 16 bits of the id are passed.
    void StatStatus(int stringId, int line);

    // When a cancel was requested: records status ESP_CANCELED and returns 1;
    // else 0.
    virtual int IsCanceled();

private:
    TStatusDialog* statusDialog;
    int canceled;
    int ownsDialog;
};

// Sends or posts notifications to one window that the user interface owns.
class TNotifier {
public:
    TNotifier() = default;
    TNotifier(const TNotifier&) = default;
    TNotifier& operator=(const TNotifier&) = default;
    virtual ~TNotifier() = default;

    // Sets the notify window; returns the previous one.
    HWND SetNotifyWnd(HWND wnd);

protected:
    // 1 when a notify window is set and still exists.
    int NotifierCanNotify() const;
    // The window's answer, or 0 without sending when it cannot be notified.
    LRESULT SendNotification(UINT message, WPARAM wParam, LPARAM lParam);
    // The post's result, or 0 without posting when it cannot be notified.
    int PostNotification(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND notifyWnd = nullptr;
};
