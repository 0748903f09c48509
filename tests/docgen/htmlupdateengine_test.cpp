// The web update engine: the protocol calls and what they store, the order of
// the page writers (set-up, class pages, lists, charts, browser), cancels,
// a repeated end of the stream, and failures shown once.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docgen/htmloptions.h"
#include "docgen/htmlupdateengine.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/textblock.h"
#include "support/docgen/recording_toolbox.h"
#include "support/kernel/recording_status.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace fs = std::filesystem;

namespace {

// Stream buffer iterators skip no white space, so line ends stay in the result: a block with the
// one line "the left" gives that text followed by a newline.
std::string BlockText(const TTextBlock& block)
{
    std::istream& in = block.GetInputStream();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Drives one engine against a temporary system, with recorders in place of the status dialog and
// the toolbox. Tests send protocol calls in stream order, then look at the class record, the
// hierarchy, the files in the web folder and what the recorders saw.
class HtmlUpdateEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        fs::create_directories(Web());
        // Must be set before the first call of Engine(), which hands the options to the engine.
        // The folder itself is made just above, so a test can place obstacles in it.
        options.webDirectory = Web().c_str();
    }

    std::string Web(const std::string& relative = "") const
    {
        return relative.empty() ? sys.At("web") : sys.At("web/" + relative);
    }

    THTMLUpdateEngine& Engine()
    {
        // The engine is built on first use, which lets a test change options or prepare the web
        // folder beforehand, as the browser and failure tests do.
        if (!engine)
            engine = std::make_unique<THTMLUpdateEngine>(&toolbox, &sys.System(), &options, &dialog, 0);
        return *engine;
    }

    // A class begun by id and named.
    void BeginClass(ULONG32 id, const char* name)
    {
        // A fatal assertion leaves just this helper, not the test that called it, so the test body
        // goes on after a failure here. The same holds for EndClass and AddData.
        ASSERT_EQ(Engine().Class(id, EXIST_REPLACE, NOEXIST_CREATE, nullptr), 1) << Engine().Status();
        ASSERT_EQ(Engine().Name(name), 1);
    }

    void EndClass() { ASSERT_EQ(Engine().EndClass(nullptr), 1) << Engine().Status(); }

    // A data item without an id, declared by `decl`.
    void AddData(const char* decl)
    {
        // Zero as the first argument means no id, so the engine numbers the anchor itself. Without
        // an Access call before it, the item ends up in privateData.
        ASSERT_EQ(Engine().Data(0, 0, EXIST_REPLACE, NOEXIST_CREATE), 1);
        ASSERT_EQ(Engine().Name(decl), 1);
        ASSERT_EQ(Engine().EndData(nullptr), 1);
    }

    TSystemFixture sys{"zrvn-htmlupdate"};
    THTMLOptions options;
    TRecordingStatusDialog dialog;
    TRecordingToolbox toolbox{&sys.System()};
    // Declared last so that it is destroyed first: the engine was given pointers to the four
    // members above, and they must outlive it.
    std::unique_ptr<THTMLUpdateEngine> engine;
};

