// The probe: a small server inside every program of the layer that tells a
// test where the program's windows, controls and items are on the screen, so
// that the test clicks where a person would, and that answers once the
// program has taken the input the test sent it through the X server.
//
// It is inert unless the environment variable ZRVN_UI_PROBE names a socket
// path when the program makes its QApplication. The folder of that path must
// be the user's own with mode 0700, else the probe writes one line to
// standard error and stays inert. When a program still listens at the path
// (a program of the suite started by the program under test inherits the
// variable), the probe listens at the path followed by "-" and its process
// id. A socket left by a program that died is replaced. The socket appears under its name only once it
// listens, so a client that sees it can connect. Every caller's uid is
// checked (SO_PEERCRED); another user's connection is closed unread.
//
// The probe only reads: it never changes what the program shows or holds.
// It is served from the user-interface thread, also inside nested event
// loops (modal dialogs, open menus).
//
// Protocol. A connection carries request lines in sequence, each ending with
// a line feed and at most kProbeMaxLine bytes long; a longer line is answered
// with an error and the connection is closed. Each request is answered, in
// order, by zero or more record lines and then an empty line; a request that
// waits holds back the answers of the requests after it on its connection.
//
//   windows                  one `window` record per visible top-level widget
//   controls <xid>           one `control` record per visible widget of the
//                            top-level <xid> that is a layer window's own, has
//                            a control id or shows a text, or is an item view
//                            or the overflow mark of a tool bar that has no
//                            room for all its buttons (a QToolBarExtension)
//   items <xid> [<owner>]    one `item` record per entry of the menus, menu
//                            bars, item views, combo boxes, tab bars (a
//                            property sheet's tabs) and self-drawn item
//                            widgets (IProbeItems) of top-level <xid>; <owner>
//                            keeps those of one widget, named by its control
//                            id (decimal) or its `ref` (0x...)
//   focus                    one `focus` record
//   input                    one `input` record
//   commands                 one `commands` record
//   wait-input <n>           one `input` record, once the program has taken at
//                            least n input events and has handled them
//   wait-window <regex>      one `window` record, once a visible, exposed
//                            top-level widget's title matches <regex> (the
//                            rest of the line, searched anywhere in the title)
//   wait-modal <xid>         one `window` record, once the top of the modal
//                            windows is exposed and is not the top-level
//                            <xid> (the box that comes over <xid>)
//
// A request that cannot be served is answered by one `error` record. Input
// events are key presses and releases and button presses and releases (not
// motion) that the X server delivered to the program. "Handled" means: the
// toolkit gave them to the widgets, and the events the handlers posted
// (the layer's posted messages) ran, as far as the program goes before it
// waits for more events in an event loop, nested or not. A handler that
// pumps the events itself while it works (a progress dialog) is not
// waiting: the answer comes once its work is over.
//
// A record line is a kind and fields separated by tabs, each field
// `name=value`, where a value escapes backslash, tab, line feed and carriage
// return as \\, \t, \n and \r:
//
//   window   xid title class popup menu modal active exposed rect
//   control  xid ref id class layer text rect hit enabled focus [checked]
//              [need room]
//   item     owner ownerid kind index text rect shown, and by kind:
//              menu: enabled separator submenu [checked] [shortcut] [id]
//              view: selected current level expanded need [cells]
//              combo: current         drawn: selected current level expanded
//              tab: current enabled
//   focus    xid ref id class text active popup
//   input    count
//   commands count id xid
//   error    text
//
// Flags are 0 or 1; rectangles are "x,y,width,height" in screen pixels;
// `xid` is the X window id of the widget's top-level in decimal (0 for none;
// `active` is the active window's, `popup` the open pop-up's); `ref` names
// a widget for as long as it lives; `layer` is the class of the layer window
// whose own widget it is. A menu item's text is shown without its mnemonic
// marks, and the key text after its tab goes to `shortcut`; `id` is the
// command an item of a layer menu sends (none for a submenu, a separator or
// an item of the toolkit's own). `commands` counts the commands that the
// frames of the program (the layer's frame windows, MDI children too) took
// to run, from a menu, an accelerator key or a posted WM_COMMAND, since the
// probe started: `id` is the last one's (0 before the first), `xid` the
// top-level of the frame that took it. A command counts once it has passed
// its enabled check and before it runs, so that one that opens a modal box
// is counted while the box is open. A view entry's
// `need` is the width in pixels that its first column takes to draw its
// picture and its text whole: an entry whose `rect` is narrower shows its
// text cut. A control's
// `hit` is where a click reaches it. A static text, a picture or a
// one-line edit field that shows a text it does not take (read-only or
// disabled) has `need`, the size its text or
// picture takes to be shown whole, and `room`, the size the control gives
// it, as rectangles at 0,0: a need beyond the room is shown cut. A control's
// `hit` is where a click reaches it: its whole rectangle, but for a check box
// or a radio button only its box and label. An item that is
// not shown (a closed combo box's entry, a row scrolled away) has shown=0.
//
// This header is the protocol's text side, without Qt, for the probe and its
// clients alike (uiprobetext.cpp). The server is in uiprobe.cpp, what it
// reads from the widgets in uiprobewidgets.cpp (ui/qt/probewidgets.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The longest request line, without its line feed.
inline constexpr std::size_t kProbeMaxLine = 4096;

