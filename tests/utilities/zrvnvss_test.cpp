// The SourceSafe command utility, run as a child process against a stand-in
// tool (ZRVNVSS_EXE) that logs each command line it is given and answers the
// return code the test asks for: the commands it runs, the arguments it
// passes on, the debug output, the key waits, the errors and exit codes, and
// the check-in's temporary files (also of two check-ins at once).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

using TCall = std::vector<std::string>;

const char kBanner[] = "Zorvane/MS-Visual SourceSafe Integration Utility\n";
const char kTmpSuffix[] = "~ZrvnVSS.dx.tmp";

// The stand-in tool: one line per argument and "=" after each call in
// $FAKE_LOG; a checkout writes "archived" into the file when
// $FAKE_CHECKOUT_WRITES is set, or makes it a folder when
// $FAKE_CHECKOUT_FOLDER is set; a checkin copies the file it was given to
// $FAKE_CHECKIN_SAW; the return code of command c is $FAKE_RC_c (default 0).
// $FAKE_HOOK, when set, is a script run first with the same arguments.
const char kFakeTool[] = R"(#!/bin/sh
[ -n "$FAKE_HOOK" ] && . "$FAKE_HOOK"
for a in "$@"; do printf '%s\n' "$a"; done >> "$FAKE_LOG"
echo "=" >> "$FAKE_LOG"
case "$1" in
  checkout) [ -n "$FAKE_CHECKOUT_WRITES" ] && printf 'archived\n' > "$2"
            [ -n "$FAKE_CHECKOUT_FOLDER" ] && mkdir -p "$2/in" ;;
  checkin) cat "$2" > "$FAKE_CHECKIN_SAW" ;;
esac
eval "exit \${FAKE_RC_$1:-0}"
)";

class ZrvnvssTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_TRUE(cwd.Changed());
        std::ofstream(tool) << kFakeTool;
        ::chmod(tool.c_str(), 0755);
    }

    TProgramResult Run(const std::vector<std::string>& args, const std::string& input = "")
    {
        TProgramResult result = RunProgram(SystemProgram("zrvnvss"), args, input);
        EXPECT_FALSE(result.timedOut) << result.output;
        return result;
    }

    // The calls the tool received, in order.
    std::vector<TCall> Calls() const
    {
        std::vector<TCall> calls;
        std::ifstream in(scratch.At("calls.log"));
        TCall call;
        for (std::string line; std::getline(in, line);) {
            if (line == "=") {
                calls.push_back(call);
                call.clear();
            } else {
                call.push_back(line);
            }
        }
        return calls;
    }

    static TCall SelectProject(const std::string& alias, const std::string& user = "alice")
    {
        return {"cp", "\"$/Zorvane Databases/" + alias + "\"", "-Y" + user};
    }

    // The check-in temporaries left in the scratch folder.
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> found;
        const std::string suffix = kTmpSuffix;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                found.push_back(entry.path().string());
        }
        return found;
    }

    TScratchDir scratch{"zrvn-vss"};
    const std::string tool = scratch.At("fakess");
    TEnvOverride exe{"ZRVNVSS_EXE", tool};
    TEnvOverride alias{"ZRVNVCS_DBALIAS", "main"};
    TEnvOverride user{"ZRVNVCS_USER", "alice"};
    TEnvOverride debug{"ZRVNVSS_DEBUG", nullptr};
    TEnvOverride log{"FAKE_LOG", scratch.At("calls.log")};
    TEnvOverride saw{"FAKE_CHECKIN_SAW", scratch.At("checkin.saw")};
    TEnvOverride writes{"FAKE_CHECKOUT_WRITES", nullptr};
    TEnvOverride folder{"FAKE_CHECKOUT_FOLDER", nullptr};
    TEnvOverride cpCode{"FAKE_RC_cp", nullptr};
    TEnvOverride checkoutCode{"FAKE_RC_checkout", nullptr};
    TCwdOverride cwd{scratch.Path()};
};

TEST_F(ZrvnvssTest, EachCommandSelectsTheProjectThenRunsItsToolCommand)
{
    struct Case {
        const char* command;
        const char* toolCommand;
    } cases[] = {{"add", "add"}, {"checkout", "get"}, {"destroy", "destroy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        fs::remove(scratch.At("calls.log"));
        TProgramResult r = Run({c.command, "_001a.dx", "-C\"two words\""});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.output.rfind(kBanner, 0), 0u) << r.output;
        // A successful run at level 0 ends without waiting for a key.
        EXPECT_EQ(r.output.find("Hit any key"), std::string::npos) << r.output;
        EXPECT_EQ(Calls(),
            (std::vector<TCall>{SelectProject("main"), {c.toolCommand, "_001a.dx", "-C\"two words\"", "-Yalice"}}));
    }
}

