// The web engine and the web toolbox: a web from repository classes (a
// template, a class with bases, a function group) through the temporary DX
// file, the same web from the same DX text given as a file, the temporary
// file's mode and removal on every path, a toolbox failure that fails the
// run, the browser hand-off by argument vector, headless Chromium's reading
// of the generated site, and the tiles of an update the same whether the
// chart helper drew them, could not be started, or failed.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/charthelper.h"
#include "docgen/htmlengine.h"
#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "kernel/childproc.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "model/classref.h"
#include "support/codegen/generator_fixture.h"
#include "support/docgen/help_tools.h"
#include "support/docgen/recording_toolbox.h"
#include "support/docgen/site_crawl.h"
#include "support/kernel/recording_status.h"
#include "support/model/class_builder.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

// Every file below `root` by its path relative to it, with its text; the
// folder `root` itself and times of day read the same in every web.
std::map<std::string, std::string> SiteFiles(const std::string& root)
{
    // Matches a date such as "March 5, 2024", with or without " at 10:07" or " at 10:07:33", so
    // that two webs made at different moments compare equal.
    static const std::regex time("[A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}( at [0-9]{1,2}:[0-9]{2}(:[0-9]{2})?)?");
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::string text = ReadText(entry.path().string());
        // The search goes on at the position of the replacement, not at the start. "<web>" holds
        // no slash, so a path cannot match inside it again and the loop ends.
        for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
            text.replace(at, root.size(), "<web>");
        // The key is relative to the root, so that the maps of two webs in different folders can
        // be compared with a plain ==.
        files[fs::relative(entry.path(), root).string()] = std::regex_replace(text, time, "<time>");
    }
    return files;
}

// Gives each test a scratch system with a repository of four classes, a list that selects them, a
// folder for temporary files and one for the web. A test adjusts the options or the toolbox, calls
// Run, and then looks at the web, the temporary folder and what the toolbox recorded.
class HtmlEngineTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests may take the stored
    // classes and the folders for granted.
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(StoreClasses()) << gen.Db().Status();
        fs::create_directories(Tmp());
        fs::create_directories(Web());
        options.webDirectory = Web().c_str();
        // The number after "@" is the id that StoreClasses gives the class of that name. The two
        // places must agree.
        for (const char* entry : {"+TStack@1", "+TShape@2", "+geo::TCircle@3", "+util::Strings@4"})
            list.Add(entry);
    }

    // The classes differ in what they bring to the web: TStack is a template whose description
    // needs escaping, geo::TCircle has a scope and two bases, one of them an instantiation of that
    // template, and util::Strings is a function group without a hierarchy.
    bool StoreClasses()
    {
        TClassBuilder stack(1, "TStack");
        stack.Class().iidTemplateParmList = stack.List(DAT_PARAMETER, {TRow("class T")});
        // The angle brackets and the ampersand are there for the check that Main.htm shows them
        // escaped once.
        stack.Class().iidDescription = stack.Text("A stack of <T> & more.\n");
        stack.Class().iidMemberDataList =
            stack.List(DAT_MEMBERDATA, {TRow("T* $m_items").Private().LineComment("the items")});
        stack.Function("*").Public();
        stack.Function("~").Public();
        TMemberRecord& push = stack.Function("Push");
        push.Public();
        push.iidParmList = stack.List(DAT_PARAMETER, {TRow("const T& item").LineComment("copied")});

        TClassBuilder shape(2, "TShape");
        TMemberRecord& draw = shape.Function("Draw");
        draw.Public();
        draw.Virtual();

        TClassBuilder circle(3, "geo::TCircle");
        // The second base names an instantiation, while the repository holds the template.
        // Charts.dat is expected to list it as TStack<1>, by its number of arguments, which is the
        // form that joins the two.
        circle.Class().iidBaseList = circle.List(
            DAT_BASECLASS, {TRow("TShape").Public(), TRow("TStack<int>").Protected().LineComment("storage")});
        TMemberRecord& area = circle.Function("Area", "double");
        area.Public();
        area.Const(1);

        TClassBuilder strings(4, "util::Strings");
        strings.Class().ClassType(CLASSTYPE_FNGROUP);
        TMemberRecord& trim = strings.Global("Trim", "std::string");
        trim.iidParmList = strings.List(DAT_PARAMETER, {TRow("const std::string& text")});

        // The stores run from left to right and stop at the first that fails, so the database
        // status that SetUp prints belongs to that class.
        return stack.Store(gen.Db()) && shape.Store(gen.Db()) && circle.Store(gen.Db()) && strings.Store(gen.Db());
    }

    std::string Tmp() { return gen.Sys().At("tmp"); }
    // Without an argument this is the root of the web, otherwise the path of a file below it.
    std::string Web(const std::string& relative = "")
    {
        return relative.empty() ? gen.Sys().At("web") : gen.Sys().At("web/" + relative);
    }

    // Each call makes a new engine, but the toolbox is shared, so its recordings add up over
    // several runs in one test. Without a dialog the engine runs with no status dialog set.
    int Run(TStatusDialog* dialog = nullptr)
    {
        THTMLEngine engine(&toolbox, &gen.Db(), &options);
        if (dialog != nullptr)
            engine.SetStatusDialog(dialog, 0);
        const int result = engine.Run(&list);
        // The status is copied out because the engine ends with this function, and the tests read
        // it afterwards.
        status = engine.Status();
        return result;
    }

    // The order of the members matters: the TMP override and the toolbox are both initialized from
    // gen, so gen has to be declared before them.
    TGeneratorFixture gen{"zrvn-htmlengine"};
    // Sends the temporary DX file into the scratch folder, where a test can see that it was made
    // there and that nothing is left behind.
    TEnvOverride tmp{"TMP", gen.Sys().At("tmp")};
    TRecordingToolbox toolbox{&gen.System()};
    THTMLOptions options;
    TClassRefList list;
    int status = 0;
};

