// The set-up of a class web: the web directory, the start page check, the
// clearing of an earlier web in replace mode, the site pages from the
// suite's own templates, and the copies of the site folders.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "kernel/outputfile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/docgen/site_crawl.h"
#include "support/docgen/web_generation.h"
#include "support/kernel/scripted_dialog.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace fs = std::filesystem;

namespace {

// Every file below `root` (links as links) with its content, for "left
// exactly as it was" checks.
std::map<std::string, std::string> Snapshot(const std::string& root)
{
    // Keys are absolute paths, so two snapshots compare equal only when taken of the same root.
    // The map sorts them, which makes the comparison independent of the order in which the folder
    // is read.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        // The link check has to come first: is_regular_file on an entry follows a link, so a link
        // to a file would otherwise be recorded as that file's text. The iterator does not descend
        // into linked folders by default.
        if (entry.is_symlink())
            files[path] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[path] = ReadText(path);
        else
            files[path] = "<dir>";
    }
    return files;
}

// The shared ground of these tests: one scratch system per test, with the web at "web" below it.
// The set-up does not make that folder, so a test starts with no web and either creates the folder
// itself, writes a file into it or answers the dialog's question about it.
class WebSetUpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }

    std::string Web(const std::string& relative = "") const
    {
        return relative.empty() ? sys.At("web") : sys.At("web/" + relative);
    }

    // A first generation that lists `classes`; the web folder is made by it.
    void Generate(std::initializer_list<std::pair<const char*, int>> classes, int updateWeb)
    {
        // An answer is scripted only when the folder is missing, because the question to create it
        // does not come up over an existing one.
        if (!fs::exists(Web()))
            sys.Dialog().Answer(1);  // "create the directory?"
        // The generation is local, so its writer has ended by the time the caller looks at the
        // files.
        TWebGeneration web(sys.System(), Web(), updateWeb);
        // A fatal failure in this helper returns from the helper alone; the calling test goes on.
        // DiagMsg may be null, hence the empty string in its place.
        ASSERT_TRUE(web.Run(classes)) << web.writer.Status() << " "
                                      << (web.writer.DiagMsg() ? web.writer.DiagMsg() : "");
    }

    TSystemFixture sys{"zrvn-website"};
};

TEST_F(WebSetUpTest, ANewWebGetsItsSitePagesAndFolders)
{
    TWebGeneration web(sys.System(), Web(), 1);
    sys.Dialog().Answer(1);
    ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
    ASSERT_EQ(sys.Dialog().Count(), 1);  // the folder was made after asking
    EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_CREATE_DIRECTORY);
    // SetUpWeb leaves webPath at the "Objects" folder. Tests that call a single page writer
    // without SetUpWeb have to add "Objects" to webPath themselves.
    EXPECT_STREQ(web.writer.webPath.Path(), Web("Objects").c_str());

    const std::string start = ReadText(Web("default.htm"));
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(start.rfind("<HTML>\n<META NAME=\"GENERATOR\" Content=\"Zorvane\">\n", 0), 0u) << start;
    // "</HTML>" has 7 characters, so this compares the end of the page and allows no line feed
    // after it. On a page shorter than 7 characters the subtraction wraps and substr throws, which
    // also fails the test.
    EXPECT_EQ(start.substr(start.size() - 7), "</HTML>");
    EXPECT_NE(start.find("<FRAME NAME=\"ClassWindow\" SRC=\"Objects/Home.htm\">"), std::string::npos);
    const std::string home = ReadText(Web("Objects/Home.htm"));
    EXPECT_NE(home.find("SRC=\"../Images/_home0.gif\""), std::string::npos) << home;
    EXPECT_EQ(home.substr(home.size() - 7), "</HTML>");
    EXPECT_NE(ReadText(Web("Objects/StyleSheet.css")).find("#ClassListItem"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(Web("Objects/About.htm")));
    EXPECT_TRUE(fs::is_regular_file(Web("Controls/ReadMe.txt")));
    for (const char* image :
        {"_home0.gif", "_chart0.gif", "_chart1.gif", "_topchart1.gif", "_about0.gif", "_about1.gif", "_class0.gif",
            "_class1.gif", "_struct0.gif", "_struct1.gif", "_union0.gif", "_union1.gif", "_fngrp0.gif", "_fngrp1.gif"})
        EXPECT_TRUE(IsGifImage(Web(std::string("Images/") + image))) << image;
}

