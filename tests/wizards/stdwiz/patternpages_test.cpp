// The pages of the conversion operator, the function wizards, the
// singletons, Prototype and Owned Object, driven inside their sheets: the
// function pages' order as the advanced page chooses, the parameter and
// exception lists read by the list parser when their page is saved, a
// static member function that cannot be const, the singletons' qualified
// name and pages, the owned object's role name that follows its type, the
// standard methods' captions, and the factory page's enabling.
#include <string>
#include <vector>

#include <QComboBox>
#include <gtest/gtest.h>

#include "support/wizards/stdwiz_fixture.h"
#include "ui/msgbox.h"

namespace {

// Drives the pattern and function wizards through their sheets and checks three things: which
// pages the answers bring up, how one control changes others, and which values reach the host.
// RunDriven runs a lambda on the wizard's first page; WalkToFinish records the path from the
// current page, and HostValue reads, after the run, what the wizard left with the host. Tables of
// rows repeat a run with other clicks, and host.ResetGenerator stands before each such run because
// the host keeps earlier answers.
enum Wizards {
    CastOp = 2,
    GlobalFn = 6,
    MemberFn = 7,
    Singleton = 8,
    SingletonEx = 9,
    Prototype = 10,
    OwnedObject = 11
};
enum Pages {
    FinishPage = 104,
    Config = 105,
    AdvancedObject = 107,
    Description = 116,
    MemberFnPage = 117,
    AdvancedFn = 119,
    GlobalFnPage = 120,
    CastPage = 124,
    SampleCode = 125,
    Exceptions = 126,
    SingletonPage = 128,
    SingletonExPage = 129,
    PrototypePage = 130,
    OwnedPage = 131,
    StdMethods = 132,
    Factory = 133,
};

class StdWizPatternPagesTest : public StdWizModuleTest {
protected:
    // Finds the entry by its text, so the tests do not depend on the list's order, and then
    // notifies the page itself, as setting the index in code is not a user's choice.
    void Choose(int id, const char* entry)
    {
        auto* combo = qobject_cast<QComboBox*>(Item(id));
        const int index = combo->findText(entry);
        ASSERT_GE(index, 0) << entry;
        combo->setCurrentIndex(index);
        AfxNotifyParent(combo, CBN_SELCHANGE);
    }
    // The pages from the current one to Finish, moving with Next.
    std::vector<UINT> WalkToFinish()
    {
        std::vector<UINT> pages{PageId()};
        // A refused Next leaves the same page current, so the limit of 20 ends the loop; the
        // repeated id then shows in the failed comparison.
        while (PageId() != FinishPage && pages.size() < 20) {
            Next();
            pages.push_back(PageId());
        }
        return pages;
    }
    std::string HostValue(const char* name)
    {
        std::string value;
        return host.LookupValue(name, value) ? value : "<none>";
    }
};

TEST_F(StdWizPatternPagesTest, TheAdvancedPageChoosesTheFunctionPages)
{
    struct Row {
        Wizards wizard;
        UINT first;
        std::vector<int> clicks;  // on the advanced page
        std::vector<UINT> pages;
    };
    // Compared with one another, the rows show what the boxes do: 1112 brings in Exceptions before
    // Description, 1111 brings in SampleCode after it, and 1075 takes Description out.
    const Row rows[] = {
        {GlobalFn, GlobalFnPage, {}, {GlobalFnPage, AdvancedFn, Description, FinishPage}},
        {GlobalFn, GlobalFnPage, {1112, 1111},
            {GlobalFnPage, AdvancedFn, Exceptions, Description, SampleCode, FinishPage}},
        {MemberFn, MemberFnPage, {1075}, {MemberFnPage, AdvancedFn, FinishPage}},
        {MemberFn, MemberFnPage, {1075, 1112}, {MemberFnPage, AdvancedFn, Exceptions, FinishPage}},
    };
    for (const Row& row : rows) {
        std::vector<UINT> pages;
        bool moreHidden = false;
        host.ResetGenerator();
        // Must follow the reset: a member function wizard refuses a host that does not describe
        // its class.
        DescribeClass();
        RunDriven(row.wizard, row.first, [&](CPropertySheet&) {
            Type(1012, "Area");
            Type(1011, "double");
            pages.push_back(PageId());
            Next();
            moreHidden = !Item(1113)->isVisible() && !Enabled(1113);
            for (int id : row.clicks)
                Click(id);
            for (UINT page : WalkToFinish())
                pages.push_back(page);
        });
        EXPECT_EQ(pages, row.pages) << row.clicks.size();
        EXPECT_TRUE(moreHidden);
    }
}

TEST_F(StdWizPatternPagesTest, TheListsAreParsedWhenTheirPageIsSaved)
{
    const int result = RunDriven(GlobalFn, GlobalFnPage, [&](CPropertySheet&) {
        Type(1012, "Copy");
        Type(1011, "int");
        Type(1072, "const char* from = \"a,b\", // the source\nchar* to");
        Next();
        Click(1112);
        Next();
        ASSERT_EQ(PageId(), Exceptions);
        Type(1072, "std::bad_alloc // out of memory");
        WalkToFinish();
        Finish();
    });
    EXPECT_EQ(result, static_cast<int>(ID_WIZFINISH));
    // The comma inside "a,b" does not split the list, the comment after the separating comma
    // belongs to the item before it, and the quotes are escaped in this form. The second item has
    // no comment, so its second string is empty.
    EXPECT_EQ(HostValue("DxParameters"), "\"const char* from = \\\"a,b\\\"\",\"the source\"\n\"char* to\",\"\"");
    EXPECT_EQ(HostValue("DisplayParameters"), "const char* from = \"a,b\"\t// the source\nchar* to");
    // Only the declared names remain: the type, the default value and the comment are left out.
    EXPECT_EQ(HostValue("NamedParameters"), "from\nto");
    EXPECT_EQ(HostValue("DxExceptions"), "\"std::bad_alloc\",\"out of memory\"");
    EXPECT_EQ(HostValue("DisplayExceptions"), "std::bad_alloc\t// out of memory");
}

TEST_F(StdWizPatternPagesTest, AStaticMemberFunctionCannotBeConst)
{
    std::vector<bool> enabled;
    RunDriven(MemberFn, MemberFnPage, [&](CPropertySheet&) {
        enabled.push_back(Enabled(1000));
        Choose(1076, "Static");
        enabled.push_back(Enabled(1000));
        Choose(1076, "Virtual");
        enabled.push_back(Enabled(1000));
        Choose(1076, "Static");
        Type(1012, "Count");
        Type(1011, "int");
        Next();
        Back();  // the page is loaded again with Static chosen
        // This time no choice was made just before, so the disabled state must come from loading
        // the stored answer, not from the combo box's notification.
        enabled.push_back(Enabled(1000));
    });
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, false}));
}

