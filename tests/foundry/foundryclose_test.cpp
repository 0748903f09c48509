// The program zrvnfoundry on a desktop of its own (Xvfb with openbox),
// closed as a person closes it (support/appframe/close_protocol.h): the
// project window changed by a click, saved and closed, and closed with the
// question answered Yes, No and Cancel; every dialog and window of the menus
// opened and closed leaves nothing behind. What is stored is the project
// file and the repository's classes.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/appframe/close_protocol.h"
#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/dialogwalk.h"
#include "support/platform/file_text.h"

namespace {

constexpr const char kFrame[] = "^Zorvane Class Foundry$";

class FoundryClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.User().Ready());
        WriteText(Project(), EmptyProjectText(person.User().RepositoryFolder()));
    }

    std::string Project() { return person.User().At("x.zpj"); }

    // The project file without the frame's place, which every exit writes
    // by design; then the repository's classes.
    std::string Stored()
    {
        const std::string stored = StoredSections(Project(), {"App Windows"});
        return stored + "|" +
               Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db",
                   "select group_concat(szName, ' ') from (select szName from Class order by szName)");
    }

    TCloseProgram Program()
    {
        return StartedProgram(kFrame, {Project()}, {Project()}, [this] { return Stored(); });
    }

    TProgramPerson person{"zrvnfoundry", ZRVNAPP_FOUNDRY};
};

// The project window's view changed from the View menu: to a list, then to
// small icons; Ctrl+S; File > Exit.
TEST_F(FoundryClose, TheProjectWindowSavesAndClosesAsItsQuestionIsAnswered)
{
    TCloseRow row;
    row.window = "project";
    row.change = [](TProgramPerson& who, TCloseProtocol& close, int round, std::string& why) {
        return ChooseMenuItem(who, close.Frame(), {"View", round == 0 ? "List" : "Small Icons"}, why);
    };
    row.markedTitle = "x.zpj *";
    row.save = {{}, "ctrl+s"};
    row.question = "^x\\.zpj has changed\\.  Save changes\\?$";
    RunCloseTable(person, Program(), row);
}

// Every dialog and window of the menus, with the project open. The
// generators, Import..., Generate File List... and the version-control
// commands (Check In..., Check Out..., Turnover..., Destroy...) are left by
// Escape at their first dialog, before they run or change anything. Left
// out: the help in the browser (the commands that start other programs end
// in no "...", so the sweep does not choose them).
TEST_F(FoundryClose, EveryDialogAndWindowOfTheMenusOpenedAndClosedLeavesNothingBehind)
{
    TCloseProtocol close(person, TProbeWindow());
    ASSERT_TRUE(StartForClose(person, Program(), false, close));
    TMenuSweep sweep;
    sweep.leftOut = kBrowserHelpItems;
    sweep.watched = {person.User().At("home"), person.User().At("data"), person.User().At("tmp")};
    RunMenuSweep(person, close.Frame(), sweep, {{"File", "Exit"}, ""}, [this] { return Stored(); });
}

}  // namespace