TEST_F(HtmlEngineTest, ARunWritesTheWholeWebAndRemovesItsDxFile)
{
    ASSERT_EQ(Run(), 1) << status;
    // The checks below index the recordings at 0, so a wrong count has to end the test here.
    ASSERT_EQ(toolbox.dxFiles.size(), 1u);
    EXPECT_EQ(fs::path(toolbox.dxFiles[0]).parent_path(), fs::path(Tmp()));
    EXPECT_EQ(fs::path(toolbox.dxFiles[0]).extension(), ".dx");
    // Only the owner may read or write the file while it exists. The mode was recorded during the
    // run, since the file is gone by now.
    EXPECT_EQ(toolbox.dxModes[0], 0600u);
    // The classes go by their ids.
    EXPECT_NE(toolbox.dxTexts[0].find("+Class:\"geo::TCircle@3\""), std::string::npos) << toolbox.dxTexts[0];
    EXPECT_TRUE(fs::is_empty(Tmp()));

    // The folder names follow the file-safe form of the class: "TStack<1>" becomes "TStack~1~",
    // and each colon of "geo::TCircle" becomes a tilde.
    for (const char* file : {"default.htm", "Objects/Home.htm", "Objects/About.htm", "Objects/List.htm",
             "Objects/ObjectsList.dat", "Objects/Charts.dat", "Objects/StyleSheet.css", "Objects/TStack~1~/Main.htm",
             "Objects/TStack~1~/Hierarchy.htm", "Objects/TShape/Main.htm", "Objects/TShape/Hierarchy.htm",
             "Objects/geo~~TCircle/Main.htm", "Objects/geo~~TCircle/Hierarchy.htm", "Objects/util~~Strings/Main.htm"})
        EXPECT_TRUE(fs::exists(Web(file))) << file;
    // A function group has no bases to draw, so it gets a main page but neither a hierarchy page
    // nor an entry in Charts.dat.
    EXPECT_FALSE(fs::exists(Web("Objects/util~~Strings/Hierarchy.htm")));
    const std::string charts = ReadText(Web("Objects/Charts.dat"));
    // The base stored as "TStack<int>" appears as "TStack<1>", the count in place of the argument,
    // and the scoped name is in quotes.
    EXPECT_NE(charts.find("\"geo::TCircle\"TShape TStack<1>\n"), std::string::npos) << charts;
    EXPECT_EQ(charts.find("util::Strings"), std::string::npos) << charts;
    EXPECT_NE(ReadText(Web("Objects/TStack~1~/Main.htm")).find("A stack of &lt;T&gt; &amp; more."), std::string::npos);

    TSiteCrawl crawl;
    crawl.Crawl(Web("default.htm"));
    // Each broken link is reported as a failure of its own, so one run shows them all.
    for (const TSiteLink& link : crawl.Broken())
        ADD_FAILURE() << link.page << ": " << link.value;
    // A crawl that found no pages would have no broken links either. The lower bound rules out
    // passing that way.
    EXPECT_GT(crawl.Pages().size(), 10u);
    for (const TSiteLink& link : crawl.Resolved()) {
        if (fs::path(link.target).extension() == ".gif") {
            EXPECT_TRUE(IsGifImage(link.target)) << link.target;
        }
    }
    // The browser option was not set, so the run must not have handed over a URL.
    EXPECT_TRUE(toolbox.urls.empty());
}

