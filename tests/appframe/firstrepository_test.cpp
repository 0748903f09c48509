// The repository a new user finds at the first start: the standard alias
// defined and made active in the user profile, its repository made in the
// per-user data folder without a question, and the sample class imported
// once; a later start, or a folder that already holds a repository, imports
// nothing, and a folder that cannot be made is reported while start-up goes
// on. A first start that did not get to its end (killed at any moment) is
// finished by the next start: the temporary files of the killed creation
// go, and the repository gets its sample unless it holds a class.
#include "appframe/app/firstrepository.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
    // The same, for a start that marks the first start over only when it
    // ends normally (as the programs do); whether it did the first start's
    // work goes to `unfinished`.
    int StartUnfinished(int& unfinished)
    {
        TStandardToolbox toolbox(&app);
        return ProvideStandardRepository(sys.System(), toolbox, &unfinished);
    }
    std::string Db() { return sys.At("data/zorvane/db/Zorvane.db"); }
    std::string Mark() { return Profile(kFirstStartSection, kSampleStoredKey); }
    void ClearMark()
    {
        ASSERT_TRUE(sys.System().GetUserProfile(0)->WriteString(kFirstStartSection, kSampleStoredKey, nullptr));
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

// What a first start killed at some moment leaves, made by hand, and what
// the next start makes of it. Each row starts from a whole first start.
struct TKilledStart {
    const char* moment;
    // Turns the whole first start's state into what the kill left.
    std::vector<const char*> sql;        // run on the repository ("drop": no repository)
    std::vector<const char*> leftovers;  // files of the killed creation, made beside it
    int shown;                           // what the next start answers: 1 the sample is to be shown
    bool locked = false;                 // the sample's window held its lock: put on hold
};

TEST_F(FirstRepositoryTest, AFirstStartKilledAtAnyMomentIsFinishedByTheNextStart)
{
    const std::vector<TKilledStart> rows = {
        {"alias active, the repository not made yet", {"drop"}, {}, 1},
        {"the creation killed with its file aside", {"drop"}, {"5f3ac01b._$$", "5f3ac01b._$$.locks"}, 1},
        {"the creation killed in its schema", {"drop"}, {"5f3ac01b._$$", "5f3ac01b._$$-journal", "5f3ac01b._$$.locks"},
            1},
        {"the tables made, the sample not imported",
            {"delete from Text", "delete from Data", "delete from Member", "delete from Class"}, {"61aac01c._$$.locks"},
            1},
        {"the sample imported, not shown yet", {}, {}, 1},
        {"the sample shown, its window's edit lock left", {"lock"}, {}, 1, true},
    };
    const std::string user = sys.System().GetCurrentUser().c_str();
    ASSERT_FALSE(user.empty());
    const std::string folder = sys.At("data/zorvane/db");
    for (const TKilledStart& row : rows) {
        SCOPED_TRACE(row.moment);
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(sys.System().GetUserProfile(0)->WriteString(TSystem::ItemActiveAlias, ""));
        ASSERT_EQ(Start(), 1) << FirstMessage();
        ClearMark();
        for (const char* sql : row.sql) {
            if (std::string(sql) == "drop")
                std::filesystem::remove_all(folder);
            else if (std::string(sql) == "lock")
                Sqlite3Says(Db(), "update Class set dwFlags = (dwFlags & ~3) | 1, szLockOwner = '" + user + "'");
            else
                Sqlite3Says(Db(), sql);
        }
        std::filesystem::create_directories(folder);
        for (const char* file : row.leftovers)
            WriteText(folder + "/" + file, "left by the killed start");

        int unfinished = 0;
        EXPECT_EQ(StartUnfinished(unfinished), row.shown) << FirstMessage();
        EXPECT_EQ(unfinished, 1);
        EXPECT_EQ(Mark(), "") << "marked before the start ended";
        EXPECT_EQ(Classes(Db()), "1 Point");
        // The lock that the killed start's window held on the sample is put
        // on hold for the user, so that the sample opens again without a
        // question; a sample not locked stays so.
        EXPECT_EQ(Sqlite3Says(Db(), "select (dwFlags & 3) || ' ' || coalesce(szLockOwner, '') from Class"),
            row.locked ? "2 " + user : std::string("0 "));
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"Zorvane.db", "Zorvane.db.locks"}));

        // Marked by the end of that start, the next does nothing more.
        MarkFirstStartOver(sys.System());
        EXPECT_EQ(Mark(), "Yes");
        EXPECT_EQ(StartUnfinished(unfinished), 0);
        EXPECT_EQ(unfinished, 0);
        EXPECT_EQ(Classes(Db()), "1 Point");
    }
    EXPECT_EQ(FirstMessage(), "none");
}

// After the first start is over, an emptied repository stays empty, and an
// alias of the standard name at a folder of the user's choosing never gets
// the sample.
TEST_F(FirstRepositoryTest, OnlyAnUnfinishedFirstStartOfTheStandardFolderImportsTheSample)
{
    ASSERT_EQ(Start(), 1) << FirstMessage();
    EXPECT_EQ(Mark(), "Yes");
    Sqlite3Says(Db(), "delete from Class");
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(Sqlite3Says(Db(), "select count(*) from Class"), "0");

    ASSERT_TRUE(sys.ActivateAlias(kStandard, sys.At("mine"), "shared"));
    ClearMark();
    EXPECT_EQ(Start(), 0);
    EXPECT_FALSE(std::filesystem::exists(sys.At("mine/Zorvane.db")));
    EXPECT_EQ(Mark(), "");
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
