#include "platform/atomicfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/platform/scratch.h"

namespace fs = std::filesystem;

// The flushes this program asks of the kernel, counted so that a test can
// tell a commit that makes its file durable from one that does not: this
// definition stands in for the C library's (the writer calls it from its
// shared library) and passes every call on.
namespace {
std::atomic<int> fsyncCalls{0};
std::atomic<int> syncfsCalls{0};
}  // namespace

extern "C" int fsync(int fd)
{
    using TFsync = int (*)(int);
    static const auto real = reinterpret_cast<TFsync>(::dlsym(RTLD_NEXT, "fsync"));
    ++fsyncCalls;
    return real(fd);
}

extern "C" int syncfs(int fd) noexcept
{
    using TSyncfs = int (*)(int);
    static const auto real = reinterpret_cast<TSyncfs>(::dlsym(RTLD_NEXT, "syncfs"));
    ++syncfsCalls;
    return real(fd);
}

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

TEST_F(AtomicFileTest, ACommitFlushesTheFileAndItsFolderAndAScratchCommitNeither)
{
    Write(At("t.dx"), "old");
    for (const bool scratch : {false, true}) {
        SCOPED_TRACE(scratch ? "scratch" : "durable");
        const std::string text = scratch ? "scratch text" : "durable text";
        struct stat old {};
        ASSERT_EQ(::stat(At("t.dx").c_str(), &old), 0);
        TAtomicFile file;
        file.SetScratch(scratch);
        ASSERT_TRUE(file.Open(At("t.dx").c_str()));
        ASSERT_TRUE(file.Write(text.data(), text.size()));
        const int before = fsyncCalls;
        ASSERT_EQ(file.Commit(), TAtomicFile::kNone);
        EXPECT_EQ(fsyncCalls - before, scratch ? 0 : 2);
        // Either way the target holds the whole text and nothing is left
        // beside it; a scratch file was written into the target itself.
        EXPECT_EQ(Read(At("t.dx")), text);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
        struct stat now {};
        ASSERT_EQ(::stat(At("t.dx").c_str(), &now), 0);
        EXPECT_EQ(now.st_ino == old.st_ino, scratch);
    }
    // A discarded scratch file keeps what was written into it.
    TAtomicFile file;
    file.SetScratch(true);
    ASSERT_TRUE(file.Open(At("t.dx").c_str()));
    ASSERT_TRUE(file.Write("part", 4));
    file.Discard();
    EXPECT_EQ(Read(At("t.dx")), "part");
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

// ---- batches

// The names in the scratch folder.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes `text` for `target` into the batch, named beside the target as
// generated files are.
bool BatchWrite(TAtomicBatch& batch, const std::string& target, const std::string& text)
{
    TAtomicFile file;
    return file.Open(target.c_str(), &SceTmpNameBeside) && file.Write(text.data(), text.size()) &&
           file.Commit(0, &batch) == TAtomicFile::kNone;
}

TEST_F(AtomicFileTest, ABatchKeepsTheOldTargetsUntilItCommitsAndThenPutsAllInPlace)
{
    Write(At("a.txt"), "old a\n");
    {
        TAtomicBatch batch;
        EXPECT_EQ(TAtomicBatch::Current(), &batch);
        ASSERT_TRUE(BatchWrite(batch, At("a.txt"), "new a\n"));
        ASSERT_TRUE(BatchWrite(batch, At("b.txt"), "new b\n"));
        // Until the commit the old file stands and the new one is not there,
        // though the writers count it as written.
        EXPECT_EQ(Read(At("a.txt")), "old a\n");
        EXPECT_FALSE(fs::exists(At("b.txt")));
        EXPECT_TRUE(TAtomicBatch::IsPending(At("b.txt").c_str()));
        EXPECT_FALSE(TAtomicBatch::IsPending(At("c.txt").c_str()));
        EXPECT_EQ(batch.PendingCount(), 2u);
        ASSERT_TRUE(batch.Commit());
        EXPECT_EQ(batch.PendingCount(), 0u);
        EXPECT_FALSE(TAtomicBatch::IsPending(At("b.txt").c_str()));
    }
    EXPECT_EQ(TAtomicBatch::Current(), nullptr);
    EXPECT_EQ(Read(At("a.txt")), "new a\n");
    EXPECT_EQ(Read(At("b.txt")), "new b\n");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(AtomicFileTest, ABatchThatSkipsTheSyncFlushesNothingAndPutsEveryFileInPlace)
{
    // Over a few folders (flushed one by one) and over more than the bound
    // (flushed by the file system's flush), with a folder the batch made:
    // a batch flushes before and after its renames unless told to skip it,
    // and either way every file lands whole with nothing left beside it.
    struct Case {
        std::size_t folders;
        bool skip;
        int fsyncs;  // the folders' flushes: the files', and the made folder's parent
        int syncfs;
    };
    const std::size_t many = TAtomicBatch::kFolderFlushLimit + 2;
    for (const Case& c : {Case{2, false, 3, 1}, Case{2, true, 0, 0}, Case{many, false, 0, 2}, Case{many, true, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.folders) + (c.skip ? " folders, skipping the sync" : " folders"));
        const std::string root = At(std::to_string(c.folders) + (c.skip ? "skip" : "sync"));
        ASSERT_TRUE(fs::create_directory(root));
        std::vector<std::string> folders;
        for (std::size_t i = 0; i < c.folders; ++i) {
            folders.push_back(root + "/f" + std::to_string(i));
            ASSERT_TRUE(fs::create_directory(folders.back()));
            Write(folders.back() + "/page.htm", "old\n");
        }
        const int fsyncsBefore = fsyncCalls;
        const int syncfsBefore = syncfsCalls;
        {
            TAtomicBatch batch;
            if (c.skip)
                batch.SkipSync();
            for (std::size_t i = 0; i < c.folders; ++i)
                ASSERT_TRUE(BatchWrite(batch, folders[i] + "/page.htm", "new " + std::to_string(i) + "\n"));
            ASSERT_TRUE(TAtomicBatch::MakeFolder(root + "/made"));
            ASSERT_TRUE(BatchWrite(batch, root + "/made/page.htm", "made\n"));
            EXPECT_EQ(Read(folders[0] + "/page.htm"), "old\n");
            ASSERT_TRUE(batch.Commit());
        }
        EXPECT_EQ(fsyncCalls - fsyncsBefore, c.fsyncs);
        EXPECT_EQ(syncfsCalls - syncfsBefore, c.syncfs);
        for (std::size_t i = 0; i < c.folders; ++i) {
            EXPECT_EQ(Read(folders[i] + "/page.htm"), "new " + std::to_string(i) + "\n");
            EXPECT_EQ(Names(folders[i]), (std::vector<std::string>{"page.htm"}));
        }
        EXPECT_EQ(Read(root + "/made/page.htm"), "made\n");
        EXPECT_EQ(Names(root + "/made"), (std::vector<std::string>{"page.htm"}));
    }
}

TEST_F(AtomicFileTest, ABatchDroppedLeavesItsTargetsAsTheyWereAndGoesOnWithTheNextFiles)
{
    Write(At("a.txt"), "old a\n");
    {
        TAtomicBatch batch;
        ASSERT_TRUE(BatchWrite(batch, At("kept.txt"), "kept\n"));
        ASSERT_TRUE(batch.Commit());
        ASSERT_TRUE(BatchWrite(batch, At("a.txt"), "new a\n"));
        ASSERT_TRUE(BatchWrite(batch, At("b.txt"), "new b\n"));
        batch.Drop();
        EXPECT_EQ(batch.PendingCount(), 0u);
        EXPECT_FALSE(TAtomicBatch::IsPending(At("b.txt").c_str()));
        // The temporary files are gone at once, the files committed before
        // stay, and the batch takes the next files as before.
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.txt", "kept.txt"}));
        ASSERT_TRUE(BatchWrite(batch, At("c.txt"), "c\n"));
    }
    EXPECT_EQ(Read(At("a.txt")), "old a\n");
    EXPECT_EQ(Read(At("kept.txt")), "kept\n");
    EXPECT_EQ(Read(At("c.txt")), "c\n");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.txt", "c.txt", "kept.txt"}));
}

TEST_F(AtomicFileTest, AStandAloneBatchHoldsItsOwnFilesUntilItCommitsAndThenGivesTheThreadBack)
{
    TAtomicBatch pages;
    ASSERT_TRUE(BatchWrite(pages, At("page.txt"), "page\n"));
    {
        TAtomicBatch charts(TAtomicBatch::kStandAlone);
        EXPECT_EQ(TAtomicBatch::Current(), &charts);
        ASSERT_TRUE(BatchWrite(charts, At("chart.txt"), "chart\n"));
        EXPECT_EQ(charts.PendingCount(), 1u);
        EXPECT_EQ(pages.PendingCount(), 1u);
        // The other batch commits alone; the stand-alone one's file waits.
        ASSERT_TRUE(pages.Commit());
        EXPECT_EQ(Read(At("page.txt")), "page\n");
        EXPECT_FALSE(fs::exists(At("chart.txt")));
        charts.Drop();
    }
    EXPECT_EQ(TAtomicBatch::Current(), &pages);
    EXPECT_FALSE(fs::exists(At("chart.txt")));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"page.txt"});
}