TEST_F(WebSetUpTest, EveryShippedImageIsAGif)
{
    TPathname systemDir;
    ASSERT_TRUE(sys.System().GetSystemDir(systemDir));
    int images = 0;
    for (const auto& entry : fs::directory_iterator(std::string(systemDir.Path()) + "/Images")) {
        EXPECT_TRUE(IsGifImage(entry.path().string())) << entry.path();
        ++images;
    }
    // The count keeps an empty folder from passing the loop unnoticed. 14 is the number of images
    // that the new web test above looks for by name.
    EXPECT_GE(images, 14);
}

TEST_F(WebSetUpTest, DecliningTheNewFolderWritesNothing)
{
    TWebGeneration web(sys.System(), Web(), 1);
    sys.Dialog().Answer(0);
    EXPECT_EQ(web.writer.SetUpWeb(), 0);
    EXPECT_NE(web.writer.Status(), 0);
    EXPECT_FALSE(fs::exists(Web()));
}

TEST_F(WebSetUpTest, AnEmptyWebDirectoryFailsInsteadOfUsingTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is put back right after the call. The
    // scratch "cwd" folder starts empty, and one file written relative to it would show up in the
    // is_empty check.
    const fs::path before = fs::current_path();
    fs::create_directories(sys.At("cwd"));
    fs::current_path(sys.At("cwd"));
    TWebGeneration web(sys.System(), "", 1);
    EXPECT_EQ(web.writer.SetUpWeb(), 0);
    fs::current_path(before);
    EXPECT_EQ(web.writer.Status(), ESP_NO_OUTPUT_DIRECTORY);
    EXPECT_TRUE(fs::is_empty(sys.At("cwd")));
    EXPECT_EQ(sys.Dialog().Count(), 0);
}

TEST_F(WebSetUpTest, ARelativeWebDirectoryIsMadeAbsoluteInTheOptions)
{
    // With the folder already there no question comes up, so no answer is scripted.
    fs::create_directories(Web());
    const fs::path before = fs::current_path();
    fs::current_path(sys.Path());
    TWebGeneration web(sys.System(), "web", 1);
    // The result is kept and checked only after the current folder is restored, since a failing
    // ASSERT returns at once and would leave the later tests in the scratch folder.
    const int result = web.writer.SetUpWeb();
    fs::current_path(before);
    ASSERT_EQ(result, 1) << web.writer.Status();
    // The run starts in the scratch root with "web" as its directory, so the option has to come
    // out as the root's path followed by "/web".
    EXPECT_EQ(std::string(web.options.webDirectory.c_str()), Web());
    EXPECT_TRUE(fs::is_regular_file(Web("Objects/Home.htm")));
}

// ---- replace and update over an existing web

class ExistingWebTest : public WebSetUpTest {
protected:
    // Builds a listed web and then plants one of each thing a clearing must tell apart: class
    // pages, a nested folder, a hidden folder, a hidden file, and links to a folder and to a file
    // outside the web.
    void SetUp() override
    {
        WebSetUpTest::SetUp();
        Generate({{"A", 1}, {"B", 0}}, 1);
        // What later class pages and the owner put there.
        WriteText(Web("Objects/A/Main.htm"), "page of A");
        WriteText(Web("Objects/A/Deep/x.htm"), "deep");
        WriteText(Web("Objects/.keep/kept.txt"), "hidden folder");
        WriteText(Web("Objects/.hidden.txt"), "hidden file");
        WriteText(sys.At("outside/target.txt"), "link target");
        fs::create_symlink(sys.At("outside"), Web("Objects/linkdir"));
        fs::create_symlink(sys.At("outside/target.txt"), Web("Objects/link.txt"));
        WriteText(Web("default.htm"), "old start page");
        // Forgets the messages of the first generation, so that a later Count() of 1 means the
        // replace question alone.
        sys.Dialog().Clear();
    }
};

