// The fleet intake program ZrvnFI as a real program on a virtual X server,
// for the intake's screen tests. The fixture starts its own X server (Xvfb,
// which tells its display number on a pipe) and skips, with the reason,
// when Xvfb, xdotool or scrot is missing. A test's fixture writes its files
// into the program user's folder in its own SetUp, after this one, and then
// starts the server:
//
//     void SetUp() override
//     {
//         TFIScreenTest::SetUp();
//         if (IsSkipped() || HasFatalFailure())
//             return;
//         WriteText(Project(), ...);
//         StartServer();
//     }
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/appframe/program_user.h"
#include "support/platform/xdesktop.h"

class TFIScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = MissingDesktopProgram();
        if (!missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(user.Ready());
        std::filesystem::create_directories(user.At("work/src"));
    }

    void StartServer()
    {
        std::string why;
        ASSERT_TRUE(server.Start(why, TProgramUser::kLimitMs)) << why;
    }

    // The project file the tests open.
    std::string Project() const { return user.At("work/p.zcp"); }

    // Runs xdotool with `args`; its output without the last line feed.
    std::string Xdotool(const std::vector<std::string>& args)
    {
        std::string out;
        std::string errors;
        EXPECT_TRUE(XdoTool(args, &out, &errors)) << "xdotool " << args.front() << ": " << errors;
        return out;
    }

    // The program goes before its X server does.
    TXDesktop server;
    TProgramUser user{"ZrvnFI", ZRVNAPP_INTAKE};
};
