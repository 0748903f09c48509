// The controls of dialogs: one window per control of a dialog template, made
// by the factory of the control's window class.
//
// The layer's own classes are BUTTON, STATIC, EDIT, COMBOBOX, LISTBOX,
// msctls_progress32 and msctls_updown32, whose windows are the control
// classes of ui/button.h, ui/statictext.h, ui/editctrl.h, ui/combobox.h,
// ui/listbox.h, ui/progress.h and ui/spinbutton.h (so that
// `static_cast<CEdit*>(GetDlgItem(id))` is valid), and SysListView32 (a
// `CListCtrl` of ui/listctrl.h in report mode); the kind and flags of a
// template's control choose its style. Other libraries register their own classes by name with
// `AfxRegisterControlClass`: the factory makes the control's window (a
// `CWnd` that attached its widget below the dialog's) and the dialog owns it.
//
// A control tells its dialog what happens to it as Windows controls do: a
// WM_COMMAND with the control's id in the low word and the notification
// code in the high word (ui/ctrlnotify.h).
//
// Positions are in dialog units: a quarter of the font's average character
// width across, an eighth of its height down (`TDialogUnits`).
//
// The toolkit's side of the controls (the window of a widget made by the
// layer, the text of a control's widget, a widget's notification) is in
// ui/qt/controlsqt.h.
#pragma once

#include <functional>
#include <string>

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

// The pixel size of dialog units for a font of the given average character
// width and height in pixels (ui/qt/controlsqt.h measures a font).
class TDialogUnits {
public:
    TDialogUnits(double baseX, int baseY) : baseX(baseX), baseY(baseY) {}
    CRect MapDialogRect(int x, int y, int cx, int cy) const;
    int MapX(int units) const;
    int MapY(int units) const;

private:
    double baseX;  // the average character width, in pixels
    int baseY;     // the character height, in pixels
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