TEST_F(ExistingWebTest, DecliningTheReplaceWarningLeavesEveryFileAsItWas)
{
    // Taken over the whole scratch root, not just the web, so that a change made through a link in
    // "outside" would be seen too.
    const auto before = Snapshot(sys.Path());
    TWebGeneration web(sys.System(), Web(), 0);
    sys.Dialog().Answer(0);
    EXPECT_EQ(web.writer.SetUpWeb(), 0);
    EXPECT_EQ(web.writer.Status(), ESP_WILL_REPLACE_WEB_SITE);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_REPLACE_WEB_SITE);
    EXPECT_EQ(Snapshot(sys.Path()), before);
}

TEST_F(ExistingWebTest, AcceptingEmptiesObjectsButNothingElse)
{
    ::chmod(Web("Objects/A/Deep").c_str(), 0555);  // a read-only folder is emptied, not removed
    TWebGeneration web(sys.System(), Web(), 0);
    sys.Dialog().Answer(1);
    ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_REPLACE_WEB_SITE);

    EXPECT_FALSE(fs::exists(Web("Objects/A/Main.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/A/Deep/x.htm")));
    EXPECT_TRUE(fs::is_directory(Web("Objects/A/Deep")));
    // Either of the list files marks a folder as a web. SetUpWeb clears them and does not write
    // them again, so after a replace they are missing until the class list is written.
    EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/ObjectsList.dat")));
    EXPECT_FALSE(fs::exists(Web("Objects/.hidden.txt")));
    // symlink_status looks at the link itself. Plain fs::exists would follow it, and a link left
    // behind with its target deleted would wrongly count as removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Web("Objects/linkdir"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Web("Objects/link.txt"))));
    EXPECT_EQ(ReadText(sys.At("outside/target.txt")), "link target");
    // Hidden names are treated by kind: the hidden file directly in "Objects" is deleted, while a
    // hidden folder stays with its content.
    EXPECT_EQ(ReadText(Web("Objects/.keep/kept.txt")), "hidden folder");
    // The set-up wrote the site anew.
    EXPECT_NE(ReadText(Web("default.htm")), "old start page");
    EXPECT_TRUE(fs::is_regular_file(Web("Objects/Home.htm")));
    EXPECT_TRUE(IsGifImage(Web("Images/_home0.gif")));
    ::chmod(Web("Objects/A/Deep").c_str(), 0755);
}

// The start page, which the set-up opens to check it can be written and
// then leaves for the pages to write, leaves no temporary file beside it,
// whether the web is replaced or a new one made.
TEST_F(ExistingWebTest, ReplacingTheWebLeavesNoTemporaryFile)
{
    TWebGeneration web(sys.System(), Web(), 0);
    sys.Dialog().Answer(1);
    ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
    for (const auto& entry : fs::recursive_directory_iterator(sys.Path()))
        EXPECT_EQ(entry.path().filename().string().find("._$$"), std::string::npos) << entry.path();
}

// A message dialog that, when it is asked a warning, notes the temporary
// files of the web folder at that moment: what a program that ends while the
// question is up leaves behind.
class TFolderLookingDialog : public TScriptedDialog {
public:
    // Inside the initializer's parentheses the name means the parameter, not the member, so it is
    // the argument that gets moved.
    explicit TFolderLookingDialog(std::string folder) : folder(std::move(folder)) {}
    // The folder is searched before the base class records the message and gives the scripted
    // answer, so the list shows the state while the question is still open. The folder must exist
    // by then, or the iterator throws.
    int WarningMsg(ESP& status) override
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find("$$") != std::string::npos)
                leftAtQuestion.push_back(entry.path().string());
        }
        return TScriptedDialog::WarningMsg(status);
    }

    std::string folder;
    std::vector<std::string> leftAtQuestion;
};

