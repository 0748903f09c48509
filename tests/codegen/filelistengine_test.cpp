// The file list engine: list files byte for byte in each path format, with
// and without comments; what a run with nothing to list, a failing run and a
// cancelled run leave behind.
#include <string>

#include <gtest/gtest.h>

#include "codegen/filelistengine.h"
#include "kernel/status.h"
#include "kernel/statusdlg.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "support/codegen/generator_fixture.h"

namespace {

// 2001-09-09 01:46:40 UTC.
constexpr LONG32 kNow = 1000000000;

// A status dialog that reports a cancel once `cancelAt` class lines have
// been shown.
class TCancellingDialog : public TStatusDialog {
public:
    int Begin(int) override { return 1; }
    void End() override {}
    void Status(const char*, int line) override
    {
        if (line == 2 && ++classes == cancelAt)
            CancelRequested();
    }
    int classes = 0;
    // The count starts at 0 and only grows, so -1 is not reached and the dialog lets the run
    // finish.
    int cancelAt = -1;
};

// Tests change the options or the class list, call Run and read the written list back through
// List. The clock, the time zone and the class ids are fixed, which is what allows whole files to
// be compared byte for byte.
class FileListEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(gen.MakeActiveAlias());
        // These names exercise the rewriting: the backslash is listed as "/", and "*" becomes the
        // class name with "::" turned into "_", giving geo_TPoint.cpp. The id 0x1a is 26 in the
        // list entry and _001a in the DX file's name.
        ASSERT_NE(gen.AddClass(0x1a, "geo::TPoint", "inc\\TPoint.h", "*.cpp").cid, 0u);
        // A name that reaches the comment column.
        ASSERT_NE(
            gen.AddClass(0x2b, "TLongClassNameForTheColumn", "", "src/TLongClassNameForTheColumn_abcde.cpp").cid, 0u);
        // The number after "@" is the id in decimal: 26 is 0x1a and 43 is 0x2b.
        list.Add("+geo::TPoint@26");
        list.Add("+TLongClassNameForTheColumn@43");
        // No extension is given, so the engine adds its own and the file read back is
        // lists/all.fl.
        options.OutputFile = "lists/all";
        options.CreateOutputDir = Yes;
        // Several tests run more than once or start with an old list in place, so replacing it has
        // to be allowed beforehand.
        options.OverwriteOutput = Yes;
        options.IncludeDxFiles = options.IncludeHeaderFiles = options.IncludeSourceFiles = 1;
    }
    int Run(TStatusDialog* dialog = nullptr)
    {
        TFileListEngine engine(&gen.Db(), &options, dialog, 0);
        // The fixed time makes the "Generated" line of the head predictable.
        engine.SetClock([] { return kNow; });
        int result = engine.Run(&list);
        status = engine.Status();
        return result;
    }
    std::string List() { return gen.ReadFile("lists/all.fl"); }
    std::string Dx(const char* name) { return gen.Sys().At("db") + "/shared/" + name; }

    // The head shows local time, so the zone is pinned; otherwise 1:46:40 would depend on the
    // machine.
    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-filelist"};
    TFileListOptions options;
    TClassRefList list;
    int status = 0;
};

