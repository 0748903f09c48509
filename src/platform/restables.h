// Menus, accelerator tables, tool bars and bitmaps of a module.
//
// A module publishes each kind of resource in one static table through an
// export of its own, the way it publishes its strings (platform/resmodule.h):
// "ZrvnMenuTable", "ZrvnAcceleratorTable", "ZrvnToolBarTable",
// "ZrvnBitmapTable", "ZrvnDialogTable" and "ZrvnSoundTable", each returning the first entry of an array that ends with
// an entry whose pointer field is null. The `Find...` functions look a
// resource up by id in the module given, or, for a null module, in the
// current resource module (the top of the resource-module stack) and then in
// the program's own module (`platform::SearchResourceModules`). They hand
// out pointers into the module's tables: valid while the module is loaded.
//
// The records are plain data so that a resource library builds them as
// constants and links nothing of the suite.
#pragma once

#include <cstdint>

#include "platform/export.h"
#include "platform/resmodule.h"

// Menus. A menu is its items in order, a pop-up's items right after the
// pop-up's own entry; the last item of each level carries RESMENU_END, so the
// last item of the menu ends the whole run. A separator has no text and id 0.
// A text may hold a tab before the shortcut text and '&' before the mnemonic.
enum : std::uint16_t {
    RESMENU_POPUP = 0x0010,
    RESMENU_END = 0x0080,
    RESMENU_SEPARATOR = 0x0800,
};

struct TResMenuItem {
    std::uint16_t flags;
    std::uint32_t id;
    const char* text;
};

struct TResMenu {
    std::uint32_t id;
    const TResMenuItem* items;  // null in the table's last entry
};

// Accelerators. `key` is a virtual key code when FVIRTKEY is set (VK_F1,
// 'A' for the letter A, ...), else the character typed; the modifier flags
// apply to virtual keys only.
enum : std::uint8_t {
    FVIRTKEY = 0x01,
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10,
};

struct TResAccel {
    std::uint8_t flags;
    std::uint16_t key;
    std::uint32_t command;
};

struct TResAccelTable {
    std::uint32_t id;
    const TResAccel* entries;  // null in the table's last entry
    std::uint32_t count;
};

// Tool bars: the command of each button in order, 0 for a separator. Button
// images come in order from the bitmap of the same id, `width` x `height`
// pixels each; separators take no image.
struct TResToolBar {
    std::uint32_t id;
    int width;
    int height;
    const std::uint32_t* items;  // null in the table's last entry
    std::uint32_t count;
};

// Bitmaps, stored as device-independent bitmaps are: `bitCount` bits per
// pixel (4 or 8) indexing a colour table of `colourCount` entries (0x00RRGGBB),
// rows bottom-up, each row padded to a multiple of 4 bytes; with 4 bits the
// left pixel of a pair is the high half of the byte.
struct TResBitmap {
    std::uint32_t id;
    int width;
    int height;
    int bitCount;
    int colourCount;
    const std::uint32_t* colours;
    const std::uint8_t* bits;  // null in the table's last entry
};

// The full-colour pictures of a module's bitmaps: for the bitmap entry
// `bitmap` of the same module, its pixels as 0xAARRGGBB with their alpha, rows
// top-down, at the bitmap's size and at twice its size (for a screen of twice
// the density). A module may publish them besides its bitmap table
// ("ZrvnBitmapPictureTable"); the table ends with an entry whose `argb` is
// null.
struct TResBitmapPicture {
    const TResBitmap* bitmap;
    const std::uint32_t* argb;
    const std::uint32_t* argb2x;
};

