// Window handles, messages and user-interface hooks for the headless layers.
//
// The kernel talks to windows only through this layer: it holds a window
// handle, asks whether the handle still names a live window, sends or posts a
// message to it, enables or disables it, and walks the windows below it. The
// programs register each window that the kernel may address as a
// `TWindowTarget`; the registry gives it a handle that is never reused, so a
// handle kept after its window was unregistered simply names no window: every
// operation on it answers 0 and does nothing.
//
// Two more things come from the user interface and are set by it at start-up:
// the state of the Ctrl and Shift keys, and the pumping of pending window
// messages during long work. Until it does, no key is down and pumping does
// nothing (headless programs and tests).
//
// All calls are meant for the user-interface thread; the registry itself is
// locked, so a handle may also be checked or posted to from another thread.
#pragma once

#include <cstdint>
#include <functional>

struct TWindowHandleTag;
// A window handle: an opaque number issued by the registry, never a pointer to
// anything. Null means no window.
using HWND = TWindowHandleTag*;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// The first message number free for the suite's own notifications.
constexpr UINT WM_USER = 0x0400;

// A window as the kernel sees it. The programs implement it over their widgets.
class TWindowTarget {
public:
    virtual ~TWindowTarget() = default;

    // Handles a message at once and returns its result.
    virtual LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Queues a message for the window's event loop; non-zero when queued.
    virtual int PostMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Enables or disables input to the window.
    virtual void Enable(int on) = 0;
    virtual int IsEnabled() const = 0;
};

namespace platform {

// Registers a live window below `parent` (null: a top-level window) and
// returns its new handle. The target is borrowed: the caller unregisters it
// before destroying it.
HWND RegisterWindow(TWindowTarget* target, HWND parent = nullptr);
// Forgets the window; its handle names no window from now on. The windows
// below it stay registered but are no longer found below any window.
void UnregisterWindow(HWND window);
// Hands the window's messages to `target` from now on, under the same
// handle and parent (another object took the window over); 0 for a handle
// that names no window or a null target.
int SetWindowTarget(HWND window, TWindowTarget* target);

// 1 when the handle names a registered window, else 0.
int IsWindow(HWND window);
// The window's parent, or null (also for a handle that names no window).
HWND GetParent(HWND window);
// Makes `parent` (null: none) the window's parent; the previous parent, or
// null (also for a handle that names no window, which is left as it is).
HWND SetParent(HWND window, HWND parent);
// Sends a message; 0 without sending when the handle names no window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts a message; 0 without posting when the handle names no window.
int PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Enables or disables the window; returns 1 when the window was disabled
// before the call (as the Windows call does), 0 otherwise or without a window.
int EnableWindow(HWND window, int enable);
// 1 when the window exists and is enabled.
int IsWindowEnabled(HWND window);

// Calls `proc(child, data)` for every window below `parent`, depth first
// (children, then their children), until it returns 0. The list of windows is
// taken before the first call, so `proc` may register or unregister windows.
// Returns 0 for a handle that names no window, else 1.
using WNDENUMPROC = int (*)(HWND window, LPARAM data);
int EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);

// Virtual key codes asked through the key-state hook.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;

// Answers whether a key is held down at this moment.
using TKeyStateHook = std::function<int(int virtualKey)>;
// Dispatches the messages pending for a window (null: for the thread).
using TMessagePumpHook = std::function<void(HWND window)>;

// Installs the hooks; an empty function restores the headless default.
// Each returns the previous hook.
TKeyStateHook SetKeyStateHook(TKeyStateHook hook);
TMessagePumpHook SetMessagePumpHook(TMessagePumpHook hook);

// 1 when the key is down (headless: never).
int IsKeyDown(int virtualKey);
// Lets pending messages through (headless: nothing).
void PumpMessages(HWND window);

}  // namespace platform
