// A walk through a program's dialogs as a person takes it, for program tests
// on a desktop of their own (person.h): a click on a menu title of the
// frame's menu bar and on the item (and the items of the submenus on the
// way), then, for the dialog it opens, what a person expects of it:
//
//   - it maps, and the window manager makes it the active window;
//   - it is transient for the frame or for another window of the program
//     that is open (never for the toolkit's hidden leader window, which a
//     window manager may stack anywhere), and stacked above the frame;
//   - the keyboard focus is on the control the row names, and text typed at
//     once reaches that control (where it takes text);
//   - the person's way out (Escape, a key or a button) closes it.
//
// A way out may open the next dialog (OK in an options dialog starts a run
// that ends with a message box): the row's next step checks that one in
// the same way. Once the row's last dialog is closed, the frame is the
// active window again and the focus is back on the widget that had it
// before the menu opened. Every check is a non-fatal
// expectation that names the row; a step that failed leaves a picture of
// the screen, build/tests/<picture>.png, taken before its way out.
//
//     const TDialogRow row{{"File", "Working Directory..."}, {{"^Change Directory$", 1088, "work"}}};
//     WalkDialogRow(person, windows, *frame, row, "edit_dialogs_open_class");
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/platform/person.h"
#include "support/platform/xwindows.h"

struct TDialogStep {
    TDialogStep(std::string caption, int focusId, std::string typed = {}, std::string close = "Escape",
        std::string focusClass = {})
        : caption(std::move(caption)), focusId(focusId), focusClass(std::move(focusClass)), typed(std::move(typed)),
          close(std::move(close))
    {}

    // The dialog's title: a regular expression searched in it. A title that
    // the frame has too (a message box's) names the window that the window
    // manager makes active over the frame.
    std::string caption;
    // The control that has the focus when the dialog opens: its control id
    // (0 for a control without one), and its class when it is given.
    int focusId = 0;
    std::string focusClass;
    // Typed at once into the focused control, which then shows it (a
    // selected text is replaced); empty for a control that takes no text.
    std::string typed;
    // The way out: a chord of keys ("Escape"), "click:" and the text of a
    // button of the dialog ("click:OK"), or "double-click:" and the text of
    // an entry of its lists ("double-click:Empty Class").
    std::string close;
};

struct TDialogRow {
    // The menu title, then the item, with the title of each submenu on the
    // way before it ("File", "Active Project...", "Select Project...").
    std::vector<std::string> menu;
    std::vector<TDialogStep> steps;
    // The way in by the keyboard instead of the menu: a chord of keys (the
    // key the item shows, `ChordOfShownKey`); empty to choose the item.
    std::string keys = {};
};

// An item of the frame's menus as a person reads it: its menu path ("File >
// Close Class"), the key text it shows after its tab ("Ctrl+F4", empty for
// none) and whether it is enabled.
struct TMenuItemSeen {
    std::string path;
    std::string shortcut;
    bool enabled = false;
};

// Every item of the frame's menus, the submenus' ones too, in the order of
// the menus: each menu is opened with the mouse, read through the probe and
// closed again. Empty with the reason in `why` when a menu cannot be read.
std::vector<TMenuItemSeen> ReadMenus(TPerson& person, const TProbeWindow& frame, std::string& why);

// The chord a person presses for a key text that a menu item shows ("Ctrl+O"
// is "ctrl+o", "Alt+Enter" "alt+Return", "Del" "Delete", "Ctrl+*" the
// keypad's "ctrl+KP_Multiply"; + - * alone are the keypad's too); empty for
// a text that names no key.
std::string ChordOfShownKey(const std::string& shown);

// The rows of `rows` whose menu item shows a key, each to be walked in by
// that key, as the frame's menus show them now (`ReadMenus`); a failure of
// the test for a row whose item is not in the menus.
std::vector<TDialogRow> RowsByTheirKeys(
    TPerson& person, const TProbeWindow& frame, const std::vector<TDialogRow>& rows, std::string& why);

// Presses the keys that the items None, Invert and All of the selection
// submenu `menu` ({"Project", "Class Selection"}) show, read from the
// frame's menus, in the frame whose list shows the row `row`: None clears
// its selection, Invert selects it again, None clears it and All selects
// it. Its failures are the test's.
void ExpectTheSelectionKeysWork(
    TPerson& person, const TProbeWindow& frame, const std::vector<std::string>& menu, const std::string& row);

// The text of a row for messages and pictures: its menu path.
std::string DialogRowName(const TDialogRow& row);

// Chooses the row's menu item with the mouse: a click on the title of the
// frame's menu bar, then on each item. False with the reason in `why` when
// an entry is missing or disabled (a menu may then be left open).
bool ChooseMenuItem(TPerson& person, const TProbeWindow& frame, const std::vector<std::string>& menu, std::string& why);

// The items of the frame's menus whose text ends in "..." (a dialog follows
// them), as row names ("File > Open Class..."), the submenus' ones too, in
// the order of the menus: each menu is opened with the mouse, read through
// the probe and closed again. Empty with the reason in `why` when a menu
// cannot be read.
std::vector<std::string> DialogMenuItems(TPerson& person, const TProbeWindow& frame, std::string& why);

// Expects a row among `rows` or a name in `leftOut` for every item of the
// frame's menus that ends in "..." (`DialogMenuItems`), so that no dialog
// of the menus goes untried; false when the menus cannot be read.
bool ExpectARowForEveryDialogItem(TPerson& person, const TProbeWindow& frame, const std::vector<TDialogRow>& rows,
    const std::vector<std::string>& leftOut);

// The help commands of the menus, which open the help in the browser: no
// dialog of the program follows them.
inline const std::vector<std::string> kBrowserHelpItems = {
    "Help > Zorvane Help Topics...", "Help > Search for Help On...", "Help > Using Help..."};

// Walks the row, in by its keys or else by its menu; its failures are the
// test's (non-fatal), and a step that failed leaves
// build/tests/<picture>_<step>.png. False when the walk could not go on (a
// dialog did not come, a way out failed), so that the test stops rather
// than work on a screen it does not know.
bool WalkDialogRow(
    TPerson& person, TXWindows& windows, const TProbeWindow& frame, const TDialogRow& row, const std::string& picture);

// One person's walk through a program's dialogs: the frame, found by its
// title and made active by the window manager, and the rows walked in turn,
// each leaving build/tests/<prefix>_<n>_<step>.png where a step failed.
class TDialogWalk {
public:
    TDialogWalk(TPerson& person, std::string prefix) : person(person), prefix(std::move(prefix)) {}

    // Finds the frame whose title matches `pattern` and waits until it is
    // the active window; false with `Why()` when it does not come.
    bool Begin(const std::string& pattern);
    const TProbeWindow& Frame() const { return frame; }
    // Walks the next row (`WalkDialogRow`).
    bool Walk(const TDialogRow& row);
    const std::string& Why() const { return why; }

private:
    TPerson& person;
    std::string prefix;
    TXWindows windows;
    TProbeWindow frame;
    int walked = 0;
    std::string why;
};
