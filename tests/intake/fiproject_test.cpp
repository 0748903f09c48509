// The fleet intake project's file list: adding files (and what is refused),
// the entries it writes into the project file and reads back, and the name
// of a new project.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intake/fiproject.h"
#include "kernel/profile.h"
#include "support/kernel/profile_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

using Result = TFIProject::AddResult;

class FIProjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fx.Ready()) << fx.Why(); }

    // A file of the scratch folder, written so it exists.
    std::string Touch(const std::string& relative)
    {
        WriteText(files.At(relative), "");
        return files.At(relative);
    }

    std::string Section()
    {
        char name[256] = "";
        EXPECT_NE(fx.Profile().LookupSection(TFIProject::FileListSection, name, sizeof name), 0);
        return name;
    }

    std::string StoredEntry(int index)
    {
        char entry[512] = "";
        fx.Profile().GetString(Section().c_str(), std::to_string(index).c_str(), entry, sizeof entry);
        return entry;
    }

    TScratchDir files{"zrvn-fi-files"};
    TProfileFixture fx{"zrvn-fi-project"};
};

TEST_F(FIProjectTest, AddTakesHeadersAndSourcesThatExistOnce)
{
    const std::string header = Touch("inc/a.h");
    const std::string source = Touch("src/a.cpp");
    const std::string text = Touch("notes.txt");
    const std::string odd = Touch("v@1.h");
    TFIProject project;
    const struct {
        std::string path;
        Result result;
    } rows[] = {
        {header, Result::Added},
        {source, Result::Added},
        // The same file again, by another spelling of its path.
        {files.At("inc/../inc//a.h"), Result::Listed},
        {text, Result::WrongType},
        {files.At("inc/gone.h"), Result::Missing},
        // An entry "+...v@1.h@0" would read back as the class id 1.
        {odd, Result::Refused},
        {files.At("w;2,3.cpp"), Result::Refused},
        {"/" + std::string(260, 'x') + ".h", Result::Refused},
        {"", Result::Failed},
    };
    for (const auto& row : rows) {
        project.MarkClean();
        EXPECT_EQ(project.Add(row.path.c_str()), row.result) << row.path;
        EXPECT_EQ(project.IsDirty(), row.result == Result::Added) << row.path;
        project.ClearError();
    }
    ASSERT_EQ(project.Count(), 2);
    EXPECT_EQ(project.Entry(0).path, header);
    EXPECT_EQ(project.Entry(0).type, TFISourceType::Header);
    EXPECT_EQ(project.Entry(1).type, TFISourceType::Source);
    EXPECT_EQ(project.Find(files.At("src/./a.cpp").c_str()), 1);
    EXPECT_EQ(project.Find(text.c_str()), -1);
    // A path with '@' not before a digit is an ordinary name.
    EXPECT_EQ(project.Add(Touch("mail@host.h").c_str()), Result::Added);
}