TEST_F(HtmlUpdateEngineTest, CallsOutOfPlaceFailWith1100AndStoreNothing)
{
    BeginClass(1, "TFoo");
    EXPECT_EQ(Engine().Parm("int x", "", ""), 0);
    EXPECT_EQ(Engine().Status(), ESP_WRONG_UPDATE_STATE);
    Engine().ClearError();
    // std::function gives the lambda that captures the code block and those that capture nothing
    // one common type, so they fit in one array.
    struct Case {
        const char* what;
        std::function<int(THTMLUpdateEngine&)> call;
    };
    TTextBlock code;
    code.AddLine("return 0;");
    const Case cases[] = {
        {"Code in a class", [&](THTMLUpdateEngine& e) { return e.Code(code); }},
        {"Access in a class", [](THTMLUpdateEngine& e) { return e.Access(ACCESS_PUBLIC); }},
        {"ExternC in a class", [](THTMLUpdateEngine& e) { return e.ExternC(1); }},
        {"Comment in a class", [](THTMLUpdateEngine& e) { return e.Comment("c"); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(Engine()), 0) << c.what;
        EXPECT_EQ(Engine().Status(), ESP_WRONG_UPDATE_STATE) << c.what;
        // The status is cleared after each refused call, so that the next case reports its own
        // error and not the one before it.
        Engine().ClearError();
    }
    // Opening a function shows that the refused Parm and Code calls were not held back for it: its
    // parameter list and code start empty. The access check does the same for the refused Access
    // call.
    ASSERT_EQ(Engine().Function(7, EXIST_REPLACE, NOEXIST_CREATE), 1);
    ASSERT_NE(Engine().CurrentFunction(), nullptr);
    EXPECT_TRUE(Engine().CurrentFunction()->parms.empty());
    EXPECT_EQ(Engine().CurrentFunction()->code.Length(), 0);
    EXPECT_EQ(Engine().ClassRecord().access, 0);
}

TEST_F(HtmlUpdateEngineTest, AnInitializerParmBeforeAnyBaseIsAcceptedAndStoresNothing)
{
    BeginClass(1, "TFoo");
    EXPECT_EQ(Engine().InitializerParm("0", "", ""), 1);
    EXPECT_EQ(Engine().Status(), 0);
    EXPECT_TRUE(Engine().ClassRecord().bases.empty());
    ASSERT_EQ(Engine().BaseClass(0, "TBar", ACCESS_PUBLIC, "why", ""), 1);
    // The same call now has a base to belong to. The base ends up with the single parameter "1",
    // so the earlier "0" was dropped and not kept for a base to come.
    EXPECT_EQ(Engine().InitializerParm("1", "", ""), 1);
    ASSERT_EQ(Engine().ClassRecord().bases.size(), 1u);
    ASSERT_EQ(Engine().ClassRecord().bases[0]->initializerParms.size(), 1u);
    EXPECT_STREQ(Engine().ClassRecord().bases[0]->initializerParms[0]->text, "1");
}

TEST_F(HtmlUpdateEngineTest, AnchorsOfItemsWithoutIdsAreNumberedAgainInEveryClass)
{
    BeginClass(1, "TFoo");
    AddData("int $x");
    AddData("char $y[4]");
    ASSERT_EQ(Engine().Function(0, EXIST_REPLACE, NOEXIST_CREATE), 1);
    ASSERT_EQ(Engine().Name("f"), 1);
    ASSERT_EQ(Engine().EndFunction(nullptr), 1);
    const TClassContainer& cls = Engine().ClassRecord();
    ASSERT_EQ(cls.privateData.size(), 2u);
    // An anchor without an id is the item's name, a running number and "id". The dollar sign marks
    // the name inside the declaration, so "char $y[4]" gives the name y and leaves "[4]" as the
    // rest. Functions have their own count: f gets 1 although two data items came before it.
    EXPECT_STREQ(cls.privateData[0]->anchor, "x1id");
    EXPECT_STREQ(cls.privateData[1]->anchor, "y2id");
    EXPECT_STREQ(cls.privateData[1]->rest, "[4]");
    ASSERT_EQ(cls.privateFunctions.size(), 1u);
    EXPECT_STREQ(cls.privateFunctions[0]->anchor, "f1id");
    EndClass();

    BeginClass(2, "TBar");
    AddData("int $z");
    ASSERT_EQ(Engine().Data(9, 0, EXIST_REPLACE, NOEXIST_CREATE), 1);
    ASSERT_EQ(Engine().Name("int $w"), 1);
    ASSERT_EQ(Engine().EndData(nullptr), 1);
    ASSERT_EQ(Engine().ClassRecord().privateData.size(), 2u);
    // An item with an id uses name and id without the suffix, here w9. It stands before z although
    // it was added later, so places in the list do not follow the order of the calls. z is
    // numbered 1 again because the count restarts with the class.
    EXPECT_STREQ(Engine().ClassRecord().privateData[0]->anchor, "w9");
    EXPECT_STREQ(Engine().ClassRecord().privateData[1]->anchor, "z1id");
}

TEST_F(HtmlUpdateEngineTest, DestructorAndConstructorNamesTakeTheClassOwnName)
{
    BeginClass(1, "N::TFoo");
    struct Case {
        const char* given;
        const char* stored;
        int kind;
    };
    // A lone "~" or "*" stands for the destructor or constructor. The stored name is built from
    // the last part of N::TFoo, without the scope, while other names pass through unchanged.
    for (const Case& c : {Case{"~", "~TFoo", TFunctionContainer::Destructor},
             Case{"*", "TFoo", TFunctionContainer::Constructor}, Case{"Draw", "Draw", TFunctionContainer::Ordinary}}) {
        ASSERT_EQ(Engine().Function(0, EXIST_REPLACE, NOEXIST_CREATE), 1);
        ASSERT_EQ(Engine().Name(c.given), 1);
        EXPECT_STREQ(Engine().CurrentFunction()->name, c.stored) << c.given;
        EXPECT_EQ(Engine().CurrentFunction()->kind, c.kind) << c.given;
        ASSERT_EQ(Engine().Global(0), 1);
        EXPECT_EQ(Engine().CurrentFunction()->global, 0);
        ASSERT_EQ(Engine().EndFunction(nullptr), 1);
    }
    // The kind also picks the list: after three functions, one is among the destructors and one
    // among the constructors.
    EXPECT_EQ(Engine().ClassRecord().privateDestructors.size(), 1u);
    EXPECT_EQ(Engine().ClassRecord().privateConstructors.size(), 1u);
}

TEST_F(HtmlUpdateEngineTest, TextsAreEscapedOnceAndNamesKeptAsGiven)
{
    BeginClass(1, "TFoo");
    ASSERT_EQ(Engine().Keywords("a<b&c>"), 1);
    EXPECT_STREQ(Engine().ClassRecord().keywords, "a&lt;b&amp;c&gt;");
    // Input is taken as plain text even when it looks escaped already, so its ampersand is escaped
    // again. The second call also replaces the earlier keywords instead of adding to them.
    ASSERT_EQ(Engine().Keywords("&lt;"), 1);
    EXPECT_STREQ(Engine().ClassRecord().keywords, "&amp;lt;");
    ASSERT_EQ(Engine().BaseClass(0, "TBase<A&B>", ACCESS_PUBLIC, "x<y", "A&&B"), 1);
    // The base's name stays raw while its comment and build tag are escaped. Code that writes the
    // name to a page has to take this difference into account.
    EXPECT_STREQ(Engine().ClassRecord().bases[0]->name, "TBase<A&B>");
    EXPECT_STREQ(Engine().ClassRecord().bases[0]->comment, "x&lt;y");
    EXPECT_STREQ(Engine().ClassRecord().bases[0]->buildTag, "A&amp;&amp;B");
    ASSERT_EQ(Engine().Include("<vector>", 1, 0, COND_NONE, "", ""), 1);
    EXPECT_STREQ(Engine().ClassRecord().headerIncludes[0]->text, "<vector>");
}

TEST_F(HtmlUpdateEngineTest, AnItemDescriptionGoesToTheEntryAddedLastAndOnlyOnce)
{
    BeginClass(1, "TFoo");
    ASSERT_EQ(Engine().Function(3, EXIST_REPLACE, NOEXIST_CREATE), 1);
    ASSERT_EQ(Engine().Parm("int x", "", ""), 1);
    TTextBlock first, second;
    first.AddLine("the left");
    second.AddLine("stray");
    EXPECT_EQ(Engine().ItemDescription(first), 1);
    // The first description used up the parameter's turn. The second has no entry to go to, yet
    // the call succeeds, sets no status and leaves the first text alone.
    EXPECT_EQ(Engine().ItemDescription(second), 1);
    EXPECT_EQ(Engine().Status(), 0);
    EXPECT_EQ(BlockText(Engine().CurrentFunction()->parms[0]->description), "the left\n");
}

TEST_F(HtmlUpdateEngineTest, ATemplateIsKnownByItsParameterCountAndAFunctionGroupStaysOutOfTheHierarchy)
{
    BeginClass(1, "TMap");
    ASSERT_EQ(Engine().TemplateParm("class K", "", ""), 1);
    ASSERT_EQ(Engine().TemplateParm("class V", "", ""), 1);
    EndClass();
    BeginClass(2, "util::Strings");
    ASSERT_EQ(Engine().ClassType(CLASSTYPE_FNGROUP), 1);
    EndClass();
    // Two template parameters make the key "TMap<2>", and the bare name finds nothing. A lookup
    // must therefore include the count.
    EXPECT_NE(Engine().Hierarchy().GetPointerToClass("TMap<2>"), nullptr);
    EXPECT_EQ(Engine().Hierarchy().GetPointerToClass("TMap"), nullptr);
    EXPECT_EQ(Engine().Hierarchy().GetPointerToClass("util::Strings"), nullptr);
    // The pages wait with the rest of the run's files until the stream ends.
    EXPECT_FALSE(fs::exists(Web("Objects/TMap~2~/Main.htm")));
    // TPathname already reports the waiting page as present, while the check through the file
    // system above does not see it. The two agree once EndOfUpdate has run.
    EXPECT_TRUE(TPathname(Web("Objects/TMap~2~/Main.htm").c_str()).Exists());
    ASSERT_EQ(Engine().EndOfUpdate(), 1);
    // Characters of the class name that do not suit a folder name become tildes: "TMap<2>" turns
    // into "TMap~2~" and the two colons of util::Strings into two tildes. The function group gets
    // its page even though the hierarchy leaves it out.
    EXPECT_TRUE(fs::exists(Web("Objects/TMap~2~/Main.htm")));
    EXPECT_TRUE(fs::exists(Web("Objects/util~~Strings/Main.htm")));
}

TEST_F(HtmlUpdateEngineTest, AClassReferenceThatDoesNotParseFailsWith1029)
{
    EXPECT_EQ(Engine().Class("TFoo@12;x", EXIST_REPLACE, NOEXIST_CREATE), 0);
    EXPECT_EQ(Engine().Status(), ESP_CLASS_REF_SYNTAX);
    // The diagnostic text holds the whole reference, including the part before the character that
    // broke it. With nothing after the digits, "N::TFoo@12" parses and gives the class id 12.
    EXPECT_STREQ(Engine().DiagMsg(), "TFoo@12;x");
    Engine().ClearError();
    EXPECT_EQ(Engine().Class("N::TFoo@12", EXIST_REPLACE, NOEXIST_CREATE), 1);
    EXPECT_EQ(Engine().ClassRecord().classId, 12u);
}

TEST_F(HtmlUpdateEngineTest, TheEndOfTheStreamWritesListsChartsAndOpensTheBrowserOnce)
{
    options.invokeBrowser = 1;
    BeginClass(1, "TFoo");
    EndClass();
    EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    EXPECT_EQ(dialog.Text(0), "Generating HTML Web Pages");
    EXPECT_EQ(dialog.Texts(2).front(), "Setting up web...");
    EXPECT_EQ(dialog.Text(2), "Writing web pages...");

    ASSERT_EQ(Engine().EndOfUpdate(), 1);
    EXPECT_TRUE(fs::exists(Web("Objects/List.htm")));
    EXPECT_TRUE(fs::exists(Web("Objects/Charts.dat")));
    EXPECT_TRUE(fs::exists(Web("Objects/TFoo/Hierarchy.htm")));
    ASSERT_EQ(toolbox.urls.size(), 1u);
    EXPECT_EQ(toolbox.urls[0], Web("default.htm"));

    // Removing the list makes a second run of the writers visible. The repeated call reports
    // success but neither writes the file again nor opens another browser.
    fs::remove(Web("Objects/List.htm"));
    ASSERT_EQ(Engine().EndOfUpdate(), 1);
    EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    EXPECT_EQ(toolbox.urls.size(), 1u);
}

TEST_F(HtmlUpdateEngineTest, ACancelDuringTheClassPagesLeavesOutListsChartsAndBrowser)
{
    options.invokeBrowser = 1;
    BeginClass(1, "TFoo");
    EndClass();
    // The cancel comes after TFoo has ended, so its page is already waiting and still reaches the
    // disk. EndOfUpdate returns 1 and skips just the later steps.
    dialog.CancelRequested();
    ASSERT_EQ(Engine().EndOfUpdate(), 1);
    EXPECT_TRUE(fs::exists(Web("Objects/TFoo/Main.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/Charts.dat")));
    EXPECT_FALSE(fs::exists(Web("Objects/TFoo/Hierarchy.htm")));
    EXPECT_TRUE(toolbox.urls.empty());
}

TEST_F(HtmlUpdateEngineTest, APageWriterFailureIsShownOnceThenTravelsAs1024)
{
    options.invokeBrowser = 1;
    // The start page cannot be written: the set-up fails.
    fs::create_directories(Web("default.htm"));
    // Beginning and naming the class succeed despite the obstacle; the set-up failure surfaces
    // when the class ends.
    BeginClass(1, "TFoo");
    EXPECT_EQ(Engine().EndClass(nullptr), 0);
    EXPECT_EQ(Engine().Status(), ESP_CANCELED);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Error);
    // The dialog gets the real cause, while the caller sees ESP_CANCELED. Code further up can thus
    // stop without showing the same failure again.
    EXPECT_NE(sys.Dialog().Last().status, ESP_CANCELED);
    Engine().ClearError();
    // Clearing the error does not revive the web: the end of the stream succeeds, adds no second
    // message and leaves out list and browser.
    ASSERT_EQ(Engine().EndOfUpdate(), 1);
    EXPECT_EQ(sys.Dialog().Count(), 1);
    EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    EXPECT_TRUE(toolbox.urls.empty());
}

