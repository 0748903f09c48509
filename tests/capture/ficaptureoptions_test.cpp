// The fleet intake capture options: defaults, a round trip through a real INI
// file, the sizes that cannot be 0, the order of the items and a word outside
// its enumeration list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/ficaptureoptions.h"
#include "kernel/status.h"
#include "support/capture/ficaptureoptions_text.h"
#include "support/kernel/profile_fixture.h"

namespace {

// The 22 items with values other than their defaults.
void Change(TFICaptureOptions& o)
{
    o.saveSettings = 0;
    o.ProcessingStyle = TFICaptureOptions::PROCESS_DX_ONLY;
    o.DeleteDxFile = 0;
    o.IncludeStyle = TFICaptureOptions::INC_AS_BUILD_TAG;
    o.PredefinedStyle = COND_MICROSOFT;
    o.GuardStyle = TFICaptureOptions::GUARD_NONE;
    o.KeepSystemIncludes = 0;
    o.IndentSize = 2;
    o.TabSize = 8;
    o.LookForClass = 1;
    o.ExistAction = EXIST_ERROR;
    o.NoExistAction = NOEXIST_IGNORE;
    o.PreserveClassIds = 1;
    o.HeaderNameStyle = TFICaptureOptions::NAME_EXPRESSION;
    o.SourceNameStyle = TFICaptureOptions::NAME_FROM_SOURCE;
    o.HeaderNameExpr = "$(ClassName).hpp";
    o.SourceNameExpr = "$(ClassName).cc";
    o.Keywords = "shapes drawing";
    o.Owner = "ann";
    o.DxLevel = 0;
    o.ExportSkeletons = 1;
    o.CreateFunctionGroups = 1;
}

// The text expected for untouched options: 22 values parted by spaces, strings in brackets so that
// an empty one still shows as []. An item added to the options needs a value here and a different
// one in Change.
const char* const kDefaults = "1 0 1 0 1 0 1 4 4 0 0 0 0 2 2 [] [*] [] [] 32767 0 0";

class FICaptureOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test uses profile while
        // it is still null.
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        profile = &fx.Profile();
    }

    TProfileFixture fx{"zrvn-ficapture"};
    TProfile* profile = nullptr;
};

TEST_F(FICaptureOptions, AProfileWithoutTheItemsGivesTheDefaults)
{
    TFICaptureOptions options;
    EXPECT_EQ(options.section, 37);
    EXPECT_EQ(FICaptureOptionsText(options), kDefaults);
    // The items are moved off their defaults first, so the second comparison proves that Load puts
    // a default in for a missing item and does not just leave the field alone.
    Change(options);
    EXPECT_EQ(options.Load(profile), 1);
    EXPECT_EQ(FICaptureOptionsText(options), kDefaults);
}

TEST_F(FICaptureOptions, SaveThenLoadGivesEveryItemBack)
{
    TFICaptureOptions saved;
    Change(saved);
    // Taken before Save, because Save can change the object: a size of 0 becomes 4 in it.
    const std::string changed = FICaptureOptionsText(saved);
    ASSERT_EQ(saved.Save(profile), 1);
    // A round trip alone would pass if reading and writing had both changed a word, so the section
    // and two enumeration words are checked in the file itself.
    EXPECT_TRUE(fx.HasLine("[Fleet Intake Options]")) << fx.Read();
    EXPECT_TRUE(fx.HasLine("GuardStyle=None")) << fx.Read();
    EXPECT_TRUE(fx.HasLine("ProcessingStyle=DX file only")) << fx.Read();

    TFICaptureOptions loaded;
    ASSERT_EQ(loaded.Load(profile), 1);
    EXPECT_EQ(FICaptureOptionsText(loaded), changed);
}

TEST_F(FICaptureOptions, IndentOrTabSizeZeroBecomesFour)
{
    fx.Write("[Fleet Intake Options]\nIndentSize=0\nTabSize=0\n");
    TFICaptureOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(options.IndentSize, 4);
    EXPECT_EQ(options.TabSize, 4);

    options.IndentSize = 0;
    options.TabSize = 3;
    ASSERT_EQ(options.Save(profile), 1);
    // Save corrects the object as well as the file, while the 3 in TabSize shows that a size other
    // than 0 is kept.
    EXPECT_EQ(options.IndentSize, 4);
    EXPECT_TRUE(fx.HasLine("IndentSize=4")) << fx.Read();
    EXPECT_TRUE(fx.HasLine("TabSize=3")) << fx.Read();
}

TEST_F(FICaptureOptions, ItemsAreReadAndWrittenInTheirOrders)
{
    TFICaptureOptions options;
    options.Load(profile);
    // Loading and saving differ in two places: item 162 is read right after 152 but written after
    // 161, and 159 is read last but written before 29 and 40.
    EXPECT_EQ(fx.Keys(), (std::vector<int>{64, 149, 106, 150, 151, 152, 162, 153, 83, 85, 154, 155, 156, 161, 164, 157,
                             158, 76, 78, 29, 40, 159}));
    // Without this the keys of the save would follow the 22 of the load in the same list.
    fx.ClearKeys();
    ASSERT_EQ(options.Save(profile), 1);
    EXPECT_EQ(fx.Keys(), (std::vector<int>{64, 149, 106, 150, 151, 152, 153, 83, 85, 154, 155, 156, 161, 162, 164, 157,
                             158, 76, 78, 159, 29, 40}));
}

TEST_F(FICaptureOptions, AWordOutsideItsListFailsTheLoad)
{
    // In load order the bad word stands between two valid items, so one is read before the failure
    // and the other is not reached although the file says Yes.
    fx.Write("[Fleet Intake Options]\nProcessingStyle=DX file only\nGuardStyle=Sometimes\nLookForClass=Yes\n");
    TFICaptureOptions options;
    EXPECT_EQ(options.Load(profile), 0);
    EXPECT_EQ(profile->Status(), ESP_INVALID_PROFILE_VALUE);
    // Items before the bad one were read; those after it keep their defaults.
    EXPECT_EQ(options.ProcessingStyle, TFICaptureOptions::PROCESS_DX_ONLY);
    EXPECT_EQ(options.LookForClass, 0);
}

}  // namespace
