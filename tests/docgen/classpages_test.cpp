// The class pages of the web: the overview page "Main.htm" with its sections
// and the item pages it writes, for a rich class template and a function
// group in a namespace (golden pages); what the options show and hide; names
// escaped exactly once; a failing item page; the links of a whole web; the
// links that open a page's class in the suite, as a browser finds them.
//
// Set ZRVN_UPDATE_GOLDENS=1 to write the golden pages from the writer's
// output, then review the difference. The goldens have the scratch folder
// replaced by "<work>".
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "docgen/webrecords.h"
#include "kernel/childproc.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/docgen/class_records.h"
#include "support/docgen/site_crawl.h"
#include "support/docgen/web_generation.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace fs = std::filesystem;

namespace {

// The macro has to expand to a string literal, since it is joined to the next literal at compile
// time. The trailing slash lets ExpectGoldenFolder append a class folder's name directly.
const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/docgen/classweb/";

// A class template with bases of three accesses, template parameters, data
// of four kinds, constructors, a destructor, functions and operators, a
// message-map handler, all nine custom-code blocks, history, sample code and
// implementation details. Texts that the records hold escaped are escaped.
void FillRichClass(TClassContainer& cls)
{
    // The id 41 comes back as the cid of the suite links ("EditClass 41"), and the name decides
    // the folder: "TRich<2>" is written to "TRich~2~". Several tests spell out both, so a change
    // here must be carried over to them and to the goldens.
    SetClass(cls, "TRich<2>", 41);
    cls.headerFile = "rich.h";
    cls.sourceFile = "rich.cpp";
    SetLines(cls.description, {"A rich class & more <b>.", "", "\tIndented line."});
    SetLines(cls.history, {"1.0 first cut", "1.1 <fix> & tidy"});
    SetLines(cls.sampleCode, {"TRich<int, 3> r;", "r.Draw();"});
    AddEntry(cls.templateParms, "class T", "the item type");
    // The third argument is the entry's comment, empty here, and the fourth its build tag, which a
    // page shows as "#if WIN32".
    AddEntry(cls.templateParms, "int N", "", "WIN32");

    // The number after a base's name is its access: 2 is public, 1 protected and 0 private. One
    // base of each lets the filter cases take away exactly one link per hidden access. Data items
    // and functions use the same numbers after their id.
    AddBase(cls, "TBase", 2, 1).comment = "the root";
    TBaseClassContainer& list = AddBase(cls, "TList<int>", 1);
    AddEntry(list.initializerParms, "16", "capacity");
    AddEntry(list.initializerParms, "true");
    AddBase(cls, "TPrivate", 0);

    // The number after the name is the item's id, and name and id together form its page: "gCount"
    // with 34 gives "gCount34.htm". The last argument 1 makes the item global, so it is listed
    // under the Global heading and not under Public.
    AddData(cls, "gCount", 34, "int", 2, 1).comment = "instances";
    AddData(cls, "fName", 31, "String", 2);
    TDataContainer& items = AddData(cls, "fItems", 32, "T", 1);
    items.rest = "[N]";
    items.comment = "the items";
    items.isStatic = 1;
    AddEntry(items.entries, "0", "empty");
    AddEntry(items.entries, "N", "", "WIN32");
    SetLines(items.staticInitializer, {"T TRich<T, N>::fItems[N] = {0};"});
    TDataContainer& flag = AddData(cls, "fFlag", 33, "int", 0);
    flag.buildTag = "DEBUG";
    SetLines(flag.description, {"Set while drawing."});

    // Two constructors share the name TRich, so only the ids 51 and 52 keep their pages apart. One
    // is public and one protected, which keeps the Constructors heading in place when public
    // members are hidden.
    TFunctionContainer& ctor = AddFunction(cls, "TRich", 51, 2, TFunctionContainer::Constructor);
    // Text given to AddEntry for a parameter is already escaped, while the description lines on
    // the next line are raw. Mixing the two up would show "&amp;amp;" or a bare "&" on the page.
    AddEntry(ctor.parms, "const String&amp; name", "the name");
    SetLines(ctor.parms[0]->description, {"The name & title."});
    auto base = std::make_unique<TInitializerContainer>();
    base->text = "TBase";
    AddEntry(base->parms, "name", "its name");
    AddEntry(base->parms, "0", "", "WIN32");
    // The record owns its overrides, so the parameters are added before the move; base is null
    // afterwards.
    ctor.initializerOverrides.push_back(std::move(base));
    // An override without parameters, to cover an initializer with an empty argument list.
    auto empty = std::make_unique<TInitializerContainer>();
    empty->text = "fFlag";
    ctor.initializerOverrides.push_back(std::move(empty));
    AddFunction(cls, "TRich", 52, 1, TFunctionContainer::Constructor);
    AddFunction(cls, "~TRich", 53, 2, TFunctionContainer::Destructor).fnType = 1;

    TFunctionContainer& draw = AddFunction(cls, "Draw", 61, 2);
    draw.returnType = "void";
    // The value 2 makes Draw pure virtual: its page is expected to declare it with "virtual" in
    // front and "=0" at the end.
    draw.fnType = 2;
    draw.isConst = 1;
    TFunctionContainer& area = AddFunction(cls, "Area", 62, 2);
    area.returnType = "double";
    area.isInline = 1;
    area.isConst = 1;
    SetLines(area.description, {"The area of the shape."});
    // The three parameters differ on purpose. The first has a description of its own, the second
    // only a comment, which then serves as its description, and the third has neither and shows
    // None.
    AddEntry(area.parms, "int a", "the width");
    SetLines(area.parms[0]->description, {"Width in pixels."});
    AddEntry(area.parms, "int b", "the height", "WIN32");
    AddEntry(area.parms, "int c");
    TFunctionContainer& create = AddFunction(cls, "Create", 63, 2);
    create.returnType = "TRich*";
    create.fnType = 3;
    create.buildTag = "WIN32";
    create.callType = "__cdecl";
    AddEntry(create.exceptions, "std::bad_alloc", "when out of memory", "WIN32");
    AddEntry(create.exceptions, "TError");
    SetLines(create.sampleCode, {"TRich* r = TRich::Create();"});
    // This line fills the Function Body section of Create63.htm, which the functionBodies option
    // hides. The sample code above it must stay visible in that case.
    SetLines(create.code, {"return new TRich(\"new\");"});
    TFunctionContainer& equal = AddFunction(cls, "operator==", 64, 2);
    equal.returnType = "int";
    equal.isConst = 1;
    AddEntry(equal.parms, "const TRich&amp; other");
    TFunctionContainer& open = AddFunction(cls, "OnFileOpen", 65, 1);
    open.returnType = "void";
    // The star stands for the handler: the pages show this entry as ON_COMMAND(ID_FILE_OPEN,
    // OnFileOpen). OnFileOpen is protected, so hiding protected members removes the page that the
    // message map links to.
    AddEntry(open.messages, "ON_COMMAND(ID_FILE_OPEN, *)", "File Open", "WIN32");
    AddEntry(open.messages, "EV_COMMAND(CM_FILEOPEN, *)");
    TFunctionContainer& helper = AddFunction(cls, "Helper", 66, 0);
    helper.returnType = "void";
    helper.isInline = 1;
    // Only the declaration is switched off, so Helper still gets its page, Helper66.htm. Ghost
    // below has both flags off and must get neither a page nor a mention on the overview page.
    helper.declare = 0;
    TFunctionContainer& ghost = AddFunction(cls, "Ghost", 67, 0);  // neither declared nor defined
    ghost.declare = 0;
    ghost.define = 0;
    // The final 1 makes Swap a global function that belongs to the class. Its access is public, so
    // it disappears together with the public members.
    TFunctionContainer& swap = AddFunction(cls, "Swap", 68, 2, TFunctionContainer::Ordinary, 1);
    swap.returnType = "void";
    AddEntry(swap.parms, "TRich&amp; a");
    AddEntry(swap.parms, "TRich&amp; b");

    AddEntry(cls.friends, "class TRichIterator", "walks the items");
    AddEntry(cls.friends, "ostream&amp; operator&lt;&lt;(ostream&amp;, const TRich&amp;)", "", "STREAMS");
    int n = 0;
    // Each block gets a text of its own, such as "// custom block 1 <1>" for customH0, so a block
    // written to the wrong page shows up in the goldens. The angle brackets are raw and have to be
    // escaped by the writer. The order of this list sets the numbers, so reordering it changes the
    // goldens.
    for (TTextBlock* block : {&cls.customH0, &cls.customH1, &cls.customH2, &cls.customH3, &cls.customPublic,
             &cls.customPrivate, &cls.customProtected, &cls.customS0, &cls.customS1}) {
        ++n;
        const std::string line = "// custom block " + std::to_string(n) + " <" + std::to_string(n) + ">";
        SetLines(*block, {line.c_str()});
    }
    AddEntry(cls.headerIncludes, "base.h", "TBase");
    AddEntry(cls.headerIncludes, "list.h", "", "WIN32");
    AddEntry(cls.sourceIncludes, "rich.h");
    cls.mfcStdAfx = 1;
    // Both the MFC and the OWL settings are given. The expected page then has an "MFC Message Map"
    // and leaves out the EV_COMMAND entry.
    cls.mfcGiven = 1;
    cls.mfcMessageMap = 1;
    cls.owlUsesTable = 1;
    cls.mfcKind = 2;
    // Stage 2 is shown as "Testing". A number outside the list, such as the 7 of TStaged, is shown
    // as "Unknown".
    cls.stage = 2;
    cls.buildTag = "WIN32";
    cls.modifier = "__declspec(dllexport)";
    cls.keywords = "shapes, drawing";
    cls.creator = "ann";
    cls.owner = "bob";
    // Fixed times keep the goldens stable. 1000000000 seconds after the epoch is Sun Sep 9
    // 01:46:40 2001 in UTC, the text expected on the overview page, which holds only because SetUp
    // sets the time zone.
    cls.createTime = 1000000000;
    cls.modifyTime = 1100000000;
}

// A function group in a namespace with two global functions (one whose
// stream said ExternC No) and a global data item.
void FillStringsGroup(TClassContainer& cls)
{
    // The last argument, left out for the other classes, marks this record as a function group.
    // Each colon of the name becomes a tilde, so the folder is "util~~Strings".
    SetClass(cls, "util::Strings", 42, 3);
    cls.sourceFile = "strings.cpp";  // the header's name follows from it
    SetLines(cls.description, {"String helpers."});
    TFunctionContainer& join = AddFunction(cls, "Join", 71, 2, TFunctionContainer::Ordinary, 1);
    join.returnType = "String";
    AddEntry(join.parms, "const StringList&amp; parts");
    AddEntry(join.parms, "char separator", "between two parts");
    TFunctionContainer& split = AddFunction(cls, "Split", 72, 2, TFunctionContainer::Ordinary, 1);
    split.returnType = "StringList";
    split.externC = 0;
    AddEntry(split.parms, "const String&amp; text");
    // A global data item gives the group a page that is written before those of its functions,
    // which the footer test relies on.
    AddData(cls, "kSeparator", 73, "const char", 2, 1).comment = "the default";
}

// Names only, without the path, folders included and without descending into them. The set sorts
// them, so two folders compare equal whatever order the file system lists them in. A missing
// folder makes the iterator throw, which fails the test.
std::set<std::string> FileNames(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Each test gets a scratch system and a freshly set up web of its own, so ids, folder names and
// dialog counts do not carry over from one test to the next.
class ClassPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a system
        // that is not ready.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // The times of the implementation details are local times.
        setenv("TZ", "UTC0", 1);
        // Makes the C library take over the new TZ value now, as not every time function rereads
        // it by itself.
        tzset();
        // The answer has to be in place before SetUpWeb, which asks the question while it runs.
        sys.Dialog().Answer(1);  // "create the web directory?"
        ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
    }

