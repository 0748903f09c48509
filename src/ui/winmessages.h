// The numbers of the window messages that the layer's windows and the
// libraries above it speak (input, focus, size, timers, notifications, window
// texts, scrolling, the clipboard), their flags, and the header of a
// notification, kept in one place so that each is defined once.
//
// The input messages carry their arguments as Windows packs them, so that a
// handler gets the same values whether the toolkit's input or a program's
// SendMessage produced the message:
// - mouse (WM_xBUTTONxxx, WM_MOUSEMOVE): wParam the MK_ flags, lParam the
//   point in client coordinates (`MAKELPARAM(x, y)`, signed 16 bits each);
// - keys (WM_KEYDOWN, WM_KEYUP, WM_CHAR): wParam the virtual key or the
//   character, lParam the repeat count in the low word and the key flags
//   (KF_REPEAT, KF_UP) in the high word;
// - WM_SIZE: wParam the SIZE_ kind, lParam the client size;
// - WM_SETFOCUS/WM_KILLFOCUS: wParam the handle of the window that loses or
//   gets the focus (null when none of ours);
// - WM_CONTEXTMENU: wParam the handle of the window clicked, lParam the
//   point on the screen, (-1, -1) when the keyboard asked for the menu;
// - WM_TIMER: wParam the timer's id;
// - WM_NOTIFY: wParam the control's id, lParam the address of a record that
//   starts with an `NMHDR`.
#pragma once

#include <cstdint>

#include "platform/window.h"

inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
// The window text: WM_SETTEXT takes a terminated text in lParam; WM_GETTEXT
// copies at most wParam - 1 bytes into the buffer at lParam, terminates it
// and answers the count of bytes stored; WM_GETTEXTLENGTH answers the length
// in bytes.
inline constexpr UINT WM_SETTEXT = 0x000C;
// A modal loop or a pop-up menu begins while the window has a mouse button
// down that it will not see released: the window ends what the press began
// (a drag, a tracked button); the default handling lets the capture go.
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_NOTIFY = 0x004E;
// A window's style changed (`CWnd::ModifyStyle`): wParam GWL_STYLE, lParam
// the address of a STYLESTRUCT with the style before and after. A control
// takes the new style into its window here.
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
struct STYLESTRUCT {
    std::uint32_t styleOld;
    std::uint32_t styleNew;
};
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
// Sent to the MDI child that stops being the active one, then to the one
// that becomes it: wParam the handle of the child deactivated, lParam the
// handle of the child activated (either null when there is none).
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
// wParam: the HDROP of platform/dropfiles.h (`CWnd::DragAcceptFiles`).
inline constexpr UINT WM_DROPFILES = 0x0233;
// The clipboard commands of edits and of combo boxes with an edit.
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;

// Scroll-bar requests of WM_VSCROLL and WM_HSCROLL (low word of wParam).
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;
inline constexpr int SB_LINELEFT = SB_LINEUP;
inline constexpr int SB_LINERIGHT = SB_LINEDOWN;

// The scroll bars of a window (`CWnd::GetScrollInfo` and its kin).
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;

// The key flags of mouse messages.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// The key flags of key messages (the high word of lParam): the key was down
// before (an automatic repeat), the key is going up.
inline constexpr UINT KF_REPEAT = 0x4000;
inline constexpr UINT KF_UP = 0x8000;

// The kinds of WM_SIZE.
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

// The head of every notification record: who sends it and what it says.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT idFrom = 0;
    int code = 0;
};

constexpr LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
// The signed coordinates of a point packed with MAKELPARAM.
constexpr int GET_X_LPARAM(LPARAM value)
{
    return static_cast<std::int16_t>(value & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM value)
{
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}
