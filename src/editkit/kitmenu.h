// The editor kit's menu file: which kit function each menu command runs, and
// the command's help.
//
// The file is text, one command a line: the command id (ID_KIT_MENU_FIRST to
// ID_KIT_MENU_LAST, platform/uiids.h), its help, and the call text that it
// runs (funccall.h):
//
//     ; comment
//     10690 - UpperCase
//     10639 0 CWHelp(0, 3)
//
// The help is "-" for the command's own id as its help context, or a number:
// 0 the help contents, 65535 help on help, any other a help context. Blank
// lines and lines that begin with ';' or '#' are left out; blanks and tabs
// may stand around the fields; a line may end in CR LF. A file with a
// malformed line, an id outside the range or an id given twice is refused as
// a whole, with the line named in the error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/uiids.h"

struct TKitMenuEntry {
    std::string call;
    std::int32_t help = 0;
};

using TKitMenu = std::map<int, TKitMenuEntry>;

inline constexpr std::int32_t kKitHelpContents = 0;
inline constexpr std::int32_t kKitHelpOnHelp = 0xFFFF;

// Reads a menu file's text; false with `error` (when given) for a refused
// one, and `menu` then empty.
bool KitReadMenu(std::string_view text, TKitMenu& menu, std::string* error = nullptr);
