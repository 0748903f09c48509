// The documentation tool's outside programs: the help compiler's argument
// vector and working folder, a previous help file that cannot be deleted, the
// printed target's word processor, and a run with the installed defaults,
// which name no help compiler.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/rtfengine.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "support/codegen/generator_fixture.h"
#include "support/docgen/help_tools.h"
#include "support/model/class_builder.h"
#include "support/platform/file_text.h"

namespace {

// Gives an empty string if getcwd fails, for instance when the path does not fit the buffer.
std::string CurrentDir()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// SetUp stores one small class and points the options at an existing folder and a recording
// compiler. Each test adjusts the options, calls Run, and checks the status, the diagnostic, the
// files written and the programs started.
class RtfHelpBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        TClassBuilder shape(1, "geo::TShape");
        shape.Function("Area", "double").Public();
        ASSERT_TRUE(shape.Store(gen.Db())) << gen.Db().Status();
        list.Add("+geo::TShape@1");
        // Made by hand because createOutputDir is No below, so the tool is not asked to create it.
        ASSERT_EQ(::mkdir(gen.At("help out").c_str(), 0700), 0);
        options.outputName = Output("").c_str();
        options.overwriteExisting = Yes;
        options.createOutputDir = No;
        options.helpCompiler = ("\"" + compiler.Program() + "\" %s").c_str();
    }

    // The output files, in a folder with a blank in its name.
    std::string Output(const char* extension) const { return gen.At(std::string("help out/shape doc") + extension); }
    bool Exists(const char* extension) const { return TPathname(Output(extension).c_str()).Exists() != 0; }

    int Run()
    {
        TRTFEngine engine(&gen.Db(), &options, nullptr, 0);
        const int result = engine.Run(&list);
        status = engine.Status();
        // DiagMsg may be null, and a std::string must not be built from a null pointer. The text
        // is copied because the engine ends with this call.
        diagnostic = engine.DiagMsg() != nullptr ? engine.DiagMsg() : "";
        return result;
    }

    // Must stay declared before `compiler`, which is built from gen.Work().
    TGeneratorFixture gen{"zrvn-help"};
    TRecordingCompiler compiler{gen.Work()};
    TRTFOptions options;
    TClassRefList list;
    int status = 0;
    std::string diagnostic;
};

// Placeholders are needed because the real paths lie in a working folder known only at run time.
struct CommandCase {
    const char* option;             // "<compiler>" stands for the program's quoted path
    std::vector<std::string> args;  // "<hpj>" stands for the help project's path
};

TEST_F(RtfHelpBuildTest, CompilerGetsTheOptionsWordsInTheProjectsFolder)
{
    // The cases fix the rules for the option: without %s the project's path is added as the last
    // word, each %s is replaced even inside a word, and other sequences such as %d pass through
    // unchanged.
    const CommandCase cases[] = {
        {"<compiler> %s", {"<hpj>"}},
        {"<compiler> -x", {"-x", "<hpj>"}},
        {"<compiler> /project=%s %d %n", {"/project=<hpj>", "%d", "%n"}},
        {"<compiler> %s %s.copy", {"<hpj>", "<hpj>.copy"}},
    };
    const std::string cwd = CurrentDir();
    for (const CommandCase& c : cases) {
        std::string option = c.option;
        // 10 is the length of "<compiler>".
        option.replace(option.find("<compiler>"), 10, "\"" + compiler.Program() + "\"");
        options.helpCompiler = option.c_str();
        const int runsBefore = compiler.Runs();
        ASSERT_EQ(Run(), 1) << option << ": " << status << " " << diagnostic;
        ASSERT_EQ(compiler.Runs(), runsBefore + 1) << option;
        std::vector<std::string> expected;
        for (std::string arg : c.args) {
            // 5 is the length of "<hpj>", which occurs at most once in a word: "/project=<hpj>"
            // becomes "/project=" followed by the full path. That path contains a blank and must
            // still arrive as a single argument.
            if (arg.find("<hpj>") != std::string::npos)
                arg.replace(arg.find("<hpj>"), 5, Output(".hpj"));
            expected.push_back(arg);
        }
        EXPECT_EQ(compiler.Args(), expected) << option;
        EXPECT_EQ(compiler.WorkDir(), gen.At("help out")) << option;
        // The compiler works in the project's folder, but the calling process must keep its own
        // current folder.
        EXPECT_EQ(CurrentDir(), cwd) << option;
    }
}

