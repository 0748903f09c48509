#include "support/platform/xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace {

int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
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
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), stackingAtom, 0, 4096, False, XA_WINDOW,
        &type, &format, &count, &after, &data);
    // From the bottom to the top; Xlib hands 32-bit items over as longs.
    std::vector<std::uint32_t> stack;
    if (status == Success && type == XA_WINDOW && format == 32 && data != nullptr)
        for (unsigned long i = 0; i < count; ++i)
            stack.push_back(static_cast<std::uint32_t>(reinterpret_cast<unsigned long*>(data)[i]));
    if (data != nullptr)
        XFree(data);
    const auto top = std::find(stack.begin(), stack.end(), upper);
    const auto bottom = std::find(stack.begin(), stack.end(), lower);
    return top != stack.end() && bottom != stack.end() && top > bottom;
}
