// The repository a new user finds at the first start: the standard alias
// defined and made active in the user profile, its repository made in the
// per-user data folder without a question, and the sample class imported
// once; a later start, or a folder that already holds a repository, imports
// nothing, and a folder that cannot be made is reported while start-up goes
// on.
#include "appframe/app/firstrepository.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "appframe/app/toolbox.h"
#include "kernel/dbalias.h"
#include "kernel/esp.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"

namespace {

class TTestApp : public TZorvaneApp {
public:
    int CreateMainWindow() override { return 1; }
};

const char kStandard[] = "Standard Zorvane Database";

class FirstRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
    }
    void TearDown() override { app.UseSystem(nullptr); }

    // One start-up's part, with a toolbox of its own as each process has.
    int Start()
    {
        TStandardToolbox toolbox(&app);
        return ProvideStandardRepository(sys.System(), toolbox);
    }
    std::string Profile(const char* section, const char* key)
    {
        char value[300] = "";
        sys.System().GetUserProfile(0)->GetString(section, key, value, sizeof value);
        return value;
    }
    std::string ActiveAlias()
    {
        char value[300] = "";
        sys.System().GetUserProfile(0)->GetString(TSystem::ItemActiveAlias, value, sizeof value, "");
        return value;
    }
    std::string FirstMessage() const
    {
        auto& messages = const_cast<TSystemFixture&>(sys).Dialog().Messages();
        return messages.empty() ? std::string("none") : messages[0].text;
    }
    static std::string Classes(const std::string& db)
    {
        return Sqlite3Says(db, "select count(*) || ' ' || group_concat(szName, ' ') from Class");
    }

    TSystemFixture sys{"zrvn-firstrepo"};
    TEnvOverride dataHome{"XDG_DATA_HOME", sys.At("data")};
    TTestApp app;
};

TEST_F(FirstRepositoryTest, FirstStartMakesTheStandardRepositoryWithTheSampleAndASecondStartNothingMore)
{
    ASSERT_EQ(Start(), 1) << FirstMessage();
    EXPECT_EQ(FirstMessage(), "none");
    std::string dir = sys.At("data/zorvane/db");
    EXPECT_EQ(ActiveAlias(), kStandard);
    TDbAlias alias;
    alias.ParseProperties(Profile(TDbAlias::GetAliasSection(), kStandard).c_str());
    EXPECT_EQ(std::string(alias.strDatabaseDir.c_str()), dir);
    EXPECT_EQ(
        Sqlite3Says(dir + "/Zorvane.db",
            "select group_concat(name, ' ') from (select name from sqlite_master where type='table' order by name)"),
        "Class Data Member Text");
    EXPECT_EQ(Classes(dir + "/Zorvane.db"), "1 Point");
    EXPECT_EQ(Sqlite3Says(dir + "/Zorvane.db", "select count(*) from Member"), "5");

    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(Classes(dir + "/Zorvane.db"), "1 Point");
    EXPECT_EQ(FirstMessage(), "none");
}

TEST_F(FirstRepositoryTest, WithoutXdgDataHomeTheFolderIsInHome)
{
    TEnvOverride home("HOME", sys.At("home"));
    dataHome.Unset();
    std::filesystem::create_directories(sys.At("home"));
    ASSERT_EQ(Start(), 1) << FirstMessage();
    EXPECT_EQ(Classes(sys.At("home/.local/share/zorvane/db/Zorvane.db")), "1 Point");
}

TEST_F(FirstRepositoryTest, AnActiveAliasIsLeftAsItIs)
{
    ASSERT_TRUE(sys.ActivateAlias("Team", sys.At("team"), "shared"));
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(ActiveAlias(), "Team");
    EXPECT_EQ(Profile(TDbAlias::GetAliasSection(), kStandard), "");
    EXPECT_FALSE(std::filesystem::exists(sys.At("data/zorvane")));
    EXPECT_FALSE(std::filesystem::exists(sys.At("team/Zorvane.db")));
}

// A profile that lost its alias while the folder kept its repository: the
// alias comes back over it, and its classes stay as they are.
TEST_F(FirstRepositoryTest, AFolderThatHoldsARepositoryReceivesNoSecondSample)
{
    ASSERT_EQ(Start(), 1) << FirstMessage();
    ASSERT_TRUE(sys.System().GetUserProfile(0)->WriteString(TSystem::ItemActiveAlias, ""));
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(ActiveAlias(), kStandard);
    EXPECT_EQ(Classes(sys.At("data/zorvane/db/Zorvane.db")), "1 Point");
}

TEST_F(FirstRepositoryTest, AFolderThatCannotBeMadeIsReportedAndStartUpGoesOn)
{
    WriteText(sys.At("data"), "a file where the data folder should be\n");
    EXPECT_EQ(Start(), 0);
    ASSERT_EQ(sys.Dialog().Messages().size(), 1u);
    EXPECT_EQ(sys.Dialog().Messages()[0].status, ESP_CANT_CREATE_DIRECTORY);
    EXPECT_EQ(ActiveAlias(), kStandard);
}

TEST_F(FirstRepositoryTest, TheSampleImportsIntoAnOpenRepository)
{
    ASSERT_TRUE(sys.ActivateAlias("Sample", sys.At("sample"), "shared"));
    sys.Dialog().Answer(1);
    TStandardToolbox toolbox(&app);
    TZorvaneDatabase* database = toolbox.GetDatabase(1);
    ASSERT_NE(database, nullptr) << FirstMessage();
    ESP failure;
    ASSERT_EQ(ImportSampleClasses(sys.System(), *database, failure), 1) << failure.Status();
    EXPECT_EQ(Sqlite3Says(sys.At("sample/Zorvane.db"),
                  "select group_concat(szName, ',') from (select szName from Member where cid = "
                  "(select cid from Class where szName = 'Point') and szName <> '' order by iid)"),
        "*,*,X,Y,Offset");
}

}  // namespace
