// The smart-insert menu's model: which items a text's owner offers, their
// captions and ids, the user's snippets of "SmartIns.ini", and what an item
// inserts ("@" places the caret, "$" expands through the generator's
// dictionary and never through the environment).
#include "edit/smartinsert.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/status.h"
#include "model/dictionary.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace {

// The captions of a list of items, submenus as "caption{...}", separators
// as "-".
std::string Shape(const std::vector<TSmartInsertItem>& items)
{
    // The "|" goes before each item but the first, at every depth. A text, a separator and a
    // submenu of two read as "a|-|b{c|d}".
    std::string out;
    for (const TSmartInsertItem& item : items) {
        if (!out.empty())
            out += "|";
        if (item.kind == TSmartInsertItem::Separator)
            out += "-";
        else if (item.kind == TSmartInsertItem::Text)
            out += item.caption;
        else
            out += item.caption + "{" + Shape(item.items) + "}";
    }
    return out;
}

// The common starting point of the function tests: names only, with no parameters, bases or return
// type. Each test adds what its menu should react to.
TSmartInsertSources MoveFunction()
{
    TSmartInsertSources sources;
    sources.isFunction = true;
    sources.functionName = "Move";
    sources.qualifiedClass = "geo::Point";
    sources.nameSpace = "geo";
    return sources;
}

// Keeps the three lists in step, index by index: "dx" and "int" add "int dx", "dx" and "int".
void AddParameter(TSmartInsertSources& sources, const char* name, const char* type)
{
    sources.parameters.push_back(std::string(type) + " " + name);
    sources.parameterNames.emplace_back(name);
    sources.parameterTypes.emplace_back(type);
}

TEST(SmartInsertMenu, ItemsOfAFunctionByWhatItHas)
{
    struct TCase {
        const char* what;
        int parameters;
        bool bases;
        const char* returnType;
        bool group;
        const char* expected;
    } cases[] = {
        {"two parameters and a base", 2, true, "int", false,
            "&1)  dx|&2)  dy|-|&Parameter List|-|&Function Name|&Qualified Name|&Namespace|&Return Type|"
            "&Default Function Call|De&legated Function Call|&Useful Types{&1)  Base|&2)  double|&3)  int}"},
        {"one parameter: no list", 1, false, "  ", false,
            "&1)  dx|-|&Function Name|&Qualified Name|&Namespace|&Default Function Call|&Useful Types{&1)  int}"},
        {"a function group has no qualified name", 0, false, "", true,
            "&Function Name|&Namespace|&Default Function Call"},
    };
    // The useful types come from what the case adds. In the first, int is both a parameter type
    // and the return type but is listed once; the last has no types, so its submenu is missing.
    for (const TCase& c : cases) {
        TSmartInsertSources sources = MoveFunction();
        sources.functionGroup = c.group;
        if (c.parameters >= 1)
            AddParameter(sources, "dx", "int");
        if (c.parameters >= 2)
            AddParameter(sources, "dy", "double");
        sources.baseClassesValid = c.bases;
        if (c.bases)
            sources.baseClasses.push_back("Base");
        // Set in all three cases, so the text alone decides: "int" brings the Return Type item,
        // while "  " and "" leave it out.
        sources.returnTypeValid = true;
        sources.returnType = c.returnType;
        TSmartInsertMenu menu;
        menu.Build(sources);
        EXPECT_EQ(Shape(menu.Items()), c.expected) << c.what;
    }
}