// The environment variable that names the probe's socket.
inline constexpr const char* kProbeSocketVariable = "ZRVN_UI_PROBE";

// Takes the next line from the bytes received so far: Line with `line` set
// (without its line feed) and the line taken from `pending`; NeedMore while no
// line feed has come; TooLong when more than kProbeMaxLine bytes came without
// one (`pending` is then left as it was).
enum class TProbeLineResult { NeedMore, Line, TooLong };
TProbeLineResult ProbeTakeLine(std::string& pending, std::string& line);

enum class TProbeVerb { Windows, Controls, Items, Focus, Input, Commands, WaitInput, WaitWindow, WaitModal };

struct TProbeRequest {
    TProbeVerb verb = TProbeVerb::Windows;
    std::uint32_t window = 0;  // controls, items
    std::string owner;         // items: a control id, a ref or empty
    std::uint64_t count = 0;   // wait-input
    std::string pattern;       // wait-window

    bool operator==(const TProbeRequest&) const = default;
};

// Reads one request line; false with the reason in `why`.
bool ParseProbeRequest(const std::string& line, TProbeRequest& request, std::string& why);
// The line of a request, without its line feed.
std::string FormatProbeRequest(const TProbeRequest& request);

struct TProbeRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TProbeRect&) const = default;
};

// One record of an answer.
class TProbeRecord {
public:
    TProbeRecord() = default;
    explicit TProbeRecord(std::string kind) : kind(std::move(kind)) {}

    TProbeRecord& Text(const char* name, const std::string& value);
    TProbeRecord& Number(const char* name, long long value);
    TProbeRecord& Flag(const char* name, bool value);
    TProbeRecord& Rect(const char* name, const TProbeRect& value);

    // The value of a field; null when the record has none of that name.
    const std::string* Find(const std::string& name) const;
    // The same read as a number, a flag or a rectangle; `fallback` when the
    // field is missing or does not read as one.
    long long NumberOf(const std::string& name, long long fallback = 0) const;
    bool FlagOf(const std::string& name, bool fallback = false) const;
    TProbeRect RectOf(const std::string& name) const;

    std::string kind;
    std::vector<std::pair<std::string, std::string>> fields;

    bool operator==(const TProbeRecord&) const = default;
};

// The line of a record, with its line feed.
std::string FormatProbeRecord(const TProbeRecord& record);
// Reads a record line (without its line feed); false for a line that is not
// one (no kind, a field without '=', a bad escape).
bool ParseProbeRecord(const std::string& line, TProbeRecord& record);

std::string ProbeEscape(const std::string& text);
// False for a backslash that starts no escape.
bool ProbeUnescape(const std::string& text, std::string& out);

std::string FormatProbeRect(const TProbeRect& rect);
bool ParseProbeRect(const std::string& text, TProbeRect& rect);

// One entry of a widget that draws its entries itself, for `items`.
struct TProbeItem {
    std::string text;  // as drawn; the columns of a row separated by tabs
    TProbeRect rect;   // where a person clicks it, in the widget's own pixels
    int level = 0;
    bool selected = false;
    bool focused = false;
    bool expanded = false;  // its children are shown
};

// What a widget that draws its own entries tells the probe, which finds it
// by dynamic_cast on the widget. Only the entries shown are listed.
class IProbeItems {
public:
    virtual ~IProbeItems();
    virtual std::vector<TProbeItem> ProbeItems() const = 0;
};
