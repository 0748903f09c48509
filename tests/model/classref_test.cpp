/*
 * Checks how a class reference is turned into text and back: an optional mark, the name, a class
 * id after '@' or a tab, and a position after ';'. Lists hold their entries as such texts, so
 * finding and sorting go by the parts inside an entry, and saving and loading move the texts
 * through numbered keys of a profile section. The profile tests share a fixture class that gives
 * each of them its own system and user profile.
 */
#include "model/classref.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/fmtbuf.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"

namespace {

// A new reference is selected, unlike one parsed from a text without a mark. -1 in both
// coordinates stands for no position.
TEST(ClassRef, NewReference)
{
    TClassRef ref;
    EXPECT_STREQ(ref.strClassName, "");
    EXPECT_EQ(ref.cid, 0u);
    EXPECT_EQ(ref.bSelected, 1);
    EXPECT_EQ(ref.nPosX, -1);
    EXPECT_EQ(ref.nPosY, -1);
}

// The id is split off at the last separator, so "A@B@7" is the name "A@B" with id 7, and a ';'
// with no position after it belongs to the name. Leading blanks are skipped, a leading tab is not.
// "0x" and "0b" prefixes are read, but a leading 0 does not mean octal: "08" is 8.
TEST(ClassRef, ParseTable)
{
    struct Case {
        const char* text;
        // A failed parse still leaves what was read up to the fault: "X@12z" keeps id 12, and
        // "X@1;2,3 " even keeps its position, failing on the blank at the end.
        int ok;
        const char* name;
        ULONG32 cid;
        int selected;
        int x, y;
    } cases[] = {
        {"  +Widget@26", 1, "Widget", 26, 1, -1, -1},
        {"Widget", 1, "Widget", 0, 0, -1, -1},
        {"-Widget", 1, "Widget", 0, 0, -1, -1},
        {"A@B@7", 1, "A@B", 7, 0, -1, -1},
        {"Foo\t0x10;3,4", 1, "Foo", 16, 0, 3, 4},
        {"+Widget@26;40,120", 1, "Widget", 26, 1, 40, 120},
        {"-Outer::Inner@0x1a", 1, "Outer::Inner", 26, 0, -1, -1},
        {"Name;5,6", 1, "Name", 0, 0, 5, 6},
        {"Name;-5,6", 1, "Name", 0, 0, -5, 6},
        {"Semi;colon@9", 1, "Semi;colon", 9, 0, -1, -1},
        {"Tab\tname@3", 1, "Tab\tname", 3, 0, -1, -1},
        {"W@1;-4,-5", 1, "W", 1, 0, -4, -5},
        {"W@08", 1, "W", 8, 0, -1, -1},
        {"W@0b101", 1, "W", 5, 0, -1, -1},
        {"", 1, "", 0, 0, -1, -1},
        {"+", 1, "", 0, 1, -1, -1},
        {"\tX", 1, "\tX", 0, 0, -1, -1},
        // Invalid texts.
        {"X;1", 0, "X", 0, 0, -1, -1},
        {"X@12z", 0, "X", 12, 0, -1, -1},
        {"X@4294967296", 0, "X", 0, 0, -1, -1},
        {"X@1;2", 0, "X", 1, 0, -1, -1},
        {"X@1;2,", 0, "X", 1, 0, -1, -1},
        {"X@1;2,3 ", 0, "X", 1, 0, 2, 3},
        {"X@0x", 0, "X", 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TClassRef ref;
        // Values that no case expects, so a position left unset by Parse shows up, on failure as
        // well.
        ref.nPosX = ref.nPosY = 99;
        EXPECT_EQ(ref.Parse(c.text), c.ok);
        EXPECT_STREQ(ref.strClassName, c.name);
        EXPECT_EQ(ref.cid, c.cid);
        EXPECT_EQ(ref.bSelected, c.selected);
        EXPECT_EQ(ref.nPosX, c.x);
        EXPECT_EQ(ref.nPosY, c.y);
    }
}

TEST(ClassRef, ParseStartsAfresh)
{
    TClassRef ref("+Old@5;1,2");
    // Everything from the first text has to go, the selection included, since "New" carries no
    // mark.
    EXPECT_EQ(ref.Parse("New"), 1);
    EXPECT_STREQ(ref.strClassName, "New");
    EXPECT_EQ(ref.cid, 0u);
    EXPECT_EQ(ref.nPosX, -1);
    EXPECT_EQ(ref.bSelected, 0);
}

TEST(ClassRef, UnparseTable)
{
    struct Case {
        const char* name;
        ULONG32 cid;
        // A position is written only if neither coordinate is -1, so 5,-1 gives none. Other
        // negative values count: -6,0 is written. An id of 0 is left out in the same way.
        int selected, x, y;
        char separator;
        int withMark;
        const char* text;
    } cases[] = {
        {"Foo", 16, 0, 3, 4, '@', 1, "-Foo@16;3,4"},
        {"Foo", 16, 1, 3, 4, '\t', 1, "+Foo\t16;3,4"},
        {"Foo", 16, 1, 3, 4, '@', 0, "Foo@16;3,4"},
        {"Foo", 0, 1, -1, -1, '@', 1, "+Foo"},
        {"Foo", 7, 1, 5, -1, '@', 0, "Foo@7"},
        {"Foo", 7, 1, -1, 5, '@', 0, "Foo@7"},
        {"N::C", 4294967295u, 0, 0, 0, '@', 1, "-N::C@4294967295;0,0"},
        {"Foo", 0, 0, -6, 0, '@', 1, "-Foo;-6,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TClassRef ref;
        ref.strClassName = c.name;
        ref.cid = c.cid;
        ref.bSelected = c.selected;
        ref.nPosX = c.x;
        ref.nPosY = c.y;
        // The String form replaces what the target held, while the TFmtBuf form below appends to
        // it, hence the "<" that must stay in front.
        String text("previous");
        ref.Unparse(text, c.separator, c.withMark);
        EXPECT_STREQ(text, c.text);
        TFmtBuf buf;
        buf << "<";
        ref.Unparse(buf, c.separator, c.withMark);
        EXPECT_EQ(std::string(buf.Str()), std::string("<") + c.text);

        // What is written with a mark reads back as it was.
        if (c.withMark) {
            // Without a mark the selection is not in the text, so only marked cases can be
            // compared in full. The tab case shows that Parse takes either separator.
            TClassRef back;
            ASSERT_EQ(back.Parse(text), 1);
            EXPECT_STREQ(back.strClassName, c.name);
            EXPECT_EQ(back.cid, c.cid);
            EXPECT_EQ(back.bSelected, c.selected);
        }
    }
}

// A name is refused if its own text would be read as something else: "A1@2" as name and id,
// "+Marked" as mark and name. "A@" passes, as no number follows the '@'. "Spot;1" is refused too,
// because Parse fails on half a position.
TEST(ClassRef, CarriesNameOnlyWhatReadsBack)
{
    const struct {
        const char* name;
        int carried;
    } cases[] = {
        {"Foo", 1},
        {"N::C", 1},
        {"", 1},
        {"Mail@Box", 1},
        {"A@", 1},
        {"x;y", 1},
        {"Odd\t", 1},
        {"A1@2", 0},
        {"Tab\t3", 0},
        {"Spot;1,2", 0},
        {"Spot;1", 0},
        {"Spot;-1,2", 0},
        {"+Marked", 0},
        {"-Minus", 0},
        {" Blank", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TClassRef::CarriesName(c.name), c.carried);
    }
}

TEST(ClassRefList, FindByNameAndClassId)
{
    TClassRefList list;
    // Widget and widget differ only in case and have different ids, which shows that the name
    // search respects case.
    for (const char* entry : {"+Widget@26", "-widget@27", "Gadget", "N::Widget@0x1c", "broken@1x"})
        list.Add(entry);
    EXPECT_EQ(list.Find("Widget"), 0);
    EXPECT_EQ(list.Find("widget"), 1);
    EXPECT_EQ(list.Find("Gadget"), 2);
    EXPECT_EQ(list.Find("N::Widget"), 3);
    EXPECT_EQ(list.Find("Nothing"), -1);
    // The braces make the argument a ULONG32 and so pick the search by id; a plain 0 could also be
    // taken as a null text pointer.
    EXPECT_EQ(list.Find(ULONG32{27}), 1);
    EXPECT_EQ(list.Find(ULONG32{28}), 3);
    // An entry without an id has id 0, so this finds the first such entry, "Gadget".
    EXPECT_EQ(list.Find(ULONG32{0}), 2);
    EXPECT_EQ(list.Find(ULONG32{99}), -1);
    // The text search of the vector stays available.
    EXPECT_EQ(list.Find("Gadget", 0), 2);
}

TEST(ClassRefList, SortIgnoresTheMarkAndCase)
{
    TClassRefList list;
    for (const char* entry : {"-beta", "+Alpha", "gamma", "+Beta@2", "alpha"})
        list.Add(entry);
    list.Sort();
    std::vector<std::string> order;
    for (int i = 0; i < list.Argc(); ++i)
        order.push_back(list[i]);
    // Entries that differ only in mark, case or id are expected in the order they were added:
    // "-beta" before "+Beta@2".
    EXPECT_EQ(order, (std::vector<std::string>{"+Alpha", "alpha", "-beta", "+Beta@2", "gamma"}));
}

class ClassRefListProfile : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the profile
    // without checking the system again.
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }

    TProfile& Profile() { return *sys.System().GetUserProfile(0); }
    // Reads the file directly and not through TProfile, so the checks see what Save really put on
    // disk.
    std::string FileText()
    {
        std::ifstream in(static_cast<const char*>(Profile().ProfilePath()));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TSystemFixture sys;
};

TEST_F(ClassRefListProfile, SaveAndLoadThroughTheIniFile)
{
    TClassRefList list;
    list.Add("+Widget\t26;4,5");
    list.Add("-Gadget@27");
    list.Add("Plain");
    ASSERT_EQ(list.Save(&Profile()), 1);
    std::string text = FileText();
    EXPECT_NE(text.find("[Class List]"), std::string::npos) << text;
    EXPECT_NE(text.find("Count=3"), std::string::npos) << text;
    // The entry was added with a tab but is stored with '@'; keys count from 0.
    EXPECT_NE(text.find("0=+Widget@26;4,5"), std::string::npos) << text;
    EXPECT_NE(text.find("2=Plain"), std::string::npos) << text;

    TClassRefList back;
    // Load has to replace the contents of the list, not add to them.
    back.Add("stale");
    ASSERT_EQ(back.Load(&Profile()), 1);
    ASSERT_EQ(back.Argc(), 3);
    EXPECT_STREQ(back[0], "+Widget@26;4,5");
    EXPECT_STREQ(back[1], "-Gadget@27");
    EXPECT_STREQ(back[2], "Plain");

    // A shorter list replaces the whole section: no old keys are left.
    TClassRefList one;
    one.Add("Only");
    ASSERT_EQ(one.Save(&Profile()), 1);
    text = FileText();
    EXPECT_EQ(text.find("Gadget"), std::string::npos) << text;
    ASSERT_EQ(back.Load(&Profile()), 1);
    EXPECT_EQ(back.Argc(), 1);
}

TEST_F(ClassRefListProfile, LoadSkipsEmptyEntriesAndNeedsAReadableCount)
{
    TClassRefList list;
    list.Add("x");
    ASSERT_EQ(list.Load(&Profile()), 1);  // nothing stored: an empty list
    EXPECT_EQ(list.Argc(), 0);

    // The count says four but only keys 0 and 2 exist. The gaps are skipped without an error, so
    // key 2 becomes entry 1 of the list.
    ASSERT_TRUE(Profile().WriteString("Class List", "Count", "4"));
    ASSERT_TRUE(Profile().WriteString("Class List", "0", "A@1"));
    ASSERT_TRUE(Profile().WriteString("Class List", "2", "C@3"));
    ASSERT_EQ(list.Load(&Profile()), 1);
    ASSERT_EQ(list.Argc(), 2);
    EXPECT_STREQ(list[1], "C@3");

    // Entries come in the order of their keys, whatever the file's order;
    // keys not written as an entry's number, and those at or past the
    // count, are not entries.
    ASSERT_TRUE(Profile().WriteString("Class List", "Count", "3"));
    ASSERT_TRUE(Profile().WriteString("Class List", "1", "B@2"));
    // "01" has the value of a valid key but is not how the number 1 is written, so it must not
    // stand in for key 1.
    ASSERT_TRUE(Profile().WriteString("Class List", "01", "Zero@9"));
    ASSERT_TRUE(Profile().WriteString("Class List", "-1", "Minus@9"));
    ASSERT_TRUE(Profile().WriteString("Class List", "3", "Past@9"));
    ASSERT_TRUE(Profile().WriteString("Class List", "x", "X@9"));
    ASSERT_EQ(list.Load(&Profile()), 1);
    std::vector<std::string> entries(list.Argv(), list.Argv() + list.Argc());
    EXPECT_EQ(entries, (std::vector<std::string>{"A@1", "B@2", "C@3"}));

    // The largest count a file can hold loads its few entries at once
    // instead of trying every key up to it.
    ASSERT_TRUE(Profile().WriteString("Class List", "Count", "2147483647"));
    ASSERT_EQ(list.Load(&Profile()), 1);
    // "Past@9" under key 3 is now below the count and joins the three others; "01", "-1" and "x"
    // still do not count.
    EXPECT_EQ(list.Argc(), 4);

    ASSERT_TRUE(Profile().WriteString("Class List", "Count", "many"));
    EXPECT_EQ(list.Load(&Profile()), 0);
    EXPECT_EQ(Profile().Status(), ESP_INVALID_PROFILE_VALUE);
    Profile().ClearError();

    // A section without a name in the profile map is refused.
    TClassRefList unnamed;
    // nSection picks the section for both directions, so Save and Load each have to refuse the
    // number.
    unnamed.nSection = 499;
    EXPECT_EQ(unnamed.Save(&Profile()), 0);
    EXPECT_EQ(unnamed.Load(&Profile()), 0);
}

}  // namespace
