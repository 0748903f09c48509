// The program zrvncfg on a desktop of its own (Xvfb with openbox), closed as
// a person closes it (support/appframe/close_protocol.h). The program is one
// dialog that asks nothing when it closes: OK stores the active alias chosen
// by a click and ends, Cancel ends without storing it, and every dialog its
// buttons open, left without a change, leaves no question, no file and no
// change of the profile behind. Delete is left out: it changes the profile by
// design (after a question of its own), as OK of the table dialog changes
// the repository.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cfg/aliasdialogs.h"
#include "cfg/dbconfigdlg.h"
#include "support/appframe/close_protocol.h"
#include "support/appframe/person.h"
#include "support/platform/file_text.h"

namespace {

const char kUtility[] = "^Zorvane Database Configuration Utility$";

class CfgClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.User().Ready());
        // Two private aliases, each on a folder of its own.
        std::string aliases = "[Database Alias]\n";
        for (const char* name : {"Alpha", "Beta"}) {
            const std::string folder = person.User().At(std::string("db-") + name);
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder;
            aliases += std::string(name) + "=" + folder + "\n";
        }
        WriteText(person.User().ConfigFile(), ReadText(person.User().ConfigFile()) + aliases);
    }

    // The profile without the dialog's place, which every close stores by
    // design.
    std::string Stored() { return StoredSections(person.User().ConfigFile(), {"App Windows"}); }

    std::optional<TProbeWindow> Start(bool again)
    {
        if (!(again ? person.StartAgain() : person.StartProgram())) {
            ADD_FAILURE() << person.Why();
            return std::nullopt;
        }
        std::optional<TProbeWindow> utility = person.Window(kUtility);
        EXPECT_TRUE(utility) << person.Why();
        return utility;
    }

    // The alias `name` chosen in the combo box of the active alias, by two
    // clicks.
    bool Choose(const TProbeWindow& utility, const std::string& name)
    {
        std::optional<TProbeControl> combo = person.Control(utility, TDbConfigDialog::IdActiveDatabase);
        if (!combo || !person.Click(*combo))
            return false;
        std::optional<TProbeEntry> entry = person.MenuItem(name);
        if (!entry) {
            const std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
            for (const TProbeWindow& window : windows ? *windows : std::vector<TProbeWindow>())
                if (window.popup && (entry = person.Item(window, name)))
                    break;
        }
        return entry && person.Click(*entry);
    }

    TProgramPerson person{"zrvncfg", ZRVNAPP_CONFIG};
};

// Another alias clicked, then Return (OK): stored, the program ended; the
// one box on the way asks where to store it (both profiles may be written),
// not whether. Clicked again, then Escape (Cancel): nothing asked, nothing
// stored, ended.
TEST_F(CfgClose, TheChosenAliasIsStoredByOkAndDroppedByCancelWithoutAQuestion)
{
    std::optional<TProbeWindow> utility = Start(false);
    ASSERT_TRUE(utility);
    const std::string before = Stored();
    ASSERT_TRUE(Choose(*utility, "*Beta")) << person.Why();
    TCloseProtocol close(person, *utility);
    TCloseSeen seen = close.Close({{}, "Return"}, {"OK"});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_LE(seen.questions.size(), 1u) << ::testing::PrintToString(seen.questions);
    for (const std::string& question : seen.questions)
        EXPECT_EQ(question.find("changed"), std::string::npos) << question;
    ASSERT_TRUE(seen.ended) << "OK did not end the program";
    EXPECT_EQ(seen.exitCode, 0);
    const std::string saved = Stored();
    EXPECT_NE(saved, before) << "OK stored nothing";
    EXPECT_NE(saved.find("=Beta"), std::string::npos) << saved;

    utility = Start(true);
    ASSERT_TRUE(utility);
    ASSERT_TRUE(Choose(*utility, "*Alpha")) << person.Why();
    close.SetFrame(*utility);
    seen = close.Close({{}, "Escape"}, {});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(seen.questions, std::vector<std::string>());
    ASSERT_TRUE(seen.ended) << "Cancel did not end the program";
    EXPECT_EQ(Stored(), saved) << "Cancel stored the choice";
}

// Every dialog of the buttons, each left by Escape: the alias list with the
// dialogs of its Add..., Modify... and Tables... buttons, and About.
TEST_F(CfgClose, EveryDialogOfTheButtonsOpenedAndClosedLeavesNothingBehind)
{
    std::optional<TProbeWindow> utility = Start(false);
    ASSERT_TRUE(utility);
    const std::string before = Stored();
    const std::vector<std::string> watched = {
        person.User().At("home"), person.User().At("db-Alpha"), person.User().At("db-Beta")};
    const std::set<std::string> files = FilesUnder(watched);
    TCloseProtocol close(person, *utility);
    auto press = [&](const TProbeWindow& window, int id, const std::string& name) {
        SCOPED_TRACE(name);
        std::optional<TProbeControl> button = person.Control(window, id);
        ASSERT_TRUE(button && person.Click(*button)) << person.Why();
        std::optional<TProbeWindow> dialog = close.ModalWindow();
        ASSERT_TRUE(dialog) << "no dialog came";
        EXPECT_NE(dialog->xid, window.xid);
        ASSERT_TRUE(person.Press("Escape")) << person.Why();
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(FilesUnder(watched), files);
    };
    press(*utility, TDbConfigDialog::IdAbout, "About");
    std::optional<TProbeControl> databases = person.Control(*utility, TDbConfigDialog::IdDatabases);
    ASSERT_TRUE(databases && person.Click(*databases)) << person.Why();
    std::optional<TProbeWindow> list = close.ModalWindow();
    ASSERT_TRUE(list) << "no alias list";
    TCloseProtocol inList(person, *list);
    std::optional<std::vector<TProbeEntry>> aliases =
        person.Probe().Items(list->xid, std::to_string(TDbAliasListDialog::IdAliases));
    ASSERT_TRUE(aliases && !aliases->empty() && person.Click(aliases->front())) << person.Why();
    for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{{TDbAliasListDialog::IdAdd, "Add"},
             {TDbAliasListDialog::IdModify, "Modify"}, {TDbAliasListDialog::IdTables, "Tables"}}) {
        SCOPED_TRACE(name);
        std::optional<TProbeControl> button = person.Control(*list, id);
        ASSERT_TRUE(button && person.Click(*button)) << person.Why();
        const std::optional<TProbeWindow> dialog = inList.ModalWindow();
        ASSERT_TRUE(dialog && dialog->xid != list->xid) << "no dialog came";
        EXPECT_FALSE(std::regex_search(inList.QuestionOf(*dialog), std::regex("[Ss]ave changes")));
        ASSERT_TRUE(person.Press("Escape")) << person.Why();
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(FilesUnder(watched), files);
    }
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(close.ModalWindow()) << "a box after the alias list";
    const TCloseSeen seen = close.Close({{}, "Escape"}, {});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(seen.questions, std::vector<std::string>());
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(FilesUnder(watched), files);
}

}  // namespace
