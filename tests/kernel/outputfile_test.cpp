/*
 * Checks an output file class that writes to a temporary file beside its target and puts it in the
 * target's place on Close(0) or destruction, while Close(1) throws the text away. Tests use the
 * order Open, write to the public stream out, Close, then compare return value, Status() and the
 * names and bytes left on disk. A null dialog suits cases without questions; others script the
 * answers. Further tests cover the column tracker that works on such a stream and a utility that
 * copies, renames, moves and deletes files. Fixture-based tests work inside a scratch folder.
 */
#include "kernel/outputfile.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/system.h"
#include "support/kernel/scripted_dialog.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

// A message dialog that answers warnings from a script and records what it
// was shown.
class ScriptedWarnings : public TESPDialog {
public:
    // The parameter hides the member of the same name, so the move takes from the by-value
    // parameter and fills the member.
    explicit ScriptedWarnings(std::vector<int> answers) : answers(std::move(answers)) {}

    int ErrorMsg(ESP&) override { return 0; }
    void InfoMsg(ESP&) override {}
    int InputString(const char*, String&, const char*) override { return 0; }
    // A nonzero answer also clears the error in the caller's status object. That is why the
    // accepted rows of the tables below expect a final status of 0, while a refusal leaves the
    // warning's code standing.
    int WarningMsg(ESP& status) override
    {
        // Code and text are recorded before the status may be cleared; after ClearError() the
        // warning could no longer be read from it reliably.
        shown.push_back(status.Status());
        diagnostics.push_back(status.DiagMsg() ? status.DiagMsg() : "");
        // A script that has run out answers 0, a refusal, so an unexpected extra question makes
        // Open fail instead of reading past the vector.
        int answer = next < answers.size() ? answers[next++] : 0;
        if (answer)
            status.ClearError();
        return answer;
    }

    std::vector<int> answers;
    // Index of the next unused answer; it stops at answers.size().
    std::size_t next = 0;
    std::vector<int> shown;
    std::vector<std::string> diagnostics;
};

using NameList = std::vector<std::string>;

class OutputFileTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body. With an empty dir, P() would yield
    // relative names and the tests would write into the current directory.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    std::string P(const std::string& name) const { return (dir / name).string(); }
    static void Write(const std::string& path, const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the text is in the file before the caller goes on. Existing content is truncated.
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with nonempty text
    // also proves that the file exists.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Gives the permission bits together with set-id and sticky bits, or 0 when stat fails.
    // Symbolic links are followed.
    static mode_t Mode(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    // Every name in the folder, to show that no temporary file is left.
    std::vector<std::string> Names() const { return scratch.Files(); }

    // Must stay declared before dir: members are initialised in declaration order, and dir takes
    // its value from scratch.
    TScratchDir scratch{"outputfile"};
    const fs::path dir = scratch.Path();
};

TEST_F(OutputFileTest, CommitReplacesTargetAndKeepsItsMode)
{
    std::string target = P("x.cpp");
    {
        TOutputFile out(target.c_str());
        ASSERT_EQ(out.Open(nullptr, No, No), 1);
        EXPECT_STREQ(out.GetTmpPath(), P("x._$$").c_str());
        // While it is being written the temporary file is open to its owner alone; the final mode
        // appears with the commit.
        EXPECT_EQ(Mode(P("x._$$")), 0600u);
        EXPECT_EQ(out.TimeStamp() % 2, 0);
        out.out << "int x;\n";
        EXPECT_EQ(out.Close(0), 1);
        // Read inside the block, so it is Close that commits here and not the destructor.
        EXPECT_EQ(Read(target), "int x;\n");
        EXPECT_EQ(Names(), NameList{"x.cpp"});
        // umask can only be read by setting it, hence the call with 0 and the immediate restore.
        // With a mask of 022 the expected mode of a new file is 0666 & ~022 = 0644.
        mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(Mode(target), 0666u & ~mask);
        TPathname t(target.c_str());
        EXPECT_EQ(t.ModTime(), out.TimeStamp());
    }
    // A replaced file keeps its mode; a reader that had the old file open
    // still reads the old text (the file was replaced, not rewritten).
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // This descriptor stays bound to the old file even after another file takes over its name. Had
    // Close rewritten the file in place, the read below would return the new text.
    int oldFd = open(target.c_str(), O_RDONLY);
    ASSERT_GE(oldFd, 0);
    TOutputFile out(target.c_str());
    ASSERT_EQ(out.Open(nullptr, No, Yes), 1);
    out.out << "int y;\n";
    EXPECT_EQ(Read(target), "int x;\n");  // untouched while open
    ASSERT_EQ(out.Close(0), 1);
    EXPECT_EQ(Read(target), "int y;\n");
    EXPECT_EQ(Mode(target), 0640u);
    char old[16] = {};
    // Seven is the length of "int x;\n". Reading one byte less than the array holds keeps the
    // final zero that the string comparison needs.
    EXPECT_EQ(read(oldFd, old, sizeof old - 1), 7);
    EXPECT_STREQ(old, "int x;\n");
    close(oldFd);
}

// Generated files are often reached through a link into a shared tree: the
// output replaces the file the link names and the link stays.
TEST_F(OutputFileTest, LinkedTargetIsWrittenThrough)
{
    ASSERT_TRUE(fs::create_directory(dir / "src"));
    Write(P("src/a.h"), "old\n");
    // The link text is relative and resolves against the folder holding the link, so it names the
    // file written above.
    fs::create_symlink("src/a.h", dir / "a.h");
    TOutputFile out(P("a.h").c_str());
    ASSERT_EQ(out.Open(nullptr, No, Yes), 1);
    // The temporary file stands beside the file that the link names, in src, and not beside the
    // link.
    EXPECT_STREQ(out.GetTmpPath(), P("src/a._$$").c_str());
    out.out << "new\n";
    ASSERT_EQ(out.Close(0), 1);
    EXPECT_TRUE(fs::is_symlink(dir / "a.h"));
    EXPECT_EQ(Read(P("src/a.h")), "new\n");
    // Names() lists the top level of the folder, so src appears but the file in it does not.
    EXPECT_EQ(Names(), (NameList{"a.h", "src"}));
}

TEST_F(OutputFileTest, TemporaryNameAndTimeStamp)
{
    // The target already has the extension normally used for the temporary file. Using it again
    // would make both names equal, so a second extension is taken.
    TOutputFile same(P("x._$$").c_str());
    ASSERT_EQ(same.Open(nullptr, No, No), 1);
    EXPECT_STREQ(same.GetTmpPath(), P("x.~$$").c_str());
    same.out << "data";
    ASSERT_EQ(same.Close(0), 1);
    EXPECT_EQ(Read(P("x._$$")), "data");
    EXPECT_EQ(Names(), NameList{"x._$$"});

    // Time stamps are kept even by rounding up: 1001 becomes 1002, while 1000 is already even and
    // stays. The setter still works after Close.
    same.TimeStamp(1001);
    EXPECT_EQ(same.TimeStamp(), 1002);
    same.TimeStamp(1000);
    EXPECT_EQ(same.TimeStamp(), 1000);
}

TEST_F(OutputFileTest, OverwriteNoPromptYes)
{
    // Each row gives the overwrite mode, the scripted answers and the expected outcome. No and Yes
    // decide without a question, so shown stays empty; Prompt asks once. The fourth row shows that
    // a code set through SetOverwriteWarning replaces the default one both in the question and in
    // the final status.
    struct {
        NYP overwrite;
        std::vector<int> answers;
        int warning;  // 0: SetOverwriteWarning not called
        int result;
        int status;
        std::vector<int> shown;
    } cases[] = {
        {No, {}, 0, 0, ESP_OUTPUT_EXISTS, {}},
        {Prompt, {0}, 0, 0, ESP_WILL_OVERWRITE_FILE, {ESP_WILL_OVERWRITE_FILE}},
        {Prompt, {1}, 0, 1, 0, {ESP_WILL_OVERWRITE_FILE}},
        {Prompt, {0}, ESP_WILL_OVERWRITE_MODIFIED, 0, ESP_WILL_OVERWRITE_MODIFIED, {ESP_WILL_OVERWRITE_MODIFIED}},
        {Yes, {}, 0, 1, 0, {}},
    };
    std::string target = P("t.h");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.overwrite));
        // Written anew for each row, because accepted rows replace the text.
        Write(target, "old text\n");
        ScriptedWarnings dialog(c.answers);
        TOutputFile out(target.c_str());
        if (c.warning)
            out.SetOverwriteWarning(c.warning);
        EXPECT_EQ(out.Open(&dialog, No, c.overwrite), c.result);
        EXPECT_EQ(out.Status(), c.status);
        EXPECT_EQ(dialog.shown, c.shown);
        for (const std::string& d : dialog.diagnostics)
            EXPECT_EQ(d, target);
        EXPECT_EQ(out.IsOpen(), c.result);
        if (c.result) {
            out.out << "new text\n";
            EXPECT_EQ(out.Close(0), 1);
            EXPECT_EQ(Read(target), "new text\n");
        } else {
            EXPECT_EQ(Read(target), "old text\n");
            // A refused Open leaves neither a changed target nor a temporary file.
            EXPECT_EQ(Names(), NameList{"t.h"});
        }
    }
}

