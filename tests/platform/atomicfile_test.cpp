#include "platform/atomicfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    std::string At(const std::string& name) const { return dir.At(name); }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static bool Replace(const std::string& path, const std::string& text)
    {
        return TAtomicFile::Replace(path.c_str(), text.data(), text.size());
    }

    TScratchDir dir{"zrvn-atomic"};
};

TEST_F(AtomicFileTest, NewFileGetsTheModeOfAPlainCreateAndAnOldOneKeepsItsMode)
{
    const mode_t mask = ::umask(027);
    ::umask(027);
    ASSERT_TRUE(Replace(At("new.txt"), "one\n"));
    EXPECT_EQ(Read(At("new.txt")), "one\n");
    EXPECT_EQ(ModeOf(At("new.txt")), 0640u);

    ASSERT_EQ(::chmod(At("new.txt").c_str(), 0604), 0);
    ASSERT_TRUE(Replace(At("new.txt"), "two\n"));
    EXPECT_EQ(Read(At("new.txt")), "two\n");
    EXPECT_EQ(ModeOf(At("new.txt")), 0604u);
    ::umask(mask);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"new.txt"});  // no temporary file left
}

TEST_F(AtomicFileTest, SymbolicLinksAreWrittenThrough)
{
    ASSERT_TRUE(fs::create_directory(At("real")));
    Write(At("real/a.ini"), "old");
    fs::create_symlink("real/a.ini", At("link.ini"));
    fs::create_symlink("link.ini", At("chain.ini"));
    // A link to a file that does not exist yet creates that file.
    fs::create_symlink("real/b.ini", At("dangling.ini"));

    ASSERT_TRUE(Replace(At("chain.ini"), "new"));
    ASSERT_TRUE(Replace(At("dangling.ini"), "made"));

    EXPECT_TRUE(fs::is_symlink(At("chain.ini")));
    EXPECT_TRUE(fs::is_symlink(At("link.ini")));
    EXPECT_TRUE(fs::is_symlink(At("dangling.ini")));
    EXPECT_EQ(Read(At("real/a.ini")), "new");
    EXPECT_EQ(Read(At("real/b.ini")), "made");
    // The temporary files were made beside the real files and are gone.
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"chain.ini", "dangling.ini", "link.ini", "real"}));
    std::vector<std::string> real;
    for (const auto& entry : fs::directory_iterator(At("real")))
        real.push_back(entry.path().filename().string());
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real, (std::vector<std::string>{"a.ini", "b.ini"}));
}

TEST_F(AtomicFileTest, EveryFailureKeepsTheOldTarget)
{
    // A target that cannot take the new file's name: the rename fails.
    ASSERT_TRUE(fs::create_directory(At("folder")));
    Write(At("folder/keep"), "kept");
    TAtomicFile file;
    ASSERT_TRUE(file.Open(At("folder").c_str()));
    ASSERT_TRUE(file.Write("text", 4));
    EXPECT_EQ(file.Commit(), TAtomicFile::kRename);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(fs::is_directory(At("folder")));
    EXPECT_EQ(Read(At("folder/keep")), "kept");

    // A discarded file and one dropped without a commit leave the target.
    Write(At("t.txt"), "old");
    {
        TAtomicFile dropped;
        ASSERT_TRUE(dropped.Open(At("t.txt").c_str()));
        ASSERT_TRUE(dropped.Write("new", 3));
        TAtomicFile discarded;
        ASSERT_TRUE(discarded.Open(At("t.txt").c_str()));
        ASSERT_TRUE(discarded.Write("new", 3));
        EXPECT_NE(dropped.TmpPath(), discarded.TmpPath());
        discarded.Discard();
        EXPECT_FALSE(fs::exists(discarded.TmpPath()));
    }
    EXPECT_EQ(Read(At("t.txt")), "old");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"folder", "t.txt"}));

    // No folder for the target: nothing is made.
    errno = 0;
    EXPECT_FALSE(Replace(At("missing/t.txt"), "x"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(TAtomicFile().Open(""));
}

TEST_F(AtomicFileTest, CommitGivesTheTime)
{
    TAtomicFile file;
    ASSERT_TRUE(file.Open(At("t.h").c_str()));
    ASSERT_TRUE(file.Write("x", 1));
    ASSERT_EQ(file.Commit(1000000002), TAtomicFile::kNone);
    struct stat st;
    ASSERT_EQ(::stat(At("t.h").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000002);
    EXPECT_EQ(st.st_atime, 1000000002);
}

std::string DollarName(const std::string& target)
{
    return target + ".$";
}

TEST_F(AtomicFileTest, NamedTemporaryFileLeftOverIsReplacedAndOneInUseIsNot)
{
    // Left by a writer that ended: nobody holds it, so it is taken over.
    Write(At("t.txt.$"), "stale");
    TAtomicFile file;
    ASSERT_TRUE(file.Open(At("t.txt").c_str(), &DollarName));
    EXPECT_EQ(file.TmpPath(), At("t.txt.$"));
    EXPECT_EQ(Read(At("t.txt.$")), "");

    // Held by this writer: a second one gives up.
    TAtomicFile second;
    errno = 0;
    EXPECT_FALSE(second.Open(At("t.txt").c_str(), &DollarName));
    EXPECT_EQ(errno, EEXIST);
    ASSERT_TRUE(file.Write("mine", 4));
    ASSERT_EQ(file.Commit(), TAtomicFile::kNone);
    EXPECT_EQ(Read(At("t.txt")), "mine");

    // A symbolic link under the temporary name is removed, never followed.
    Write(At("victim"), "safe");
    fs::create_symlink(At("victim"), At("t.txt.$"));
    ASSERT_TRUE(file.Open(At("t.txt").c_str(), &DollarName));
    EXPECT_FALSE(fs::is_symlink(At("t.txt.$")));
    file.Discard();
    EXPECT_EQ(Read(At("victim")), "safe");
}

TEST_F(AtomicFileTest, TemporaryNamesFollowTheSequenceAndSkipTakenNames)
{
    std::string first, second;
    int a = SceCreateTempFile(dir.Path(), ".tmp", first);
    int b = SceCreateTempFile(dir.Path() + "/", ".tmp", second);  // the first name is taken now
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    char pid[8];
    std::snprintf(pid, sizeof pid, "%04x", static_cast<unsigned>(::getpid()) % 65536u);
    EXPECT_EQ(first.rfind(dir.Path() + "/" + pid, 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 4), ".tmp");
    EXPECT_EQ(second.rfind(dir.Path() + "/" + pid, 0), 0u) << second;
    EXPECT_NE(first, second);
    EXPECT_EQ(ModeOf(first), 0600u);
    // Open for reading and writing.
    EXPECT_EQ(::write(a, "ab", 2), 2);
    char back[2];
    EXPECT_EQ(::pread(a, back, 2, 0), 2);
    ::close(a);
    ::close(b);
}

}  // namespace
