// Real input for program tests: the mouse and the keyboard of the X server
// named by DISPLAY, moved and pressed through the XTest extension, as a
// person's hands would. Each action is sent whole and followed by XSync, so
// the server has delivered it when the call returns (to the window under the
// pointer, or with the keyboard focus).
//
// The object counts the button and key events it sends (presses and
// releases; motion is not counted), so that a test can wait until the
// program has taken them all: the program's probe counts the same events on
// its side (ui/uiprobe.h, `wait-input`).
//
// The window manager works in its own time: a window that a program unmaps
// stays framed on the screen until the window manager has taken the unmap
// in, and the keyboard focus it had is passed on only then. A press there
// meanwhile reaches the frame, not the window a person sees under it, and a
// key reaches no program. `TopLevelAt` and `FocusTopLevel` tell what the
// screen shows, `SyncWindowManager` waits until the window manager has
// caught up. On a desktop without a window manager (xdesktop.h) the
// server's own order is all there is: a top-level window is a mapped child
// of the root, and there is nobody to wait for.
//
// Keys are named as xdotool names them: X keysym names ("Escape", "Menu",
// "KP_Add", "F10", "s", "Down") joined by '+' into chords, whose modifiers
// ("ctrl", "shift", "alt", "super") are held around the last key:
// "ctrl+s", "shift+F10", "ctrl+Menu", "ctrl+shift+Home". A key whose symbol
// needs Shift on the keyboard ("A", "question") gets it as a person's hand
// would.
//
//     TXInput hands;
//     std::string why;
//     ASSERT_TRUE(hands.Open(why)) << why;
//     hands.Click(120, 80);
//     ASSERT_TRUE(hands.Keys("ctrl+s", &why)) << why;
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

enum class TMouseButton { Left = 1, Middle = 2, Right = 3 };

// Keys held during a click or a drag.
enum TKeysHeld : unsigned { kNoKeys = 0, kShiftHeld = 1, kCtrlHeld = 2 };

class TXInput {
public:
    TXInput() = default;
    ~TXInput();
    TXInput(const TXInput&) = delete;
    TXInput& operator=(const TXInput&) = delete;

    // Connects to the server of DISPLAY; false with the reason when there is
    // none or it lacks XTest.
    bool Open(std::string& why);

    void MoveTo(int x, int y);
    void Press(TMouseButton button);
    void Release(TMouseButton button);
    // Moves to (x, y) and clicks, with `keys` held.
    void Click(int x, int y, TMouseButton button = TMouseButton::Left, unsigned keys = kNoKeys);
    void DoubleClick(int x, int y, TMouseButton button = TMouseButton::Left, unsigned keys = kNoKeys);
    // Presses at `from`, moves to `to` in `steps` moves with the button held,
    // and releases there.
    void Drag(int fromX, int fromY, int toX, int toY, TMouseButton button = TMouseButton::Left, unsigned keys = kNoKeys,
        int steps = 8);

    // Presses and releases a chord ("ctrl+s"); false with the reason for a
    // name without a key on the keyboard (then nothing is sent).
    bool Keys(const std::string& chord, std::string* why = nullptr);
    // Types `text` key by key (a line feed is Return, a tab Tab); false with
    // the reason for a character without a key (then nothing is sent).
    bool Type(const std::string& text, std::string* why = nullptr);

    // Returns once the window manager has handled every event the server
    // gave it before the call (it answers a request for frame extents in
    // turn); false when it does not answer within `limitMs`.
    bool SyncWindowManager(int limitMs);
    // The top-level window drawn at (x, y): a client window of the window
    // manager or a program's pop-up; 0 when only a frame or the root is
    // there.
    std::uint32_t TopLevelAt(int x, int y);
    // The top-level window that holds the keyboard focus; 0 when none does
    // (no focus, the focus following the pointer, the window manager's own).
    std::uint32_t FocusTopLevel();

    // The button and key events sent so far.
    std::uint64_t Sent() const { return sent; }

private:
    struct TStroke {
        unsigned code;
        bool shift;
    };
    bool Stroke(unsigned long keysym, TStroke& stroke) const;
    void Key(unsigned code, bool down);
    void Button(TMouseButton button, bool down);
    void HoldKeys(unsigned keys, bool down);
    void Send(const std::vector<TStroke>& modifiers, const TStroke& key);
    // The top-level window that `window` is or is inside; 0 for none.
    std::uint32_t TopLevelOf(unsigned long window);
    bool IsTopLevel(unsigned long window, unsigned long parent);

    Display* display = nullptr;
    // Whether a window manager ran on the screen when the hands were put on it.
    bool managed = true;
    // An unmapped window of the hands' own, whose frame extents the window
    // manager is asked for.
    unsigned long asker = 0;
    std::uint64_t sent = 0;
};
