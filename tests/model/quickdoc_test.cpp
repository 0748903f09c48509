/*
 * Checks where a quick doc's files live and which of them are deleted. Paths are built from the
 * doc's number and the current working folder, even while the active alias names a shared folder
 * elsewhere. The fixture therefore moves the process into a scratch folder first, and tests that
 * need a path activate an alias before asking for one.
 */
#include "model/quickdoc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "kernel/dbalias.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"
#include "support/model/memory_repository.h"
#include "support/platform/scratch.h"

namespace {

class QuickDoc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_EQ(::mkdir(sys.At("work").c_str(), 0700), 0);
        // The folder must exist before the process can change into it.
        cwd = std::make_unique<TCwdOverride>(sys.At("work"));
        ASSERT_TRUE(cwd->Changed());
    }

    // Makes an alias whose shared work folder is "db/shared" the active one.
    void ActivateAlias()
    {
        TDbAlias alias;
        alias.strName = "work";
        alias.strDatabaseDir = sys.At("db").c_str();
        alias.strVcsDir = "shared";
        // The alias is saved before it is named as the active one, both in the user profile.
        TProfile* user = sys.System().GetUserProfile(0);
        ASSERT_TRUE(alias.Save(user));
        ASSERT_TRUE(user->WriteString(TSystem::ItemActiveAlias, "work"));
        ASSERT_EQ(::mkdir(sys.At("db").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(sys.At("db/shared").c_str(), 0700), 0);
    }
    // Where the Quick Doc's files go: the working folder, never the shared
    // folder of the repository.
    std::string Work(const std::string& file) const { return sys.At("work/" + file); }
    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }
    static bool Exists(const std::string& path) { return TPathname(path.c_str()).Exists() != 0; }

    TSystemFixture sys{"zrvn-quickdoc"};
    TMemoryDatabase db{&sys.System()};
    // Members are destroyed in reverse order, so this goes first, while the scratch system that
    // owns the folder still exists.
    std::unique_ptr<TCwdOverride> cwd;
};

TEST_F(QuickDoc, PathsAreTheArchivesNameInTheWorkingFolder)
{
    ActivateAlias();
    // 26 is 1a in hexadecimal, padded to four digits behind an underscore: "_001a".
    TQuickDoc doc(&db, 26);
    TPathname path;
    ASSERT_EQ(doc.GetBasePath(path, &sys.System()), 1);
    EXPECT_EQ(std::string(path.Path()), Work("_001a"));
    ASSERT_EQ(doc.GetHlpPath(path, &sys.System()), 1);
    EXPECT_EQ(std::string(path.Path()), Work("_001a.hlp"));
    EXPECT_FALSE(sys.System().Error());
}

TEST_F(QuickDoc, DeleteDocRemovesTheHelpFileAndItsCompanionsOnly)
{
    ActivateAlias();
    // "_001a.dx" has the right name but another extension, and "_001b.hlp" belongs to number 27;
    // both must survive.
    for (const char* file : {"_001a.hlp", "_001a.fts", "_001a.gid", "_001a.dx", "_001b.hlp"})
        Touch(Work(file));
    // ".ph" is missing: passed over.
    TQuickDoc doc(&db, 26);
    EXPECT_EQ(doc.DeleteDoc(), 1);
    EXPECT_FALSE(doc.Error());
    for (const char* gone : {"_001a.hlp", "_001a.fts", "_001a.gid"})
        EXPECT_FALSE(Exists(Work(gone))) << gone;
    EXPECT_TRUE(Exists(Work("_001a.dx")));
    EXPECT_TRUE(Exists(Work("_001b.hlp")));
    EXPECT_EQ(doc.DeleteDoc(), 1);  // nothing left to delete
}

TEST_F(QuickDoc, WithoutAnActiveAliasThereIsNoPath)
{
    TQuickDoc doc(&db, 26);
    EXPECT_EQ(doc.DeleteDoc(), 0);
    EXPECT_EQ(doc.Status(), ESP_NO_ACTIVE_DATABASE);
    EXPECT_FALSE(sys.System().Error());  // the failure is the object's, not the system's
}

}  // namespace
