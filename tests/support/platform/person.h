// A person at a program's screen, for program tests: a desktop of the test's
// own (Xvfb with openbox, support/platform/xdesktop.h), hands on its mouse
// and keyboard (XTest, support/platform/xinput.h) and eyes on the program
// (its probe, support/platform/uiprobe_client.h).
//
// Things are found where the program says they are drawn: a window by its
// title, a control in it by its control id or its text, an entry (a tree
// row, a list entry, a menu item) by its text. Each action of the hands
// returns once the program has taken the input and handled it (the probe's
// `wait-input`), so the next look sees what the action did, and nothing
// waits on a clock. Before it acts, a hand waits until the screen shows
// what it acts on: the window at the spot of a press, the program's active
// window holding the keyboard focus. An action or a finder that fails says
// why in `Why()`.
//
// At every step, once the program has handled it, and when a window it
// waited for comes up, the person also checks what a person would be stuck
// on while the program shows a modal window: that window must be the
// topmost of the screen and the program must wait in it asleep
// (step_checks.h). A step that fails either check fails with the reason,
// and the picture of the screen is taken at once.
// When the test has failed, a picture of the screen goes to
// build/tests/<suite>.<test>.png as the person goes, before the program.
//
// A person acts as a person does: two clicks on one spot within the
// double-click time are a double click; keys go to the window with the
// keyboard focus, which openbox gives a window when it maps and when it is
// clicked. A person made with `TWindowManager::NoManager` sits at a bare server:
// keys then reach a window only when its program gave it the focus. A program of the suite started for a new user is in
// support/appframe/person.h (`TProgramPerson`); `StartProgram` here starts
// any other program that links the layer (a test's helper).
//
//     TPerson person;
//     ASSERT_TRUE(person.Start()) << person.Why();
//     ASSERT_TRUE(person.StartProgram(ZRVN_TEST_BIN_DIR "/ui_probehelper", {})) << person.Why();
//     std::optional<TProbeWindow> frame = person.Window("^Probe Helper$");
//     std::optional<TProbeEntry> beta = person.Item(*frame, "Beta");
//     ASSERT_TRUE(beta && person.Click(*beta)) << person.Why();
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/platform/program_run.h"
#include "support/platform/uiprobe_client.h"
#include "support/platform/xdesktop.h"
#include "support/platform/xinput.h"
#include "support/platform/xwindows.h"

class TPerson {
public:
    explicit TPerson(TWindowManager manager = TWindowManager::Openbox) : desktop(manager) {}
    virtual ~TPerson();
    TPerson(const TPerson&) = delete;
    TPerson& operator=(const TPerson&) = delete;

    // Starts the desktop and puts the hands on it.
    bool Start();
    // Starts the program at `path` on the desktop and watches it.
    bool StartProgram(const std::string& path, const std::vector<std::string>& arguments);
    // Starts the desktop, then the program at `path`, and finds its window
    // whose title matches `pattern`; null, saying why, when one fails.
    std::optional<TProbeWindow> StartWithWindow(
        const std::string& path, const std::vector<std::string>& arguments, const std::string& pattern);
    // Watches the program `pid`, started on the desktop after this object
    // was made (it inherits the probe's socket).
    bool Watch(pid_t pid);

    // Finders; null with `Why()` when there is none.
    // The first visible, exposed window whose title matches `pattern`,
    // waited for.
    std::optional<TProbeWindow> Window(const std::string& pattern);
    std::optional<TProbeControl> Control(const TProbeWindow& window, int id);
    std::optional<TProbeControl> Control(const TProbeWindow& window, const std::string& text);
    // The first entry of the window's menus, views and rows with `text`.
    std::optional<TProbeEntry> Item(const TProbeWindow& window, const std::string& text);
    // The first entry with `text` in an open pop-up menu.
    std::optional<TProbeEntry> MenuItem(const std::string& text);
    // The titles of the child windows of the MDI frame `frame`, in the
    // probe's order; nullopt (with Why()) when the probe does not answer.
    std::optional<std::vector<std::string>> ChildTitles(const TProbeWindow& frame);
    // The window's entries of `kind` (menu, view, combo, drawn), and their
    // texts, in order; empty with `Why()` when the probe does not answer.
    std::vector<TProbeEntry> Entries(const TProbeWindow& window, const std::string& kind);
    std::vector<std::string> Texts(const TProbeWindow& window, const std::string& kind);

