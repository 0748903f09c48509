/*
 * Drives a program through its screen as a user would and checks it after every step. Start brings
 * up the desktop and the input connection, then Watch ties the probe to one process and records
 * the baseline for counting input. Finders ask the probe where things are; actions first wait
 * until the screen or the keyboard focus is right, then send input, then go through Handled, which
 * waits for the program and checks its modal window. Failures pass through Fail, which keeps the
 * reason for Why().
 */
#include "support/platform/person.h"

#include "support/platform/failure_shot.h"
#include "support/platform/step_checks.h"

TPerson::~TPerson()
{
    // The program and the desktop are members, still alive in this body, so the picture shows
    // them. Parts of a derived class are already gone here, which is why one that owns the program
    // must shoot earlier; the second call then takes nothing.
    ShootIfFailed();
}

void TPerson::ShootIfFailed()
{
    if (started)
        ShootScreenIfFailed();
}

bool TPerson::Fail(const std::string& reason)
{
    // Nothing clears the reason on success, so it is meaningful only right after a call that
    // failed. The constant false lets callers write `return Fail(...)` or `|| Fail(...)`.
    why = reason;
    return false;
}

bool TPerson::Start()
{
    if (!probe.Ready())
        return Fail("no scratch folder for the probe's socket");
    std::string reason;
    if (!desktop.Start(reason))
        return Fail(reason);
    // Set before the hands and the stacking reader open, so that a failure of either still gets
    // its picture.
    started = true;
    return (hands.Open(reason) && screen.Open(reason)) || Fail(reason);
}

bool TPerson::StartProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    if (!program.Start(path, arguments))
        return Fail(path + " cannot start");
    return Watch(program.Pid());
}

std::optional<TProbeWindow> TPerson::StartWithWindow(
    const std::string& path, const std::vector<std::string>& arguments, const std::string& pattern)
{
    if (!Start() || !StartProgram(path, arguments))
        return std::nullopt;
    return Window(pattern);
}

bool TPerson::Watch(pid_t pid)
{
    if (!probe.Connect(pid))
        return Fail(probe.Error());
    const std::optional<std::uint64_t> count = probe.InputCount();
    if (!count)
        return Fail(probe.Error());
    // Makes InputExpected independent of what happened before watching. With 5 events taken and 2
    // sent, the base is 3, and after 4 more sent the expected count is 3 + 6 = 9. If a fresh
    // program has taken 0 while the hands have sent 7, the unsigned base wraps, and adding 8 after
    // the next event wraps it back to 1.
    before = *count - hands.Sent();
    watched = pid;
    return true;
}

bool TPerson::Handled()
{
    // The wait comes before the check: until the input is handled, the probe would still describe
    // the windows from before the step.
    if (!probe.WaitInput(InputExpected()))
        return Fail(probe.Error());
    return ModalWindowWaitsOnTop();
}

bool TPerson::ModalWindowWaitsOnTop()
{
    const std::optional<TProbeFocus> focus = probe.Focus();
    if (!focus)
        return Fail(probe.Error());
    if (focus->modal == 0 || watched == 0)
        return true;
    std::string reason;
    // The leading `::` picks the free function; inside the class the member of the same name would
    // hide it.
    return ::ModalWindowWaitsOnTop(screen, hands, focus->modal, watched, reason) || FailStep(reason);
}

bool TPerson::FailStep(const std::string& reason)
{
    // The test has usually not recorded a failure yet at this point, so the picture is taken
    // without asking whether it has failed.
    ShootScreenNow();
    return Fail(reason);
}

std::optional<TProbeWindow> TPerson::Window(const std::string& pattern)
{
    std::optional<TProbeWindow> window = probe.WaitWindow(pattern);
    if (!window)
        Fail(probe.Error());
    // A window that comes up is a step of its own: a box the program asks
    // by itself (at its start, after a command of another program) is
    // checked as one that a click opened.
    else if (!ModalWindowWaitsOnTop())
        return std::nullopt;
    return window;
}

std::optional<TProbeControl> TPerson::Control(const TProbeWindow& window, int id)
{
    // The first match in the probe's order wins when several controls share an id. FirstOf keeps a
    // probe that did not answer apart from a window without such a control.
    return FirstOf(
        probe.Controls(window.xid), [id](const TProbeControl& control) { return control.id == id; },
        "no control " + std::to_string(id) + " in \"" + window.title + "\"");
}

std::optional<TProbeControl> TPerson::Control(const TProbeWindow& window, const std::string& text)
{
    return FirstOf(
        probe.Controls(window.xid), [&text](const TProbeControl& control) { return control.text == text; },
        "no control \"" + text + "\" in \"" + window.title + "\"");
}

std::optional<TProbeEntry> TPerson::Item(const TProbeWindow& window, const std::string& text)
{
    return FirstOf(
        probe.Items(window.xid), [&text](const TProbeEntry& entry) { return entry.text == text; },
        "no entry \"" + text + "\" in \"" + window.title + "\"");
}

std::optional<std::vector<std::string>> TPerson::ChildTitles(const TProbeWindow& frame)
{
    const std::optional<std::vector<TProbeControl>> controls = probe.Controls(frame.xid);
    if (!controls) {
        Fail(probe.Error());
        return std::nullopt;
    }
    std::vector<std::string> titles;
    // Qt wraps each child of an MDI area in a QMdiSubWindow, so the class name separates the
    // children from the other controls. A frame without children gives an empty list, not null.
    for (const TProbeControl& control : *controls)
        if (control.className == "QMdiSubWindow")
            titles.push_back(control.text);
    return titles;
}