    // Fills a new record and writes it with the fixture's own writer; 1 means success and 0
    // failure. The parameter is a plain function pointer, so a lambda passed here must not capture
    // anything. Writing the same class twice this way raises the duplicate question.
    int Write(void (*fill)(TClassContainer&))
    {
        TClassContainer cls;
        fill(cls);
        return web.writer.WriteClassPage(cls);
    }

    // The name is simply appended to the web's path, so a path inside a class folder works too,
    // such as "TRich~2~/Draw61.htm".
    std::string Dir(const std::string& dir) const { return std::string(web.writer.webPath.Path()) + "/" + dir; }
    std::string Page(const std::string& dir, const std::string& file) const { return ReadText(Dir(dir) + "/" + file); }

    std::string Normalized(std::string text) const
    {
        const std::string work = sys.Path();
        // Replaces each occurrence of the scratch path, so "/tmp/x/web" with the scratch folder
        // "/tmp/x" becomes "<work>/web". The path must not be empty, since an empty search text is
        // found at any position and the loop would not end.
        for (size_t at = text.find(work); at != std::string::npos; at = text.find(work, at))
            text.replace(at, work.size(), "<work>");
        return text;
    }

    // Every page of the class folder `dir` against its golden, and no page
    // more or less.
    void ExpectGoldenFolder(const std::string& dir)
    {
        const std::string golden = kGoldenDir + dir;
        // Only the presence of the variable counts, so a value of 0 turns the update on as well.
        const bool update = std::getenv("ZRVN_UPDATE_GOLDENS") != nullptr;
        if (update) {
            // The old folder goes first, so that goldens of pages the writer no longer writes do
            // not survive an update.
            fs::remove_all(golden);
            fs::create_directories(golden);
        }
        const std::set<std::string> written = FileNames(Dir(dir));
        for (const std::string& name : written) {
            const std::string text = Normalized(Page(dir, name));
            if (update)
                WriteText(golden + "/" + name, text);
            // After an update this compares a page with the copy just written, so it only shows
            // that the file could be stored and read back. The real check is a run without the
            // variable.
            EXPECT_EQ(text, ReadText(golden + "/" + name)) << dir << "/" << name;
        }
        // The loop above visits only written pages. Comparing the two sets of names also catches a
        // golden whose page was not written.
        EXPECT_EQ(written, FileNames(golden));
    }