TEST_F(FIProjectTest, SavedEntriesCarryMarkPathTypeAndPositionsOnlyForIcons)
{
    const std::string header = Touch("a.h");
    const std::string source = Touch("b.cpp");
    TFIProject project;
    ASSERT_EQ(project.Add(header.c_str(), 10, 20), Result::Added);
    ASSERT_EQ(project.Add(source.c_str()), Result::Added);

    ASSERT_EQ(project.Save(fx.Profile(), false), 1);
    EXPECT_FALSE(project.IsDirty());
    LONG32 count = 0;
    fx.Profile().GetNumber(SceProfileItem(TFIProject::FileListSection, TFIProject::FileCountKey), count, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(StoredEntry(0), "+" + header + "@0");
    EXPECT_EQ(StoredEntry(1), "+" + source + "@1");

    ASSERT_EQ(project.Save(fx.Profile(), true), 1);
    EXPECT_EQ(StoredEntry(0), "+" + header + "@0;10,20");
    EXPECT_EQ(StoredEntry(1), "+" + source + "@1");

    // Saving a shorter list leaves no entry of the longer one behind.
    project.Remove(0);
    ASSERT_EQ(project.Save(fx.Profile(), false), 1);
    EXPECT_EQ(StoredEntry(0), "+" + source + "@1");
    EXPECT_EQ(StoredEntry(1), "");
}

TEST_F(FIProjectTest, ReopenedEachFileIsListedOnceAndNothingIsMarked)
{
    const std::string header = Touch("a.h");
    const std::string source = Touch("b.cpp");
    // Written by hand: the mark and the type are ignored, the type comes
    // from the extension; an entry twice, a missing file and an entry with
    // one position number.
    const std::vector<std::string> stored = {"-" + header + "@1;5,6", "+" + source + "@0", "+" + header + "@0",
        "+" + files.At("gone.cpp") + "@1", "+" + files.At("x.txt") + "@1", "+" + source + "@1;7"};
    TProfile& profile = fx.Profile();
    ASSERT_NE(profile.WriteNumber(SceProfileItem(TFIProject::FileListSection, TFIProject::FileCountKey),
                  static_cast<LONG32>(stored.size())),
        0);
    for (size_t i = 0; i < stored.size(); ++i)
        ASSERT_NE(profile.WriteString(Section().c_str(), std::to_string(i).c_str(), stored[i].c_str()), 0);
    TFIProject project;
    int notAdded = 0;
    std::string first;
    ASSERT_EQ(project.Load(profile, notAdded, first), 1);
    ASSERT_EQ(project.Count(), 2);
    EXPECT_EQ(project.Entry(0).path, header);
    EXPECT_EQ(project.Entry(0).type, TFISourceType::Header);
    EXPECT_EQ(project.Entry(0).posX, 5);
    EXPECT_EQ(project.Entry(0).posY, 6);
    EXPECT_EQ(project.Entry(1).type, TFISourceType::Source);
    // The entry with one position number keeps the path read before it:
    // listed already.
    EXPECT_EQ(notAdded, 2);
    EXPECT_EQ(first, "+" + files.At("gone.cpp") + "@1");
    EXPECT_FALSE(project.IsDirty());

    // Adding a listed path changes nothing and marks nothing.
    EXPECT_EQ(project.Add(header.c_str()), Result::Listed);
    EXPECT_FALSE(project.IsDirty());
    EXPECT_EQ(project.Count(), 2);
}

TEST_F(FIProjectTest, ARoundTripKeepsTheList)
{
    TFIProject project;
    for (const char* name : {"z.h", "a.cpp", "sub/m.hpp", "sub/n.c"})
        ASSERT_EQ(project.Add(Touch(name).c_str()), Result::Added);
    project.SetPosition(2, 32, 64);
    ASSERT_EQ(project.Save(fx.Profile(), true), 1);

    TProfile reread(fx.File().c_str());
    reread.SetMap(fx.Profile().GetMap());
    TFIProject again;
    int notAdded = -1;
    std::string first;
    ASSERT_EQ(again.Load(reread, notAdded, first), 1);
    EXPECT_EQ(notAdded, 0);
    ASSERT_EQ(again.Count(), project.Count());
    for (int i = 0; i < project.Count(); ++i) {
        EXPECT_EQ(again.Entry(i).path, project.Entry(i).path);
        EXPECT_EQ(again.Entry(i).type, project.Entry(i).type);
        EXPECT_EQ(again.Entry(i).posX, project.Entry(i).posX);
        EXPECT_EQ(again.Entry(i).posY, project.Entry(i).posY);
    }
}

TEST(FINewProjectPath, TakesTheFirstNumberWithNeitherProjectNorLog)
{
    TScratchDir folder("zrvn-fi-new");
    EXPECT_EQ(FINewProjectPath(folder.Path()), folder.At("Project1.zcp"));
    // The log of an older project keeps its number taken.
    WriteText(folder.At("Project1.log"), "");
    EXPECT_EQ(FINewProjectPath(folder.Path()), folder.At("Project2.zcp"));
    WriteText(folder.At("Project2.zcp"), "");
    WriteText(folder.At("Project4.zcp"), "");
    EXPECT_EQ(FINewProjectPath(folder.Path()), folder.At("Project3.zcp"));
}

}  // namespace
