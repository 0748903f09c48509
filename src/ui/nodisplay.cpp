// A command-line program's run without a display.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "ui/msgbox.h"
#include "ui/winapp.h"

namespace {

// Set by AfxRunWithoutDisplay and not cleared again here, so the answer of AfxWindowsRefused holds
// for the rest of the run.
bool refused = false;

// A variable that is set but empty counts as not set.
bool Names(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// The answer a box gives when nobody is there to choose: its way out.
int WayOut(UINT type)
{
    switch (type & 0x000F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

}  // namespace

bool AfxHasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Only the start of the name is compared, so a plugin name followed by options, such as
    // "offscreen:...", counts too; the display variables then decide.
    if (platform != nullptr && platform[0] != '\0' && std::strncmp(platform, "offscreen", 9) != 0 &&
        std::strncmp(platform, "minimal", 7) != 0)
        return true;
    return Names("DISPLAY") || Names("WAYLAND_DISPLAY");
}

void AfxRunWithoutDisplay(const char* program)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    refused = true;
    const std::string name = program != nullptr ? program : "";
    // The name is captured by value because the script outlives this call.
    SetMessageBoxScript([name](const char* text, const char* caption, UINT type) {
        std::cerr << name << ": " << (caption != nullptr ? caption : "") << ": " << (text != nullptr ? text : "")
                  << "\n";
        return WayOut(type);
    });
}

bool AfxWindowsRefused()
{
    return refused;
}
