// The Qt side of menus (ui/menu.h), for the layer's own libraries and their
// tests: the toolkit's menu of a `CMenu`, its items by command id, and the
// update of a pop-up's items on a command route.
#pragma once

#include <memory>

#include "ui/menu.h"

class QAction;
class QMenu;

// The state of a command's menu item or tool-bar button (a Qt action) as
// its update handler sets it.
class CActionCmdUI : public CCmdUI {
public:
    CActionCmdUI(QAction* action, UINT id) : CCmdUI(id), action(action) {}
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(const char* text) override;

private:
    QAction* action;
};

// Deletes `menu` with its toolkit menu (items, pop-ups) once the event loop
// that is running is next served, not in a nested loop: the command of one
// of its items may be the caller, and the item must outlive it. Its items
// send no command in the meantime.
void AfxDeleteMenuLater(std::unique_ptr<CMenu> menu);
// The toolkit's menu of `menu`; null for null or a menu without one.
QMenu* AfxQMenuOf(const CMenu* menu);
// The item of command `id` anywhere below `menu`, or null.
QAction* AfxMenuItemOf(const CMenu* menu, UINT id);
// Runs the update handlers of the items of `popup` on `route`.
void AfxUpdateMenuItems(QMenu* popup, CCmdTarget* route);
// Checks or unchecks an item; an unchecked item shows no check box.
void AfxSetItemChecked(QAction* item, bool checked);
// The command id of an item (0 for separators and pop-ups), and setting it.
UINT AfxItemID(const QAction* item);
void AfxSetItemID(QAction* item, UINT id);
