// Window classes by name: a library that brings a window class of its own
// (the tree control's "ZorvaneTreeCtrl32") registers a maker for it when it
// is loaded, and dialog templates or creation functions make windows of it by
// name. Names compare without regard to case, as class names do.
#pragma once

#include <cstdint>

#include "ui/wnd.h"

// What a window of a registered class is made with: the parent window, the
// rectangle in the parent's client pixels, the style, the control id and the
// window text.
struct TWndClassCreate {
    HWND parent = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t style = 0;
    int id = 0;
    const char* text = nullptr;
};

// The style of a visible child window.
inline constexpr std::uint32_t kWndClassChildVisible = 0x50000000;

// Makes the window (which deletes itself when its widget goes); null on
// failure.
using TWndClassMaker = CWnd* (*)(const TWndClassCreate& create);

namespace ui {

// 1 when registered, 0 when the name is taken or empty.
int RegisterWndClass(const char* name, TWndClassMaker maker);
// 1 when the class was registered.
int UnregisterWndClass(const char* name);
// The maker of a class, or null.
TWndClassMaker FindWndClass(const char* name);
// A window of the class; null for an unknown class or a failed creation.
HWND CreateWindowOfClass(const char* name, const TWndClassCreate& create);

// Registers a class for as long as it lives: a library that defines one
// keeps an object of it, so that loading the library registers the class
// and unloading it unregisters it.
class TWndClassRegistration {
public:
    TWndClassRegistration(const char* name, TWndClassMaker maker) : name(name) { RegisterWndClass(name, maker); }
    ~TWndClassRegistration() { UnregisterWndClass(name); }
    TWndClassRegistration(const TWndClassRegistration&) = delete;
    TWndClassRegistration& operator=(const TWndClassRegistration&) = delete;

private:
    const char* name;
};

}  // namespace ui