TEST_F(HtmlEngineTest, TheSameDxTextGivenAsAFileGivesTheSameSite)
{
    ASSERT_EQ(Run(), 1) << status;
    const std::string copy = gen.Sys().At("copy.dx");
    // The run has removed its own DX file, so the text comes from the recording and goes into a
    // new file.
    WriteText(copy, toolbox.dxTexts.at(0));
    const std::string other = gen.Sys().At("other");
    fs::create_directories(other);
    THTMLOptions otherOptions;
    otherOptions.webDirectory = other.c_str();
    TDocgenWebToolbox headless(&gen.System());
    // The third argument, 1, has the toolbox remove the DX file when it ends, which the next check
    // confirms. The stray description test below passes 0 and finds its file still there.
    ASSERT_EQ(headless.GenHTML(copy.c_str(), &otherOptions, 1, nullptr, 0), 1) << headless.Status();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(SiteFiles(other), SiteFiles(Web()));
}

TEST_F(HtmlEngineTest, InvokeBrowserOpensTheStartPageOnce)
{
    options.invokeBrowser = 1;
    ASSERT_EQ(Run(), 1) << status;
    ASSERT_EQ(toolbox.urls.size(), 1u);
    // The URL handed over is the plain path of the start page, without a scheme in front.
    EXPECT_EQ(toolbox.urls[0], Web("default.htm"));
}

TEST_F(HtmlEngineTest, AnUpdatesTilesAreTheSameWhoeverDrawsThem)
{
    // The replace run draws every tile itself; each update then draws its
    // classes' tiles and the connectors again, into a copy of that web
    // without them.
    ASSERT_EQ(Run(), 1) << status;
    TPathname helper;
    // The real helper is taken from the system directory, as the script below needs its full path.
    ASSERT_TRUE(SceGetSystemDir(helper) && helper.AddFile("zrvnchart"));
    // The helper through a script that leaves a mark, to show that it ran.
    const std::string marked = gen.Sys().At("marked"), mark = gen.Sys().At("mark");
    // The script adds a line to the mark at every start and then becomes the helper through exec,
    // with the same arguments, streams and exit code. The single quotes keep each path one word.
    WriteText(marked, "#!/bin/sh\necho ran >> '" + mark + "'\nexec '" + helper.Path() + "' \"$@\"\n");
    // Without the execute bit the script could not be started. The tiles would still come out
    // right, and only the mark would show that the helper had no part in them.
    ASSERT_EQ(::chmod(marked.c_str(), 0700), 0);
    // The three cases are a helper that works, one that cannot be started, and one that starts and
    // exits with 0 without having drawn anything.
    struct Case {
        const char* what;
        std::string program;
    } cases[] = {
        {"the chart helper", marked},
        {"no helper to start", gen.Sys().At("missing")},
        {"a helper that ends at once", "/bin/true"},
    };
    // Taken before the updates. They write into copies, so this stays the reference for all three
    // cases.
    const std::map<std::string, std::string> replaced = SiteFiles(Web());
    options.updateWeb = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // c is a reference into the array, so the difference of the addresses is its index and the
        // copies are named update-0 to update-2. With c taken by value the subtraction would be
        // meaningless.
        const std::string copy = gen.Sys().At(std::string("update-") + std::to_string(&c - cases));
        fs::copy(Web(), copy, fs::copy_options::recursive);
        // The paths are collected first and the files removed afterwards, so that the folder does
        // not change under the iterator.
        std::vector<fs::path> tiles;
        // Images in the Images folder are left out here. Of those, just the three connectors named
        // below are removed and expected back.
        for (const auto& entry : fs::recursive_directory_iterator(copy))
            if (entry.path().extension() == ".gif" && entry.path().parent_path().filename() != "Images")
                tiles.push_back(entry.path());
        for (const char* connector : {"Connector0.gif", "Connector3.gif", "Connector5.gif"})
            tiles.push_back(fs::path(copy) / "Images" / connector);
        // fs::remove answers false for a file that is not there, so this also shows that the first
        // run had drawn the connectors.
        for (const fs::path& tile : tiles)
            ASSERT_TRUE(fs::remove(tile)) << tile;
        options.webDirectory = copy.c_str();
        chart_helper::SetProgram(c.program);
        const int result = Run();
        // The setting outlives the run, so it is put back before the assertion, which may leave
        // the test early.
        chart_helper::SetProgram("");
        ASSERT_EQ(result, 1) << status;
        std::map<std::string, std::string> updated = SiteFiles(copy);
        for (const fs::path& tile : tiles) {
            const std::string name = fs::relative(tile, copy).string();
            // A tile that was not drawn again has no entry in the updated map, so the lookup gives
            // an empty text, which differs from the reference.
            EXPECT_EQ(updated[name], replaced.at(name)) << name;
        }
    }
    // One line means one start: the helper ran once for all the tiles of the first case, and the
    // other two cases did not go through the script.
    EXPECT_EQ(ReadText(mark), "ran\n");
}

