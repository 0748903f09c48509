// The Qt side of the dialog controls (ui/controls.h), for the layer's own
// libraries and their tests: the window of a widget that the layer made, the
// text of a control's widget, the notification of a widget to its dialog and
// the dialog units of a font.
#pragma once

#include <string>

#include "ui/controls.h"

class QFont;
class QWidget;

// The window of a control made around a widget (a sheet's buttons, a
// report-view list): it owns its widget, sends the control's notifications
// to its dialog and answers the window text with the widget's caption.
class CDlgControl : public CWnd {
public:
    CDlgControl(QWidget* widget, CWnd* dialog);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The dialog units of a font: its average character width and its height.
TDialogUnits DialogUnitsOf(const QFont& font);

// Text of a control as WM_GETTEXT/WM_SETTEXT see it (its window answers
// them): an edit's or combo
// box's text, a button's or label's caption, a group box's title.
std::string AfxGetControlText(const QWidget* widget);
void AfxSetControlText(QWidget* widget, const char* text);
// Sends `code` about the control `widget` to the dialog that holds it.
void AfxNotifyParent(QWidget* widget, UINT code);
