#include "platform/fileio.h"

#include <cerrno>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/platform/scratch.h"

namespace {

// A pipe takes at most its capacity per write, so a block much larger than
// that arrives only through repeated short writes.
TEST(FileIoTest, LargeBlockThroughAPipeArrivesWhole)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string block(1 << 20, 'q');
    std::string received;
    std::thread reader([&] {
        char chunk[4096];
        ssize_t got;
        while ((got = ::read(ends[0], chunk, sizeof chunk)) > 0)
            received.append(chunk, static_cast<std::size_t>(got));
    });
    EXPECT_TRUE(SceWriteAll(ends[1], block.data(), block.size()));
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received.size(), block.size());
    EXPECT_EQ(received, block);
}

TEST(FileIoTest, WriteAtLeavesThePositionAndFailuresTellWhy)
{
    TScratchDir dir("zrvn-fileio");
    ASSERT_FALSE(dir.Path().empty());
    int fd = ::open(dir.At("f").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SceWriteAll(fd, "abcdef", 6));
    ASSERT_TRUE(SceWriteAllAt(fd, "XY", 2, 2));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 6);
    char back[7] = {};
    EXPECT_EQ(::pread(fd, back, 6, 0), 6);
    EXPECT_STREQ(back, "abXYef");
    ::close(fd);

    errno = 0;
    EXPECT_FALSE(SceWriteAll(-1, "x", 1));
    EXPECT_EQ(errno, EBADF);
    EXPECT_TRUE(SceWriteAll(-1, "x", 0));  // nothing to write
}

// One file under a hard link, a symbolic link or a path through "." is the
// same file; two files with the same contents, or a missing name, are not.
TEST(FileIoTest, SameFileFollowsLinksAndNothingElse)
{
    TScratchDir dir("zrvn-samefile");
    const std::string file = dir.At("a.txt");
    const std::string twin = dir.At("b.txt");
    for (const std::string& path : {file, twin}) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SceWriteAll(fd, "same", 4));
        ::close(fd);
    }
    ASSERT_EQ(::link(file.c_str(), dir.At("hard").c_str()), 0);
    ASSERT_EQ(::symlink("a.txt", dir.At("soft").c_str()), 0);
    EXPECT_TRUE(SceSameFile(file.c_str(), file.c_str()));
    EXPECT_TRUE(SceSameFile(file.c_str(), dir.At("hard").c_str()));
    EXPECT_TRUE(SceSameFile(dir.At("soft").c_str(), file.c_str()));
    EXPECT_TRUE(SceSameFile(file.c_str(), dir.At("./a.txt").c_str()));
    EXPECT_FALSE(SceSameFile(file.c_str(), twin.c_str()));
    EXPECT_FALSE(SceSameFile(file.c_str(), dir.At("missing").c_str()));
    EXPECT_FALSE(SceSameFile(file.c_str(), nullptr));
    EXPECT_FALSE(SceSameFile("", ""));
}

// A regular file (also through a link) opens blocking; a folder, a FIFO and a
// device are refused at once with EINVAL, a missing file with ENOENT.
TEST(FileIoTest, OnlyARegularFileOpensForReading)
{
    TScratchDir dir("zrvn-regular");
    const std::string file = dir.At("a.txt");
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SceWriteAll(fd, "text", 4));
    ::close(fd);
    ASSERT_EQ(::symlink("a.txt", dir.At("soft").c_str()), 0);
    for (const std::string& path : {file, dir.At("soft")}) {
        fd = SceOpenRegularFile(path.c_str());
        ASSERT_GE(fd, 0) << path;
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        char text[8] = {};
        EXPECT_EQ(::read(fd, text, sizeof text), 4);
        ::close(fd);
    }

    ASSERT_EQ(::mkfifo(dir.At("pipe").c_str(), 0600), 0);
    for (const std::string& path : {dir.Path(), dir.At("pipe"), std::string("/dev/zero")}) {
        errno = 0;
        EXPECT_EQ(SceOpenRegularFile(path.c_str()), -1) << path;
        EXPECT_EQ(errno, EINVAL) << path;
    }
    EXPECT_EQ(SceOpenRegularFile(dir.At("missing").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
}

// A rename that must not replace: onto a free name it moves the file, onto
// an existing file it fails with EEXIST and leaves both files as they were.
TEST(FileIoTest, ARenameNeverReplacesItsTarget)
{
    TScratchDir dir("zrvn-noreplace");
    auto make = [&](const std::string& name, const char* text) {
        int fd = ::open(dir.At(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SceWriteAll(fd, text, std::char_traits<char>::length(text)));
        ::close(fd);
    };
    auto read = [&](const std::string& name) {
        char text[16] = {};
        int fd = ::open(dir.At(name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::string("<missing>");
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    };
    make("new", "new");
    make("old", "old");
    errno = 0;
    EXPECT_FALSE(SceRenameNoReplace(dir.At("new").c_str(), dir.At("old").c_str()));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read("new"), "new");
    EXPECT_EQ(read("old"), "old");

    EXPECT_TRUE(SceRenameNoReplace(dir.At("new").c_str(), dir.At("free").c_str()));
    EXPECT_EQ(read("new"), "<missing>");
    EXPECT_EQ(read("free"), "new");
    EXPECT_FALSE(SceRenameNoReplace(dir.At("gone").c_str(), dir.At("other").c_str()));
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
