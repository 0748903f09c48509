// The installed font families, as `EnumFontFamiliesEx` lists them on
// Windows: a program that offers fonts (a font list in an options page)
// enumerates them with a procedure of its own.
//
// What the toolkit's font database tells of a family is its name and whether
// its characters all have one width; the TrueType flag and the old pitch and
// family classes of Windows have no counterpart.
#pragma once

#include <string>

#include "ui/wnd.h"

// One family as the enumeration reports it.
struct TEnumFontFamily {
    std::string faceName;  // UTF-8
    BOOL fixedPitch = FALSE;
};

// The enumeration's procedure: nonzero to go on, 0 to stop.
using FONTENUMPROC = int (*)(const TEnumFontFamily* family, LPARAM lParam);

// Calls `proc` with each installed family, in the font database's order,
// until it answers 0; answers the last value `proc` answered, 1 when there
// was no family.
int EnumFontFamiliesEx(FONTENUMPROC proc, LPARAM lParam);
