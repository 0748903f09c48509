/*
 * Answers questions about other programs' top-level windows and the screen over an Xlib connection
 * of its own. Opening it comes first: it makes the connection, looks up the atoms, notes whether a
 * window manager runs and selects the root window's property events, which later wake the wait for
 * another active window. Without a connection the queries return 0, false or an empty list. The
 * stacking order comes from the window manager's list or from the server's tree, and the questions
 * about what lies on top build on it. The windows belong to other programs and can vanish at any
 * moment, so requests that name one run while X errors are ignored.
 */
#include "support/platform/xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "support/platform/xdesktop.h"
#include "support/platform/xerrors.h"

namespace {

// The windows of a property of the root window, in their order; Xlib hands
// 32-bit items over as longs.
std::vector<std::uint32_t> RootWindows(Display* display, Atom property, long most)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length `most` counts 32-bit items, so windows beyond it are not returned.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, most, False, XA_WINDOW,
        &type, &format, &count, &after, &data);
    std::vector<std::uint32_t> windows;
    // A property that is not set still gives Success, but with type None, so the type check is
    // what yields the empty list.
    if (status == Success && type == XA_WINDOW && format == 32 && data != nullptr)
        for (unsigned long i = 0; i < count; ++i)
            windows.push_back(static_cast<std::uint32_t>(reinterpret_cast<unsigned long*>(data)[i]));
    // Xlib can allocate a buffer even for an empty property, so it is freed whatever the checks
    // above said.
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
    // False creates an atom that does not exist yet, so the lookup also works on a server where no
    // window manager has run.
    stackingAtom = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    managed = WindowManagerRuns(display);
    // Selected before the first look, so that no later change goes unseen.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    // The round trip makes sure the server has taken the event selection in before the caller goes
    // on.
    XSync(display, False);
    return true;
}

std::uint32_t TXWindows::TransientFor(std::uint32_t window)
{
    if (display == nullptr)
        return 0;
    Window owner = None;
    Status found = 0;
    {
        // Xlib's default error handler ends the process, so a window closed just before the
        // request would otherwise take the test down with it.
        TXErrorsIgnored gone(display);
        found = XGetTransientForHint(display, window, &owner);
    }
    return found != 0 ? static_cast<std::uint32_t>(owner) : 0;
}

bool TXWindows::StackedAbove(std::uint32_t upper, std::uint32_t lower)
{
    if (display == nullptr)
        return false;
    const std::vector<std::uint32_t> stack = Stacking();
    const auto top = std::find(stack.begin(), stack.end(), upper);
    const auto bottom = std::find(stack.begin(), stack.end(), lower);
    // The list runs from bottom to top, so a later place means higher: with {10, 20, 30}, 30 is
    // above 10. A window is not above itself.
    return top != stack.end() && bottom != stack.end() && top > bottom;
}

std::uint32_t TXWindows::TopShown()
{
    if (display == nullptr)
        return 0;
    const std::vector<std::uint32_t> stack = Stacking();
    // Walks down from the top and passes over windows that are stacked but hidden or off the
    // screen.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (OnScreen(*it))
            return *it;
    return 0;
}

std::vector<std::uint32_t> TXWindows::Stacking()
{
    if (managed)
        return RootWindows(display, stackingAtom, 4096);
    // Pop-ups that bypass a window manager are left out, as a window
    // manager's list leaves them out.
    std::vector<std::uint32_t> stack;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // The server lists children from bottom to top, the same order as the window manager's
    // property, so callers need not know which source was used.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return stack;
    {
        TXErrorsIgnored gone(display);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            // Unmapped children are kept here; `TopShown` drops them through `OnScreen`, while
            // `StackedAbove` still counts them.
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 && !attributes.override_redirect)
                stack.push_back(static_cast<std::uint32_t>(children[i]));
        }
    }
    if (children != nullptr)
        XFree(children);
    return stack;
}

std::uint32_t TXWindows::Active()
{
    if (display == nullptr)
        return 0;
    // Both a missing property and a stored 0 come out as 0, meaning no active window.
    const std::vector<std::uint32_t> active = RootWindows(display, activeAtom, 1);
    return active.empty() ? 0 : active.front();
}

long TXWindows::ProcessOf(std::uint32_t window)
{
    if (display == nullptr)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = 0;
    {
        TXErrorsIgnored gone(display);
        status = XGetWindowProperty(
            display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data);
    }
    long pid = 0;
    // Xlib hands a 32-bit item over as a long, so it is read as one. Anything but exactly one
    // cardinal counts as no answer and leaves 0.
    if (status == Success && type == XA_CARDINAL && format == 32 && count == 1 && data != nullptr)
        pid = reinterpret_cast<long*>(data)[0];
    if (data != nullptr)
        XFree(data);
    return pid;
}

