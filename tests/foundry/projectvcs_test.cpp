// Check Out and Check In from a project window on a real archive: the
// foundry's commands run the version-control engine, which runs zrvnvss and
// zrvnss from the system directory, and each checked-in class becomes a Git
// commit with the user as author.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundry/foundry_fixture.h"
#include "foundry/projectrow.h"
#include "model/vcsengine.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/scratch_archive.h"
#include "ui/dialog.h"

namespace {

// The archive comes first, so that the system of the foundry's fixture is
// made in the environment the archive sets.
struct TArchiveFirst {
    TScratchArchive archive{"zrvn-foundry-vcs"};
};

class ProjectVcsTest : private TArchiveFirst, public FoundryTest {
protected:
    ProjectVcsTest() : FoundryTest("zrvn-foundry-vcs") {}
    void SetUp() override
    {
        ASSERT_TRUE(archive.Ready()) << "git is needed (scripts/setup.sh)";
        FoundryTest::SetUp();
        me = sys.System().GetCurrentUser().c_str();
        for (auto [cid, name] : {std::pair<ULONG32, const char*>{40, "Square"}, {41, "Triangle"}}) {
            TClassBuilder cls(cid, name);
            cls.Class().Creator(me.c_str());
            cls.Class().Owner(me.c_str());
            ASSERT_TRUE(cls.Store(*database)) << name;
        }
        window = OpenProject(sys.At("p.zpj"));
        ASSERT_NE(window, nullptr);
        window->AddClass("@40");
        window->AddClass("@41");
        window->AddClass("@77");
        window->GetList().SelectItem(0, 1);
        window->GetList().SelectItem(1, 1);
        // The check-in comment comes from the project file.
        TCheckInOptions in;
        in.CheckInComment = TVCSOptions::CommentShort;
        in.ShortComment = "from the foundry";
        ASSERT_TRUE(in.Save(&window->GetProjectFile().Profile()));
    }
    // Runs a tool command whose sheet (first page `page`) is answered OK.
    bool RunTool(UINT command, UINT page)
    {
        bool shown = false;
        AfxSetDialogHook(page, [&shown](CDialog& d) {
            shown = true;
            PressOK(static_cast<CPropertySheet&>(d));
        });
        window->SendMessage(WM_COMMAND, command, 0);
        AfxSetDialogHook(page, {});
        return shown;
    }
    // The commits of the archive by `author`, newest first.
    std::vector<std::string> Commits()
    {
        std::istringstream log(archive.Git({"log", "--format=%an|%s"}, archive.Repo("Standard Zorvane Database")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    // The row's Lock and Lock Owner texts, "lock|owner".
    std::string Lock(int row)
    {
        return window->GetList().GetItemText(row, 3) + "|" + window->GetList().GetItemText(row, 4);
    }
    // The same as the repository holds them now.
    std::string StoredLock(ULONG32 cid)
    {
        if (!window->LoadClass(cid, 0))
            return "<not loaded>";
        return std::string(ProjectLockText(window->ClassRecord().Lock())) + "|" + window->ClassRecord().szLockOwner;
    }

    std::string me;
    TProjectWindow* window = nullptr;
    std::vector<std::string> seen;
};

TEST_F(ProjectVcsTest, CheckOutThenCheckInLeaveACommitPerCheckedInClass)
{
    // Neither class was ever checked in: Check Out tells so and goes on.
    ASSERT_TRUE(RunTool(ID_FOUNDRY_CHECK_OUT, 130)) << "Check Out always shows its sheet";
    ASSERT_TRUE(RunTool(ID_FOUNDRY_CHECK_IN, 129)) << "Check In always shows its sheet";
    const std::vector<std::string> commits = Commits();
    ASSERT_EQ(commits.size(), 2u) << "one commit per selected class";
    for (const std::string& commit : commits)
        EXPECT_EQ(commit.rfind(me + "|", 0), 0u) << "the user is the author: " << commit;
    EXPECT_EQ(window->GetList().GetItemText(0, 0), "Square");
    EXPECT_EQ(window->GetList().GetItemText(window->FindItem(77), 3), "") << "an unselected row is not touched";
}

// The Lock and Lock Owner columns show what the repository holds after each
// tool, for the selected rows the tool went over.
TEST_F(ProjectVcsTest, TheLockColumnsFollowCheckInAndCheckOut)
{
    // Hexagon is locked for editing by this user, which Check In admits;
    // Square is free. The tools go over these two rows.
    TClassBuilder cls(42, "Hexagon");
    cls.Class().Creator(me.c_str());
    cls.Class().Owner(me.c_str());
    cls.Class().Lock(LOCK_LOCKED);
    cls.Class().LockOwner(me.c_str());
    ASSERT_TRUE(cls.Store(*database));
    window->AddClass("@42");
    const int square = window->FindItem(40);
    const int hexagon = window->FindItem(42);
    for (int row = 0; row < window->GetList().GetItemCount(); ++row)
        window->GetList().SelectItem(row, row == square || row == hexagon ? 1 : 0);
    ASSERT_EQ(Lock(hexagon), "Edit|" + me);
    ASSERT_EQ(Lock(square), "|");

    struct Step {
        const char* tool;
        UINT command;
        UINT page;
    };
    const Step steps[] = {{"check in", ID_FOUNDRY_CHECK_IN, 129}, {"check out", ID_FOUNDRY_CHECK_OUT, 130},
        {"check in again", ID_FOUNDRY_CHECK_IN, 129}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tool);
        ASSERT_TRUE(RunTool(step.command, step.page));
        for (int row : {square, hexagon})
            EXPECT_EQ(Lock(row), StoredLock(window->GetItemClassId(row))) << window->GetList().GetItemText(row, 0);
        seen.push_back(Lock(square) + " " + Lock(hexagon));
    }
    // The second check-in finds both classes unchanged: its warning is
    // declined and nothing more is committed.
    EXPECT_EQ(Commits().size(), 2u);
    // Neither tool takes or releases a class's edit lock: Hexagon keeps its
    // own, and Check Out (which admits only classes nobody locked) left it.
    const std::string kept = "| Edit|" + me;
    EXPECT_EQ(seen, (std::vector<std::string>{kept, kept, kept}));
}

}  // namespace
