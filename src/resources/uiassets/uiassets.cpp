// The user-interface library (libuiassets.so): the strings, menus, tool bars,
// accelerator tables, dialog templates, bitmaps, icons and cursors of every
// program of the suite, and the help map of the help file "Zorvane.hlp". The
// kernel loads it as the "UI Resource Subsystem" (profile item 504) and the
// programs make it their resource module.
//
// Exports: "SubSystemInfo" (also as ordinal 100) and one table per kind of
// resource (platform/resmodule.h, platform/restables.h, platform/icon.h,
// platform/cursor.h).
#include <array>

#include "kernel/subsystem.h"
#include "platform/export.h"
#include "resources/uiassets/uiassets.h"
#include "resources/uiassets/uiassets_tables.h"

namespace {

// The identification strings, the table's strings, and the terminator.
constexpr int kStringCount = 4 + uiassets::kUiStringCount + 1;

std::array<TResStringEntry, kStringCount> BuildStringTable()
{
    std::array<TResStringEntry, kStringCount> table{};
    int n = 0;
    for (; uiassets::kUiStrings[n].text != nullptr; ++n)
        table[n] = uiassets::kUiStrings[n];
    table[n++] = {IDS_SUBSYSTEM_NAME, SUBSYSTEM_NAME_UIRESOURCE};
    table[n++] = {IDS_SUBSYSTEM_DESCRIPTION, "User Interface Resources (U.S.)"};
    table[n++] = {IDS_SUBSYSTEM_NOTICE, kResourceLibraryNotice};
    table[n++] = {IDS_SUBSYSTEM_VERSION, kResourceLibraryVersion};
    table[n] = {0, nullptr};
    return table;
}

const std::array<TResStringEntry, kStringCount> kStringTable = BuildStringTable();

THelpfile* MapObject()
{
    static THelpfile_UIASSETS map;
    return &map;
}

}  // namespace

ZRVN_STRING_TABLE(kStringTable.data())
ZRVN_RESOURCE_TABLE(ZrvnMenuTable, TResMenu, uiassets::kMenus)
ZRVN_RESOURCE_TABLE(ZrvnToolBarTable, TResToolBar, uiassets::kToolBars)
ZRVN_RESOURCE_TABLE(ZrvnAcceleratorTable, TResAccelTable, uiassets::kAcceleratorTables)
ZRVN_RESOURCE_TABLE(ZrvnBitmapTable, TResBitmap, uiassets::kBitmaps)
ZRVN_RESOURCE_TABLE(ZrvnBitmapPictureTable, TResBitmapPicture, uiassets::kBitmapPictures)
ZRVN_RESOURCE_TABLE(ZrvnDialogTable, TResDialog, uiassets::kDialogs)
ZRVN_ICON_TABLE(uiassets::kIcons)
ZRVN_CURSOR_TABLE(uiassets::kCursors)
ZRVN_RESOURCE_TABLE(ZrvnSoundTable, TResSound, uiassets::kSounds)

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    return SceResourceSubSystemInfo(kStringTable.data(), info, MapObject);
}

// ELF has no ordinals: the loader asks for ordinal 100 under this name.
ZRVN_EXPORT LONG32 ZrvnOrdinal100(_SUBSYSTEMINFO* info)
{
    return SubSystemInfo(info);
}
