// A desktop for program tests: a virtual X server of their own (Xvfb,
// 1600x1000) with a window manager (openbox) that manages its screen, so a
// program's windows are framed, placed, focused and stacked as a person sees
// them.
//
// `Start` waits, without a clock, until openbox has taken the screen: it
// watches the root window for the property a window manager sets once it
// runs (_NET_SUPPORTING_WM_CHECK). openbox reads a configuration of its own
// from a scratch folder: no key or mouse bindings and no menus, so every key
// and button reaches the program; a window gets the focus when it maps and
// when the program asks for it (Qt does when one of its windows is clicked).
// The server and
// openbox end with the object; declare it before the programs that use it.
//
// A desktop made with `TWindowManager::NoManager` is the server alone: nobody
// frames, stacks or focuses the windows, so a window has the keyboard focus
// only when its program gives it (X starts with the focus following the
// pointer, which the toolkit does not take as its own).
//
//     if (const std::string missing = MissingDesktopProgram(); !missing.empty())
//         GTEST_SKIP() << XProgramSkipReason(missing);
//     TXDesktop desktop;
//     std::string why;
//     ASSERT_TRUE(desktop.Start(why)) << why;
#pragma once

#include <cstdint>
#include <string>

#include "support/platform/program_run.h"
#include "support/platform/scratch.h"
#include "support/platform/xserver.h"

typedef struct _XDisplay Display;

enum class TWindowManager { Openbox, NoManager };

class TXDesktop {
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1000;

    explicit TXDesktop(TWindowManager manager = TWindowManager::Openbox) : manager(manager) {}

    // Starts the server and openbox; false with the reason in `why` when one
    // cannot start or openbox does not take the screen within `limitMs` (a
    // hang guard only).
    bool Start(std::string& why, int limitMs = 120000);

private:
    TWindowManager manager;
    TScratchDir scratch{"zrvn-desktop"};
    TVirtualXServer server;
    TProgramRun openbox;
};

// Waits until the window manager has made the X window `window` the active
// one (_NET_ACTIVE_WINDOW), woken by the root window's property events; false
// with the reason in `why` when the guard passes first.
bool WaitForActiveWindow(std::uint32_t window, std::string& why, int limitMs = 120000);

// True when a window manager runs on the screen of `display`: it has set the
// root window's _NET_SUPPORTING_WM_CHECK.
bool WindowManagerRuns(Display* display);

// The first of Xvfb, xdotool, scrot and openbox that is not installed;
// empty when all are.
std::string MissingDesktopProgram();
