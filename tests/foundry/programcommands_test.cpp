// The program commands Import and AppWizard as another program sends them:
// this test is that other process, and the foundry runs as a real process
// of its own over the channel, with its standard repository on SQLite. The
// foundry_helper program runs the foundry's frame as zrvnfoundry does and
// tells its boxes, file dialogs and project windows (a file dialog takes the
// path that the test wrote to the helper's input before the command, and is
// cancelled without one); the last test talks to zrvnfoundry itself.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/appframe/program_user.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

constexpr const char* kWidget = "+Class:\"Widget\",Replace,Create\n+EndClass\n";
constexpr const char* kGadget = "+Class:\"Gadget\",Replace,Create\n+EndClass\n";

// What the foundry told about one command string it ran.
struct TRan {
    int answer = -1;     // the channel's answer
    std::string result;  // the helper's own "result" line
    Texts boxes;         // the texts of the boxes it showed
    Texts projects;      // "<path>|<modified>|<names>" per project window
    Texts fileDialogs;   // the titles of the file dialogs it opened
    std::string why;     // why nothing came back, when so
};

class ProgramCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.Ready());
        ASSERT_NO_FATAL_FAILURE(StartFoundry());
    }

    void StartFoundry()
    {
        ASSERT_TRUE(foundry.StartInteractive(ZRVN_TEST_BIN_DIR "/foundry_helper", {}));
        std::string line;
        while (foundry.ReadLine(line, TProgramUser::kLimitMs) && line != "ready") {}
        ASSERT_EQ(line, "ready") << "the foundry did not start";
    }

    std::string WriteDx(const std::string& name, const std::string& text)
    {
        const std::string path = user.At(name);
        fs::create_directories(fs::path(path).parent_path());
        WriteText(path, text);
        return path;
    }

    // Sends `text` and waits for the foundry to have run it; the lines it
    // told meanwhile are all in its pipe once the answer came.
    TRan Send(const std::string& text)
    {
        TRan ran;
        platform::TChannelResult r = platform::ChannelRequest(
            user.Socket(), platform::kChannelSend, text, TProgramUser::kLimitMs, nullptr, &ran.answer);
        if (r != platform::TChannelResult::Ok) {
            ran.why = std::string("not sent: ") + platform::ChannelResultText(r);
            return ran;
        }
        std::string line;
        while (foundry.ReadLine(line, TProgramUser::kLimitMs)) {
            if (line.rfind("box ", 0) == 0)
                ran.boxes.push_back(line.substr(4));
            else if (line.rfind("project ", 0) == 0)
                ran.projects.push_back(line.substr(8));
            else if (line.rfind("file dialog ", 0) == 0)
                ran.fileDialogs.push_back(line.substr(12));
            else if (line.rfind("result ", 0) == 0) {
                ran.result = line.substr(7);
                return ran;
            }
        }
        ran.why = "no result line";
        return ran;
    }

    // How many classes named `name` the foundry's repository holds.
    std::string Stored(const std::string& name)
    {
        return Sqlite3Says(
            user.RepositoryFolder() + "/Zorvane.db", "SELECT count(*) FROM Class WHERE szName = '" + name + "'");
    }

    TProgramUser user{"foundry_helper", ZRVNAPP_FOUNDRY};
    TProgramRun foundry;
};

