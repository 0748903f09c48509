// The resource tables of the user-interface library (libuiassets.so), each
// in a source of its own: the strings, the menus, the tool bars, the
// accelerator tables, the dialog templates, the cursors and sounds (made at
// compile time), and the bitmaps, their full-colour pictures and the icons
// (drawn by the build, see uiassets_draw.cpp).
// uiassets.cpp publishes them.
#pragma once

#include <cstdint>
#include <iterator>

#include "platform/cursor.h"
#include "platform/icon.h"
#include "platform/resmodule.h"
#include "platform/restables.h"
#include "platform/uiids.h"

namespace uiassets {

// The strings of the table without the four identification strings.
inline constexpr int kUiStringCount = 557;
// Every tool-bar button image is this size.
inline constexpr int kButtonWidth = 18;
inline constexpr int kButtonHeight = 15;

// Each ends with its terminating entry.
extern const TResStringEntry kUiStrings[kUiStringCount + 1];
extern const TResMenu kMenus[];
extern const TResToolBar kToolBars[];
extern const TResAccelTable kAcceleratorTables[];
extern const TResBitmap kBitmaps[];
extern const TResBitmapPicture kBitmapPictures[];
extern const TResDialog kDialogs[];
extern const TResIconEntry kIcons[];
extern const TResCursor kCursors[];
extern const TResSound kSounds[];

}  // namespace uiassets
