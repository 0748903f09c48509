/*
 * Plays a person's mouse and keyboard to the X server through XTest, and finds which top-level
 * window lies at a point or holds the focus. `Open` has to succeed first: it makes the connection,
 * the helper window and the `managed` flag that the rest relies on. Chords and text are first
 * resolved to key codes, then pressed through `Key`; clicks go through `Button`. Both only queue
 * an event and count it in `sent`, and their callers sync once the events that belong together are
 * queued.
 */
#include "support/platform/xinput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/ascii.h"
#include "support/platform/xdesktop.h"
#include "support/platform/xerrors.h"

namespace {

struct TModifierName {
    const char* name;
    KeySym keysym;
};
// Matched without regard to case, and always giving the left-hand key; "ctrl" and "control" are
// the same key.
constexpr TModifierName kModifiers[] = {
    {"ctrl", XK_Control_L},
    {"control", XK_Control_L},
    {"shift", XK_Shift_L},
    {"alt", XK_Alt_L},
    {"super", XK_Super_L},
    {"meta", XK_Meta_L},
};

KeySym ModifierKeysym(const std::string& name)
{
    for (const TModifierName& m : kModifiers)
        if (SceAsciiCompareNoCase(name.c_str(), m.name) == 0)
            return m.keysym;
    return NoSymbol;
}

// Splits at each '+', keeping empty parts, so the result has at least one element and `Keys` may
// take its last. "ctrl+shift+F4" gives three parts; "ctrl++" gives "ctrl" and two empty ones,
// which `Keys` refuses, so the plus key has to be written by its keysym name, "plus".
std::vector<std::string> ChordParts(const std::string& chord)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type plus = chord.find('+', start);
        parts.push_back(chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos)
            return parts;
        start = plus + 1;
    }
}

KeySym CharacterKeysym(char c)
{
    if (c == '\n')
        return XK_Return;
    if (c == '\t')
        return XK_Tab;
    // Latin-1 keysyms are the characters' own codes.
    if (c >= 0x20 && c < 0x7f)
        return static_cast<KeySym>(c);
    // Other control characters and the bytes of any non-ASCII character end here, whether `char`
    // is signed or not, and make `Type` fail.
    return NoSymbol;
}

}  // namespace

TXInput::~TXInput()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

bool TXInput::Open(std::string& why)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        why = "no X server at DISPLAY";
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        why = "the X server has no XTest extension";
        return false;
    }
    // Looked up once, so a window manager has to be running before this call to be taken into
    // account later.
    managed = WindowManagerRuns(display);
    // Never mapped: it exists only to carry the property with which the window manager answers
    // `SyncWindowManager`, and goes when the connection closes.
    asker = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, asker, PropertyChangeMask);
    XSync(display, False);
    return true;
}

// Makes a round trip through the window manager, which XSync alone cannot do, as that waits for
// the server only. It asks for the frame extents of `asker`; the manager replies by setting a
// property on that window, and the property's event ends the wait. False when no answer comes
// within `limitMs`.
bool TXInput::SyncWindowManager(int limitMs)
{
    if (!managed) {
        XSync(display, False);
        return true;
    }
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // Answers to an earlier request that gave up must not count.
    XSync(display, True);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = asker;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // Xlib may already have read events into its own queue, where poll would not see them, so
        // the queue is emptied before each wait.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == asker && event.xproperty.atom == extents)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return false;
    }
}

// Tells a program's own window from a manager's frame or an inner widget. Directly under the root,
// a window that bypasses the manager (a menu, say) counts, and without a manager any viewable one
// does. Call it under `TXErrorsIgnored`, since the window may vanish meanwhile.
bool TXInput::IsTopLevel(unsigned long window, unsigned long parent)
{
    if (parent == DefaultRootWindow(display)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            (attributes.override_redirect || (!managed && attributes.map_state == IsViewable)))
            return true;
    }
    // The window manager marks the client windows it manages.
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of 0 fetches no data, only the type. `type` stays None when the property is missing
    // or the request fails.
    XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data != nullptr)
        XFree(data);
    return type != None;
}

// Descends from the root, at each level into the child that contains the point, so a manager's
// frame is passed through to the client window inside it. Takes root coordinates; 0 when the bare
// root or only a frame lies there.
std::uint32_t TXInput::TopLevelAt(int x, int y)
{
    const Window root = DefaultRootWindow(display);
    TXErrorsIgnored gone(display);
    Window window = root;
    for (;;) {
        int atX = 0, atY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, window, x, y, &atX, &atY, &child) || child == None)
            return 0;
        if (IsTopLevel(child, window))
            return static_cast<std::uint32_t>(child);
        window = child;
    }
}

// The opposite way to `TopLevelAt`: climbs from an inner window through its parents until one is a
// top-level; 0 when the root is reached or a window has gone.
std::uint32_t TXInput::TopLevelOf(unsigned long window)
{
    const Window root = DefaultRootWindow(display);
    TXErrorsIgnored gone(display);
    while (window != None && window != root) {
        Window top = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &top, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        if (IsTopLevel(window, parent))
            return static_cast<std::uint32_t>(window);
        window = parent;
    }
    return 0;
}

std::uint32_t TXInput::FocusTopLevel()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // These two values are markers, not windows, and must not be passed on to XQueryTree.
    if (focus == None || focus == PointerRoot)
        return 0;
    return TopLevelOf(focus);
}

