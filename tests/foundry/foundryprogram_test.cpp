// The program zrvnfoundry as a real process, for a new user whose folders
// are all scratch: another program finds it by its application id 1; a
// second start with a project hands its command line to the running copy and
// ends, and the running copy opens the project, which its saved desktop then
// lists; its first start made the standard repository, in the scratch data
// folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/appframe/program_found.h"
#include "support/appframe/program_user.h"
#include "support/platform/file_text.h"

namespace {

TEST(FoundryProgram, OthersFindItByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("zrvnfoundry", ZRVNAPP_FOUNDRY);
}

TEST(FoundryProgram, ASecondStartHandsItsProjectToTheRunningCopyWhichOpensIt)
{
    TProgramUser user("zrvnfoundry", ZRVNAPP_FOUNDRY);
    ASSERT_TRUE(user.Ready());
    pid_t first = user.StartAndWait();
    ASSERT_NE(first, 0) << "zrvnfoundry ended or did not serve the channel";
    EXPECT_TRUE(std::filesystem::exists(user.RepositoryFolder() + "/Zorvane.db"));

    // A project of the repository the first start made: opened, it is not
    // modified, so the program ends without asking to save it.
    const std::string project = user.At("x.zpj");
    WriteText(project, "[Project View]\nCompatibleDatabase=Standard Zorvane Database(" + user.RepositoryFolder() +
                           ")\n[Class List]\nCount=0\n");
    pid_t second = user.Start({project});
    ASSERT_NE(second, 0);
    EXPECT_EQ(platform::WaitProcess(second), 0);

    // Served after the hand-over, which reached the program first.
    ASSERT_TRUE(user.Send("[Quit]"));
    EXPECT_EQ(user.WaitForEnd(first), 0);
    std::string profile = ReadText(user.ConfigFile());
    std::string::size_type desktop = profile.find("[Class Foundry Desktop]");
    ASSERT_NE(desktop, std::string::npos) << profile;
    EXPECT_NE(profile.find(project, desktop), std::string::npos) << profile;
}

}  // namespace