// The question whether the web is to be replaced is asked with nothing
// waiting beside the start page, in a run's batch and outside one: a program
// killed while it is up leaves no temporary file in the web's folder.
TEST_F(ExistingWebTest, TheReplaceQuestionIsAskedWithNoTemporaryFileInTheWeb)
{
    // Both ways run over the same web: the answer is 0 each time, so the first pass leaves it
    // unchanged for the second.
    for (const bool inBatch : {true, false}) {
        SCOPED_TRACE(inBatch ? "in a batch" : "outside a batch");
        TFolderLookingDialog dialog(Web());
        TESPDialog* before = sys.System().SetESPDialog(&dialog);
        dialog.Answer(0);
        {
            // Outside a batch the pointer is null. The batch is declared before the generation, so
            // the writer is destroyed first and the batch ends after it.
            std::unique_ptr<TOutputBatch> batch(inBatch ? new TOutputBatch : nullptr);
            TWebGeneration web(sys.System(), Web(), 0);
            EXPECT_EQ(web.writer.SetUpWeb(), 0);
            EXPECT_EQ(web.writer.Status(), ESP_WILL_REPLACE_WEB_SITE);
        }
        // The earlier dialog goes back before the ASSERT below can return, because this one is a
        // local and the system would be left with a pointer to a destroyed object.
        sys.System().SetESPDialog(before);
        ASSERT_EQ(dialog.Count(), 1);
        EXPECT_EQ(dialog.Last().status, ESP_WILL_REPLACE_WEB_SITE);
        EXPECT_EQ(dialog.leftAtQuestion, std::vector<std::string>{});
        EXPECT_EQ(ReadText(Web("default.htm")), "old start page");
    }
}

// The names in `dir` that are folders aside of a clearing of "Objects".
std::vector<std::string> FoldersAside(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The whole prefix has to match at the start of the name: ".Objects-removed-left01" counts
        // as a folder aside, ".Objects-kept" does not.
        if (name.rfind(".Objects-removed-", 0) == 0)
            names.push_back(name);
    }
    return names;
}

// What a replace run clears is moved aside beside "Objects" at once, and
// removed while the run goes on: when the writer ends nothing of it is left,
// nor of what a run that ended early left aside, and no link was followed.
TEST_F(ExistingWebTest, WhatIsClearedIsMovedAsideAndRemoved)
{
    // Stands for the leftover of an earlier run, with a link inside. The run has to remove it
    // along with its own folder aside, but must leave the similarly named ".Objects-kept" alone.
    WriteText(Web(".Objects-removed-left01/A/Main.htm"), "left by an earlier run");
    fs::create_symlink(sys.At("outside"), Web(".Objects-removed-left01/linkdir"));
    WriteText(Web(".Objects-kept/mine.txt"), "not a folder aside");
    {
        TWebGeneration web(sys.System(), Web(), 0);
        sys.Dialog().Answer(1);
        ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
        // Checked while the writer still lives: the class folder must be gone from "Objects" as
        // soon as the set-up returns, even if the removal itself is still going on.
        EXPECT_FALSE(fs::exists(Web("Objects/A")));
        EXPECT_TRUE(fs::is_regular_file(Web("Objects/Home.htm")));
    }
    // The removal may outlast the writer in a process of its own, so the folder can be judged only
    // after this wait.
    AwaitRemovalAside(Web());
    EXPECT_EQ(FoldersAside(Web()), std::vector<std::string>());
    EXPECT_EQ(ReadText(Web(".Objects-kept/mine.txt")), "not a folder aside");
    EXPECT_EQ(ReadText(sys.At("outside/target.txt")), "link target");
    EXPECT_EQ(ReadText(Web("Objects/.keep/kept.txt")), "hidden folder");
    EXPECT_TRUE(fs::is_regular_file(Web("Objects/Home.htm")));
}

// The class folders of a large web go aside whole and are removed by many
// threads at once, in a process of its own that the run does not wait for
// (or by the run itself): none is left, no link inside one is followed, and
// the run has no process of its own left behind.
class FoldersAsideTest : public ExistingWebTest, public ::testing::WithParamInterface<int> {
protected:
    // The policy is static and would carry over into the tests that follow. TearDown also runs
    // after a failed assertion, so the handed-off policy is put back in that case too.
    void TearDown() override { TWebPageWriter::SetRemovalPolicy(TWebPageWriter::kRemovalHandedOff); }
};

