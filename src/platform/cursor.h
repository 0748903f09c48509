// Cursors: the standard cursors of the system and the cursor resources of a
// module, as the headless layers and the resource tables hold them.
//
// A module publishes its cursors in one table through the export
// "ZrvnCursorTable" (see `ZRVN_CURSOR_TABLE`), the way it publishes its icons:
// each cursor is a picture of ARGB pixels, row by row from the top, and the
// hot spot, the point of the picture that the mouse points with.
//
// A cursor handle points to a cursor record and is never freed: a resource
// cursor is the record in its module's table, valid while that module is
// loaded (the program's own and the suite's resource libraries stay loaded
// for the whole run); a standard cursor is a record of this layer, without
// pixels, that the user interface shows as the system's cursor of its id.
//
// The inline part of this header links nothing of the suite, so a resource
// library declares its table without linking the kernel.
#pragma once

#include <cstdint>

#include "platform/export.h"
#include "platform/resmodule.h"

// The ids of the standard cursors.
enum : std::uint32_t {
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_CROSS = 32515,
    IDC_UPARROW = 32516,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
    IDC_NO = 32648,
    IDC_HAND = 32649,
    IDC_APPSTARTING = 32650,
    IDC_HELP = 32651,
};

// One cursor: a resource of a module's table (a table ends with an entry
// whose `argb` is null), or a standard cursor (`argb` null, `id` its IDC_
// id, no size).
struct TResCursor {
    std::uint32_t id;
    int width;
    int height;
    int hotX;
    int hotY;
    const std::uint32_t* argb;  // width * height pixels
};
using HCURSOR = const TResCursor*;

inline constexpr const char* kCursorTableExport = "ZrvnCursorTable";

#define ZRVN_CURSOR_TABLE(table)                                                                                       \
    ZRVN_EXPORT const TResCursor* ZrvnCursorTable(void)                                                                \
    {                                                                                                                  \
        return table;                                                                                                  \
    }

namespace platform {

// For a null module and the id of a standard cursor, that cursor; else
// cursor resource `id` of `module` (null: the current resource module, then
// the program's own). Null when there is no such cursor.
HCURSOR LoadCursor(HINSTANCE module, std::uint32_t id);
// Whether the cursor is a standard one (no pixels of its own).
inline bool IsStandardCursor(HCURSOR cursor)
{
    return cursor != nullptr && cursor->argb == nullptr;
}

}  // namespace platform
