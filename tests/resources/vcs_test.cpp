// The version-control library through its kernel wrapper: the command lines
// it has zrvnvss run (seen by a recording tool in place of zrvnss), the return
// code, a tool's question answered by an input at its end, a missing utility,
// and a real round through zrvnvss and zrvnss into a scratch Git archive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "support/kernel/scratch_archive.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

const std::string kLibrary = std::string(ZRVN_SYSTEM_DIR) + "/libzrvnvcs.so";

// Puts its standard input back when destroyed.
class TStdinOverride {
public:
    explicit TStdinOverride(int fd) : saved(::dup(0)) { ::dup2(fd, 0); }
    ~TStdinOverride()
    {
        ::dup2(saved, 0);
        ::close(saved);
    }
    TStdinOverride(const TStdinOverride&) = delete;
    TStdinOverride& operator=(const TStdinOverride&) = delete;

private:
    int saved;
};

// zrvnvss runs a recording tool (ZRVNVSS_EXE) in place of zrvnss: each run
// appends "<folder>|<arguments joined by |>|<input>" to a log, where <input>
// is "eof" when its standard input ended at once.
class VcsLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_EQ(vcs.Error(), 0) << vcs.Status();
        WriteText(tool,
            "#!/bin/sh\n"
            "{ printf '%s' \"$(pwd)\"; for a in \"$@\"; do printf '|%s' \"$a\"; done\n"
            "  if read -r line; then printf '|read %s\\n' \"$line\"; else printf '|eof\\n'; fi; } >> \"$VCSTEST_LOG\"\n"
            "exit \"${VCSTEST_EXIT:-0}\"\n");
        fs::permissions(tool, fs::perms::owner_all);
        fs::create_directories(work);
    }

    std::vector<std::string> Log() { return TextLines(ReadText(log)); }
    std::string LastCall()
    {
        std::vector<std::string> lines = Log();
        return lines.empty() ? "" : lines.back();
    }

    TScratchDir scratch{"zrvn-vcs"};
    const std::string tool = scratch.At("tool.sh");
    const std::string log = scratch.At("calls.log");
    const std::string work = scratch.At("work folder");
    const std::string file = work + "/_001a.dx";
    TEnvOverride exe{"ZRVNVSS_EXE", tool};
    TEnvOverride logVar{"VCSTEST_LOG", log};
    TEnvOverride exitVar{"VCSTEST_EXIT", nullptr};
    TEnvOverride debug{"ZRVNVSS_DEBUG", nullptr};
    TEnvOverride user{"ZRVNVCS_USER", "ann"};
    TEnvOverride alias{"ZRVNVCS_DBALIAS", "team db"};
    TVCSSubSystem vcs{kLibrary.c_str(), SUBSYSTEM_NAME_VCS};
};

TEST_F(VcsLibraryTest, CommandLinesByEntryAndFlags)
{
    enum Entry { CheckIn, CheckOut, Maintenance };
    struct Case {
        Entry entry;
        unsigned short flags;
        const char* text;
        std::string expected;  // the tool's last run, after the folder
    };
    const std::vector<Case> cases = {
        {CheckIn, 1, nullptr, "|add|" + file + "|-C-|-Yann|eof"},
        {CheckIn, 1 | 2, "first cut", "|add|" + file + "|-C\"first cut\"|-Yann|eof"},
        {CheckIn, 2, "", "|checkin|" + file + "|-C\"\"|-Yann|eof"},
        {CheckIn, 4, "/notes/why.txt", "|checkin|" + file + "|-C@/notes/why.txt|-Yann|eof"},
        {CheckIn, 8, nullptr, "|checkin|" + file + "|-Yann|eof"},
        {CheckIn, 0, nullptr, "|checkin|" + file + "|-C-|-Yann|eof"},
        {CheckOut, 0, nullptr, "|get|" + file + "|-Yann|eof"},
        {CheckOut, 2, "3", "|get|" + file + "|-V3|-Yann|eof"},
        {CheckOut, 4, "release 1", "|get|" + file + "|-VLrelease 1|-Yann|eof"},
        {CheckOut, 8, "L2", "|get|" + file + "|-VL2|-Yann|eof"},
        {Maintenance, 4, nullptr, "|destroy|" + file + "|-Yann|eof"},
    };
    // Typed input waits on the test's own standard input: the tool must not
    // get it.
    int typed[2];
    ASSERT_EQ(::pipe(typed), 0);
    ASSERT_EQ(::write(typed[1], "typed\n", 6), 6);
    TStdinOverride input(typed[0]);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        WriteText(file, "+DXLevel:2\n");
        fs::remove(log);
        int ok = c.entry == CheckIn    ? vcs.CheckIn(nullptr, file.c_str(), c.text, c.flags, nullptr)
                 : c.entry == CheckOut ? vcs.CheckOut(nullptr, file.c_str(), c.text, c.flags, nullptr)
                                       : vcs.Maintenance(nullptr, file.c_str(), c.text, c.flags, nullptr);
        EXPECT_EQ(ok, 1) << vcs.Status();
        std::vector<std::string> runs = Log();
        ASSERT_FALSE(runs.empty());
        // Every command selects the alias's project first, in the file's folder.
        EXPECT_EQ(runs.front(), work + "|cp|\"$/Zorvane Databases/team db\"|-Yann|eof");
        EXPECT_EQ(runs.back(), work + c.expected);
    }
    ::close(typed[1]);
    ::close(typed[0]);
}

