/*
 * Drives a program's menus and dialogs with a person's keys and clicks, and checks the outcome
 * against what the probe reports from inside the program and what the window manager shows outside
 * it. Reading the menus yields item paths and shown keys, which are matched by path with the rows
 * a test wants to walk. Walking a row notes the focus, opens the first dialog, then finds, checks
 * and leaves each dialog in turn, and ends by looking for the frame and the old focus again.
 * Pending events are taken before the focus is read, or it could still be the earlier one.
 */
#include "support/platform/dialogwalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/platform/cut_texts.h"

namespace {

constexpr const char kClickPrefix[] = "click:";
constexpr const char kDoubleClickPrefix[] = "double-click:";

// The failures the running test has had so far.
int FailureCount()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // No test is current outside a test body and its fixture, for instance in a suite's set-up;
    // the count is then 0 before and after a check.
    if (test == nullptr)
        return 0;
    const ::testing::TestResult* result = test->result();
    int failures = 0;
    // The parts hold successes and skips too, so each is asked whether it failed; fatal and
    // non-fatal failures both count.
    for (int i = 0; i < result->total_part_count(); ++i)
        failures += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failures;
}

// Returns once the program has taken every event the server sent it so far
// (the focus that came with the activation among them): the events of one
// client arrive in order, and a lone Shift key changes nothing.
bool TakeEventsSoFar(TPerson& person)
{
    return person.Press("Shift_L");
}

// Closes the open menus, one level a key; the last Escape leaves the menu
// bar, which the keys that closed its menu left with the focus.
void CloseMenus(TPerson& person)
{
    // The bound ends the loop even if the program ignores Escape. A submenu inside a menu takes up
    // to three passes: submenu, menu, menu bar.
    for (int level = 0; level < 5; ++level) {
        const std::optional<TProbeFocus> focus = person.Probe().Focus();
        if (!focus || (focus->popup == 0 && focus->className != "QMenuBar") || !person.Press("Escape"))
            return;
    }
}

// Tells whether `window` is one of the program's own windows on show. Menus and other popups do
// not count, nor does `except`, which keeps a dialog from passing as its own owner. A window list
// that cannot be read gives false.
bool IsProgramWindow(TPerson& person, std::uint32_t window, std::uint32_t except)
{
    const std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    if (!windows)
        return false;
    return std::any_of(windows->begin(), windows->end(),
        [&](const TProbeWindow& shown) { return shown.xid == window && shown.xid != except && !shown.popup; });
}

// Unlike `IsProgramWindow`, this accepts popups as well. It also gives false when the window list
// cannot be read.
bool IsShown(TPerson& person, std::uint32_t window)
{
    const std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    return windows && std::any_of(windows->begin(), windows->end(),
                          [&](const TProbeWindow& shown) { return shown.xid == window; });
}

// What a person expects of a dialog that has just opened over the frame.
void CheckDialog(
    TPerson& person, TXWindows& windows, const TProbeWindow& frame, const TProbeWindow& dialog, const TDialogStep& step)
{
    EXPECT_NE(dialog.xid, frame.xid) << "\"" << step.caption << "\" is the frame";
    std::string why;
    EXPECT_TRUE(WaitForActiveWindow(dialog.xid, why)) << "\"" << dialog.title << "\": " << why;
    // A failed ASSERT leaves this function only; `WalkDialogRow` still takes the dialog's way out.
    // This must come before the focus is read below, since the window manager's activation and the
    // program's handling of it are separate events.
    ASSERT_TRUE(TakeEventsSoFar(person)) << person.Why();
    const std::uint32_t owner = windows.TransientFor(dialog.xid);
    EXPECT_TRUE(IsProgramWindow(person, owner, dialog.xid))
        << "\"" << dialog.title << "\" is transient for " << owner << ", no window of the program shown (the frame is "
        << frame.xid << ")";
    EXPECT_TRUE(windows.StackedAbove(dialog.xid, frame.xid)) << "\"" << dialog.title << "\" is not above the frame";

    const std::optional<TProbeFocus> focus = person.Probe().Focus();
    ASSERT_TRUE(focus) << person.Probe().Error();
    EXPECT_EQ(focus->active, dialog.xid) << "the program's active window is not \"" << dialog.title << "\"";
    EXPECT_EQ(focus->xid, dialog.xid) << "the focus is not in \"" << dialog.title << "\" but on a " << focus->className;
    EXPECT_EQ(focus->id, step.focusId) << "\"" << dialog.title << "\" focuses the " << focus->className << " \""
                                       << focus->text << "\"";
    if (!step.focusClass.empty()) {
        EXPECT_EQ(focus->className, step.focusClass) << "\"" << dialog.title << "\"";
    }
    // Every text and picture the dialog shows, those the program put there
    // as it opened among them, is shown whole.
    EXPECT_EQ(CutTextsOnScreen(person.Probe(), dialog), std::vector<std::string>{});
    // Typing comes last because it changes the dialog that the checks above look at.
    if (step.typed.empty())
        return;
    ASSERT_TRUE(person.Type(step.typed)) << person.Why();
    const std::optional<TProbeFocus> typed = person.Probe().Focus();
    ASSERT_TRUE(typed) << person.Probe().Error();
    // The same `ref` before and after means the same widget kept the focus. The text must equal
    // the typed one exactly, so old text that was not selected, and stays beside the new, fails
    // the next check.
    EXPECT_EQ(typed->ref, focus->ref) << "the keys moved the focus to a " << typed->className;
    EXPECT_EQ(typed->text, step.typed) << "the typed keys did not reach the " << focus->className << " of \""
                                       << dialog.title << "\"";
}