std::uint32_t TXWindows::WaitForActiveOther(std::uint32_t window, std::string& why, int limitMs)
{
    if (display == nullptr) {
        why = "not connected to the X server";
        return 0;
    }
    // The deadline is fixed once, so wake-ups by unrelated property changes do not lengthen the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // The events queued so far go before the look, so that a change
        // after it wakes the poll.
        while (XPending(display) > 0) {
            // The event's content does not matter: it only wakes the loop, which then reads the
            // property afresh.
            XEvent event;
            XNextEvent(display, &event);
        }
        const std::vector<std::uint32_t> active = RootWindows(display, activeAtom, 1);
        if (!active.empty() && active.front() != 0 && active.front() != window)
            return active.front();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        // A negative timeout would make poll wait without end, so a deadline passed by 5 ms
        // becomes 0, not -5.
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready == 0) {
            why = "window " + std::to_string(window) + " stayed the active one past the hang guard";
            return 0;
        }
        // A signal that interrupts the poll is no failure; the loop looks again and waits for the
        // time left.
        if (ready < 0 && errno != EINTR) {
            why = "the wait for the active window failed";
            return 0;
        }
    }
}

bool TXWindows::OnScreen(std::uint32_t window)
{
    if (display == nullptr)
        return false;
    const Window root = DefaultRootWindow(display);
    // The window's ancestor just below the root: its frame, or itself.
    Window outer = window;
    XWindowAttributes attributes{};
    bool shown = false;
    {
        TXErrorsIgnored gone(display);
        // IsViewable requires the ancestors to be mapped too, so a mapped window in an unmapped
        // frame does not count.
        shown = XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
        for (;;) {
            Window rootOf = None, parent = None;
            Window* children = nullptr;
            unsigned count = 0;
            // Climbs one parent at a time until the parent is the root, for example from client to
            // frame. A window that goes away on the climb makes the query fail and counts as not
            // shown.
            if (!shown || XQueryTree(display, outer, &rootOf, &parent, &children, &count) == 0) {
                shown = false;
                break;
            }
            if (children != nullptr)
                XFree(children);
            if (parent == root || parent == None)
                break;
            outer = parent;
        }
        // Overwrites the attributes with those of the outermost window. Its position is relative
        // to the root and so can be compared with the screen's size; a client's own position is
        // relative to its frame.
        shown = shown && XGetWindowAttributes(display, outer, &attributes) != 0 && attributes.map_state == IsViewable;
    }
    if (!shown)
        return false;
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    // The width leaves out the border, which lies on both sides. With x -200, width 198 and border
    // 1 the right edge is 0, and nothing is on the screen.
    const int right = attributes.x + attributes.width + 2 * attributes.border_width;
    const int bottom = attributes.y + attributes.height + 2 * attributes.border_width;
    return right > 0 && bottom > 0 && attributes.x < screenWidth && attributes.y < screenHeight;
}

std::vector<std::uint8_t> TXWindows::Greys(int x, int y, int width, int height)
{
    std::vector<std::uint8_t> greys;
    if (display == nullptr || width <= 0 || height <= 0)
        return greys;
    XImage* image = nullptr;
    {
        TXErrorsIgnored gone(display);
        // Reading from the root includes the visible windows over it. A rectangle reaching past
        // the screen is an X error, which leaves the image null and the result empty.
        image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height), AllPlanes, ZPixmap);
    }
    if (image == nullptr)
        return greys;
    // The channels of a true-colour screen, each scaled to 0..255.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // An empty mask has no set bit, so the search for the lowest one below would not end.
        if (mask == 0)
            return 0u;
        unsigned shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const unsigned long most = mask >> shift;
        // Multiplies before dividing to keep the precision: for mask 0xF800 the shift is 11 and
        // the maximum 31, so a value of 16 becomes 4080 / 31 = 131.
        return static_cast<unsigned>(((pixel & mask) >> shift) * 255u / most);
    };
    greys.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const unsigned red = channel(pixel, image->red_mask);
            const unsigned green = channel(pixel, image->green_mask);
            const unsigned blue = channel(pixel, image->blue_mask);
            // The weights add up to 1000, so white stays 255 and the sum fits a byte; pure red
            // gives 76.
            greys.push_back(static_cast<std::uint8_t>((299u * red + 587u * green + 114u * blue) / 1000u));
        }
    // Frees the pixel data along with the image structure.
    XDestroyImage(image);
    return greys;
}
