// The program zrvnedit as a real process, for a new user whose folders are
// empty: the first start defines the standard alias and makes its repository
// with the sample class Point, which it opens; a second start while it runs hands its command
// line over and ends with 0; another program finds it by its id 0; and a
// start after the first imports nothing more.
//
// Each hand-over goes through the channel: a synchronous request returns only
// once the program's start-up is over and its loop serves requests.

#include <string>

#include <gtest/gtest.h>

#include "support/appframe/program_found.h"
#include "support/appframe/program_user.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"

namespace {

class EditProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(user.Ready()); }

    std::string Repository() const { return user.RepositoryFolder() + "/Zorvane.db"; }
    std::string Classes() const
    {
        return Sqlite3Says(Repository(), "select count(*) || ' ' || group_concat(szName, ' ') from Class");
    }

    TProgramUser user{"zrvnedit", ZRVNAPP_COMPOSER};
};

TEST_F(EditProgramTest, AFirstStartMakesTheStandardRepositoryWithTheSampleClassAndALaterOneNoMore)
{
    pid_t first = user.StartAndWait();
    ASSERT_NE(first, 0) << "zrvnedit ended or did not serve the channel";
    EXPECT_EQ(Sqlite3Says(Repository(), "select group_concat(name, ' ') from (select name from sqlite_master "
                                        "where type='table' order by name)"),
        "Class Data Member Text");
    EXPECT_EQ(Classes(), "1 Point");
    // The sample class is open: its window holds the edit lock.
    EXPECT_EQ(Sqlite3Says(Repository(), "select dwFlags & 3 from Class where szName = 'Point'"), "1");
    std::string profile = ReadText(user.ConfigFile());
    EXPECT_NE(profile.find("ActiveAlias=Standard Zorvane Database"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Standard Zorvane Database=" + user.RepositoryFolder()), std::string::npos) << profile;
    user.Stop(first);

    ASSERT_NE(user.StartAndWait(), 0);
    EXPECT_EQ(Classes(), "1 Point");
}

TEST_F(EditProgramTest, ASecondStartHandsItsCommandLineOverAndEnds)
{
    ASSERT_NE(user.StartAndWait(), 0);
    pid_t second = user.Start({"Point@1"});
    ASSERT_NE(second, 0);
    EXPECT_EQ(platform::WaitProcess(second), 0);
    EXPECT_TRUE(user.Send(""));
}

TEST_F(EditProgramTest, OthersFindItByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("zrvnedit", ZRVNAPP_COMPOSER);
}

}  // namespace
