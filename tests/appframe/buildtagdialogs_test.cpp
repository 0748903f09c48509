// The build-tag database with dialogs: the data-file question only with a
// choice, the preferred-tag list, the tag browser's new tags (a refused name
// changes nothing), its sorting, and the database's own questions reaching
// the dialogs.
#include <string>

#include <gtest/gtest.h>

#include "appframe/dialogs/buildtagdialogs.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/buildtag.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"

namespace {

// Runs the real dialogs without a user: a hook registered for a dialog id fills in the controls
// and clicks a button. The database under test opens its dialogs as usual, and the hooks decide
// the answers.
class BuildTagDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }
    void TearDown() override
    {
        // The hooks are registered outside the fixture and capture it or a test's locals by
        // reference, so they must be cleared before those are gone.
        for (UINT id : {600u, 601u, 602u, 603u})
            AfxSetDialogHook(id, {});
    }
    // A second data file in the user profile, so that there is a choice.
    void AddDataFile()
    {
        // The choice needs both the file itself and the profile entry that names it.
        WriteText(DataFile(), "");
        ASSERT_TRUE(sys.System().GetUserProfile()->WriteString("Options", "BuildTagData0", DataFile().c_str()));
    }
    std::string DataFile() const { return sys.At("tags.dat"); }
    // Answers dialog 603 with its first row (the profile's data file).
    void ChooseFirstFile()
    {
        AfxSetDialogHook(603, [this](CDialog& d) {
            ++fileAsked;
            SelectRow(d, 0);
            Click(d, IDOK);
        });
    }
    static void SelectRow(CDialog& d, int row)
    {
        TReportList list;
        // A failed ASSERT leaves only this helper, so the caller's click on OK still follows and
        // closes the dialog.
        ASSERT_TRUE(list.Attach(d, 100));
        list.Select(row);
    }

    TSystemFixture sys{"zrvn-buildtagdialogs"};
    TUiAssetsModule assets;
    int fileAsked = 0;
};

TEST_F(BuildTagDialogsTest, ASingleDataFileNeedsNoQuestion)
{
    TBuildTagDatabaseWithUI database(&sys.System());
    // Hooked before the first call, so that an unwanted question would be counted. With the
    // default file alone the count stays 0; after AddDataFile the same call asks once and returns
    // the file in row 0.
    ChooseFirstFile();
    String file;
    ASSERT_TRUE(database.UISelectTagFile(file));
    EXPECT_EQ(fileAsked, 0);
    EXPECT_NE(std::string(file).find("ZrvnTags.dat"), std::string::npos) << file;

    AddDataFile();
    String chosen;
    ASSERT_TRUE(database.UISelectTagFile(chosen));
    EXPECT_EQ(fileAsked, 1);
    EXPECT_EQ(std::string(chosen), DataFile());
}