std::optional<TProbeEntry> TPerson::MenuItem(const std::string& text)
{
    const std::optional<std::vector<TProbeWindow>> windows = probe.Windows();
    if (!windows) {
        Fail(probe.Error());
        return std::nullopt;
    }
    for (const TProbeWindow& window : *windows) {
        if (!window.menu)
            continue;
        const std::optional<std::vector<TProbeEntry>> entries = probe.Items(window.xid);
        // A menu that cannot be read ends the search instead of being passed over, so the message
        // below means that every open menu was looked through.
        if (!entries) {
            Fail(probe.Error());
            return std::nullopt;
        }
        for (const TProbeEntry& entry : *entries)
            if (entry.text == text)
                return entry;
    }
    Fail("no open menu has \"" + text + "\"");
    return std::nullopt;
}

std::vector<TProbeEntry> TPerson::Entries(const TProbeWindow& window, const std::string& kind)
{
    std::vector<TProbeEntry> found;
    const std::optional<std::vector<TProbeEntry>> entries = probe.Items(window.xid);
    if (!entries) {
        Fail(probe.Error());
        return found;
    }
    for (const TProbeEntry& entry : *entries)
        if (entry.kind == kind)
            found.push_back(entry);
    return found;
}

std::vector<std::string> TPerson::Texts(const TProbeWindow& window, const std::string& kind)
{
    std::vector<std::string> texts;
    for (const TProbeEntry& entry : Entries(window, kind))
        texts.push_back(entry.text);
    return texts;
}

bool TPerson::Shows(const TProbeRect& where, std::uint32_t window)
{
    const TScreenPoint at = Centre(where);
    for (int trips = 0;; ++trips) {
        const std::uint32_t shown = hands.TopLevelAt(at.x, at.y);
        // Window 0 stands for any window, but the bare root, reported as 0, does not satisfy it.
        if (window == 0 ? shown != 0 : shown == window)
            return true;
        // The look comes before the limit test, so there is one look more than there are round
        // trips: a limit of 3 would allow four looks. A sync that fails ends the wait at once.
        if (trips == TUiProbeClient::kRoundTrips || !hands.SyncWindowManager(TUiProbeClient::kLimitMs))
            return Fail("the screen shows no window " + std::to_string(window) + " at " + std::to_string(at.x) + "," +
                        std::to_string(at.y) + " but " + std::to_string(shown));
    }
}

bool TPerson::KeysReachProgram()
{
    for (int trips = 0;; ++trips) {
        const std::uint32_t focused = hands.FocusTopLevel();
        const std::optional<TProbeFocus> focus = probe.Focus();
        if (!focus)
            return Fail(probe.Error());
        // A pop-up of the program (a menu, a completer's list) holds the
        // keyboard: keys reach the program whatever has the focus.
        // While a modal window is shown, keys reach the program once it is
        // the active window; before, they go to its disabled owner.
        const bool activeTakesKeys = focus->modal == 0 || focus->modal == focus->active;
        // Without the test for 0, no focus and no active window would compare as equal. When modal
        // window 7 opens over window 5, focus 5 with active 5 keeps waiting, and focus 7 with
        // active 7 passes.
        if (focus->popup != 0 || (focused != 0 && focused == focus->active && activeTakesKeys))
            return true;
        if (trips == TUiProbeClient::kRoundTrips || !hands.SyncWindowManager(TUiProbeClient::kLimitMs))
            return Fail("the keyboard focus is in window " + std::to_string(focused) +
                        ", the program's active window is " + std::to_string(focus->active) +
                        (activeTakesKeys ? std::string() : ", its modal window " + std::to_string(focus->modal)));
    }
}

bool TPerson::Clicks(const TProbeRect& where, std::uint32_t window, TMouseButton button, unsigned keys, int count)
{
    if (!Shows(where, window))
        return false;
    const TScreenPoint at = Centre(where);
    // Both clicks go out in one call with no wait for the program in between, since such a wait
    // could outlast the double-click time.
    if (count == 2)
        hands.DoubleClick(at.x, at.y, button, keys);
    else
        hands.Click(at.x, at.y, button, keys);
    return Handled();
}

bool TPerson::Drags(
    const TProbeRect& from, std::uint32_t window, const TProbeRect& to, TMouseButton button, unsigned keys)
{
    // Only the starting spot is checked; the drag may end over another window or over none.
    if (!Shows(from, window))
        return false;
    const TScreenPoint start = Centre(from);
    const TScreenPoint end = Centre(to);
    hands.Drag(start.x, start.y, end.x, end.y, button, keys);
    return Handled();
}

bool TPerson::Type(const std::string& text)
{
    if (!KeysReachProgram())
        return false;
    std::string reason;
    // Input that the hands refuse returns here with their reason, without waiting for the program.
    return hands.Type(text, &reason) ? Handled() : Fail(reason);
}

bool TPerson::Press(const std::string& chord)
{
    if (!KeysReachProgram())
        return false;
    std::string reason;
    return hands.Keys(chord, &reason) ? Handled() : Fail(reason);
}

bool TPerson::Shoot(const std::string& name)
{
    // This does not mark the test as shot, so a failure picture can still follow. The name is
    // passed on as it is, with no replacement of slashes.
    const std::string reason = ShootTestScreen(name);
    return reason.empty() || Fail(reason);
}
