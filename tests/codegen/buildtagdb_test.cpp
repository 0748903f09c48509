// Build tags: the process-wide database and the loading of the tag data files
// named by the profiles.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "codegen/buildtagdb.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/scripted_dialog.h"
#include "support/system_fixture.h"

namespace {

// Counts destructor runs of TCountedDatabase. It is shared by the whole file, so the test sets it
// back to 0 after clearing the current instance and before creating its own objects.
int deleted = 0;
class TCountedDatabase : public TBuildTagDatabase {
public:
    TCountedDatabase() : TBuildTagDatabase(nullptr) {}
    ~TCountedDatabase() override { ++deleted; }
};

TEST(BuildTagDatabase, SetInstanceDeletesOnlyAnOwnedInstance)
{
    TBuildTagDatabase::SetInstance(nullptr, 0);
    deleted = 0;
    auto* owned = new TCountedDatabase;
    TBuildTagDatabase::SetInstance(owned, 1);
    EXPECT_EQ(TBuildTagDatabase::GetInstance(), owned);
    // Lives on the stack and adds to the count itself when the test returns, so both checks of the
    // count stand before that. The instance is cleared before then too, or the global pointer
    // would outlive the object.
    TCountedDatabase borrowed;
    TBuildTagDatabase::SetInstance(&borrowed, 0);
    EXPECT_EQ(deleted, 1);
    TBuildTagDatabase::SetInstance(nullptr, 0);
    EXPECT_EQ(deleted, 1);  // the borrowed one is left alone

    // With no instance set, the first call makes one and the second answers the same object.
    // Without a system it holds no tags.
    TBuildTagDatabase* made = TBuildTagDatabase::GetSafeInstance(nullptr, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TBuildTagDatabase::GetSafeInstance(nullptr, 1), made);
    EXPECT_EQ(made->GetNumBuildTags(), 0);
    TBuildTagDatabase::SetInstance(nullptr, 0);
}

// Tag data files named by the user profile of a system over the build tree.
class BuildTagFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        system = &sys.System();
        dialog = &sys.Dialog();
        // Drops an instance left by an earlier test, so that GetSafeInstance builds a new database
        // from the profile of this fixture's system.
        TBuildTagDatabase::SetInstance(nullptr, 0);
    }
    // Writes the text under the fixture's folder and answers the full path. The temporary stream
    // closes at the end of its statement, so the content is complete before the path is used.
    std::string File(const char* name, const std::string& text)
    {
        std::ofstream(sys.At(name)) << text;
        return sys.At(name);
    }
    // Stores the file under the key BuildTagData<n>, for example BuildTagData0. A failed
    // ASSERT_TRUE leaves only this helper; the test itself goes on.
    void Name(int n, const std::string& file)
    {
        std::string key = "BuildTagData" + std::to_string(n);
        ASSERT_TRUE(system->GetUserProfile(0)->WriteString("Options", key.c_str(), file.c_str()));
    }

    TSystemFixture sys{"zrvn-buildtags"};
    TSystem* system = nullptr;
    TScriptedDialog* dialog = nullptr;
};

TEST_F(BuildTagFiles, DefinitionsFromFilesInOrderFirstOneStays)
{
    // The comment line and the empty line define nothing, and the blanks around the name and the
    // value of WIN are dropped.
    Name(0, File("first.dat", "; Zorvane Build Tag Data File\n\n  WIN = defined(_WIN32)  \nCMP=VERSION == 3\n"));
    // The second WIN is ignored, and the carriage return must not become part of the value of
    // UNIX.
    Name(1, File("second.dat", "WIN=defined(OTHER)\nUNIX=defined(__unix__)\r\n"));
    Name(2, "missing.dat");

    TBuildTagDatabase* db = TBuildTagDatabase::GetSafeInstance(system, 1);
    ASSERT_NE(db, nullptr);
    EXPECT_STREQ(db->Lookup("WIN"), "defined(_WIN32)");
    EXPECT_STREQ(db->Lookup("CMP"), "VERSION == 3");  // split at the first "="
    EXPECT_STREQ(db->Lookup("UNIX"), "defined(__unix__)");
    EXPECT_EQ(db->Lookup("win"), nullptr);
    // WIN, CMP and UNIX; the repeated WIN adds no entry.
    EXPECT_EQ(db->GetNumBuildTags(), 3);

    // The missing file and the absent ZrvnTags.dat were shown as information.
    ASSERT_EQ(dialog->Count(), 2);
    EXPECT_EQ(dialog->Messages()[0].kind, TScriptedDialog::Info);
    EXPECT_EQ(dialog->Messages()[0].status, ESP_FILE_NOT_FOUND);
    EXPECT_EQ(dialog->Messages()[0].diagnostic, "missing.dat");
    EXPECT_EQ(dialog->Messages()[1].kind, TScriptedDialog::Info);
    EXPECT_NE(dialog->Messages()[1].diagnostic.find("ZrvnTags.dat"), std::string::npos);
}

TEST_F(BuildTagFiles, BadLineStopsItsFileWithLocation)
{
    // The second line has an empty name. A, read before it, stays; B, after it, is never reached;
    // the next file is still loaded.
    std::string bad = File("bad.dat", "A=1\n=\nB=2\n");
    Name(0, bad);
    Name(1, File("good.dat", "C=3\n"));
    TBuildTagDatabase* db = TBuildTagDatabase::GetSafeInstance(system, 1);
    EXPECT_STREQ(db->Lookup("A"), "1");
    EXPECT_EQ(db->Lookup("B"), nullptr);
    EXPECT_STREQ(db->Lookup("C"), "3");
    ASSERT_GE(dialog->Count(), 1);
    EXPECT_EQ(dialog->Messages()[0].status, ESP_BAD_TAG_DATA);
    EXPECT_EQ(dialog->Messages()[0].diagnostic, "=");
    EXPECT_NE(dialog->Messages()[0].location.find(bad + "(2)"), std::string::npos) << dialog->Messages()[0].location;

    // Without reporting, loading stops at the failing file.
    TBuildTagDatabase strict(system);
    EXPECT_EQ(strict.LoadBuildTagData(0), 0);
    EXPECT_EQ(strict.Status(), ESP_BAD_TAG_DATA);
    EXPECT_EQ(strict.Lookup("C"), nullptr);
}

TEST(BuildTagDatabase, EverySystemObjectDropsTheInstanceWhenItEnds)
{
    // Made without a system, so it has no tie to the fixture below, yet the end of that fixture's
    // system removes it. The pointer must not be used after the block.
    auto* database = new TBuildTagDatabase(nullptr);
    {
        TSystemFixture sys;
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        TBuildTagDatabase::SetInstance(database, 1);
        EXPECT_EQ(TBuildTagDatabase::GetInstance(), database);
    }
    EXPECT_EQ(TBuildTagDatabase::GetInstance(), nullptr);
}

}  // namespace
