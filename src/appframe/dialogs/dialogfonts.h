// Fonts that the suite's dialogs give single controls: a line that must
// stand out is drawn in the bold cut of the font it had.
#pragma once

#include "ui/gdiobjects.h"
#include "ui/wnd.h"

// Draws `control`'s text in bold. `bold` is made from the control's font on
// the first call and kept for the later ones, so one object serves every
// line of a dialog; it belongs to the caller and must live as long as the
// controls use it. Nothing happens for a null control.
void ShowInBold(CWnd* control, CFont& bold);