TEST_F(AtomicFileTest, AFlushAheadChangesNoFileAndAMissingFolderMakesItDoNothing)
{
    {
        TFlushAhead missing(At("no such folder"));
        missing.Nudge();
    }
    TAtomicBatch batch;
    {
        TFlushAhead ahead(dir.Path());
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(BatchWrite(batch, At("f" + std::to_string(i) + ".txt"), std::to_string(i) + "\n"));
            ahead.Nudge();
        }
    }
    // The files still wait for their commit.
    EXPECT_FALSE(fs::exists(At("f0.txt")));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(Read(At("f19.txt")), "19\n");
}

// A batch that keeps unchanged files leaves a target with the very bytes and
// mode of its new file in place (the same file, its time too) and puts every
// other in place as any batch does; a batch that does not replaces them all.
TEST_F(AtomicFileTest, ABatchThatKeepsUnchangedFilesPutsInPlaceOnlyWhatChanged)
{
    struct Case {
        const char* name;
        const char* old;      // null: no target
        const char* written;  // the last text written in the batch
        TAtomicFile::WriteBits bits;
        bool keep;      // the batch keeps unchanged files
        bool replaced;  // the target is a new file afterwards
    };
    const Case cases[] = {
        {"same", "same bytes\n", "same bytes\n", TAtomicFile::kKeepWrite, true, false},
        {"same in a plain batch", "same bytes\n", "same bytes\n", TAtomicFile::kKeepWrite, false, true},
        {"same length", "bytes one\n", "bytes two\n", TAtomicFile::kKeepWrite, true, true},
        {"longer", "short\n", "short\nand more\n", TAtomicFile::kKeepWrite, true, true},
        {"shorter", "short\nand more\n", "short\n", TAtomicFile::kKeepWrite, true, true},
        {"emptied", "text\n", "", TAtomicFile::kKeepWrite, true, true},
        {"read-only now", "same bytes\n", "same bytes\n", TAtomicFile::kNoWrite, true, true},
        {"new", nullptr, "new\n", TAtomicFile::kKeepWrite, true, true},
        // Larger than one block of the comparison, differing in the last.
        {"large", nullptr, nullptr, TAtomicFile::kKeepWrite, true, true},
    };
    const std::string large(40000, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = At(std::string(c.name) + ".txt");
        const std::string old = c.old != nullptr ? c.old : large;
        const std::string written = c.written != nullptr ? c.written : large.substr(0, large.size() - 1) + "y";
        if (c.old != nullptr || c.written == nullptr) {
            Write(target, old);
            // An old time, which a kept file shows and a replaced one does not.
            const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, target.c_str(), times, 0), 0);
        }
        struct stat before {};
        ::stat(target.c_str(), &before);
        {
            TAtomicBatch batch;
            if (c.keep)
                batch.KeepUnchangedFiles();
            // A first text that the second replaces in the batch.
            ASSERT_TRUE(BatchWrite(batch, target, "first\n"));
            TAtomicFile file;
            ASSERT_TRUE(file.Open(target.c_str(), &SceTmpNameBeside));
            file.SetWriteBits(c.bits);
            ASSERT_TRUE(file.Write(written.data(), written.size()));
            ASSERT_EQ(file.Commit(0, &batch), TAtomicFile::kNone);
            ASSERT_TRUE(batch.Commit());
        }
        EXPECT_EQ(Read(target), written);
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        EXPECT_EQ(after.st_mtime != 1000000000, c.replaced);
    }
    // No temporary file is left, kept or not.
    EXPECT_EQ(Names(dir.Path()).size(), std::size(cases));
}

