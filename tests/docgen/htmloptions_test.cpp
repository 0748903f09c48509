// The options of the HTML class web: defaults, the order of their items, the
// node size's own enumeration list, round trips through an INI file, and the
// template names that the installed defaults give.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/htmloptions.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/profile_fixture.h"
#include "support/kernel/system_fixture.h"

namespace {

// Puts the option values on one line, so a test can compare whole objects with one string. The
// section number and saveSettings are left out, so tests that care about them check them by
// themselves.
std::string Dump(const THTMLOptions& o)
{
    std::ostringstream s;
    // The first 13 digits are flags in this fixed order, and kDefaults relies on it. Moving a
    // field here means moving its place in the expected strings too.
    s << o.spareFlag << o.hierarchyCharts << o.customCode << o.functionBodies << o.implementationDetails
      << o.historyComments << o.optionsInEffect << o.publicMembers << o.privateMembers << o.protectedMembers
      << o.updateWeb << o.invokeBrowser << o.capturedSources << ' ' << o.indentSize << ' ' << o.nodeSize << " ["
      << o.aboutTemplate << "] [" << o.missingClassTemplate << "] [" << o.spareText << "] [" << o.frameSetTemplate
      << "] [" << o.footerTemplate << "] [" << o.startPage << "] [" << o.webDirectory << "] [" << o.homePageTemplate
      << "] [" << o.styleSheetTemplate << "]";
    return s.str();
}

// Read by position: eleven flags are on, then invokeBrowser and capturedSources are off, the
// indent is 4 and node size 1 is Medium. The two empty brackets are spareText and webDirectory.
const char* const kDefaults = "1111111111100 4 1 [About Web Site (Standard Notice)] [Missing Class Page (Standard)] [] "
                              "[Web Frame Set (Standard)] [Web Page Footer (Standard)] [default.htm] [] "
                              "[Home Page (Standard)] [Style Sheet (Standard)]";

class HTMLOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null profile.
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        profile = &fx.Profile();
    }

    // Every field away from its default.
    static void SetAll(THTMLOptions& o)
    {
        // startPage, capturedSources and indentSize are not touched here. Tests that need other
        // values for them set them after this call.
        o.spareFlag = o.hierarchyCharts = o.customCode = o.functionBodies = 0;
        o.implementationDetails = o.historyComments = o.optionsInEffect = 0;
        o.publicMembers = o.privateMembers = o.protectedMembers = o.updateWeb = 0;
        o.invokeBrowser = 1;
        o.nodeSize = THTMLOptions::NodeSmall;
        o.aboutTemplate = "About";
        o.missingClassTemplate = "Missing";
        o.spareText = "spare";
        o.frameSetTemplate = "Frames";
        o.footerTemplate = "Footer";
        o.webDirectory = "/srv/web site";
        o.homePageTemplate = "Home";
        o.styleSheetTemplate = "Styles";
    }

    // Owns the profile that the pointer below refers to. GoogleTest builds a new fixture object
    // for each test, so entries saved by one test come from its own fixture.
    TProfileFixture fx{"zrvn-htmloptions"};
    TProfile* profile = nullptr;
};

TEST_F(HTMLOptionsTest, ConstructionGivesTheDefaults)
{
    THTMLOptions options;
    EXPECT_EQ(options.section, 39);
    EXPECT_EQ(Dump(options), kDefaults);
}

// Load on a profile without entries brings flags and node size back to their defaults:
// capturedSources goes from 1 to 0 and the size from Small to 1. The texts that are read come back
// empty instead. The indent stays 2, and startPage returns to default.htm.
TEST_F(HTMLOptionsTest, EmptyProfileKeepsTheIntsAndEmptiesTheTexts)
{
    THTMLOptions options;
    SetAll(options);
    options.startPage = "index.html";
    options.capturedSources = 1;
    options.indentSize = 2;
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(Dump(options), "1111111111100 2 1 [] [] [] [] [] [default.htm] [] [] []");
}

TEST_F(HTMLOptionsTest, ResetKeepsTheIndent)
{
    THTMLOptions options;
    SetAll(options);
    options.indentSize = 7;
    options.Reset();
    std::string expected = kDefaults;
    // Swaps just the indent field, with its blanks, so the rest of kDefaults must match as it
    // stands.
    expected.replace(expected.find(" 4 "), 3, " 7 ");
    EXPECT_EQ(Dump(options), expected);
}