TEST_F(OutputFileTest, MissingDirectoryNoPromptYes)
{
    struct {
        NYP create;
        std::vector<int> answers;
        int result;
        int status;
    } cases[] = {
        {No, {}, 0, ESP_NO_OUTPUT_DIRECTORY},
        {Prompt, {0}, 0, ESP_WILL_CREATE_DIRECTORY},
        {Prompt, {1}, 1, 0},
        {Yes, {}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.create));
        // None of the three levels exists at the start of a row, so an accepted Open has to create
        // a, a/b and a/b/c.
        std::string sub = P("a/b/c");
        ScriptedWarnings dialog(c.answers);
        TOutputFile out((sub + "/f.cpp").c_str());
        EXPECT_EQ(out.Open(&dialog, c.create, No), c.result);
        EXPECT_EQ(out.Status(), c.status);
        EXPECT_EQ(fs::is_directory(sub), c.result == 1);
        // The diagnostic names the missing directory, not the output file.
        if (c.status) {
            EXPECT_STREQ(out.DiagMsg(), sub.c_str());
        }
        // Closed before the tree is removed below; otherwise the destructor would have to commit
        // into a folder that is gone.
        if (c.result) {
            EXPECT_EQ(out.Close(0), 1);
        }
        // Each row must start without the tree. The error_code overload reports failures through
        // ec instead of throwing, and a missing path is no error for it.
        std::error_code ec;
        fs::remove_all(P("a"), ec);
    }
    // A directory that cannot be made.
    Write(P("file"), "x");
    // "file" is a regular file, so no directory can be made beneath it, whatever the user's rights
    // and even though creation is allowed with Yes.
    TOutputFile out(P("file/sub/f.cpp").c_str());
    EXPECT_EQ(out.Open(nullptr, Yes, No), 0);
    EXPECT_EQ(out.Status(), ESP_CANT_CREATE_DIRECTORY);
}