TEST_P(FoldersAsideTest, ManyClassFoldersAsideAreRemovedWithNoLinkFollowed)
{
    TWebPageWriter::SetRemovalPolicy(GetParam());
    const int classes = 100;
    for (int i = 0; i < classes; ++i) {
        const std::string folder = "Objects/W" + std::to_string(i) + "/";
        WriteText(Web(folder + "Main.htm"), "page");
        WriteText(Web(folder + "Deep/Deeper/x.htm"), "deep");
        fs::create_symlink(sys.At("outside"), Web(folder + "Deep/linkdir"));
        fs::create_symlink(sys.At("outside/target.txt"), Web(folder + "link.txt"));
    }
    {
        TWebGeneration web(sys.System(), Web(), 0);
        sys.Dialog().Answer(1);
        ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
        EXPECT_FALSE(fs::exists(Web("Objects/W0")));
    }
    // Only the awaited policy promises that nothing is left once the writer has ended. With the
    // other two the folders may still be there at this point, so they are checked after the wait
    // below.
    if (GetParam() == TWebPageWriter::kRemovalAwaited) {
        EXPECT_EQ(FoldersAside(Web()).size(), 0u);
    }
    // A removal handed off is no child of the run's.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means the process has no child at all. A child still running would have made waitpid
    // return 0, and one that ended without being waited for would have returned its id.
    EXPECT_EQ(errno, ECHILD);
    AwaitRemovalAside(Web());
    EXPECT_EQ(FoldersAside(Web()), std::vector<std::string>());
    for (int i = 0; i < classes; ++i)
        EXPECT_FALSE(fs::exists(Web("Objects/W" + std::to_string(i)))) << i;
    EXPECT_EQ(ReadText(sys.At("outside/target.txt")), "link target");
    EXPECT_TRUE(fs::is_regular_file(Web("Objects/Home.htm")));
}

std::string RemovalName(const ::testing::TestParamInfo<int>& info)
{
    // GoogleTest needs a distinct name for each parameter. A new policy without a case of its own
    // would fall to the default and clash with "HandedOff".
    switch (info.param) {
    case TWebPageWriter::kRemovalAwaited:
        return "Awaited";
    case TWebPageWriter::kRemovalStoppedAndHandedOff:
        return "StoppedAndHandedOff";
    default:
        return "HandedOff";
    }
}

INSTANTIATE_TEST_SUITE_P(Removals, FoldersAsideTest,
    ::testing::Values(TWebPageWriter::kRemovalAwaited, TWebPageWriter::kRemovalHandedOff,
        TWebPageWriter::kRemovalStoppedAndHandedOff),
    RemovalName);

// A web of many classes is cleared by several threads, one class folder at a
// time each: every folder must be treated as a lone one is.
TEST_F(ExistingWebTest, ManyClassFoldersAreClearedAsOneIs)
{
    const int classes = 64;
    for (int i = 0; i < classes; ++i) {
        const std::string folder = "Objects/C" + std::to_string(i) + "/";
        // Each of the 64 folders gets the same mix of things to delete and things to keep, so a
        // folder handled differently from the rest shows up under its own number in the trace.
        WriteText(Web(folder + "Main.htm"), "page");
        WriteText(Web(folder + "Deep/Deeper/x.htm"), "deep");
        WriteText(Web(folder + "kept.htm"), "read-only file");
        ::chmod(Web(folder + "kept.htm").c_str(), 0444);
        WriteText(Web(folder + ".hidden/kept.txt"), "hidden folder");
        fs::create_symlink(sys.At("outside"), Web(folder + "linkdir"));
        fs::create_symlink(sys.At("outside/target.txt"), Web(folder + "link.txt"));
        // Written before the folder is made read-only, since an ordinary user cannot add a file to
        // a folder of mode 0555.
        WriteText(Web(folder + "Frozen/gone.htm"), "in a read-only folder");
        ::chmod(Web(folder + "Frozen").c_str(), 0555);
    }
    TWebGeneration web(sys.System(), Web(), 0);
    sys.Dialog().Answer(1);
    ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();

    for (int i = 0; i < classes; ++i) {
        SCOPED_TRACE(i);
        const std::string folder = "Objects/C" + std::to_string(i) + "/";
        EXPECT_FALSE(fs::exists(Web(folder + "Main.htm")));
        EXPECT_FALSE(fs::exists(Web(folder + "Deep")));
        // A read-only file survives the clearing, and with it the class folder that holds it. A
        // read-only folder is different: "Frozen" stays, but the file in it goes.
        EXPECT_EQ(ReadText(Web(folder + "kept.htm")), "read-only file");
        EXPECT_EQ(ReadText(Web(folder + ".hidden/kept.txt")), "hidden folder");
        EXPECT_FALSE(fs::exists(fs::symlink_status(Web(folder + "linkdir"))));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Web(folder + "link.txt"))));
        EXPECT_TRUE(fs::is_directory(Web(folder + "Frozen")));
        EXPECT_FALSE(fs::exists(Web(folder + "Frozen/gone.htm")));
        ::chmod(Web(folder + "Frozen").c_str(), 0755);
        ::chmod(Web(folder + "kept.htm").c_str(), 0644);
    }
    EXPECT_EQ(ReadText(sys.At("outside/target.txt")), "link target");
    EXPECT_FALSE(fs::exists(Web("Objects/A/Main.htm")));
    EXPECT_EQ(ReadText(Web("Objects/.keep/kept.txt")), "hidden folder");
}

