// The capture symbol table's global items: static globals wait for the
// first class of their source file, leftovers go to a "Static Globals"
// function group, other globals to "Global Items".
#include <gtest/gtest.h>

#include <string>

#include "support/capture/capture_harness.h"

namespace {

// Feeds global functions and data to the symbol table and checks which class or group they end up
// in. A static global of a source file is held in a waiting room until a class turns up, then goes
// in front of that class's functions; Finish moves what is still waiting into a group for the
// file. Other globals and templates skip the waiting room. The tests therefore check
// IsGlobalWaitingRoomEmpty between the calls and the text after Finish.
class CaptureGlobals : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Ready()) << h.Why(); }

    void StaticFunction(const char* name, const std::string& body = "{}")
    {
        // The mark has to be set before each declarator and holds for that one alone: a function
        // that follows without it comes out as normal.
        h.Parser().SetStatic(1);
        h.Function(name, h.Parms({}), "void", body);
    }

    std::string Description(const std::string& path)
    {
        // The text names the full path, while the group's title has the file name only.
        return "  description\n"
               "    | This function group contains static global items captured\n"
               "    | from " +
               path +
               "\n"
               "    |\n"
               "    | Zorvane Fleet Intake was unable to determine a better\n"
               "    | class or function group with which to associate these items.\n"
               "    |\n"
               "    | Use the Zorvane Class Composer's drag-and-drop or cut-and-paste\n"
               "    | capabilities to place each of these items in an appropriate object\n"
               "    | after determining where each item properly belongs.\n";
    }

    TCaptureHarness h;
};

TEST_F(CaptureGlobals, StaticsJoinTheFirstClassInFrontInSourceOrder)
{
    ASSERT_TRUE(h.Open("x.h", ""));
    // Declares Run, so that the definition in x.cpp completes a known member.
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] { h.Function("Run", h.Parms({}), "void"); });
    h.Finish();
    ASSERT_TRUE(h.Open("x.cpp", "{}\n"));
    StaticFunction("first");
    h.Parser().SetStatic(1);
    h.Data("s_table", "int", "", "{}");
    StaticFunction("second");
    // X is known from the header, but nothing in x.cpp has named it yet, so all three items still
    // wait.
    EXPECT_FALSE(h.Table().IsGlobalWaitingRoomEmpty());
    // The first member defined in this file settles the class. The waiting items go in front of it
    // in their source order, which gives first, second, Run. Data is listed after the functions,
    // so s_table comes last in the text.
    h.Function("X::Run", h.Parms({}), "void", "{}");
    EXPECT_TRUE(h.Table().IsGlobalWaitingRoomEmpty());
    // Later statics go to the recent class at once.
    StaticFunction("third");
    h.Finish();
    EXPECT_EQ(h.Text(), "header x.h id=0\n"
                        "source x.cpp id=0\n"
                        "class X class id=0 header=x.h source=- declared\n"
                        "  function void first() defined private static global in=x.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  function void second() defined private static global in=x.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  function void Run() declared defined private normal in=x.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  function void third() defined private static global in=x.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  data int s_table defined private static global in=x.cpp\n"
                        "    initializer\n"
                        "      | {}\n");
}

TEST_F(CaptureGlobals, LeftoversGoToAStaticGlobalsGroupNamingTheFile)
{
    const std::string first = h.Write("one/f.cpp", "{}\n");
    // Opened through the table with a full path, because the test needs two files with the same
    // name in different folders.
    ASSERT_TRUE(h.Table().OpenFile(first.c_str(), 0, 0));
    StaticFunction("a");
    // No class came up, so Finish has to empty the waiting room by making the group.
    h.Finish();
    EXPECT_TRUE(h.Table().IsGlobalWaitingRoomEmpty());
    ASSERT_EQ(h.Table().GetClassList().Count(), 1);
    const std::string second = h.Write("two/f.cpp", "{}\n");
    ASSERT_TRUE(h.Table().OpenFile(second.c_str(), 0, 0));
    StaticFunction("b");
    h.Finish();
    // Both files are called f.cpp, so the second one's leftovers join the group already made. The
    // description is replaced and names the second path.
    ASSERT_EQ(h.Table().GetClassList().Count(), 1);
    EXPECT_EQ(h.Text(), "source f.cpp id=0\n"
                        "source f.cpp id=0\n"
                        "class Static Globals - f.cpp group id=0 header=- source=-\n" +
                            Description(second) +
                            // The second file's leftovers go in front of the first's.
                            "  function void b() defined private static global in=f.cpp\n"
                            "    body\n"
                            "      | {}\n"
                            "  function void a() defined private static global in=f.cpp\n"
                            "    body\n"
                            "      | {}\n");
}

TEST_F(CaptureGlobals, OtherGlobalsGoToGlobalItemsAtOnce)
{
    ASSERT_TRUE(h.Open("g.cpp", "{}\n"));
    h.Function("plain", h.Parms({"int n"}), "int", "{}");
    EXPECT_TRUE(h.Table().IsGlobalWaitingRoomEmpty());
    h.Data("g_count", "int");
    // Template items get a group of their own, apart from Global Items.
    h.Parser().SetTemplateParmList(h.List({"class T"}));
    h.Function("swap", h.Parms({"T& a", "T& b"}), "void", "{}");
    // The list is given again for the second template, as it belongs to one declaration.
    h.Parser().SetTemplateParmList(h.List({"class T"}));
    // A static template does not wait for a class either; it goes to the template group at once.
    h.Parser().SetStatic(1);
    h.Function("helper", h.Parms({}), "void", "");
    h.Finish();
    EXPECT_EQ(h.Text(), "source g.cpp id=0\n"
                        "class Global Items group id=0 header=- source=-\n"
                        "  function int plain(int n) defined private normal global in=g.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  data int g_count declared public global\n"
                        "class Global Template Items group id=0 header=- source=-\n"
                        "  template class T\n"
                        "  function void swap(T& a, T& b) defined private normal global in=g.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  function void helper() declared private static global\n");
}

TEST_F(CaptureGlobals, InAGeneratedFileStaticsGoStraightToItsClass)
{
    // The first line names the class, so there is nothing to wait for. No class body follows, so
    // TGen stays a function group.
    ASSERT_TRUE(h.Open("gen.cpp", "//:Source:9, \"TGen\", 1a2b3c4d\n{}\n"));
    StaticFunction("local");
    EXPECT_TRUE(h.Table().IsGlobalWaitingRoomEmpty());
    h.Finish();
    EXPECT_EQ(h.Text(), "source gen.cpp id=9\n"
                        "class TGen group id=9 header=- source=-\n"
                        "  function void local() defined private static global in=gen.cpp\n"
                        "    body\n"
                        "      | {}\n");
}

TEST_F(CaptureGlobals, CommittedStaticsMakeNoGroup)
{
    ASSERT_TRUE(h.Open("y.cpp", "{}\n"));
    StaticFunction("s");
    // A class declared in the source file itself also takes the waiting static, so Finish finds
    // nothing left and makes no group.
    h.ClassBody(CLASSTYPE_STRUCT, "Y", [] {});
    h.Finish();
    EXPECT_EQ(h.Table().GetClassList().Count(), 1);
    EXPECT_EQ(h.Table().GetClassList().first->functions.Count(), 1);
}

}  // namespace