// While the batch keeps unchanged files, a text is held in memory until its
// commit: one that comes out as the target was makes no file at all (a
// temporary file that a writer which died left beside it goes), and any
// other is made then and waits in the batch. Outside such a batch the
// temporary file is made at the open.
TEST_F(AtomicFileTest, ATextHeldForABatchThatKeepsUnchangedFilesMakesAFileOnlyWhenItChanged)
{
    const std::string same = At("same.txt"), changed = At("changed.txt"), leftOver = At("left.txt");
    for (const std::string& target : {same, changed, leftOver})
        Write(target, "old text\n");
    Write(leftOver + "._$$", "torn");
    struct stat before {};
    ASSERT_EQ(::stat(same.c_str(), &before), 0);
    const std::string longText(TAtomicFile::kHeldLimit + 100, 'x');
    Write(At("long.txt"), longText);
    struct stat longBefore {};
    ASSERT_EQ(::stat(At("long.txt").c_str(), &longBefore), 0);
    const auto exists = [](const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0;
    };
    {
        TAtomicBatch batch;
        batch.KeepUnchangedFiles();
        const auto held = [&](const std::string& target, const std::string& text) {
            TAtomicFile file;
            EXPECT_TRUE(file.Open(target.c_str(), &SceTmpNameBeside));
            EXPECT_TRUE(file.IsOpen());
            EXPECT_EQ(file.Fd(), -1);
            EXPECT_TRUE(file.Write(text.data(), text.size()));
            if (target != leftOver) {
                EXPECT_FALSE(exists(file.TmpPath())) << "nothing is made while the text is held";
            }
            return file.Commit(0, &batch);
        };
        EXPECT_EQ(held(same, "old text\n"), TAtomicFile::kNone);
        EXPECT_EQ(held(leftOver, "old text\n"), TAtomicFile::kNone);
        EXPECT_EQ(batch.PendingCount(), 0u);
        EXPECT_FALSE(exists(leftOver + "._$$"));
        EXPECT_EQ(held(changed, "new text\n"), TAtomicFile::kNone);
        EXPECT_EQ(batch.PendingCount(), 1u);
        EXPECT_TRUE(exists(changed + "._$$"));
        EXPECT_EQ(Read(changed), "old text\n") << "in place only at the batch's commit";
        // A text longer than the bound goes to its file as it grows; one
        // that comes out as the target was is still left in place.
        TAtomicFile longFile;
        ASSERT_TRUE(longFile.Open(At("long.txt").c_str(), &SceTmpNameBeside));
        ASSERT_TRUE(longFile.Write(longText.data(), 100));
        EXPECT_EQ(longFile.Fd(), -1);
        ASSERT_TRUE(longFile.Write(longText.data() + 100, longText.size() - 100));
        EXPECT_GE(longFile.Fd(), 0);
        EXPECT_TRUE(exists(longFile.TmpPath()));
        EXPECT_EQ(longFile.Commit(0, &batch), TAtomicFile::kNone);
        // A held text that is dropped leaves nothing behind.
        TAtomicFile dropped;
        ASSERT_TRUE(dropped.Open(At("dropped.txt").c_str(), &SceTmpNameBeside));
        ASSERT_TRUE(dropped.Write("x", 1));
        dropped.Discard();
        EXPECT_FALSE(dropped.IsOpen());
        ASSERT_TRUE(batch.Commit());
    }
    struct stat after {};
    ASSERT_EQ(::stat(same.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Read(changed), "new text\n");
    ASSERT_EQ(::stat(At("long.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, longBefore.st_ino);
    EXPECT_FALSE(exists(At("long.txt._$$")));
    EXPECT_FALSE(exists(At("dropped.txt")));
    EXPECT_FALSE(exists(At("dropped.txt._$$")));

    TAtomicBatch plain;
    TAtomicFile file;
    ASSERT_TRUE(file.Open(same.c_str(), &SceTmpNameBeside));
    EXPECT_GE(file.Fd(), 0);
    EXPECT_TRUE(exists(file.TmpPath()));
    file.Discard();
}

TEST_F(AtomicFileTest, ABatchThatEndsCommitsAndOneWrittenTwiceKeepsTheLaterText)
{
    {
        TAtomicBatch batch;
        ASSERT_TRUE(BatchWrite(batch, At("twice.txt"), "first\n"));
        ASSERT_TRUE(BatchWrite(batch, At("twice.txt"), "second\n"));
        // A writer with a temporary name of its own replaces the file again.
        ASSERT_TRUE(TAtomicFile::Replace(At("twice.txt").c_str(), "third\n", 6, &batch));
        EXPECT_EQ(batch.PendingCount(), 1u);
    }
    EXPECT_EQ(Read(At("twice.txt")), "third\n");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"twice.txt"});
}

TEST_F(AtomicFileTest, ABatchGivesNewFilesTheModeOfItsStartAndOldOnesTheirOwn)
{
    // The umask is read when the batch begins: a change made while it is
    // open reaches the next batch, not this one.
    const mode_t mask = ::umask(027);
    Write(At("old.txt"), "old\n");
    ASSERT_EQ(::chmod(At("old.txt").c_str(), 0604), 0);
    {
        TAtomicBatch batch;
        ::umask(022);
        {
            TAtomicBatch inner;  // joins the outer batch, and takes its mode
            ASSERT_TRUE(BatchWrite(inner, At("inner.txt"), "inner\n"));
        }
        ASSERT_TRUE(BatchWrite(batch, At("new.txt"), "new\n"));
        ASSERT_TRUE(BatchWrite(batch, At("old.txt"), "replaced\n"));
        ASSERT_TRUE(batch.Commit());
    }
    {
        TAtomicBatch next;
        ASSERT_TRUE(BatchWrite(next, At("next.txt"), "next\n"));
    }
    ::umask(mask);
    EXPECT_EQ(ModeOf(At("new.txt")), 0640u);
    EXPECT_EQ(ModeOf(At("inner.txt")), 0640u);
    EXPECT_EQ(ModeOf(At("next.txt")), 0644u);
    EXPECT_EQ(ModeOf(At("old.txt")), 0604u);
    EXPECT_EQ(Read(At("old.txt")), "replaced\n");
}

// Outside a batch the file is private (0600) while it is written; a file
// written for a batch is made with the mode it takes (a new file's, or its
// old target's when that is ours and the umask lets it through), so that its
// commit gives none. Whatever the mode it was made with, each target ends
// with its own mode.
TEST_F(AtomicFileTest, ABatchMakesItsFilesWithTheModeTheyTake)
{
    const mode_t mask = ::umask(022);
    Write(At("ours.txt"), "old\n");
    ASSERT_EQ(::chmod(At("ours.txt").c_str(), 0640), 0);
    Write(At("masked.txt"), "old\n");
    ASSERT_EQ(::chmod(At("masked.txt").c_str(), 0666), 0);
    {
        TAtomicFile alone;
        ASSERT_TRUE(alone.Open(At("alone.txt").c_str(), &SceTmpNameBeside));
        EXPECT_EQ(ModeOf(alone.TmpPath()), 0600u);
        ASSERT_TRUE(alone.Write("alone\n", 6));
        ASSERT_EQ(alone.Commit(), TAtomicFile::kNone);
    }
    struct Case {
        const char* name;
        mode_t made;   // of the temporary file while the batch waits
        mode_t final;  // of the target after the commit
    };
    const Case cases[] = {
        {"new.txt", 0644, 0644},
        {"ours.txt", 0640, 0640},
        // A mode that the umask would cut is given at the commit.
        {"masked.txt", 0600, 0666},
    };
    {
        TAtomicBatch batch;
        for (const Case& c : cases) {
            TAtomicFile file;
            ASSERT_TRUE(file.Open(At(c.name).c_str(), &SceTmpNameBeside)) << c.name;
            ASSERT_TRUE(file.Write("new\n", 4));
            const std::string tmp = file.TmpPath();
            EXPECT_EQ(ModeOf(tmp), c.made) << c.name;
            ASSERT_EQ(file.Commit(0, &batch), TAtomicFile::kNone) << c.name;
            EXPECT_EQ(ModeOf(tmp), c.final) << c.name;
        }
        ASSERT_TRUE(batch.Commit());
    }
    ::umask(mask);
    EXPECT_EQ(ModeOf(At("alone.txt")), 0644u);
    for (const Case& c : cases) {
        EXPECT_EQ(ModeOf(At(c.name)), c.final) << c.name;
        EXPECT_EQ(Read(At(c.name)), "new\n") << c.name;
    }
}

// In a batch a file takes the mode of the file its links lead to as its
// writer found it (the target is looked at once), and is written through the
// links; a target missing then gets the mode of a new file.
TEST_F(AtomicFileTest, ABatchWritesThroughLinksAndGivesTheModeTheWriterFound)
{
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(fs::create_directory(At("real")));
    Write(At("real/a.ini"), "old");
    ASSERT_EQ(::chmod(At("real/a.ini").c_str(), 0640), 0);
    fs::create_symlink("real/a.ini", At("link.ini"));
    fs::create_symlink("real/b.ini", At("dangling.ini"));
    {
        TAtomicBatch batch;
        ASSERT_TRUE(BatchWrite(batch, At("link.ini"), "new"));
        ASSERT_TRUE(BatchWrite(batch, At("dangling.ini"), "made"));
        ASSERT_TRUE(batch.Commit());
    }
    ::umask(mask);
    EXPECT_TRUE(fs::is_symlink(At("link.ini")));
    EXPECT_TRUE(fs::is_symlink(At("dangling.ini")));
    EXPECT_EQ(Read(At("real/a.ini")), "new");
    EXPECT_EQ(ModeOf(At("real/a.ini")), 0640u);
    EXPECT_EQ(Read(At("real/b.ini")), "made");
    EXPECT_EQ(ModeOf(At("real/b.ini")), 0644u);
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"dangling.ini", "link.ini", "real"}));
}

