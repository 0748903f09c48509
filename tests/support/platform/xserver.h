// The tests that drive programs on a real display: a virtual X server of
// their own (Xvfb), xdotool to find windows and type, scrot for pictures.
//
// `TVirtualXServer::Start` runs Xvfb with -displayfd, so the server tells
// its display number on a pipe once it accepts clients: nothing waits on a
// clock. From then on DISPLAY names it and QT_QPA_PLATFORM is "xcb" for the
// programs started after; both come back when the object goes, and the
// server is ended with it. Declare it before the programs that use it, so
// that they go first.
//
//     if (const std::string missing = MissingXProgram(); !missing.empty())
//         GTEST_SKIP() << missing << " is not installed";
//     TVirtualXServer x;
//     std::string why;
//     ASSERT_TRUE(x.Start(why)) << why;
//     std::string frame;
//     ASSERT_TRUE(XdoTool({"search", "--sync", "--onlyvisible", "--name", "^Kit"}, &frame));
#pragma once

#include <string>
#include <vector>

#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

class TVirtualXServer {
public:
    // Starts the server (a screen of `width` x `height`, 24 bits, no TCP)
    // and points DISPLAY at it; false with the reason in `why` when it
    // cannot start or tells no display within `limitMs` (a hang guard only).
    bool Start(std::string& why, int limitMs = 120000, int width = 1024, int height = 768);

private:
    TProgramRun server;
    TEnvOverride displayName{"DISPLAY"};
    TEnvOverride platformName{"QT_QPA_PLATFORM"};
};

// The first of Xvfb, xdotool and scrot that is not installed; empty when
// all are.
std::string MissingXProgram();

// What a test says when it skips for `missing`.
std::string XProgramSkipReason(const std::string& missing);

// Runs the program `name`, found on the path, with `args`; its result
// (exit code -1 when it is not found or cannot start).
TProgramResult RunProgramOnPath(const char* name, const std::vector<std::string>& args);

// Runs xdotool with `args`: true when it ended with 0. Its output, without
// the last line feeds, goes to `output`; its standard error to `errors`.
bool XdoTool(const std::vector<std::string>& args, std::string* output = nullptr, std::string* errors = nullptr);

// The id of the first visible window whose name matches `pattern`, waited
// for by xdotool (--sync); empty when the search fails. A search that
// failed because another window went away during it runs again (both here
// and in `VisibleWindows`).
std::string WaitForWindow(const std::string& pattern);

// The ids of the visible windows whose names match `pattern`, not waited
// for.
std::vector<std::string> VisibleWindows(const std::string& pattern);

// Writes the whole screen to `png`; false with scrot's complaint in `errors`.
bool ShootScreen(const std::string& png, std::string* errors = nullptr);
// Writes the whole screen to <name>.png in the tests' build folder; empty
// when the picture is there, else why not.
std::string ShootTestScreen(const std::string& name);
