// The fleet intake program's own desktop settings: whether the open windows
// are restored when the program starts and saved when it ends, and whether
// the Analyze and Capture commands skip their option sheets (Shift then
// shows them; without the bypass, Shift skips them).
//
// A `TItemOptions` over section 36 ("Fleet Intake Desktop Options"): each
// value is a flag word of enumeration list 0. `Load` resets first, so an
// item missing from the profile keeps its default.
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/types.h"

class TFIDesktopOptions : public TItemOptions {
public:
    enum { Section = 36, KeyRestoreDesktop = 130, KeySaveDesktop = 131, KeyBypassCommandOptions = 172 };

    TFIDesktopOptions();
    TFIDesktopOptions(const TFIDesktopOptions&) = default;
    TFIDesktopOptions& operator=(const TFIDesktopOptions&) = default;
    ~TFIDesktopOptions() override;

    void Reset() override;

    // 1 when a command's option sheet is to be shown, the Shift key being
    // held (`shiftDown`) or not: without the bypass when Shift is up, with
    // it when Shift is down.
    int ShowCommandOptions(int shiftDown) const { return (BypassCommandOptions != 0) == (shiftDown != 0) ? 1 : 0; }

    LONG32 RestoreDesktop = 1;        // restore the desktop on entry
    LONG32 SaveDesktop = 1;           // save the desktop on exit
    LONG32 BypassCommandOptions = 0;  // 1: commands skip their options (Shift shows them)

private:
    std::vector<TOptionItem> Items() override;
};