TEST_F(AtomicFileTest, ABatchMadeInsideAnotherJoinsIt)
{
    TAtomicBatch outer;
    {
        TAtomicBatch inner;
        EXPECT_EQ(TAtomicBatch::Current(), &outer);
        ASSERT_TRUE(BatchWrite(inner, At("joined.txt"), "joined\n"));
        EXPECT_TRUE(inner.Commit());
        EXPECT_FALSE(fs::exists(At("joined.txt")));
    }
    EXPECT_EQ(TAtomicBatch::Current(), &outer);
    EXPECT_EQ(outer.PendingCount(), 1u);
    ASSERT_TRUE(outer.Commit());
    EXPECT_EQ(Read(At("joined.txt")), "joined\n");
}

TEST_F(AtomicFileTest, ABatchCommitsByItselfAtItsLimit)
{
    TAtomicBatch batch(2);
    ASSERT_TRUE(BatchWrite(batch, At("1.txt"), "1"));
    EXPECT_FALSE(fs::exists(At("1.txt")));
    ASSERT_TRUE(BatchWrite(batch, At("2.txt"), "2"));
    EXPECT_EQ(Read(At("1.txt")), "1");
    EXPECT_EQ(Read(At("2.txt")), "2");
    ASSERT_TRUE(BatchWrite(batch, At("3.txt"), "3"));
    EXPECT_FALSE(fs::exists(At("3.txt")));
    EXPECT_EQ(batch.PendingCount(), 1u);
}

