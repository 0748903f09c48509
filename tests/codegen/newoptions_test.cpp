// The template generator's options: defaults, the order of their items, round
// trips through the profile map of the build tree and long texts.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/newoptions.h"
#include "kernel/status.h"
#include "support/kernel/profile_fixture.h"

namespace {

// Puts every field that is saved into one string, so a single comparison covers them all: nine
// numbers, then three texts in brackets that keep an empty text visible.
std::string Dump(const TNewOptions& o)
{
    std::ostringstream s;
    s << o.saveSettings << ' ' << o.EditAfterGenerating << ' ' << o.CloseAfterGenerating << ' ' << o.GeneratorFlag
      << ' ' << o.AutoSelectTemplate << ' ' << o.MinimizeAfterGenerating << ' ' << o.AlwaysOnTop << ' '
      << o.CreateOutputDir << ' ' << o.OverwriteExisting << " [" << o.TemplatePath << "] [" << o.GeneratorText << "] ["
      << o.OutputDir << "]";
    return s.str();
}

// Follows the field order of Dump, so a field added or moved there needs the same change here.
const char* const kDefaults = "1 1 0 0 0 0 0 2 2 [] [] []";

class NewOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        profile = &fx.Profile();
    }

    TProfileFixture fx{"zrvn-newoptions"};
    TProfile* profile = nullptr;
};

TEST_F(NewOptionsTest, EmptyProfileLoadsTheDefaults)
{
    TNewOptions options;
    EXPECT_EQ(options.section, 6);
    EXPECT_EQ(Dump(options), kDefaults);
    // Spoils three fields first; otherwise the second dump would match even if Load left the
    // object untouched.
    options.AlwaysOnTop = 1;
    options.TemplatePath = "/somewhere";
    options.OverwriteExisting = No;
    EXPECT_EQ(options.Load(profile), 1);
    EXPECT_EQ(Dump(options), kDefaults);
}

TEST_F(NewOptionsTest, SaveThenLoadGivesTheSameFields)
{
    TNewOptions saved;
    saved.saveSettings = 0;
    saved.EditAfterGenerating = 0;
    saved.CloseAfterGenerating = saved.GeneratorFlag = saved.AutoSelectTemplate = 1;
    saved.MinimizeAfterGenerating = saved.AlwaysOnTop = 1;
    saved.CreateOutputDir = Yes;
    saved.OverwriteExisting = No;
    saved.TemplatePath = "/opt/templates";
    saved.GeneratorText = "kept";
    saved.OutputDir = "out dir";
    ASSERT_EQ(saved.Save(profile), 1);
    // Checks the stored lines as well, since Save and Load would still agree if both used the same
    // wrong key. OutputDir is stored under the key WorkingDir.
    for (const char* line : {"[Aux File Generator]", "EditAfterGenerating=No", "CreateOutputDir=Yes",
             "OverwriteExisting=No", "TemplatePath=/opt/templates", "WorkingDir=out dir"})
        EXPECT_TRUE(fx.HasLine(line)) << line << " in\n" << fx.Read();

    TNewOptions loaded;
    ASSERT_EQ(loaded.Load(profile), 1);
    EXPECT_EQ(Dump(loaded), Dump(saved));
}

TEST_F(NewOptionsTest, ItemsAreReadAndWrittenInTheirOrder)
{
    // Twelve keys, as many as Dump has fields.
    const std::vector<int> order{43, 64, 42, 44, 45, 113, 112, 14, 33, 49, 47, 46};
    TNewOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(fx.Keys(), order);
    // Without this the keys of the save would be compared together with those already recorded by
    // the load.
    fx.ClearKeys();
    ASSERT_EQ(options.Save(profile), 1);
    EXPECT_EQ(fx.Keys(), order);
}

TEST_F(NewOptionsTest, TemplatePathLongerThan255IsCut)
{
    // 300 characters in all: the cut leaves the slash and 254 letters, and Load still succeeds.
    const std::string path = "/" + std::string(299, 'p');
    fx.Write("[Aux File Generator]\nTemplatePath=" + path + "\n");
    TNewOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(std::string(options.TemplatePath), path.substr(0, 255));
}

TEST_F(NewOptionsTest, AFailingReadStopsTheLoadWithTheRestAtTheirDefaults)
{
    fx.Write("[Aux File Generator]\nCloseAfterGenerating=Yes\nGeneratorFlag=Often\nAlwaysOnTop=Yes\n"
             "TemplatePath=/t\n");
    // CloseAfterGenerating is read before the word that fails and becomes 1. AlwaysOnTop and
    // TemplatePath hold usable values in the file but come later, so they stay 0 and empty.
    TNewOptions options;
    EXPECT_EQ(options.Load(profile), 0);
    EXPECT_EQ(profile->Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_EQ(options.CloseAfterGenerating, 1);
    EXPECT_EQ(options.AlwaysOnTop, 0);
    EXPECT_STREQ(options.TemplatePath, "");
}

}  // namespace
