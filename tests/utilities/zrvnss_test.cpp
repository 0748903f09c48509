// The SourceSafe-style archive tool against real Git repositories in a
// scratch archive: add, get, checkout, checkin, destroy and history, the
// checkout marks of two users (also racing), versions, local copies, the
// command line, and Git's isolation from the caller's environment. The last
// tests run the SourceSafe command utility over the tool.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/kernel/scratch_archive.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

const char kProject[] = "$/Zorvane Databases/main";

bool IsWritable(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
}


// A scratch archive (ZRVNSS_ROOT) and work folder (the current directory),
// with HOME in the scratch folder and a Git identity in the environment that
// the tool must not use.
class ZrvnssTest : public ::testing::Test, protected TScratchArchive {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_TRUE(cwd.Changed());
        ASSERT_TRUE(Ready()) << "git is needed (scripts/setup.sh)";
    }

    TProgramResult Ss(const std::vector<std::string>& args, const std::string& input = "")
    {
        TProgramResult result = RunProgram(SystemProgram("zrvnss"), args, input);
        EXPECT_FALSE(result.timedOut) << result.errors;
        return result;
    }
    // Runs the tool and expects `code`.
    void Expect(int code, const std::vector<std::string>& args, const std::string& input = "")
    {
        TProgramResult r = Ss(args, input);
        EXPECT_EQ(r.exitCode, code) << "zrvnss " << ::testing::PrintToString(args) << "\n" << r.errors;
    }
    // Selects the project for `user` and adds `file` with `content`.
    void AddFile(const std::string& file, const std::string& content, const std::string& user = "alice")
    {
        Expect(0, {"cp", kProject, "-Y" + user});
        WriteText(file, content);
        Expect(0, {"add", file, "-C-", "-Y" + user});
    }

    // Git's answer in a repository of the archive (the test's own run).
    std::string Git(const std::vector<std::string>& args, const std::string& repository = "") const
    {
        return TScratchArchive::Git(args, repository.empty() ? Repo() : repository);
    }
    std::string Repo(const std::string& alias = "main") const { return TScratchArchive::Repo(alias); }
    std::string Mark(const std::string& item) const { return Repo() + "/.git/zrvnss-marks/" + item; }

    const std::string work = MakeFolder(scratch.At("work"));
    TCwdOverride cwd{work};
};

TEST_F(ZrvnssTest, AddAndGetThroughAGitRepositoryAuthoredByTheUser)
{
    Expect(0, {"cp", "\"$/Zorvane Databases/main\"", "-Yalice"});
    WriteText("_001a.dx", "first\n");
    Expect(0, {"add", "_001a.dx", "-C\"the first one\"", "-Yalice"});

    EXPECT_EQ(Git({"log", "--format=%an|%ae|%cn|%ce|%s|%b"}), "alice||alice||Added _001a.dx|the first one\n\n");
    EXPECT_EQ(Git({"show", "HEAD:_001a.dx"}), "first\n");
    EXPECT_FALSE(IsWritable("_001a.dx"));  // not checked out: a read-only copy

    // get writes the newest version into another folder, read-only.
    WriteText("elsewhere/keep", "");
    Expect(0, {"get", "elsewhere/_001a.dx", "-Yalice"});
    EXPECT_EQ(ReadText("elsewhere/_001a.dx"), "first\n");
    EXPECT_FALSE(IsWritable("elsewhere/_001a.dx"));

    // A second add of the same name is refused; a missing file is not in the project.
    Expect(1, {"add", "_001a.dx", "-C-", "-Yalice"});
    Expect(1, {"get", "_0002.dx", "-Yalice"});
    EXPECT_EQ(Git({"rev-list", "--count", "HEAD"}), "1\n");
}