// A bound lifted (0) holds every file until the batch is told to commit; the
// bound given back takes effect again at the next file. A joined batch sets
// the bound of the batch that holds its files.
TEST_F(AtomicFileTest, ABatchWhoseLimitIsLiftedHoldsItsFilesUntilTheBoundIsBack)
{
    TAtomicBatch outer(2);
    TAtomicBatch inner;
    EXPECT_EQ(inner.SetLimit(0), 2u);
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        ASSERT_TRUE(BatchWrite(inner, At(name), name));
    EXPECT_EQ(outer.PendingCount(), 3u);
    EXPECT_FALSE(fs::exists(At("1.txt")));
    EXPECT_EQ(inner.SetLimit(2), 0u);
    ASSERT_TRUE(BatchWrite(inner, At("4.txt"), "4.txt"));
    EXPECT_EQ(outer.PendingCount(), 0u);
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"})
        EXPECT_EQ(Read(At(name)), name);
}

TEST_F(AtomicFileTest, ABatchRemembersTheFoldersItsWritersNotedUntilItEnds)
{
    const std::string folder = At("pages");
    // Outside a batch nothing is remembered: every writer looks.
    TAtomicBatch::NoteFolder(folder.c_str());
    EXPECT_FALSE(TAtomicBatch::KnowsFolder(folder.c_str()));
    {
        TAtomicBatch batch;
        EXPECT_FALSE(TAtomicBatch::KnowsFolder(folder.c_str()));
        TAtomicBatch::NoteFolder(folder.c_str());
        EXPECT_TRUE(TAtomicBatch::KnowsFolder(folder.c_str()));
        EXPECT_FALSE(TAtomicBatch::KnowsFolder(At("other").c_str()));
        EXPECT_FALSE(TAtomicBatch::KnowsFolder(nullptr));
        {
            // A joined batch shares what the outer one knows.
            TAtomicBatch inner;
            EXPECT_TRUE(TAtomicBatch::KnowsFolder(folder.c_str()));
            TAtomicBatch::NoteFolder(At("inner").c_str());
        }
        EXPECT_TRUE(TAtomicBatch::KnowsFolder(At("inner").c_str()));
        // A commit keeps the folders: the batch goes on.
        EXPECT_TRUE(batch.Commit());
        EXPECT_TRUE(TAtomicBatch::KnowsFolder(folder.c_str()));
    }
    // The next batch looks again.
    TAtomicBatch next;
    EXPECT_FALSE(TAtomicBatch::KnowsFolder(folder.c_str()));
}