TEST_F(FileListEngine, WithCommentsInEachPathFormat)
{
    options.IncludeComments = 1;
    const std::string head = "; Zorvane File List File:  lists/all.fl\n; Generated 9/9/01 1:46:40 am\n";
    // Names shorter than the comment column are padded with tabs to it; a
    // name that reaches it (every full path of the scratch folder does) moves
    // on by one column: a blank, or a tab when that column is a tab stop.
    const struct {
        // With the comment at column 40 and tab stops every 8, inc/TPoint.h (12 characters) takes
        // four tabs, to 16, 24, 32 and 40. The long header name has 38 characters and takes one;
        // its source has exactly 40 and so moves on by a blank. The last full path gets a tab
        // because it ends one character before a tab stop.
        PATHFMT format;
        std::string lines;
    } cases[] = {
        {PATHFMT_AS_GIVEN, Dx("_001a.dx") +
                               " ; geo::TPoint\n"
                               "inc/TPoint.h\t\t\t\t; geo::TPoint\n"
                               "geo_TPoint.cpp\t\t\t\t; geo::TPoint\n" +
                               Dx("_002b.dx") +
                               " ; TLongClassNameForTheColumn\n"
                               "src/TLongClassNameForTheColumn_abcde.h\t; TLongClassNameForTheColumn\n"
                               "src/TLongClassNameForTheColumn_abcde.cpp ; TLongClassNameForTheColumn\n"},
        {PATHFMT_FULL_PATH, Dx("_001a.dx") + " ; geo::TPoint\n" + gen.At("inc/TPoint.h") + " ; geo::TPoint\n" +
                                gen.At("geo_TPoint.cpp") + " ; geo::TPoint\n" + Dx("_002b.dx") +
                                " ; TLongClassNameForTheColumn\n" + gen.At("src/TLongClassNameForTheColumn_abcde.h") +
                                " ; TLongClassNameForTheColumn\n" + gen.At("src/TLongClassNameForTheColumn_abcde.cpp") +
                                "\t; TLongClassNameForTheColumn\n"},
        {PATHFMT_FILE_NAME, "_001a.dx\t\t\t\t; geo::TPoint\n"
                            "TPoint.h\t\t\t\t; geo::TPoint\n"
                            "geo_TPoint.cpp\t\t\t\t; geo::TPoint\n"
                            "_002b.dx\t\t\t\t; TLongClassNameForTheColumn\n"
                            "TLongClassNameForTheColumn_abcde.h\t; TLongClassNameForTheColumn\n"
                            "TLongClassNameForTheColumn_abcde.cpp\t; TLongClassNameForTheColumn\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // Each pass writes to the same output name, so it also replaces the list of the pass
        // before.
        options.PathFormat = c.format;
        ASSERT_EQ(Run(), 1) << status;
        EXPECT_EQ(List(), head + c.lines);
    }
}

TEST_F(FileListEngine, WithoutCommentsOnlyTheNames)
{
    options.PathFormat = PATHFMT_FILE_NAME;
    options.IncludeDxFiles = 0;
    ASSERT_EQ(Run(), 1) << status;
    // Without comments the two head lines are left out as well as the class names.
    EXPECT_EQ(
        List(), "TPoint.h\ngeo_TPoint.cpp\nTLongClassNameForTheColumn_abcde.h\nTLongClassNameForTheColumn_abcde.cpp\n");

    // Blanks instead of tabs, and the C++ options' own column.
    ASSERT_TRUE(gen.SetUserSetting("C++ Options", "UseTabs", "No"));
    // TPoint.h has 8 characters, so four blanks bring it to column 12. The long name is already
    // past that column and gets a single blank.
    ASSERT_TRUE(gen.SetUserSetting("C++ Options", "LineCommentColumn", "12"));
    options.IncludeComments = 1;
    options.IncludeSourceFiles = 0;
    ASSERT_EQ(Run(), 1) << status;
    EXPECT_EQ(List(), "; Zorvane File List File:  lists/all.fl\n; Generated 9/9/01 1:46:40 am\n"
                      "TPoint.h    ; geo::TPoint\n"
                      "TLongClassNameForTheColumn_abcde.h ; TLongClassNameForTheColumn\n");
}

TEST_F(FileListEngine, AFileSharedByTwoClassesIsListedForEach)
{
    ASSERT_NE(gen.AddClass(3, "A", "", "shared.cpp").cid, 0u);
    ASSERT_NE(gen.AddClass(4, "B", "", "shared.cpp").cid, 0u);
    // Drops the two classes that SetUp listed, so only A and B remain.
    list.Flush(TObjectOwner::DeleteIfOwner);
    list.Add("+A@3");
    list.Add("+B@4");
    options.IncludeDxFiles = options.IncludeHeaderFiles = 0;
    options.IncludeComments = 1;
    options.PathFormat = PATHFMT_AS_GIVEN;
    ASSERT_EQ(Run(), 1) << status;
    // Unlike the editor engine, which opens a shared file once, the list repeats it, since each
    // line names the class it belongs to.
    EXPECT_EQ(List(), "; Zorvane File List File:  lists/all.fl\n; Generated 9/9/01 1:46:40 am\n"
                      "shared.cpp\t\t\t\t; A\nshared.cpp\t\t\t\t; B\n");
}

TEST_F(FileListEngine, TheExtensionIsAddedOnlyToANameWithoutOne)
{
    options.IncludeDxFiles = 0;
    options.OutputFile = "lists/all.txt";
    ASSERT_EQ(Run(), 1) << status;
    EXPECT_FALSE(gen.ReadFile("lists/all.txt").empty());
    EXPECT_TRUE(List().empty());
}

TEST_F(FileListEngine, AListWithoutANameIsRefused)
{
    options.OutputFile = "";
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_INVALID_INPUT);
    // This is the name that adding the extension to an empty name would give.
    EXPECT_TRUE(gen.ReadFile(".fl").empty());
}

TEST_F(FileListEngine, NothingToListWritesNoFile)
{
    options.IncludeDxFiles = options.IncludeHeaderFiles = options.IncludeSourceFiles = 0;
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(List().empty());
    TPathname dir(gen.At("lists").c_str());
    // The folder is not made either, although CreateOutputDir allows it.
    EXPECT_FALSE(dir.Exists());
}

TEST_F(FileListEngine, AFailedRunLeavesTheOldListAsItWas)
{
    gen.WriteFile("lists/all.fl", "old list\n");
    // The second class's header name cannot be made: the first class's lines
    // are written by then.
    TClassRecord second = gen.AddClass(5, "TooLong", std::string(127, '*').c_str(), "x.cpp");
    ASSERT_NE(second.cid, 0u);
    second.QualifiedName(std::string(60, 'N').c_str());
    ASSERT_TRUE(gen.UpdateClass(second));
    list.Flush(TObjectOwner::DeleteIfOwner);
    list.Add("+geo::TPoint@26");
    // The entry has to carry the new name, with the id the class was added under.
    list.Add(("+" + std::string(60, 'N') + "@5").c_str());
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_PATH_TOO_LONG);
    EXPECT_EQ(List(), "old list\n");
    // Lines go to this temporary file first and reach the real name only when the run succeeds. A
    // failure must remove it and leave the old list alone, even with overwriting allowed.
    EXPECT_FALSE(TPathname(gen.At("lists/all._$$").c_str()).Exists());
}

TEST_F(FileListEngine, ACancelledRunLeavesTheOldListAsItWas)
{
    gen.WriteFile("lists/all.fl", "old list\n");
    TCancellingDialog dialog;
    // The cancel arrives at the last of the two classes, so a nearly complete run is still thrown
    // away.
    dialog.cancelAt = 2;
    EXPECT_EQ(Run(&dialog), 0);
    EXPECT_EQ(status, ESP_CANCELED);
    EXPECT_EQ(List(), "old list\n");
    EXPECT_FALSE(TPathname(gen.At("lists/all._$$").c_str()).Exists());

    // The same run with no cancel replaces the old list, which shows that the cancel alone kept it
    // above.
    TCancellingDialog quiet;
    EXPECT_EQ(Run(&quiet), 1) << status;
    EXPECT_NE(List(), "old list\n");
}

}  // namespace
