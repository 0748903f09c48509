// The test's end of a program's user-interface probe (ui/uiprobe.h): where
// the program's windows, controls and items are, and waits until it has
// taken the input a test sent or shows a window.
//
// Construct it before the program starts: it makes a private scratch folder
// (mode 0700) and points ZRVN_UI_PROBE at a socket in it for the programs
// started after, until it goes. `Connect` waits until the program's probe
// listens. Each call is one request answered on one connection; a call that
// fails says why in `Error()`. Every wait has a hang guard only (kLimitMs),
// which turns a program that never gets there into a failure.
//
//     TUiProbeClient probe;
//     pid_t pid = user.StartAndWait();
//     ASSERT_TRUE(probe.Connect(pid)) << probe.Error();
//     std::optional<TProbeWindow> frame = probe.WaitWindow("^Zorvane Class Composer$");
//     ASSERT_TRUE(frame) << probe.Error();
//     std::optional<std::vector<TProbeEntry>> rows = probe.Items(frame->xid);
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/platform/scratch.h"
#include "ui/uiprobe.h"

// The middle of a rectangle, where a person clicks it.
struct TScreenPoint {
    int x = 0;
    int y = 0;
};
TScreenPoint Centre(const TProbeRect& rect);

// The process that listens at the socket `path` (SO_PEERCRED); 0 for none.
pid_t ListenerAt(const std::string& path);

struct TProbeWindow {
    std::uint32_t xid = 0;
    std::string title;
    std::string className;
    bool popup = false;  // a pop-up (a menu, a combo box's list)
    bool menu = false;   // a pop-up menu
    bool modal = false;
    bool active = false;
    bool exposed = false;
    TProbeRect rect;
};

struct TProbeControl {
    std::uint32_t xid = 0;  // its top-level window
    std::string ref;        // names the widget for `Items`
    int id = 0;             // its control id, 0 for none
    std::string className;  // the Qt class
    std::string layer;      // the layer window's class, when it is one's own widget
    std::string text;
    TProbeRect rect;
    TProbeRect hit;  // where a click reaches it
    bool enabled = false;
    bool focus = false;
    int checked = -1;  // -1 not a check box or radio button; 0, 1, or 2 for indeterminate
    // A static text's, a picture's or an edit field's: the size it takes to
    // be shown whole and the size the control gives it (see ui/uiprobe.h).
    bool measured = false;
    TProbeRect need;
    TProbeRect room;
};

// An entry of a menu, a menu bar, an item view, a combo box, a tab bar or a
// widget that draws its own rows (the tree control).
struct TProbeEntry {
    std::uint32_t xid = 0;  // its top-level window
    std::string owner;      // the owning widget's ref
    int ownerId = 0;        // its control id
    std::string kind;       // menu, view, combo, tab, drawn
    int index = 0;
    std::string text;
    TProbeRect rect;
    bool shown = false;
    bool selected = false;
    bool current = false;
    int level = 0;
    bool expanded = false;
    int need = 0;  // a view entry's: the width its picture and whole text take
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    bool submenu = false;
    std::string shortcut;
    unsigned id = 0;                 // a menu item's command, 0 for none
    std::vector<std::string> cells;  // the columns of a view with several
};

struct TProbeFocus {
    std::uint32_t xid = 0;  // the focus widget's top-level, 0 for none
    std::string ref;
    int id = 0;
    std::string className;
    std::string text;
    std::uint32_t active = 0;  // the active window
    std::uint32_t popup = 0;   // the open pop-up
    std::uint32_t modal = 0;   // the innermost modal window shown, 0 for none
};

// The commands the program's frames took to run (menus, accelerator keys).
struct TProbeCommands {
    std::uint64_t count = 0;
    unsigned id = 0;        // the last one's, 0 before the first
    std::uint32_t xid = 0;  // the top-level of the frame that took it
};

class TUiProbeClient {
public:
    // A hang guard only.
    static constexpr int kLimitMs = 120000;
    // The hang guard of a wait that looks at the screen or the program
    // again after each round trip with the X server and its window manager:
    // counted in round trips, not in time, so that a slow machine only takes
    // longer to get there.
    static constexpr int kRoundTrips = 1000000;

    TUiProbeClient();
    ~TUiProbeClient();
    TUiProbeClient(const TUiProbeClient&) = delete;
    TUiProbeClient& operator=(const TUiProbeClient&) = delete;

    bool Ready() const { return !scratch.Path().empty(); }
    const std::string& SocketPath() const { return path; }

    // Waits until the probe of the program `pid` listens and connects; false
    // when the program ends first or the guard passes.
    bool Connect(pid_t pid);
    void Disconnect();

    std::optional<std::vector<TProbeWindow>> Windows();
    std::optional<std::vector<TProbeControl>> Controls(std::uint32_t window);
    // The entries of the window's widgets; with `owner` (a ref or a control
    // id in decimal), of that widget only.
    std::optional<std::vector<TProbeEntry>> Items(std::uint32_t window, const std::string& owner = "");
    std::optional<TProbeFocus> Focus();
    std::optional<std::uint64_t> InputCount();
    std::optional<TProbeCommands> Commands();
    // Returns once the program has taken `count` input events in all and has
    // handled them.
    bool WaitInput(std::uint64_t count);
    // The first visible, exposed top-level window whose title matches
    // `pattern` (a regular expression searched in the title), waited for.
    std::optional<TProbeWindow> WaitWindow(const std::string& pattern);
    // The top of the program's modal windows once it is exposed and is not
    // `owner` (the box that comes over it), waited for.
    std::optional<TProbeWindow> WaitModalOver(std::uint32_t owner);

    // Sends one request and reads its answer's records; an `error` record
    // fails the call with its text.
    bool Ask(const TProbeRequest& request, std::vector<TProbeRecord>& records);
    const std::string& Error() const { return error; }

private:
    bool Fail(const std::string& why);
    std::optional<TProbeWindow> WaitFor(const TProbeRequest& request, const std::string& what);
    bool ReadAnswer(std::vector<TProbeRecord>& records);

    TScratchDir scratch{"zrvn-probe"};
    std::string path;
    TEnvOverride variable;
    int socket = -1;
    std::string pending;
    std::string error;
};
