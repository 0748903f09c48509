// The turnover options: defaults, the words they are stored as, the order of
// their items, and a word the stage list does not hold.
#include "model/turnover.h"

#include <gtest/gtest.h>

#include <vector>

#include "kernel/status.h"
#include "support/profile_fixture.h"

namespace {

TEST(TurnoverOptions, DefaultsAndTheirStoredWordsInOrder)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    TTurnoverOptions options;
    EXPECT_EQ(options.TargetStage, STAGE_DEVELOPMENT);
    EXPECT_EQ(options.VerifyStageSequence, 1);
    EXPECT_EQ(options.VerifyVersionOnDemotion, 1);
    EXPECT_EQ(options.VerifyVersionOnPromotion, 0);
    EXPECT_EQ(options.saveSettings, 1);

    options.TargetStage = STAGE_PRODUCTION;
    options.VerifyStageSequence = 0;
    ASSERT_EQ(options.Save(&fx.Profile()), 1);
    EXPECT_EQ(fx.Keys(), (std::vector<int>{64, 80, 86, 87, 88}));
    for (const char* line : {"[Turnover Options]", "SaveSettings=Yes", "Stage=Production", "VerifyStageSequence=No",
             "VerifyVersionOnDemotion=Yes", "VerifyVersionOnPromotion=No"})
        EXPECT_TRUE(fx.HasLine(line)) << line << " in\n" << fx.Read();

    fx.ClearKeys();
    TTurnoverOptions loaded;
    loaded.VerifyVersionOnPromotion = 1;  // Load resets first
    ASSERT_EQ(loaded.Load(&fx.Profile()), 1);
    EXPECT_EQ(fx.Keys(), (std::vector<int>{64, 80, 86, 87, 88}));
    EXPECT_EQ(loaded.TargetStage, STAGE_PRODUCTION);
    EXPECT_EQ(loaded.VerifyStageSequence, 0);
    EXPECT_EQ(loaded.VerifyVersionOnDemotion, 1);
    EXPECT_EQ(loaded.VerifyVersionOnPromotion, 0);
}

TEST(TurnoverOptions, AStageTheListDoesNotHoldStopsTheLoad)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    fx.Write("[Turnover Options]\nSaveSettings=No\nStage=Retired\nVerifyStageSequence=No\n");
    TTurnoverOptions options;
    EXPECT_EQ(options.Load(&fx.Profile()), 0);
    EXPECT_TRUE(fx.Profile().Error());
    EXPECT_EQ(options.saveSettings, 0);  // read before the bad item
    EXPECT_EQ(options.TargetStage, STAGE_DEVELOPMENT);
    EXPECT_EQ(options.VerifyStageSequence, 1);  // never reached
}

}  // namespace
