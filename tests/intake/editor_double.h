// The test editor bridge (tests/modules/editordouble.cpp) as the system's
// editor subsystem, for the intake's tests of the commands that open files
// in the editor. It is held loaded while this object lives, so that its log
// of calls outlives the commands' own loading and unloading of it.
//
//     TEditorDouble editor(sys.System());
//     ASSERT_TRUE(editor.Ready());
//     editor.setup(8, 0);  // up to 8 files per call, no failing call
//     ... run the command ...
//     EXPECT_EQ(std::string(editor.log()), "EdGetInfo 12\n...");
#pragma once

#include <string>

#include "kernel/profile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"

struct TEditorDouble {
    explicit TEditorDouble(TSystem& system) : module(Path().c_str(), nullptr)
    {
        ready = module.GetProcAddr("TestEdSetup", setup) && module.GetProcAddr("TestEdLog", log) &&
                system.GetUserProfile()->WriteString("Subsystems", "EditorSubsystem", Path().c_str());
    }
    bool Ready() const { return ready; }
    static std::string Path() { return ZRVN_TEST_MODULE_DIR "/libzrvntest_editor.so"; }

    TSubSystem module;
    // The most files one edit call takes, and the call that fails (0: none).
    void (*setup)(LONG32 limit, int failingCall) = nullptr;
    // The calls the editor got, one per line.
    const char* (*log)() = nullptr;
    bool ready = false;
};
