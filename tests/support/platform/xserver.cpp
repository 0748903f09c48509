/*
 * Runs outside programs for tests on a virtual display and turns their exit codes and text into
 * answers. Starting the server sets the environment through which the tools started later find it,
 * so it has to come first. The window searches go through a retry loop around xdotool, and the
 * screenshots through scrot; both end in the same helper, which looks a program up and runs it to
 * its end.
 */
#include "support/platform/xserver.h"

#include <sstream>

#include <unistd.h>

#include "platform/spawn.h"
#include "support/platform/missing_program.h"

namespace {

// Only the end is trimmed: "12\n34\n" becomes "12\n34", so a list of ids can still be split by
// line.
std::string WithoutLastLineFeeds(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

bool TVirtualXServer::Start(std::string& why, int limitMs, int width, int height)
{
    std::string xvfb;
    if (!platform::FindProgramOnPath("Xvfb", xvfb)) {
        why = "Xvfb is not installed";
        return false;
    }
    // Descriptor 1 is the server's standard output, so the display number arrives as the line read
    // below.
    if (!server.StartInteractive(
            xvfb, {"-displayfd", "1", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                      "-nolisten", "tcp"})) {
        why = "Xvfb cannot start";
        return false;
    }
    std::string display;
    if (!server.ReadLine(display, limitMs) || display.empty()) {
        why = "Xvfb did not tell its display";
        return false;
    }
    // The environment changes only once the display is known, so a failed start leaves it alone. A
    // line "99" gives ":99".
    displayName.Set(":" + display);
    platformName.Set("xcb");
    return true;
}

std::string MissingXProgram()
{
    return MissingProgram({"Xvfb", "xdotool", "scrot"});
}

std::string XProgramSkipReason(const std::string& missing)
{
    return missing + " is not installed (scripts/setup.sh installs xvfb, xdotool and scrot)";
}

TProgramResult RunProgramOnPath(const char* name, const std::vector<std::string>& args)
{
    std::string path;
    if (!platform::FindProgramOnPath(name, path)) {
        TProgramResult none;
        none.errors = std::string(name) + " is not on the path";
        return none;
    }
    TProgramRun run;
    if (!run.Start(path, args)) {
        TProgramResult none;
        none.errors = std::string(name) + " cannot start";
        return none;
    }
    return run.Wait(120);
}

bool XdoTool(const std::vector<std::string>& args, std::string* output, std::string* errors)
{
    // Output and errors are handed over on failure too; the retry in `SearchWindows` reads the
    // error text.
    TProgramResult r = RunProgramOnPath("xdotool", args);
    if (output != nullptr)
        *output = WithoutLastLineFeeds(r.output);
    if (errors != nullptr)
        *errors = r.errors;
    return r.exitCode == 0;
}

namespace {

// Runs an xdotool search again while it fails because a window it was
// looking at went away under it (BadWindow): programs open and close
// status boxes and menus while a test looks for another window. The count
// only guards against a search that never gets through.
bool SearchWindows(const std::vector<std::string>& args, std::string* found)
{
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string errors;
        found->clear();
        if (XdoTool(args, found, &errors))
            return true;
        // Any other failure is final, including a search that simply matches nothing.
        if (errors.find("BadWindow") == std::string::npos)
            return false;
    }
    return false;
}

}  // namespace

std::string WaitForWindow(const std::string& pattern)
{
    std::string found;
    if (!SearchWindows({"search", "--sync", "--onlyvisible", "--name", pattern}, &found))
        return {};
    // With a single id there is no line feed, `find` gives npos and the whole text is kept.
    return found.substr(0, found.find('\n'));
}

std::vector<std::string> VisibleWindows(const std::string& pattern)
{
    std::string found;
    // The result is not needed: a search without a match leaves no lines, hence an empty list.
    SearchWindows({"search", "--onlyvisible", "--name", pattern}, &found);
    std::vector<std::string> ids;
    std::istringstream in(found);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            ids.push_back(line);
    return ids;
}

bool ShootScreen(const std::string& png, std::string* errors)
{
    // Without --overwrite, scrot would pick another name when the file exists.
    TProgramResult r = RunProgramOnPath("scrot", {"--overwrite", png});
    if (errors != nullptr)
        *errors = r.errors;
    return r.exitCode == 0;
}

std::string ShootTestScreen(const std::string& name)
{
    const std::string png = std::string(ZRVN_TEST_BIN_DIR) + "/" + name + ".png";
    std::string errors;
    if (!ShootScreen(png, &errors))
        return "scrot: " + errors;
    if (::access(png.c_str(), R_OK) != 0)
        return "no picture at " + png;
    return {};
}
