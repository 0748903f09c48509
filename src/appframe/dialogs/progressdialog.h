// The progress dialog of the batch tools: the framework's `TStatusDialog`.
//
// A modeless dialog (template 109 unless the caller names another) with a
// caption and a few status lines, and a Cancel button that only records the
// user's wish (`CancelRequested`); the running engine asks for it through
// `IsCanceled`, which lets pending window messages through first. While it
// is open the program's main window is disabled, so the user can only watch
// and cancel. `Begin`/`End` nest: only the outermost pair opens and closes
// the window, so the layers of a run may each open it without flicker.
//
// Status lines: line n > 0 is control 100 + n, line -n control 100 - n (the
// label of line n), line 0 the caption. A text on line 1 or 2 empties the
// lines after it up to 3; a text on line -n empties line n. A text value whose
// high 16 bits are zero is the id of a string of the user-interface library.
// Each text is set at once; the dialog is drawn at most every 40 ms, so an
// engine that names every item it treats does not wait for its drawing.
#pragma once

#include "appframe/dialogs/dialogbase.h"
#include "kernel/statusdlg.h"

class TZorvaneStatusDialog : public TZorvaneDialog, public TStatusDialog {
public:
    // `owner` is the window the dialog is centred over (the main window when
    // null); `dialogId` 0 selects template 109.
    TZorvaneStatusDialog(CWnd* owner, TSystem* system, int dialogId = 0);
    // Closes every open level.
    ~TZorvaneStatusDialog() override;

    // Opens one level; the first makes and shows the window. Without
    // `allowCancel` the dialog ends above its Cancel button, which is
    // disabled. 0 when the window cannot be made (nothing stays open).
    int Begin(int allowCancel) override;
    void End() override;
    void Status(const char* text, int line) override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    int restoreFocus = 1;
    int disableMainWindow = 1;

protected:
    void OnTimer(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void SetInfo(const char* text, int line);
    void ShrinkAboveCancel();
    // A text that comes within a drawing's interval of the last one is set
    // at once and drawn by a timer, with the texts after it.
    void HoldDrawing();
    void DrawHeld();

    CWnd* mainWindow;
    CWnd* owner;
    int mainWindowDisabled = 0;
    int drawingHeld = 0;
    int lastDrawn = -1000000;
};
