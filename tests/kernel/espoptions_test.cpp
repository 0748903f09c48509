// The message options: defaults, loading and saving by item id through the
// profile map of the build tree, and the batch copies of the levels.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/espoptions.h"
#include "kernel/profile.h"
#include "support/kernel/profile_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh profile in a scratch directory. The fixture object also records the item
// ids that are read and written.
class ESPOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here leaves SetUp before the profile is used, and GoogleTest then does not run
        // the test body.
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        profile = &fx.Profile();
    }
    void Write(const std::string& text) { fx.Write(text); }
    std::string Read() { return fx.Read(); }

    TProfileFixture fx{"zrvn-espoptions"};
    TProfile* profile = nullptr;
    // Initialized from fx, so it must stay declared after it.
    const fs::path dir = fx.Scratch().Path();
};

// Takes a non-const reference because the level accessors are also used to assign. The levels
// checked are the interactive ones, since batch mode must be off.
void ExpectDefaults(TESPOptions& o)
{
    EXPECT_EQ(o.saveSettings, 1);
    EXPECT_EQ(o.QuietMode, 0);
    EXPECT_EQ(o.LogToFile, 0);
    EXPECT_STREQ(o.LogFile, "_esp.log");
    EXPECT_EQ(o.InfoLevel(), INFOLEVEL_DISPLAY);
    EXPECT_EQ(o.WarningLevel(), WARNINGLEVEL_DISPLAY);
    EXPECT_EQ(o.ErrorLevel(), ERRORLEVEL_STOP);
    EXPECT_FALSE(o.IsBatchMode());
}

TEST_F(ESPOptionsTest, EmptyProfileLoadsTheDefaults)
{
    TESPOptions options;
    ExpectDefaults(options);
    EXPECT_EQ(options.section, 26);
    EXPECT_EQ(options.MakePI(TAbsOptions::SaveSettingsKey), 13064);
    // Moved away from the defaults first, so the check after Load shows that missing items are set
    // to their defaults and not left as they were.
    options.QuietMode = 1;
    options.LogFile = "other.log";
    EXPECT_EQ(options.Load(profile), 1);
    ExpectDefaults(options);
}

