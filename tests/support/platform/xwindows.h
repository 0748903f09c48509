// What the window manager and the X server say about how a program's
// top-level windows lie, for program tests on a desktop of their own
// (xdesktop.h): which window a dialog is transient for (its
// WM_TRANSIENT_FOR) and how openbox stacks the windows it manages
// (_NET_CLIENT_LIST_STACKING), read through Xlib from the server of DISPLAY.
// On a desktop without a window manager the stacking is the server's order
// of the root window's children, and no window is active.
// Ids are the X window ids the program's probe gives for its top-levels; a
// window named is waited for until it is active with `WaitForActiveWindow`
// (xdesktop.h), and a window that is not named (a box with the frame's own
// title) with `WaitForActiveOther`.
//
//     TXWindows x;
//     std::string why;
//     ASSERT_TRUE(x.Open(why)) << why;
//     EXPECT_EQ(x.TransientFor(dialog.xid), frame.xid);
//     EXPECT_TRUE(x.StackedAbove(dialog.xid, frame.xid));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

class TXWindows {
public:
    TXWindows() = default;
    ~TXWindows();
    TXWindows(const TXWindows&) = delete;
    TXWindows& operator=(const TXWindows&) = delete;

    // Connects to the server of DISPLAY; false with the reason.
    bool Open(std::string& why);

    // The window that `window` is transient for; 0 for none (also for a
    // window that is gone).
    std::uint32_t TransientFor(std::uint32_t window);
    // True when the window manager stacks `upper` above `lower`; false also
    // when it manages either not.
    bool StackedAbove(std::uint32_t upper, std::uint32_t lower);
    // Waits until the window manager makes a window other than `window` the
    // active one (_NET_ACTIVE_WINDOW), woken by the root window's property
    // events; that window, or 0 with the reason in `why` when the guard
    // `limitMs` passes first.
    std::uint32_t WaitForActiveOther(std::uint32_t window, std::string& why, int limitMs = 120000);

    // The window that the window manager stacks on top of every other one
    // it manages and shows (mapped, on the screen); 0 for none. Pop-ups that
    // bypass the window manager (menus, tool tips) are not counted.
    std::uint32_t TopShown();
    // The window the window manager holds active (_NET_ACTIVE_WINDOW); 0 for
    // none.
    std::uint32_t Active();
    // The process that made `window`, as its _NET_WM_PID says; 0 when it
    // does not say.
    long ProcessOf(std::uint32_t window);

    // True when `window` is mapped and any of it, or of the frame the window
    // manager put around it, lies on the screen; false for a window that is
    // hidden, gone or wholly off the screen.
    bool OnScreen(std::uint32_t window);

    // The grey levels (0 black to 255 white) of the screen's pixels in the
    // rectangle at (`x`, `y`) of `width` by `height`, row by row; empty when
    // the rectangle is not on the screen.
    std::vector<std::uint8_t> Greys(int x, int y, int width, int height);

private:
    // The top-level windows from the bottom to the top.
    std::vector<std::uint32_t> Stacking();

    Display* display = nullptr;
    // Whether a window manager ran on the screen when this was opened.
    bool managed = true;
    unsigned long stackingAtom = 0;
    unsigned long activeAtom = 0;
    unsigned long pidAtom = 0;
};