// Dialog templates: a caption and the controls in template order, each with
// its id (-1 for a label or group box without one), its window class, its
// kind (what the class's style bits choose: a push button or a check box, a
// drop-down or drop-list combo box...), its text and its rectangle in dialog
// units (a quarter of the font's average character width across, an eighth
// of its height down). A property page or a wizard page carries RESDLG_CHILD:
// it is shown inside a sheet, which adds the buttons.
enum : std::uint16_t {
    // The kinds of BUTTON.
    RESDLG_PUSHBUTTON = 1,
    RESDLG_DEFPUSHBUTTON,
    RESDLG_CHECKBOX,
    RESDLG_RADIOBUTTON,  // continues the group of the radio button before it
    RESDLG_GROUPBOX,
    // STATIC: a text, or a picture when it has an id and the code sets one.
    RESDLG_LTEXT,
    RESDLG_PICTURE,
    // EDIT.
    RESDLG_EDITTEXT,
    // COMBOBOX.
    RESDLG_DROPDOWN,
    RESDLG_DROPDOWNLIST,
    RESDLG_SIMPLECOMBO,
    // LISTBOX, SysListView32 (report view) and any other class.
    RESDLG_LISTBOX,
    RESDLG_LISTVIEW,
    RESDLG_CUSTOM,
    // BUTTON: a check box that also shows a third, indeterminate state.
    RESDLG_AUTO3STATE,
    // msctls_progress32 and msctls_updown32 (a spin button).
    RESDLG_PROGRESS,
    RESDLG_SPIN,
    RESDLG_KINDMASK = 0x00FF,
    // Flags beside the kind.
    RESDLG_GROUP = 0x0100,      // a radio button that starts a group
    RESDLG_MULTILINE = 0x0200,  // an edit of several lines, or a text that wraps
    RESDLG_READONLY = 0x0400,
    // Flags whose meaning depends on the class, as the style bits of window
    // classes do.
    RESDLG_SORT = 0x0800,          // LISTBOX, COMBOBOX: entries in the order of names
    RESDLG_CARRIER = 0x0800,       // STATIC: a value its page's code reads (a history name, a
                                   // code string, a filter), never shown to the user
    RESDLG_NOTIFY = 0x1000,        // BUTTON: double clicks and focus changes are reported
    RESDLG_PATHELLIPSIS = 0x1000,  // STATIC: a path too long for the label loses its middle
    RESDLG_PASSWORD = 0x1000,      // EDIT: a star shown for each character
    RESDLG_NUMBER = 0x2000,        // EDIT: only digits taken from the keyboard
    RESDLG_MULTIPLESEL = 0x1000,   // LISTBOX: a click selects or clears one entry
    RESDLG_EXTENDEDSEL = 0x2000,   // LISTBOX: Shift and Ctrl extend the selection
    RESDLG_BUDDYINT = 0x0800,      // msctls_updown32: the buddy shows the position
    RESDLG_AUTOBUDDY = 0x1000,     // msctls_updown32: the control before it is its buddy
    RESDLG_WRAP = 0x2000,          // msctls_updown32: the position wraps at the ends
    RESDLG_ARROWKEYS = 0x4000,     // msctls_updown32: Up and Down in the buddy step it
    RESDLG_ALIGNRIGHT = 0x8000,    // msctls_updown32: placed at the buddy's right edge
};

struct TResDialogItem {
    std::int32_t id;
    const char* className;
    std::uint16_t kind;
    const char* text;  // null: none
    std::int16_t x, y, cx, cy;
};

enum : std::uint32_t {
    RESDLG_CHILD = 0x0001,
};

struct TResDialog {
    std::uint32_t id;
    const char* caption;  // null: none
    std::uint32_t style;
    std::int16_t cx, cy;
    const TResDialogItem* items;  // null in the table's last entry
    std::uint32_t count;
};

// A resource of a numeric type of the suite's own (317: an inspector menu):
// its bytes as they are.
struct TResUserData {
    std::uint32_t type;
    std::uint32_t id;
    const std::uint8_t* data;  // null in the table's last entry
    std::uint32_t size;
};

// A sound, found by name: the bytes of a RIFF WAVE file as they are.
struct TResSound {
    const char* name;
    const std::uint8_t* data;  // null in the table's last entry
    std::uint32_t size;
};

inline constexpr const char* kMenuTableExport = "ZrvnMenuTable";
inline constexpr const char* kSoundTableExport = "ZrvnSoundTable";
inline constexpr const char* kUserDataTableExport = "ZrvnUserDataTable";
inline constexpr const char* kDialogTableExport = "ZrvnDialogTable";
inline constexpr const char* kAcceleratorTableExport = "ZrvnAcceleratorTable";
inline constexpr const char* kToolBarTableExport = "ZrvnToolBarTable";
inline constexpr const char* kBitmapTableExport = "ZrvnBitmapTable";
inline constexpr const char* kBitmapPictureTableExport = "ZrvnBitmapPictureTable";

#define ZRVN_RESOURCE_TABLE(exportName, type, table)                                                                   \
    ZRVN_EXPORT const type* exportName(void)                                                                           \
    {                                                                                                                  \
        return table;                                                                                                  \
    }

// Virtual key codes of the keys that accelerators use ('0'-'9' and 'A'-'Z'
// are their own codes).
enum : std::uint16_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_F1 = 0x70,
    VK_F24 = 0x87,
};

namespace platform {

// Null when the module publishes no such table or no resource of that id.
const TResMenu* FindMenu(HINSTANCE module, std::uint32_t id);
const TResAccelTable* FindAccelerators(HINSTANCE module, std::uint32_t id);
const TResToolBar* FindToolBar(HINSTANCE module, std::uint32_t id);
const TResBitmap* FindBitmap(HINSTANCE module, std::uint32_t id);
// The full-colour picture of `bitmap`, an entry that `FindBitmap` gave.
const TResBitmapPicture* FindBitmapPicture(HINSTANCE module, const TResBitmap* bitmap);
const TResDialog* FindDialog(HINSTANCE module, std::uint32_t id);
const TResUserData* FindUserData(HINSTANCE module, std::uint32_t type, std::uint32_t id);
const TResSound* FindSound(HINSTANCE module, const char* name);

// The number of items of the level that starts at `item` up to and including
// its RESMENU_END item, counting a pop-up with everything below it.
int MenuLevelLength(const TResMenuItem* item);

}  // namespace platform
