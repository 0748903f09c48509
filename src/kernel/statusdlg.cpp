// Status dialog interface, its worker side, and the notifier.
#include "kernel/statusdlg.h"

#include "kernel/childproc.h"

void TStatusDialog::CancelRequested()
{
    cancelRequested = 1;
}

int TStatusDialog::IsCanceled() const
{
    // Pumping first gives a waiting click on Cancel the chance to reach CancelRequested, so the
    // flag read next is up to date.
    PeekMessageLoop(nullptr);
    return cancelRequested;
}

int TStatusDialog::IsOpen()
{
    return openCount;
}

TStatusDialogUser::TStatusDialogUser(TStatusDialog* dialog, int owns)
    : statusDialog(dialog), canceled(0), ownsDialog(owns)
{}

TStatusDialogUser::~TStatusDialogUser()
{
    SetStatusDialog(nullptr, 1);
}

void TStatusDialogUser::SetStatusDialog(TStatusDialog* dialog, int owns)
{
    // Binding the dialog already bound must not delete it under the caller.
    if (ownsDialog && statusDialog && statusDialog != dialog)
        delete statusDialog;
    statusDialog = dialog;
    // Ownership is replaced even when the same dialog is bound again, so passing 0 then leaves the
    // deletion to the caller.
    ownsDialog = owns;
}

int TStatusDialogUser::StatBegin(int allowCancel)
{
    // With no dialog the work may still start, so the answer is success; a cancel left from an
    // earlier run would otherwise stop it at once.
    if (!statusDialog) {
        canceled = 0;
        return 1;
    }
    return statusDialog->Begin(allowCancel);
}

void TStatusDialogUser::StatEnd()
{
    if (statusDialog)
        statusDialog->End();
}

void TStatusDialogUser::StatCancel()
{
    if (statusDialog)
        statusDialog->CancelRequested();
    else
        canceled = 1;
}

int TStatusDialogUser::StatIsCanceled() const
{
    PeekMessageLoop(nullptr);
    return statusDialog ? statusDialog->IsCanceled() : canceled;
}

int TStatusDialogUser::StatIsOpen()
{
    return statusDialog ? statusDialog->IsOpen() : 0;
}

void TStatusDialogUser::StatStatus(const char* text, int line)
{
    PeekMessageLoop(nullptr);
    if (statusDialog)
        statusDialog->Status(text, line);
}

// Masking keeps a negative or large id from looking like a pointer: 0x12345 is passed as 0x2345
// and -1 as 0xFFFF. An id whose low 16 bits are 0 arrives as a null text, which clears the line.
void TStatusDialogUser::StatStatus(int stringId, int line)
{
    // The id travels in the text pointer with its high bits zero, as the
    // dialog's Status expects of a string id.
    std::uintptr_t id = static_cast<std::uintptr_t>(static_cast<unsigned>(stringId) & 0xFFFFu);
    StatStatus(reinterpret_cast<const char*>(id), line);
}

int TStatusDialogUser::IsCanceled()
{
    if (!StatIsCanceled())
        return 0;
    Fail(ESP_CANCELED);
    return 1;
}

HWND TNotifier::SetNotifyWnd(HWND wnd)
{
    HWND previous = notifyWnd;
    notifyWnd = wnd;
    return previous;
}

int TNotifier::NotifierCanNotify() const
{
    return notifyWnd && platform::IsWindow(notifyWnd) ? 1 : 0;
}

LRESULT TNotifier::SendNotification(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A 0 may also be the window's own answer, so it does not prove that nothing was sent.
    return NotifierCanNotify() ? platform::SendMessage(notifyWnd, message, wParam, lParam) : 0;
}

int TNotifier::PostNotification(UINT message, WPARAM wParam, LPARAM lParam)
{
    return NotifierCanNotify() ? platform::PostMessage(notifyWnd, message, wParam, lParam) : 0;
}