TEST(SmartInsertMenu, TextsOfTheNamesAndCalls)
{
    TSmartInsertSources sources = MoveFunction();
    AddParameter(sources, "dx", "int");
    AddParameter(sources, "dy", "int");
    // The bases are marked valid but none is added. The delegated call is still offered, so it
    // hangs on this flag and not on the number of bases.
    sources.baseClassesValid = true;
    TSmartInsertMenu menu;
    menu.Build(sources);
    std::vector<std::string> texts;
    // Ids run on from ID_SMART_INSERT_FIRST in menu order, through the submenus too. Separators
    // and submenu captions take none, so counting up to Count() meets each text once.
    for (int i = 0; i < menu.Count(); ++i)
        texts.push_back(*menu.TextOf(ID_SMART_INSERT_FIRST + static_cast<std::uint32_t>(i)));
    // The closing "int" is the useful type of both parameters, listed once. No return type was
    // marked valid, so none appears between the namespace and the calls.
    EXPECT_EQ(texts, (std::vector<std::string>{"dx", "dy", "dx, dy", "Move", "geo::Point::Move", "geo", "Move(dx, dy)",
                         "_Inherited::Move(dx, dy)", "int"}));
    // The ids just below the first and just past the last item give null, so a caller has to check
    // before it dereferences.
    EXPECT_EQ(menu.TextOf(ID_SMART_INSERT_FIRST - 1), nullptr);
    EXPECT_EQ(menu.TextOf(ID_SMART_INSERT_FIRST + static_cast<std::uint32_t>(menu.Count())), nullptr);
}

TEST(SmartInsertMenu, UsefulTypesAreSortedOnceWithTheirMarksMadeSafe)
{
    TSmartInsertSources sources;
    // "Base" arrives both as a parameter type and as a base class and must come out once. "*all"
    // among the exceptions yields no item.
    AddParameter(sources, "a", "$(T)&");
    AddParameter(sources, "b", "Base");
    sources.baseClasses = {"Base", "alpha"};
    sources.templateArguments = {"T"};
    sources.exceptions = {"*all", "Error"};
    TSmartInsertMenu menu;
    menu.Build(sources);
    const TSmartInsertItem& types = menu.Items().back();
    ASSERT_EQ(types.caption, "&Useful Types");
    // The order ignores case, as "alpha" stands before "Base". The caption leaves the mark out and
    // doubles the '&', while the text to insert keeps both as they are.
    EXPECT_EQ(Shape(types.items), "&1)  (T)&&|&2)  alpha|&3)  Base|&4)  Error|&5)  T");
    // A "$" of a type becomes "@": inserting it places the caret.
    EXPECT_EQ(*menu.TextOf(types.items[0].id), "@(T)&");
}

TEST(SmartInsertMenu, CaptionsNumberToZAndThenShowTheLabelAlone)
{
    // Numbers 0 to 9 give digits and 10 to 35 the letters a to z. From 36 on there is no key left
    // and the label stands without a prefix.
    EXPECT_EQ(TSmartInsertMenu::Caption(0, "x"), "&0)  x");
    EXPECT_EQ(TSmartInsertMenu::Caption(9, "x"), "&9)  x");
    EXPECT_EQ(TSmartInsertMenu::Caption(10, "x"), "&a)  x");
    EXPECT_EQ(TSmartInsertMenu::Caption(35, "x"), "&z)  x");
    EXPECT_EQ(TSmartInsertMenu::Caption(36, "x"), "x");
    TSmartInsertSources sources;
    // Items count from 1, so the 35th class is the last to get a letter, "z", and 37 classes leave
    // two without one.
    for (int i = 1; i <= 37; ++i)
        sources.openClasses.push_back("C" + std::to_string(i));
    TSmartInsertMenu menu;
    menu.Build(sources);
    ASSERT_EQ(menu.Items().size(), 1u);
    const std::vector<TSmartInsertItem>& classes = menu.Items()[0].items;
    ASSERT_EQ(classes.size(), 37u);
    EXPECT_EQ(classes[34].caption, "&z)  C35");
    EXPECT_EQ(classes[35].caption, "C36");
    EXPECT_EQ(classes[36].caption, "C37");
}

// Gives each test its own scratch system to hold the snippets file. Write returns the path, which
// the test must put into snippetsFile before it calls Build.
class SmartInsertSnippets : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }
    std::string Write(const std::string& text)
    {
        const std::string path = sys.At("SmartIns.ini");
        WriteText(path, text);
        return path;
    }
    TSystemFixture sys{"zrvn-smartinsert"};
};