TEST_F(ZrvnssTest, CheckOutMarkKeepsOtherUsersOutUntilCheckIn)
{
    AddFile("_001a.dx", "v1\n");
    Expect(0, {"cp", kProject, "-Ybob"});
    for (const char* folder : {"a", "a2", "b"})
        MakeFolder(folder);

    Expect(0, {"checkout", "a/_001a.dx", "-Yalice"});
    EXPECT_EQ(ReadText("a/_001a.dx"), "v1\n");
    EXPECT_TRUE(IsWritable("a/_001a.dx"));
    EXPECT_EQ(ReadText(Mark("_001a.dx")), "alice\n");
    Expect(0, {"checkout", "a2/_001a.dx", "-Yalice"});  // the holder may fetch it again

    // Bob is refused while Alice holds the mark, and gets no copy.
    TProgramResult r = Ss({"checkout", "b/_001a.dx", "-Ybob"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("_001a.dx is checked out by alice"), std::string::npos) << r.errors;
    EXPECT_FALSE(fs::exists("b/_001a.dx"));
    WriteText("b/_001a.dx", "bob's\n");
    Expect(1, {"checkin", "b/_001a.dx", "-C-", "-Ybob"});
    Expect(1, {"destroy", "_001a.dx", "-Ybob"});

    // Alice's check-in is a commit of hers and releases the mark.
    WriteText("a/_001a.dx", "v2\n");
    Expect(0, {"checkin", "a/_001a.dx", "-C\"second\"", "-Yalice"});
    EXPECT_EQ(Git({"log", "-1", "--format=%an|%cn|%s|%b"}), "alice|alice|Checked in _001a.dx|second\n\n");
    EXPECT_EQ(Git({"show", "HEAD:_001a.dx"}), "v2\n");
    EXPECT_FALSE(fs::exists(Mark("_001a.dx")));
    EXPECT_FALSE(IsWritable("a/_001a.dx"));
    Expect(1, {"checkin", "a/_001a.dx", "-C-", "-Yalice"});  // no longer checked out

    // Now Bob may have it.
    fs::remove("b/_001a.dx");
    Expect(0, {"checkout", "b/_001a.dx", "-Ybob"});
    EXPECT_EQ(ReadText("b/_001a.dx"), "v2\n");

    // A check-in without changes makes no version but releases the mark.
    Expect(0, {"checkin", "b/_001a.dx", "-C-", "-Ybob"});
    EXPECT_EQ(Git({"rev-list", "--count", "HEAD"}), "2\n");
    EXPECT_FALSE(fs::exists(Mark("_001a.dx")));
}

TEST_F(ZrvnssTest, TwoUsersRacingForTheMarkNeverBothWin)
{
    AddFile("_001a.dx", "v1\n");
    Expect(0, {"cp", kProject, "-Ybob"});
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const std::string dir = "race" + std::to_string(round);
        fs::create_directories(dir + "/a");
        fs::create_directories(dir + "/b");
        TProgramRun alice, bob;
        ASSERT_TRUE(alice.Start(SystemProgram("zrvnss"), {"checkout", dir + "/a/_001a.dx", "-Yalice"}));
        ASSERT_TRUE(bob.Start(SystemProgram("zrvnss"), {"checkout", dir + "/b/_001a.dx", "-Ybob"}));
        const TProgramResult a = alice.Wait(), b = bob.Wait();
        ASSERT_FALSE(a.timedOut || b.timedOut);
        const std::string holder = ReadText(Mark("_001a.dx"));
        ASSERT_TRUE(holder == "alice\n" || holder == "bob\n") << holder;
        const bool aliceWon = holder == "alice\n";
        EXPECT_EQ((aliceWon ? a : b).exitCode, 0) << (aliceWon ? a : b).errors;
        EXPECT_EQ((aliceWon ? b : a).exitCode, 1);
        EXPECT_FALSE(fs::exists(dir + (aliceWon ? "/b" : "/a") + "/_001a.dx"));
        const std::string winner = aliceWon ? "alice" : "bob";
        Expect(0, {"checkin", dir + (aliceWon ? "/a" : "/b") + "/_001a.dx", "-C-", "-Y" + winner});
    }
}

