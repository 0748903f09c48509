// The turnover options (defaults, the words they are stored as, the order of
// their items, a word the stage list does not hold) and the turnover engine
// (which moves warn, which need ownership, what a move leaves).
#include "model/turnover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "support/kernel/profile_fixture.h"
#include "support/kernel/recording_status.h"
#include "support/kernel/system_fixture.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_rows.h"

namespace {

TEST(TurnoverOptions, DefaultsAndTheirStoredWordsInOrder)
{
    // The fixture records which profile items are touched, so the order of access can be checked
    // as well as the values.
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    TTurnoverOptions options;
    EXPECT_EQ(options.TargetStage, STAGE_DEVELOPMENT);
    EXPECT_EQ(options.VerifyStageSequence, 1);
    EXPECT_EQ(options.VerifyVersionOnDemotion, 1);
    EXPECT_EQ(options.VerifyVersionOnPromotion, 0);
    EXPECT_EQ(options.saveSettings, 1);

    // Both values differ from their defaults, so after loading they can only have come from the
    // profile.
    options.TargetStage = STAGE_PRODUCTION;
    options.VerifyStageSequence = 0;
    ASSERT_EQ(options.Save(&fx.Profile()), 1);
    // Save and Load go through the same five items in the same order. That order matters when an
    // item is bad, because loading stops there.
    EXPECT_EQ(fx.Keys(), (std::vector<int>{64, 80, 86, 87, 88}));
    for (const char* line : {"[Turnover Options]", "SaveSettings=Yes", "Stage=Production", "VerifyStageSequence=No",
             "VerifyVersionOnDemotion=Yes", "VerifyVersionOnPromotion=No"})
        EXPECT_TRUE(fx.HasLine(line)) << line << " in\n" << fx.Read();

    // Drops the items recorded during Save, so the next check sees those of Load alone.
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
    // The bad word sits between two good settings. The one before it is taken over, the stage
    // keeps its default, and the "No" after it is not read, so a failed load leaves the options
    // partly filled.
    fx.Write("[Turnover Options]\nSaveSettings=No\nStage=Retired\nVerifyStageSequence=No\n");
    TTurnoverOptions options;
    EXPECT_EQ(options.Load(&fx.Profile()), 0);
    EXPECT_TRUE(fx.Profile().Error());
    EXPECT_EQ(options.saveSettings, 0);  // read before the bad item
    EXPECT_EQ(options.TargetStage, STAGE_DEVELOPMENT);
    EXPECT_EQ(options.VerifyStageSequence, 1);  // never reached
}

}  // namespace

namespace {

// The turnover engine over an in-memory repository with one class, "Gear",
// created and owned by the current user unless a test says otherwise.
class Turnover : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // The steps depend on each other, and && stops at the first that fails.
        ASSERT_TRUE(db.AttachToName(sys.At("repo").c_str()) && db.Create() && db.Open(0, 0, nullptr));
        // Replaces the pause between lock attempts with nothing, so a test that meets a locked row
        // does not wait.
        TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});
        me = static_cast<const char*>(sys.System().GetCurrentUser());
        ASSERT_FALSE(me.empty());
        ASSERT_TRUE(AddClassRow(db, 7, "Gear", me.c_str()));
        // A fixed time, so a later test can tell whether a move rewrote it.
        Set([](TClassRecord& cls) { cls.tsModifyTime = 0x35a4b2c1; });
    }
    void TearDown() override
    {
        // The hook is static and would outlast this fixture, so it is taken out here.
        TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
        // The tables are closed before the database is deleted.
        db.ForceClose();
        db.Delete();
    }

    // Changes class 7 in place: finds the row, reads it into the table's record, lets `change`
    // edit that record and writes it back. A failed ASSERT leaves this helper, not the calling
    // test.
    template <class F> void Set(F change)
    {
        TZorvaneDatabaseTable& table = *db.GetClassTable();
        ASSERT_TRUE(table.Seek(7, 0) && table.GetRecord());
        change(*db.GetClassRecord());
        ASSERT_TRUE(table.UpdateRecord());
    }
    // Returns a copy, because the table's record is overwritten by the next read. EXPECT is used
    // since ASSERT cannot appear in a function that returns a value.
    TClassRecord Stored()
    {
        TZorvaneDatabaseTable& table = *db.GetClassTable();
        EXPECT_TRUE(table.Seek(7, 0) && table.GetRecord());
        return *db.GetClassRecord();
    }

    // Turns the class over to `target`; the engine's status into `status`.
    int Run(STAGE target, int sequence, int demotion, int promotion)
    {
        TTurnoverOptions options;
        options.TargetStage = target;
        options.VerifyStageSequence = sequence;
        options.VerifyVersionOnDemotion = demotion;
        options.VerifyVersionOnPromotion = promotion;
        TClassRefList list;
        // The list entry carries the class's name and its id, 7, which is the row that SetUp()
        // added.
        list.Add(const_cast<char*>("+Gear@7"), 1);
        TTurnoverEngine engine(&db, &options, &dialog, 0);
        const int ok = engine.Run(&list);
        // The engine ends with this call, so its status is kept in the fixture for the test to
        // look at.
        status = engine.Status();
        return ok;
    }

    TSystemFixture sys{"zrvn-turnover"};
    TMemoryDatabase db{&sys.System()};
    TRecordingStatusDialog dialog;
    std::string me;
    int status = 0;
};