TEST_F(SmartInsertSnippets, SectionsBecomeSubmenusAndEmptyValuesSeparators)
{
    TSmartInsertSources sources;
    sources.openClasses = {"Point"};
    // Blanks around key and value are cut, so "for = for (@;;)  " inserts "for (@;;)". A value of
    // blanks alone counts as empty, and a section without keys gets no submenu.
    sources.snippetsFile =
        Write("[Empty]\n[Loops]\nfor = for (@;;)  \nblank=\nwhile=while (x)\n[Only separators]\na=\nb=  \n");
    TSmartInsertMenu menu;
    menu.Build(sources);
    EXPECT_EQ(Shape(menu.Items()), "&Open Classes{&1)  Point}|-|Loops{for|-|while}|Only separators{-|-}");
    // Point took the first id and the separator none, so the first snippet follows directly.
    EXPECT_EQ(*menu.TextOf(ID_SMART_INSERT_FIRST + 1), "for (@;;)");
}

TEST_F(SmartInsertSnippets, TheMenuEndsAtItsHundredAndTwentiethItem)
{
    std::string text = "[Many]\n";
    // More keys than the menu can hold, so that the limit cuts the section short and not its end.
    for (int i = 0; i < 130; ++i)
        text += "k" + std::to_string(i) + "=v\n";
    TSmartInsertSources sources;
    AddParameter(sources, "a", "int");
    sources.snippetsFile = Write(text);
    TSmartInsertMenu menu;
    menu.Build(sources);
    EXPECT_EQ(menu.Count(), 120);
    // The snippets come after the function's own items, so the section is the last one at the top
    // level.
    const std::vector<TSmartInsertItem>& many = menu.Items().back().items;
    ASSERT_EQ(many.size(), 118u);  // 120 less the parameter and its type
    EXPECT_EQ(many.back().caption, "k117");
    EXPECT_EQ(many.back().id, ID_SMART_INSERT_LAST);
}

TEST(SmartInsertion, TheFirstAtMarksTheCaretAndTheDictionaryExpandsDollars)
{
    // The caret position is counted back from the end of the text in characters, not bytes: "é@é"
    // gives 1. In "for (@;;) {}" the six characters ";;) {}" follow the mark. Only the first "@"
    // is taken out, so "a@b@c" keeps its second one and gives 3. A text without a mark gives 0,
    // the caret at its end.
    TGenDictionary dictionary;
    dictionary.Add("who", "Zorvane");
    struct TCase {
        const char* text;
        const char* inserted;
        int caretBack;
    } cases[] = {
        {"for (@;;) {}", "for (;;) {}", 6},
        {"a@b@c", "ab@c", 3},
        {"tail@", "tail", 0},
        {"é@é", "éé", 1},
        {"by $(who)@!", "by Zorvane!", 1},
        {"plain", "plain", 0},
    };
    for (const TCase& c : cases) {
        TSmartInsertion insertion;
        ESP failure;
        ASSERT_TRUE(PrepareInsertion(c.text, &dictionary, insertion, failure)) << c.text;
        EXPECT_EQ(insertion.text, c.inserted) << c.text;
        EXPECT_EQ(insertion.caretBack, c.caretBack) << c.text;
    }
}

TEST(SmartInsertion, TheEnvironmentIsNeverRead)
{
    // Really set, so that a failing expansion below can only mean the variable was not looked up
    // in the environment.
    ASSERT_EQ(setenv("ZRVN_SMART_SECRET", "leaked", 1), 0);
    TGenDictionary dictionary;
    TSmartInsertion insertion;
    ESP failure;
    // A variable missing from the dictionary fails the whole insertion, and no part of the text is
    // handed out.
    EXPECT_FALSE(PrepareInsertion("$(ZRVN_SMART_SECRET)", &dictionary, insertion, failure));
    EXPECT_EQ(failure.Status(), ESP_VARIABLE_NOT_DEFINED);
    EXPECT_EQ(insertion.text, "");
    EXPECT_FALSE(PrepareInsertion("$(?ZRVN_SMART_SECRET)", &dictionary, insertion, failure));
    // The dictionary given still reads the environment for its own users.
    String direct;
    // Runs on the same dictionary after the two refusals, so it also shows that PrepareInsertion
    // leaves no lasting restriction on it.
    EXPECT_TRUE(dictionary.Expand("$(ZRVN_SMART_SECRET)", direct));
    EXPECT_STREQ(direct.c_str(), "leaked");
    // The environment belongs to the whole process and would otherwise reach the tests that run
    // later.
    unsetenv("ZRVN_SMART_SECRET");
}

}  // namespace