TEST_F(HTMLOptionsTest, SaveThenLoadThroughTheFileGivesBackEveryStoredField)
{
    THTMLOptions saved;
    SetAll(saved);
    saved.startPage = "index.html";  // never stored
    ASSERT_EQ(saved.Save(profile), 1);
    for (const char* line : {"[HTML Options]", "NodeSize=Small", "UpdateWeb=No", "InvokeBrowser=Yes",
             "WebDirectory=/srv/web site", "MissingClassTemplate=Missing", "SpareText=spare"})
        EXPECT_TRUE(fx.HasLine(line)) << line << " in\n" << fx.Read();
    EXPECT_EQ(fx.Read().find("index.html"), std::string::npos);

    THTMLOptions loaded;
    ASSERT_EQ(loaded.Load(profile), 1);
    // The loaded object has the default start page, since that field is not in the file. The saved
    // one must be set back before the two can be equal.
    saved.startPage = "default.htm";
    EXPECT_EQ(Dump(loaded), Dump(saved));
}

TEST_F(HTMLOptionsTest, EveryNodeSizeHasItsWord)
{
    const char* const words[] = {"Large", "Medium", "Small"};
    // The loop index serves both as the stored value and as the place of its word, so 0 is Large,
    // 1 Medium and 2 Small.
    for (int size = 0; size < 3; ++size) {
        THTMLOptions options;
        options.nodeSize = size;
        ASSERT_EQ(options.Save(profile), 1);
        EXPECT_TRUE(fx.HasLine(std::string("NodeSize=") + words[size])) << fx.Read();
        THTMLOptions loaded;
        // No valid size is -1, so a Load that left the field alone would fail the check below.
        loaded.nodeSize = -1;
        ASSERT_EQ(loaded.Load(profile), 1);
        EXPECT_EQ(loaded.nodeSize, size);
    }
}

TEST_F(HTMLOptionsTest, ItemsAreReadAndWrittenInTheirOrder)
{
    const std::vector<int> texts{174, 175, 176, 177, 178, 179, 180, 181};
    std::vector<int> load{193, 194, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 195};
    // Loading takes 194 before 183 and saving takes 183 before 194; the other items run in the
    // same order both ways.
    std::vector<int> save{193, 183, 194, 184, 185, 186, 187, 188, 189, 190, 191, 192, 195};
    load.insert(load.end(), texts.begin(), texts.end());
    save.insert(save.end(), texts.begin(), texts.end());
    THTMLOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(fx.Keys(), load);
    // Drops the keys recorded by Load, so that the next comparison sees those of Save alone.
    fx.ClearKeys();
    ASSERT_EQ(options.Save(profile), 1);
    EXPECT_EQ(fx.Keys(), save);
}

TEST_F(HTMLOptionsTest, AFailingIntItemEndsTheLoadKeepingWhatWasRead)
{
    // Sometimes is not a value the flag accepts. NodeSize and UpdateWeb are read before it and
    // keep the file's values. PublicMembers comes later, so it stays 1 although the file says No,
    // and the texts are not reached, so the footer keeps its default name instead of turning
    // empty.
    fx.Write("[HTML Options]\nNodeSize=Large\nUpdateWeb=No\nHierarchyCharts=Sometimes\nPublicMembers=No\n"
             "WebDirectory=/w\n");
    THTMLOptions options;
    EXPECT_EQ(options.Load(profile), 0);
    EXPECT_EQ(profile->Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_EQ(options.nodeSize, THTMLOptions::NodeLarge);
    EXPECT_EQ(options.updateWeb, 0);
    EXPECT_EQ(options.publicMembers, 1);
    EXPECT_STREQ(options.webDirectory, "");
    EXPECT_STREQ(options.footerTemplate, "Web Page Footer (Standard)");
}

TEST_F(HTMLOptionsTest, ATextIsCutTo255Characters)
{
    // The value is 301 characters long. What remains is the slash and 254 letters, and Load still
    // reports success.
    const std::string dir = "/" + std::string(300, 'd');
    fx.Write("[HTML Options]\nWebDirectory=" + dir + "\n");
    THTMLOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(std::string(options.webDirectory), dir.substr(0, 255));
}

TEST_F(HTMLOptionsTest, CopiesHoldEveryField)
{
    THTMLOptions options;
    SetAll(options);
    options.capturedSources = 1;
    options.saveSettings = 0;
    THTMLOptions copy(options);
    EXPECT_EQ(Dump(copy), Dump(options));
    // Dump does not show saveSettings, so a copy that lost it would pass the comparison above.
    EXPECT_EQ(copy.saveSettings, 0);
    THTMLOptions assigned;
    assigned = options;
    EXPECT_EQ(Dump(assigned), Dump(options));
}

TEST(HTMLOptionsDefaults, TheInstalledDefaultsNameTheStandardTemplates)
{
    TSystemFixture sys("zrvn-htmldefaults");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    THTMLOptions options;
    // Load empties texts that a profile lacks, so a match with kDefaults means that the installed
    // profile itself supplies the template names.
    ASSERT_EQ(options.Load(sys.System().GetUserProfile(0)), 1);
    EXPECT_EQ(Dump(options), kDefaults);
}

}  // namespace
