// Icons: small images handed between add-in modules, the kernel and the
// user interface.
//
// An icon handle points to a `TIcon` on the heap: its size and its pixels as
// 32-bit ARGB values, row by row. Whoever creates an icon owns it and frees it
// with `DestroyIcon`; `CopyIcon` makes an independent copy, so an icon taken
// from an add-in module stays usable after the module is unloaded.
//
// Icon resources: a module publishes its icons in one table through the
// export "ZrvnIconTable" (see `ZRVN_ICON_TABLE`), the way it publishes its
// strings; `LoadIcon` finds an icon there by number and returns a new icon
// that the caller owns.
//
// The inline part of this header links nothing of the suite, so an add-in
// module can create icons without linking the kernel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/export.h"
#include "platform/resmodule.h"

struct TIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // width * height pixels
    // The same picture at twice the size, for a screen of twice the
    // density, when the module has it; empty when not.
    std::vector<std::uint32_t> argb2x;
};
using HICON = TIcon*;

// One icon resource of a module. A table ends with an entry whose `argb` is
// null.
struct TResIconEntry {
    std::uint32_t id;
    int width;
    int height;
    const std::uint32_t* argb;
    // 2 * width by 2 * height pixels of the same picture, or null.
    const std::uint32_t* argb2x = nullptr;
};

inline constexpr const char* kIconTableExport = "ZrvnIconTable";
using TResIconTableProc = const TResIconEntry* (*)();

#define ZRVN_ICON_TABLE(table)                                                                                         \
    ZRVN_EXPORT const TResIconEntry* ZrvnIconTable(void)                                                               \
    {                                                                                                                  \
        return table;                                                                                                  \
    }

namespace platform {

// A new icon from `width` * `height` ARGB pixels, with the picture at twice
// the size when `argb2x` is given; null for a size below 1 or null pixels.
inline HICON CreateIcon(int width, int height, const std::uint32_t* argb, const std::uint32_t* argb2x = nullptr)
{
    if (width < 1 || height < 1 || argb == nullptr)
        return nullptr;
    HICON icon = new TIcon;
    icon->width = width;
    icon->height = height;
    icon->argb.assign(argb, argb + static_cast<std::size_t>(width) * height);
    if (argb2x != nullptr)
        icon->argb2x.assign(argb2x, argb2x + static_cast<std::size_t>(width) * height * 4);
    return icon;
}

// Frees an icon; 0 for null.
inline int DestroyIcon(HICON icon)
{
    if (icon == nullptr)
        return 0;
    delete icon;
    return 1;
}

// A new, independent copy of an icon; null for null or an icon without
// pixels.
HICON CopyIcon(HICON icon);

// A new icon from icon resource `id` of `module` (null: the current resource
// module, then the program's own): its image of `size` pixels when it has
// one (0: its first image), else its first image; null when no such icon is
// found. The icon has the picture at twice the size when the image has one,
// or when the resource has an image of twice the size.
HICON LoadIcon(HINSTANCE module, std::uint32_t id, int size = 0);

}  // namespace platform
