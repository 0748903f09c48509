// What every step of a program test checks while the program shows a modal
// window (a box, a dialog, a property sheet): the window is the topmost of
// the screen, with no splash or other window of the program over it, and
// the program waits in it asleep, using no processor time
// (support/platform/program_waits.h says how that is told from a busy loop
// without a clock). The person's hands (person.h) check it after each of
// their actions; a test that answers a box with its own tools calls it
// itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

class TXInput;
class TXWindows;

// True when the modal window `modal` of the program `pid` lies on top of
// the screen and the program sleeps in it; false with the reason. Only a
// window of another program may lie over `modal`, and only while that
// program is the one in front (the program asked another to show a file,
// or the person went there). The window manager is waited for through
// `hands`, the stacking read through `screen`.
bool ModalWindowWaitsOnTop(TXWindows& screen, TXInput& hands, std::uint32_t modal, pid_t pid, std::string& why);