// The tool takes off one pair of double quotes around an option's value: a
// user name in double quotes goes inside a second pair, so that the tool
// sees that name (which it refuses) and never the user inside the quotes.
TEST_F(ZrvnvssTest, AUserNameInDoubleQuotesReachesTheToolAsItIs)
{
    user.Set("\"alice\"");
    TProgramResult r = Run({"destroy", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Calls(),
        (std::vector<TCall>{SelectProject("main", "\"\"alice\"\""), {"destroy", "_001a.dx", "-Y\"\"alice\"\""}}));
}

TEST_F(ZrvnvssTest, FailedProjectSelectionIsTheResultExceptForCheckIn)
{
    cpCode.Set("3");
    for (const char* command : {"add", "checkout", "destroy"}) {
        SCOPED_TRACE(command);
        fs::remove(scratch.At("calls.log"));
        TProgramResult r = Run({command, "_001a.dx"});
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_NE(r.output.find("Hit any key to continue..."), std::string::npos);
        EXPECT_EQ(Calls(), (std::vector<TCall>{SelectProject("main")}));
    }

    fs::remove(scratch.At("calls.log"));
    std::ofstream(scratch.At("_001a.dx")) << "new\n";
    TProgramResult r = Run({"checkin", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Calls(), (std::vector<TCall>{SelectProject("main"), {"checkout", "_001a.dx", "-Yalice"},
                           {"checkin", "_001a.dx", "-Yalice"}}));
}

TEST_F(ZrvnvssTest, EnclosingSingleQuotesOfOptionsBecomeDoubleQuotesAndOnlyThirtyArgumentsPass)
{
    // The file keeps its quote; an option's enclosing quotes group its words
    // for the tool, the quotes inside its value stay.
    std::vector<std::string> args = {"add", "it's", "-C'a comment'", "-C'don't'"};
    for (int i = 4; i <= 35; ++i)
        args.push_back("f" + std::to_string(i));
    debug.Set("1");
    TProgramResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;

    TCall expected = {"add", "it's", "-C\"a comment\"", "-C\"don't\""};
    for (int i = 4; i <= 30; ++i)
        expected.push_back("f" + std::to_string(i));
    expected.push_back("-Yalice");
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[1], expected);

    // Level 1 echoes the arguments as changed, the program's name included.
    EXPECT_NE(r.output.find("\n\nCommand-line parameters:\n    argv[0] = " + SystemProgram("zrvnvss") +
                            "\n    argv[1] = add\n    argv[2] = it's\n    argv[3] = -C\"a comment\"\n"
                            "    argv[4] = -C\"don't\"\n"),
        std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("About to execute"), std::string::npos);
    EXPECT_EQ(r.output.find("Hit any key"), std::string::npos);
}

TEST_F(ZrvnvssTest, AFileNameBeginningWithADashReachesTheToolAsAFile)
{
    writes.Set("1");
    std::ofstream(scratch.At("-x.dx")) << "new\n";
    for (const char* command : {"add", "checkin", "checkout", "destroy"}) {
        SCOPED_TRACE(command);
        fs::remove(scratch.At("calls.log"));
        TProgramResult r = Run({command, "-x.dx", "-C'why'"});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const std::vector<TCall> calls = Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back()[1], "./-x.dx");
    }
    EXPECT_EQ(ReadText(scratch.At("checkin.saw")), "new\n");
    EXPECT_EQ(ReadText(scratch.At("-x.dx")), "new\n");
}

