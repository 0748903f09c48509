// The Qt side of the window styles of ui/wnd.h (wndstyle.cpp): the window
// flags behind the extended styles of top-level windows. For the layer's own
// sources.
#pragma once

#include <QWidget>

// Sets or clears `flag` of a top-level widget; a shown widget stays shown
// (Qt hides a window whose flags change, Windows does not).
void AfxSetWindowFlag(QWidget* widget, Qt::WindowType flag, bool on);
