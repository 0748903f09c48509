// The style bits of windows and the integer types they travel in.
//
// A window's style is one 32-bit word: the bits of this header are the same
// for every window (visible, disabled, a child, the start of a group, with
// scroll bars...); the low word belongs to the window's class (a button's
// BS_ bits, an edit's ES_ bits, a list box's LBS_ bits).
#pragma once

#include <cstdint>

using DWORD = std::uint32_t;
// A value as wide as a pointer: the item data of list and combo boxes.
using DWORD_PTR = std::uintptr_t;

inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;

// Extended styles (`CWnd::GetExStyle`, `ModifyStyleEx`): the caption of a
// top-level window shows a question-mark button that starts the What's-This
// mode, whose click on a window asks for its help (WM_HELP).
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
