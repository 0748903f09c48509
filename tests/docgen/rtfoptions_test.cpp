// The options of the RTF documentation tool: defaults, the order of their
// items, round trips through an INI file, a bad font text, and the texts that
// the installed defaults give.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/rtfoptions.h"
#include "kernel/fmtbuf.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/profile_fixture.h"
#include "support/kernel/system_fixture.h"

namespace {

// Goes through Unparse, so the tests compare fonts in the same comma-separated form that Parse
// reads: face, family, point size, colour.
std::string Font(const TDocumentFont& font)
{
    TFmtBuf text;
    font.Unparse(text);
    return text.Str();
}

// Flattens the whole object into one string, so a single comparison covers all the fields and a
// failure shows which one differs. A field added to the options must be added here and to
// kDefaults, or the tests stay silent about it.
std::string Dump(const TRTFOptions& o)
{
    std::ostringstream s;
    // The nine flags run together without a separator, which stays readable only while each is a
    // single digit. saveSettings has to stay first, because the reset test patches character 0.
    s << o.saveSettings << o.overwriteExisting << o.createOutputDir << o.onlineTarget << o.genRTF << o.genHelpProject
      << o.compileHelp << o.invokeWinHelp << o.invokeWordProcessor << " [" << o.outputName << "] [" << o.preambleFile
      << "] [" << o.aboutDocTemplate << "] [" << o.helpProjectTemplate << "] [" << o.helpCompiler << "] ["
      << o.wordProcessor << "] ";
    for (LONG32 flag : o.filters)
        s << flag;
    for (const TDocumentFont& font : o.fonts)
        s << " <" << Font(font) << ">";
    s << " [" << o.contentsTitle << "] [" << o.contentsContext << "] [" << o.contentsKeywords << "] ["
      << o.contentsBrowse << "]";
    return s.str();
}

// The leading digits follow Dump's order: saveSettings 1, overwriteExisting 2, createOutputDir 2,
// then onlineTarget, genRTF, genHelpProject and compileHelp at 1, and the two invoke flags at 0.
// The later run 11111001 is the eight filters.
const char* const kDefaults =
    "122111100 [] [] [About Doc (Standard Notice)] [Zorvane Help Project (Testing)] [] [soffice] "
    "11111001 <MS Sans Serif,swiss,10,0x000000> <MS Sans Serif,swiss,14,0xc00000> "
    "<MS Sans Serif,swiss,12,0x000000> <MS Sans Serif,swiss,11,0x000000> <Courier,modern,10,0x000000> "
    "[Table of Contents] [Contents] [Contents] []";

class RTFOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        profile = &fx.Profile();
    }

    // Every field away from its default; the filter flags alternate.
    static void SetAll(TRTFOptions& o)
    {
        o.saveSettings = 0;
        o.overwriteExisting = Yes;
        o.createOutputDir = No;
        o.onlineTarget = 0;
        o.genRTF = o.genHelpProject = o.compileHelp = 0;
        o.invokeWinHelp = o.invokeWordProcessor = 1;
        o.outputName = "/tmp/doc out/classes";
        o.preambleFile = "pre.txt";
        o.aboutDocTemplate = "About";
        o.helpProjectTemplate = "Project";
        o.helpCompiler = "hcrtf -x %s";
        o.wordProcessor = "lowriter";
        // Gives 0,1,0,1,0,1,0,1, so four of the eight filters are on and the saved Filters line
        // carries four names.
        for (int k = 0; k < TRTFOptions::FilterCount; ++k)
            o.filters[k] = k % 2;
        for (int e = 0; e < TRTFOptions::ElementCount; ++e) {
            o.fonts[e].Parse("DejaVu Sans,roman,9,0x123456");
            // Replaces the parsed size 9 with a different one per element, 20 to 24, so two fonts
            // swapped on the way through the profile would show up.
            o.fonts[e].PointSize = 20 + e;
        }
        o.contentsTitle = "Index";
        o.contentsContext = "Top";
        o.contentsKeywords = "Everything";
        o.contentsBrowse = "main:0001";
    }

    TProfileFixture fx{"zrvn-rtfoptions"};
    TProfile* profile = nullptr;
};

TEST_F(RTFOptionsTest, ConstructionGivesTheDefaults)
{
    EXPECT_EQ(Dump(TRTFOptions()), kDefaults);
}