    // The order of these two members matters: web is built from sys, so sys must be declared
    // first, and it is then also destroyed last.
    TSystemFixture sys{"zrvn-classpages"};
    TWebGeneration web{sys.System(), sys.At("web"), 1};
};

TEST_F(ClassPagesTest, PagesOfARichClassAndAFunctionGroupMatchTheGoldens)
{
    ASSERT_EQ(Write(FillRichClass), 1) << web.writer.Status();
    ASSERT_EQ(Write(FillStringsGroup), 1) << web.writer.Status();
    ExpectGoldenFolder("TRich~2~");
    ExpectGoldenFolder("util~~Strings");
}

// The "zorvane:" links of a page, "<verb> <cid>" each, as `html` writes them
// (any case of the attribute, as a browser's DOM gives it back).
std::vector<std::string> SuiteLinks(const std::string& html)
{
    // Static, so that the expression is compiled once and not on each call. Only the attribute's
    // name may vary in case; the scheme must be lower case and the cid must consist of digits.
    static const std::regex link("[Hh][Rr][Ee][Ff]=\"zorvane:([A-Za-z]+)\\?cid=([0-9]+)\"");
    std::vector<std::string> links;
    // A default-constructed iterator marks the end of the matches. Both refer to html, which
    // therefore has to stay alive during the loop. Links are returned in page order and duplicates
    // are kept, so comparing the result with a list checks number and order too.
    for (std::sregex_iterator at(html.begin(), html.end(), link), end; at != end; ++at)
        links.push_back((*at)[1].str() + " " + (*at)[2].str());
    return links;
}

void FillClassWithoutId(TClassContainer& cls)
{
    // The id 0 means that the class has none. The function gives the class an item page, so the
    // test covers more than the overview page.
    SetClass(cls, "TLoose", 0);
    AddFunction(cls, "Run", 81, 2, TFunctionContainer::Ordinary);
}

TEST_F(ClassPagesTest, EveryPageOfAClassLinksItsClassIdAndAClassWithoutAnIdGetsNoLinks)
{
    ASSERT_EQ(Write(FillRichClass), 1) << web.writer.Status();
    ASSERT_EQ(Write(FillClassWithoutId), 1) << web.writer.Status();
    const std::vector<std::string> expected = {"EditClass 41", "ClassInfo 41", "QuickDoc 41"};
    for (const std::string& name : FileNames(Dir("TRich~2~"))) {
        // The length is tested first because size() - 4 would wrap around for a shorter name and
        // substr would throw.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".htm") {
            EXPECT_EQ(SuiteLinks(Page("TRich~2~", name)), expected) << name;
        }
    }
    const std::set<std::string> loose = FileNames(Dir("TLoose"));
    // Without any page the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(loose.empty());
    for (const std::string& name : loose)
        EXPECT_EQ(Page("TLoose", name).find("zorvane:"), std::string::npos) << name;
}