// Takes the way out that the step names; anything without one of the two prefixes is pressed as a
// chord. False when the button or entry is not found or the input fails. It does not wait for the
// window to go: `WalkDialogRow` looks for that after the last step.
bool Leave(TPerson& person, const TProbeWindow& dialog, const std::string& close)
{
    if (close.rfind(kClickPrefix, 0) == 0) {
        // `sizeof` counts the array's closing null, hence the - 1: "click:" has 6 characters in 7
        // bytes, so "click:OK" leaves "OK".
        const std::optional<TProbeControl> button = person.Control(dialog, close.substr(sizeof kClickPrefix - 1));
        return button && person.Click(*button);
    }
    if (close.rfind(kDoubleClickPrefix, 0) == 0) {
        const std::optional<TProbeEntry> entry = person.Item(dialog, close.substr(sizeof kDoubleClickPrefix - 1));
        return entry && person.DoubleClick(*entry);
    }
    return person.Press(close);
}

}  // namespace

// Looks by title first and turns to the active window only when the title found is the frame's
// own. On failure the result is empty and `why` holds the reason.
std::optional<TProbeWindow> FindDialog(
    TPerson& person, TXWindows& windows, const TProbeWindow& frame, const std::string& caption, std::string& why)
{
    std::optional<TProbeWindow> dialog = person.Window(caption);
    if (!dialog) {
        why = person.Why();
        return std::nullopt;
    }
    if (dialog->xid != frame.xid)
        return dialog;
    // The caption matched the frame, so the title alone cannot tell a message box from it. The
    // window that becomes active instead of the frame decides.
    const std::uint32_t active = windows.WaitForActiveOther(frame.xid, why);
    const std::optional<std::vector<TProbeWindow>> shown = person.Probe().Windows();
    if (active == 0 || !shown) {
        // With 0 the wait's own reason in `why` is kept; otherwise the probe's error replaces it.
        why = active == 0 ? why : person.Probe().Error();
        return std::nullopt;
    }
    // The active window must be the program's and match the caption too, so another window that
    // came to the front is not taken for the dialog.
    for (const TProbeWindow& window : *shown)
        if (window.xid == active && std::regex_search(window.title, std::regex(caption)))
            return window;
    why = "the window made active over the frame is not titled " + caption;
    return std::nullopt;
}

// Joins the path with " > ": {"File", "Open Class..."} gives "File > Open Class...". `ReadMenu`
// builds its paths with the same separator, and rows are matched to items by comparing these
// strings, so the two must change together.
std::string DialogRowName(const TDialogRow& row)
{
    std::string name;
    for (const std::string& part : row.menu)
        name += (name.empty() ? "" : " > ") + part;
    return name;
}

bool ChooseMenuItem(TPerson& person, const TProbeWindow& frame, const std::vector<std::string>& menu, std::string& why)
{
    if (menu.empty()) {
        why = "no menu named";
        return false;
    }
    const std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(frame.xid);
    if (!entries) {
        why = person.Probe().Error();
        return false;
    }
    // Only the title is sought among the frame's entries; the items below it are looked up once
    // their menu is open.
    const auto title = std::find_if(entries->begin(), entries->end(),
        [&](const TProbeEntry& entry) { return entry.kind == "menu" && entry.shown && entry.text == menu.front(); });
    if (title == entries->end()) {
        why = "the menu bar has no \"" + menu.front() + "\"";
        return false;
    }
    if (!person.Click(*title)) {
        why = person.Why();
        return false;
    }
    // Starts at 1, as the title is already clicked. For {"File", "Active Project...", "Select
    // Project..."} the first pass opens the submenu and the second chooses the item.
    for (std::size_t i = 1; i < menu.size(); ++i) {
        const std::optional<TProbeEntry> item = person.MenuItem(menu[i]);
        if (!item || !item->enabled || !person.Click(*item)) {
            why = !item ? person.Why() : !item->enabled ? "\"" + menu[i] + "\" is disabled" : person.Why();
            return false;
        }
    }
    return true;
}