TEST_F(StdWizPatternPagesTest, TheCastPageNeedsItsReturnType)
{
    std::vector<UINT> pages;
    int boxes = 0;
    TMessageBoxScript previous = SetMessageBoxScript([&](const char*, const char*, UINT) {
        ++boxes;
        return IDOK;
    });
    RunDriven(CastOp, CastPage, [&](CPropertySheet&) {
        Type(1011, "");
        Next();  // refused: the return type is required
        pages.push_back(PageId());
        Type(1011, "long");
        Next();
        pages.push_back(PageId());
    });
    SetMessageBoxScript(previous);
    EXPECT_EQ(pages, (std::vector<UINT>{CastPage, FinishPage}));
    EXPECT_EQ(boxes, 1);
}

TEST_F(StdWizPatternPagesTest, TheSingletonsQualifyTheirNameAndShowTheirPages)
{
    struct Row {
        Wizards wizard;
        UINT first;
        std::vector<int> clicks;
        std::vector<UINT> pages;
    };
    // 1080 brings in page 108 and 1100 page 109. The last row clicks both in turn and gets only
    // 109, because the later of the two clears the earlier.
    const Row rows[] = {
        {Singleton, SingletonPage, {}, {SingletonPage, AdvancedObject, FinishPage}},
        {Singleton, SingletonPage, {1080}, {SingletonPage, 108, AdvancedObject, FinishPage}},
        {SingletonEx, SingletonExPage, {1080, 1100, 1115}, {SingletonExPage, 109, AdvancedObject, FinishPage}},
    };
    for (const Row& row : rows) {
        std::vector<UINT> pages;
        host.ResetGenerator();
        RunDriven(row.wizard, row.first, [&](CPropertySheet&) {
            Type(1012, "Registry");
            Type(1097, "Geo");
            for (int id : row.clicks)
                Click(id);
            pages = WalkToFinish();
            Finish();
        });
        EXPECT_EQ(pages, row.pages) << row.clicks.size();
        EXPECT_EQ(HostValue("QualifiedName"), "Geo::Registry");
    }
    // Read after the loop, so it belongs to the last row, the enhanced singleton; the reset at the
    // top of the loop has removed the values of the rows before.
    EXPECT_EQ(HostValue("fRefCount"), "1");
}

