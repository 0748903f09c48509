// The keys of the editor kit's key maps, without the toolkit.
//
// A key is a key code or'ed with its modifiers. Key codes and modifiers are
// the toolkit's own numbers (kit.cpp holds them against the toolkit), so a
// key pressed in a kit window and a key named in a keymap table are the same
// number. Two ranges no key press yields hold the kit's own keys: the mouse
// events that key maps bind, and the raw key codes ("#8" of a keymap
// table), which the kit's keyboard layer sends for keys it knows by code.
#pragma once

#include <cstdint>

// A key of a key map.
using TKitKey = int;

namespace KitKeys {

// Modifiers.
constexpr TKitKey Shift = 0x02000000;
constexpr TKitKey Ctrl = 0x04000000;
constexpr TKitKey Alt = 0x08000000;
constexpr TKitKey Keypad = 0x20000000;
constexpr TKitKey ModifierMask = Shift | Ctrl | Alt | Keypad;

// Keys that type no character.
constexpr TKitKey Escape = 0x01000000;
constexpr TKitKey Tab = 0x01000001;
constexpr TKitKey Backtab = 0x01000002;
constexpr TKitKey Backspace = 0x01000003;
constexpr TKitKey Return = 0x01000004;
constexpr TKitKey Enter = 0x01000005;
constexpr TKitKey Insert = 0x01000006;
constexpr TKitKey Delete = 0x01000007;
constexpr TKitKey Home = 0x01000010;
constexpr TKitKey End = 0x01000011;
constexpr TKitKey Left = 0x01000012;
constexpr TKitKey Up = 0x01000013;
constexpr TKitKey Right = 0x01000014;
constexpr TKitKey Down = 0x01000015;
constexpr TKitKey PageUp = 0x01000016;
constexpr TKitKey PageDown = 0x01000017;
// F1 to F24 follow each other.
constexpr TKitKey F1 = 0x01000030;
constexpr int FunctionKeyCount = 24;
constexpr TKitKey Space = 0x20;

// Mouse events, each a key of its own.
constexpr TKitKey MouseFirst = 0x00F00000;
constexpr TKitKey MouseLeftDown = MouseFirst + 1;
constexpr TKitKey MouseLeftUp = MouseFirst + 2;
constexpr TKitKey MouseLeftClick = MouseFirst + 3;
constexpr TKitKey MouseLeftDoubleClick = MouseFirst + 4;
constexpr TKitKey MouseRightDown = MouseFirst + 5;
constexpr TKitKey MouseRightUp = MouseFirst + 6;
constexpr TKitKey MouseRightClick = MouseFirst + 7;
constexpr TKitKey MouseRightDoubleClick = MouseFirst + 8;

// Raw key codes: 0 to 0xFFFF.
constexpr TKitKey RawFirst = 0x00E00000;
constexpr TKitKey RawLastCode = 0xFFFF;
constexpr TKitKey Raw(int code)
{
    return RawFirst | code;
}

// A letter key is its upper-case character; any other printable ASCII key
// its character.
constexpr TKitKey Char(char c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
}

// True for a key that types its character: a printable key with Shift or no
// modifier (space included), from the keypad too.
constexpr bool IsTypeable(TKitKey key)
{
    const TKitKey code = key & ~ModifierMask;
    const TKitKey modifiers = key & ModifierMask & ~(Shift | Keypad);
    return modifiers == 0 && code >= 0x20 && code < 0x7F;
}

}  // namespace KitKeys