TEST_F(ClassPagesTest, HeadlessChromiumFindsTheThreeSuiteLinksWithThePagesClassId)
{
    ASSERT_EQ(Write(FillRichClass), 1) << web.writer.Status();
    String chromium("chromium");
    // A missing browser fails the test instead of skipping it, so the check cannot silently drop
    // out of a run.
    ASSERT_TRUE(TChildProc::ZrvnFindFile(chromium)) << "chromium is not installed (scripts/setup.sh)";
    const TProgramResult r = RunProgram(
        chromium.C_Str(), {"--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + sys.At("chromium"),
                              "--dump-dom", "file://" + Dir("TRich~2~") + "/Main.htm"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(SuiteLinks(r.output), (std::vector<std::string>{"EditClass 41", "ClassInfo 41", "QuickDoc 41"}))
        << r.output;
}

TEST_F(ClassPagesTest, EdgeCasesOfTheRichClass)
{
    ASSERT_EQ(Write(FillRichClass), 1) << web.writer.Status();
    // Each row names a page of the rich class and a piece of text that must occur in it unbroken,
    // including the spaces and line ends.
    const struct {
        const char* page;
        const char* text;
    } cases[] = {
        // A pure virtual function without parameters.
        {"Draw61.htm", "<CODE ID=\"Declaration\"> virtual const void Draw()=0<BR>\n</DL>\n</DIV>\n</CODE>"},
        // Three parameters as three definition items.
        {"Area62.htm", "<DD>int a, &nbsp;&nbsp;&nbsp;&nbsp;<EM ID = \"LineComment\"> the width</EM> \n"
                       "<DD>int b, &nbsp;&nbsp;&nbsp;&nbsp;<EM ID = \"LineComment\"> the height</EM> \n"
                       "<DD><EM ID = \"BuildTagName\"> Build Tag: </EM> <EM ID = \"BuildTag\"> #if WIN32</EM> \n"
                       "<DD>int c)&nbsp;&nbsp;&nbsp;&nbsp;\n</DL>\n</DL>\n</DIV>\n</CODE>"},
        // A parameter without description or comment shows None.
        {"Area62.htm", "<EM ID = \"ParamNameForDescription\"> int c</EM> <BR>\n<EM ID = \"None\"> None</EM> \n<BR>\n"},
        {"Area62.htm", "<P ID=\"ParameterDescription\"> the height </P> "},
        // The message map links the MFC entry to the handler's page; the
        // OWL entry is not shown; both kinds given read "MFC Message Map".
        {"Main.htm", "<DT ID=\"DetailsStartList\"> MFC Message Map\n<DD ID=\"DetailsListItem\"><A HREF = "
                     "\"OnFileOpen65.htm\" TARGET = \"ClassWindow\"> ON_COMMAND(ID_FILE_OPEN, OnFileOpen)</A>"},
        {"OnFileOpen65.htm", "<DT ID=\"DetailsStartList\"> Messages\n<DD ID=\"DetailsListItem\"><DD ID=\""
                             "DetailsListItem\">ON_COMMAND(ID_FILE_OPEN, OnFileOpen)&nbsp;&nbsp;&nbsp;&nbsp;"},
        {"OnFileOpen65.htm", "<CODE ID=\"Declaration\"> afx_msg void OnFileOpen()<BR>\n"},
        // Other item pages link the history.
        {"Area62.htm", "<A HREF = \"../TRich~2~/History.htm\" TARGET = \"ClassWindow\"> Modification&nbsp;History</A>"},
        {"Main.htm", "<DT ID=\"DetailsStartList\"> Turnover Stage\n<DD ID=\"DetailsListItem\">Testing\n"},
        {"Main.htm", "<DT ID=\"DetailsStartList\"> Time Created\n<DD ID=\"DetailsListItem\">"
                     "Sun Sep  9 01:46:40 2001\n\n</DL>\n"},
        {"Main.htm", "<H1> <A \nHREF=\"Hierarchy.htm\" TARGET=\"ClassWindow\"><IMG BORDER=0 SRC=\"../../Images/"
                     "_chart1.gif\" ALT=\"Go to hierarchy chart\"></A> &nbsp;<IMG \nBORDER=0 SRC=\"../../Images/"
                     "_class1.gif\" ALT=\"Object Image\"> &nbsp;TRich&lt;&gt; </H1>\n"},
        {"Main.htm", "<TITLE> TRich&lt;&gt; </TITLE>"},
        // An overloaded function's page is titled with its parameters, as
        // its declaration; a function of its own name with "()".
        {"TRich51.htm", "<TITLE> TRich&lt;&gt;::TRich(const String&amp; name) </TITLE>"},
        {"TRich51.htm", "&nbsp;TRich&lt;&gt;::TRich(const String&amp; name) </H1>"},
        {"Area62.htm", "<TITLE> TRich&lt;&gt;::Area() </TITLE>"},
        {"Main.htm", "window.defaultStatus=\"TRich\\x3C>\";"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Page("TRich~2~", c.page).find(c.text), std::string::npos) << c.page << ": " << c.text;
    const std::string main = Page("TRich~2~", "Main.htm");
    EXPECT_EQ(main.find("EV_COMMAND"), std::string::npos);
    EXPECT_EQ(main.find("Ghost"), std::string::npos);
    EXPECT_FALSE(fs::exists(Dir("TRich~2~/Ghost67.htm")));
    // The other pages link the history, but the history page must not link itself.
    EXPECT_EQ(Page("TRich~2~", "History.htm").find("History.htm"), std::string::npos);
    // The bases were not written as classes, yet each gets a folder with an overview page, so the
    // links to them lead somewhere. "TList<int>" is found under "TList~1~".
    for (const char* base : {"TBase", "TList~1~", "TPrivate"})
        EXPECT_TRUE(fs::is_regular_file(Dir(base) + "/Main.htm")) << base;
}

TEST_F(ClassPagesTest, AFunctionGroupHasNoChartLinks)
{
    ASSERT_EQ(Write(FillStringsGroup), 1) << web.writer.Status();
    for (const std::string& name : FileNames(Dir("util~~Strings"))) {
        const std::string page = Page("util~~Strings", name);
        // The bare word covers both the link text and the file name Hierarchy.htm.
        EXPECT_EQ(page.find("Hierarchy"), std::string::npos) << name;
        EXPECT_NE(page.find("SRC=\"../../Images/_fngrp1.gif\""), std::string::npos) << name;
    }
    const std::string join = Page("util~~Strings", "Join71.htm");
    EXPECT_NE(
        join.find("<H1> <IMG \nBORDER=0 SRC=\"../../Images/_fngrp1.gif\" ALT=\"Object Image\"> &nbsp;Join() </H1>"),
        std::string::npos)
        << join;
    EXPECT_NE(join.find("<H3 ID = \"Global\"> (Global -- Associated with util::Strings) </H3> \n"), std::string::npos);
    // For a global data item the heading carries the ID Public while its text says Global. The
    // function's heading above uses the ID Global.
    EXPECT_NE(Page("util~~Strings", "kSeparator73.htm").find("<H3 ID = \"Public\"> (Global -- Associated with"),
        std::string::npos);
    EXPECT_NE(join.find("<A HREF = \"Main.htm\" TARGET = \"ClassWindow\"> Function Group Members</A><BR>\n</DIV>"),
        std::string::npos);
}

TEST_F(ClassPagesTest, AStageOutsideTheListIsUnknown)
{
    ASSERT_EQ(Write([](TClassContainer& cls) {
        SetClass(cls, "TStaged", 5);
        cls.stage = 7;
    }),
        1);
    EXPECT_NE(
        Page("TStaged", "Main.htm").find("Turnover Stage\n<DD ID=\"DetailsListItem\">Unknown\n"), std::string::npos);
}

// What one option, turned off (or `capturedSources` on), takes from the rich
// class's pages and leaves.
struct FilterCase {
    // A pointer to a member, so that a row can name the option it changes and the test can set it
    // with one statement for all rows.
    int THTMLOptions::*option;
    int value;
    // The two lists for the overview page hold pieces of its text; the two lists for files hold
    // names in the class folder.
    std::vector<std::string> goneFromMain;
    std::vector<std::string> keptInMain;
    std::vector<std::string> goneFiles;
    std::vector<std::string> keptFiles;
};

// The position of a row decides the letter in its class name, so the first row writes TRichA.
// Members of several accesses show up in the lists: without public members the only destructor
// takes its heading along, while a protected constructor keeps the Constructors heading. Without
// protected members the message map keeps the OnFileOpen entry as plain text, since its page is
// gone.
const FilterCase kFilterCases[] = {
    {&THTMLOptions::publicMembers, 0,
        {"<H3 ID = \"Public\">", "<H3 ID = \"Global\">", "<H2> Destructors</H2>", "PublicKeyword", "TBase/Main.htm",
            "HPUB.htm"},
        {"<H2> Constructors</H2>", "<H2> Functions</H2>", "<H3 ID = \"Protected\">", "<H2> Data Items</H2>",
            "../TList~1~/Main.htm"},
        {"Draw61.htm", "Swap68.htm", "gCount34.htm", "fName31.htm", "TRich51.htm", "~TRich53.htm", "HPUB.htm"},
        {"OnFileOpen65.htm", "fItems32.htm", "TRich52.htm", "HPRO.htm"}},
    {&THTMLOptions::protectedMembers, 0,
        {"<H3 ID = \"Protected\">", "ProtectedKeyword", "../TList~1~/Main.htm", "HPRO.htm", "\"OnFileOpen65.htm\""},
        {"<H3 ID = \"Public\">", "<H3 ID = \"Private\">",
            "<DD ID=\"DetailsListItem\">ON_COMMAND(ID_FILE_OPEN, OnFileOpen)&nbsp;", "MFC Message Map"},
        {"OnFileOpen65.htm", "fItems32.htm", "TRich52.htm", "HPRO.htm"}, {"Draw61.htm", "Helper66.htm"}},
    {&THTMLOptions::privateMembers, 0, {"<H3 ID = \"Private\">", "PrivateKeyword", "TPrivate/Main.htm", "HPRI.htm"},
        {"<H3 ID = \"Protected\">", "<H2> Derived From</H2>"}, {"Helper66.htm", "fFlag33.htm", "HPRI.htm"},
        {"Draw61.htm"}},
    {&THTMLOptions::historyComments, 0, {"History.htm"}, {"<H2> Overview</H2>", "SampleCode.htm"}, {"History.htm"},
        {"SampleCode.htm"}},
    {&THTMLOptions::customCode, 0, {"<H2> Custom Code</H2>", "HFBI.htm"}, {"<H2> Friends</H2>"},
        {"HFBI.htm", "HFAI.htm", "HFAD.htm", "HFAA.htm", "HPUB.htm", "HPRI.htm", "HPRO.htm", "SFBI.htm", "SFAI.htm"},
        {}},
    {&THTMLOptions::implementationDetails, 0, {"<H2> Implementation Details</H2>", "MFC Message Map"},
        {"SFAI.htm\" TARGET = \"ClassWindow\"> In source file after include</A><BR>\n</DIV>\n<BR>\n"}, {},
        {"Create63.htm"}},
    {&THTMLOptions::hierarchyCharts, 0, {"Hierarchy Chart"}, {"<H2> Overview</H2>"}, {}, {}},
    {&THTMLOptions::capturedSources, 1, {"Generated File(s)"},
        {"<H2 ID = \"HeaderFileName\"> (rich.h)</H2> ", "<DT ID=\"DetailsStartList\"> File(s)\n"}, {}, {}},
};

TEST_F(ClassPagesTest, TheOptionsChooseHeadingsPagesAndLinks)
{
    for (const FilterCase& c : kFilterCases) {
        // The row's index turned into a letter: 0 gives "A" and 7 gives "H". A class name per row
        // gives each case a folder of its own, so files of an earlier case cannot satisfy or spoil
        // the checks on missing and kept files.
        const std::string name(1, static_cast<char>('A' + (&c - kFilterCases)));
        SCOPED_TRACE("case " + name);
        // A copy, so that one case's setting does not reach the next. It is declared before the
        // writer, which is given its address, and so outlives it.
        THTMLOptions options = web.options;
        options.*c.option = c.value;
        TWebPageWriter writer(&sys.System(), &web.engine, &options);
        // This writer does not set up a web itself; it takes over the path of the one made in
        // SetUp.
        writer.webPath = web.writer.webPath;
        TClassContainer cls;
        FillRichClass(cls);
        // Replaces the name that FillRichClass has set, so it must come after that call.
        // "TRichA<2>" then goes to the folder "TRichA~2~".
        cls.name = ("TRich" + name + "<2>").c_str();
        ASSERT_EQ(writer.WriteClassPage(cls), 1) << writer.Status();
        const std::string dir = "TRich" + name + "~2~";
        const std::string main = Page(dir, "Main.htm");
        for (const std::string& text : c.goneFromMain)
            EXPECT_EQ(main.find(text), std::string::npos) << text;
        for (const std::string& text : c.keptInMain)
            EXPECT_NE(main.find(text), std::string::npos) << text;
        for (const std::string& file : c.goneFiles)
            EXPECT_FALSE(fs::exists(Dir(dir) + "/" + file)) << file;
        for (const std::string& file : c.keptFiles)
            EXPECT_TRUE(fs::exists(Dir(dir) + "/" + file)) << file;
        // No heading without content, on any page.
        for (const std::string& file : FileNames(Dir(dir))) {
            const std::string page = Page(dir, file);
            // Matches a heading directly followed by an empty block, which is what a section would
            // leave behind if its heading were written before its content had been filtered.
            EXPECT_FALSE(std::regex_search(page, std::regex("</H[23]> \n<DIV>\n</DIV>"))) << file;
        }
        // Hidden bases still get their placeholder pages.
        for (const char* base : {"TBase", "TList~1~", "TPrivate"})
            EXPECT_TRUE(fs::is_regular_file(Dir(base) + "/Main.htm")) << base;
        // What the item pages lose with the overview page.
        const struct {
            int THTMLOptions::*option;
            const char* page;
            const char* text;
        } itemCases[] = {
            {&THTMLOptions::historyComments, "Area62.htm", "History"},
            {&THTMLOptions::implementationDetails, "Create63.htm", "Implementation Details"},
            {&THTMLOptions::implementationDetails, "fFlag33.htm", "Implementation Details"},
            {&THTMLOptions::hierarchyCharts, "Area62.htm", "Hierarchy&nbsp;Chart"},
        };
        for (const auto& item : itemCases) {
            // Only the rows of the option under test apply; with the other options these texts may
            // well be present.
            if (item.option == c.option) {
                EXPECT_EQ(Page(dir, item.page).find(item.text), std::string::npos) << item.page;
            }
        }
    }
}

TEST_F(ClassPagesTest, EveryAccessHiddenLeavesNoFunctionOrDataSections)
{
    // The fixture's writer works with web.options as they are at the time of writing, so a change
    // after SetUp still takes effect.
    web.options.publicMembers = web.options.protectedMembers = web.options.privateMembers = 0;
    ASSERT_EQ(Write(FillRichClass), 1) << web.writer.Status();
    const std::string main = Page("TRich~2~", "Main.htm");
    for (const char* heading : {"Derived From", "Data Items", "Constructors", "Destructors", "Functions"})
        EXPECT_EQ(main.find(std::string("<H2> ") + heading + "</H2>"), std::string::npos) << heading;
    EXPECT_EQ(main.find("HPUB.htm"), std::string::npos);
    // Custom code for the public part goes with the public members, but code in the header before
    // the includes belongs to no access and must stay.
    EXPECT_NE(main.find("HFBI.htm"), std::string::npos);
    for (const char* base : {"TBase", "TList~1~", "TPrivate"})
        EXPECT_TRUE(fs::is_regular_file(Dir(base) + "/Main.htm")) << base;
    const std::string history = Page("TRich~2~", "History.htm");
    // With its usual neighbours hidden, the chart link is the last one before the closing line
    // breaks, which the text pins down.
    EXPECT_NE(
        history.find("<A HREF = \"Hierarchy.htm\" TARGET = \"ClassWindow\"> Hierarchy&nbsp;Chart</A><BR>\n<BR>\n"),
        std::string::npos)
        << history;
}

TEST_F(ClassPagesTest, TheFunctionBodyOptionHidesBodies)
{
    web.options.functionBodies = 0;
    ASSERT_EQ(Write(FillRichClass), 1) << web.writer.Status();
    EXPECT_EQ(Page("TRich~2~", "Create63.htm").find("Function Body"), std::string::npos);
    EXPECT_NE(Page("TRich~2~", "Create63.htm").find("<H2> Sample Code</H2>"), std::string::npos);
}

// Every name of this class holds the raw text <&"> ; texts that the records
// hold escaped hold its escaped form.
void FillOddClass(TClassContainer& cls)
{
    // Names, file names and description lines go in raw, while types, parameters, comments and
    // message entries go in escaped. The four odd characters each become one tilde in a path, so
    // the folder is "Odd~~~~" and the data item with id 1 gets "d~~~~1.htm".
    SetClass(cls, "Odd<&\">", 9);
    cls.headerFile = "odd<&\">.h";
    cls.sourceFile = "odd<&\">.cpp";
    SetLines(cls.history, {"fixed <&\">"});
    AddBase(cls, "Base<&\">", 2);
    AddEntry(cls.templateParms, "class T&lt;&amp;\"&gt;");
    TDataContainer& data = AddData(cls, "d<&\">", 1, "Pair&lt;&amp;\"&gt;", 2);
    data.comment = "the &lt;&amp;\"&gt; item";
    TFunctionContainer& fn = AddFunction(cls, "operator<&\">", 2, 2);
    fn.returnType = "Pair&lt;&amp;\"&gt;";
    AddEntry(fn.parms, "const Pair&lt;&amp;\"&gt;&amp; p", "a &lt;&amp;\"&gt; pair");
    AddEntry(fn.messages, "ON_COMMAND(ID_&lt;&amp;\"&gt;, *)");
    AddEntry(cls.headerIncludes, "inc<&\">.h", "the &lt;&amp;\"&gt; include");
    AddEntry(cls.sourceIncludes, "src<&\">.h");
    AddEntry(cls.friends, "class F&lt;&amp;\"&gt;");
    SetLines(cls.customH0, {"template <class T> struct X<&\">;"});
    // Both flags are needed for the message map to appear, where the raw function name replaces
    // the star inside an entry that is already escaped.
    cls.mfcGiven = 1;
    cls.mfcMessageMap = 1;
}

TEST_F(ClassPagesTest, NamesAreEscapedExactlyOnceOnEveryPage)
{
    ASSERT_EQ(Write(FillOddClass), 1) << web.writer.Status();
    const std::string dir = "Odd~~~~";
    const std::set<std::string> pages = FileNames(Dir(dir));
    // The exact set also shows that only the one custom block that was filled got a page.
    EXPECT_EQ(pages, (std::set<std::string>{"Main.htm", "History.htm", "HFBI.htm", "d~~~~1.htm", "operator~~~~2.htm"}));
    for (const std::string& file : pages) {
        const std::string page = Page(dir, file);
        // The first text appears if a name is not escaped at all, the others if it is escaped
        // twice: "<" becomes "&lt;" and then "&amp;lt;". Quotes stay as they are in the expected
        // texts.
        for (const char* wrong : {"<&", "&amp;amp;", "&amp;lt;", "&amp;gt;", "&amp;quot;"})
            EXPECT_EQ(page.find(wrong), std::string::npos) << file << ": " << wrong;
        EXPECT_NE(page.find("&lt;&amp;\"&gt;"), std::string::npos) << file;
    }
    const std::string main = Page(dir, "Main.htm");
    for (const char* text : {
             "<TITLE> Odd&lt;&amp;\"&gt; </TITLE>",                             // class
             "TARGET = \"ClassWindow\"> Base&lt;&amp;\"&gt;</A>",               // base
             "\"d~~~~1.htm\" TARGET = \"ClassWindow\"> d&lt;&amp;\"&gt;</A>;",  // data
             "\"operator~~~~2.htm\" TARGET = \"ClassWindow\"> operator&lt;&amp;\"&gt;</A>(const Pair",
             "<TD> inc&lt;&amp;\"&gt;.h</TD>", "<TD> src&lt;&amp;\"&gt;.h</TD>",  // includes
             "(odd&lt;&amp;\"&gt;.h)</H2>",                                       // header file heading
             "odd&lt;&amp;\"&gt;.cpp\n",                                          // generated files
             "ON_COMMAND(ID_&lt;&amp;\"&gt;, operator&lt;&amp;\"&gt;)</A>",       // handler in the map
         })
        EXPECT_NE(main.find(text), std::string::npos) << text;
    EXPECT_NE(Page(dir, "d~~~~1.htm").find("Odd&lt;&amp;\"&gt;::d&lt;&amp;\"&gt; </H1>"), std::string::npos);
    EXPECT_NE(Page(dir, "d~~~~1.htm").find("Pair&lt;&amp;\"&gt; d&lt;&amp;\"&gt;</CODE>"), std::string::npos);
    EXPECT_NE(Page(dir, "HFBI.htm").find("&nbsp;Odd&lt;&amp;\"&gt; </H1>"), std::string::npos);
    EXPECT_NE(Page(dir, "HFBI.htm").find("<TITLE> Odd&lt;&amp;\"&gt; </TITLE>"), std::string::npos);
    EXPECT_NE(Page(dir, "HFBI.htm").find("template &lt;class T&gt; struct X&lt;&amp;\"&gt;;"), std::string::npos);
}

TEST_F(ClassPagesTest, AFailingItemPageKeepsTheEarlierOverviewPage)
{
    ASSERT_EQ(Write(FillRichClass), 1) << web.writer.Status();
    const std::string before = Page("TRich~2~", "Main.htm");
    const std::string area = Page("TRich~2~", "Area62.htm");
    // The page of Draw cannot be written while a folder holds its name.
    fs::remove(Dir("TRich~2~/Draw61.htm"));
    fs::create_directory(Dir("TRich~2~/Draw61.htm"));
    // A folder with something inside cannot be removed by a plain remove or replaced by a rename,
    // so writing Draw's page has to fail.
    fs::create_directory(Dir("TRich~2~/Draw61.htm/inside"));
    // A new writer has not written TRich yet, so the duplicate question does not come in the way
    // of the failure under test.
    TWebPageWriter writer(&sys.System(), &web.engine, &web.options);
    writer.webPath = web.writer.webPath;
    TClassContainer cls;
    FillRichClass(cls);
    // The changed text would appear on a rewritten overview page, so the comparison with the
    // earlier page below can tell the two apart.
    SetLines(cls.description, {"A changed description."});
    EXPECT_EQ(writer.WriteClassPage(cls), 0);
    EXPECT_NE(writer.Status(), 0);
    EXPECT_EQ(Page("TRich~2~", "Main.htm"), before);
    // The pages written before the failure are the new ones.
    EXPECT_EQ(Page("TRich~2~", "Area62.htm"), area);
    EXPECT_TRUE(fs::is_directory(Dir("TRich~2~/Draw61.htm/inside")));
    // No file with this mark in its name may be left in the folder after the failed write.
    for (const std::string& file : FileNames(Dir("TRich~2~")))
        EXPECT_EQ(file.find("._$$"), std::string::npos) << file;
}

TEST_F(ClassPagesTest, AFailingCustomCodePageStopsTheClass)
{
    // Creates the class folder as well, before anything has been written. The folder named
    // SFBI.htm blocks that one custom-code page.
    fs::create_directories(Dir("TRich~2~/SFBI.htm/inside"));
    EXPECT_EQ(Write(FillRichClass), 0);
    // Together these three show the order of writing: HFBI.htm comes before the failing page,
    // SFAI.htm after it, and the overview page is not written once a custom-code page has failed.
    EXPECT_FALSE(fs::exists(Dir("TRich~2~/Main.htm")));
    EXPECT_TRUE(fs::exists(Dir("TRich~2~/HFBI.htm")));
    EXPECT_FALSE(fs::exists(Dir("TRich~2~/SFAI.htm")));
}

TEST_F(ClassPagesTest, EveryLinkOfTheClassFoldersResolvesButTheCharts)
{
    ASSERT_EQ(Write(FillRichClass), 1) << web.writer.Status();
    ASSERT_EQ(Write(FillStringsGroup), 1) << web.writer.Status();
    // The crawl starts at the site's default page, so the class list has to exist for the class
    // folders to be reached from there.
    ASSERT_EQ(web.writer.WriteClassList(), 1) << web.writer.Status();
    TSiteCrawl crawl;
    crawl.Crawl(sys.At("web/default.htm"));
    // Shows that the crawl really got to the class pages, the page of a mere base included.
    // Otherwise the absence of broken links would prove nothing.
    for (const char* page : {"TRich~2~/Main.htm", "TRich~2~/Area62.htm", "TRich~2~/SFAI.htm",
             "util~~Strings/Join71.htm", "TList~1~/Main.htm"})
        EXPECT_EQ(crawl.Pages().count(NormalPath(Dir(page))), 1u) << page;
    // The site pages link the chart index, which comes with the charts too.
    const fs::path objects(web.writer.webPath.Path());
    int charts = 0;
    for (const TSiteLink& link : crawl.Broken()) {
        // Pages directly in the web's folder are the site pages and are left out; only links from
        // class folders are judged.
        if (fs::path(link.page).parent_path() == objects)
            continue;
        const bool chart = link.value == "Hierarchy.htm" || link.value.find("/Hierarchy.htm") != std::string::npos;
        charts += chart;
        EXPECT_TRUE(chart) << link.page << ": " << link.value;
    }
    // No charts are written here, so some chart links must turn up as broken. A count of zero
    // would mean that the loop had not seen them.
    EXPECT_GT(charts, 0);
}

TEST_F(ClassPagesTest, ASecondClassOfTheSameNameWarnsAndGoingOnRewritesItsPages)
{
    ASSERT_EQ(Write(FillStringsGroup), 1);
    // SetUp has already raised a dialog, so only the difference from this count is meaningful.
    const int before = sys.Dialog().Count();
    sys.Dialog().Answer(1);
    EXPECT_EQ(Write([](TClassContainer& cls) {
        FillStringsGroup(cls);
        // A changed text makes it visible on the overview page whether the second writing took
        // place.
        SetLines(cls.description, {"Rewritten."});
    }),
        1);
    ASSERT_EQ(sys.Dialog().Count(), before + 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_DUPLICATE_WEB_CLASS);
    EXPECT_NE(Page("util~~Strings", "Main.htm").find("Rewritten."), std::string::npos);
    // Now the user declines: the write returns 0 with the duplicate as its status, and the pages
    // stay as the second writing left them.
    sys.Dialog().Answer(0);
    EXPECT_EQ(Write(FillStringsGroup), 0);
    EXPECT_EQ(web.writer.Status(), ESP_DUPLICATE_WEB_CLASS);
    EXPECT_NE(Page("util~~Strings", "Main.htm").find("Rewritten."), std::string::npos);
}

TEST_F(ClassPagesTest, AFooterTemplateThatFailsEndsThePageWithItsErrorHeading)
{
    // The name belongs to no template, so expanding the footer fails on the first page that needs
    // it.
    web.options.footerTemplate = "No Such Footer";
    sys.Dialog().Answer(0);  // do not go on
    EXPECT_EQ(Write(FillStringsGroup), 0);
    EXPECT_EQ(web.writer.Status(), ESP_CANCELED);
    // The first item page, the data item's, keeps what the user was shown;
    // the overview page stops there.
    const std::string data = Page("util~~Strings", "kSeparator73.htm");
    // The page is still closed properly after the error heading, with the end tags of body and
    // document.
    EXPECT_NE(data.find("</DIV>\n<H2> Error occurred while expanding template No Such Footer.\n</BODY>\n</HTML>"),
        std::string::npos)
        << data;
    // Neither the function's page nor the overview page follows, as both come after the data
    // item's page.
    EXPECT_FALSE(fs::exists(Dir("util~~Strings/Join71.htm")));
    EXPECT_FALSE(fs::exists(Dir("util~~Strings/Main.htm")));
}

TEST_F(ClassPagesTest, CapturedSourcesShowOnlyTheFilesAClassGives)
{
    ASSERT_EQ(Write(FillStringsGroup), 1);
    const std::string generated = Page("util~~Strings", "Main.htm");
    // Only strings.cpp was given; the header's name in the heading and in the file list is derived
    // from it.
    EXPECT_NE(generated.find("<H2 ID = \"HeaderFileName\"> (strings.h)</H2> "), std::string::npos);
    EXPECT_NE(generated.find("Generated File(s)\n<DD>strings.cpp\n<DD>strings.h\n</DL>"), std::string::npos);

    web.options.capturedSources = 1;
    // A second writer again, so that writing the group once more does not raise the duplicate
    // question.
    TWebPageWriter writer(&sys.System(), &web.engine, &web.options);
    writer.webPath = web.writer.webPath;
    TClassContainer cls;
    FillStringsGroup(cls);
    ASSERT_EQ(writer.WriteClassPage(cls), 1) << writer.Status();
    const std::string captured = Page("util~~Strings", "Main.htm");
    // With captured sources the derived strings.h must not appear: the heading is gone and the
    // list, now titled "File(s)", holds just the file that the record names.
    EXPECT_EQ(captured.find("HeaderFileName"), std::string::npos);
    EXPECT_NE(captured.find("<DT ID=\"DetailsStartList\"> File(s)\n<DD>strings.cpp\n</DL>"), std::string::npos);
}

}  // namespace