TEST_F(RTFOptionsTest, ResetKeepsTheSaveSettingsFlag)
{
    TRTFOptions o;
    SetAll(o);
    o.Reset();
    std::string expected = kDefaults;
    // SetAll left saveSettings at 0, while kDefaults starts with 1. Reset must bring back
    // everything except this one digit.
    expected[0] = '0';
    EXPECT_EQ(Dump(o), expected);
}

TEST_F(RTFOptionsTest, EmptyProfileGivesIntAndFontDefaultsAndEmptyTexts)
{
    fx.Write("");
    TRTFOptions o;
    // Starts from values that are not defaults, so anything Load failed to overwrite would appear
    // in the dump.
    SetAll(o);
    ASSERT_TRUE(o.Load(profile));
    EXPECT_EQ(Dump(o), "022111100 [] [] [] [] [] [] 11111001 <MS Sans Serif,swiss,10,0x000000> "
                       "<MS Sans Serif,swiss,14,0xc00000> <MS Sans Serif,swiss,12,0x000000> "
                       "<MS Sans Serif,swiss,11,0x000000> <Courier,modern,10,0x000000> [] [] [] []");
}

TEST_F(RTFOptionsTest, SaveThenLoadGivesBackEveryField)
{
    TRTFOptions saved;
    SetAll(saved);
    ASSERT_TRUE(saved.Save(profile));
    TRTFOptions loaded;
    ASSERT_TRUE(loaded.Load(profile));
    // The second object is freshly constructed, so it can match only if each value travelled
    // through the profile. The line checks below pin the stored form as well: a matching error in
    // Save and Load would pass this comparison alone.
    EXPECT_EQ(Dump(loaded), Dump(saved));
    EXPECT_TRUE(fx.HasLine("Filters=Protected members,History comments,Custom code,Options in effect"));
    // The code font is element 4, hence 20 + 4 = 24 points.
    EXPECT_TRUE(fx.HasLine("CodeFont=DejaVu Sans,roman,24,0x123456"));
    EXPECT_TRUE(fx.HasLine("OverwriteExisting=Yes"));
    EXPECT_TRUE(fx.HasLine("CreateOutputDir=No"));
}

TEST_F(RTFOptionsTest, ItemsAreReadAndWrittenInTheirOrder)
{
    // Holds 25 numbers, as many as Dump has fields when the eight filters count as one item. Save
    // and Load are held to the same sequence, so a change to one needs the same change to the
    // other.
    const std::vector<int> order = {
        64, 14, 33, 140, 58, 57, 56, 61, 62, 63, 141, 139, 60, 59, 69, 51, 52, 53, 54, 55, 66, 65, 67, 68, 50};
    TRTFOptions o;
    SetAll(o);
    fx.ClearKeys();
    ASSERT_TRUE(o.Save(profile));
    EXPECT_EQ(fx.Keys(), order);
    // Drops the keys that Save recorded; otherwise the list for Load would begin with those 25.
    fx.ClearKeys();
    ASSERT_TRUE(o.Load(profile));
    EXPECT_EQ(fx.Keys(), order);
}

TEST_F(RTFOptionsTest, BadFontSizeFailsWith1600AndTheText)
{
    fx.Write("[RTF Options]\nGenRTF=No\nSectionHeadingFont=Arial,swiss,big,0x000000\nNormalTextFont=Arial,swiss,"
             "8\n");
    TRTFOptions o;
    EXPECT_FALSE(o.Load(profile));
    EXPECT_EQ(profile->Status(), ESP_BAD_DOCUMENT_FONT);
    // The diagnostic carries the complete font text, not just the size field that could not be
    // read.
    EXPECT_STREQ(profile->DiagMsg(), "Arial,swiss,big,0x000000");
    // What was read before the bad font stays; the fonts after it keep
    // their defaults.
    EXPECT_EQ(o.genRTF, 0);
    EXPECT_EQ(o.fonts[TRTFOptions::NormalText].FaceName, String("MS Sans Serif"));
}

TEST(RTFOptionsDefaults, InstalledDefaultsNameTheTexts)
{
    TSystemFixture sys("zrvn-rtfdefaults");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TRTFOptions o;
    // Overwrites what the constructor set, so the expected texts can come only from the profile.
    // Without this the test would pass even if Load read nothing.
    o.aboutDocTemplate = o.helpProjectTemplate = o.helpCompiler = o.wordProcessor = "x";
    ASSERT_TRUE(o.Load(sys.System().GetUserProfile(1)));
    EXPECT_EQ(Dump(o), kDefaults);
}

}  // namespace