// A folder the batch's writer made is empty to the batch until it commits:
// its targets are not looked for. Once its files are in place they are
// targets like any other, and a new file takes the mode of the old one.
TEST_F(AtomicFileTest, AFolderTheBatchMadeHoldsNoTargetUntilItsCommit)
{
    const std::string folder = At("made");
    fs::create_directory(folder);
    TAtomicBatch::NoteMadeFolder(folder.c_str());  // outside a batch: nothing
    EXPECT_FALSE(TAtomicBatch::InMadeFolder(folder + "/page.htm"));
    TAtomicBatch batch;
    TAtomicBatch::NoteMadeFolder(folder.c_str());
    EXPECT_TRUE(TAtomicBatch::KnowsFolder(folder.c_str()));
    EXPECT_TRUE(TAtomicBatch::InMadeFolder(folder + "/page.htm"));
    EXPECT_FALSE(TAtomicBatch::InMadeFolder(At("page.htm")));
    EXPECT_FALSE(TAtomicBatch::InMadeFolder(folder + "/sub/page.htm"));
    ASSERT_TRUE(BatchWrite(batch, folder + "/page.htm", "first\n"));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(Read(folder + "/page.htm"), "first\n");
    EXPECT_FALSE(TAtomicBatch::InMadeFolder(folder + "/page.htm"));
    ASSERT_EQ(::chmod((folder + "/page.htm").c_str(), 0640), 0);
    ASSERT_TRUE(BatchWrite(batch, folder + "/page.htm", "second\n"));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(Read(folder + "/page.htm"), "second\n");
    struct stat st;
    ASSERT_EQ(::stat((folder + "/page.htm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, FilesInFoldersTheBatchMadeAreMadeWithTheirModeUnlessTheParentHasADefaultAccessList)
{
    // Folders made side by side in one parent (the class folders of a web):
    // without a default access list their files are made with the mode they
    // take; under one that takes every bit from others (which a new folder
    // inherits) they are made private and given their mode at the commit.
    // Either way each ends with the mode of a new file.
    const mode_t newMode = SceNewFileMode();
    for (const bool withList : {false, true}) {
        const std::string parent = At(withList ? "listed" : "plain");
        fs::create_directory(parent);
        if (withList) {
            // USER_OBJ rw-, GROUP_OBJ r--, OTHER ---: the entries as the
            // kernel reads them, each tag, permissions and an unused id.
            const unsigned char list[] = {2, 0, 0, 0, 1, 0, 6, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 4, 0, 0xFF, 0xFF, 0xFF,
                0xFF, 0x20, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
            if (::setxattr(parent.c_str(), "system.posix_acl_default", list, sizeof list, 0) != 0)
                GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
        }
        TAtomicBatch batch;
        for (const char* name : {"A", "B", "C"}) {
            const std::string folder = parent + "/" + name;
            ASSERT_TRUE(TAtomicBatch::MakeFolder(folder)) << folder;
            TAtomicFile file;
            ASSERT_TRUE(file.Open((folder + "/Main.htm").c_str(), &SceTmpNameBeside));
            EXPECT_EQ(ModeOf(file.TmpPath()), withList ? 0600 : newMode) << folder;
            ASSERT_TRUE(file.Write("page\n", 5));
            ASSERT_EQ(file.Commit(0, &batch), TAtomicFile::kNone);
        }
        ASSERT_TRUE(batch.Commit());
        for (const char* name : {"A", "B", "C"})
            EXPECT_EQ(ModeOf(parent + "/" + name + "/Main.htm"), newMode) << parent << "/" << name;
    }
}

TEST_F(AtomicFileTest, ABatchOverMoreFoldersThanItFlushesOneByOnePutsEveryFileInPlace)
{
    // Beyond the bound the renames are made durable by the file system's
    // flush, not a folder's: every file still lands, and nothing is left.
    const std::size_t count = TAtomicBatch::kFolderFlushLimit + 3;
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < count; ++i) {
        folders.push_back(At("f" + std::to_string(i)));
        ASSERT_TRUE(fs::create_directory(folders.back()));
        Write(folders.back() + "/page.htm", "old\n");
    }
    {
        TAtomicBatch batch;
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(BatchWrite(batch, folders[i] + "/page.htm", "new " + std::to_string(i) + "\n"));
            ASSERT_TRUE(BatchWrite(batch, folders[i] + "/more.htm", "more\n"));
        }
        EXPECT_EQ(Read(folders[0] + "/page.htm"), "old\n");
        ASSERT_TRUE(batch.Commit());
    }
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(folders[i]);
        EXPECT_EQ(Read(folders[i] + "/page.htm"), "new " + std::to_string(i) + "\n");
        EXPECT_EQ(Names(folders[i]), (std::vector<std::string>{"more.htm", "page.htm"}));
    }
}

// Writes `text` for `target` into the batch as a writer that looked at the
// target first does: the open takes the look over.
bool LookAndWrite(TAtomicBatch& batch, const std::string& target, const std::string& text)
{
    const TTargetState look = SceLookAtTarget(target);
    TAtomicFile file;
    return file.Open(target.c_str(), &SceTmpNameBeside, &look) && file.Write(text.data(), text.size()) &&
           file.Commit(0, &batch) == TAtomicFile::kNone;
}

// After a few looks into a folder a batch reads its names once and answers
// from them; a file made under a name it answered missing for is never
// replaced, and after the commit the names are read anew.
TEST_F(AtomicFileTest, ABatchFindsMissingTargetsInTheNamesOfTheirFolderAndNeverReplacesOneMadeSince)
{
    Write(At("old.txt"), "old\n");
    EXPECT_FALSE(TAtomicBatch::KnownMissing(At("new.txt")));  // outside a batch
    TAtomicBatch batch;
    for (int look = 1; look < TAtomicBatch::kLooksBeforeListing; ++look)
        EXPECT_FALSE(TAtomicBatch::KnownMissing(At("first" + std::to_string(look) + ".txt")));
    EXPECT_TRUE(TAtomicBatch::KnownMissing(At("new.txt")));
    EXPECT_FALSE(TAtomicBatch::KnownMissing(At("old.txt")));
    EXPECT_FALSE(SceLookAtTarget(At("new.txt")).found);
    EXPECT_TRUE(SceLookAtTarget(At("old.txt")).found);
    ASSERT_TRUE(LookAndWrite(batch, At("new.txt"), "new\n"));
    EXPECT_FALSE(TAtomicBatch::KnownMissing(At("new.txt")));  // pending: there to the batch
    ASSERT_TRUE(LookAndWrite(batch, At("late.txt"), "ours\n"));
    ASSERT_TRUE(LookAndWrite(batch, At("old.txt"), "old, rewritten\n"));
    Write(At("late.txt"), "someone else's\n");
    // A writer that looks at the file system after the names were read
    // replaces what it found there.
    EXPECT_TRUE(TAtomicBatch::KnownMissing(At("seen.txt")));
    Write(At("seen.txt"), "seen\n");
    ASSERT_TRUE(BatchWrite(batch, At("seen.txt"), "seen, rewritten\n"));

    EXPECT_FALSE(batch.Commit());
    ASSERT_EQ(batch.Failures().size(), 1u);
    EXPECT_EQ(batch.Failures()[0].target, At("late.txt"));
    EXPECT_EQ(batch.Failures()[0].failure, TAtomicFile::kRename);
    EXPECT_EQ(batch.Failures()[0].error, EEXIST);
    EXPECT_EQ(Read(At("late.txt")), "someone else's\n");
    EXPECT_EQ(Read(At("new.txt")), "new\n");
    EXPECT_EQ(Read(At("old.txt")), "old, rewritten\n");
    EXPECT_EQ(Read(At("seen.txt")), "seen, rewritten\n");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"late.txt", "new.txt", "old.txt", "seen.txt"}));

    // The commit forgot the names: the folder is read again, with the files
    // it put in place.
    for (int look = 0; look <= TAtomicBatch::kLooksBeforeListing; ++look)
        EXPECT_FALSE(TAtomicBatch::KnownMissing(At("new.txt")));
    EXPECT_TRUE(TAtomicBatch::KnownMissing(At("other.txt")));
    // A folder that cannot be read answers nothing.
    for (int look = 0; look <= TAtomicBatch::kLooksBeforeListing; ++look)
        EXPECT_FALSE(TAtomicBatch::KnownMissing(At("none/x.txt")));
}

