// The shared pages of the standard wizards, driven inside their sheets: the
// property wizard's defaults that follow its answers, the name follower,
// the pages skipped by their check boxes, the configuration page's list,
// and the idioms of the comparison and concrete pages.
#include <string>
#include <vector>

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include "support/qt/dialog_texts.h"
#include "support/wizards/stdwiz_fixture.h"
#include "ui/listbox.h"
#include "ui/msgbox.h"

namespace {

// Runs wizards in their sheets and checks what the pages' controls show and how they affect one
// another. RunDriven takes the wizard's index, the id of its first page and a lambda that types,
// clicks and moves with Next and Back; many observations go into vectors that are compared after
// the sheet has ended. Control ids are plain numbers reused between pages: 1012 is the property's
// name on page 100 and a method's name on page 102. The order of steps therefore matters, and
// PageId is often checked before such ids are read.
enum Wizards { ComparisonOps = 3, ConcreteMethods = 4, Property = 5 };
// Used both with PageId and with the ids in the module's dialog table. The numbers are not the
// order of the pages: Config, 105, when chosen, comes before 101, and 104 ends the property
// wizard.
enum Pages {
    NewProperty = 100,
    PropertyData = 101,
    PropertyGet = 102,
    PropertySet = 103,
    Config = 105,
    ConcretePage = 110,
    ComparisonPage = 111,
    DefCtorPage = 112,
    DtorPage = 115,
    FinishPage = 104
};

class StdWizPagesTest : public StdWizModuleTest {
protected:
    // The property page's answers: Count, long, prefix l.
    void AnswerCount()
    {
        // Call this on page 100. The later defaults are built from these answers: prefix l and
        // name Count give m_lCount, and the type long makes its declaration long m_lCount.
        Type(1012, "Count");
        Type(1010, "long");
        Type(1016, "l");
    }
    std::vector<std::string> ListEntries(int id)
    {
        auto* list = qobject_cast<QListWidget*>(Item(id));
        std::vector<std::string> entries;
        for (int i = 0; i < list->count(); ++i)
            entries.push_back(list->item(i)->text().toStdString());
        return entries;
    }
    void Select(int id, const char* entry)
    {
        auto* list = qobject_cast<QListWidget*>(Item(id));
        // An exact match is needed because one label can contain another, as "Gen To Do" contains
        // "To Do".
        auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry;
        list->setCurrentItem(found.front());
    }
    // Clicks the entry with the mouse, as a person does.
    void ClickEntry(int id, const char* entry)
    {
        auto* list = qobject_cast<QListWidget*>(Item(id));
        auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry;
        // The click goes to the viewport, which receives a list's mouse input and whose
        // coordinates visualItemRect returns.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }
    // Replaces the edit's text by typing, as a person does.
    void TypeOver(int id, const char* text)
    {
        QWidget* edit = Item(id);
        QTest::mouseClick(edit, Qt::LeftButton);
        // Selecting everything lets the first typed key replace the old text; without it the new
        // text would be inserted into the old.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    void ChooseIdiom(const char* idiom)
    {
        auto* combo = qobject_cast<QComboBox*>(Item(1050));
        const int index = combo->findText(idiom);
        ASSERT_GE(index, 0) << idiom;
        combo->setCurrentIndex(index);
        // Win32 combo boxes send CBN_SELCHANGE when a user picks an entry but not when code sets
        // the selection, so the helper sends it for the page to react.
        AfxNotifyParent(combo, CBN_SELCHANGE);
    }
    std::string Idiom() { return TextOf(1050); }
};

// Every page of the module shows each of its texts whole at the layer's font.
TEST_F(StdWizPagesTest, EveryPageShowsItsTextsWhole)
{
    auto table = reinterpret_cast<const TResDialog* (*)()>(dlsym(handle, kDialogTableExport));
    ASSERT_NE(table, nullptr);
    std::vector<std::string> cut;
    int pages = 0;
    for (const TResDialog* page = table(); page->items != nullptr; ++page, ++pages)
        for (const std::string& line : CutTexts(page))
            cut.push_back(line);
    // Without this an empty table would pass the comparison below with no page looked at.
    EXPECT_GT(pages, 20);
    EXPECT_EQ(cut, std::vector<std::string>());
    // The comparison page, whose check box of two lines wraps its second.
    for (const TResDialog* page = table(); page->items != nullptr; ++page)
        if (page->id == ComparisonPage) {
            CDialog dialog;
            ASSERT_TRUE(dialog.CreateIndirect(page));
            EXPECT_TRUE(AfxWidgetOf(&dialog)->grab().save(ZRVN_TEST_BIN_DIR "/stdwiz_comparison_page.png"));
            dialog.DestroyWindow();
        }
}

TEST_F(StdWizPagesTest, ThePropertyDefaultsFollowTheNameTypeAndPrefix)
{
    std::vector<std::string> seen;
    RunDriven(Property, NewProperty, [&](CPropertySheet&) {
        AnswerCount();
        Next();
        ASSERT_EQ(PageId(), PropertyData);
        seen.push_back(TextOf(1018));
        seen.push_back(TextOf(1006));
        Next();
        ASSERT_EQ(PageId(), PropertyGet);
        seen.push_back(TextOf(1012));
        seen.push_back(TextOf(1011));
        Next();
        ASSERT_EQ(PageId(), PropertySet);
        seen.push_back(TextOf(1012));
        seen.push_back(TextOf(1009));
        seen.push_back(TextOf(1017));
        Next();
        EXPECT_EQ(PageId(), FinishPage);
    });
    // In page order: the data member's name and declaration, the get method's name and type, the
    // set method's name, then its parameter's name and declaration. The data name is m_ + l +
    // Count and the parameter l + Count + _; each declaration is the type long followed by its
    // name.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "m_lCount", "long m_lCount", "GetCount", "long", "SetCount", "lCount_", "long lCount_"}));
}

TEST_F(StdWizPagesTest, TheDeclarationFollowsTheNameUntilEditedByHand)
{
    std::vector<std::string> seen;
    RunDriven(Property, NewProperty, [&](CPropertySheet&) {
        AnswerCount();
        Next();
        ASSERT_EQ(PageId(), PropertyData);
        Type(1018, "m_total");
        seen.push_back(TextOf(1006));
        Type(1006, "long long m_total");
        // The declaration was typed by hand just before, so this new name must leave it alone,
        // while m_total above still changed it.
        Type(1018, "m_sum");
        seen.push_back(TextOf(1006));
        Next();
        Next();
        ASSERT_EQ(PageId(), PropertySet);
        // The parameter's declaration follows its own name: the edit by hand on page 101 does not
        // stop it here, and long value results.
        Type(1009, "value");
        seen.push_back(TextOf(1017));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"long m_total", "long long m_total", "long value"}));
}

TEST_F(StdWizPagesTest, WithoutTheDataMemberPage101IsSkippedBothWays)
{
    std::vector<UINT> pages;
    RunDriven(Property, NewProperty, [&](CPropertySheet&) {
        AnswerCount();
        // The box starts ticked, so one click clears it and takes page 101 out of the path: Next
        // goes from 100 to 102 and Back from 102 to 100.
        Click(1001);
        EXPECT_FALSE(Ticked(1001));
        Next();
        pages.push_back(PageId());
        Back();
        pages.push_back(PageId());
    });
    EXPECT_EQ(pages, (std::vector<UINT>{PropertyGet, NewProperty}));
}

TEST_F(StdWizPagesTest, AnEmptyNameIsRefusedOnTheFirstPage)
{
    std::vector<std::string> boxes;
    TMessageBoxScript previous = SetMessageBoxScript([&](const char* text, const char*, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    RunDriven(Property, NewProperty, [&](CPropertySheet&) {
        Type(1012, "");
        Next();
        EXPECT_EQ(PageId(), NewProperty);
    });
    SetMessageBoxScript(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("\"Name\""), std::string::npos) << boxes[0];
}

TEST_F(StdWizPagesTest, TheConfigurationPageListsLabelsAndStoresWhatWasTyped)
{
    std::vector<std::string> entries;
    std::vector<std::string> seen;
    RunDriven(Property, NewProperty, [&](CPropertySheet&) {
        AnswerCount();
        Click(1004);
        Next();
        ASSERT_EQ(PageId(), Config);
        entries = ListEntries(1043);
        EXPECT_EQ(qobject_cast<QListWidget*>(Item(1043))->currentRow(), -1);
        Select(1043, "Default Get Method");
        seen.push_back(TextOf(1041));
        Type(1041, "Fetch$(Name)");
        // Moving to another variable must store the text typed for the first one; selecting that
        // one again below reads it back.
        Select(1043, "Gen To Do");
        seen.push_back(TextOf(1041));
        Select(1043, "Default Get Method");
        seen.push_back(TextOf(1041));
        // Reset All restores the configuration variables only.
        Click(1044);
        seen.push_back(TextOf(1041));
        Next();
        Next();
        ASSERT_EQ(PageId(), PropertyGet);
        // The restored default Get$(Name) with the name Count gives GetCount; had the typed text
        // survived the reset, this would be FetchCount, as in the mouse test.
        seen.push_back(TextOf(1012));
    });
    EXPECT_EQ(entries, (std::vector<std::string>{"Default Data Comment", "Default Data Decl", "Default Data Name",
                           "Default Get Method", "Default Get Type", "Default Set Method", "Default Set Parm Decl",
                           "Default Set Parm Name", "Gen To Do", "To Do"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Get$(Name)", "1", "Fetch$(Name)", "Get$(Name)", "GetCount"}));
}


// The same page with the mouse and the keyboard: a click on a variable
// shows that variable's value, and what is typed then is that variable's.
TEST_F(StdWizPagesTest, AClickedVariableIsTheOneShownAndTyped)
{
    std::vector<std::string> seen;
    RunDriven(Property, NewProperty, [&](CPropertySheet&) {
        AnswerCount();
        Click(1004);
        Next();
        ASSERT_EQ(PageId(), Config);
        ClickEntry(1043, "Default Get Method");
        seen.push_back(TextOf(1041));
        TypeOver(1041, "Fetch$(Name)");
        ClickEntry(1043, "Gen To Do");
        seen.push_back(TextOf(1041));
        ClickEntry(1043, "Default Get Method");
        seen.push_back(TextOf(1041));
        Next();
        Next();
        ASSERT_EQ(PageId(), PropertyGet);
        seen.push_back(TextOf(1012));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Get$(Name)", "1", "Fetch$(Name)", "FetchCount"}));
}
TEST_F(StdWizPagesTest, TheComparisonIdiomFollowsTheBoxes)
{
    std::vector<std::string> idioms;
    RunDriven(ComparisonOps, ComparisonPage, [&](CPropertySheet&) {
        // The first idiom is the starting value: == and < with const.
        idioms.push_back(Idiom());
        for (int id : {1051, 1057, 1052, 1062})
            EXPECT_TRUE(Ticked(id)) << id;
        EXPECT_FALSE(Ticked(1053));
        EXPECT_TRUE(Ticked(1059));  // its starting value, shown disabled
        EXPECT_FALSE(Enabled(1059));
        EXPECT_FALSE(Enabled(1056));
        Click(1053);
        EXPECT_TRUE(Enabled(1059));
        idioms.push_back(Idiom());  // > without the complementary box
        Click(1061);
        idioms.push_back(Idiom());
        Click(1056);  // inline is not looked at
        idioms.push_back(Idiom());
        // Unlike 1056, this box counts for the idiom: clearing it turns Complete into Custom.
        Click(1059);
        idioms.push_back(Idiom());
        Click(1052);
        EXPECT_FALSE(Enabled(1062));
        EXPECT_FALSE(Enabled(1055));
        // Now the other way round: choosing an idiom sets the boxes. It ticks 1052 and 1059 again,
        // which the clicks had cleared, and clears 1051, which disables 1057.
        ChooseIdiom("Ordered Category");
        EXPECT_FALSE(Ticked(1051));
        EXPECT_TRUE(Ticked(1052));
        EXPECT_TRUE(Ticked(1059));
        EXPECT_FALSE(Enabled(1057));
        EXPECT_TRUE(Enabled(1062));
    });
    EXPECT_EQ(
        idioms, (std::vector<std::string>{"STL Container Compatible", "Custom", "Complete", "Complete", "Custom"}));
}

TEST_F(StdWizPagesTest, NonCopyableTicksTheSevenBoxesAndOnlyTheDestructorPageFollows)
{
    std::vector<UINT> pages;
    RunDriven(ConcreteMethods, ConcretePage, [&](CPropertySheet&) {
        ChooseIdiom("Non-Copyable");
        for (int id : {1102, 1104, 1079, 1087, 1103, 1088, 1081})
            EXPECT_TRUE(Ticked(id)) << id;
        Next();
        pages.push_back(PageId());
        Back();
        ASSERT_EQ(PageId(), ConcretePage);
        ChooseIdiom("Concrete (Copyable)");
        EXPECT_FALSE(Ticked(1104));
        // After this click the dependent box 1104 is disabled, no named idiom matches, and Next
        // goes to 113, past the default constructor page 112.
        Click(1102);
        EXPECT_FALSE(Enabled(1104));
        EXPECT_EQ(Idiom(), "Custom");
        Next();
        pages.push_back(PageId());
    });
    EXPECT_EQ(pages, (std::vector<UINT>{DtorPage, 113}));
}

}  // namespace
