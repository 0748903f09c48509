// The user-name library through its kernel wrapper.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "kernel/subsystem.h"
#include "support/platform/scratch.h"

namespace {

// Checks the user-name library through `TUsernameSubSystem`, each test loading it afresh. The
// expected login comes from the password database by effective uid, so the results can be compared
// without relying on the environment. Loading under a wrong name is checked too.
const std::string kLibrary = std::string(ZRVN_SYSTEM_DIR) + "/libzrvnuser.so";

std::string EffectiveLogin()
{
    passwd* pw = getpwuid(geteuid());
    // The copy into a string matters: `getpwuid` returns static storage that a later call may
    // overwrite. A uid without an entry gives "".
    return pw ? pw->pw_name : "";
}

TEST(UsernameLibrary, CurrentUserIsTheEffectiveUidNotTheEnvironment)
{
    TUsernameSubSystem users(kLibrary.c_str(), SUBSYSTEM_NAME_USERNAME);
    ASSERT_EQ(users.Error(), 0) << users.Status();
    TEnvOverride user("USER", "somebody-else");
    TEnvOverride logname("LOGNAME", "somebody-else");
    char buffer[40] = "";
    EXPECT_EQ(users.GetCurrentUser(buffer), 1);
    // The variables are overridden only around the call that fills `buffer`.
    user.Restore();
    logname.Restore();
    EXPECT_EQ(std::string(buffer), EffectiveLogin());
    EXPECT_EQ(users.NormalizeUser(buffer), 1);
    EXPECT_EQ(std::string(buffer), EffectiveLogin());
}

TEST(UsernameLibrary, ComparisonsAndValidity)
{
    TUsernameSubSystem users(kLibrary.c_str(), SUBSYSTEM_NAME_USERNAME);
    ASSERT_EQ(users.Error(), 0);
    const std::string me = EffectiveLogin();
    char padded[40] = "  ";
    // For the login "ann" this gives "  ann ", which must come back as "ann"; 36 characters still
    // fit with both blanks and the terminator (2 + 36 + 1 + 1 = 40).
    snprintf(padded, sizeof padded, "  %s ", me.c_str());
    EXPECT_EQ(users.NormalizeOwner(padded), 1);
    EXPECT_EQ(std::string(padded), me);
    EXPECT_EQ(users.IsSameUser(me.c_str(), (" " + me).c_str()), 1);
    EXPECT_EQ(users.IsValidUser(me.c_str()), 1);
    EXPECT_EQ(users.IsUserAnOwner(me.c_str(), me.c_str()), 1);

    // A "no" is status ESP_SUBSYSTEM_DENIED with the entry name; the object
    // says which.
    EXPECT_EQ(users.IsValidUser("no-such-user-zrvn"), 0);
    EXPECT_EQ(users.Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_STREQ(users.DiagMsg(), "UsrIsValidUser");
    // Cleared so that the next status checked can only come from `IsSameUser`.
    users.ClearError();
    EXPECT_EQ(users.IsSameUser("alice", "bob"), 0);
    EXPECT_EQ(users.Status(), ESP_SUBSYSTEM_DENIED);
    users.ClearError();

    TUserInfo info{};
    info.size = sizeof info;
    snprintf(info.userId, sizeof info.userId, "%s", me.c_str());
    EXPECT_EQ(users.GetUserInfo(&info), 1);
}

TEST(UsernameLibrary, WrongExpectedNameFailsTheLoad)
{
    // Same library file as above, so only the expected name differs.
    TUsernameSubSystem users(kLibrary.c_str(), "VCS Subsystem");
    EXPECT_EQ(users.Status(), ESP_SUBSYSTEM_WRONG_NAME);
    EXPECT_EQ(users.HInstance(), nullptr);
}

}  // namespace