TEST_F(AtomicFileTest, AFileThatCannotTakeItsNameFailsAloneAndLeavesNoTemporaryFile)
{
    TAtomicBatch batch;
    ASSERT_TRUE(BatchWrite(batch, At("good.txt"), "good\n"));
    ASSERT_TRUE(BatchWrite(batch, At("blocked.txt"), "blocked\n"));
    // A folder takes the name meanwhile: the rename over it fails.
    ASSERT_TRUE(fs::create_directory(At("blocked.txt")));
    ASSERT_TRUE(fs::create_directory(At("blocked.txt/inside")));
    EXPECT_FALSE(batch.Commit());
    ASSERT_EQ(batch.Failures().size(), 1u);
    EXPECT_EQ(batch.Failures()[0].target, At("blocked.txt"));
    EXPECT_EQ(batch.Failures()[0].failure, TAtomicFile::kRename);
    EXPECT_NE(batch.Failures()[0].error, 0);
    EXPECT_EQ(Read(At("good.txt")), "good\n");
    EXPECT_TRUE(fs::is_directory(At("blocked.txt")));
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"blocked.txt", "good.txt"}));
}

TEST_F(AtomicFileTest, WriteBitsAreGivenBeforeTheFileTakesItsName)
{
    const mode_t mask = ::umask(022);
    Write(At("ro.txt"), "old\n");
    ASSERT_EQ(::chmod(At("ro.txt").c_str(), 0444), 0);
    struct Case {
        TAtomicFile::WriteBits bits;
        const char* target;
        mode_t mode;
    };
    for (const Case& c : {Case{TAtomicFile::kKeepWrite, "ro.txt", 0444}, Case{TAtomicFile::kOwnerWrite, "ro.txt", 0644},
             Case{TAtomicFile::kNoWrite, "ro.txt", 0444}, Case{TAtomicFile::kNoWrite, "fresh.txt", 0444}}) {
        SCOPED_TRACE(c.target + std::string(" ") + std::to_string(c.bits));
        TAtomicFile file;
        ASSERT_TRUE(file.Open(At(c.target).c_str()));
        file.SetWriteBits(c.bits);
        ASSERT_TRUE(file.Write("x", 1));
        ASSERT_EQ(file.Commit(), TAtomicFile::kNone);
        EXPECT_EQ(ModeOf(At(c.target)), c.mode);
    }
    ::umask(mask);
}