TEST_F(ProgramCommandsTest, ImportWithTheDeleteMarkDeletesTheFileOnlyAfterASuccessfulImport)
{
    const std::string good = WriteDx("sent/good.dx", kWidget);
    TRan ran = Send("[Import(\"\x04" + good + "\")]");
    ASSERT_EQ(ran.why, "");
    EXPECT_EQ(ran.answer, 1);
    EXPECT_TRUE(ran.boxes.empty()) << ran.boxes.front();
    EXPECT_EQ(ran.projects, (Texts{"|1|Widget"})) << "no project was open: a new, untitled one takes the rows";
    EXPECT_FALSE(fs::exists(good)) << "deleted after the import";
    EXPECT_EQ(Stored("Widget"), "1");

    // A DX syntax error: the failure is shown, and the file stays for a
    // second try.
    const std::string broken = WriteDx("sent/broken.dx", "+Nonsense\n");
    ran = Send("[Import(\"\x04" + broken + "\")]");
    ASSERT_EQ(ran.why, "");
    EXPECT_EQ(ran.boxes.size(), 1u) << "the failure is shown once";
    EXPECT_TRUE(fs::exists(broken)) << "a failed import keeps the file";
    ASSERT_EQ(ran.projects.size(), 1u);
    EXPECT_EQ(ran.projects[0].rfind("|1|Widget", 0), 0u) << ran.projects[0];
}

TEST_F(ProgramCommandsTest, ANumberForImportIsRefusedWithItsStatusAndTheCommandsName)
{
    TRan ran = Send("[Import(12)]");
    ASSERT_EQ(ran.why, "");
    EXPECT_EQ(ran.answer, -ESP_BAD_COMMAND_PARAMETER) << "the sender learns of the failure and its status";
    ASSERT_EQ(ran.boxes.size(), 1u);
    EXPECT_NE(ran.boxes[0].find("Bad or missing parameter for DDE command"), std::string::npos) << ran.boxes[0];
    EXPECT_NE(ran.boxes[0].find("Import"), std::string::npos) << ran.boxes[0];
    EXPECT_TRUE(ran.projects.empty()) << "no stray untitled project";
}

TEST_F(ProgramCommandsTest, AppWizardImportsIntoTheProjectBesideTheFileAlthoughAnotherWasActive)
{
    TRan ran = Send("[Import(\"" + WriteDx("first.dx", kGadget) + "\")]");
    ASSERT_EQ(ran.why, "");
    ASSERT_EQ(ran.projects, (Texts{"|1|Gadget"}));
    const std::string dx = WriteDx("Gen/Widgets.dx", kWidget);
    // The path is relative to the foundry's current folder, which the sender
    // sets first.
    ran = Send("[ChDir(\"" + user.At("") + "\")][AppWizard(\"Gen/Widgets.dx\")]");
    ASSERT_EQ(ran.why, "");
    EXPECT_EQ(ran.answer, 1);
    EXPECT_TRUE(ran.boxes.empty()) << ran.boxes.front();
    const std::string project = fs::weakly_canonical(user.At("Gen/Widgets.zpj")).string();
    Texts expected = {project + "|1|Widget", "|1|Gadget"};
    std::sort(expected.begin(), expected.end());
    std::sort(ran.projects.begin(), ran.projects.end());
    EXPECT_EQ(ran.projects, expected) << "the untitled project keeps its rows";
    EXPECT_TRUE(fs::exists(dx)) << "without the delete mark the file stays";
    EXPECT_EQ(Stored("Widget"), "1");

    ran = Send("[AppWizard]");
    ASSERT_EQ(ran.why, "");
    EXPECT_EQ(ran.answer, -ESP_BAD_COMMAND_PARAMETER);
    ASSERT_EQ(ran.boxes.size(), 1u);
    EXPECT_NE(ran.boxes[0].find("AppWizard"), std::string::npos) << ran.boxes[0];
}

