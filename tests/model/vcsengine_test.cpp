// The version-control options (their items, the stored form of the
// modification-history keyword, the defaults profile) and the status relay.
#include "model/vcsengine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/system.h"
#include "support/profile_fixture.h"
#include "support/recording_status.h"
#include "support/system_fixture.h"

namespace {

TEST(VCSOptions, EachToolSetsItsOperationAndResetKeepsIt)
{
    TCheckInOptions in;
    TCheckOutOptions out;
    TDestroyOptions destroy;
    EXPECT_EQ(in.Operation, TVCSOptions::OpCheckIn);
    EXPECT_EQ(out.Operation, TVCSOptions::OpCheckOut);
    EXPECT_EQ(destroy.Operation, TVCSOptions::OpDestroy);

    destroy.DeleteClass = destroy.DeleteSource = 1;
    destroy.CheckInComment = TVCSOptions::CommentNone;
    destroy.Reset();
    EXPECT_EQ(destroy.Operation, TVCSOptions::OpDestroy);
    EXPECT_EQ(destroy.DeleteClass + destroy.DeleteSource + destroy.DeleteQuickDoc + destroy.DeleteVersionInfo, 0);
    EXPECT_EQ(destroy.CheckInComment, TVCSOptions::CommentAsk);
    EXPECT_EQ(destroy.CheckOutRevision, TVCSOptions::RevisionNewest);
    EXPECT_EQ(std::string(destroy.ModsKeyword), "^{Mods: }");
}

TEST(VCSOptions, SaveAndLoadInTheirOrderWithTheKeywordEncoded)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    TCheckInOptions options;
    options.CheckInComment = TVCSOptions::CommentShort;
    options.ShortComment = "fixed the \"draw\" call";
    options.CommentFile = "/notes/why.txt";
    options.CheckOutRevision = TVCSOptions::RevisionByLabel;
    options.RevisionNumber = "7";
    options.VersionLabel = "release 1";
    options.CustomRevision = "-Vd1998";
    options.DeleteClass = 1;  // not stored
    ASSERT_EQ(options.Save(&fx.Profile()), 1);
    const std::vector<int> order{64, 91, 90, 89, 94, 93, 95, 92, 41};
    EXPECT_EQ(fx.Keys(), order);
    for (const char* line : {"CheckInComment=Short comment", "CheckOutRevision=Version label",
             "ModsKeyword=@^@{Mods: }", "VersionLabel=release 1"})
        EXPECT_TRUE(fx.HasLine(line)) << line << " in\n" << fx.Read();

    fx.ClearKeys();
    TCheckOutOptions loaded;
    ASSERT_EQ(loaded.Load(&fx.Profile()), 1);
    EXPECT_EQ(fx.Keys(), order);
    EXPECT_EQ(loaded.Operation, TVCSOptions::OpCheckOut);
    EXPECT_EQ(loaded.DeleteClass, 0);
    EXPECT_EQ(loaded.CheckInComment, TVCSOptions::CommentShort);
    EXPECT_EQ(std::string(loaded.ShortComment), "fixed the \"draw\" call");
    EXPECT_EQ(std::string(loaded.CommentFile), "/notes/why.txt");
    EXPECT_EQ(loaded.CheckOutRevision, TVCSOptions::RevisionByLabel);
    EXPECT_EQ(std::string(loaded.RevisionNumber), "7");
    EXPECT_EQ(std::string(loaded.VersionLabel), "release 1");
    EXPECT_EQ(std::string(loaded.CustomRevision), "-Vd1998");
    EXPECT_EQ(std::string(loaded.ModsKeyword), "^{Mods: }");
}

TEST(VCSOptions, KeywordForms)
{
    struct Case {
        const char* keyword;
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {
        {"^{Mods: }", "@^@{Mods: }", "^{Mods: }"}, {"", "", ""}, {"x", "@x@", "x"},
        {"$History$", "@$@History$", "$History$"}, {"a@b", "@a@@b", "ab"},  // every @ goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        TProfileFixture fx;
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        TCheckInOptions options;
        options.ModsKeyword = c.keyword;
        ASSERT_EQ(options.Save(&fx.Profile()), 1);
        EXPECT_TRUE(fx.HasLine(std::string("ModsKeyword=") + c.stored)) << fx.Read();
        TCheckInOptions loaded;
        ASSERT_EQ(loaded.Load(&fx.Profile()), 1);
        EXPECT_EQ(std::string(loaded.ModsKeyword), c.loaded);
    }
}

TEST(VCSOptions, AMissingKeywordIsEmptyButTheDefaultsProfileNamesIt)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    TCheckInOptions bare;
    ASSERT_EQ(bare.Load(&fx.Profile()), 1);
    EXPECT_EQ(std::string(bare.ModsKeyword), "");

    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TCheckInOptions installed;
    ASSERT_EQ(installed.Load(sys.System().GetUserProfile(1)), 1);
    EXPECT_EQ(std::string(installed.ModsKeyword), "^{Mods: }");
    EXPECT_EQ(installed.CheckInComment, TVCSOptions::CommentAsk);
}

TEST(VCSOptions, AModeTheListDoesNotHoldStopsTheLoad)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    fx.Write("[VCS Options]\nCheckInComment=Loud\nShortComment=never read\n");
    TCheckInOptions options;
    EXPECT_EQ(options.Load(&fx.Profile()), 0);
    EXPECT_TRUE(fx.Profile().Error());
    EXPECT_EQ(std::string(options.ShortComment), "");
}

TEST(VCSStatusDialog, RelaysOneLineToLineThreeAndDropsTheRest)
{
    TRecordingStatusDialog outer;
    ASSERT_TRUE(outer.Begin(1));
    TVCSStatusDialog relay(&outer, 3);
    EXPECT_EQ(relay.Begin(1), 1);  // the outer dialog is open
    for (int line : {0, 1, 2, -1, -2})
        relay.Status("dropped", line);
    relay.Status("text", 3);
    relay.Status("label", -3);
    relay.End();
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[0].line, 3);
    EXPECT_EQ(outer.Lines()[0].text, "text");
    EXPECT_EQ(outer.Lines()[1].line, -3);
    EXPECT_EQ(outer.Lines()[1].text, "label");
    EXPECT_EQ(outer.Lines()[2].line, -3);  // End clears the label
    EXPECT_EQ(outer.Lines()[2].text, "(null)");
    EXPECT_EQ(outer.begins, 1);  // the relay opens and closes nothing
    EXPECT_EQ(outer.ends, 0);

    // Line 2 of an import goes to line 3 as well.
    TVCSStatusDialog importRelay(&outer, 2);
    importRelay.Status("Name", 2);
    importRelay.Status("Class:", -2);
    EXPECT_EQ(outer.Text(3), "Name");
    EXPECT_EQ(outer.Text(-3), "Class:");
}

TEST(VCSStatusDialog, EitherCancelCountsAndAClosedOuterDialogIsNotOpen)
{
    TRecordingStatusDialog outer;
    TVCSStatusDialog relay(&outer, 3);
    EXPECT_EQ(relay.Begin(1), 0);
    EXPECT_EQ(relay.IsOpen(), 0);
    EXPECT_EQ(relay.IsCanceled(), 0);
    outer.CancelRequested();
    EXPECT_EQ(relay.IsCanceled(), 1);

    TRecordingStatusDialog other;
    TVCSStatusDialog own(&other, 3);
    own.CancelRequested();
    EXPECT_EQ(own.IsCanceled(), 1);
    EXPECT_EQ(other.IsCanceled(), 0);
}

}  // namespace
