// The standard wizard module as the host sees it after loading: the twelve
// wizards with their names, categories, descriptions, templates and icons
// in gallery order, the counts by category in the host's add-in list, and
// which wizards run without an open class that the host can update.
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/addins.h"
#include "platform/uiids.h"
#include "support/wizards/stdwiz_fixture.h"
#include "ui/msgbox.h"
#include "wizards/stdaddin.h"

namespace {

// Compares what the loaded standard module reports with one table, in which a row's position is
// the wizard's index in the module. The fixture supplies the loaded addIn, the test host and the
// module's path; the direct checks ask the wizards through addIn, while the gallery test unloads
// the module and reads it again through the host's own list. The refusal tests change what the
// host allows or describes, call Run and then look at host.generatorRuns to see that nothing was
// generated. A wizard added, removed or moved needs the same change in the table, since the loops
// pair both by index.
struct WizardRow {
    const char* name;
    const char* category;
    const char* dxTemplate;
    // The value GetIconIndex must give. Members share 135 and Patterns share 144, while Objects
    // has 143 and 145; these four values match the four pictures counted through the host's list.
    unsigned icon;
    bool needsClass;
    const char* description;
};

// clang-format off
const WizardRow kWizards[] = {
    {"New Object", "Objects", "NewObjectWizard.dxt", 143, false,
     "Creates a new Zorvane object using a variety of standard patterns and idioms."},
    {"Empty Class", "Objects", "", 145, false,
     "Creates a new Zorvane object with the minimal number of properties."},
    {"Conversion (Cast) Operator", "Members", "CastOpWizard.dxt", 135, true,
     "Adds a new conversion (cast) operator to the current class."},
    {"Comparison Operators", "Members", "ComparisonOpsWizard.dxt", 135, true,
     "Adds one or more comparison operators to the current class."},
    {"Concrete Methods & Operators", "Members", "ConcreteMethodsAndOpsWizard.dxt", 135, true,
     "Adds constructors, assignment operator, and/or destructor based on desired semantic idiom."},
    {"Property (Get/Set)", "Members", "GetSetWizard.dxt", 135, true,
     "Adds a new property with optional get (accessor) and and set (mutator) methods."},
    {"Global Function", "Members", "GlobalFnWizard.dxt", 135, true,
     "This wizard creates a new C or C++ function and adds it to the current Zorvane object.\n"},
    {"Member Function", "Members", "MemberFunctionWizard.dxt", 135, true,
     "Adds a new member function to the current class."},
    {"Singleton (GoF)", "Patterns", "SingletonWizard.dxt", 144, false,
     "A singleton is an object for which there is at most once instance.  This wizard creates a new class "
     "based on the Singleton pattern as described in the \"Gang of Four\" book."},
    {"Singleton (Enhanced)", "Patterns", "SingletonExWizard.dxt", 144, false,
     "A singleton is an object for which there is at most once instance.  This wizard creates a new "
     "singleton object with enhanced features such as reference counting, garbage collection, and subclassing."},
    {"Prototype", "Patterns", "Prototype.dxt", 144, true,
     "Adds a method to the current object that allows it to be used as a prototype for creating new object "
     "instances."},
    {"Owned Object", "Patterns", "OwnedObject.dxt", 144, true,
     "This wizard adds methods to the current Zorvane object to create and manage an object instance (the "
     "\"owned object\") that is owned by the current object.\n\nOptional features include the use of a "
     "factory method to create the owned object and automatic object clean up using a smart pointer."},
};
// clang-format on

TEST_F(StdWizModuleTest, TheAddInIsNamedAndKeepsTheHostsInterval)
{
    // The cast checks the concrete class behind the add-in pointer and gives access to its name.
    // The variable called std does not disturb std:: names, because lookup before :: ignores
    // variables.
    auto* std = dynamic_cast<CZrvnStdAddIn*>(addIn);
    ASSERT_NE(std, nullptr);
    EXPECT_STREQ(std->GetAddInName(), "ZrvnWiz.zwz");
    EXPECT_EQ(addIn->GetInactiveInterval(), -2);
    ASSERT_EQ(addIn->GetNumWizards(), 12);
    // Valid indexes run from 0 to 11, so 12 is the first past the end and must give null.
    EXPECT_EQ(Wizard(12), nullptr);
}

TEST_F(StdWizModuleTest, TheTwelveWizardsAreThoseOfTheTableInOrder)
{
    // Asserted first because the loop runs to the module's count and uses it to index the table;
    // one wizard too many would read past its end.
    ASSERT_EQ(addIn->GetNumWizards(), static_cast<int>(std::size(kWizards)));
    for (int i = 0; i < addIn->GetNumWizards(); ++i) {
        const WizardRow& row = kWizards[i];
        CZrvnWizard* wizard = Wizard(i);
        ASSERT_NE(wizard, nullptr) << i;
        EXPECT_EQ(Text(wizard, &CZrvnWizard::GetName), row.name) << i;
        EXPECT_EQ(Text(wizard, &CZrvnWizard::GetCategory), row.category) << row.name;
        EXPECT_EQ(Text(wizard, &CZrvnWizard::GetDescription), row.description) << row.name;
        EXPECT_STREQ(wizard->GetDXTemplate(), row.dxTemplate) << row.name;
        EXPECT_EQ(wizard->GetSplashBitmap(), nullptr) << row.name;
        // No icons of their own: the category's (Empty Class its own) serves
        // both sizes, kept as the large icon.
        for (int large : {0, 1}) {
            HICON icon = wizard->GetImageIcon(large);
            ASSERT_TRUE(wizard->IsIconIndexHandle(icon)) << row.name;
            EXPECT_EQ(wizard->GetIconIndex(icon), row.icon) << row.name;
        }
    }
}

TEST_F(StdWizModuleTest, TheHostListsTwelveWizardsInThreeCategoriesWithTheirIcons)
{
    Unload();  // the list loads the module itself
    TZrvnAddInList list;
    ASSERT_TRUE(list.AllowDirectory(sys.At("modules").c_str()));
    ASSERT_EQ(list.LoadAddIn(module.c_str(), 0), 1) << list.Status() << " " << list.DiagMsg();
    ASSERT_EQ(list.GetNumWizards(), 12);
    std::map<std::string, int> perCategory;
    for (int i = 0; i < list.GetNumWizards(); ++i) {
        TZrvnWizardInfo* info = list.GetWizardInfo(i);
        EXPECT_STREQ(info->GetName(), kWizards[i].name);
        ++perCategory[list.GetCategoryName(info->GetCategoryIndex())];
        HICON icon = list.GetImageIcon(info->GetImageIndex(), 1);
        ASSERT_NE(icon, nullptr) << kWizards[i].name;
        EXPECT_EQ(icon->width, 32);
        EXPECT_EQ(icon->height, 32);
    }
    // Comparing the whole map also catches an extra or misspelled category, not just a wrong
    // count; 2 + 6 + 4 accounts for the twelve.
    EXPECT_EQ(perCategory, (std::map<std::string, int>{{"Objects", 2}, {"Members", 6}, {"Patterns", 4}}));
    // Objects, Members, Patterns and Empty Class: four different pictures.
    std::set<std::vector<std::uint32_t>> images;
    // The set keeps one copy of equal pixel data, so the twelve icons shrink to the number of
    // different pictures, whatever image indexes they have.
    for (int i = 0; i < list.GetNumWizards(); ++i)
        images.insert(list.GetImageIcon(list.GetWizardInfo(i)->GetImageIndex(), 1)->argb);
    EXPECT_EQ(images.size(), 4u);
    list.Flush();
}

TEST_F(StdWizModuleTest, WithoutAnUpdatableClassTheMemberWizardsRefuseToRun)
{
    host.canUpdateClass = 0;
    for (int i = 0; i < addIn->GetNumWizards(); ++i) {
        const WizardRow& row = kWizards[i];
        EXPECT_EQ(Wizard(i)->CanRun(&host), row.needsClass ? 0 : 1) << row.name;
        if (row.needsClass) {
            // Run is called although CanRun has just answered 0, so the refusal must also be in
            // Run and not be left to the caller.
            EXPECT_EQ(Wizard(i)->Run(&host), IDCANCEL) << row.name;  // 2, without a sheet
        }
    }
    EXPECT_TRUE(host.generatorRuns.empty());
    // The same wizard objects must agree to run once the class can be updated, which shows that
    // they ask the host anew and keep no earlier refusal.
    host.canUpdateClass = 1;
    for (int i = 0; i < addIn->GetNumWizards(); ++i)
        EXPECT_EQ(Wizard(i)->CanRun(&host), 1) << kWizards[i].name;
}

TEST_F(StdWizModuleTest, EmptyClassAnswers0WithoutASheetOrTemplate)
{
    host.canUpdateClass = 0;
    // Index 1 is Empty Class in the table. The 0 is not a refusal, which would be IDCANCEL, 2.
    EXPECT_EQ(Wizard(1)->Run(&host), 0);
    EXPECT_TRUE(host.generatorRuns.empty());
}

// A host that may change its class but does not describe it: every wizard
// that adds to the open class says which description is missing and ends
// without a sheet; nothing is generated, so no '*' stands in for the class.
TEST_F(StdWizModuleTest, AMemberWizardRefusesAHostThatDoesNotDescribeTheClass)
{
    std::vector<std::string> shown;
    TMessageBoxScript previous = SetMessageBoxScript([&](const char* text, const char*, UINT) {
        shown.emplace_back(text);
        return IDOK;
    });
    // Two rounds fix the order of the checks: a host that describes nothing is told of ClassName,
    // and one that gives ClassName is told of ClassDataMembers.
    for (const char* given : {"", "ClassName"}) {
        SCOPED_TRACE(given);
        host.ResetGenerator();
        if (*given != '\0')
            host.AddValue("ClassName", "Widget");
        const std::string missing = *given == '\0' ? "ClassName" : "ClassDataMembers";
        for (int i = 0; i < addIn->GetNumWizards(); ++i) {
            if (!kWizards[i].needsClass)
                continue;
            shown.clear();
            EXPECT_EQ(Wizard(i)->Run(&host), IDCANCEL) << kWizards[i].name;
            ASSERT_EQ(shown.size(), 1u) << kWizards[i].name;
            // Only the bracketed part is fixed, such as (no ClassDataMembers) in the second round;
            // the rest of the wording is free.
            EXPECT_NE(shown[0].find("(no " + missing + ")"), std::string::npos) << shown[0];
        }
    }
    SetMessageBoxScript(previous);
    EXPECT_TRUE(host.generatorRuns.empty());
}

}  // namespace