TEST_F(HtmlEngineTest, AFileThatTookTheNameOfTheRemovedDxFileStays)
{
    // The toolbox removes the DX file as it ends; a file that another
    // process then makes under the name is not the run's to remove.
    toolbox.takenAfter = "another process's file\n";
    ASSERT_EQ(Run(), 1) << status;
    ASSERT_EQ(toolbox.dxFiles.size(), 1u);
    // The engine cleans up after a failing toolbox too, so it has to tell its own DX file from a
    // newcomer of the same name. The newcomer must still have its text.
    EXPECT_EQ(ReadText(toolbox.dxFiles[0]), toolbox.takenAfter);
    // The run rightly leaves this file alone, so the test removes it itself.
    fs::remove(toolbox.dxFiles[0]);
}

TEST_F(HtmlEngineTest, ACancelledExportWritesNoWebAndLeavesNoDxFile)
{
    TRecordingStatusDialog dialog;
    // The dialog reports a cancel from the start, before the engine reaches the toolbox; that is
    // why no DX file was recorded.
    dialog.cancelAfter = 0;
    EXPECT_EQ(Run(&dialog), 0);
    EXPECT_EQ(status, ESP_CANCELED);
    EXPECT_TRUE(toolbox.dxFiles.empty());
    EXPECT_TRUE(fs::is_empty(Tmp()));
    EXPECT_FALSE(fs::exists(Web("default.htm")));
}

TEST_F(HtmlEngineTest, AToolboxFailureNobodyShowedFailsTheRun)
{
    // A general failure comes back as result 0 with the same status. ESP_CANCELED from the toolbox
    // is no failure of the run, which answers 1 with status 0.
    struct Case {
        int failure;
        int result;
        int status;
    };
    for (const Case& c : {Case{ESP_GENERAL_FAILURE, 0, ESP_GENERAL_FAILURE}, Case{ESP_CANCELED, 1, 0}}) {
        toolbox.failWith = c.failure;
        // Clears what the case before left in the shared toolbox, so that its status cannot count
        // for this one.
        toolbox.ClearError();
        EXPECT_EQ(Run(), c.result) << c.failure;
        EXPECT_EQ(status, c.status) << c.failure;
        // The toolbox left the file; the engine removes it all the same.
        EXPECT_TRUE(fs::is_empty(Tmp())) << c.failure;
    }
    EXPECT_EQ(gen.Dialog().Count(), 0);
}

TEST_F(HtmlEngineTest, AFailureOfTheWebIsShownOnceAndTheRunSucceeds)
{
    // The start page cannot be written.
    fs::create_directories(Web("default.htm"));
    EXPECT_EQ(Run(), 1) << status;
    // Stops here if no message was shown, because Last below needs one.
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().kind, TScriptedDialog::Error);
    EXPECT_TRUE(fs::is_empty(Tmp()));
}

