// A drag source of the tests' own, as a file manager is one: a small X
// client that drags files to another program through the desktop's drag
// protocol (XDND, version 5), offering them as text/uri-list, so that a
// program test drops files on a program of the suite from another process
// with the person's mouse (XTest).
//
//   test_xdndsource <x> <y> <file>...
//
// Its window lies at (x, y) of the screen, 160 by 60, out of the window
// manager's hands. A press of the first button there starts the drag; the
// window under the pointer that says it takes drags (XdndAware) is told of
// each move, and the release drops there. On its standard output, a line
// each: "shown" once the window is on the screen; "action 1" when the
// window under the pointer takes the drag, "action 0" when it stops taking
// it; "dropped 1" when the drop was taken and finished, "dropped 0" when the
// release found no window that took it. The program ends with the drag.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Say(const std::string& line)
{
    const std::string whole = line + "\n";
    (void)!::write(1, whole.data(), whole.size());
}

// file:// and the path, its bytes outside the unreserved ones and '/'
// written as %XX, each file on a line ended by CRLF.
std::string UriList(const std::vector<std::string>& files)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string list;
    for (const std::string& file : files) {
        list += "file://";
        for (unsigned char c : file) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                               c == '.' || c == '_' || c == '~' || c == '/';
            if (plain) {
                list += static_cast<char>(c);
            } else {
                list += '%';
                list += hex[c >> 4];
                list += hex[c & 15];
            }
        }
        list += "\r\n";
    }
    return list;
}

class TXdndSource {
public:
    TXdndSource(Display* display, std::vector<std::string> files) : display(display), list(UriList(files))
    {
        for (auto& [atom, name] :
            {std::pair<Atom*, const char*>{&aware, "XdndAware"}, {&enter, "XdndEnter"}, {&position, "XdndPosition"},
                {&status, "XdndStatus"}, {&leave, "XdndLeave"}, {&drop, "XdndDrop"}, {&finished, "XdndFinished"},
                {&selection, "XdndSelection"}, {&copy, "XdndActionCopy"}, {&uriList, "text/uri-list"}})
            *atom = XInternAtom(display, name, False);
    }

    int Run(int x, int y)
    {
        XSetWindowAttributes look{};
        look.override_redirect = True;
        look.background_pixel = 0x006400;
        look.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        window = XCreateWindow(display, DefaultRootWindow(display), x, y, 160, 60, 0, CopyFromParent, InputOutput,
            CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &look);
        XStoreName(display, window, "Drag Source");
        XMapRaised(display, window);
        bool shown = false;
        for (;;) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
            case Expose:
                if (!shown)
                    Say("shown");
                shown = true;
                break;
            case ButtonPress:
                if (event.xbutton.button == Button1 && !dragging)
                    Begin(event.xbutton.time);
                break;
            case MotionNotify:
                if (dragging)
                    Move(event.xmotion.x_root, event.xmotion.y_root, event.xmotion.time);
                break;
            case ButtonRelease:
                if (dragging && event.xbutton.button == Button1 && !Release(event.xbutton.time))
                    return End(0);
                break;
            case SelectionRequest:
                Serve(event.xselectionrequest);
                break;
            case ClientMessage:
                if (event.xclient.message_type == status && static_cast<Window>(event.xclient.data.l[0]) == target)
                    Takes((event.xclient.data.l[1] & 1) != 0);
                else if (event.xclient.message_type == finished)
                    return End(1);
                break;
            default:
                break;
            }
        }
    }

private:
    void Begin(Time time)
    {
        dragging = true;
        XGrabPointer(display, window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
            None, time);
        XSetSelectionOwner(display, selection, window, time);
    }
    // The window under the pointer that takes drags, from the root down
    // through the window manager's frames; None for none.
    Window AwareAt(int x, int y)
    {
        Window parent = DefaultRootWindow(display);
        for (int depth = 0; depth < 16; ++depth) {
            int childX = 0, childY = 0;
            Window child = None;
            if (!XTranslateCoordinates(display, DefaultRootWindow(display), parent, x, y, &childX, &childY, &child) ||
                child == None)
                return None;
            if (child == window)
                return None;
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, child, aware, 0, 1, False, AnyPropertyType, &type, &format, &items, &after,
                    &data) == Success &&
                data != nullptr) {
                XFree(data);
                if (type != None)
                    return child;
            }
            parent = child;
        }
        return None;
    }
    void Send(Window to, Atom message, long l1, long l2, long l3, long l4)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = to;
        event.xclient.message_type = message;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(display, to, False, NoEventMask, &event);
        XFlush(display);
    }
    void Move(int x, int y, Time time)
    {
        const Window under = AwareAt(x, y);
        if (under != target) {
            if (target != None)
                Send(target, leave, 0, 0, 0, 0);
            Takes(false);
            target = under;
            if (target != None)
                Send(target, enter, 5L << 24, static_cast<long>(uriList), 0, 0);
        }
        if (target != None)
            Send(target, position, 0, (static_cast<long>(x) << 16) | (y & 0xFFFF), static_cast<long>(time),
                static_cast<long>(copy));
    }
    void Takes(bool takes)
    {
        if (takes != accepted)
            Say(takes ? "action 1" : "action 0");
        accepted = takes;
    }
    // False when nobody takes the drop.
    bool Release(Time time)
    {
        XUngrabPointer(display, time);
        if (target == None || !accepted) {
            if (target != None)
                Send(target, leave, 0, 0, 0, 0);
            return false;
        }
        Send(target, drop, 0, static_cast<long>(time), 0, 0);
        return true;
    }
    void Serve(const XSelectionRequestEvent& request)
    {
        XEvent answer{};
        answer.xselection.type = SelectionNotify;
        answer.xselection.requestor = request.requestor;
        answer.xselection.selection = request.selection;
        answer.xselection.target = request.target;
        answer.xselection.time = request.time;
        answer.xselection.property = None;
        if (request.selection == selection && request.target == uriList) {
            const Atom property = request.property != None ? request.property : request.target;
            XChangeProperty(display, request.requestor, property, uriList, 8, PropModeReplace,
                reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
            answer.xselection.property = property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, &answer);
        XFlush(display);
    }
    int End(int dropped)
    {
        Say("dropped " + std::to_string(dropped));
        XDestroyWindow(display, window);
        XCloseDisplay(display);
        return 0;
    }

    Display* display;
    std::string list;
    Window window = None;
    Window target = None;
    bool dragging = false;
    bool accepted = false;
    Atom aware = None, enter = None, position = None, status = None, leave = None, drop = None, finished = None,
         selection = None, copy = None, uriList = None;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    TXdndSource source(display, std::vector<std::string>(argv + 3, argv + argc));
    return source.Run(std::atoi(argv[1]), std::atoi(argv[2]));
}
