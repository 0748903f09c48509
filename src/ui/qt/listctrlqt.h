// The Qt side of the list control (ui/listctrl.h), for the layer's own
// libraries, the framework while it still uses Qt, and the tests.
#pragma once

#include "ui/listctrl.h"

class QTreeWidget;

// The tree widget that shows the list's rows, or null before `Create`.
QTreeWidget* AfxTreeWidgetOf(const CListCtrl* list);