TEST_F(ZrvnssTest, DestroyRemovesTheFileInACommitAndHistoryComesFromTheLog)
{
    AddFile("_001a.dx", "v1\n");
    Expect(0, {"checkout", "_001a.dx", "-Yalice"});
    WriteText("_001a.dx", "v2\n");
    Expect(0, {"checkin", "_001a.dx", "-C\"line one\nline two\"", "-Yalice"});

    Expect(0, {"destroy", "_001a.dx", "-Yalice"});
    EXPECT_EQ(Git({"log", "-1", "--format=%an|%s"}), "alice|Destroyed _001a.dx\n");
    EXPECT_EQ(Git({"ls-tree", "--name-only", "HEAD"}), "");
    EXPECT_EQ(ReadText("_001a.dx"), "v2\n");  // the local copy is the user's
    fs::remove("_001a.dx");
    Expect(1, {"get", "_001a.dx", "-Yalice"});
    Expect(1, {"destroy", "_001a.dx", "-Yalice"});

    TProgramResult r = Ss({"history", "_001a.dx", "-Yalice"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const std::string date = "Date: ";
    std::string text = r.output;
    // Dates vary; blank them out.
    for (std::string::size_type at = text.find(date); at != std::string::npos; at = text.find(date, at + 1))
        text.erase(at + date.size(), text.find('\n', at) - at - date.size());
    EXPECT_EQ(text, "History of $/Zorvane Databases/main/_001a.dx\n"
                    "\nVersion 3\nUser: alice\nDate: \nDestroyed _001a.dx\n"
                    "\nVersion 2\nUser: alice\nDate: \nChecked in _001a.dx\nComment: line one\nline two\n"
                    "\nVersion 1\nUser: alice\nDate: \nAdded _001a.dx\n");
    Expect(1, {"history", "_0002.dx", "-Yalice"});

    // The name may be added again after it was destroyed.
    WriteText("_001a.dx", "again\n");
    Expect(0, {"add", "_001a.dx", "-C-", "-Yalice"});
}

// Another member of a team may commit into the shared archive by Git
// itself: the history shows that commit's author, subject and comment with
// their control characters escaped, so that none reaches the terminal, and
// keeps the comment's lines.
TEST_F(ZrvnssTest, TheHistoryShowsNoControlCharacterOfAnotherMembersCommit)
{
    AddFile("_001a.dx", "v1\n");
    Git({"commit", "-q", "--amend", "--author=m\x1b[31mallory <m@example>", "-m",
        "Added \x1b[2J_001a.dx\n\nfirst\x07 line\nsecond line"});
    TProgramResult r = Ss({"history", "_001a.dx", "-Yalice"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output.find_first_of("\x1b\x07"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nUser: m\\x1b[31mallory\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nAdded \\x1b[2J_001a.dx\nComment: first\\x07 line\nsecond line\n"), std::string::npos)
        << r.output;
}

TEST_F(ZrvnssTest, GetFetchesNumberedAndLabelledVersions)
{
    AddFile("_001a.dx", "v1\n");
    for (const char* content : {"v2\n", "v3\n"}) {
        Expect(0, {"checkout", "_001a.dx", "-Yalice"});
        WriteText("_001a.dx", content);
        Expect(0, {"checkin", "_001a.dx", "-C-", "-Yalice"});
    }
    Git({"tag", "release", "HEAD~1"});

    struct Case {
        const char* option;
        int code;
        const char* content;
    } cases[] = {
        {"-V1", 0, "v1\n"},
        {"-V2", 0, "v2\n"},
        {"-V3", 0, "v3\n"},
        {"-V4", 1, ""},
        {"-VLrelease", 0, "v2\n"},
        {"-VLnone", 1, ""},
        {"-V0", 100, ""},
        {"-Vx", 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        fs::remove_all("v");
        WriteText("v/keep", "");
        Expect(c.code, {"get", "v/_001a.dx", c.option, "-Yalice"});
        EXPECT_EQ(ReadText("v/_001a.dx"), c.content);
    }
}

TEST_F(ZrvnssTest, LocalCopiesWithWorkOfTheirOwnAreNotOverwritten)
{
    AddFile("_001a.dx", "archived\n");
    // A read-only copy is replaced; a writable one may hold work and is kept.
    Expect(0, {"get", "_001a.dx", "-Yalice"});
    fs::permissions("_001a.dx", fs::perms::owner_write, fs::perm_options::add);
    WriteText("_001a.dx", "work\n");
    Expect(1, {"get", "_001a.dx", "-Yalice"});
    Expect(1, {"checkout", "_001a.dx", "-Yalice"});
    EXPECT_EQ(ReadText("_001a.dx"), "work\n");
    // The refused checkout took no mark.
    EXPECT_FALSE(fs::exists(Mark("_001a.dx")));
}

// A file's name reaches the archive exactly as given: quotes, blanks and
// backslashes are part of it, and the writable-copy check looks at the very
// file that get would write.
TEST_F(ZrvnssTest, FileNamesReachTheArchiveExactlyAsGiven)
{
    Expect(0, {"cp", kProject, "-Yalice"});
    const char* names[] = {"it's.dx", "\"quoted\".dx", " lead.dx", "trail.dx ", "back\\slash.dx", "-dash.dx"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A name beginning with '-' is given as a path.
        const std::string path = std::string("./") + name;
        WriteText(path, std::string(name) + "\n");
        Expect(0, {"add", path, "-C\"it's \"new\"\"", "-Yalice"});
        EXPECT_EQ(Git({"show", std::string("HEAD:") + name}), std::string(name) + "\n");
        EXPECT_EQ(Git({"log", "-1", "--format=%b"}), "it's \"new\"\n\n");

        // A writable copy under exactly that name holds work: get keeps it.
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
        WriteText(path, "unsaved\n");
        Expect(1, {"get", path, "-Yalice"});
        EXPECT_EQ(ReadText(path), "unsaved\n");
        fs::remove(path);
        Expect(0, {"get", path, "-Yalice"});
        EXPECT_EQ(ReadText(path), std::string(name) + "\n");
    }
    std::string listed;
    for (const char* name : names)
        listed += std::string(name) + '\0';
    std::string tree = Git({"ls-tree", "-z", "--name-only", "HEAD"});
    EXPECT_EQ(tree.size(), listed.size());
    for (const char* name : names)
        EXPECT_NE(tree.find(std::string(name) + '\0'), std::string::npos) << name;
    EXPECT_FALSE(fs::exists("back"));
    EXPECT_FALSE(fs::exists("lead.dx"));
    EXPECT_FALSE(fs::exists("trail.dx"));
}

TEST_F(ZrvnssTest, BadCommandLinesFailWithoutTouchingTheArchive)
{
    AddFile("_001a.dx", "v1\n");
    const std::string head = Git({"rev-parse", "HEAD"});
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "no command given"},
        {{"label", "_001a.dx", "-Yalice"}, "unknown command: label"},
        {{"get", "_001a.dx"}, "no user given"},
        {{"get", "_001a.dx", "-Y../x"}, "invalid user name: ../x"},
        {{"get", "_001a.dx", "-Yal/ice"}, "invalid user name"},
        {{"get", "_001a.dx", "-Yal<ice>"}, "invalid user name"},
        {{"get", "_001a.dx", "-Yalice,secret"}, "invalid user name"},
        {{"get", "_001a.dx", "-Q", "-Yalice"}, "invalid option: -Q"},
        {{"get", "_001a.dx", "-Cwhy", "-Yalice"}, "-C does not apply to get"},
        {{"destroy", "_001a.dx", "-V1", "-Yalice"}, "-V does not apply to destroy"},
        {{"checkin", "-Yalice"}, "checkin: no file given"},
        {{"history", "a", "b", "-Yalice"}, "history: one argument only"},
        {{"cp", "Zorvane Databases/main", "-Yalice"}, "invalid project"},
        {{"cp", "$/Zorvane Databases/../main", "-Yalice"}, "invalid project"},
        {{"cp", "$/Zorvane Databases/.git", "-Yalice"}, "invalid project"},
        {{"cp", "$/", "-Yalice"}, "invalid project"},
        {{"get", "sub/.git", "-Yalice"}, "invalid file name"},
        {{"get", "_001a.dx", "-Ycarol"}, "no current project for carol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TProgramResult r = Ss(c.args);
        EXPECT_EQ(r.exitCode, 100);
        EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
    }
    EXPECT_EQ(Git({"rev-parse", "HEAD"}), head);
    EXPECT_EQ(ReadText(scratch.At("archive/.zrvnss/users/alice")), std::string(kProject) + "\n");

    // Command words and option letters are not case-sensitive; files and
    // projects are.
    fs::remove("_001a.dx");
    Expect(0, {"GET", "_001a.dx", "-yalice"});
    Expect(1, {"get", "_001A.dx", "-Yalice"});
}

TEST_F(ZrvnssTest, CommentsComeFromTheOptionAFileOrTheInput)
{
    Expect(0, {"cp", kProject, "-Yalice"});
    WriteText("comment.txt", "from a file\n");
    struct Case {
        const char* file;
        std::vector<std::string> options;
        const char* input;
        const char* comment;
    } cases[] = {
        {"a.dx", {"-C@comment.txt"}, "", "from a file"},
        {"b.dx", {}, "typed\nnot this\n", "typed"},
        {"c.dx", {}, "", ""},  // the input at its end: no comment, no hang
        {"d.dx", {"-I-"}, "not read\n", ""},
        {"e.dx", {"-C-"}, "not read\n", ""},
        // Quotes make the value text: a quoted leading '@' or a quoted "-"
        // is the comment itself.
        {"g.dx", {"-C\"@comment.txt\""}, "not read\n", "@comment.txt"},
        {"h.dx", {"-C\"@bob: please review\""}, "", "@bob: please review"},
        {"i.dx", {"-C\"-\""}, "not read\n", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteText(c.file, "x\n");
        std::vector<std::string> args = {"add", c.file, "-Yalice"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Expect(0, args, c.input);
        EXPECT_EQ(Git({"log", "-1", "--format=%b"}), std::string(c.comment) + (*c.comment ? "\n\n" : "\n"));
    }
    Expect(100, {"add", "f.dx", "-C@missing.txt", "-Yalice"});
}

// A comment file that is not a readable regular file of bounded size without
// NUL bytes is refused with the tool's failure code and a message, at once:
// nothing is added.
TEST_F(ZrvnssTest, AHostileCommentFileIsRefused)
{
    Expect(0, {"cp", kProject, "-Yalice"});
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    MakeFolder(work + "/folder");
    WriteText("long.txt", std::string(64 * 1024 + 1, 'x'));
    WriteText("nul.txt", std::string("a\0b", 3));
    WriteText("f.dx", "x\n");
    for (const char* file : {"folder", "/dev/zero", "pipe", "long.txt", "nul.txt"}) {
        SCOPED_TRACE(file);
        TProgramResult r = Ss({"add", "f.dx", std::string("-C@") + file, "-Yalice"});
        EXPECT_EQ(r.exitCode, 100) << r.errors;
        EXPECT_NE(r.errors.find("zrvnss: "), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find("comment file"), std::string::npos) << r.errors;
    }
    // Nothing was added: the file can be added now.
    WriteText("ok.txt", std::string(64 * 1024, 'y'));
    Expect(0, {"add", "f.dx", "-C@ok.txt", "-Yalice"});
}

// The marks and current projects are written by other members of a team: a
// hostile one is read only up to its bound, and what the tool shows of it is
// one line of escapes, cut to a readable length.
TEST_F(ZrvnssTest, ArchiveFilesFromAnotherMemberAreBoundedAndShownEscaped)
{
    AddFile("_001a.dx", "v1\n");
    Expect(0, {"cp", kProject, "-Ybob"});
    MakeFolder(Repo() + "/.git/zrvnss-marks");
    MakeFolder("b");
    struct Case {
        std::string mark;
        std::string shown;  // what "checked out by" shows
    };
    const Case cases[] = {
        {"mallory\x1b[2J\nzrvnss: _001a.dx is not checked out\n",
            "mallory\\x1b[2J\\nzrvnss: _001a.dx is not checked out"},
        {"tab\there\\back \xc3\xa9t\xc3\xa9 \xc2\x9b"
         "2J \xff\n",
            "tab\\there\\\\back \xc3\xa9t\xc3\xa9 \\xc2\\x9b2J \\xff"},
        {std::string(70, 'w'), std::string(64, 'w') + "..."},
        {std::string(5000, 'x'), "?"},  // longer than any mark: still a mark, never read whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        WriteText(Mark("_001a.dx"), c.mark);
        TProgramResult r = Ss({"checkout", "b/_001a.dx", "-Ybob"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.errors, "zrvnss: _001a.dx is checked out by " + c.shown + "\n");
        EXPECT_FALSE(fs::exists("b/_001a.dx"));
    }
    fs::remove(Mark("_001a.dx"));

    // A current project with control characters, and one past the bound.
    const std::string users = At("archive/.zrvnss/users/bob");
    WriteText(users, "$/a\x07"
                     "b\r\n");
    TProgramResult r = Ss({"checkout", "b/_001a.dx", "-Ybob"});
    EXPECT_EQ(r.exitCode, 100);
    EXPECT_EQ(r.errors, "zrvnss: invalid current project: $/a\\x07b\n");
    WriteText(users, "$/" + std::string(8192, 'p') + "\n");
    r = Ss({"checkout", "b/_001a.dx", "-Ybob"});
    EXPECT_EQ(r.exitCode, 100);
    EXPECT_EQ(r.errors, "zrvnss: can't read the current project of bob: longer than 4096 bytes\n");
    // A long project that has no files is shown cut.
    WriteText(users, "$/" + std::string(100, 'p') + "\n");
    r = Ss({"checkout", "b/_001a.dx", "-Ybob"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors, "zrvnss: project $/" + std::string(62, 'p') + "... has no files\n");
    Expect(0, {"cp", kProject, "-Ybob"});
    Expect(0, {"checkout", "b/_001a.dx", "-Ybob"});
}

TEST_F(ZrvnssTest, ArgumentsReachGitWholeAndTheCallersGitSettingsDoNot)
{
    // A repository that GIT_DIR and GIT_WORK_TREE point at, and a global
    // configuration whose hooks would refuse every commit and whose signing
    // cannot work: none of them may touch the archive.
    const std::string other = MakeFolder(scratch.At("other"));
    Git({"init", "-q"}, other);
    TEnvOverride gitDir{"GIT_DIR", other + "/.git"}, workTree{"GIT_WORK_TREE", other};
    WriteText(scratch.At("home/hooks/pre-commit"), "#!/bin/sh\nexit 1\n");
    WriteText(scratch.At("home/hooks/commit-msg"), "#!/bin/sh\nexit 1\n");
    fs::permissions(scratch.At("home/hooks/pre-commit"), fs::perms::owner_all);
    fs::permissions(scratch.At("home/hooks/commit-msg"), fs::perms::owner_all);
    WriteText(scratch.At("home/.gitconfig"),
        "[core]\n\thooksPath = " + scratch.At("home/hooks") + "\n[commit]\n\tgpgsign = true\n");

    const std::string marker = work + "/x";
    const std::string odd = "a b;$(touch x)*.dx";
    Expect(0, {"cp", "$/Zorvane Databases/my alias", "-Yalice"});
    WriteText(odd, "odd\n");
    Expect(0, {"add", odd, "-C-", "-Yalice"});
    WriteText("*.dx", "star\n");
    Expect(0, {"add", "*.dx", "-C-", "-Yalice"});
    EXPECT_FALSE(fs::exists(marker));

    {
        TEnvOverride noDir{"GIT_DIR", nullptr}, noTree{"GIT_WORK_TREE", nullptr};
        const std::string repo = Repo("my alias");
        EXPECT_EQ(Git({"show", "HEAD~1:" + odd}, repo), "odd\n");
        EXPECT_EQ(Git({"show", "HEAD:*.dx"}, repo), "star\n");
        // The pattern-like name named only itself: "a b;..." is unchanged.
        EXPECT_EQ(Git({"log", "--format=%s", "--", ":(literal)" + odd}, repo), "Added " + odd + "\n");
        EXPECT_EQ(Git({"rev-list", "--all"}, other), "");
    }
}

// Two Unix users share one archive through a team's root: a group-writable
// folder of the team's group. The test runs the tool as two users of that
// group (setpriv drops root's rights in the child), with a umask that gives
// the group nothing: the tool itself makes what it creates the group's.
// The users run a copy of the tool in the scratch folder: the build folder
// may lie where they cannot pass (root's home, a private temporary folder).
class ZrvnssTeamTest : public ZrvnssTest {
protected:
    static constexpr gid_t kTeam = 60500;
    static constexpr uid_t kAlice = 60501;
    static constexpr uid_t kBob = 60502;

    // Copies the tool and what it loads (the kernel library, which makes its
    // own folder the system directory, the messages and the default INI
    // file) into a folder everyone may read; the folder of the copy.
    std::string CopyTool()
    {
        const std::string bin = MakeFolder(scratch.At("bin"));
        for (const char* name : {"zrvnss", "libzrvnsys.so", "liberrtexts.so", "zrvndefs.ini"}) {
            std::error_code error;
            fs::copy_file(SystemProgram(name), bin + "/" + name, error);
            EXPECT_FALSE(error) << name << ": " << error.message();
        }
        EXPECT_EQ(::chmod(bin.c_str(), 0755), 0);
        return bin;
    }
    // Runs the copy of the tool as `uid` of the team's group; its kernel
    // library is the copy beside it.
    TProgramResult As(uid_t uid, const std::vector<std::string>& args)
    {
        std::vector<std::string> full = {"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(kTeam),
            "--clear-groups", "--", tool + "/zrvnss"};
        full.insert(full.end(), args.begin(), args.end());
        TEnvOverride libraries{"LD_LIBRARY_PATH", tool.c_str()};
        TProgramResult r = RunProgram(kSetpriv, full);
        EXPECT_FALSE(r.timedOut) << r.errors;
        return r;
    }
    // A work folder of the user's own with one file in it.
    std::string OwnFile(uid_t uid, const std::string& folder, const std::string& content)
    {
        const std::string path = MakeFolder(scratch.At(folder)) + "/_001a.dx";
        WriteText(path, content);
        EXPECT_EQ(::chown(scratch.At(folder).c_str(), uid, kTeam), 0);
        EXPECT_EQ(::chown(path.c_str(), uid, kTeam), 0);
        return path;
    }
    std::string SharedGit(const std::vector<std::string>& args)
    {
        std::vector<std::string> full = {"-c", "safe.directory=*"};
        full.insert(full.end(), args.begin(), args.end());
        return Git(full);
    }

    static constexpr const char* kSetpriv = "/usr/bin/setpriv";
    std::string tool;
};

TEST_F(ZrvnssTeamTest, TwoUnixUsersCheckOutAndInThroughATeamsRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: it runs the tool as two Unix users (uids 60501 and 60502), which only root can";
    if (::access(kSetpriv, X_OK) != 0)
        GTEST_SKIP() << "needs " << kSetpriv << " (util-linux) to run the tool as another user";
    // Everyone may pass through the scratch folder; the team's root is the
    // group's alone.
    ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
    tool = CopyTool();
    const std::string team = MakeFolder(scratch.At("archive"));
    ASSERT_EQ(::chown(team.c_str(), 0, kTeam), 0);
    ASSERT_EQ(::chmod(team.c_str(), 02770), 0);
    const mode_t savedMask = ::umask(077);
    struct TRestoreMask {
        mode_t mask;
        ~TRestoreMask() { ::umask(mask); }
    } restoreMask{savedMask};

    const std::string alices = OwnFile(kAlice, "alice", "v1\n");
    TProgramResult r = As(kAlice, {"cp", kProject, "-Yalice"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    r = As(kAlice, {"add", alices, "-C-", "-Yalice"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    r = As(kAlice, {"checkout", alices, "-Yalice"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;

    // Bob sees Alice's mark and is refused for that reason.
    const std::string bobs = OwnFile(kBob, "bob", "");
    ASSERT_EQ(::unlink(bobs.c_str()), 0);
    r = As(kBob, {"cp", kProject, "-Ybob"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    r = As(kBob, {"checkout", bobs, "-Ybob"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("_001a.dx is checked out by alice"), std::string::npos) << r.errors;
    EXPECT_FALSE(fs::exists(bobs));

    // Alice checks in; then Bob may check out, change and check in.
    std::ofstream(alices, std::ios::trunc) << "v2\n";
    r = As(kAlice, {"checkin", alices, "-C-", "-Yalice"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    r = As(kBob, {"checkout", bobs, "-Ybob"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(ReadText(bobs), "v2\n");
    std::ofstream(bobs, std::ios::trunc) << "v3\n";
    r = As(kBob, {"checkin", bobs, "-C-", "-Ybob"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(SharedGit({"log", "--format=%an|%s"}),
        "bob|Checked in _001a.dx\nalice|Checked in _001a.dx\nalice|Added _001a.dx\n");
    EXPECT_EQ(SharedGit({"show", "HEAD:_001a.dx"}), "v3\n");
    // Git writes "group" as 1.
    EXPECT_EQ(SharedGit({"config", "core.sharedRepository"}), "1\n");
}


// The SourceSafe command utility over the tool, as the version-control
// library runs it: the project path with its blanks is one argument.
class ZrvnvssOverZrvnssTest : public ZrvnssTest {
protected:
    TProgramResult Vss(const std::vector<std::string>& args, const std::string& user)
    {
        TEnvOverride asUser{"ZRVNVCS_USER", user};
        TProgramResult r = RunProgram(SystemProgram("zrvnvss"), args);
        EXPECT_FALSE(r.timedOut);
        return r;
    }

    TEnvOverride exe{"ZRVNVSS_EXE", nullptr};  // the tool of the system directory
    TEnvOverride alias{"ZRVNVCS_DBALIAS", "team db"};
    TEnvOverride debug{"ZRVNVSS_DEBUG", nullptr};
};

TEST_F(ZrvnvssOverZrvnssTest, CheckInAndOutOfAnAliasWithBlanks)
{
    WriteText("_001a.dx", "v1\n");
    TProgramResult r = Vss({"add", "_001a.dx", "-C'first'"}, "alice");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string repo = Repo("team db");
    EXPECT_EQ(Git({"log", "--format=%an|%s|%b"}, repo), "alice|Added _001a.dx|first\n\n");

    fs::permissions("_001a.dx", fs::perms::owner_write, fs::perm_options::add);
    WriteText("_001a.dx", "v2\n");
    r = Vss({"checkin", "_001a.dx", "-C'second'"}, "alice");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Git({"show", "HEAD:_001a.dx"}, repo), "v2\n");
    EXPECT_EQ(Git({"log", "-1", "--format=%an|%s|%b"}, repo), "alice|Checked in _001a.dx|second\n\n");
    EXPECT_FALSE(fs::exists(repo + "/.git/zrvnss-marks/_001a.dx"));
    EXPECT_FALSE(fs::exists("~ZrvnVSS.dx.tmp"));

    fs::remove("_001a.dx");
    r = Vss({"checkout", "_001a.dx"}, "bob");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadText("_001a.dx"), "v2\n");

    fs::remove("_001a.dx");
    r = Vss({"destroy", "_001a.dx"}, "bob");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Git({"log", "-1", "--format=%an|%s"}, repo), "bob|Destroyed _001a.dx\n");
}

TEST_F(ZrvnvssOverZrvnssTest, RefusedCheckInKeepsTheNewContent)
{
    WriteText("_001a.dx", "v1\n");
    ASSERT_EQ(Vss({"add", "_001a.dx"}, "alice").exitCode, 0);
    // Bob holds the file; Alice's check-in is refused by the tool's checkout.
    Expect(0, {"cp", "$/Zorvane Databases/team db", "-Ybob"});
    Expect(0, {"checkout", MakeFolder("bob") + "/_001a.dx", "-Ybob"});

    fs::permissions("_001a.dx", fs::perms::owner_write, fs::perm_options::add);
    WriteText("_001a.dx", "alice's work\n");
    TProgramResult r = Vss({"checkin", "_001a.dx", "-C'mine'"}, "alice");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(ReadText("_001a.dx"), "alice's work\n");
    EXPECT_FALSE(fs::exists("~ZrvnVSS.dx.tmp"));
    EXPECT_EQ(Git({"show", "HEAD:_001a.dx"}, Repo("team db")), "v1\n");
}

// A comment typed by the user travels in single quotes, which the utility
// turns into double quotes: one that begins with '@' is text, whatever file
// it seems to name, while the comment-file form still reads its file.
TEST_F(ZrvnvssOverZrvnssTest, ACommentBeginningWithAnAtSignIsText)
{
    WriteText("notes.txt", "private notes\n");
    WriteText("_001a.dx", "v1\n");
    TProgramResult r = Vss({"add", "_001a.dx", "-C'@notes.txt'"}, "alice");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string repo = Repo("team db");
    EXPECT_EQ(Git({"log", "-1", "--format=%b"}, repo), "@notes.txt\n\n");

    fs::permissions("_001a.dx", fs::perms::owner_write, fs::perm_options::add);
    WriteText("_001a.dx", "v2\n");
    r = Vss({"checkin", "_001a.dx", "-C'@bob: please review'"}, "alice");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Git({"show", "HEAD:_001a.dx"}, repo), "v2\n");
    EXPECT_EQ(Git({"log", "-1", "--format=%b"}, repo), "@bob: please review\n\n");
    EXPECT_FALSE(fs::exists(repo + "/.git/zrvnss-marks/_001a.dx"));

    fs::permissions("_001a.dx", fs::perms::owner_write, fs::perm_options::add);
    WriteText("_001a.dx", "v3\n");
    r = Vss({"checkin", "_001a.dx", "-C@notes.txt"}, "alice");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Git({"log", "-1", "--format=%b"}, repo), "private notes\n\n");
}

TEST_F(ZrvnvssOverZrvnssTest, QuotesInNamesAndCommentsAreKept)
{
    WriteText("it's.dx", "v1\n");
    TProgramResult r = Vss({"add", "it's.dx", "-C'don't'"}, "alice");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string repo = Repo("team db");
    EXPECT_EQ(Git({"log", "--format=%s|%b"}, repo), "Added it's.dx|don't\n\n");

    WriteText("-x.dx", "v1\n");
    r = Vss({"add", "-x.dx", "-C-"}, "alice");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    fs::permissions("-x.dx", fs::perms::owner_write, fs::perm_options::add);
    WriteText("-x.dx", "v2\n");
    r = Vss({"checkin", "-x.dx", "-C'a \"b\" c'"}, "alice");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Git({"show", "HEAD:-x.dx"}, repo), "v2\n");
    EXPECT_EQ(Git({"log", "-1", "--format=%b"}, repo), "a \"b\" c\n\n");
}

}  // namespace