TEST_F(ESPOptionsTest, SaveThenLoadRoundTripsByName)
{
    // The seven values all differ from their defaults, so an item that is not saved or not loaded
    // shows up in the comparison.
    TESPOptions options;
    options.saveSettings = 0;
    options.QuietMode = 1;
    options.LogToFile = 1;
    options.LogFile = "run.log";
    options.InfoLevel() = INFOLEVEL_LOG;
    options.WarningLevel() = WARNINGLEVEL_CONFIRM;
    options.ErrorLevel() = ERRORLEVEL_CONTINUE;
    ASSERT_EQ(options.Save(profile), 1);

    // The levels and switches must be stored as words, not as numbers.
    std::string text = Read();
    for (const char* line : {"[ESP Options]", "SaveSettings=No", "QuietMode=Yes", "LogToFile=Yes", "LogFile=run.log",
             "ErrorLevel=Continue", "InfoLevel=Log", "WarningLevel=Confirm"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    TESPOptions loaded;
    ASSERT_EQ(loaded.Load(profile), 1);
    EXPECT_EQ(loaded.saveSettings, 0);
    EXPECT_EQ(loaded.QuietMode, 1);
    EXPECT_EQ(loaded.LogToFile, 1);
    EXPECT_STREQ(loaded.LogFile, "run.log");
    EXPECT_EQ(loaded.InfoLevel(), INFOLEVEL_LOG);
    EXPECT_EQ(loaded.WarningLevel(), WARNINGLEVEL_CONFIRM);
    EXPECT_EQ(loaded.ErrorLevel(), ERRORLEVEL_CONTINUE);
    // The batch copies follow the loaded values.
    loaded.BeginBatch();
    // A batch begun after Load must start from the loaded CONFIRM, not from the default DISPLAY.
    EXPECT_EQ(loaded.WarningLevel(), WARNINGLEVEL_CONFIRM);
}

TEST_F(ESPOptionsTest, ItemsAreReadAndWrittenInTheirOrder)
{
    // Save must use the same sequence as Load. The order also decides which items are already set
    // when a load fails halfway.
    const std::vector<int> order{64, 124, 121, 122, 119, 120, 123};
    TESPOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(fx.Keys(), order);
    // Drops the ids noted during Load, so the second comparison sees those of Save alone.
    fx.ClearKeys();
    ASSERT_EQ(options.Save(profile), 1);
    EXPECT_EQ(fx.Keys(), order);
}

TEST_F(ESPOptionsTest, LongLogFileNameIsCutTo255)
{
    Write("[ESP Options]\nLogFile=" + std::string(300, 'a') + "\n");
    TESPOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    // 300 characters are stored as 255 and the load still succeeds: a long name is cut, not
    // refused.
    EXPECT_EQ(options.LogFile.Len(), 255);
}

TEST_F(ESPOptionsTest, UnknownLevelNameFailsTheLoadWithTheProfilesStatus)
{
    Write("[ESP Options]\nQuietMode=Yes\nErrorLevel=Sometimes\nInfoLevel=Log\n");
    TESPOptions options;
    // The load stops at the first bad item and does not undo the earlier ones, so the options are
    // then partly loaded. The reason is found in the profile's status.
    EXPECT_EQ(options.Load(profile), 0);
    EXPECT_EQ(profile->Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_EQ(options.QuietMode, 1);                    // read before the failure
    EXPECT_EQ(options.InfoLevel(), INFOLEVEL_DISPLAY);  // not read
}

TEST_F(ESPOptionsTest, BatchNestingAndLevelCopies)
{
    TESPOptions options;
    options.BeginBatch();  // copies the interactive levels
    // Changed between the two BeginBatch calls: if the nested one copied again, the warning level
    // below would be CONFIRM and not DISPLAY.
    options.InteractiveWarningLevel() = WARNINGLEVEL_CONFIRM;
    options.BeginBatch();  // nested: no copy
    EXPECT_EQ(options.WarningLevel(), WARNINGLEVEL_DISPLAY);
    EXPECT_EQ(options.BatchDepth(), 2);

    // A change in batch mode leaves the interactive level alone.
    options.ErrorLevel() = ERRORLEVEL_CONTINUE;
    EXPECT_EQ(options.InteractiveErrorLevel(), ERRORLEVEL_STOP);

    options.EndBatch();
    options.EndBatch();
    // One EndBatch more than was begun; the depth must stay at 0 and not become -1, or the next
    // BeginBatch would not be the outermost.
    options.EndBatch();
    EXPECT_EQ(options.BatchDepth(), 0);
    EXPECT_FALSE(options.IsBatchMode());
    // Outside a batch the accessors give the interactive levels again, so the batch's CONTINUE is
    // gone while the CONFIRM set interactively shows.
    EXPECT_EQ(options.ErrorLevel(), ERRORLEVEL_STOP);
    EXPECT_EQ(options.WarningLevel(), WARNINGLEVEL_CONFIRM);
    options.BeginBatch();
    EXPECT_EQ(options.WarningLevel(), WARNINGLEVEL_CONFIRM);
    EXPECT_EQ(options.ErrorLevel(), ERRORLEVEL_STOP);
}

TEST_F(ESPOptionsTest, ResetClosesEveryBatch)
{
    TESPOptions options;
    options.BeginBatch();
    options.BeginBatch();
    options.ErrorLevel() = ERRORLEVEL_CONTINUE;
    // Two batches are open here; one Reset closes both and drops the changed error level.
    options.Reset();
    EXPECT_EQ(options.BatchDepth(), 0);
    EXPECT_FALSE(options.IsBatchMode());
    EXPECT_EQ(options.ErrorLevel(), ERRORLEVEL_STOP);
    // The next batch is the outermost again and copies the levels anew.
    options.InteractiveWarningLevel() = WARNINGLEVEL_LOG;
    options.BeginBatch();
    // LOG appears only if this BeginBatch copied the levels, which a nested one would not do.
    EXPECT_EQ(options.WarningLevel(), WARNINGLEVEL_LOG);
    options.EndBatch();
    EXPECT_FALSE(options.IsBatchMode());
}

TEST_F(ESPOptionsTest, PurgeLogDeletesTheFileAndIgnoresAMissingOne)
{
    TESPOptions options;
    // An absolute path in the scratch directory, so the purge does not depend on the current
    // directory.
    options.LogFile = (dir / "messages.log").c_str();
    std::ofstream(dir / "messages.log") << "old\n";
    std::ofstream(dir / "other.log") << "kept\n";
    options.PurgeLog();
    EXPECT_FALSE(fs::exists(dir / "messages.log"));
    // A missing log: nothing happens, and no other file is touched.
    options.PurgeLog();
    EXPECT_FALSE(fs::exists(dir / "messages.log"));
    EXPECT_TRUE(fs::exists(dir / "other.log"));
}

}  // namespace

// A level changed during a run (the message's Options sheet, which saves as
// it closes) holds for the rest of the run; the next run begins with the
// stored values.
TEST_F(ESPOptionsTest, ALevelChangedDuringABatchHoldsWhenTheOptionsAreSaved)
{
    TESPOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    options.BeginBatch();
    options.WarningLevel() = WARNINGLEVEL_LOG;
    options.InfoLevel() = INFOLEVEL_IGNORE;
    // Saving in the middle of a batch must not copy the interactive levels over the batch's own.
    ASSERT_EQ(options.Save(profile), 1);
    EXPECT_EQ(options.WarningLevel(), WARNINGLEVEL_LOG);
    EXPECT_EQ(options.InfoLevel(), INFOLEVEL_IGNORE);
    options.EndBatch();
    // The interactive level was not touched by the change or by Save, so the default loaded at the
    // start returns.
    EXPECT_EQ(options.WarningLevel(), WARNINGLEVEL_DISPLAY);
    options.BeginBatch();
    EXPECT_EQ(options.WarningLevel(), WARNINGLEVEL_DISPLAY);
    options.EndBatch();
}
