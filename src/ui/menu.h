// Menus built from the menu resources of the resource module.
//
// A `CMenu` holds a Qt menu. `LoadMenu` builds one from a menu resource: its
// items are the resource's top-level pop-ups, and `GetSubMenu` hands out a
// menu of one pop-up (owned by the menu it came from). The frame shows a
// loaded menu as its menu bar; `TrackPopupMenu` shows a pop-up at a point.
//
// Items carry their command ids. A chosen item sends its command to the
// menu's owner (the frame, or the window given to `TrackPopupMenu`), where it
// runs only when its update state allows it. Before a pop-up opens, every
// item's update handler runs on the owner's route (`UpdateItems`): it sets
// the item's enabled, checked and text state; an item that nobody handles is
// disabled.
#pragma once

#include <memory>
#include <vector>

#include <QMenu>
#include <QPointer>

#include "platform/resmodule.h"
#include "ui/cmdtarget.h"

class CWnd;

// The flags of AppendMenu, EnableMenuItem and CheckMenuItem.
enum : UINT {
    MF_STRING = 0x0000,
    MF_ENABLED = 0x0000,
    MF_BYCOMMAND = 0x0000,
    MF_UNCHECKED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
};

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

class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Builds the menu `id` of `module` (null: the current resource module).
    // FALSE when there is no such menu or this menu holds one already.
    BOOL LoadMenu(UINT id, HINSTANCE module = nullptr);
    // An empty pop-up menu to fill with `AppendMenu`.
    BOOL CreatePopupMenu();
    BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
    // Destroys the Qt menu (when this menu owns it).
    BOOL DestroyMenu();

    int GetMenuItemCount() const;
    // The command of the item at `position`: 0 for a separator, 0xFFFFFFFF
    // for a pop-up or a position out of range.
    UINT GetMenuItemID(int position) const;
    // The pop-up at `position`, or null.
    CMenu* GetSubMenu(int position);
    // Previous state (MF_GRAYED or MF_CHECKED), or 0xFFFFFFFF when the item
    // does not exist.
    UINT EnableMenuItem(UINT item, UINT flags);
    UINT CheckMenuItem(UINT item, UINT flags);

    // Shows the menu at screen point (x, y); the chosen command goes to
    // `owner`. Returns when the menu closes.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);

    // The window that receives this menu's commands and routes its updates.
    void SetOwner(CWnd* owner);
    CWnd* GetOwner() const;

    QMenu* GetQMenu() const { return menu; }
    // The item of command `id` anywhere below this menu, or null.
    QAction* FindItem(UINT id) const;
    // Runs the update handlers of the items of `popup` on `route`.
    static void UpdateItems(QMenu* popup, CCmdTarget* route);
    // The command id of an item (0 for separators and pop-ups), and setting it.
    static UINT ItemID(const QAction* item);
    static void SetItemID(QAction* item, UINT id);

private:
    void Fill(QMenu* into, const struct TResMenuItem* items);
    QAction* AddItem(QMenu* into, UINT flags, UINT id, const char* text);
    QAction* ItemAt(UINT item, UINT flags) const;
    CMenu* Root();

    QPointer<QMenu> menu;
    bool owned = false;
    CMenu* root = nullptr;  // the menu that built the items (null: this one)
    CWnd* owner = nullptr;
    std::vector<std::unique_ptr<CMenu>> subMenus;
};