TEST_F(ExistingWebTest, AnUpdateNeverWarnsNorDeletes)
{
    TWebGeneration web(sys.System(), Web(), 1);
    ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
    EXPECT_EQ(sys.Dialog().Count(), 0);
    EXPECT_EQ(ReadText(Web("Objects/A/Main.htm")), "page of A");
    EXPECT_TRUE(fs::is_symlink(Web("Objects/link.txt")));
    EXPECT_TRUE(fs::exists(Web("Objects/List.htm")));
}

TEST_F(ExistingWebTest, TheClassListFileAloneMarksAWeb)
{
    // Leaves ObjectsList.dat as the only mark, and the replace question must still come up.
    fs::remove(Web("Objects/List.htm"));
    TWebGeneration web(sys.System(), Web(), 0);
    sys.Dialog().Answer(1);
    ASSERT_EQ(web.writer.SetUpWeb(), 1);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_REPLACE_WEB_SITE);
    EXPECT_FALSE(fs::exists(Web("Objects/A/Main.htm")));
}

TEST_F(WebSetUpTest, AnObjectsFolderThatNoListMarksIsNeverEmptied)
{
    // Neither list file is present, so even replace mode asks nothing and deletes nothing here.
    WriteText(Web("Objects/mine.txt"), "not a web");
    TWebGeneration web(sys.System(), Web(), 0);
    ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
    EXPECT_EQ(sys.Dialog().Count(), 0);
    EXPECT_EQ(ReadText(Web("Objects/mine.txt")), "not a web");
}

TEST_F(WebSetUpTest, AnObjectsFolderThatIsALinkIsNotFollowed)
{
    // The link's target holds a List.htm, so it would look like a web to code that followed the
    // link.
    WriteText(sys.At("elsewhere/List.htm"), "list");
    WriteText(sys.At("elsewhere/keep.txt"), "keep");
    fs::create_directories(Web());
    fs::create_symlink(sys.At("elsewhere"), Web("Objects"));
    TWebGeneration web(sys.System(), Web(), 1);
    web.writer.webPath.AddFile("Objects");
    // The two calls answer differently for the same link: DeleteDirectoryContents refuses it with
    // an error, while ClearObjectsDirectory succeeds without touching the target.
    EXPECT_EQ(web.writer.DeleteDirectoryContents(web.writer.webPath), 0);
    EXPECT_EQ(web.writer.Status(), ESP_CANT_DELETE_FILE);
    // Without this the error of the refused call would still be set, and the Error() check below
    // would say nothing about the second call.
    web.writer.ClearError();
    EXPECT_EQ(web.writer.ClearObjectsDirectory(web.writer.webPath), 1);
    EXPECT_FALSE(web.writer.Error());
    EXPECT_EQ(ReadText(sys.At("elsewhere/keep.txt")), "keep");
    // A folder that does not exist counts as already empty, so the result is success.
    EXPECT_EQ(web.writer.DeleteDirectoryContents(TPathname(sys.At("nothing").c_str())), 1);
}

// ---- the about page

