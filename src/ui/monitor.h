// Monitors and their work areas: the screens the windows show on, each with
// the part of it that windows use (the screen less the desktop's panels and
// docks), in screen coordinates.
//
// A monitor's handle stays valid while the screen is connected; a handle of
// a screen that went is refused. `CWnd::CenterWindow` (ui/wnd.h) places a
// window in the work area of its monitor.
#pragma once

#include "ui/wnd.h"

struct TMonitorTag;
using HMONITOR = TMonitorTag*;

// What `MonitorFromWindow` answers when the window is on no monitor.
enum : DWORD {
    MONITOR_DEFAULTTONULL = 0,
    MONITOR_DEFAULTTOPRIMARY = 1,
    MONITOR_DEFAULTTONEAREST = 2,
};

inline constexpr DWORD MONITORINFOF_PRIMARY = 0x0001;

struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    CRect rcMonitor;
    CRect rcWork;
    DWORD dwFlags = 0;
};

// The monitor that shows the window (the primary one for a window not yet
// shown); for a null or unknown handle the primary one, or null with
// MONITOR_DEFAULTTONULL.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
// The monitor's whole area and work area, and whether it is the primary one.
// FALSE for a monitor that is not (or no longer) connected.
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// `SystemParametersInfo` actions.
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
// SPI_GETWORKAREA: the work area of the primary monitor into the CRect at
// `value`. FALSE for another action or without a monitor.
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);