namespace {

// The open menu that is none of `known`, or null.
std::optional<TProbeWindow> NewMenu(TPerson& person, const std::vector<std::uint32_t>& known)
{
    // The first unknown menu is returned, so callers open one menu at a time and pass those
    // already open. An unreadable list looks the same as no new menu.
    const std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    if (windows)
        for (const TProbeWindow& window : *windows)
            if (window.menu && std::find(known.begin(), known.end(), window.xid) == known.end())
                return window;
    return std::nullopt;
}

// The size test keeps `size() - 3` from wrapping round on short texts, and a text of three dots
// alone does not count.
bool EndsInDots(const std::string& text)
{
    return text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0;
}

// Reads the open menu `menu` (whose path is `path`) into `items`, opening
// and closing its submenus on the way.
bool ReadMenu(TPerson& person, const TProbeWindow& menu, const std::string& path, std::vector<std::uint32_t>& open,
    std::vector<TMenuItemSeen>& items, std::string& why)
{
    const std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(menu.xid);
    if (!entries) {
        why = person.Probe().Error();
        return false;
    }
    for (const TProbeEntry& entry : *entries) {
        if (entry.separator || entry.kind != "menu")
            continue;
        const std::string name = path + " > " + entry.text;
        // Only end items are listed. An entry with a submenu gives its text to the paths below it
        // but gets no line of its own.
        if (!entry.submenu) {
            items.push_back({name, entry.shortcut, entry.enabled});
            continue;
        }
        // A disabled submenu is not opened, so its items are missing from the result.
        if (!entry.enabled)
            continue;
        if (!person.Click(entry)) {
            why = person.Why();
            return false;
        }
        const std::optional<TProbeWindow> submenu = NewMenu(person, open);
        if (!submenu) {
            why = "\"" + name + "\" opens no menu";
            return false;
        }
        // `open` holds the menus on the way down to this one, so that `NewMenu` can pick out the
        // next. Push and pop frame the recursion to keep it true for the following entry.
        open.push_back(submenu->xid);
        const bool read = ReadMenu(person, *submenu, name, open, items, why);
        open.pop_back();
        // One Escape closes the submenu just read and leaves this menu open for its next entry.
        // After a failure the menus stay open until `ReadMenus` closes them.
        if (!read || !person.Press("Escape")) {
            why = read ? person.Why() : why;
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<TMenuItemSeen> ReadMenus(TPerson& person, const TProbeWindow& frame, std::string& why)
{
    std::vector<TMenuItemSeen> items;
    const std::optional<std::vector<TProbeEntry>> bar = person.Probe().Items(frame.xid);
    if (!bar) {
        why = person.Probe().Error();
        return {};
    }
    for (const TProbeEntry& title : *bar) {
        if (title.kind != "menu" || !title.shown)
            continue;
        if (!person.Click(title)) {
            why = person.Why();
            return {};
        }
        // Nothing is passed as known because each earlier menu was closed at the end of its turn.
        const std::optional<TProbeWindow> menu = NewMenu(person, {});
        if (!menu) {
            why = "the menu title \"" + title.text + "\" opens no menu";
            return {};
        }
        std::vector<std::uint32_t> open = {menu->xid};
        const bool read = ReadMenu(person, *menu, title.text, open, items, why);
        // Closes before looking at the result, so a failed read does not leave its menus open
        // either. The failure then drops the items read so far: callers get the whole list or
        // none.
        CloseMenus(person);
        if (!read)
            return {};
    }
    return items;
}

std::vector<std::string> DialogMenuItems(TPerson& person, const TProbeWindow& frame, std::string& why)
{
    std::vector<std::string> names;
    // A path ends with its item's own text, so testing the path's end tests the item. An empty
    // result may also mean that no item has the dots; `why` is then left as it was.
    for (const TMenuItemSeen& item : ReadMenus(person, frame, why))
        if (EndsInDots(item.path))
            names.push_back(item.path);
    return names;
}

std::string ChordOfShownKey(const std::string& shown)
{
    static const std::map<std::string, std::string> modifiers = {{"Ctrl", "ctrl"}, {"Shift", "shift"}, {"Alt", "alt"}};
    static const std::map<std::string, std::string> keys = {{"Enter", "Return"}, {"Ins", "Insert"}, {"Del", "Delete"},
        {"+", "KP_Add"}, {"-", "KP_Subtract"}, {"*", "KP_Multiply"}, {"Left", "Left"}, {"Right", "Right"}, {"Up", "Up"},
        {"Down", "Down"}};
    std::string chord;
    std::size_t start = 0;
    // "Ctrl++" would end in its key: a part is a modifier only before the last '+'.
    for (std::size_t plus = shown.find('+', 1); plus != std::string::npos && plus + 1 < shown.size();
         plus = shown.find('+', start + 1)) {
        const auto modifier = modifiers.find(shown.substr(start, plus - start));
        if (modifier == modifiers.end())
            return {};
        chord += modifier->second + "+";
        // The next search begins one past `start`, so a '+' that is the key itself is not taken
        // for a separator. "Ctrl++" gives "ctrl+" with `start` at 5, finds no further separator,
        // and the rest, "+", becomes "KP_Add".
        start = plus + 1;
    }
    const std::string key = shown.substr(start);
    if (const auto named = keys.find(key); named != keys.end())
        return chord + named->second;
    // Letters go to lower case: "Ctrl+O" becomes "ctrl+o". The casts are needed because these
    // functions are undefined for negative char values.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return chord + static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    // Function keys keep their name. A lone "F" has been taken as a letter above.
    if (key.size() >= 2 && key[0] == 'F' && std::all_of(key.begin() + 1, key.end(), ::isdigit))
        return chord + key;
    return {};
}

std::vector<TDialogRow> RowsByTheirKeys(
    TPerson& person, const TProbeWindow& frame, const std::vector<TDialogRow>& rows, std::string& why)
{
    const std::vector<TMenuItemSeen> seen = ReadMenus(person, frame, why);
    if (seen.empty())
        return {};
    std::vector<TDialogRow> keyed;
    for (const TDialogRow& row : rows) {
        const std::string name = DialogRowName(row);
        const auto item =
            std::find_if(seen.begin(), seen.end(), [&](const TMenuItemSeen& each) { return each.path == name; });
        if (item == seen.end()) {
            ADD_FAILURE() << "no item " << name << " in the menus";
            continue;
        }
        // An item without a key is no failure; its row is just left out.
        if (item->shortcut.empty())
            continue;
        TDialogRow byKey = row;
        byKey.keys = ChordOfShownKey(item->shortcut);
        EXPECT_FALSE(byKey.keys.empty()) << name << " shows \"" << item->shortcut << "\", no key";
        // A row with empty `keys` would be walked through its menu instead, so one whose key text
        // gives no chord is dropped after the failure.
        if (!byKey.keys.empty())
            keyed.push_back(std::move(byKey));
    }
    return keyed;
}

void ExpectTheSelectionKeysWork(
    TPerson& person, const TProbeWindow& frame, const std::vector<std::string>& menu, const std::string& row)
{
    std::string why;
    const std::vector<TMenuItemSeen> seen = ReadMenus(person, frame, why);
    ASSERT_FALSE(seen.empty()) << why;
    const std::string submenu = DialogRowName({menu, {}});
    const auto keyOf = [&](const std::string& item) {
        const std::string path = submenu + " > " + item;
        const auto found =
            std::find_if(seen.begin(), seen.end(), [&](const TMenuItemSeen& each) { return each.path == path; });
        return found != seen.end() ? ChordOfShownKey(found->shortcut) : std::string();
    };
    // Empty when the list does not show the row. That equals neither true nor false, so a row that
    // vanished fails the step too.
    const auto selected = [&]() -> std::optional<bool> {
        for (const TProbeEntry& entry : person.Entries(frame, "view"))
            if (entry.text == row)
                return entry.selected;
        return std::nullopt;
    };
    // The order makes each step prove something: None first makes the starting state irrelevant,
    // and the second None clears what Invert selected, so that All has a change to make.
    const struct {
        const char* item;
        bool selected;
    } steps[] = {{"None", false}, {"Invert", true}, {"None", false}, {"All", true}};
    for (const auto& step : steps) {
        const std::string chord = keyOf(step.item);
        ASSERT_FALSE(chord.empty()) << submenu << " > " << step.item << " shows no key";
        ASSERT_TRUE(person.Press(chord)) << person.Why();
        EXPECT_EQ(selected(), std::optional<bool>(step.selected)) << step.item << " by " << chord;
    }
}

bool ExpectARowForEveryDialogItem(TPerson& person, const TProbeWindow& frame, const std::vector<TDialogRow>& rows,
    const std::vector<std::string>& leftOut)
{
    std::string why;
    const std::vector<std::string> items = DialogMenuItems(person, frame, why);
    if (items.empty()) {
        ADD_FAILURE() << "the menus of \"" << frame.title << "\": " << (why.empty() ? "no item ends in ..." : why);
        return false;
    }
    std::set<std::string> known(leftOut.begin(), leftOut.end());
    for (const TDialogRow& row : rows)
        known.insert(DialogRowName(row));
    // The check goes one way: a row or left-out name that matches no item is not reported here.
    for (const std::string& item : items)
        EXPECT_TRUE(known.count(item) != 0) << item << " has no row and is not left out";
    return true;
}

bool WalkDialogRow(
    TPerson& person, TXWindows& windows, const TProbeWindow& frame, const TDialogRow& row, const std::string& picture)
{
    SCOPED_TRACE(row.keys.empty() ? DialogRowName(row) : DialogRowName(row) + " by " + row.keys);
    // Read before the menu opens, since the menu bar takes the focus; the end of the walk compares
    // with it.
    const std::optional<TProbeFocus> before = person.Probe().Focus();
    if (!before) {
        ADD_FAILURE() << person.Probe().Error();
        return false;
    }
    std::string why;
    if (!row.keys.empty()) {
        if (!person.Press(row.keys)) {
            ADD_FAILURE() << row.keys << ": " << person.Why();
            return false;
        }
    } else if (!ChooseMenuItem(person, frame, row.menu, why)) {
        ADD_FAILURE() << why;
        person.Shoot(picture + "_menu");
        CloseMenus(person);
        return false;
    }
    std::vector<std::uint32_t> opened;
    // Each step's window comes from the way in or from the way out of the step before, so the
    // steps must stand in the order in which the dialogs appear.
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        const TDialogStep& step = row.steps[i];
        const std::string shot = picture + "_" + std::to_string(i + 1);
        const std::optional<TProbeWindow> dialog = FindDialog(person, windows, frame, step.caption, why);
        if (!dialog) {
            ADD_FAILURE() << "no window \"" << step.caption << "\": " << why;
            person.Shoot(shot);
            return false;
        }
        opened.push_back(dialog->xid);
        // Comparing the count before and after singles out this step's failures from earlier ones.
        // The picture has to be taken before `Leave`, while the dialog is still there.
        const int failures = FailureCount();
        CheckDialog(person, windows, frame, *dialog, step);
        if (FailureCount() != failures)
            person.Shoot(shot);
        if (!Leave(person, *dialog, step.close)) {
            ADD_FAILURE() << "\"" << dialog->title << "\" cannot be left by " << step.close << ": " << person.Why();
            return false;
        }
    }
    // Looked at only after the last step, as an earlier dialog may rightly stay open under a later
    // one.
    for (std::uint32_t dialog : opened)
        if (IsShown(person, dialog)) {
            ADD_FAILURE() << "the way out left window " << dialog << " open";
            person.Shoot(picture + "_open");
            return false;
        }
    EXPECT_TRUE(WaitForActiveWindow(frame.xid, why)) << "after the dialogs: " << why;
    if (!TakeEventsSoFar(person)) {
        ADD_FAILURE() << person.Why();
        return false;
    }
    const std::optional<TProbeFocus> focus = person.Probe().Focus();
    if (!focus) {
        ADD_FAILURE() << person.Probe().Error();
        return false;
    }
    EXPECT_EQ(focus->active, frame.xid) << "the frame is not the program's active window again";
    EXPECT_EQ(focus->ref, before->ref) << "the focus went to a " << focus->className << " \"" << focus->text
                                       << "\", not back to the " << before->className << " \"" << before->text
                                       << "\" that had it";
    // True means that the walk reached its end and the next row can start, not that the
    // expectations held.
    return true;
}

bool TDialogWalk::Begin(const std::string& pattern)
{
    const std::optional<TProbeWindow> found = person.Window(pattern);
    if (!found) {
        why = person.Why();
        return false;
    }
    frame = *found;
    // `FindDialog` and `CheckDialog` ask `windows` about the desktop, so `Begin` has to succeed
    // before the first `Walk`.
    return windows.Open(why) && WaitForActiveWindow(frame.xid, why);
}

bool TDialogWalk::Walk(const TDialogRow& row)
{
    // The number rises before the walk and counts failed rows too. With the prefix "edit", the
    // third row's second step leaves "edit_3_2.png".
    return WalkDialogRow(person, windows, frame, row, prefix + "_" + std::to_string(++walked));
}