TEST_F(RtfHelpBuildTest, CompiledHelpFileIsShownByTheViewer)
{
    TRecordingViewer viewer(gen.System());
    options.invokeWinHelp = 1;
    ASSERT_EQ(Run(), 1) << status << " " << diagnostic;
    EXPECT_EQ(ReadText(Output(".hlp")), "help file of " + Output("") + "\n");
    EXPECT_NE(compiler.Project().find("TITLE=geo::TShape\n"), std::string::npos) << compiler.Project();
    ASSERT_EQ(viewer.Calls().size(), 1u);
    EXPECT_EQ(viewer.Calls()[0].file, Output(".hlp"));
    EXPECT_EQ(viewer.Calls()[0].command, TWinHelp::HELP_CONTENTS);
}

TEST_F(RtfHelpBuildTest, UndeletablePreviousHelpFileFailsBeforeTheCompilerRuns)
{
    // A non-empty folder under the help file's name resists deletion even
    // for root.
    ASSERT_EQ(::mkdir(Output(".hlp").c_str(), 0700), 0);
    WriteText(Output(".hlp/held"), "held\n");
    TRecordingViewer viewer(gen.System());
    options.invokeWinHelp = 1;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_CANT_DELETE_FILE);
    EXPECT_EQ(diagnostic, Output(".hlp"));
    EXPECT_EQ(compiler.Runs(), 0);
    EXPECT_TRUE(viewer.Calls().empty());
    // The document and the project are written before the old help file is deleted, so both remain
    // after this failure.
    EXPECT_TRUE(Exists(".rtf"));
    EXPECT_TRUE(Exists(".hpj"));
}

TEST_F(RtfHelpBuildTest, MissingCompilerProgramFailsTheRun)
{
    options.helpCompiler = gen.At("no such compiler %s").c_str();
    // The failure comes only when the program is started, after the document and the project have
    // been written.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_CANT_EXECUTE_CHILD);
    EXPECT_TRUE(Exists(".rtf"));
    EXPECT_TRUE(Exists(".hpj"));
    EXPECT_FALSE(Exists(".hlp"));
}

TEST_F(RtfHelpBuildTest, PrintedTargetStartsTheWordProcessorWithoutWaiting)
{
    TRecordingWordProcessor wordProcessor(gen.Work(), true);
    TRecordingViewer viewer(gen.System());
    options.onlineTarget = 0;
    // The help options are all switched on to show that the printed target overrides them: no
    // project, compiler run or viewer call may follow.
    options.genHelpProject = options.compileHelp = options.invokeWinHelp = 1;
    options.invokeWordProcessor = 1;
    options.wordProcessor = ("\"" + wordProcessor.Program() + "\" --view").c_str();
    // The word processor stays held at its gate until after the run returned:
    // a run that waited for it would never return.
    ASSERT_EQ(Run(), 1) << status << " " << diagnostic;
    // The option's own words come first and the document's path is added at the end.
    EXPECT_EQ(wordProcessor.NextArgs(), (std::vector<std::string>{"--view", Output(".doc")}));
    // Opens the gate only now, after Run has returned and the arguments have been checked, so the
    // program can finish.
    wordProcessor.Release();
    EXPECT_TRUE(Exists(".doc"));
    EXPECT_FALSE(Exists(".hpj"));
    EXPECT_FALSE(Exists(".rtf"));
    EXPECT_EQ(compiler.Runs(), 0);
    EXPECT_TRUE(viewer.Calls().empty());
}

TEST_F(RtfHelpBuildTest, InstalledDefaultsWriteTheProjectAndSayNoHelpFileWasMade)
{
    TProfile* profile = gen.System().GetUserProfile(1);
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(options.Load(profile));
    ASSERT_FALSE(options.HasHelpCompiler()) << options.helpCompiler;
    EXPECT_STREQ(options.wordProcessor, "soffice");
    // Load replaced the option values of SetUp, so the output name and the overwrite flag are set
    // again for this test.
    options.outputName = Output("").c_str();
    options.overwriteExisting = Yes;
    options.invokeWinHelp = 1;
    TRecordingViewer viewer(gen.System());
    // A missing help compiler does not fail the run. The result is 1, and an information message
    // carries the path of the project that was written instead.
    ASSERT_EQ(Run(), 1) << status << " " << diagnostic;
    EXPECT_TRUE(Exists(".rtf"));
    EXPECT_TRUE(Exists(".hpj"));
    EXPECT_FALSE(Exists(".hlp"));
    // The viewer was asked for through invokeWinHelp, but without a help file there is nothing to
    // show.
    EXPECT_TRUE(viewer.Calls().empty());
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().kind, TScriptedDialog::Info);
    EXPECT_EQ(gen.Dialog().Last().status, ESP_NO_HELP_COMPILER);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, Output(".hpj"));
}

}  // namespace