TEST_F(StdWizPatternPagesTest, ThePrototypePageSetsTheCloneMethod)
{
    std::vector<UINT> pages;
    RunDriven(Prototype, PrototypePage, [&](CPropertySheet&) {
        Click(1119);
        Click(1120);
        pages = WalkToFinish();
        Finish();
    });
    EXPECT_EQ(pages, (std::vector<UINT>{PrototypePage, FinishPage}));
    EXPECT_EQ(HostValue("fAbstract"), "1");
    EXPECT_EQ(HostValue("fByReference"), "0");
    EXPECT_NE(host.lastGenerated.find("+FnType:PureVirtual"), std::string::npos) << host.lastGenerated;
}

TEST_F(StdWizPatternPagesTest, TheRoleNameFollowsTheTypeUntilEditedByHand)
{
    std::vector<std::string> names;
    RunDriven(OwnedObject, OwnedPage, [&](CPropertySheet&) {
        Type(1010, "CEngine");
        // The leading C of the type is dropped: CEngine gives Engine.
        names.push_back(TextOf(1012));
        Type(1010, "CWheel");
        names.push_back(TextOf(1012));
        Type(1012, "Spare");
        // The name was typed by hand just before, so the new type CTyre must leave Spare in place.
        Type(1010, "CTyre");
        names.push_back(TextOf(1012));
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Engine", "Wheel", "Spare"}));
}

TEST_F(StdWizPatternPagesTest, TheStandardMethodsAreCaptionedAndTheFactoryFollowsItsBox)
{
    std::vector<std::string> captions;
    std::vector<bool> enabled;
    std::vector<UINT> pages;
    RunDriven(OwnedObject, OwnedPage, [&](CPropertySheet&) {
        Type(1010, "CEngine");
        Click(1004);  // the configuration page comes next
        Next();
        pages.push_back(PageId());
        Next();
        pages.push_back(PageId());
        // The captions are filled with the role name derived from CEngine, so they read
        // GetEngine() method and not GetCEngine() method.
        for (int id : {1002, 1132, 1133})
            captions.push_back(TextOf(id));
        Next();
        pages.push_back(PageId());
        EXPECT_EQ(TextOf(1012), "CreateEngine");
        for (int id : {1015, 1076, 1013, 1134})
            enabled.push_back(Enabled(id));
        // Clearing the box disables the four controls read next but not the method's name, 1012,
        // which is checked apart.
        Click(1123);
        for (int id : {1015, 1076, 1013, 1134})
            enabled.push_back(Enabled(id));
        EXPECT_TRUE(Enabled(1012));
        Next();
        Back();  // loaded again with the box cleared
        for (int id : {1015, 1076, 1013, 1134})
            enabled.push_back(Enabled(id));
    });
    EXPECT_EQ(pages, (std::vector<UINT>{Config, StdMethods, Factory}));
    EXPECT_EQ(
        captions, (std::vector<std::string>{"GetEngine() method", "PeekEngine() method", "DestroyEngine() method"}));
    // Three groups of four, in the order recorded: enabled at first, disabled after the click, and
    // still disabled when the page is loaded again.
    EXPECT_EQ(
        enabled, (std::vector<bool>{true, true, true, true, false, false, false, false, false, false, false, false}));
}

}  // namespace
