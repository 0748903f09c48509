#include "support/platform/xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

namespace {

int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The windows of a property of the root window, in their order; Xlib hands
// 32-bit items over as longs.
std::vector<std::uint32_t> RootWindows(Display* display, Atom property, long most)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, most, False, XA_WINDOW,
        &type, &format, &count, &after, &data);
    std::vector<std::uint32_t> windows;
    if (status == Success && type == XA_WINDOW && format == 32 && data != nullptr)
        for (unsigned long i = 0; i < count; ++i)
            windows.push_back(static_cast<std::uint32_t>(reinterpret_cast<unsigned long*>(data)[i]));
    if (data != nullptr)
        XFree(data);
    return windows;
}

}  // namespace

TXWindows::~TXWindows()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

bool TXWindows::Open(std::string& why)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        why = "no X server to connect to";
        return false;
    }
    stackingAtom = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    // Selected before the first look, so that no later change goes unseen.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSync(display, False);
    return true;
}

std::uint32_t TXWindows::TransientFor(std::uint32_t window)
{
    if (display == nullptr)
        return 0;
    // A window that went meanwhile answers an error, which Xlib's own
    // handler would end the test for.
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreError);
    Window owner = None;
    const Status found = XGetTransientForHint(display, window, &owner);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found != 0 ? static_cast<std::uint32_t>(owner) : 0;
}

bool TXWindows::StackedAbove(std::uint32_t upper, std::uint32_t lower)
{
    if (display == nullptr)
        return false;
    // From the bottom to the top.
    const std::vector<std::uint32_t> stack = RootWindows(display, stackingAtom, 4096);
    const auto top = std::find(stack.begin(), stack.end(), upper);
    const auto bottom = std::find(stack.begin(), stack.end(), lower);
    return top != stack.end() && bottom != stack.end() && top > bottom;
}

std::uint32_t TXWindows::WaitForActiveOther(std::uint32_t window, std::string& why, int limitMs)
{
    if (display == nullptr) {
        why = "not connected to the X server";
        return 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // The events queued so far go before the look, so that a change
        // after it wakes the poll.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        const std::vector<std::uint32_t> active = RootWindows(display, activeAtom, 1);
        if (!active.empty() && active.front() != 0 && active.front() != window)
            return active.front();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready == 0) {
            why = "window " + std::to_string(window) + " stayed the active one past the hang guard";
            return 0;
        }
        if (ready < 0 && errno != EINTR) {
            why = "the wait for the active window failed";
            return 0;
        }
    }
}

bool TXWindows::WaitForRootChange(std::string& why, int limitMs)
{
    if (display == nullptr) {
        why = "not connected to the X server";
        return false;
    }
    bool changed = false;
    while (!changed) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            changed = changed || event.type == PropertyNotify;
        }
        if (changed)
            break;
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        const int ready = ::poll(&wait, 1, limitMs);
        if (ready == 0) {
            why = "the window manager's windows stayed as they were past the hang guard";
            return false;
        }
        if (ready < 0 && errno != EINTR) {
            why = "the wait for the window manager failed";
            return false;
        }
    }
    return true;
}