TEST_F(OutputFileTest, DiscardKeepsTheOldTarget)
{
    std::string target = P("d.cpp");
    // The explicit length, 3 + 1 + 5 + 2 = 11, keeps the text beyond the embedded zero byte. Zero,
    // CR and LF together would reveal a rewrite as text.
    std::string old("old\0bytes\r\n", 11);
    Write(target, old);
    TOutputFile out(target.c_str());
    ASSERT_EQ(out.Open(nullptr, No, Yes), 1);
    out.out << "replacement";
    // Discarding returns 0 as a failed commit does; the status tells them apart, as it stays
    // ESP_NO_ERROR here.
    EXPECT_EQ(out.Close(1), 0);
    EXPECT_EQ(out.Status(), ESP_NO_ERROR);
    EXPECT_EQ(Read(target), old);
    EXPECT_EQ(Names(), NameList{"d.cpp"});

    // Without an older file nothing is left at all.
    TOutputFile fresh(P("new.cpp").c_str());
    ASSERT_EQ(fresh.Open(nullptr, No, No), 1);
    fresh.out << "text";
    EXPECT_EQ(fresh.Close(1), 0);
    EXPECT_EQ(Names(), NameList{"d.cpp"});
}

TEST_F(OutputFileTest, WriteErrorKeepsTheOldTarget)
{
    std::string target = P("w.cpp");
    Write(target, "old\n");
    {
        // A stream in an error state.
        TOutputFile out(target.c_str());
        ASSERT_EQ(out.Open(nullptr, No, Yes), 1);
        out.out << "partial";
        // Setting the bit by hand stands for an earlier failed write. Close has to look at the
        // stream's state before it commits.
        out.out.setstate(std::ios::badbit);
        EXPECT_EQ(out.Close(0), 0);
        EXPECT_EQ(out.Status(), ESP_WRITE_ERROR);
        // The message names the target the user asked for, not the temporary file.
        EXPECT_STREQ(out.DiagMsg(), target.c_str());
        EXPECT_EQ(Read(target), "old\n");
        EXPECT_EQ(Names(), NameList{"w.cpp"});
    }
    {
        // A disk that refuses the data: the file-size limit makes write(2)
        // fail as a full disk would.
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets write return an error instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit goes down. The hard limit stays as saved, so the old value can be
        // restored without special rights.
        small.rlim_cur = 10000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        TOutputFile out(target.c_str());
        int opened = out.Open(nullptr, No, Yes);
        // 5000 lines of 11 bytes make 55000 bytes, well over the limit of 10000.
        for (int i = 0; i < 5000; ++i)
            out.out << "0123456789\n";
        // Results are kept in variables and checked after the limit and the signal handler are
        // restored. An ASSERT that failed in between would leave the test at once, with the whole
        // process still limited.
        int closed = out.Close(0);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        ASSERT_EQ(opened, 1);
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(out.Status(), ESP_WRITE_ERROR);
        EXPECT_EQ(Read(target), "old\n");
        EXPECT_EQ(Names(), NameList{"w.cpp"});
    }
}

TEST_F(OutputFileTest, DestructorCommits)
{
    std::string target = P("k.cpp");
    {
        TOutputFile out(target.c_str());
        ASSERT_EQ(out.Open(nullptr, No, No), 1);
        out.out << "kept\n";
    }
    // No Close was called: leaving the block commits the text.
    EXPECT_EQ(Read(target), "kept\n");
    EXPECT_EQ(Names(), NameList{"k.cpp"});
}

TEST_F(OutputFileTest, TemporaryNameInUseOrLeftBehind)
{
    std::string target = P("s.cpp");
    // Left behind by a program that ended: removed and written anew.
    Write(P("s._$$"), "stale");
    {
        TOutputFile out(target.c_str());
        // Overwriting is set to No, yet Open succeeds: the stale file has the temporary name, and
        // the target itself does not exist.
        ASSERT_EQ(out.Open(nullptr, No, No), 1);
        out.out << "fresh";
        ASSERT_EQ(out.Close(0), 1);
        EXPECT_EQ(Read(target), "fresh");
    }
    // A link planted under the temporary name is never followed.
    std::string victim = P("victim");
    Write(victim, "precious");
    ASSERT_EQ(symlink(victim.c_str(), P("s._$$").c_str()), 0);
    {
        TOutputFile out(target.c_str());
        // Needs Yes, since the block before created the target.
        ASSERT_EQ(out.Open(nullptr, No, Yes), 1);
        out.out << "second";
        ASSERT_EQ(out.Close(0), 1);
    }
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(Read(target), "second");
    EXPECT_FALSE(fs::is_symlink(P("s._$$")));

    // Held by another writer: the second one gives up with status
    // ESP_CANT_OPEN_OUTPUT.
    TOutputFile first(target.c_str());
    ASSERT_EQ(first.Open(nullptr, No, Yes), 1);
    first.out << "first";
    TOutputFile second(target.c_str());
    // Both objects derive the same temporary name from the same target. Unlike the stale file
    // above, this one belongs to a writer that is still open, so it is not removed.
    EXPECT_EQ(second.Open(nullptr, No, Yes), 0);
    EXPECT_EQ(second.Status(), ESP_CANT_OPEN_OUTPUT);
    // The failed attempt has not disturbed the first writer's temporary file.
    EXPECT_EQ(first.Close(0), 1);
    EXPECT_EQ(Read(target), "first");
}

