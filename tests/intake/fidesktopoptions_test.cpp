// The fleet intake desktop options through a real INI file: defaults, the
// round trip of its three items, a word outside the flag list, and which
// state of the bypass and the Shift key shows a command's option sheet.
#include <string>

#include <gtest/gtest.h>

#include "intake/fidesktopoptions.h"
#include "kernel/esp.h"
#include "support/kernel/profile_fixture.h"

namespace {

// Checks that the desktop options survive a trip through a profile and that the bypass flag
// combines with Shift as intended. The fixture gives each of its tests a fresh profile, which the
// test fills as text or through Save before Load reads it back. The last test needs no profile and
// calls ShowCommandOptions directly.
class FIDesktopOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fx.Ready()) << fx.Why(); }
    TProfileFixture fx{"zrvn-fi-desktop"};
};

TEST_F(FIDesktopOptionsTest, AProfileWithoutTheItemsGivesTheDefaults)
{
    fx.Write("[Fleet Intake Desktop Options]\n");
    TFIDesktopOptions options;
    // Each member starts at the opposite of its default, so the values expected below can only
    // come from Load.
    options.RestoreDesktop = 0;
    options.SaveDesktop = 0;
    options.BypassCommandOptions = 1;
    ASSERT_EQ(options.Load(&fx.Profile()), 1);
    EXPECT_EQ(options.RestoreDesktop, 1);
    EXPECT_EQ(options.SaveDesktop, 1);
    EXPECT_EQ(options.BypassCommandOptions, 0);
}

TEST_F(FIDesktopOptionsTest, TheThreeItemsRoundTripAsFlagWords)
{
    const struct {
        LONG32 restore, save, bypass;
    } rows[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}};
    // The rows share one profile, so each Save must replace the words of the row before.
    for (const auto& row : rows) {
        TFIDesktopOptions written;
        written.RestoreDesktop = row.restore;
        written.SaveDesktop = row.save;
        written.BypassCommandOptions = row.bypass;
        ASSERT_EQ(written.Save(&fx.Profile()), 1);
        EXPECT_TRUE(fx.HasLine("[Fleet Intake Desktop Options]")) << fx.Read();
        EXPECT_TRUE(fx.HasLine(std::string("BypassCommandOptions=") + (row.bypass ? "Yes" : "No"))) << fx.Read();
        // A second object takes the values from the profile, not from the one just saved.
        TFIDesktopOptions read;
        ASSERT_EQ(read.Load(&fx.Profile()), 1);
        EXPECT_EQ(read.RestoreDesktop, row.restore);
        EXPECT_EQ(read.SaveDesktop, row.save);
        EXPECT_EQ(read.BypassCommandOptions, row.bypass);
    }
}

TEST_F(FIDesktopOptionsTest, AWordOutsideTheListFailsTheLoadAndKeepsWhatWasRead)
{
    fx.Write("[Fleet Intake Desktop Options]\nRestoreDesktop=No\nSaveDesktop=Perhaps\nBypassCommandOptions=Yes\n");
    TFIDesktopOptions options;
    EXPECT_EQ(options.Load(&fx.Profile()), 0);
    EXPECT_EQ(fx.Profile().Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_EQ(options.RestoreDesktop, 0);
    EXPECT_EQ(options.SaveDesktop, 1);
    // Still 0 although the profile says Yes: the load gives up at SaveDesktop and doesn't take
    // over the item after it.
    EXPECT_EQ(options.BypassCommandOptions, 0);
}

TEST(FIDesktopOptions, TheSheetShowsWhenBypassAndShiftDisagree)
{
    const struct {
        LONG32 bypass;
        int shift, shown;
    } rows[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    for (const auto& row : rows) {
        TFIDesktopOptions options;
        options.BypassCommandOptions = row.bypass;
        // The sheet shows when both values are equal: 0 with 0 and 1 with 1 give 1, while Shift
        // alone or the bypass alone gives 0.
        EXPECT_EQ(options.ShowCommandOptions(row.shift), row.shown) << row.bypass << " " << row.shift;
    }
}

}  // namespace
