// The file cache: a settled file is read once and its text shared, a change
// of its bytes (same size, same second) or of the file under the name is
// seen, a file and a missing file are looked at once during a run and again
// after it, and what is no regular file is refused.
#include "platform/filecache.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/platform/scratch.h"

namespace {

class FileCacheTest : public ::testing::Test {
protected:
    std::string At(const std::string& name) const { return dir.At(name); }

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // Makes the file's times lie `seconds` in the past, as a file that has
    // settled.
    static void Age(const std::string& path, int seconds)
    {
        struct timeval now;
        ::gettimeofday(&now, nullptr);
        struct timeval times[2] = {now, now};
        times[0].tv_sec -= seconds;
        times[1].tv_sec -= seconds;
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }

    TScratchDir dir{"zrvn-filecache"};
};

TEST_F(FileCacheTest, ASettledFileIsReadOnceAndSharedUntilItChanges)
{
    const std::string path = At("a.ini");
    Write(path, "[A]\nkey=1\n");
    Age(path, 10);
    auto first = SceCachedFileText(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "[A]\nkey=1\n");
    // The very text is handed out again: nothing was read.
    EXPECT_EQ(SceCachedFileText(path.c_str()), first);

    // New bytes of the same size, the time put back where it was: the
    // change time still tells.
    Write(path, "[A]\nkey=2\n");
    Age(path, 10);
    auto second = SceCachedFileText(path.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, "[A]\nkey=2\n");
    // The first text stays whole for whoever still holds it.
    EXPECT_EQ(*first, "[A]\nkey=1\n");
}

TEST_F(FileCacheTest, AFileChangedWithinTheClockTickIsReadAgain)
{
    // Written and read at once: its times may not move at the next write.
    const std::string path = At("fresh.tpl");
    Write(path, "one");
    auto first = SceCachedFileText(path.c_str());
    ASSERT_NE(first, nullptr);
    Write(path, "two");
    auto second = SceCachedFileText(path.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, "two");
}

TEST_F(FileCacheTest, AFileReplacedUnderItsNameIsSeen)
{
    const std::string path = At("b.ini");
    Write(path, "old");
    Age(path, 10);
    ASSERT_NE(SceCachedFileText(path.c_str()), nullptr);
    Write(At("b.new"), "new");
    Age(At("b.new"), 10);
    ASSERT_EQ(::rename(At("b.new").c_str(), path.c_str()), 0);
    auto text = SceCachedFileText(path.c_str());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "new");
}

TEST_F(FileCacheTest, AMissingFileIsLookedForOncePerRun)
{
    const std::string path = At("missing.ini");
    {
        TReadOnceRun run;
        errno = 0;
        EXPECT_EQ(SceCachedFileText(path.c_str()), nullptr);
        EXPECT_EQ(errno, ENOENT);
        // Made during the run by someone else: the run goes on without it.
        Write(path, "now");
        EXPECT_EQ(SceCachedFileText(path.c_str()), nullptr);
        {
            TReadOnceRun nested;
        }
        EXPECT_EQ(SceCachedFileText(path.c_str()), nullptr);
        // Unless the suite's own writer says it changed it.
        SceForgetCachedFile(path.c_str());
        auto text = SceCachedFileText(path.c_str());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "now");
    }
    // Outside a run every call looks.
    const std::string other = At("later.ini");
    EXPECT_EQ(SceCachedFileText(other.c_str()), nullptr);
    Write(other, "here");
    auto text = SceCachedFileText(other.c_str());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "here");
    // And a run that ends forgets what it found missing.
    const std::string gone = At("gone.ini");
    {
        TReadOnceRun run;
        EXPECT_EQ(SceCachedFileText(gone.c_str()), nullptr);
    }
    Write(gone, "back");
    ASSERT_NE(SceCachedFileText(gone.c_str()), nullptr);
}

TEST_F(FileCacheTest, AFileSeenInARunIsNotLookedAtAgainUntilTheRunEnds)
{
    const std::string path = At("defs.ini");
    Write(path, "old");
    Age(path, 10);
    auto replace = [this, &path](const std::string& text) {
        Write(At("defs.new"), text);
        Age(At("defs.new"), 10);
        ASSERT_EQ(::rename(At("defs.new").c_str(), path.c_str()), 0);
    };
    {
        TReadOnceRun run;
        auto first = SceCachedFileText(path.c_str());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(*first, "old");
        // Changed during the run by someone else: the run keeps the text it
        // began with, also across a nested run.
        replace("new");
        EXPECT_EQ(SceCachedFileText(path.c_str()), first);
        {
            TReadOnceRun nested;
            EXPECT_EQ(SceCachedFileText(path.c_str()), first);
        }
        EXPECT_EQ(SceCachedFileText(path.c_str()), first);
        // Unless the suite's own writer says it changed it.
        SceForgetCachedFile(path.c_str());
        auto text = SceCachedFileText(path.c_str());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "new");
        replace("newer");
    }
    // The next run, and every call outside a run, looks again.
    {
        TReadOnceRun next;
        auto text = SceCachedFileText(path.c_str());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "newer");
    }
    replace("newest");
    auto text = SceCachedFileText(path.c_str());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "newest");
}

TEST_F(FileCacheTest, WhatIsNoRegularFileIsRefused)
{
    errno = 0;
    EXPECT_EQ(SceCachedFileText(dir.Path().c_str()), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(SceCachedFileText(""), nullptr);
    EXPECT_EQ(SceCachedFileText(nullptr), nullptr);
}

}  // namespace
