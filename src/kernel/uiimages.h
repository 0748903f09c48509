// The ids of the icons, bitmaps and cursors of the user-interface library
// that the code loads by number, named once for the library's tables and the
// code that asks for them (as kernel/uistrings.h names the strings).
#pragma once

#include "kernel/types.h"

// The suite's application icon. A program's own icon of this id stands in for
// it (the application framework's `GetAppIcon`).
inline constexpr ULONG32 IDI_ZORVANE = 1;

// The second splash pictures of the windowed programs, each a pair: the first
// for a display of at most 256 colours, the second for more.
inline constexpr ULONG32 IDB_SPLASH_COMPOSER = 810;
inline constexpr ULONG32 IDB_SPLASH_COMPOSER_COLOURS = 811;
inline constexpr ULONG32 IDB_SPLASH_FOUNDRY = 812;
inline constexpr ULONG32 IDB_SPLASH_FOUNDRY_COLOURS = 813;
inline constexpr ULONG32 IDB_SPLASH_INTAKE = 814;
inline constexpr ULONG32 IDB_SPLASH_INTAKE_COLOURS = 815;

// The cursors of dragging a node onto another.
inline constexpr ULONG32 IDC_DRAG_NODROP = 100;       // no drop here
inline constexpr ULONG32 IDC_DRAG_COPY = 101;         // copy
inline constexpr ULONG32 IDC_DRAG_COPYREPLACE = 102;  // copy and replace
inline constexpr ULONG32 IDC_DRAG_MOVE = 103;         // move
inline constexpr ULONG32 IDC_DRAG_MOVEREPLACE = 104;  // move and replace
