// Whole runs of the web toolbox over DX files and webs of our own: every
// failure reaches the caller as a status when no message dialog is
// installed, no run writes through a symbolic link out of "Objects", damaged
// data files of an earlier run end in a status or a web whose links all
// resolve, parameters are shown without the model's name marker, and a web
// of the FLTK headers crawls whole.
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/htmlgenerator.h"
#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "docgen/webwriter.h"
#include "kernel/childproc.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/docgen/site_crawl.h"
#include "support/docgen/web_generation.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace fs = std::filesystem;

namespace {

const char kOne[] = "+Class:\"TOne\",Replace,Create\n+Name:\"TOne\"\n+EndClass\n";
const char kTwo[] = "+Class:\"TTwo\",Replace,Create\n+Name:\"TTwo\"\n"
                    "+BaseClass:\"TOne\",Public\n+EndClass\n";
const char kThree[] = "+Class:\"TThree\",Replace,Create\n+Name:\"TThree\"\n"
                      "+BaseClass:\"TOne\",Public\n+EndClass\n";

// Every entry below `root` by its relative path: a file's text, a link's
// target, a folder as "/".
std::map<std::string, std::string> Snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_symlink())
            entries[relative] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[relative] = "/";
        else
            entries[relative] = ReadText(entry.path().string());
    }
    return entries;
}

// Bytes of a fixed pseudo-random sequence, line feeds and NULs among them.
std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(generator() & 0xFF);
    return bytes;
}

class WebRunsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        fs::create_directories(Web());
    }

    std::string Web(const std::string& relative = "") const
    {
        return relative.empty() ? sys.At("web") : sys.At("web/" + relative);
    }

    // One run over the DX text; the toolbox's status lands in `status`.
    // Without `dialog` no message dialog is installed for the run.
    int Gen(const std::string& dx, int updateWeb, bool dialog = true)
    {
        TESPDialog* installed = dialog ? nullptr : sys.System().SetESPDialog(nullptr);
        const int result = RunWebOverDx(sys.System(), sys.At("run.dx"), dx, Web(), updateWeb, nullptr, &status);
        if (!dialog)
            sys.System().SetESPDialog(installed);
        return result;
    }

    // The links from the start page whose target is no file.
    std::vector<std::string> BrokenLinks() const
    {
        TSiteCrawl crawl;
        crawl.Crawl(Web("default.htm"));
        std::vector<std::string> broken;
        for (const TSiteLink& link : crawl.Broken())
            broken.push_back(link.page + ": " + link.value);
        return broken;
    }

    // The infos shown whose diagnostic names a line.
    int LineReports()
    {
        int count = 0;
        for (const auto& message : sys.Dialog().Messages())
            if (message.kind == TScriptedDialog::Info && message.diagnostic.rfind("line ", 0) == 0)
                ++count;
        return count;
    }

    TWebPageWriter::TClassTypeMap ListedClasses() const
    {
        std::istringstream in(ReadText(Web("Objects/ObjectsList.dat")));
        TWebPageWriter::TClassTypeMap classes;
        TWebPageWriter::ReadClassList(in, "[START_OF_CLASS_LIST]", "[END_OF_CLASS_LIST]", classes);
        return classes;
    }

    TSystemFixture sys{"zrvn-webruns"};
    int status = 0;
};

// ---- failures without a message dialog

struct FailureCase {
    const char* name;
    std::function<void(WebRunsTest&)> prepare;  // the web before the run
    std::string dx;
    int updateWeb;
    int status;
    std::vector<const char*> absent;  // files of the web the run must not write
};

class FailureWithoutDialog : public WebRunsTest, public ::testing::WithParamInterface<FailureCase> {
public:
    void Prepare() { GetParam().prepare(*this); }
};

