// The Qt side of the dialog controls (ui/controls.h), for the layer's own
// libraries and their tests: the window of a widget that the layer made, the
// text of a control's widget, the notification of a widget to its dialog and
// the dialog units of a font.
#pragma once

#include <string>

#include "ui/controls.h"

class QFont;
class QFontMetrics;
class QString;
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
// What a label of SS_PATHELLIPSIS shows of `path` in `width` pixels: the
// whole path when it fits; else its head cut short before the last name
// ("/home/…/gadget.h"); when not even that fits, the end of the last name
// after an ellipsis.
QString AfxPathShown(const QFontMetrics& metrics, const QString& path, int width);
// Sends `code` about the control `widget` to the dialog that holds it.
void AfxNotifyParent(QWidget* widget, UINT code);
