// Edit Class hands the project to the class composer: a stand-in for the
// composer, started as a real process on application id 0, receives exactly
// the command string that makes the project its active one.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "foundry/foundry_fixture.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace {

class ComposerHandOffTest : public FoundryTest {
protected:
    void SetUp() override
    {
        FoundryTest::SetUp();
        ASSERT_EQ(::mkdir(sys.At("run").c_str(), 0700), 0);
        runtime.Set(sys.At("run"));
    }
    bool ReadUntil(const std::string& wanted)
    {
        std::string line;
        while (standIn.ReadLine(line, kLineLimitMs)) {
            seen.push_back(line);
            if (line == wanted)
                return true;
        }
        return false;
    }

    // A bound for a hung program only, far beyond what a step takes.
    static constexpr int kLineLimitMs = 120000;
    TEnvOverride runtime{"XDG_RUNTIME_DIR"};
    TProgramRun standIn;
    std::vector<std::string> seen;
};

TEST_F(ComposerHandOffTest, TheComposerReceivesTheActiveProjectAfterEditClass)
{
    ASSERT_TRUE(standIn.StartInteractive(ZRVN_TEST_BIN_DIR "/foundry_composerstandin", {}));
    ASSERT_TRUE(ReadUntil("ready"));
    std::string path = sys.At("p.zpj");
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    window->AddClass("@77");
    sys.System().SetProjectProfile(&window->GetProjectFile().Profile());
    window->GetList().SelectItem(0, 1);
    app.Toolbox()->sendForReal = true;
    window->EditSelectedClasses();
    EXPECT_EQ(app.Toolbox()->calls, (std::vector<std::string>{"edit 77 0"}));
    std::string expected = "received [SetActiveProject(\"" + path + "\")]";
    EXPECT_TRUE(ReadUntil(expected)) << (seen.empty() ? "" : seen.back());
    EXPECT_EQ(app.SendAppDdeCommand(ZRVNAPP_COMPOSER, "[Quit]"), 1);
    EXPECT_TRUE(ReadUntil("received [Quit]"));
    EXPECT_EQ(standIn.Wait().exitCode, 0);
}

}  // namespace