TEST_F(OutputFileTest, OpenAgainKeepsTheStream)
{
    TOutputFile out(P("o.cpp").c_str());
    ASSERT_EQ(out.Open(nullptr, No, No), 1);
    out.out << "one ";
    // A second Open on an open object reports success without starting over, so the text continues
    // after "one ".
    ASSERT_EQ(out.Open(nullptr, No, Yes), 1);
    out.out << "two";
    ASSERT_EQ(out.Close(0), 1);
    EXPECT_EQ(Read(P("o.cpp")), "one two");
    EXPECT_EQ(out.Close(0), 1);  // not open: nothing happens
}

// ---- TStreamTabber

TEST(StreamTabberTest, TabToCol)
{
    // A width of 0 counts as 8. Row four, with width 4: from column 1, tabs reach 4 and 8, then
    // two spaces reach 10. Row six: tabs reach 8 and 16, then one space reaches 17. At or beyond
    // the wanted column nothing is written and the result is 0, unless force asks for a single
    // space.
    struct {
        int width;
        int useTabs;
        int startCol;
        int col;
        int force;
        int result;
        const char* written;
    } cases[] = {
        {4, 0, 10, 8, 0, 0, ""},
        {4, 0, 10, 8, 1, 1, " "},
        {4, 1, 10, 10, 1, 1, " "},
        {4, 1, 1, 10, 0, 1, "\t\t  "},
        {4, 1, 3, 4, 0, 1, "\t"},
        {0, 1, 1, 17, 0, 1, "\t\t "},
        {0, 0, 1, 5, 0, 1, "    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        std::ostringstream s;
        TStreamTabber tab(s, c.width, c.useTabs);
        // The filler goes straight into the stream after the tabber is attached; the tabber must
        // count it all the same.
        s << std::string(static_cast<std::size_t>(c.startCol), 'x');
        ASSERT_EQ(tab.GetCol(), c.startCol);
        EXPECT_EQ(tab.TabToCol(c.col, c.force), c.result);
        EXPECT_EQ(s.str().substr(static_cast<std::size_t>(c.startCol)), c.written);
        if (c.result) {
            // When the start is at or past the wanted column, the forced space moves it on by one:
            // 10 becomes 11.
            EXPECT_EQ(tab.GetCol(), c.col > c.startCol ? c.col : c.startCol + 1);
        }
    }
}

TEST(StreamTabberTest, ColumnsBlankLinesAndFill)
{
    std::ostringstream s;
    // Written before the tabber exists, so it does not count: the column starts at 0 despite these
    // six characters.
    s << "prefix";
    TStreamTabber tab(s, 0, 0);
    EXPECT_EQ(tab.GetCol(), 0);
    EXPECT_EQ(tab.Blank(), 0);
    EXPECT_EQ(tab.NextTabCol(), 8);
    EXPECT_EQ(tab.GetTabWidth(), 8);
    s << "abc";  // written straight into the stream
    EXPECT_EQ(tab.GetCol(), 3);
    // Fills up to a column, not by a count: three dashes lead from 3 to 6. The next call asks for
    // column 2, already passed, and writes nothing.
    tab.Fill(6, '-');
    tab.Fill(2, '-');
    EXPECT_EQ(tab.GetCol(), 6);
    // Tabs are switched off, so two spaces lead from 6 to the next stop at 8.
    tab.Tab();
    EXPECT_EQ(tab.GetCol(), 8);
    // Ends a line that has text, so it leaves the count of blank lines at 0; each of the next two
    // ends an empty line and adds one. Any text sets the count back to 0.
    tab.Newline();
    EXPECT_EQ(tab.GetCol(), 0);
    EXPECT_EQ(tab.Blank(), 0);
    tab.Newline();
    EXPECT_EQ(tab.Blank(), 1);
    tab.Newline();
    EXPECT_EQ(tab.Blank(), 2);
    s << "x";
    EXPECT_EQ(tab.Blank(), 0);
    // Sets the counted column without writing, as the final string shows: nothing follows the "x".
    tab.Pos(20);
    EXPECT_EQ(tab.GetCol(), 20);
    EXPECT_EQ(s.str(), "prefixabc---  \n\n\nx");
}

TEST_F(OutputFileTest, TabberOnOutputFile)
{
    TOutputFile out(P("tab.cpp").c_str());
    ASSERT_EQ(out.Open(nullptr, No, No), 1);
    TStreamTabber tab(out.out, 4, 1);
    out.out << "int";
    tab.TabToCol(8, 0);
    out.out << "x;";
    // "int" ends at column 3, two tabs lead through 4 to 8, and "x;" ends at 10.
    EXPECT_EQ(tab.GetCol(), 10);
    tab.Newline();
    ASSERT_EQ(out.Close(0), 1);
    EXPECT_EQ(Read(P("tab.cpp")), "int\t\tx;\n");
}

// The text is held until the close, whatever the line ends flush: the
// temporary file stays empty while the lines are written, and is written in
// one piece (a text larger than a block in several), whole, at the close.
TEST_F(OutputFileTest, TextReachesTheFileAtTheClose)
{
    // The small round gives 18890 bytes, the large one 5888890, which is beyond the 4 MiB bound
    // tested below.
    for (const std::size_t lines : {std::size_t{2000}, std::size_t{500000}}) {
        const std::string target = P("lines.cpp");
        TOutputFile out(target.c_str());
        ASSERT_EQ(out.Open(nullptr, No, Yes), 1);
        TStreamTabber tab(out.out, 4, 0);
        std::string expected;
        for (std::size_t i = 0; i < lines; ++i) {
            const std::string line = "line " + std::to_string(i);
            out.out << line;
            expected += line + "\n";
            tab.Newline();
            // An explicit flush per line must not push the text into the file.
            out.out << std::flush;
        }
        // A text of 4 MiB or more may already be partly written before the close, so an empty
        // temporary file is expected of the small round only.
        if (expected.size() < 4 * 1024 * 1024) {
            struct stat st;
            ASSERT_EQ(stat(out.GetTmpPath(), &st), 0);
            EXPECT_EQ(st.st_size, 0) << lines << " lines";
        }
        // The position counts the text still held in memory, not the bytes on disk.
        EXPECT_EQ(static_cast<std::size_t>(out.out.tellp()), expected.size());
        ASSERT_EQ(out.Close(0), 1);
        EXPECT_EQ(Read(target), expected) << lines << " lines";
        EXPECT_EQ(Names(), NameList{"lines.cpp"});
    }
}

TEST_F(OutputFileTest, EachOutputStreamsAsANewStreamWhateverTheOneBeforeChanged)
{
    // The outputs of a thread write through streams it keeps: whatever an
    // output left its stream in (another number form, a width, a fill, a
    // failure), the next writes as a new stream does; outputs open at once
    // each have their own.
    const std::string expected = [] {
        std::ostringstream fresh;
        fresh << 255 << ' ' << 3.14159265 << ' ' << true << '|' << 7 << '|';
        return fresh.str();
    }();
    // Round 0 changes only the formatting, round 1 also leaves a failure behind, round 2 an
    // exception mask.
    for (int round = 0; round < 3; ++round) {
        {
            TOutputFile changed(P("changed.txt").c_str());
            ASSERT_EQ(changed.Open(nullptr, No, Yes), 1);
            changed.out << std::hex << std::showbase << std::uppercase << std::boolalpha << std::showpos
                        << std::setprecision(2) << std::setfill('*') << std::setw(9) << std::left;
            changed.out << 1;
            if (round == 1)
                changed.out.setstate(std::ios_base::failbit);
            if (round == 2)
                changed.out.exceptions(std::ios_base::badbit);
            // A failbit alone, without badbit, is enough to make the commit fail.
            EXPECT_EQ(changed.Close(0), round == 1 ? 0 : 1);
        }
        // Opened after the changed output is destroyed, so that its stream is free to be used
        // again.
        TOutputFile first(P("first.txt").c_str());
        TOutputFile second(P("second.txt").c_str());
        ASSERT_EQ(first.Open(nullptr, No, Yes), 1);
        ASSERT_EQ(second.Open(nullptr, No, Yes), 1);
        EXPECT_NE(&first.out, &second.out);
        first.out << 255 << ' ' << 3.14159265 << ' ' << true << '|' << 7 << '|';
        second.out << "second";
        // An inherited mask would make a later write error throw instead of being reported by
        // Close.
        EXPECT_EQ(first.out.exceptions(), std::ios_base::goodbit);
        EXPECT_EQ(first.out.tellp(), static_cast<std::streampos>(expected.size()));
        // The later output closes first; the earlier one must still hold its own text.
        ASSERT_EQ(second.Close(0), 1);
        ASSERT_EQ(first.Close(0), 1);
        // A leftover hex, showbase and uppercase setting would turn 255 into 0XFF here.
        EXPECT_EQ(Read(P("first.txt")), expected) << "round " << round;
        EXPECT_EQ(Read(P("second.txt")), "second");
    }
}

// ---- TFileUtility

TEST_F(OutputFileTest, CopyGivesReadOnlyAndTime)
{
    std::string from = P("src.txt"), to = P("dst.txt");
    // 20000 bytes exceed the bufferSize of 8192 checked below, so the data does not fit into one
    // buffer of that size.
    std::string data(20000, 'q');
    Write(from, data);
    TPathname f(from.c_str());
    ASSERT_TRUE(f.ModTime(1234567890));
    ASSERT_TRUE(f.ReadOnly(1));
    Write(to, "older and longer text than nothing");

    TFileUtility util;
    EXPECT_EQ(util.Copy(from.c_str(), to.c_str(), 0), 1);
    EXPECT_EQ(Read(to), data);
    TPathname t(to.c_str());
    EXPECT_EQ(t.IsReadOnly(), 1);
    EXPECT_EQ(t.ModTime(), 1234567890);

    // A read-only target is refused, even where root could write it.
    EXPECT_EQ(util.Copy(from.c_str(), to.c_str(), 0), 0);
    EXPECT_EQ(util.Status(), ESP_CANT_OPEN_OUTPUT);
    // Cleared so that the next status checked belongs to the next call.
    util.ClearError();

    EXPECT_EQ(util.Copy(P("none").c_str(), P("x").c_str(), 0), 0);
    EXPECT_EQ(util.Status(), ESP_FILE_NOT_FOUND);
    EXPECT_STREQ(util.DiagMsg(), P("none").c_str());

    // Copying the object carries its pending error along.
    TFileUtility copy(util);
    EXPECT_EQ(copy.Status(), ESP_FILE_NOT_FOUND);
    EXPECT_EQ(copy.bufferSize, 8192);
}

TEST_F(OutputFileTest, CopyOntoItselfChangesNothing)
{
    std::string file = P("self.txt");
    Write(file, "must survive\n");
    ASSERT_EQ(symlink(file.c_str(), P("sym").c_str()), 0);
    ASSERT_EQ(link(file.c_str(), P("hard").c_str()), 0);
    ASSERT_EQ(mkdir(P("sub").c_str(), 0700), 0);
    // Four names for one file: the same path, a detour through "..", a symbolic link and a hard
    // link. Comparing path strings would catch only the first, and truncating the target before
    // reading would destroy the source. The folder sub must exist for the detour to resolve.
    const std::string targets[] = {file, P("sub/../self.txt"), P("sym"), P("hard")};
    TFileUtility util;
    for (const std::string& to : targets) {
        SCOPED_TRACE(to);
        EXPECT_EQ(util.Copy(file.c_str(), to.c_str(), 2), 1);
        EXPECT_EQ(Read(file), "must survive\n");
        // And the other way round.
        EXPECT_EQ(util.Copy(to.c_str(), file.c_str(), 2), 1);
        EXPECT_EQ(Read(file), "must survive\n");
    }
}

TEST_F(OutputFileTest, DeleteRenameMove)
{
    TFileUtility util;
    // Deleting a file that does not exist counts as success.
    EXPECT_EQ(util.Delete(P("missing").c_str()), 1);
    Write(P("a"), "A");
    Write(P("b"), "B");
    // An existing target is refused, although the system's own rename would silently replace it.
    EXPECT_EQ(util.Rename(P("a").c_str(), P("b").c_str()), 0);
    EXPECT_EQ(util.Status(), ESP_CANT_RENAME_FILE);
    EXPECT_EQ(Read(P("b")), "B");
    util.ClearError();
    EXPECT_EQ(util.Rename(P("a").c_str(), P("c").c_str()), 1);
    EXPECT_EQ(Read(P("c")), "A");
    // Move onto an existing file: the rename refuses, the copy replaces.
    EXPECT_EQ(util.Move(P("c").c_str(), P("b").c_str()), 1);
    // The refused rename inside Move leaves no error behind once the copy has succeeded.
    EXPECT_EQ(util.Status(), ESP_NO_ERROR);
    EXPECT_EQ(Read(P("b")), "A");
    // The source is gone as well, so this was a move and not just a copy.
    EXPECT_EQ(Names(), NameList{"b"});
    EXPECT_EQ(util.Delete(P("b").c_str()), 1);
    EXPECT_TRUE(Names().empty());
}

}  // namespace

