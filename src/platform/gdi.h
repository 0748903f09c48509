// Bitmaps and fonts as the headless layers hold them.
//
// A bitmap handle points to a `TBitmap` on the heap: its size and its pixels
// as indexes into its own colour table, row by row from the top, as a
// 16- or 256-colour bitmap resource holds them, so that a colour of the table
// can be replaced (a background made the window colour) and the picture drawn
// again. A font handle points to a `TFont`: a face, a height and a style. The
// user interface makes Qt objects of both at its edge; whoever creates a
// handle frees it with `DeleteObject`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/resmodule.h"

struct TBitmap {
    int width = 0;
    int height = 0;
    int bitCount = 0;                    // 4 or 8
    std::vector<std::uint32_t> colours;  // 0x00RRGGBB
    std::vector<std::uint8_t> indexes;   // width * height, top row first
    // The same picture in full colour (0xAARRGGBB, top row first) when the
    // library has it: at the size above and at twice that size. Empty when
    // not; drawn in place of the indexes, transparent where the background is.
    std::vector<std::uint32_t> argb;
    std::vector<std::uint32_t> argb2x;
};
using HBITMAP = TBitmap*;

struct TFont {
    std::string faceName;
    int height = 0;  // character height in pixels; 0 for the default
    int weight = 400;
    bool italic = false;
    bool underline = false;
};
using HFONT = TFont*;

// The system colours asked through `GetSysColor` (Windows' COLOR_ indexes).
enum : int {
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
};

namespace platform {

// The colour of a system colour index as 0x00RRGGBB (the order of the
// bitmaps' colour tables, not Windows' 0x00BBGGRR). The user interface
// installs the hook that answers from its palette; headless, the classic
// Windows colours answer (black for an index it does not know).
using TSysColorHook = std::function<std::uint32_t(int index)>;
// Installs the hook; an empty one restores the headless answers. Returns the
// previous hook.
TSysColorHook SetSysColorHook(TSysColorHook hook);
std::uint32_t GetSysColor(int index);

// A new bitmap from bitmap resource `id` of `module` (null: the current
// resource module, then the program's own); null when there is no such
// bitmap.
HBITMAP LoadBitmap(HINSTANCE module, std::uint32_t id);
// The colour index of the bitmap's first pixel in resource order (the
// bottom-left one), taken as its background; -1 for an empty bitmap.
int BackgroundIndex(const TBitmap& bitmap);
// A new font like `font`.
HFONT CreateFontIndirect(const TFont& font);

// Frees a bitmap or font; 0 for null.
int DeleteObject(HBITMAP bitmap);
int DeleteObject(HFONT font);

}  // namespace platform