TEST_F(Turnover, WhichStageMovesWarn)
{
    const STAGE stages[] = {STAGE_NEW, STAGE_DEVELOPMENT, STAGE_TEST, STAGE_PRODUCTION, STAGE_OLD};
    const char* names[] = {"New", "Development", "Test", "Production", "Old"};
    // Five of the 20 possible moves pass without a warning. Going back is usual only to
    // Development, and from Test or Production; skipping a stage on the way up, such as New to
    // Test, warns.
    const std::vector<std::pair<STAGE, STAGE>> usual = {{STAGE_NEW, STAGE_DEVELOPMENT}, {STAGE_DEVELOPMENT, STAGE_TEST},
        {STAGE_TEST, STAGE_PRODUCTION}, {STAGE_TEST, STAGE_DEVELOPMENT}, {STAGE_PRODUCTION, STAGE_DEVELOPMENT}};
    for (STAGE from : stages) {
        for (STAGE to : stages) {
            if (from == to)
                continue;
            SCOPED_TRACE(std::string(names[from]) + " -> " + names[to]);
            // The previous round moved the class, so each pair starts by putting it back at
            // `from`.
            Set([&](TClassRecord& cls) { cls.Stage(from); });
            // The count and the last message checked below must belong to this pair alone.
            sys.Dialog().Clear();
            const bool warns = std::find(usual.begin(), usual.end(), std::make_pair(from, to)) == usual.end();
            // Declined: the class stays where it is.
            EXPECT_EQ(Run(to, 1, 0, 0), warns ? 0 : 1);
            if (warns) {
                EXPECT_EQ(status, ESP_UNUSUAL_TURNOVER);
                ASSERT_EQ(sys.Dialog().Count(), 1);
                EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Warning);
                EXPECT_EQ(sys.Dialog().Last().diagnostic, std::string(names[from]) + " -> " + names[to]);
                EXPECT_EQ(sys.Dialog().Last().location, "Gear");
                EXPECT_EQ(Stored().Stage(), from);
                // Accepted: the class moves.
                sys.Dialog().Answer(1);
                // The same move is run again from the start, since the declined one left the class
                // at `from`.
                EXPECT_EQ(Run(to, 1, 0, 0), 1) << status;
            } else {
                EXPECT_EQ(sys.Dialog().Count(), 0);
            }
            EXPECT_EQ(Stored().Stage(), to);
            // Holds after accepted and unwarned moves alike: the engine must not leave the row
            // locked.
            EXPECT_FALSE(db.GetClassTable()->IsLocked());
        }
    }
}

