// A program of the suite started as a real process, and found by another:
// whether a second program of the suite finds it over the channel by its
// application id and as any program while its window is open.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "support/appframe/program_user.h"

namespace programfound {

// A program of the suite that only looks for others.
class TSeekerApp : public TGenericUtilityApp {
public:
    int CreateMainWindow() override { return 1; }
};

// Starts the system program `name` for a new user of scratch folders
// (support/appframe/program_user.h), waits until it serves the channel of
// `appId`, asks as another program, and stops it.
inline void ExpectFoundByItsIdAndAsAnyProgram(const char* name, ZRVNAPPID appId)
{
    TProgramUser user(name, appId);
    ASSERT_TRUE(user.Ready());
    TSeekerApp seeker;
    ASSERT_FALSE(seeker.FindZorvaneAppWindow(ZRVNAPP_ANY));

    pid_t pid = user.StartAndWait();
    ASSERT_NE(pid, 0) << name << " ended or did not serve the channel";
    int found = -1;
    EXPECT_TRUE(seeker.FindZorvaneAppWindow(appId));
    EXPECT_TRUE(seeker.FindZorvaneAppWindow(ZRVNAPP_ANY, &found));
    EXPECT_EQ(found, appId);
    user.Stop(pid);
}

}  // namespace programfound