// A page that loads every page of a site in turn into a frame and notes
// each image that did not decode; it writes "DONE" at the end.
std::string CheckerPage(const std::vector<std::string>& pages)
{
    // Every entry ends in a comma, the last one too, which a JavaScript array literal allows.
    std::string list;
    for (const std::string& page : pages)
        list += "\"file://" + page + "\",\n";
    // The pages load one at a time: the onload of a frame checks it, removes it and starts the
    // next. "DONE" is therefore written only after the last page was checked, and a page whose
    // load never ends leaves it out. An image that failed to decode has a natural width of 0.
    return "<!DOCTYPE html><html><body><pre id=\"out\"></pre><script>\n"
           "const pages = [\n" +
           list +
           "];\n"
           "const out = document.getElementById('out');\n"
           "let i = 0;\n"
           "function check(doc, page) {\n"
           "  if (!doc) { out.textContent += 'NODOC ' + page + '\\n'; return; }\n"
           "  for (const img of doc.images)\n"
           "    if (!img.complete || img.naturalWidth === 0)\n"
           "      out.textContent += 'IMG ' + page + ' ' + img.src + '\\n';\n"
           "}\n"
           "function next() {\n"
           "  if (i >= pages.length) { out.textContent += 'DONE'; return; }\n"
           "  const frame = document.createElement('iframe');\n"
           "  frame.onload = () => { check(frame.contentDocument, pages[i]); frame.remove(); ++i; next(); };\n"
           "  frame.src = pages[i];\n"
           "  document.body.appendChild(frame);\n"
           "}\n"
           "next();\n"
           "</script></body></html>\n";
}

TEST_F(HtmlEngineTest, HeadlessChromiumReadsEveryPageWithoutAnErrorAndDecodesEveryImage)
{
    ASSERT_EQ(Run(), 1) << status;
    std::vector<std::string> pages;
    // The pages come from the folder rather than from links, so a page that nothing links to is
    // checked as well.
    for (const auto& entry : fs::recursive_directory_iterator(Web()))
        if (entry.path().extension() == ".htm")
            pages.push_back(entry.path().string());
    ASSERT_GT(pages.size(), 10u);
    // The iterator gives no fixed order. Sorting makes a failure appear at the same place in every
    // run.
    std::sort(pages.begin(), pages.end());
    const std::string checker = gen.Sys().At("checker.html");
    WriteText(checker, CheckerPage(pages));

    String chromium("chromium");
    // A machine without Chromium fails this test instead of skipping it.
    ASSERT_TRUE(TChildProc::ZrvnFindFile(chromium)) << "chromium is not installed (scripts/setup.sh)";
    // File access between file URLs is what lets the checker read the documents in its frames;
    // otherwise each would be noted as NODOC. The virtual time budget gives the chain of frames
    // time to finish before the DOM is dumped, and the profile goes into the scratch folder.
    const TProgramResult r = RunProgram(
        chromium.C_Str(), {"--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
                              "--enable-logging=stderr", "--v=0", "--user-data-dir=" + gen.Sys().At("chromium"),
                              "--virtual-time-budget=600000", "--dump-dom", "file://" + checker});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // What the checker noted: nothing but the end.
    const std::string open = "<pre id=\"out\">";
    const size_t start = r.output.find(open);
    ASSERT_NE(start, std::string::npos) << r.output;
    const size_t end = r.output.find("</pre>", start);
    // Any IMG or NODOC line in front of the word, or a dump taken before the last page, makes this
    // differ.
    EXPECT_EQ(r.output.substr(start + open.size(), end - start - open.size()), "DONE");
    // Console messages of every page, failed loads among them.
    std::istringstream errors(r.errors);
    std::string line;
    // Goes line by line so that a failure prints just the console message concerned.
    while (std::getline(errors, line))
        EXPECT_EQ(line.find(":CONSOLE"), std::string::npos) << line;

    // Every link and image of the site resolves to a file.
    TSiteCrawl crawl;
    // Starts from each page, not just from the start page, so links on pages that a crawl would
    // not reach are checked too.
    for (const std::string& page : pages)
        crawl.Crawl(page);
    for (const TSiteLink& link : crawl.Broken())
        ADD_FAILURE() << link.page << ": " << link.value;
}

// Drives the web toolbox directly with DX text written by hand, without a repository or an engine,
// so that malformed input can be tried.
class WebToolboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        fs::create_directories(sys.At("web"));
        options.webDirectory = sys.At("web").c_str();
    }

    TSystemFixture sys{"zrvn-webtoolbox"};
    THTMLOptions options;
};