TEST_F(Turnover, MovesFromOrToNewNeedOwnership)
{
    // Creator and owner are both changed, so the current user has no claim through either.
    Set([](TClassRecord& cls) {
        cls.Creator("somebody-else");
        cls.Owner("somebody-else");
        cls.Development();
    });
    // All three optional checks are off, so the refusal comes from the ownership rule, which no
    // option disables.
    EXPECT_EQ(Run(STAGE_NEW, 0, 0, 0), 0);
    EXPECT_EQ(status, ESP_NEW_CLASS_NOT_OWNER);
    EXPECT_EQ(Stored().Stage(), STAGE_DEVELOPMENT);
    EXPECT_EQ(Run(STAGE_TEST, 0, 0, 0), 1);  // no ownership asked

    // The run before left the class at Test; this sets up the other direction, out of New.
    Set([](TClassRecord& cls) { cls.New(); });
    EXPECT_EQ(Run(STAGE_DEVELOPMENT, 0, 0, 0), 0);
    EXPECT_EQ(status, ESP_NEW_CLASS_NOT_OWNER);
    // Ownership is enough: the creator is still somebody else when the move succeeds.
    Set([&](TClassRecord& cls) { cls.Owner(me.c_str()); });
    EXPECT_EQ(Run(STAGE_DEVELOPMENT, 0, 0, 0), 1) << status;
    EXPECT_EQ(Stored().Stage(), STAGE_DEVELOPMENT);
}

TEST_F(Turnover, VersionChecksAndWhatAMoveLeaves)
{
    // A versioned class demoted: no warning; afterwards not versioned, and
    // its modification time kept.
    Set([](TClassRecord& cls) {
        cls.Test();
        cls.Versioned(1);
        cls.HasArchive(1);
    });
    EXPECT_EQ(Run(STAGE_DEVELOPMENT, 0, 1, 0), 1) << status;
    TClassRecord stored = Stored();
    EXPECT_EQ(stored.Stage(), STAGE_DEVELOPMENT);
    // The move drops the versioned mark but keeps the archive mark, so the class still counts as
    // having an archive.
    EXPECT_EQ(stored.Versioned(), 0);
    EXPECT_EQ(stored.HasArchive(), 1);
    EXPECT_EQ(stored.tsModifyTime, 0x35a4b2c1);
    EXPECT_EQ(sys.Dialog().Count(), 0);

    // Not versioned now: demoting warns (1701), promoting with its check
    // warns (1702); declined, the class stays and its row is free.
    Set([](TClassRecord& cls) { cls.Production(); });
    // The move just made cleared the mark, so the check on demotion now has something to object
    // to. No answer was scripted, and the warning counts as declined.
    EXPECT_EQ(Run(STAGE_DEVELOPMENT, 0, 1, 0), 0);
    EXPECT_EQ(status, ESP_UNVERSIONED_DEMOTED);
    // Still at Production after the refusal, so this is a promotion and the other check applies.
    EXPECT_EQ(Run(STAGE_OLD, 0, 0, 1), 0);
    EXPECT_EQ(status, ESP_UNVERSIONED_PROMOTED);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, "Production -> Old");
    EXPECT_EQ(Stored().Stage(), STAGE_PRODUCTION);
    EXPECT_FALSE(db.GetClassTable()->IsLocked());
    // Promotion unchecked, demotion checked: a promotion passes.
    EXPECT_EQ(Run(STAGE_OLD, 0, 1, 0), 1) << status;
    EXPECT_EQ(Stored().Stage(), STAGE_OLD);
}

TEST_F(Turnover, AClassAtTheTargetIsLeftAlone)
{
    Set([](TClassRecord& cls) {
        cls.Old();
        cls.Versioned(1);
    });
    // Every check is on and none fires, because a class already at the target is passed over
    // before them and the run still succeeds.
    EXPECT_EQ(Run(STAGE_OLD, 1, 1, 1), 1);
    EXPECT_EQ(sys.Dialog().Count(), 0);
    // A real move would have cleared this mark, so it proves that the row was not rewritten as
    // part of one.
    EXPECT_EQ(Stored().Versioned(), 1);
    EXPECT_EQ(dialog.Text(0), "#5");
    EXPECT_EQ(dialog.Text(-1), "#16");
    EXPECT_EQ(dialog.Text(1), "Gear");
}

TEST_F(Turnover, AClassAnotherUserEditsIsRefused)
{
    // The edit lock is stored in the class row itself, together with the name of the user holding
    // it.
    Set([](TClassRecord& cls) {
        cls.Development();
        cls.Locked();
        cls.LockOwner("somebody-else");
    });
    // With the optional checks off, and between two stages that ask for no ownership, the lock is
    // what stops the move.
    EXPECT_EQ(Run(STAGE_TEST, 0, 0, 0), 0);
    EXPECT_EQ(status, ESP_CLASS_LOCKED);
    EXPECT_EQ(Stored().Stage(), STAGE_DEVELOPMENT);
}

}  // namespace
