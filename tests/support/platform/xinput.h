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

    // Waits until a press at (x, y) reaches the X window `window` or one
    // inside it, that is until no other window lies on top there: a frame
    // the window manager has yet to take away after its window went, or a
    // window that maps over it. Woken by the server's events on the root
    // window's children; false with the reason when the hang guard
    // `limitMs` passes first.
    bool WaitUntilReached(int x, int y, std::uint32_t window, int limitMs, std::string& why);

    // The button and key events sent so far.
    std::uint64_t Sent() const { return sent; }

private:
    struct TStroke {
        unsigned code;
        bool shift;
    };
    bool Stroke(unsigned long keysym, TStroke& stroke) const;
    bool Reaches(int x, int y, std::uint32_t window) const;
    void Key(unsigned code, bool down);
    void Button(TMouseButton button, bool down);
    void HoldKeys(unsigned keys, bool down);
    void Send(const std::vector<TStroke>& modifiers, const TStroke& key);

    Display* display = nullptr;
    std::uint64_t sent = 0;
};
