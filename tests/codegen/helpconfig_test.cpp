// The user's list of extra help files: entries by description, and the INI
// section that stores them.
#include <string>

#include <gtest/gtest.h>

#include "codegen/helpconfig.h"
#include "support/kernel/profile_fixture.h"

namespace {

// Gives each test a scratch INI file: Write sets its contents, Save and Load work on it through
// the profile, and HasLine checks the stored text.
class HelpConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        profile = &fx.Profile();
    }

    TProfileFixture fx{"zrvn-helpconfig"};
    TProfile* profile = nullptr;
};

TEST_F(HelpConfigTest, EntriesAreKeptByDescription)
{
    THelpConfigOptions options;
    EXPECT_EQ(options.section, 15);
    options.AddHelpfile("Qt", "/usr/share/doc/qt/index.html");
    options.AddHelpfile("STL", "stl.html");
    options.AddHelpfile("Qt", "qt6.html");    // the same description: replaced
    options.AddHelpfile("qt", "other.html");  // case matters
    ASSERT_EQ(options.GetNumHelpfiles(), 3);
    // Replacing "Qt" changed the file but kept the entry's place, so four additions leave three
    // entries in the order Qt, STL, qt.
    EXPECT_EQ(options.FindDesc("Qt"), 0);
    EXPECT_STREQ(options.GetFile(0), "qt6.html");
    EXPECT_STREQ(options.GetDescription(1), "STL");
    EXPECT_EQ(options.FindDesc("qt"), 2);
    EXPECT_EQ(options.FindDesc("None"), -1);
    // With three entries, index 3 is just past the end and gives an empty string, not a null
    // pointer.
    EXPECT_STREQ(options.GetDescription(3), "");

    // A file name may hold "=": only the first one separates.
    options.AddHelpfile("Query", "help.cgi?page=1");
    EXPECT_STREQ(options.GetFile(3), "help.cgi?page=1");

    THelpConfigOptions copy(options);
    options.Reset();
    EXPECT_EQ(options.GetNumHelpfiles(), 0);
    // The copy holds its own entries: emptying the original leaves all four here, and the
    // assignment below brings them back in the same order.
    EXPECT_EQ(copy.GetNumHelpfiles(), 4);
    options = copy;
    EXPECT_STREQ(options.GetFile(3), "help.cgi?page=1");
}

TEST_F(HelpConfigTest, SaveReplacesTheSectionAndLoadReadsItBack)
{
    fx.Write("[Helpfiles]\nStale=old.html\n[Other]\nKeep=1\n");
    THelpConfigOptions saved;
    saved.AddHelpfile("Qt Reference", "/doc/qt.html");
    saved.AddHelpfile("STL", "stl.html");
    ASSERT_EQ(saved.Save(profile), 1);
    // Save clears its section first, so a key that is no longer in the list disappears, while
    // other sections stay as they are.
    EXPECT_FALSE(fx.HasLine("Stale=old.html")) << fx.Read();
    EXPECT_TRUE(fx.HasLine("Keep=1")) << fx.Read();

    THelpConfigOptions loaded;
    // An entry present before Load must be gone afterwards: loading replaces the list and does not
    // merge into it.
    loaded.AddHelpfile("Gone", "gone.html");
    ASSERT_EQ(loaded.Load(profile), 1);
    ASSERT_EQ(loaded.GetNumHelpfiles(), 2);
    EXPECT_EQ(loaded.FindDesc("Gone"), -1);
    // Looked up by description, so the test does not depend on the order in which the keys are
    // read.
    EXPECT_STREQ(loaded.GetFile(loaded.FindDesc("Qt Reference")), "/doc/qt.html");
    EXPECT_STREQ(loaded.GetFile(loaded.FindDesc("STL")), "stl.html");
}

TEST_F(HelpConfigTest, KeysWithoutAValueAreSkipped)
{
    // "Empty=" has a key but no file name. It is passed over without failing the load, and STL
    // becomes entry 0.
    fx.Write("[Helpfiles]\nEmpty=\nSTL=stl.html\n");
    THelpConfigOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    ASSERT_EQ(options.GetNumHelpfiles(), 1);
    EXPECT_STREQ(options.GetDescription(0), "STL");
}

}  // namespace
