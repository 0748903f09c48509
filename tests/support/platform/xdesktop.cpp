#include "support/platform/xdesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/spawn.h"
#include "support/platform/file_text.h"
#include "support/platform/missing_program.h"

namespace {

// Nothing a test could meet by chance: no keys taken from the programs, no
// menus, no mouse bindings at all. A binding on a window's button makes
// openbox grab the button and hand each press on, and a quick second press
// (a double click) can then end up with openbox instead of the program. A
// window is focused when it maps, and Qt asks for the focus itself when a
// window of its own is clicked.
constexpr const char* kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <desktops><number>1</number></desktops>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <keyboard></keyboard>
  <mouse></mouse>
  <menu></menu>
</openbox_config>
)";

class TDisplay {
public:
    TDisplay() : display(XOpenDisplay(nullptr)) {}
    ~TDisplay()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;
    Display* display;
};

// The window that the root window's property names, if it names one.
std::optional<Window> RootWindowProperty(Display* display, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(
        display, DefaultRootWindow(display), property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    std::optional<Window> named;
    if (status == Success && type == XA_WINDOW && count == 1 && format == 32 && data != nullptr)
        named = *reinterpret_cast<Window*>(data);
    if (data != nullptr)
        XFree(data);
    return named;
}

// Waits until the root window's property `name` names a window that
// `wanted` accepts, woken by the server's property events; false when the
// process `pid` (0: none) ends first or the guard passes.
bool WaitForRootProperty(
    const char* name, const std::function<bool(Window)>& wanted, pid_t pid, int limitMs, std::string& why)
{
    TDisplay x;
    if (x.display == nullptr) {
        why = "the X server takes no client";
        return false;
    }
    const Atom property = XInternAtom(x.display, name, False);
    XSelectInput(x.display, DefaultRootWindow(x.display), PropertyChangeMask);
    XSync(x.display, False);
    const int pidfd = pid != 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    bool found = false;
    for (;;) {
        // The property is read after the events were selected, so a change
        // that comes later wakes the poll below.
        if (const std::optional<Window> named = RootWindowProperty(x.display, property); named && wanted(*named)) {
            found = true;
            break;
        }
        if (XPending(x.display) > 0) {
            while (XPending(x.display) > 0) {
                XEvent event;
                XNextEvent(x.display, &event);
            }
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waits[2] = {{ConnectionNumber(x.display), POLLIN, 0}, {pidfd, POLLIN, 0}};
        const int ready = ::poll(waits, 2, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready == 0) {
            why = std::string("no ") + name + " within the hang guard";
            break;
        }
        if (ready < 0 && errno != EINTR) {
            why = "the wait for the window manager failed";
            break;
        }
        if (ready > 0 && (waits[1].revents & POLLIN) != 0) {
            why = "the window manager ended";
            break;
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return found;
}

}  // namespace

bool TXDesktop::Start(std::string& why, int limitMs)
{
    std::string program;
    if (scratch.Path().empty()) {
        why = "no scratch folder for the window manager";
        return false;
    }
    if (manager == TWindowManager::Openbox && !platform::FindProgramOnPath("openbox", program)) {
        why = "openbox is not installed";
        return false;
    }
    if (!server.Start(why, limitMs, kWidth, kHeight))
        return false;
    if (manager == TWindowManager::NoManager)
        return true;
    const std::string config = scratch.At("rc.xml");
    WriteText(config, kOpenboxConfig);
    {
        // Its caches and any configuration it looks for go to the scratch
        // folder, never to the user's.
        TEnvOverride home("HOME", scratch.Path());
        TEnvOverride configHome("XDG_CONFIG_HOME", scratch.Path());
        TEnvOverride cacheHome("XDG_CACHE_HOME", scratch.Path());
        if (!openbox.Start(program, {"--sm-disable", "--config-file", config})) {
            why = "openbox cannot start";
            return false;
        }
    }
    return WaitForRootProperty(
        "_NET_SUPPORTING_WM_CHECK", [](Window) { return true; }, openbox.Pid(), limitMs, why);
}

bool WaitForActiveWindow(std::uint32_t window, std::string& why, int limitMs)
{
    return WaitForRootProperty(
        "_NET_ACTIVE_WINDOW", [window](Window active) { return active == window; }, 0, limitMs, why);
}

bool WindowManagerRuns(Display* display)
{
    return RootWindowProperty(display, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)).has_value();
}

std::string MissingDesktopProgram()
{
    return MissingProgram({"Xvfb", "xdotool", "scrot", "openbox"});
}