TEST_F(WebSetUpTest, TheAboutPageShowsTheOptionsInEffect)
{
    // Options changed after the generation is built still take effect, as the page reads them when
    // it is written. The three set to 0 here show as "NO", "NO" and "Large" in the block below.
    TWebGeneration web(sys.System(), Web(), 1);
    web.options.customCode = 0;
    web.options.privateMembers = 0;
    web.options.nodeSize = 0;
    fs::create_directories(Web());
    ASSERT_EQ(web.writer.SetUpWeb(), 1) << web.writer.Status();
    const std::string about = ReadText(Web("Objects/About.htm"));
    EXPECT_NE(about.find("<BODY ID=\"About\">\n<NOBR>\n<H1> <IMG \nBORDER=0 SRC=\"../Images/_about1.gif\" "
                         "ALT=\"About this web image\"> &nbsp;About this Web Site </H1>\n</NOBR>\n"),
        std::string::npos)
        << about;
    // Each label is padded with spaces to 25 characters so that the values line up: "Custom code
    // :" has 13 and takes 12 spaces, "Implementation details :" has 24 and takes one.
    const std::string block = "<BR>\n<NOBR>\n<H3 ID=\"OptionInEffect\">Zorvane Options in Effect:</H3><DIR>\n"
                              "Create hierarchy tree :  YES<BR>\n"
                              "Custom code :            NO<BR>\n"
                              "Function body :          YES<BR>\n"
                              "Implementation details : YES<BR>\n"
                              "Modification history :   YES<BR>\n"
                              "Public members :         YES<BR>\n"
                              "Protected members :      YES<BR>\n"
                              "Private members :        NO<BR>\n"
                              "Hierarchy image size :   Large<BR>\n"
                              "</DIR>\n<BR>\n";
    EXPECT_NE(about.find(block), std::string::npos) << about;
    // The three closing tags of 7 characters and the two line feeds between them make 23.
    EXPECT_EQ(about.substr(about.size() - 23), "</NOBR>\n</BODY>\n</HTML>");
}

TEST_F(WebSetUpTest, TheAboutPageNamesEveryNodeSizeAndMayLeaveTheOptionsOut)
{
    const struct {
        int nodeSize;
        // The value 7 lies outside the named sizes and is shown as "Large", the same as 0.
        const char* name;
    } cases[] = {{0, "Large"}, {1, "Medium"}, {2, "Small"}, {7, "Large"}};
    // WriteAboutPage is called here without SetUpWeb, so the folder it writes into has to be made
    // first.
    fs::create_directories(Web("Objects"));
    for (const auto& c : cases) {
        TWebGeneration web(sys.System(), Web(), 1);
        web.options.nodeSize = c.nodeSize;
        web.writer.webPath.AddFile("Objects");
        ASSERT_EQ(web.writer.WriteAboutPage(), 1);
        EXPECT_NE(ReadText(Web("Objects/About.htm")).find(std::string("Hierarchy image size :   ") + c.name + "<BR>\n"),
            std::string::npos)
            << c.nodeSize;
    }
    TWebGeneration web(sys.System(), Web(), 1);
    web.options.optionsInEffect = 0;
    web.writer.webPath.AddFile("Objects");
    ASSERT_EQ(web.writer.WriteAboutPage(), 1);
    EXPECT_EQ(ReadText(Web("Objects/About.htm")).find("OptionInEffect"), std::string::npos);
}

// ---- the site folders

TEST_F(WebSetUpTest, AReadOnlyFileOfTheWebIsNotOverwritten)
{
    WriteText(Web("Images/_home0.gif"), "the owner's own image");
    ::chmod(Web("Images/_home0.gif").c_str(), 0444);
    TWebGeneration web(sys.System(), Web(), 1);
    // A file that cannot be overwritten is no failure: the copy returns 1 and goes on with the
    // other images and the Controls folder.
    ASSERT_EQ(web.writer.CopySiteResources(), 1) << web.writer.Status();
    EXPECT_EQ(ReadText(Web("Images/_home0.gif")), "the owner's own image");
    EXPECT_TRUE(IsGifImage(Web("Images/_chart0.gif")));
    EXPECT_TRUE(fs::is_regular_file(Web("Controls/ReadMe.txt")));
}