TEST_F(ProgramCommandsTest, ImportWithAnEmptyPathAsksForTheFile)
{
    const std::string chosen = WriteDx("chosen.dx", kWidget);
    // Nobody answers the first time: the dialog is cancelled and nothing is
    // imported.
    TRan ran = Send("[Import(\"\")]");
    ASSERT_EQ(ran.why, "");
    EXPECT_EQ(ran.answer, 1);
    EXPECT_EQ(ran.fileDialogs, (Texts{"Select File to Import"}));
    EXPECT_TRUE(ran.boxes.empty()) << ran.boxes.front();
    ASSERT_EQ(ran.projects.size(), 1u) << "no project was open: an untitled one is made";
    EXPECT_EQ(ran.projects[0].substr(ran.projects[0].rfind('|')), "|") << "no rows";
    EXPECT_EQ(Stored("Widget"), "0");

    // The answer waits in the helper's input before the command goes.
    ASSERT_TRUE(foundry.Send("choose " + chosen));
    ran = Send("[Import(\"\")]");
    ASSERT_EQ(ran.why, "");
    EXPECT_EQ(ran.answer, 1);
    EXPECT_EQ(ran.fileDialogs, (Texts{"Select File to Import"}));
    EXPECT_TRUE(ran.boxes.empty()) << ran.boxes.front();
    EXPECT_EQ(ran.projects, (Texts{"|1|Widget"})) << "the same untitled project takes the row";
    EXPECT_EQ(Stored("Widget"), "1");
    EXPECT_TRUE(fs::exists(chosen)) << "a chosen file is never deleted";
}

TEST_F(ProgramCommandsTest, ADxThatDeletesAClassRemovesItsRowAndItsRecordAndMarksTheWindow)
{
    const std::string pair = WriteDx("Gen/Pair.dx", std::string(kWidget) + kGadget);
    TRan ran = Send("[AppWizard(\"" + pair + "\")]");
    ASSERT_EQ(ran.why, "");
    const std::string project = fs::weakly_canonical(user.At("Gen/Pair.zpj")).string();
    ASSERT_EQ(ran.projects, (Texts{project + "|1|Widget,Gadget"})) << "rows in the order of the file";
    // The foundry saves its projects as it ends; started again, it opens the
    // project unmarked.
    ran = Send("[Quit]");
    ASSERT_EQ(ran.why, "");
    ASSERT_EQ(foundry.Wait().exitCode, 0);
    ASSERT_NO_FATAL_FAILURE(StartFoundry());
    ran = Send("[Open(\"" + project + "\")]");
    ASSERT_EQ(ran.why, "");
    ASSERT_EQ(ran.projects, (Texts{project + "|0|Widget,Gadget"}));
    ASSERT_EQ(Stored("Widget"), "1");

    const std::string removal = WriteDx("sent/remove.dx", "+Class:\"Widget\",Delete,Ignore\n+EndClass\n");
    ran = Send("[Import(\"\x04" + removal + "\")]");
    ASSERT_EQ(ran.why, "");
    EXPECT_EQ(ran.answer, 1);
    EXPECT_TRUE(ran.boxes.empty()) << ran.boxes.front();
    EXPECT_EQ(ran.projects, (Texts{project + "|1|Gadget"})) << "the row goes and the window is marked";
    EXPECT_EQ(Stored("Widget"), "0") << "the class is gone from the repository";
    EXPECT_EQ(Stored("Gadget"), "1");
    EXPECT_FALSE(fs::exists(removal)) << "deleted after the import";
}

// zrvnfoundry itself, as the intake and the wizards reach it: the class is
// stored and the marked file goes.
TEST(FoundryProgramCommands, TheProgramImportsASentFileAndDeletesItByTheMark)
{
    TProgramUser user("zrvnfoundry", ZRVNAPP_FOUNDRY);
    ASSERT_TRUE(user.Ready());
    pid_t pid = user.StartAndWait();
    ASSERT_NE(pid, 0) << "zrvnfoundry ended or did not serve the channel";
    const std::string dx = user.At("sent/Widgets.dx");
    fs::create_directories(fs::path(dx).parent_path());
    WriteText(dx, kWidget);
    ASSERT_TRUE(user.Send("[AppWizard(\"\x04" + dx + "\")]"));
    EXPECT_FALSE(fs::exists(dx)) << "deleted after the import";
    EXPECT_EQ(
        Sqlite3Says(user.RepositoryFolder() + "/Zorvane.db", "SELECT count(*) FROM Class WHERE szName = 'Widget'"),
        "1");
    user.Stop(pid);
}

}  // namespace
