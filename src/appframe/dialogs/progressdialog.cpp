/*
 * Shows a run's progress in a modeless window that nested callers share through one open count.
 * Begin raises the count, and the first level disables the main window, then creates, centres and
 * shows the dialog; End lowers it, and the last level undoes this. Status does nothing while no
 * level is open; otherwise it stores its text in the controls at once but may leave the painting
 * to a timer, whose tick or the last End catches up.
 */
#include "appframe/dialogs/progressdialog.h"

#include <chrono>

#include "kernel/system.h"
#include "ui/winapp.h"

namespace {

constexpr int kDefaultTemplate = 109;
// The highest status line that a text on line 1 or 2 empties.
constexpr int kLastLine = 3;
// The dialog is drawn at most this often; texts that come faster (an import
// names every member it reads) are set at once but drawn together.
constexpr int kDrawEveryMs = 40;
constexpr UINT kDrawTimer = 1;

int NowMs()
{
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

BEGIN_MESSAGE_MAP(TZorvaneStatusDialog, TZorvaneDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

TZorvaneStatusDialog::TZorvaneStatusDialog(CWnd* owner, TSystem* system, int dialogId)
    : TZorvaneDialog(nullptr, system, dialogId != 0 ? dialogId : kDefaultTemplate, 0), mainWindow(AfxGetMainWnd()),
      owner(owner)
{}

TZorvaneStatusDialog::~TZorvaneStatusDialog()
{
    // Each End lowers the count by one, so the loop stops at 0, and the last pass gives the main
    // window back.
    while (openCount > 0)
        End();
    DestroyWindow();
}

int TZorvaneStatusDialog::Begin(int allowCancel)
{
    if (openCount++ > 0)
        return 1;
    // A main window that is already disabled is left so and not recorded, so End will not enable
    // it.
    if (disableMainWindow && mainWindow != nullptr && mainWindow->IsWindowEnabled()) {
        mainWindow->EnableWindow(FALSE);
        mainWindowDisabled = 1;
    }
    if (!Create(GetTemplateId(), nullptr)) {
        // The count is already 1 here, so End takes it back to 0 and enables the main window
        // again.
        End();
        return 0;
    }
    if (!allowCancel && GetDlgItem(IDCANCEL) != nullptr)
        ShrinkAboveCancel();
    CenterWindow(owner != nullptr ? owner : mainWindow);
    ShowWindow(SW_SHOW);
    return 1;
}

void TZorvaneStatusDialog::ShrinkAboveCancel()
{
    CWnd* cancel = GetDlgItem(IDCANCEL);
    CRect window, client, button;
    GetWindowRect(&window);
    GetClientRect(&client);
    cancel->GetWindowRect(&button);
    ScreenToClient(&button);
    // The client area ends where the button begins; the frame stays as it is.
    SetRedraw(FALSE);
    // With a window 200 high, a client area of 170 and the button's top at 120, the new height is
    // 200 - 170 + 120 = 150.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height() + button.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetRedraw(TRUE);
    cancel->EnableWindow(FALSE);
}

void TZorvaneStatusDialog::End()
{
    if (openCount <= 0 || --openCount > 0)
        return;
    // Clears the held flag with its timer; left set, it would make HoldDrawing return early after
    // the next Begin.
    DrawHeld();
    if (mainWindow != nullptr) {
        if (mainWindowDisabled) {
            mainWindow->EnableWindow(TRUE);
            mainWindowDisabled = 0;
        }
        if (restoreFocus)
            mainWindow->SetFocus();
    }
    DestroyWindow();
    // The next Begin makes the controls afresh.
    DestroyControls();
}

void TZorvaneStatusDialog::Status(const char* text, int line)
{
    if (openCount <= 0)
        return;
    String shown;
    if (IsStringId(text))
        shown = GetSystem()->UIStringOr(static_cast<int>(StringId(text)), "");
    else if (text != nullptr)
        shown = text;
    // Must precede SetInfo, so that drawing is already off when the texts change.
    HoldDrawing();
    SetInfo(shown, line);
    if (line == 1 || line == 2) {
        for (int next = line + 1; next <= kLastLine; ++next)
            SetInfo("", next);
    } else if (line < 0) {
        SetInfo("", -line);
    }
}

void TZorvaneStatusDialog::HoldDrawing()
{
    const int now = NowMs();
    // Later texts don't restart the timer, so a steady stream cannot put off the drawing.
    if (drawingHeld)
        return;
    if (now - lastDrawn >= kDrawEveryMs) {
        lastDrawn = now;
        return;
    }
    // Drawn by the timer, with every text set until then.
    SetRedraw(FALSE);
    drawingHeld = 1;
    SetTimer(kDrawTimer, static_cast<UINT>(kDrawEveryMs), nullptr);
}

void TZorvaneStatusDialog::DrawHeld()
{
    if (!drawingHeld)
        return;
    drawingHeld = 0;
    KillTimer(kDrawTimer);
    SetRedraw(TRUE);
    Invalidate();
    lastDrawn = NowMs();
}

void TZorvaneStatusDialog::OnTimer(UINT id)
{
    if (id == kDrawTimer)
        DrawHeld();
}

void TZorvaneStatusDialog::SetInfo(const char* text, int line)
{
    if (line == 0)
        SetWindowText(text);
    else if (GetDlgItem(100 + line) != nullptr)
        SetDlgItemText(100 + line, text);
}

BOOL TZorvaneStatusDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    // Stays hidden until Begin has sized and centred it.
    ShowWindow(SW_HIDE);
    for (int line : {1, -1, 2, -2})
        SetInfo("", line);
    return TRUE;
}

void TZorvaneStatusDialog::OnCancel()
{
    // Only records the wish; the window stays until End.
    CancelRequested();
}