TEST_F(VcsLibraryTest, ReturnCodeOfTheToolBecomesTheStatus)
{
    WriteText(file, "+DXLevel:2\n");
    exitVar.Set("3");
    EXPECT_EQ(vcs.CheckIn(nullptr, file.c_str(), nullptr, 1, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_VCS_RETURN_CODE);
    EXPECT_STREQ(vcs.DiagMsg(), "3") << "a tool that says nothing leaves the code alone";
    vcs.ClearError();

    _VCSRESULT result{};
    result.size = sizeof result;
    EXPECT_EQ(vcs.CheckOut(nullptr, file.c_str(), nullptr, 0, &result), 0);
    EXPECT_EQ(result.returnCode, 3);
}

TEST_F(VcsLibraryTest, NoFileOrNoKnownMaintenanceIsRefused)
{
    EXPECT_EQ(vcs.CheckIn(nullptr, nullptr, nullptr, 1, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_SUBSYSTEM_DENIED);
    vcs.ClearError();
    EXPECT_EQ(vcs.CheckOut(nullptr, "", nullptr, 0, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_SUBSYSTEM_DENIED);
    vcs.ClearError();
    EXPECT_EQ(vcs.Maintenance(nullptr, file.c_str(), nullptr, 2, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_FALSE(fs::exists(log));
}

TEST(VcsLibraryAlone, WithoutTheUtilityTheEntryAnswersNo)
{
    // A copy of the library in a folder without zrvnvss, and nothing on PATH.
    TScratchDir scratch("zrvn-vcs");
    ASSERT_FALSE(scratch.Path().empty());
    fs::copy_file(kLibrary, scratch.At("libzrvnvcs.so"));
    TEnvOverride path("PATH", scratch.Path());
    TVCSSubSystem vcs(scratch.At("libzrvnvcs.so").c_str(), SUBSYSTEM_NAME_VCS);
    ASSERT_EQ(vcs.Error(), 0) << vcs.Status();
    WriteText(scratch.At("_0001.dx"), "+DXLevel:2\n");
    EXPECT_EQ(vcs.CheckIn(nullptr, scratch.At("_0001.dx").c_str(), nullptr, 1, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_STREQ(vcs.DiagMsg(), "VcsCheckIn");
}

// The real chain: the library runs zrvnvss, which runs zrvnss of the system
// directory over a scratch Git archive.
TEST(VcsLibraryOverZrvnss, CheckInTwiceCheckOutAnEarlierVersionAndDestroy)
{
    TScratchArchive archive("zrvn-vcs");
    ASSERT_TRUE(archive.Ready()) << "git is needed (scripts/setup.sh)";
    TEnvOverride exe("ZRVNVSS_EXE", nullptr);
    TEnvOverride debug("ZRVNVSS_DEBUG", nullptr);
    TEnvOverride user("ZRVNVCS_USER", "alice");
    TEnvOverride alias("ZRVNVCS_DBALIAS", "team db");
    TVCSSubSystem vcs(kLibrary.c_str(), SUBSYSTEM_NAME_VCS);
    ASSERT_EQ(vcs.Error(), 0) << vcs.Status();
    const std::string work = TScratchArchive::MakeFolder(archive.At("work"));
    const std::string file = work + "/_001a.dx";
    const std::string repo = archive.Repo("team db");

    WriteText(file, "v1\n");
    ASSERT_EQ(vcs.CheckIn(nullptr, file.c_str(), "first cut", 1 | 2, nullptr), 1) << vcs.Status();
    EXPECT_EQ(archive.Git({"log", "--format=%an|%s|%b"}, repo), "alice|Added _001a.dx|first cut\n\n");

    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    WriteText(file, "v2\n");
    ASSERT_EQ(vcs.CheckIn(nullptr, file.c_str(), nullptr, 0, nullptr), 1) << vcs.Status();
    EXPECT_EQ(archive.Git({"log", "-1", "--format=%an|%s|%b"}, repo), "alice|Checked in _001a.dx|\n");
    EXPECT_EQ(archive.Git({"show", "HEAD:_001a.dx"}, repo), "v2\n");
    EXPECT_FALSE(fs::exists(work + "/~ZrvnVSS.dx.tmp"));

    fs::remove(file);
    ASSERT_EQ(vcs.CheckOut(nullptr, file.c_str(), "1", 2, nullptr), 1) << vcs.Status();
    EXPECT_EQ(ReadText(file), "v1\n");

    // A first check-in of a file the archive has already is refused, and
    // the archive tool's own reason comes with the code.
    WriteText(file, "again\n");
    EXPECT_EQ(vcs.CheckIn(nullptr, file.c_str(), "twice", 1 | 2, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_VCS_RETURN_CODE);
    const std::string said = vcs.DiagMsg() != nullptr ? vcs.DiagMsg() : "";
    EXPECT_NE(said.find(": zrvnss: "), std::string::npos) << said;
    EXPECT_NE(said.find("already exists"), std::string::npos) << said;
    vcs.ClearError();

    fs::remove(file);
    ASSERT_EQ(vcs.Maintenance(nullptr, file.c_str(), nullptr, 4, nullptr), 1) << vcs.Status();
    EXPECT_EQ(archive.Git({"log", "-1", "--format=%an|%s"}, repo), "alice|Destroyed _001a.dx\n");
    EXPECT_EQ(archive.Git({"ls-files"}, repo), "");
}

}  // namespace