TEST_F(HtmlUpdateEngineTest, AFailedClassPageIsAWarningThatTheUserMayGoOnPast)
{
    // A first class that ends well gets the set-up out of the way, so the failures below belong to
    // the class pages.
    BeginClass(1, "TBar");
    EndClass();
    // The folder of the next class's pages cannot be made.
    WriteText(Web("Objects/TFoo"), "in the way");
    // Queues the answer to go on for the first warning. None is queued for the second, which
    // counts as declined.
    sys.Dialog().Answer(1);
    BeginClass(2, "TFoo");
    ASSERT_EQ(Engine().BaseClass(0, "TBar", ACCESS_PUBLIC, nullptr, nullptr), 1);
    EXPECT_EQ(Engine().EndClass(nullptr), 1) << Engine().Status();
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Warning);
    // Going on keeps the class in the hierarchy with its base, even though its pages could not be
    // written.
    ASSERT_NE(Engine().Hierarchy().GetPointerToClass("TFoo"), nullptr);
    EXPECT_STREQ(Engine().Hierarchy().GetPointerToClass("TFoo")->superClasses[0], "TBar");

    // Declined, the web stops there.
    WriteText(Web("Objects/TBaz"), "in the way");
    BeginClass(3, "TBaz");
    EXPECT_EQ(Engine().EndClass(nullptr), 0);
    EXPECT_EQ(Engine().Status(), ESP_CANCELED);
    EXPECT_EQ(sys.Dialog().Count(), 2);
    // After a refusal the class is not entered, unlike TFoo above, so the entry depends on the
    // user's answer.
    EXPECT_EQ(Engine().Hierarchy().GetPointerToClass("TBaz"), nullptr);
    Engine().ClearError();
    ASSERT_EQ(Engine().EndOfUpdate(), 1);
    EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    EXPECT_EQ(sys.Dialog().Count(), 2);
}

TEST_F(HtmlUpdateEngineTest, AStreamWithoutClassesWritesNothing)
{
    // This is the engine's first call, so no class has set off the set-up. The folder stays empty,
    // without even a start page.
    ASSERT_EQ(Engine().EndOfUpdate(), 1);
    EXPECT_TRUE(fs::is_empty(Web()));
}

}  // namespace