void TXInput::MoveTo(int x, int y)
{
    // Screen -1 means the one the pointer is on. Moves are not added to `sent`, unlike buttons and
    // keys.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

// A click's press and release go to the server together, as a chord's keys
// do (below): a press that makes the program hide the window under it (a
// double click that opens a dialog in place of a list's window) would
// otherwise have its release made once that window is gone, and the
// release would go to whatever lies under the pointer then, the window
// manager's frame among them.
void TXInput::Button(TMouseButton button, bool down)
{
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    // Press and release count one each, so a plain click adds 2 and a double click 4.
    ++sent;
}

// The events of one chord go to the server together (`Send`, `HoldKeys`
// sync once at the end): a key whose press closes a window (Escape in a
// dialog) would otherwise have its release made after the program unmapped
// the window, and the release would go to whatever window the focus fell
// back to, the window manager's own among them.
void TXInput::Key(unsigned code, bool down)
{
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    ++sent;
}

void TXInput::Press(TMouseButton button)
{
    Button(button, true);
    XSync(display, False);
}

void TXInput::Release(TMouseButton button)
{
    Button(button, false);
    XSync(display, False);
}

// With both flags, Control goes down before Shift, and on release Shift comes up first. Call it in
// pairs with the same `keys`, or a key stays down.
void TXInput::HoldKeys(unsigned keys, bool down)
{
    // Held in this order, let go in the other.
    std::vector<KeySym> held;
    if ((keys & kCtrlHeld) != 0)
        held.push_back(XK_Control_L);
    if ((keys & kShiftHeld) != 0)
        held.push_back(XK_Shift_L);
    if (!down)
        std::reverse(held.begin(), held.end());
    for (KeySym keysym : held)
        Key(XKeysymToKeycode(display, keysym), down);
    XSync(display, False);
}

void TXInput::Click(int x, int y, TMouseButton button, unsigned keys)
{
    MoveTo(x, y);
    HoldKeys(keys, true);
    Button(button, true);
    Button(button, false);
    HoldKeys(keys, false);
    XSync(display, False);
}

void TXInput::DoubleClick(int x, int y, TMouseButton button, unsigned keys)
{
    MoveTo(x, y);
    HoldKeys(keys, true);
    for (int i = 0; i < 2; ++i) {
        Button(button, true);
        Button(button, false);
    }
    HoldKeys(keys, false);
    XSync(display, False);
}

// Unlike in `Click`, every event is synced by itself, so the server handles the press before the
// first move and the last move before the release.
void TXInput::Drag(int fromX, int fromY, int toX, int toY, TMouseButton button, unsigned keys, int steps)
{
    MoveTo(fromX, fromY);
    HoldKeys(keys, true);
    Press(button);
    // With no step at all the pointer would be released where it was pressed.
    steps = std::max(steps, 1);
    // Multiplying before dividing keeps the integer steps even and makes the last land exactly on
    // the target: from 100 to 110 in 4 steps gives 102, 105, 107, 110.
    for (int i = 1; i <= steps; ++i)
        MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    Release(button);
    HoldKeys(keys, false);
}

// Finds the key for a keysym and whether Shift is needed, looking only at the first two levels of
// the first layout group. On a US layout 'a' needs no Shift and 'A' does; a symbol reached only
// with another modifier is refused. Use `stroke` only when this returns true.
bool TXInput::Stroke(unsigned long keysym, TStroke& stroke) const
{
    if (keysym == NoSymbol)
        return false;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return false;
    stroke.code = code;
    if (XkbKeycodeToKeysym(display, code, 0, 0) == keysym)
        stroke.shift = false;
    else if (XkbKeycodeToKeysym(display, code, 0, 1) == keysym)
        stroke.shift = true;
    else
        return false;
    return true;
}

void TXInput::Send(const std::vector<TStroke>& modifiers, const TStroke& key)
{
    std::vector<unsigned> held;
    for (const TStroke& modifier : modifiers)
        held.push_back(modifier.code);
    const unsigned shift = XKeysymToKeycode(display, XK_Shift_L);
    // Shift is added only if the chord does not hold it already, so "ctrl+shift+A" presses it
    // once, while "ctrl+A" gets it added.
    if (key.shift && std::find(held.begin(), held.end(), shift) == held.end())
        held.push_back(shift);
    for (unsigned code : held)
        Key(code, true);
    Key(key.code, true);
    Key(key.code, false);
    for (auto code = held.rbegin(); code != held.rend(); ++code)
        Key(*code, false);
    XSync(display, False);
}

// Every part is resolved before anything is sent, so a bad chord leaves no modifier held down. The
// last part is an X keysym name, where case matters ("Return", "a"); those before it are names
// from `kModifiers`.
bool TXInput::Keys(const std::string& chord, std::string* why)
{
    const std::vector<std::string> parts = ChordParts(chord);
    std::vector<TStroke> modifiers;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        TStroke modifier{};
        if (!Stroke(ModifierKeysym(parts[i]), modifier)) {
            if (why != nullptr)
                *why = "\"" + parts[i] + "\" in \"" + chord + "\" is no modifier";
            return false;
        }
        modifiers.push_back(modifier);
    }
    TStroke key{};
    if (!Stroke(XStringToKeysym(parts.back().c_str()), key)) {
        if (why != nullptr)
            *why = "\"" + parts.back() + "\" in \"" + chord + "\" names no key of the keyboard";
        return false;
    }
    Send(modifiers, key);
    return true;
}

// Checks the whole text before the first key, so a character that cannot be typed means that
// nothing is typed. Each character is then a chord of its own, with Shift pressed and let go as
// needed.
bool TXInput::Type(const std::string& text, std::string* why)
{
    std::vector<TStroke> strokes;
    for (char c : text) {
        TStroke stroke{};
        if (!Stroke(CharacterKeysym(c), stroke)) {
            if (why != nullptr)
                *why = std::string("no key types '") + c + "'";
            return false;
        }
        strokes.push_back(stroke);
    }
    for (const TStroke& stroke : strokes)
        Send({}, stroke);
    return true;
}
