#include "support/platform/step_checks.h"

#include "support/platform/program_waits.h"
#include "support/platform/uiprobe_client.h"
#include "support/platform/xinput.h"
#include "support/platform/xwindows.h"

bool ModalWindowWaitsOnTop(TXWindows& screen, TXInput& hands, std::uint32_t modal, pid_t pid, std::string& why)
{
    // The window manager maps and raises a window the program has just
    // shown in its own time; until it has, another window is on top.
    for (int trips = 0;; ++trips) {
        const std::uint32_t top = screen.TopShown();
        if (top == modal)
            break;
        const bool ownWindow = screen.ProcessOf(top) == pid;
        const std::uint32_t active = screen.Active();
        if (!ownWindow && active != 0 && active != modal)
            break;
        if (trips == TUiProbeClient::kRoundTrips || !hands.SyncWindowManager(TUiProbeClient::kLimitMs)) {
            why = "the program's modal window " + std::to_string(modal) +
                  " is not the topmost window of the screen: " + (ownWindow ? "its own window " : "window ") +
                  std::to_string(top) + " is over it" + (active == modal ? " while it holds the focus" : "");
            return false;
        }
    }
    // Each look after the first follows a round trip with the X server, in
    // which the test gives the processor away and the program runs to its
    // wait.
    return WaitsAsleep(
        pid, TUiProbeClient::kRoundTrips, [&] { return hands.SyncWindowManager(TUiProbeClient::kLimitMs); }, why);
}
