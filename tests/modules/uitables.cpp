// A resource module with one small table of each kind (menu, accelerators,
// tool bar, bitmaps), for the look-ups through the resource-module stack. Its
// menu 107 and tool bar 200 have the ids of real ones of the user-interface
// library, so that a test sees which module answered.
#include "platform/restables.h"

namespace {

const TResMenuItem kMenu107[] = {
    {RESMENU_POPUP, 0, "&Test"},
    {0, 1001, "&One\tCtrl+1"},
    {RESMENU_SEPARATOR, 0, nullptr},
    {RESMENU_POPUP | RESMENU_END, 0, "&More"},
    {RESMENU_END, 1002, "&Two"},
    {RESMENU_POPUP | RESMENU_END, 0, "&Last"},
    {RESMENU_END, 1003, "T&hree"},
};

const TResMenu kMenus[] = {
    {107, kMenu107},
    {0, nullptr},
};

const TResAccel kAccel5[] = {
    {FVIRTKEY | FCONTROL, '1', 1001},
    {0, '+', 1002},
};

const TResAccelTable kAccelerators[] = {
    {5, kAccel5, 2},
    {0, nullptr, 0},
};

const std::uint32_t kButtons200[] = {1001, 0, 1002};

const TResToolBar kToolBars[] = {
    {200, 4, 2, kButtons200, 3},
    {0, 0, 0, nullptr, 0},
};

const std::uint32_t kColours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// 8 x 2 pixels at 4 bits, bottom row first, each row padded to 4 bytes: the
// bottom row is 7 7 7 7 9 9 9 9, the top row 0 1 2 3 4 5 6 15.
const std::uint8_t kBits200[] = {0x77, 0x77, 0x99, 0x99, 0x01, 0x23, 0x45, 0x6F};
// 3 x 2 pixels at 8 bits: bottom row 12 13 14 (and a pad byte), top row 1 2 3.
const std::uint8_t kBits201[] = {12, 13, 14, 0, 1, 2, 3, 0};

const TResBitmap kBitmaps[] = {
    {200, 8, 2, 4, 16, kColours, kBits200},
    {201, 3, 2, 8, 16, kColours, kBits201},
    {0, 0, 0, 0, 0, nullptr, nullptr},
};

}  // namespace

ZRVN_RESOURCE_TABLE(ZrvnMenuTable, TResMenu, kMenus)
ZRVN_RESOURCE_TABLE(ZrvnAcceleratorTable, TResAccelTable, kAccelerators)
ZRVN_RESOURCE_TABLE(ZrvnToolBarTable, TResToolBar, kToolBars)
ZRVN_RESOURCE_TABLE(ZrvnBitmapTable, TResBitmap, kBitmaps)