namespace {

// The questions go through the system object's registered message dialog.
TEST_F(OutputFileTest, QuestionsGoThroughTheSystem)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TSystem& system = sys.System();
    TScriptedDialog& dialog = sys.Dialog();
    std::string target = P("sys.cpp");
    Write(target, "old");

    // Answers are queued before the Open that will ask for them.
    dialog.Answer(0);
    TOutputFile declined(target.c_str());
    EXPECT_EQ(declined.Open(system, No, Prompt), 0);
    ASSERT_EQ(dialog.Count(), 1);
    EXPECT_EQ(dialog.Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(dialog.Last().status, ESP_WILL_OVERWRITE_FILE);
    EXPECT_EQ(dialog.Last().diagnostic, target);
    EXPECT_EQ(Read(target), "old");

    // Two answers are ready but one question comes: the folder is new, so there is no old file to
    // ask about. The count therefore goes from 1 to 2.
    dialog.Answer(1);
    dialog.Answer(1);
    TOutputFile accepted(P("new/dir/sys.cpp").c_str());
    EXPECT_EQ(accepted.Open(system, Prompt, Prompt), 1);
    ASSERT_EQ(dialog.Count(), 2);
    EXPECT_EQ(dialog.Last().status, ESP_WILL_CREATE_DIRECTORY);
    EXPECT_EQ(dialog.Last().diagnostic, P("new/dir"));
    accepted.out << "text";
    EXPECT_EQ(accepted.Close(0), 1);
    EXPECT_EQ(Read(P("new/dir/sys.cpp")), "text");
}

}  // namespace