    // The hands; each returns once the program has handled what they did.
    // As a person looks before acting, a press waits until the screen shows
    // the entry's or control's window at its spot (any program's window for
    // a bare rectangle), and a key until the window the program holds active
    // has the keyboard focus: a window that just went may still be framed
    // there, or hold the focus's place, until the window manager catches up.
    bool Click(const TProbeRect& where, unsigned keys = kNoKeys)
    {
        return Clicks(where, 0, TMouseButton::Left, keys, 1);
    }
    bool RightClick(const TProbeRect& where, unsigned keys = kNoKeys)
    {
        return Clicks(where, 0, TMouseButton::Right, keys, 1);
    }
    bool DoubleClick(const TProbeRect& where, unsigned keys = kNoKeys)
    {
        return Clicks(where, 0, TMouseButton::Left, keys, 2);
    }
    bool Drag(
        const TProbeRect& from, const TProbeRect& to, TMouseButton button = TMouseButton::Left, unsigned keys = kNoKeys)
    {
        return Drags(from, 0, to, button, keys);
    }
    bool Drag(const TProbeEntry& from, const TProbeEntry& to, TMouseButton button = TMouseButton::Left,
        unsigned keys = kNoKeys)
    {
        return Drags(from.rect, from.xid, to.rect, button, keys);
    }
    bool Click(const TProbeEntry& entry, unsigned keys = kNoKeys)
    {
        return Clicks(entry.rect, entry.xid, TMouseButton::Left, keys, 1);
    }
    bool Click(const TProbeControl& control, unsigned keys = kNoKeys)
    {
        return Clicks(control.hit, control.xid, TMouseButton::Left, keys, 1);
    }
    bool RightClick(const TProbeEntry& entry, unsigned keys = kNoKeys)
    {
        return Clicks(entry.rect, entry.xid, TMouseButton::Right, keys, 1);
    }
    bool RightClick(const TProbeControl& control, unsigned keys = kNoKeys)
    {
        return Clicks(control.hit, control.xid, TMouseButton::Right, keys, 1);
    }
    bool DoubleClick(const TProbeEntry& entry, unsigned keys = kNoKeys)
    {
        return Clicks(entry.rect, entry.xid, TMouseButton::Left, keys, 2);
    }
    bool DoubleClick(const TProbeControl& control, unsigned keys = kNoKeys)
    {
        return Clicks(control.hit, control.xid, TMouseButton::Left, keys, 2);
    }
    // Waits until the keyboard focus is in the program's active window, or
    // one of its pop-ups holds the keyboard (a window just shown has its
    // focused field only once the window manager has activated it).
    bool KeysReachProgram();
    // Types a text into the window with the keyboard focus.
    bool Type(const std::string& text);
    // Presses a chord of keys named as xdotool names them ("ctrl+s").
    bool Press(const std::string& chord);

    // Writes the screen to build/tests/<name>.png.
    bool Shoot(const std::string& name);

    // The count of input events the program has taken by the end of the
    // hands' last action, if it took each of them once.
    std::uint64_t InputExpected() const { return before + hands.Sent(); }

    // For a test that moves the hands itself (`Hands()`): waits until the
    // screen shows `window` (any program's window for 0) at the middle of
    // `where`, and until the program has taken and handled every event the
    // hands sent.
    bool Shows(const TProbeRect& where, std::uint32_t window);
    // Waits until the program has handled what the hands sent, then checks
    // the step (see above).
    bool Handled();
    // The checks of a step alone: true when the program shows no modal
    // window, or shows it on top of the screen and waits in it asleep.
    bool ModalWindowWaitsOnTop();

    TUiProbeClient& Probe() { return probe; }
    TXInput& Hands() { return hands; }
    const std::string& Why() const { return why; }

protected:
    // Takes the picture of a failed test; a derived person that owns the
    // program calls it first as it goes.
    void ShootIfFailed();
    bool Fail(const std::string& reason);

private:
    // The first of `found` that `wanted` accepts; null, saying why, when the
    // probe did not answer or none is wanted.
    template <typename T, typename TWanted>
    std::optional<T> FirstOf(const std::optional<std::vector<T>>& found, TWanted wanted, const std::string& missing)
    {
        if (!found) {
            Fail(probe.Error());
            return std::nullopt;
        }
        for (const T& each : *found)
            if (wanted(each))
                return each;
        Fail(missing);
        return std::nullopt;
    }
    bool Clicks(const TProbeRect& where, std::uint32_t window, TMouseButton button, unsigned keys, int count);
    bool Drags(const TProbeRect& from, std::uint32_t window, const TProbeRect& to, TMouseButton button, unsigned keys);

    // Fails the step with `reason` and takes the picture of the screen now,
    // while it shows what is wrong.
    bool FailStep(const std::string& reason);

    TXDesktop desktop;
    TUiProbeClient probe;
    TXInput hands;
    // The window manager's stacking, for the check of the modal window.
    TXWindows screen;
    // The program watched; 0 before `Watch`.
    pid_t watched = 0;
    TProgramRun program;
    // The program's count of input events minus the hands' count: what it
    // took before the hands began.
    std::uint64_t before = 0;
    bool started = false;
    std::string why;
};
