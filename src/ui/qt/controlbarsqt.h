// The Qt side of the control bars (ui/controlbars.h), for the layer's own
// libraries, the framework while it still uses Qt, and the tests: the
// toolkit's tool bar of a bar, its buttons by command, the status bar's
// panes.
#pragma once

#include "ui/controlbars.h"

class QAction;
class QLabel;
class QToolBar;

// The tool bar of a `CToolBar` or a `CToolBarCtrl`, or null.
QToolBar* AfxToolBarOf(const CWnd* bar);
// The button of command `id` on such a bar, or null.
QAction* AfxToolBarButtonOf(const CWnd* bar, UINT id);
// The label of pane `index` of a status bar, or null.
QLabel* AfxStatusPaneOf(const CStatusBar* bar, int index);
