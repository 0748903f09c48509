// The ids of the user-interface strings that the code loads by number.
//
// Every string of the user-interface library that a tool shows (a status
// dialog's title and labels, a default file extension, ...) is named here
// once, in the style of a resource header, with its U.S. English text in the
// comment. The engines pass these ids to the status dialog or to
// `TSystem::UIStringOr`; the resource libraries see this header too, so the
// table that holds a text and the code that asks for it share one name.
//
// The list is sorted by id, one id a line, so that additions merge easily;
// the comments are not aligned (clang-format is off for the list), so that a
// new line never rewrites its neighbours.
// The four identification strings that every resource library carries are
// not here: they are part of the library contract in kernel/subsystem.h.
#pragma once

// clang-format off
inline constexpr int IDS_IMPORTING = 2;  // "Importing"
inline constexpr int IDS_EXPORTING = 3;  // "Exporting"
inline constexpr int IDS_GENERATING_CODE = 4;  // "Generating Code"
inline constexpr int IDS_TURNOVER_STATUS = 5;  // "Turnover Status"
inline constexpr int IDS_CHECKING_IN = 6;  // "Checking In"
inline constexpr int IDS_CHECKING_OUT = 7;  // "Checking Out"
inline constexpr int IDS_DESTROYING = 8;  // "Destroying"
inline constexpr int IDS_LOCATING_FILES = 9;  // "Locating Files"
inline constexpr int IDS_GENERATING_FILE_LIST = 11;  // "Generating File List"
inline constexpr int IDS_CLASS_LABEL = 16;  // "Class:"
inline constexpr int IDS_FILE_LABEL = 17;  // "File:"
inline constexpr int IDS_MEMBER_LABEL = 18;  // "Member:"
inline constexpr int IDS_STATUS_LABEL = 19;  // "Status:"
inline constexpr int IDS_EXPORTING_STEP = 24;  // "Exporting..."
inline constexpr int IDS_IMPORTING_STEP = 25;  // "Importing..."
inline constexpr int IDS_CHECKING_IN_STEP = 26;  // "Checking In..."
inline constexpr int IDS_CHECKING_OUT_STEP = 27;  // "Checking Out..."
inline constexpr int IDS_DELETING_SOURCE = 28;  // "Deleting Generated Source..."
inline constexpr int IDS_DELETING_HEADER = 29;  // "Deleting Generated Header..."
inline constexpr int IDS_DELETING_VERSION_INFO = 30;  // "Deleting Version Information..."
inline constexpr int IDS_DELETING_CLASS = 31;  // "Deleting Class from Database..."
inline constexpr int IDS_DELETING_QUICK_DOC = 32;  // "Deleting Quick Doc help file..."
inline constexpr int IDS_DX_EXTENSION = 352;  // ".dx"
inline constexpr int IDS_HELP_EXTENSION = 354;  // ".hlp"
inline constexpr int IDS_FILE_LIST_EXTENSION = 358;  // ".fl"
// clang-format on
