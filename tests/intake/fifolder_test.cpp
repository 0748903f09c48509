// The files a folder adds to a fleet intake project: name order, hidden
// entries, other file types (files without an extension among them) and
// sub-folders with and without recursion.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intake/fifolder.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

class FIFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(tree.Path().empty());
        for (const char* name : {"b.cpp", "a.h", "B.hpp", "notes.txt", ".hidden.h", "Makefile.am", "z/deep/x.c",
                 "z/y.h", "z/.git/HEAD.h", ".cache/c.h", "m/readme.md", "a/inner.cc", "q/.svn/s.h",
                 // Without an extension: a make file, a read-me, a program.
                 "Makefile", "README", "z/run", "v1.2/tool",
                 // Project files, about which the user is asked.
                 "old.zcp", "z/vc.dsp", "z/.hidden.zcp"})
            WriteText(tree.At(name), "");
        // A link back up the tree is not followed; a link to a file is the file.
        ASSERT_EQ(::symlink(tree.Path().c_str(), tree.At("z/up").c_str()), 0);
        ASSERT_EQ(::symlink(tree.At("a.h").c_str(), tree.At("link.h").c_str()), 0);
        ASSERT_EQ(::symlink(tree.At("z").c_str(), tree.At("q/z").c_str()), 0);
    }

    std::vector<std::string> At(const std::vector<std::string>& names)
    {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(tree.At(name));
        return paths;
    }

    TScratchDir tree{"zrvn-fi-folder"};
};

TEST_F(FIFolderTest, WithoutRecursionOnlyTheFolderOwnFilesInNameOrder)
{
    EXPECT_EQ(FIFolderFiles(tree.Path(), false), At({"B.hpp", "a.h", "b.cpp", "link.h", "old.zcp"}));
    // A trailing separator names the same folder.
    EXPECT_EQ(FIFolderFiles(tree.Path() + "/", false), At({"B.hpp", "a.h", "b.cpp", "link.h", "old.zcp"}));
}

TEST_F(FIFolderTest, RecursionTakesSubfoldersWhereTheirNamesSort)
{
    EXPECT_EQ(FIFolderFiles(tree.Path(), true),
        At({"B.hpp", "a/inner.cc", "a.h", "b.cpp", "link.h", "old.zcp", "z/deep/x.c", "z/vc.dsp", "z/y.h"}));
    // The same folder twice gives the same list.
    EXPECT_EQ(FIFolderFiles(tree.Path(), true), FIFolderFiles(tree.Path(), true));
}

TEST_F(FIFolderTest, TheQuestionIsAskedOnlyWhenAVisibleSubfolderExists)
{
    EXPECT_TRUE(FIFolderHasSubfolders(tree.Path()));
    EXPECT_TRUE(FIFolderHasSubfolders(tree.At("z")));
    // No sub-folder; only a hidden one and a link to one.
    EXPECT_FALSE(FIFolderHasSubfolders(tree.At("z/deep")));
    EXPECT_FALSE(FIFolderHasSubfolders(tree.At("q")));
    EXPECT_FALSE(FIFolderHasSubfolders(tree.At("missing")));
    EXPECT_TRUE(FIFolderFiles(tree.At("missing"), true).empty());
}

}  // namespace