TEST_F(AtomicFileTest, TheNameBesideATargetAvoidsTheTargetsOwnExtension)
{
    EXPECT_EQ(SceTmpNameBeside("/w/a.htm"), "/w/a._$$");
    EXPECT_EQ(SceTmpNameBeside("/w/noext"), "/w/noext._$$");
    EXPECT_EQ(SceTmpNameBeside("/w.d/noext"), "/w.d/noext._$$");
    EXPECT_EQ(SceTmpNameBeside("/w/a._$$"), "/w/a.~$$");
    // In a batch the files wait side by side: a header and a source of one
    // name must not share their temporary file.
    TAtomicBatch batch;
    EXPECT_EQ(SceTmpNameBeside("/w/a.htm"), "/w/a.htm._$$");
    ASSERT_TRUE(BatchWrite(batch, At("x.h"), "header\n"));
    ASSERT_TRUE(BatchWrite(batch, At("x.cpp"), "source\n"));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(Read(At("x.h")), "header\n");
    EXPECT_EQ(Read(At("x.cpp")), "source\n");
}

}  // namespace

namespace {

ino_t InodeOf(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// A tree written anew after the old one was moved aside takes back each old
// file that holds the very bytes of its new file, with a new file's mode, in
// a folder the batch made and in one that is there; a file whose bytes,
// mode or size differ, one that has no old file, one with a time to give and
// one whose target is there are written anew, and the old file stays aside.
TEST_F(AtomicFileTest, ATreeWrittenAnewTakesBackTheOldFilesThatHoldItsVeryBytes)
{
    const std::string old = At("old"), tree = At("tree");
    fs::create_directories(old + "/made");
    fs::create_directories(old + "/there");
    fs::create_directories(tree + "/there");
    Write(At("probe"), "");
    const mode_t newMode = ModeOf(At("probe"));
    const mode_t otherMode = newMode == 0600 ? 0640 : 0600;
    const std::string big(TAtomicFile::kHeldLimit + 1, 'x');
    const struct {
        const char* name;
        std::string oldText, newText;
        mode_t mode;  // of the old file; 0: a new file's
        bool takenBack;
    } cases[] = {
        {"made/same.htm", "same\n", "same\n", 0, true},
        {"made/changed.htm", "old\n", "new\n", 0, false},
        {"made/longer.htm", "same\n", "same\nand more\n", 0, false},
        {"made/private.htm", "same\n", "same\n", otherMode, false},
        {"made/big.htm", big, big, 0, false},
        {"there/same.htm", "same\n", "same\n", 0, true},
        {"there/changed.htm", "old\n", "new\n", 0, false},
    };
    std::vector<ino_t> before;
    for (const auto& c : cases) {
        Write(old + "/" + c.name, c.oldText);
        ASSERT_EQ(::chmod((old + "/" + c.name).c_str(), c.mode != 0 ? c.mode : newMode), 0);
        before.push_back(InodeOf(old + "/" + c.name));
    }
    Write(old + "/there/present.htm", "same\n");
    Write(tree + "/there/present.htm", "older\n");
    SceReuseUnchangedFrom(tree, old);
    {
        TAtomicBatch batch;
        ASSERT_TRUE(TAtomicBatch::MakeFolder(tree + "/made"));
        for (const auto& c : cases)
            ASSERT_TRUE(BatchWrite(batch, tree + "/" + c.name, c.newText)) << c.name;
        ASSERT_TRUE(BatchWrite(batch, tree + "/there/present.htm", "same\n"));
        ASSERT_TRUE(BatchWrite(batch, tree + "/there/new.htm", "new\n"));
        TAtomicFile timed;
        ASSERT_TRUE(timed.Open((tree + "/there/timed.htm").c_str(), &SceTmpNameBeside));
        ASSERT_TRUE(timed.Write("same\n", 5));
        Write(old + "/there/timed.htm", "same\n");
        ASSERT_EQ(timed.Commit(1000000000, &batch), TAtomicFile::kNone);
        ASSERT_TRUE(batch.Commit());
    }
    SceReuseUnchangedFrom("", "");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(tree + "/" + c.name), c.newText);
        EXPECT_EQ(ModeOf(tree + "/" + c.name), newMode);
        EXPECT_EQ(InodeOf(tree + "/" + c.name) == before[i], c.takenBack);
        EXPECT_EQ(fs::exists(old + "/" + c.name), !c.takenBack);
    }
    EXPECT_EQ(Read(tree + "/there/present.htm"), "same\n");
    EXPECT_TRUE(fs::exists(old + "/there/present.htm"));
    EXPECT_TRUE(fs::exists(old + "/there/timed.htm"));
    EXPECT_EQ(Read(tree + "/there/new.htm"), "new\n");
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        EXPECT_EQ(entry.path().filename().string().find("$$"), std::string::npos) << entry.path();
}