// A system object whose system directory is a scratch folder without the
// site folders: a copy of a test module stands for the kernel library.
class BareSystemTest : public WebSetUpTest {
protected:
    void SetUp() override
    {
        WebSetUpTest::SetUp();
        fs::create_directories(bin);
        fs::copy_file(std::string(ZRVN_TEST_MODULE_DIR) + "/libzrvnprobe_anchor.so", bin + "/libanchor.so");
        fs::copy_file(std::string(ZRVN_SYSTEM_DIR) + "/liboptnames.so", bin + "/liboptnames.so");
        WriteText(bin + "/zrvndefs.ini", "[System]\nUserProfile=user.ini\n");
        // RTLD_NOW resolves the module's symbols at load time, so a missing one is reported by the
        // assertion below and not in the middle of a test.
        module = ::dlopen((bin + "/libanchor.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << ::dlerror();
        bare = std::make_unique<TSystem>(reinterpret_cast<HINSTANCE>(module));
    }
    void TearDown() override
    {
        // The system was built on the module's handle, so it has to go before the module is
        // unloaded. TearDown also runs when SetUp failed early, and then the module may still be
        // null.
        bare.reset();
        if (module != nullptr)
            ::dlclose(module);
    }

    const std::string bin = sys.At("bin");
    void* module = nullptr;
    std::unique_ptr<TSystem> bare;
};

TEST_F(BareSystemTest, AMissingSiteFolderOfTheSystemFailsWithAnIOError)
{
    THTMLOptions options;
    options.webDirectory = Web().c_str();
    TWebPageWriter writer(bare.get(), nullptr, &options);
    // The missing source folder is found before anything is created: the diagnostic names that
    // folder, and the web directory does not exist afterwards.
    EXPECT_EQ(writer.CopySiteResources(), 0);
    EXPECT_EQ(writer.Status(), ESP_IO_ERROR);
    EXPECT_EQ(std::string(writer.DiagMsg()), bin + "/Images");
    EXPECT_FALSE(fs::exists(Web()));

    // Images alone: its files are copied, then the missing Controls fails.
    WriteText(bin + "/Images/a.gif", "GIF89a");
    WriteText(bin + "/Images/.hidden", "not copied");
    fs::create_directories(bin + "/Images/sub");
    writer.ClearError();
    EXPECT_EQ(writer.CopySiteResources(), 0);
    // Images are copied before Controls, and a failure at Controls does not undo them: a.gif stays
    // in the web. Hidden files and subfolders of a site folder are left out of the copy.
    EXPECT_EQ(std::string(writer.DiagMsg()), bin + "/Controls");
    EXPECT_EQ(ReadText(Web("Images/a.gif")), "GIF89a");
    EXPECT_FALSE(fs::exists(Web("Images/.hidden")));
    EXPECT_FALSE(fs::exists(Web("Images/sub")));
}

// ---- the crawl of a generated site

TEST_F(WebSetUpTest, EveryLinkOfTheSiteLeadsToAFile)
{
    Generate({{"TList<1>", 0}, {"CPoint", 1}, {"Globals", 3}}, 1);
    TWebGeneration web(sys.System(), Web(), 1);
    web.writer.webPath.AddFile("Objects");
    // Writes the page of a class that is not in the generated list.
    ASSERT_EQ(web.writer.WriteMissingClassPage("CObject"), 1);

    TSiteCrawl crawl;
    crawl.Crawl(Web("default.htm"));
    // A second starting point, so that the links of this page are checked whether or not the start
    // page leads to it.
    crawl.Crawl(Web("Objects/CObject/Main.htm"));
    for (const TSiteLink& link : crawl.Broken()) {
        // The class pages and the charts are written by their own writers.
        const bool later = link.target.find("/_Top-LevelCharts/") != std::string::npos ||
                           (link.value.size() > 9 && link.value.substr(link.value.size() - 9) == "/Main.htm");
        // "/Main.htm" has 9 characters. The length test above keeps the subtraction from wrapping
        // and asks for something before the slash, so "TOne/Main.htm" would be excused and a bare
        // "/Main.htm" would not.
        EXPECT_TRUE(later) << link.page << ": " << link.value;
    }
    // Shows that the crawl really reached the site's pages; a crawl that stopped at the start page
    // could have found no broken link either.
    for (const char* page : {"default.htm", "Objects/ListHeader.htm", "Objects/List.htm", "Objects/Home.htm",
             "Objects/About.htm", "Objects/CObject/Main.htm"})
        EXPECT_EQ(crawl.Pages().count(Web(page)), 1u) << page;
    int images = 0;
    for (const TSiteLink& link : crawl.Resolved())
        if (link.target.find("/Images/") != std::string::npos) {
            EXPECT_TRUE(IsGifImage(link.target)) << link.target;
            ++images;
        }
    // Without this count the image check would also pass on a site whose pages link to no image at
    // all.
    EXPECT_GT(images, 0);
}

}  // namespace
