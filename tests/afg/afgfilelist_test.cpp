// The file list of the Auxiliary File Generator: typed text to full paths,
// templates kept across retyping, the cursor, and the summary text of the
// last page for small and large lists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "afg/afgfilelist.h"

namespace {

// Collects the paths in list order, so a test can compare the whole list at once and a failure
// prints both sides.
std::vector<std::string> Targets(const TAFGFileList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.TargetAt(i));
    return out;
}

TEST(AFGFileList, TypedTextNamesFullPaths)
{
    struct TCase {
        const char* text;
        std::vector<std::string> targets;
    };
    // A word that is only an extension takes folder and stem from the file before it: "/abs/x.cpp
    // .h" adds /abs/x.h. A repeated name is listed once, a name without extension stays as typed,
    // and quotes keep a blank inside a name.
    for (const TCase& c : std::vector<TCase>{
             {"a.cpp .h", {"/D/a.cpp", "/D/a.h"}},
             {"/abs/x.cpp .h", {"/abs/x.cpp", "/abs/x.h"}},
             {"a.cpp a.cpp", {"/D/a.cpp"}},
             {"sub/b.cpp .h c", {"/D/sub/b.cpp", "/D/sub/b.h", "/D/c"}},
             {"\"with blank.cpp\"", {"/D/with blank.cpp"}},
         }) {
        SCOPED_TRACE(c.text);
        TAFGFileList list;
        ASSERT_TRUE(list.TakeOver(c.text, "/D"));
        EXPECT_EQ(Targets(list), c.targets);
        EXPECT_EQ(list.Cursor(), 0);
    }
}

TEST(AFGFileList, NoWordNamesNoFile)
{
    TAFGFileList list;
    EXPECT_FALSE(list.TakeOver("   ", "/D"));
    EXPECT_EQ(list.Count(), 0);
    // An empty list has no current file, which the cursor shows as -1.
    EXPECT_EQ(list.Cursor(), -1);
}

TEST(AFGFileList, RetypingKeepsTemplatesOfFilesStillNamed)
{
    TAFGFileList list;
    ASSERT_TRUE(list.TakeOver("a.cpp b.cpp c.cpp", "/D"));
    // `SetTemplate` acts on the file at the cursor, so `Next` has to step between the calls. On
    // the last file it answers false.
    list.SetTemplate("A");
    ASSERT_TRUE(list.Next());
    list.SetTemplate("B");
    ASSERT_TRUE(list.Next());
    list.SetTemplate("C");
    EXPECT_FALSE(list.Next());

    // b is dropped, c moves before a, d is new.
    ASSERT_TRUE(list.TakeOver("c.cpp a.cpp d.cpp", "/D"));
    EXPECT_EQ(Targets(list), (std::vector<std::string>{"/D/c.cpp", "/D/a.cpp", "/D/d.cpp"}));
    // Templates follow the path, not the position: "C" was set at index 2 and is now at 0, while
    // the new d.cpp starts with none.
    EXPECT_EQ(list.TemplateAt(0), "C");
    EXPECT_EQ(list.TemplateAt(1), "A");
    EXPECT_EQ(list.TemplateAt(2), "");
    // The cursor stood on the third file before retyping; `Prev` fails because `TakeOver` put it
    // back on the first.
    EXPECT_FALSE(list.Prev());
    ASSERT_TRUE(list.Next());
    EXPECT_STREQ(list.Target(), "/D/a.cpp");
    EXPECT_STREQ(list.Template(), "A");
    ASSERT_TRUE(list.Prev());
    EXPECT_STREQ(list.Target(), "/D/c.cpp");
}

TEST(AFGFileList, TheSummaryShowsTemplatesAndSpacingBySize)
{
    auto Make = [](int n) {
        TAFGFileList list;
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "f" + std::to_string(i) + ".cpp ";
        list.TakeOver(text.c_str(), "/D");
        // The loop step moves the cursor along with `i`; the last `Next` fails, which does no
        // harm.
        for (int i = 0; i < n; ++i, list.Next())
            list.SetTemplate("T");
        return list.SummaryText();
    };
    // Up to four files, a blank line separates the entries and the text ends with a newline. From
    // five on both are gone.
    EXPECT_EQ(Make(4), "/D/f0.cpp\n  (T)\n\n/D/f1.cpp\n  (T)\n\n/D/f2.cpp\n  (T)\n\n/D/f3.cpp\n  (T)\n");
    std::string five = Make(5);
    EXPECT_EQ(five, "/D/f0.cpp\n  (T)\n/D/f1.cpp\n  (T)\n/D/f2.cpp\n  (T)\n/D/f3.cpp\n  (T)\n/D/f4.cpp\n  (T)");
    std::string nine = Make(9);
    EXPECT_NE(nine.find("/D/f8.cpp\n  (T)"), std::string::npos);
    // Nine files still show their templates, closely spaced; with ten only the paths remain.
    EXPECT_EQ(nine.find("\n\n"), std::string::npos);
    std::string ten = Make(10);
    EXPECT_EQ(ten.find("(T)"), std::string::npos);
    // Each line "/D/f0.cpp" takes ten characters with its newline, so twenty cover exactly the
    // first two.
    EXPECT_EQ(ten.substr(0, 20), "/D/f0.cpp\n/D/f1.cpp\n");
}

}  // namespace