TEST_F(ZrvnvssTest, ErrorsOfTheUtilityEndWithCode99AfterAKey)
{
    struct Case {
        std::vector<std::string> args;
        const char* unsetVariable;
        const char* error;
    } cases[] = {
        {{}, nullptr, "Insufficient command line arguments!"},
        {{"add"}, nullptr, "Insufficient command line arguments!"},
        {{"Checkin", "_001a.dx"}, nullptr, "Unknown command"},  // command words are case-sensitive
        {{"get", "_001a.dx"}, nullptr, "Unknown command"},
        {{"add", "_001a.dx"}, "ZRVNVCS_DBALIAS", "ZRVNVCS_DBALIAS not set!"},
        {{"checkin", "_001a.dx"}, "ZRVNVCS_USER", "ZRVNVCS_USER not set!"},
    };
    std::ofstream(scratch.At("_001a.dx")) << "new\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        fs::remove(scratch.At("calls.log"));
        // The engine clears a variable by setting it empty: that is not set.
        TEnvOverride cleared(c.unsetVariable ? c.unsetVariable : "ZRVN_UNUSED", "");
        // A debug level of 3 does not turn these into 98: they end at once.
        debug.Set("3");
        TProgramResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 99);
        EXPECT_NE(r.output.find(std::string("Error: ") + c.error + "\nHit any key to continue...\n"), std::string::npos)
            << r.output;
        EXPECT_TRUE(Calls().empty());
    }
    // Nothing was renamed by the check-in that stopped.
    EXPECT_EQ(ReadText(scratch.At("_001a.dx")), "new\n");
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(ZrvnvssTest, DebugLevelTwoPrintsEachCommandLineAndWaitsBeforeRunningIt)
{
    debug.Set("2");
    TProgramRun run;
    ASSERT_TRUE(run.StartInteractive(SystemProgram("zrvnvss"), {"destroy", "_001a.dx"}));
    // The project selection waits for a key once its prompt is out: the tool
    // has not been run by then.
    std::string shown;
    for (std::string line; shown.find("Hit any key to continue...\n") == std::string::npos;) {
        ASSERT_TRUE(run.ReadLine(line)) << shown;
        shown += line + "\n";
    }
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(Calls().empty());
    // One key per wait: before each of the two commands and at the end.
    ASSERT_TRUE(run.Feed("abc"));
    TProgramResult r = run.Wait();
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Calls().size(), 2u);
    r.output = shown + r.output;
    const std::string second = "About to execute command:\n   av[0] = " + tool +
                               "\n   av[1] = destroy\n   av[2] = _001a.dx\n   av[3] = -Yalice\n"
                               "Hit any key to continue...\nReturn code = 0\nHit any key to continue...\n";
    EXPECT_NE(r.output.find("   av[2] = \"$/Zorvane Databases/main\"\n   av[3] = -Yalice\n"
                            "Hit any key to continue...\nReturn code = 0\n" +
                            second),
        std::string::npos)
        << r.output;
}