TEST_F(WebToolboxTest, AStrayItemDescriptionIsDroppedAndLaterClassesAreWritten)
{
    const std::string dx = sys.At("two.dx");
    // The first description belongs to the parameter "int x". The second has no item left to
    // describe; it is dropped, and reading goes on with the end of the function and the next
    // class.
    WriteText(dx, "+Class:\"TOne\",Replace,Create\n"
                  "+Name:\"TOne\"\n"
                  "+Function:5\n"
                  "+Name:\"Run\"\n"
                  "+Parm:\"int x\"\n"
                  "+ItemDescription\n"
                  " the count\n"
                  "+ItemDescription\n"
                  " dropped\n"
                  "+EndFunction\n"
                  "+EndClass\n"
                  "+Class:\"TTwo\",Replace,Create\n"
                  "+Name:\"TTwo\"\n"
                  "+EndClass\n");
    TDocgenWebToolbox toolbox(&sys.System());
    ASSERT_EQ(toolbox.GenHTML(dx.c_str(), &options, 0, nullptr, 0), 1) << toolbox.Status();
    EXPECT_TRUE(fs::exists(dx));
    EXPECT_TRUE(fs::exists(sys.At("web/Objects/TTwo/Main.htm")));
    const std::string list = ReadText(sys.At("web/Objects/ObjectsList.dat"));
    EXPECT_NE(list.find("TOne"), std::string::npos) << list;
    EXPECT_NE(list.find("TTwo"), std::string::npos) << list;
    // The page of a member is named after it and its id: "Run" with +Function:5 gives Run5.htm.
    EXPECT_NE(ReadText(sys.At("web/Objects/TOne/Run5.htm")).find("the count"), std::string::npos);
    EXPECT_EQ(sys.Dialog().Count(), 0);
}

TEST_F(WebToolboxTest, AFailedImportFailsWithItsStatusAndTheFileIsRemoved)
{
    const std::string dx = sys.At("bad.dx");
    // The parameter stands directly in the class, with no function open to take it, which is the
    // wrong state for that line.
    WriteText(dx, "+Class:\"TOne\",Replace,Create\n+Parm:\"int x\"\n+EndClass\n");
    TDocgenWebToolbox toolbox(&sys.System());
    EXPECT_EQ(toolbox.GenHTML(dx.c_str(), &options, 1, nullptr, 0), 0);
    EXPECT_EQ(toolbox.Status(), ESP_WRONG_UPDATE_STATE);
    EXPECT_FALSE(fs::exists(dx));
    // The import failed, so the list page was not written.
    EXPECT_FALSE(fs::exists(sys.At("web/Objects/List.htm")));

    // A file that cannot be read is removed too.
    TDocgenWebToolbox again(&sys.System());
    const std::string missing = sys.At("missing.dx");
    EXPECT_EQ(again.GenHTML(missing.c_str(), &options, 1, nullptr, 0), 0);
    EXPECT_NE(again.Status(), 0);
}

TEST_F(WebToolboxTest, GotoUrlHandsTheUrlToXdgOpenAsOneArgument)
{
    const std::string bin = sys.At("bin");
    fs::create_directories(bin);
    // Puts a program named xdg-open into the folder, which notes the arguments it is started with.
    TRecordingWordProcessor opener(bin, false, "xdg-open");
    const char* path = std::getenv("PATH");
    // The folder comes first, so its xdg-open is found before an installed one, and the rest of
    // the path stays usable. An unset PATH is replaced by an empty text, since a null pointer
    // cannot be appended to a string.
    TEnvOverride pathVar("PATH", bin + ":" + (path ? path : ""));
    // A shell would split this at the spaces, trip over the quotes and run what follows the
    // semicolon. As one element of an argument vector it arrives unchanged.
    const std::string url = "file:///tmp/a web/it's \"here\"; rm -rf x/default.htm";
    TDocgenWebToolbox toolbox(&sys.System());
    ASSERT_EQ(toolbox.GotoURL(url.c_str(), -1), 1);
    EXPECT_EQ(opener.NextArgs(), std::vector<std::string>{url});
}

TEST_F(WebToolboxTest, GotoUrlWithoutABrowserFails)
{
    // The only folder on the path does not exist, so no opener can be found.
    TEnvOverride pathVar("PATH", sys.At("nowhere"));
    TDocgenWebToolbox toolbox(&sys.System());
    EXPECT_EQ(toolbox.GotoURL("file:///x.htm", -1), 0);
    EXPECT_EQ(toolbox.Status(), ESP_CANT_EXECUTE_CHILD);
    EXPECT_EQ(SceOpenUrl(""), 0);
}

}  // namespace
