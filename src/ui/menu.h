// Menus built from the menu resources of the resource module.
//
// A `CMenu` holds a menu of the toolkit (reached by the layer's own
// libraries through ui/qt/menuqt.h). `LoadMenu` builds one from a menu resource: its
// items are the resource's top-level pop-ups, and `GetSubMenu` hands out a
// menu of one pop-up (owned by the menu it came from). The frame shows a
// loaded menu as its menu bar; `TrackPopupMenu` shows a pop-up at a point.
//
// Items carry their command ids. A chosen item sends its command to the
// menu's owner (the frame, or the window given to `TrackPopupMenu`), where it
// runs only when its update state allows it. Before a pop-up opens, every
// item's update handler runs on the owner's route (`UpdateItems`): it sets
// the item's enabled, checked and text state; an item that nobody handles is
// disabled. A frame owner hears of it first (`CFrameWnd::OnInitMenuPopup`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/resmodule.h"
#include "ui/cmdtarget.h"

class CWnd;
class TMenuBridge;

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
    // Appends an empty pop-up with `text` and answers it (owned by this
    // menu): its items send their commands to this menu's owner. Null when
    // this menu has not been made.
    CMenu* AppendPopupMenu(const char* text);
    // Inserts an item before the item `position` (MF_BYPOSITION: its index,
    // else its command); a position past the end appends it.
    BOOL InsertMenu(UINT position, UINT flags, UINT id = 0, const char* text = nullptr);
    // Deletes the item `position` (MF_BYPOSITION: its index, else its
    // command); FALSE when there is none.
    BOOL DeleteMenu(UINT position, UINT flags);
    // The text of item `item` (with its '&' marks); its length, 0 for none.
    int GetMenuString(UINT item, std::string& text, UINT flags) const;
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
    // `owner` once the menu has closed. Returns when the command is over.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);

    // The window that receives this menu's commands and routes its updates.
    void SetOwner(CWnd* owner);
    CWnd* GetOwner() const;

private:
    friend class TMenuBridge;
    CMenu* Root();

    // The toolkit's menu, through a child object of it that tells this menu
    // when the toolkit deletes it (null: no menu).
    TMenuBridge* bridge = nullptr;
    bool owned = false;
    CMenu* root = nullptr;  // the menu that built the items (null: this one)
    CWnd* owner = nullptr;
    // While `TrackPopupMenu` runs: the command chosen so far (0: none).
    bool tracking = false;
    UINT chosen = 0;
    std::vector<std::unique_ptr<CMenu>> subMenus;
};
