// The program commands that other programs send to the class foundry:
// Import (into the active project, with the delete mark, asking for the file,
// refusing a number, making an untitled project when none is open) and
// AppWizard (into the project beside the DX file); and the sender's side,
// the toolbox's Import, which sends no path that a command string cannot
// carry.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundry/foundry_fixture.h"
#include "kernel/status.h"
#include "support/platform/file_text.h"

namespace {

using Texts = std::vector<std::string>;

class ProjectCommandsTest : public FoundryTest {
protected:
    // Imports and activations move the current directory into the scratch
    // folder, which goes with the fixture.
    void TearDown() override
    {
        FoundryTest::TearDown();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
    }
    std::string WriteDx(const std::string& name, const std::string& text)
    {
        const std::string path = sys.At(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteText(path, text);
        return path;
    }
    // Runs a command string as the channel hands it to the frame.
    int Exec(const std::string& text)
    {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        return frame->ExecDdeCommand(buffer.data());
    }
    TProjectWindow* Active() { return dynamic_cast<TProjectWindow*>(frame->MDIGetActive()); }

    static constexpr const char* kWidget = "+Class:\"Widget\",Replace,Create\n+EndClass\n";
};

TEST_F(ProjectCommandsTest, ImportWithTheDeleteMarkImportsAndDeletesTheFileOnlyAfterSuccess)
{
    TProjectWindow* window = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(window, nullptr);
    const std::string good = WriteDx("sent/good.dx", kWidget);
    EXPECT_EQ(Exec("[Import(\"\x04" + good + "\")]"), 1);
    EXPECT_EQ(Names(window), (Texts{"Widget"}));
    EXPECT_TRUE(window->IsDirty());
    EXPECT_FALSE(std::filesystem::exists(good)) << "deleted after the import";

    const int shown = sys.Dialog().Count();
    const std::string broken = WriteDx("sent/broken.dx", "+Nonsense\n");
    EXPECT_EQ(Exec("[Import(\"\x04" + broken + "\")]"), 1);
    EXPECT_EQ(sys.Dialog().Count(), shown + 1) << "the failure is shown";
    EXPECT_TRUE(std::filesystem::exists(broken)) << "a failed import keeps the file";
    EXPECT_EQ(Names(window), (Texts{"Widget"}));
}

TEST_F(ProjectCommandsTest, ImportParametersAsATable)
{
    TProjectWindow* window = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(window, nullptr);
    const std::string chosen = WriteDx("chosen.dx", kWidget);
    struct Case {
        const char* command;
        int result;
        int status;
        const char* diagnostic;
        bool asks;
    };
    const Case cases[] = {
        {"[Import(12)]", 0, ESP_BAD_COMMAND_PARAMETER, "Import", false},
        {"[AppWizard]", 0, ESP_BAD_COMMAND_PARAMETER, "AppWizard", false},
        {"[AppWizard(7)]", 0, ESP_BAD_COMMAND_PARAMETER, "AppWizard", false},
        {"[Import(\"\")]", 1, 0, "", true},
        {"[Import]", 1, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        frame->ClearError();
        fileAnswers.clear();
        fileAnswers.push_back(chosen);
        EXPECT_EQ(Exec(c.command), c.result);
        EXPECT_EQ(frame->Status(), c.status);
        if (c.status != 0) {
            EXPECT_STREQ(frame->DiagMsg(), c.diagnostic);
        }
        EXPECT_EQ(fileAnswers.empty(), c.asks) << "the user is asked for the file";
    }
    EXPECT_EQ(Names(window), (Texts{"Widget"}));
    EXPECT_TRUE(std::filesystem::exists(chosen)) << "a chosen file is never deleted";
    frame->ClearError();
}

TEST_F(ProjectCommandsTest, ImportWithNoProjectWindowFillsANewUntitledProject)
{
    ASSERT_EQ(Active(), nullptr);
    EXPECT_EQ(Exec("[Import(\"" + WriteDx("w.dx", kWidget) + "\")]"), 1);
    TProjectWindow* window = Active();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Match(nullptr)) << "untitled";
    EXPECT_EQ(Names(window), (Texts{"Widget"}));
    EXPECT_TRUE(window->IsDirty());
}

TEST_F(ProjectCommandsTest, AppWizardImportsIntoTheProjectBesideTheFileAlthoughAnotherWasActive)
{
    TProjectWindow* before = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(before, nullptr);
    WriteDx("Gen/Widgets.dx", kWidget);
    std::filesystem::current_path(sys.At(""));
    EXPECT_EQ(Exec("[AppWizard(\"Gen/Widgets.dx\")]"), 1);
    const std::filesystem::path current = std::filesystem::current_path();
    TProjectWindow* target = frame->FindProjectWindow(sys.At("Gen/Widgets.zpj").c_str());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Active(), target);
    EXPECT_EQ(Names(target), (Texts{"Widget"}));
    EXPECT_TRUE(Names(before).empty());
    EXPECT_EQ(current, std::filesystem::canonical(sys.At("Gen"))) << "Gen is made current";
    EXPECT_TRUE(std::filesystem::exists(sys.At("Gen/Widgets.dx"))) << "no delete mark, the file stays";
}

TEST_F(ProjectCommandsTest, TheDeleteMarkIsStrippedOnlyWhenItLeads)
{
    const struct {
        const char* sent;
        int marked;
        const char* path;
    } cases[] = {{"\x04/a.dx", 1, "/a.dx"}, {"/a.dx", 0, "/a.dx"}, {"/a\x04.dx", 0, "/a\x04.dx"}, {"", 0, ""}};
    for (const auto& c : cases) {
        String parameter(c.sent);
        EXPECT_EQ(TFoundryFrame::StripDeleteMark(parameter), c.marked);
        EXPECT_STREQ(parameter.c_str(), c.path);
    }
}

// The toolbox pasted the path between the quotes of the command string, so
// the rest of a path holding a quote ran as further commands.
TEST_F(ProjectCommandsTest, TheToolboxSendsNoPathHoldingAQuote)
{
    TRecordingToolbox* toolbox = app.Toolbox();
    TProjectWindow* window = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(window, nullptr);
    toolbox->calls.clear();
    const char* hostile = "/tmp/x\")][Quit][Import(\"y.dx";
    EXPECT_EQ(toolbox->Import(hostile, 0, 1), 0);
    EXPECT_EQ(toolbox->Status(), ESP_BAD_COMMAND_PARAMETER);
    EXPECT_STREQ(toolbox->DiagMsg(), hostile);
    EXPECT_TRUE(toolbox->calls.empty()) << "nothing is sent";
    toolbox->ClearError();
    EXPECT_TRUE(Names(window).empty());
    EXPECT_NE(frame->FindProjectWindow(sys.At("p.zpj").c_str()), nullptr);

    EXPECT_EQ(toolbox->Import("/tmp/ok.dx", 1, 1), 1);
    EXPECT_EQ(toolbox->calls, (Texts{"send 1 [AppWizard(\"\x04/tmp/ok.dx\")]"}));
}

}  // namespace