TEST_F(ZrvnvssTest, KeyWaitsEndAtTheEndOfTheInput)
{
    // With the input at its end every wait returns at once: level 3 waits
    // before each command and at the end, and ends with 98 though all went well.
    debug.Set("3");
    TProgramResult r = Run({"add", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 98);
    EXPECT_EQ(Calls().size(), 2u);

    // A tool's failure is the exit code, and the user is asked for a key.
    debug.Unset();
    checkoutCode.Set("7");
    std::ofstream(scratch.At("_001a.dx")) << "new\n";
    TProgramRun piped;
    ASSERT_TRUE(piped.StartPiped(SystemProgram("zrvnvss"), {"checkin", "_001a.dx"}));
    piped.CloseInput();
    r = piped.Wait();
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_NE(r.output.find("Hit any key to continue..."), std::string::npos);
}

TEST_F(ZrvnvssTest, CheckInPutsTheNewContentOverTheCheckedOutFile)
{
    writes.Set("1");
    std::ofstream(scratch.At("_001a.dx")) << "new content\n";
    TProgramResult r = Run({"checkin", "_001a.dx", "-C'why'"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Calls(), (std::vector<TCall>{SelectProject("main"), {"checkout", "_001a.dx", "-Yalice"},
                           {"checkin", "_001a.dx", "-C\"why\"", "-Yalice"}}));
    EXPECT_EQ(ReadText(scratch.At("checkin.saw")), "new content\n");
    EXPECT_EQ(ReadText(scratch.At("_001a.dx")), "new content\n");
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(ZrvnvssTest, FailedCheckOutOfACheckInKeepsTheNewContentUnderTheFilesName)
{
    // The tool writes the archived version and then fails.
    writes.Set("1");
    checkoutCode.Set("1");
    std::ofstream(scratch.At("_001a.dx")) << "new content\n";
    TProgramResult r = Run({"checkin", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Calls().size(), 2u);  // no checkin after the failed checkout
    EXPECT_EQ(ReadText(scratch.At("_001a.dx")), "new content\n");
    EXPECT_TRUE(Temporaries().empty());

    // So the next check-in, which finds no temporary, goes ahead.
    checkoutCode.Unset();
    r = Run({"checkin", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadText(scratch.At("checkin.saw")), "new content\n");
}

TEST_F(ZrvnvssTest, CheckInOfAMissingFileCannotRenameIt)
{
    TProgramResult r = Run({"checkin", "missing.dx"});
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_NE(r.output.find("Error: Can't rename file to "), std::string::npos) << r.output;
    // The error says which file and why, not only the temporary's name.
    EXPECT_NE(r.output.find(" (missing.dx: No such file or directory)\n"), std::string::npos) << r.output;
    EXPECT_EQ(Calls(), (std::vector<TCall>{SelectProject("main")}));
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(ZrvnvssTest, ATemporaryLeftOverIsKeptAndDoesNotStopACheckIn)
{
    const std::string leftOver = scratch.At(std::string("0000ffff") + kTmpSuffix);
    std::ofstream(leftOver) << "left over\n";
    std::ofstream(scratch.At(kTmpSuffix)) << "older\n";
    std::ofstream(scratch.At("_001a.dx")) << "new\n";
    TProgramResult r = Run({"checkin", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadText(scratch.At("checkin.saw")), "new\n");
    EXPECT_EQ(ReadText(leftOver), "left over\n");
    EXPECT_EQ(ReadText(scratch.At(kTmpSuffix)), "older\n");
    EXPECT_EQ(Temporaries().size(), 2u);
}

TEST_F(ZrvnvssTest, FailedRenameAfterTheCheckOutKeepsTheNewContentUnderTheTemporary)
{
    // The checkout leaves a folder under the file's name: the temporary
    // cannot replace it.
    folder.Set("1");
    std::ofstream(scratch.At("_001a.dx")) << "new content\n";
    TProgramResult r = Run({"checkin", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_EQ(Calls().size(), 2u);  // no checkin
    const std::vector<std::string> kept = Temporaries();
    ASSERT_EQ(kept.size(), 1u);
    // The error names the file that holds the content.
    EXPECT_NE(r.output.find("Error: Can't rename " + fs::path(kept[0]).filename().string() + "\n"), std::string::npos)
        << r.output;
    EXPECT_EQ(ReadText(kept[0]), "new content\n");

    // The next check-in leaves that only copy alone.
    folder.Unset();
    fs::remove_all(scratch.At("_001a.dx"));
    r = Run({"checkin", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_EQ(ReadText(kept[0]), "new content\n");
}

// Two users check in two files of one folder at once. The stand-in tool
// hands over between them through FIFOs so that both have looked for a
// temporary before either moves its file, and the second moves its file
// while the first waits in its checkout: each check-in must keep its own
// content.
TEST_F(ZrvnvssTest, TwoCheckInsInOneFolderAtOnceKeepBothContents)
{
    for (const char* fifo : {"alice-go", "bob-go", "alice-on"})
        ASSERT_EQ(::mkfifo(scratch.At(fifo).c_str(), 0600), 0);
    std::ofstream(scratch.At("hook")) << "last=$(eval echo \\${$#})\n"
                                         "case \"$1 $last\" in\n"
                                         "  'cp -Yalice') read go < alice-go ;;\n"
                                         "  'cp -Ybob') echo go > alice-go; read go < bob-go ;;\n"
                                         "  'checkout -Yalice') echo go > bob-go; read go < alice-on ;;\n"
                                         "  'checkout -Ybob') echo go > alice-on ;;\n"
                                         "  'checkin -Yalice') cat \"$2\" > alice.saw ;;\n"
                                         "  'checkin -Ybob') cat \"$2\" > bob.saw ;;\n"
                                         "esac\n";
    TEnvOverride hook{"FAKE_HOOK", scratch.At("hook")};
    writes.Set("1");
    std::ofstream(scratch.At("_001a.dx")) << "alice's work\n";
    std::ofstream(scratch.At("_002b.dx")) << "bob's work\n";

    TProgramRun alice, bob;
    ASSERT_TRUE(alice.Start(SystemProgram("zrvnvss"), {"checkin", "_001a.dx"}));
    user.Set("bob");
    ASSERT_TRUE(bob.Start(SystemProgram("zrvnvss"), {"checkin", "_002b.dx"}));
    const TProgramResult a = alice.Wait(), b = bob.Wait();
    ASSERT_FALSE(a.timedOut || b.timedOut);
    EXPECT_EQ(a.exitCode, 0) << a.output;
    EXPECT_EQ(b.exitCode, 0) << b.output;
    EXPECT_EQ(ReadText(scratch.At("alice.saw")), "alice's work\n");
    EXPECT_EQ(ReadText(scratch.At("bob.saw")), "bob's work\n");
    EXPECT_EQ(ReadText(scratch.At("_001a.dx")), "alice's work\n");
    EXPECT_EQ(ReadText(scratch.At("_002b.dx")), "bob's work\n");
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(ZrvnvssTest, AToolThatCannotRunIsAnErrorOfTheUtility)
{
    exe.Set(scratch.At("no-such-tool"));
    TProgramResult r = Run({"add", "_001a.dx"});
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_NE(r.output.find("Error: Can't execute " + scratch.At("no-such-tool")), std::string::npos) << r.output;
}

}  // namespace
