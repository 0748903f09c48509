// The controls of dialogs: one window per control of a dialog template, made
// by the factory of the control's window class.
//
// The layer's own classes are BUTTON, STATIC, EDIT, COMBOBOX, LISTBOX,
// msctls_progress32 and msctls_updown32, whose windows are the control
// classes of ui/button.h, ui/statictext.h, ui/editctrl.h, ui/combobox.h,
// ui/listbox.h, ui/progress.h and ui/spinbutton.h (so that
// `static_cast<CEdit*>(GetDlgItem(id))` is valid), and SysListView32 (a
// report-view list); the kind and flags of a template's control choose its
// style. Other libraries register their own classes by name with
// `AfxRegisterControlClass`: the factory makes the control's window (a
// `CWnd` that attached its widget below the dialog's) and the dialog owns it.
//
// A control tells its dialog what happens to it as Windows controls do: a
// WM_COMMAND with the control's id in the low word and the notification
// code in the high word (ui/ctrlnotify.h).
//
// Positions are in dialog units: a quarter of the font's average character
// width across, an eighth of its height down (`TDialogUnits`).
#pragma once

#include <functional>
#include <string>

#include <QFont>
#include <QRect>

#include "platform/restables.h"
#include "ui/button.h"
#include "ui/combobox.h"
#include "ui/ctrlnotify.h"
#include "ui/editctrl.h"
#include "ui/listbox.h"
#include "ui/progress.h"
#include "ui/spinbutton.h"
#include "ui/statictext.h"
#include "ui/wnd.h"

// The id of a label or group box without one.
inline constexpr int IDC_STATIC = -1;

// The pixel size of dialog units for a font.
class TDialogUnits {
public:
    explicit TDialogUnits(const QFont& font);
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    int MapX(int units) const;
    int MapY(int units) const;

private:
    double baseX;  // the average character width, in pixels
    int baseY;     // the character height, in pixels
};

// The window of a control made around a widget (a sheet's buttons, a
// report-view list): it owns its widget, sends the control's notifications
// to its dialog and answers the window text with the widget's caption.
class CDlgControl : public CWnd {
public:
    CDlgControl(QWidget* widget, CWnd* dialog);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Makes the window of `item` below `dialog`'s widget; null when it cannot.
using TControlFactory = std::function<CWnd*(const TResDialogItem& item, CWnd* dialog)>;

// Registers `factory` for window class `className` (replacing an earlier
// one); an empty factory removes the class. The layer's own classes cannot be
// replaced: FALSE.
BOOL AfxRegisterControlClass(const char* className, TControlFactory factory);
// The factory of a class, the layer's own, a registered one or a window class
// registered by name (ui/wndclass.h); empty when the class is unknown.
TControlFactory AfxFindControlClass(const char* className);

// TRUE when windows of the class delete themselves with their widget (a
// window class registered by name, ui/wndclass.h), so a dialog must not.
BOOL AfxControlClassDeletesItself(const char* className);

// The dialog-unit id of a control's widget (set by the dialog), or 0.
int AfxGetControlId(const QWidget* widget);
void AfxSetControlId(QWidget* widget, int id);

// Text of a control as WM_GETTEXT/WM_SETTEXT see it (its window answers
// them): an edit's or combo box's text, a button's or label's caption, a
// group box's title.
std::string AfxGetControlText(const QWidget* widget);
void AfxSetControlText(QWidget* widget, const char* text);
// Sends `code` about the control `widget` to the dialog that holds it.
void AfxNotifyParent(QWidget* widget, UINT code);