// A web of TOne, and classes C0 .. C4099 in a chain that an earlier run
// recorded, each with its page.
void DeepChain(WebRunsTest& test)
{
    ASSERT_EQ(test.Gen(kOne, 1), 1) << test.status;
    std::string charts = "\"C0\"\n";
    std::string list = "[START_OF_CLASS_LIST]\n\"TOne\" 0\n";
    for (int i = 0; i < 4100; ++i) {
        const std::string name = "C" + std::to_string(i);
        if (i > 0)
            charts += "\"" + name + "\"C" + std::to_string(i - 1) + "\n";
        list += "\"" + name + "\" 0\n";
        const std::string folder = THTMLGenerator::FileSafeName(name.c_str()).c_str();
        WriteText(test.sys.At("web/Objects/" + folder + "/Main.htm"), "<HTML></HTML>\n");
    }
    WriteText(test.sys.At("web/Objects/Charts.dat"), charts);
    WriteText(test.sys.At("web/Objects/ObjectsList.dat"), list + "[END_OF_CLASS_LIST]\n");
}

TEST_P(FailureWithoutDialog, EndsWithTheFailuresStatus)
{
    const FailureCase& c = GetParam();
    Prepare();
    sys.Dialog().Clear();

    EXPECT_EQ(Gen(c.dx, c.updateWeb, false), 0);
    EXPECT_EQ(status, c.status);
    for (const char* file : c.absent)
        EXPECT_FALSE(fs::exists(Web(file))) << file;
    EXPECT_EQ(sys.Dialog().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, FailureWithoutDialog,
    ::testing::Values(
        FailureCase{"RefusedReplaceOfAnExistingWeb", [](WebRunsTest& t) { ASSERT_EQ(t.Gen(kOne, 1), 1) << t.status; },
            kTwo, 0, ESP_WILL_REPLACE_WEB_SITE, {"Objects/TTwo"}},
        FailureCase{"ClassesThatAreBasesOfEachOther", [](WebRunsTest&) {},
            "+Class:\"TA\",Replace,Create\n+Name:\"TA\"\n+BaseClass:\"TB\",Public\n+EndClass\n"
            "+Class:\"TB\",Replace,Create\n+Name:\"TB\"\n+BaseClass:\"TA\",Public\n+EndClass\n",
            1, ESP_INVALID_INPUT, {"Objects/Charts.dat", "Objects/TA/Hierarchy.htm"}},
        FailureCase{"AChartDeeperThanTheLineTable", DeepChain,
            "+Class:\"TEnd\",Replace,Create\n+Name:\"TEnd\"\n+BaseClass:\"C4099\",Public\n+EndClass\n", 1, ESP_OVERFLOW,
            {"Objects/TEnd/Hierarchy.htm"}},
        FailureCase{"AClassWithoutAName", [](WebRunsTest&) {}, "+Class:\"TOne\",Replace,Create\n+EndClass\n", 1,
            ESP_INVALID_INPUT, {"default.htm", "Objects/Main.htm", "Objects/Class0.gif"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(WebRunsTest, AClassWithoutANameWritesNothingWithADialogEither)
{
    EXPECT_EQ(Gen(kOne + std::string("+Class:\"TNone\",Replace,Create\n+EndClass\n"), 1), 0);
    EXPECT_EQ(status, ESP_INVALID_INPUT);
    EXPECT_TRUE(fs::exists(Web("Objects/TOne/Main.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/Main.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/Class0.gif")));
}

// ---- links out of the web

struct LinkCase {
    const char* name;
    std::string dx;   // the update run
    bool writesInto;  // the run writes into the linked class's folder
};

class LinkOutOfObjects : public WebRunsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkOutOfObjects, IsReplacedByAFolderAndNothingIsWrittenOutside)
{
    ASSERT_EQ(Gen(std::string(kOne) + kTwo, 1), 1) << status;
    const std::string outside = sys.At("outside");
    WriteText(outside + "/Main.htm", "not the web's\n");
    WriteText(outside + "/notes/keep.txt", "keep\n");
    const auto before = Snapshot(outside);
    fs::remove_all(Web("Objects/TOne"));
    fs::create_directory_symlink(outside, Web("Objects/TOne"));

    ASSERT_EQ(Gen(GetParam().dx, 1), 1) << status;
    EXPECT_EQ(Snapshot(outside), before);
    // A folder the run writes into is made a real one first; a run that
    // does not write there leaves the link alone.
    EXPECT_EQ(fs::is_symlink(Web("Objects/TOne")), !GetParam().writesInto);
    EXPECT_TRUE(fs::is_directory(Web("Objects/TOne")));
}

INSTANTIATE_TEST_SUITE_P(Updates, LinkOutOfObjects,
    ::testing::Values(LinkCase{"TheLinkedClass", kOne, true}, LinkCase{"ASubclassOfIt", kThree, true},
        LinkCase{"AnotherClass", "+Class:\"TOther\",Replace,Create\n+Name:\"TOther\"\n+EndClass\n", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// ---- damaged data files of an earlier run

struct DamageCase {
    const char* name;
    const char* file;  // below Objects
    std::string damage;
    bool afterStart;  // inserted after the list's start marker, else appended
    int lineReports;  // at least this many lines reported
};

class DamagedDataFile : public WebRunsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDataFile, EndsWithAStatusOrAWebWhoseLinksAllResolve)
{
    const DamageCase& c = GetParam();
    ASSERT_EQ(Gen(std::string(kOne) + kTwo, 1), 1) << status;
    const std::string path = Web(std::string("Objects/") + c.file);
    std::string text = ReadText(path);
    const std::string start = "[START_OF_CLASS_LIST]\n";
    if (c.afterStart)
        text.insert(text.find(start) + start.size(), c.damage);
    else
        text += c.damage;
    WriteText(path, text);
    sys.Dialog().Clear();

    // The run returns; either it failed with a status or its web is whole.
    const int result = Gen(kThree, 1);
    if (result == 0) {
        EXPECT_NE(status, 0);
        return;
    }
    for (const std::string& link : BrokenLinks())
        ADD_FAILURE() << link;
    EXPECT_GE(LineReports(), c.lineReports);
    EXPECT_FALSE(fs::exists(Web("Objects/Ghost")));
    EXPECT_FALSE(fs::exists(Web("Objects/_Top-LevelCharts/GhostBase.htm")));
    const auto listed = ListedClasses();
    for (const char* name : {"TOne", "TTwo", "TThree"})
        EXPECT_EQ(listed.count(name), 1u) << name;
    EXPECT_EQ(listed.count("Ghost"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDataFile,
    ::testing::Values(DamageCase{"RandomBytesInChartsDat", "Charts.dat", RandomBytes(4096, 7), false, 1},
        DamageCase{"AStrayLineInChartsDat", "Charts.dat", "\"Ghost\"GhostBase\n", false, 1},
        DamageCase{"RandomBytesInObjectsList", "ObjectsList.dat", RandomBytes(4096, 11) + "\n", true, 1},
        DamageCase{"AStrayLineInObjectsList", "ObjectsList.dat", "\"Ghost\" 0\nGhost 1\n", true, 0}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(WebRunsTest, ALineFeedInAClassNameMakesNoPhantomClass)
{
    ASSERT_EQ(Gen("+Class:\"TOne\",Replace,Create\n+Name:\"TTwo\\nGhost 1\"\n+EndClass\n", 1), 1) << status;
    ASSERT_EQ(Gen(kOne, 1), 1) << status;
    const auto listed = ListedClasses();
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.count("TTwo\nGhost 1"), 1u);
    EXPECT_EQ(listed.count("TOne"), 1u);
    EXPECT_EQ(LineReports(), 0);
    for (const std::string& link : BrokenLinks())
        ADD_FAILURE() << link;
}

TEST_F(WebRunsTest, AnOldUnquotedClassListStillUpdates)
{
    ASSERT_EQ(Gen(std::string(kOne) + kTwo, 1), 1) << status;
    WriteText(Web("Objects/ObjectsList.dat"), "[START_OF_CLASS_LIST]\nTOne 0\nTTwo 0\n[END_OF_CLASS_LIST]\n");
    ASSERT_EQ(Gen(kThree, 1), 1) << status;
    EXPECT_EQ(ReadText(Web("Objects/ObjectsList.dat")),
        "[START_OF_CLASS_LIST]\n\"TOne\" 0\n\"TThree\" 0\n\"TTwo\" 0\n[END_OF_CLASS_LIST]\n");
    for (const std::string& link : BrokenLinks())
        ADD_FAILURE() << link;
}

// A list that names classes without pages (a damaged one) loses them, each
// told of once, however long the list is; the classes with pages stay.
TEST_F(WebRunsTest, ListedClassesWithoutPagesAreLeftOutOfALongList)
{
    ASSERT_EQ(Gen(kOne, 1), 1) << status;
    std::string list = "[START_OF_CLASS_LIST]\n\"TOne\" 0\n";
    std::set<std::string> kept = {"TOne"};
    int dropped = 0;
    for (int i = 0; i < 1100; ++i) {
        const std::string name = "TListed" + std::to_string(i);
        list += "\"" + name + "\" 0\n";
        if (i % 3 == 1) {
            ++dropped;
            continue;
        }
        const std::string folder = Web("Objects/" + std::string(THTMLGenerator::FileSafeName(name.c_str()).c_str()));
        fs::create_directories(folder);
        WriteText(folder + "/Main.htm", "<HTML></HTML>\n");
        kept.insert(name);
    }
    WriteText(Web("Objects/ObjectsList.dat"), list + "[END_OF_CLASS_LIST]\n");
    sys.Dialog().Clear();
    ASSERT_EQ(Gen(kOne, 1), 1) << status;
    std::set<std::string> listed;
    for (const auto& [name, classType] : ListedClasses())
        listed.insert(name.c_str());
    EXPECT_EQ(listed, kept);
    int reports = 0;
    for (const auto& message : sys.Dialog().Messages())
        if (message.kind == TScriptedDialog::Info && message.diagnostic.find("which has no pages") != std::string::npos)
            ++reports;
    EXPECT_EQ(reports, dropped);
}

// A listed class whose pages the update itself writes keeps its place: its
// overview page is still waiting in the run's batch when the list is written.
TEST_F(WebRunsTest, AListedClassWhosePagesTheUpdateWritesStaysListed)
{
    ASSERT_EQ(Gen(kOne, 1), 1) << status;
    ASSERT_FALSE(fs::exists(Web("Objects/TTwo/Main.htm")));
    WriteText(Web("Objects/ObjectsList.dat"), "[START_OF_CLASS_LIST]\n\"TOne\" 0\n\"TTwo\" 0\n[END_OF_CLASS_LIST]\n");
    sys.Dialog().Clear();
    ASSERT_EQ(Gen(std::string(kOne) + kTwo, 1), 1) << status;
    std::set<std::string> listed;
    for (const auto& [name, classType] : ListedClasses())
        listed.insert(name.c_str());
    EXPECT_EQ(listed, (std::set<std::string>{"TOne", "TTwo"}));
    for (const auto& message : sys.Dialog().Messages())
        EXPECT_EQ(message.diagnostic.find("which has no pages"), std::string::npos) << message.diagnostic;
}

// ---- what the pages show

// An update leaves every file that comes out as it was in place, the same
// file with its old time, and puts in place only what changed.
TEST_F(WebRunsTest, AnUpdateReplacesOnlyTheFilesThatChange)
{
    ASSERT_EQ(Gen(std::string(kOne) + kTwo, 1), 1) << status;
    const auto inode = [this](const std::string& relative) {
        struct stat st {};
        return ::stat(Web(relative).c_str(), &st) == 0 ? st.st_ino : 0;
    };
    std::map<std::string, ino_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(Web())) {
        const std::string relative = fs::relative(entry.path(), Web()).string();
        if (entry.is_regular_file())
            files[relative] = inode(relative);
    }
    ASSERT_GT(files.size(), 10u);
    // TTwo with a description: the text before its "+EndClass".
    std::string twoChanged = kTwo;
    twoChanged.insert(twoChanged.rfind("+EndClass"), "+Description\n New.\n");
    ASSERT_EQ(Gen(std::string(kOne) + twoChanged, 1), 1) << status;
    std::vector<std::string> replaced;
    for (const auto& [relative, before] : files)
        if (inode(relative) != before)
            replaced.push_back(relative);
    EXPECT_EQ(replaced, std::vector<std::string>{"Objects/TTwo/Main.htm"});
    EXPECT_NE(ReadText(Web("Objects/TTwo/Main.htm")).find("New."), std::string::npos);
}

TEST_F(WebRunsTest, ParametersAreShownWithoutTheNameMarker)
{
    ASSERT_EQ(Gen("+Class:\"TOne\",Replace,Create\n+Name:\"TOne\"\n+Function:7\n+Name:\"Move\"\n+ReturnType:\"void\"\n"
                  "+Parm:\"int $x\"\n+Parm:\"const char* $name = \\\"a$b\\\"\"\n+EndFunction\n+EndClass\n",
                  1),
        1)
        << status;
    for (const char* page : {"Objects/TOne/Main.htm", "Objects/TOne/Move7.htm"}) {
        const std::string text = ReadText(Web(page));
        EXPECT_EQ(text.find("$x"), std::string::npos) << page;
        EXPECT_EQ(text.find("$name"), std::string::npos) << page;
        EXPECT_NE(text.find("int x"), std::string::npos) << page;
        // Only the marker goes: a '$' of a default value stays.
        EXPECT_NE(text.find("const char* name = \"a$b\""), std::string::npos) << page;
    }
}

// ---- a web of real headers

TEST_F(WebRunsTest, AWebOfTheFltkHeadersCrawlsWhole)
{
    if (!fs::is_directory("/usr/include/FL"))
        GTEST_SKIP() << "/usr/include/FL is missing: libfltk1.3-dev is not installed (scripts/setup.sh installs it)";
    String ctags("ctags");
    if (!TChildProc::ZrvnFindFile(ctags))
        GTEST_SKIP() << "ctags is missing: universal-ctags is not installed (scripts/setup.sh installs it)";
    String python("python3");
    ASSERT_TRUE(TChildProc::ZrvnFindFile(python)) << "python3 is not installed (scripts/setup.sh)";
    const std::string dx = sys.At("fltk.dx");
    const TProgramResult made = RunProgram(python.C_Str(), {ZRVN_CTAGS2DX, "-o", dx, "/usr/include/FL"});
    ASSERT_EQ(made.exitCode, 0) << made.errors;

    THTMLOptions options;
    options.webDirectory = Web().c_str();
    TESPDialog* installed = sys.System().SetESPDialog(nullptr);
    TDocgenWebToolbox toolbox(&sys.System());
    const int result = toolbox.GenHTML(dx.c_str(), &options, 0, nullptr, 0);
    sys.System().SetESPDialog(installed);
    ASSERT_EQ(result, 1) << toolbox.Status() << " " << (toolbox.DiagMsg() ? toolbox.DiagMsg() : "");

    TSiteCrawl crawl;
    crawl.Crawl(Web("default.htm"));
    for (const TSiteLink& link : crawl.Broken())
        ADD_FAILURE() << link.page << ": " << link.value;
    EXPECT_GT(crawl.Pages().size(), 500u);
    EXPECT_TRUE(fs::exists(Web("Objects/Fl_Widget/Main.htm")));
    // No declaration shows the model's name marker before a name.
    const std::string widget = ReadText(Web("Objects/Fl_Widget/Main.htm"));
    for (size_t at = widget.find(" $"); at != std::string::npos; at = widget.find(" $", at + 1))
        EXPECT_FALSE(std::isalpha(static_cast<unsigned char>(widget[at + 2]))) << widget.substr(at, 40);
    EXPECT_NE(widget.find("int x"), std::string::npos);
}

}  // namespace