TEST_F(BuildTagDialogsTest, TheTagListIsTrimmedWithTheCurrentTagSelected)
{
    TBuildTagDatabaseWithUI database(&sys.System());
    std::vector<std::string> shown;
    std::string expression;
    int preselected = -1;
    AfxSetDialogHook(602, [&](CDialog& d) {
        TReportList list;
        ASSERT_TRUE(list.Attach(d, 100));
        for (int i = 0; i < list.Count(); ++i)
            shown.push_back(list.Text(i, 0));
        // Read before the hook selects row 2, which would overwrite the preselection being tested.
        preselected = list.Selected();
        expression = d.GetDlgItemText(111);
        list.Select(2);
        Click(d, IDOK);
    });
    // "beta" matches row 1 only after the blanks around it in the list are trimmed. The hook then
    // picks row 2, so the variable comes back as "gamma".
    String tag = "beta";
    ASSERT_TRUE(database.UISelectBuildTag(tag, " alpha ; beta ;gamma", "A && B"));
    EXPECT_EQ(shown, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(expression, "A && B");
    EXPECT_EQ(std::string(tag), "gamma");
}

TEST_F(BuildTagDialogsTest, ACancelledSelectionKeepsTheTag)
{
    TBuildTagDatabaseWithUI database(&sys.System());
    AfxSetDialogHook(602, [](CDialog& d) { Click(d, IDCANCEL); });
    String tag = "beta";
    EXPECT_FALSE(database.UISelectBuildTag(tag, "alpha;beta", "A"));
    EXPECT_EQ(std::string(tag), "beta");
}

TEST_F(BuildTagDialogsTest, TheBrowserCreatesTagsAndARefusedNameChangesNothing)
{
    AddDataFile();
    // Allocated with new and handed to SetInstance; the test does not delete it itself but clears
    // the instance at the end.
    auto* database = new TBuildTagDatabaseWithUI(&sys.System());
    TBuildTagDatabase::SetInstance(database, 1);
    ASSERT_TRUE(database->AddBuildTag("ZED", "defined(Z)", 0));
    ChooseFirstFile();
    // The hook for dialog 601 captures this variable by reference. Changing it between two clicks
    // makes the same hook type a refused name first and a good one next.
    const char* typedName = "bad=name";
    AfxSetDialogHook(601, [&typedName](CDialog& d) {
        Type(d, 111, typedName);
        Type(d, 112, "defined(WIN32) && !defined(UNIX_BUILD)");
        Click(d, IDOK);
    });
    std::vector<std::pair<std::string, std::string>> afterRefusal, afterGood;
    std::string selectedAfterGood;
    AfxSetDialogHook(600, [&](CDialog& d) {
        auto& browser = static_cast<TBuildTagBrowseDialog&>(d);
        // Opens the new-tag dialog, whose hook runs to its end before Click returns, so the rows
        // read next already show the outcome. Control 112 is a button here but the expression
        // field in dialog 601.
        Click(d, 112);
        afterRefusal = browser.Rows();
        typedName = "GOOD";
        Click(d, 112);
        afterGood = browser.Rows();
        TReportList list;
        list.Attach(d, 100);
        // Selected is negative when no row is selected, and such a value must not be used as a row
        // number.
        selectedAfterGood = list.Selected() >= 0 ? list.Text(list.Selected(), 0) : "";
        Click(d, IDOK);
    });
    String tag;
    ASSERT_TRUE(database->UIBrowseTags(tag));
    EXPECT_EQ(afterRefusal, (std::vector<std::pair<std::string, std::string>>{{"ZED", "defined(Z)"}}));
    ASSERT_GE(sys.Dialog().Count(), 1);
    ASSERT_EQ(afterGood.size(), 2u);
    // GOOD was added after ZED but comes first, so the list is sorted again after an addition, and
    // the selection is on the new tag.
    EXPECT_EQ(afterGood[0].first, "GOOD");
    EXPECT_EQ(selectedAfterGood, "GOOD");
    EXPECT_EQ(std::string(tag), "GOOD");
    EXPECT_NE(ReadText(DataFile()).find("GOOD="), std::string::npos);
    TBuildTagDatabase::SetInstance(nullptr, 1);
}

TEST(ListSortOrder, TheSortedColumnFlipsAnotherSortsAscending)
{
    // A new order sorts by the first column, ascending. After one click on column 1, "z" is not
    // before "y"; the second click reverses that. Clicking column 0 then starts ascending again
    // instead of keeping the descending flag.
    TListSortOrder order;
    std::pair<std::string, std::string> a{"a", "z"}, b{"b", "y"};
    EXPECT_TRUE(order.Before(a, b));
    order.Click(1);
    EXPECT_FALSE(order.Before(a, b));
    order.Click(1);
    EXPECT_EQ(order.descending, 1);
    EXPECT_TRUE(order.Before(a, b));
    order.Click(0);
    EXPECT_EQ(order.descending, 0);
    EXPECT_TRUE(order.Before(a, b));
}

TEST_F(BuildTagDialogsTest, TheDatabasesQuestionsReachTheDialogs)
{
    AddDataFile();
    TBuildTagDatabaseWithUI database(&sys.System());
    // Both tags get the same expression on purpose. Looking up that expression then has two
    // answers, and the database has to ask which is meant.
    ASSERT_TRUE(database.AddBuildTag("ONE", "defined(A) && defined(B)", 1));
    ASSERT_TRUE(database.AddBuildTag("TWO", "defined(A) && defined(B)", 1));
    int asked = 0;
    AfxSetDialogHook(602, [&asked](CDialog& d) {
        ++asked;
        // Row 1 is the second match. Choosing it rather than row 0 shows that the answer is really
        // used, since the result must be TWO.
        SelectRow(d, 1);
        Click(d, IDOK);
    });
    TBuildTag tag;
    ASSERT_TRUE(database.CreateBuildTag(tag, String("defined(A) && defined(B)"), nullptr, 0)) << database.Status();
    EXPECT_EQ(asked, 1);
    EXPECT_STREQ(tag.GetValue(), "TWO");
}

}  // namespace
