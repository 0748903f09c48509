// The colours of a control's text and background.
//
// On Windows a dialog answers WM_CTLCOLOR each time a control paints; here a
// program gives a control its colours once and the control keeps them: a
// label or picture fills its background with them, an edit its text area.
#pragma once

#include "ui/gdiobjects.h"
#include "ui/wnd.h"

// Gives `control` its text colour and background colour; nothing for null
// or a window without a widget.
void AfxSetCtlColors(CWnd* control, COLORREF text, COLORREF background);
