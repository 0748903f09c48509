// The window messages, virtual keys and callback types the tree control
// speaks: what its owner receives (notifications, raw right-button messages,
// WM_COMMAND), what it handles when sent (scrolling, fonts, the wheel of its
// wrapper) and the owner's callbacks. The messages of every window (keys,
// mouse buttons) are those of ui/winmessages.h.
#pragma once

#include "platform/restables.h"
#include "treectrl/treerecords.h"
#include "ui/winmessages.h"

class CDC;

inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;

// WM_GETDLGCODE: the control wants every key; its lParam, when not null,
// points to the key message a dialog is about to hand on.
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
struct TreeKeyMsgTag {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The F8 key (Shift+F8 toggles the add mode); the other keys are those of
// platform/restables.h.
inline constexpr unsigned VK_F8 = VK_F1 + 7;

// The five notification codes (and default messages): single click, double
// click, files dropped, drag begun, right button.
inline constexpr UINT NDN_SINGLECLICK = WM_USER + 160;
inline constexpr UINT NDN_DOUBLECLICK = WM_USER + 170;
inline constexpr UINT NDN_DROPFILES = WM_USER + 180;
inline constexpr UINT NDN_DRAGBEGIN = WM_USER + 190;
inline constexpr UINT NDN_RBUTTON = WM_USER + 200;

struct TreeRectTag {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The owner's callbacks; `user` is the value given with the callback.
using NDC_NOTIFYPROC = LRESULT (*)(HWND window, UINT code, WPARAM first, LPARAM second, LPARAM user);
using NDC_DELETEPROC = void (*)(HWND window, TreeNodeTag* node, LPARAM user);
using NDC_POSPROC = void (*)(HWND window, int position, LPARAM user);
using NDC_DELAYPROC = void (*)(HWND window, TreeNodeTag* node, DWORD flags, LPARAM user);
// Draws the bitmap value of one space through `dc`, a context over the
// tree's painting in the tree's client coordinates (`memory` is null: the
// tree draws straight on its picture); nonzero stops the row's further spaces.
using NDC_OWNERDRAWPROC = int (*)(HWND window, CDC* dc, CDC* memory, TreeNodeTag* node, int space,
    const TreeRectTag* rect, int value, int rowHeight, int reserved, LPARAM user);
