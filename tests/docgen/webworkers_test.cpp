// A large web run with its class pages written by worker processes gives the
// web, the questions and the answers of a run without them: into an empty
// folder, over an earlier web and as an update; with two classes of one name,
// templates named only after their members, a class whose folder is in the
// way, bases without a page (placeholders that share a folder with a class of
// the run); and a cancel stops every worker and drops the charts that they
// drew.
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "docgen/webworkers.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/window.h"
#include "support/docgen/web_generation.h"
#include "support/kernel/recording_status.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

// Every entry below `root` by its relative path: a file's text, a folder as
// "/".
std::map<std::string, std::string> Snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries[fs::relative(entry.path(), root).string()] =
            entry.is_directory() ? "/" : ReadText(entry.path().string());
    return entries;
}

std::string ClassText(const std::string& name, const std::vector<std::string>& bases, int templateParms = 0)
{
    std::string dx = "+Class:\"" + name + "\",Replace,Create\n+Name:\"" + name + "\"\n+ClassType:Class\n";
    for (int i = 0; i < templateParms; ++i)
        dx += "+TemplateParm:\"typename T" + std::to_string(i) + "\"\n";
    for (const std::string& base : bases)
        dx += "+BaseClass:\"" + base + "\",Public\n";
    dx += "+Description\n " + name + " does its work.\n";
    for (const char* fn : {"Run", "Stop"})
        dx += std::string("+Function\n+Name:\"") + fn +
              "\"\n+ReturnType:\"int\"\n+Access:Public\n+Parm:\"int $count\"\n+EndFunction\n";
    return dx + "+EndClass\n";
}

// Forty classes in chains, bases without a page of their own (one of them
// named as a template class of the run is), and a template class.
std::string ManyClasses(const std::string& prefix)
{
    std::string dx = ClassText(prefix + "Tpl", {}, 1);
    for (int i = 0; i < 40; ++i) {
        std::vector<std::string> bases;
        if (i % 4 != 0)
            bases.push_back(prefix + std::to_string(i - 1));
        if (i % 5 == 0)
            bases.push_back("TMissing");
        if (i % 7 == 0)
            bases.push_back(prefix + "Tpl<int>");
        if (i % 9 == 0)
            bases.push_back("TAbsent<" + std::to_string(i) + ">");
        dx += ClassText(prefix + std::to_string(i), bases);
    }
    return dx;
}

// The forty classes again as templates whose template parameter comes after
// their members: until their end they go by the names of the classes before.
std::string TemplatesNamedLate(const std::string& prefix)
{
    std::string dx;
    for (int i = 0; i < 40; ++i) {
        std::string text = ClassText(prefix + std::to_string(i), {});
        text.insert(text.size() - std::string("+EndClass\n").size(), "+TemplateParm:\"typename T\"\n");
        dx += text;
    }
    return dx;
}

// Gives every folder and file below `root` its owner's write bit back, so
// that the test can remove what a run kept read-only.
void MakeWritable(const std::string& root)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
}

class WebWorkersTest;
// What the clearing of an earlier web keeps, removes and never follows: a
// read-only file in a class folder that stays and in one that goes, a
// read-only page that the new web writes again, a hidden folder and a
// hidden file, links to a folder and a file outside the web, a read-only
// folder.
void KeptEntries(WebWorkersTest& t);

class WebWorkersTest : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }
    void TearDown() override { TWebWorkers::SetPolicy(0, 0); }

    std::string Web(const std::string& relative = "") const
    {
        return relative.empty() ? sys.At("web") : sys.At("web/" + relative);
    }

    // One run over the DX text, with four workers or none.
    int Gen(const std::string& dx, int updateWeb, bool workers, TStatusDialog* progress = nullptr)
    {
        TWebWorkers::SetPolicy(workers ? 4 : 1 << 30, 4);
        return RunWebOverDx(sys.System(), sys.At("run.dx"), dx, Web(), updateWeb, progress, &status, &failure);
    }

    // The messages shown, as kind and status.
    std::vector<std::pair<int, int>> Shown()
    {
        std::vector<std::pair<int, int>> shown;
        for (const auto& message : sys.Dialog().Messages())
            shown.emplace_back(message.kind, message.status);
        return shown;
    }

    TSystemFixture sys{"zrvn-webworkers"};
    int status = 0;
    std::string failure;  // the run's status, diagnostic and location
};

void KeptEntries(WebWorkersTest& t)
{
    ASSERT_EQ(t.Gen(ManyClasses("C") + ManyClasses("Gone"), 0, false), 1) << t.status;
    WriteText(t.sys.At("outside/target.txt"), "link target");
    WriteText(t.Web("Objects/C3/kept.htm"), "read-only file");
    WriteText(t.Web("Objects/Gone5/kept.htm"), "read-only file of a class gone");
    WriteText(t.Web("Objects/.keep/kept.txt"), "hidden folder");
    WriteText(t.Web("Objects/.hidden.txt"), "hidden file");
    WriteText(t.Web("Objects/Gone6/Frozen/gone.htm"), "in a read-only folder");
    fs::create_symlink(t.sys.At("outside"), t.Web("Objects/linkdir"));
    fs::create_symlink(t.sys.At("outside/target.txt"), t.Web("Objects/C4/link.txt"));
    for (const char* file : {"Objects/C3/kept.htm", "Objects/Gone5/kept.htm", "Objects/C7/Main.htm"})
        fs::permissions(t.Web(file), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(t.Web("Objects/Gone6/Frozen"), fs::perms::owner_read | fs::perms::owner_exec);
}

struct SameWebCase {
    const char* name;
    std::function<void(WebWorkersTest&)> before;  // the web before the run, and its answers
    std::string dx;
    int updateWeb;
    std::vector<int> answers;  // to the run's questions
    int result = 1;            // of the run, with workers and without
};

// The forty classes with a line that does not read inside a member of class
// `at` (a number, or "Tpl"): the run ends there, with its line.
std::string ManyClassesBrokenAt(const std::string& prefix, const std::string& at, const std::string& line)
{
    std::string dx = ManyClasses(prefix);
    const std::string name = "+Name:\"" + prefix + at + "\"\n";
    const std::size_t member = dx.find("+Function\n", dx.find(name));
    return dx.insert(dx.find("+ReturnType", member), line + "\n");
}

class SameWeb : public WebWorkersTest, public ::testing::WithParamInterface<SameWebCase> {};

TEST_P(SameWeb, AsARunWithoutWorkers)
{
    const SameWebCase& c = GetParam();
    std::map<std::string, std::string> webs[2];
    std::vector<std::pair<int, int>> shown[2];
    int results[2];
    std::string failures[2];
    for (int workers = 0; workers < 2; ++workers) {
        SCOPED_TRACE(workers ? "with workers" : "without workers");
        MakeWritable(Web());
        fs::remove_all(Web());
        fs::create_directories(Web());
        sys.Dialog().Clear();
        if (c.before)
            c.before(*this);
        ASSERT_EQ(sys.Dialog().PendingAnswers(), 0);
        sys.Dialog().Clear();
        for (int answer : c.answers)
            sys.Dialog().Answer(answer);
        results[workers] = Gen(c.dx, c.updateWeb, workers != 0);
        failures[workers] = failure;
        webs[workers] = Snapshot(Web());
        EXPECT_EQ(ReadText(sys.At("outside/target.txt")), fs::exists(sys.At("outside")) ? "link target" : "");
        shown[workers] = Shown();
        EXPECT_EQ(sys.Dialog().PendingAnswers(), 0);
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker was left behind";
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_EQ(results[0], c.result) << failures[0];
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(failures[1], failures[0]);
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_GT(webs[0].size(), c.result ? 150u : 40u);
    for (const auto& [path, text] : webs[0]) {
        const auto other = webs[1].find(path);
        if (other == webs[1].end())
            ADD_FAILURE() << path << " is missing with workers";
        else
            EXPECT_EQ(other->second, text) << path;
    }
    // A run that fails keeps the whole pages its workers wrote ahead of the
    // failure, of classes after it.
    for (const auto& entry : webs[1])
        if (c.result == 1 || entry.first.rfind("Objects/", 0) != 0)
            EXPECT_EQ(webs[0].count(entry.first), 1u) << entry.first << " is there only with workers";
}

INSTANTIATE_TEST_SUITE_P(Runs, SameWeb,
    ::testing::Values(SameWebCase{"IntoAnEmptyFolder", nullptr, ManyClasses("C"), 0, {}},
        SameWebCase{"OverAnEarlierWeb",
            [](WebWorkersTest& t) {
                // Some of the classes again, some gone, a stray file.
                ASSERT_EQ(t.Gen(ManyClasses("C") + ManyClasses("Gone"), 0, false), 1) << t.status;
                WriteText(t.Web("Objects/C3/Stray.htm"), "stray\n");
            },
            ManyClasses("C"), 0, {1}},
        SameWebCase{"OverAnEarlierWebWithEntriesTheClearingKeeps", KeptEntries, ManyClasses("C"), 0, {1}},
        SameWebCase{"AsAnUpdate",
            [](WebWorkersTest& t) { ASSERT_EQ(t.Gen(ManyClasses("Old"), 0, false), 1) << t.status; }, ManyClasses("C"),
            1, {}},
        SameWebCase{"WithTwoClassesOfOneName", nullptr,
            ManyClasses("C") + ClassText("C7", {"TOther"}) + ClassText("TLast", {"C7"}), 0, {1}},
        // The second class of the name asks the user in the middle of the
        // run: the worker hands it over and goes on with its share.
        SameWebCase{"WithTwoClassesOfOneNameBeforeManyMore", nullptr,
            ManyClasses("C") + ClassText("C7", {"TOther"}) + ManyClasses("D") + ClassText("TLast", {"C7"}), 0, {1}},
        SameWebCase{"WithTemplatesNamedAfterTheirMembers", nullptr, ManyClasses("C") + TemplatesNamedLate("C"), 0, {}},
        SameWebCase{"WithAClassWhoseFolderIsInTheWay",
            [](WebWorkersTest& t) { WriteText(t.Web("Objects/C15"), "in the way\n"); }, ManyClasses("C"), 1, {1}},
        // The run's process passes over the members of the classes that the
        // workers claim; a failure inside one of them is the run's, at its
        // line, all the same: in the middle of the stream, in its last
        // class, as a line that is no directive and as a directive that does
        // not read.
        SameWebCase{"WithAMemberThatDoesNotReadInTheMiddle", nullptr,
            ManyClassesBrokenAt("C", "20", "+Bogus:\"x\"") + ManyClasses("D"), 0, {}, 0},
        SameWebCase{"WithAMemberThatDoesNotReadInTheLastClass", nullptr,
            ManyClasses("D") + ManyClassesBrokenAt("C", "39", "+Access:Nowhere"), 0, {}, 0},
        SameWebCase{"WithALineOfNoDirectiveInAMember", nullptr,
            ManyClassesBrokenAt("C", "30", "no directive") + ManyClasses("D"), 0, {}, 0}),
    [](const ::testing::TestParamInfo<SameWebCase>& info) { return std::string(info.param.name); });

// The files below `root` by their relative paths, with their inodes.
std::map<std::string, ino_t> Inodes(const std::string& root)
{
    std::map<std::string, ino_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        if (entry.is_regular_file() && ::lstat(entry.path().c_str(), &st) == 0)
            files[fs::relative(entry.path(), root).string()] = st.st_ino;
    }
    return files;
}

// A replace run over an earlier web takes back every old file whose new
// bytes are the very same (the old file itself, by its inode) instead of
// writing it anew, writes what changed, and keeps nothing that the new web
// does not hold: the web ends as a run into an empty folder writes it, with
// workers and without.
class ReplaceOverAnEarlierWeb : public WebWorkersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReplaceOverAnEarlierWeb, TakesBackTheUnchangedFilesAndEndsAsAWebWrittenAfresh)
{
    fs::create_directories(Web());
    ASSERT_EQ(Gen(ManyClasses("C") + ManyClasses("Gone"), 0, GetParam()), 1) << status;
    WriteText(Web("Objects/C3/Stray.htm"), "stray\n");
    const std::map<std::string, ino_t> before = Inodes(Web());
    std::string dx = ManyClasses("C");
    const std::string said = "C5 does its work.";
    dx.replace(dx.find(said), said.size(), "C5 does other work.");
    sys.Dialog().Answer(1);  // the web is to be replaced
    ASSERT_EQ(Gen(dx, 0, GetParam()), 1) << status;
    EXPECT_EQ(sys.Dialog().PendingAnswers(), 0);

    const std::map<std::string, ino_t> after = Inodes(Web());
    std::vector<std::string> takenBack;
    for (const auto& [path, inode] : after) {
        const auto old = before.find(path);
        if (old != before.end() && old->second == inode)
            takenBack.push_back(path);
    }
    EXPECT_NE(std::find(takenBack.begin(), takenBack.end(), "Objects/C1/Main.htm"), takenBack.end());
    EXPECT_NE(std::find(takenBack.begin(), takenBack.end(), "Objects/C1/Hierarchy.htm"), takenBack.end());
    EXPECT_EQ(std::find(takenBack.begin(), takenBack.end(), "Objects/C5/Main.htm"), takenBack.end());
    EXPECT_NE(ReadText(Web("Objects/C5/Main.htm")).find("C5 does other work."), std::string::npos);
    EXPECT_GT(takenBack.size(), after.size() / 2) << after.size() << " files";

    const std::string fresh = sys.At("fresh");
    fs::create_directories(fresh);
    ASSERT_EQ(RunWebOverDx(sys.System(), sys.At("fresh.dx"), dx, fresh, 0, nullptr, &status), 1) << status;
    const std::map<std::string, std::string> web = Snapshot(Web()), expected = Snapshot(fresh);
    for (const auto& [path, text] : expected) {
        const auto got = web.find(path);
        if (got == web.end())
            ADD_FAILURE() << path << " is missing";
        else
            EXPECT_EQ(got->second, text) << path;
    }
    for (const auto& entry : web)
        EXPECT_EQ(expected.count(entry.first), 1u) << entry.first << " is left of the earlier web";
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker was left behind";
}

INSTANTIATE_TEST_SUITE_P(Runs, ReplaceOverAnEarlierWeb, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithWorkers" : "WithoutWorkers"; });

TEST_F(WebWorkersTest, ACancelStopsEveryWorkerAndLeavesOutTheLists)
{
    fs::create_directories(Web());
    TRecordingStatusDialog progress;
    progress.cancelAfter = 20;
    EXPECT_EQ(Gen(ManyClasses("C"), 0, true, &progress), 1) << status;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker was left behind";
    EXPECT_EQ(errno, ECHILD);
    // The pages before the cancel are in place (workers may have written
    // later ones too, each whole).
    EXPECT_TRUE(fs::exists(Web("Objects/CTpl~1~/Main.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/Charts.dat")));
}

// Answers a cancel once the run has begun the pages of its last class: by
// then every worker has written its share and draws its charts.
class TCancelAtTheLastClass : public TRecordingStatusDialog {
public:
    explicit TCancelAtTheLastClass(std::size_t classes) : classes(classes) {}
    int IsCanceled() const override
    {
        std::size_t begun = 0;
        for (const std::string& text : Texts(2))
            begun += text == "Writing web pages..." ? 1 : 0;
        return begun >= classes ? 1 : TRecordingStatusDialog::IsCanceled();
    }

private:
    std::size_t classes;
};

TEST_F(WebWorkersTest, ACancelAtTheLastClassDropsTheChartsTheWorkersDrew)
{
    fs::create_directories(Web());
    TCancelAtTheLastClass progress(41);
    EXPECT_EQ(Gen(ManyClasses("C"), 0, true, &progress), 1) << status;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker was left behind";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(fs::exists(Web("Objects/C38/Main.htm")));
    EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    // No chart page, tile or temporary file of one is left anywhere.
    for (const auto& [path, text] : Snapshot(Web())) {
        const std::string name = fs::path(path).filename().string();
        EXPECT_NE(name, "Hierarchy.htm") << path;
        EXPECT_NE(name.rfind("Class", 0), 0u) << path;
        EXPECT_EQ(name.find("._$$"), std::string::npos) << path;
    }
}

// A program with windows serves them while a run checks for a cancel; its
// workers are copies of it and must never serve its windows.
TEST_F(WebWorkersTest, AWorkerNeverServesTheProgramsWindows)
{
    const pid_t program = getpid();
    const platform::TMessagePumpHook before = platform::SetMessagePumpHook([program](HWND) {
        if (getpid() != program)
            _exit(3);  // the worker dies without putting its pages in place
    });
    fs::create_directories(Web());
    const int result = Gen(ManyClasses("C"), 0, true);
    platform::SetMessagePumpHook(before);
    EXPECT_EQ(result, 1) << status;
    EXPECT_TRUE(fs::exists(Web("Objects/List.htm")));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker was left behind";
}

// A user who stops the run at a class (declining the warning about a second
// class of one name) still gets the placeholder pages of the bases of the
// classes before it, as a run without workers writes them with each class,
// and is asked what a run without workers asks.
TEST_F(WebWorkersTest, AStopAtAClassKeepsThePlaceholdersOfTheClassesBeforeIt)
{
    std::vector<std::pair<int, int>> shown[2];
    for (int workers = 0; workers < 2; ++workers) {
        SCOPED_TRACE(workers ? "with workers" : "without workers");
        fs::remove_all(Web());
        fs::create_directories(Web());
        sys.Dialog().Clear();
        const std::string dx = ManyClasses("C") + ClassText("C7", {"TOther"}) + ClassText("TLast", {"C7"});
        EXPECT_EQ(Gen(dx, 0, workers != 0), 1) << status;
        shown[workers] = Shown();
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker was left behind";
        EXPECT_TRUE(fs::exists(Web("Objects/TMissing/Main.htm")));
        EXPECT_TRUE(fs::exists(Web("Objects/TAbsent~1~/Main.htm")));
        EXPECT_FALSE(fs::exists(Web("Objects/TOther")));
        EXPECT_FALSE(fs::exists(Web("Objects/List.htm")));
    }
    ASSERT_FALSE(shown[0].empty());
    EXPECT_EQ(shown[0].front(),
        std::make_pair(static_cast<int>(TScriptedDialog::Warning), static_cast<int>(ESP_DUPLICATE_WEB_CLASS)));
    EXPECT_EQ(shown[1], shown[0]);
}

TEST(WebWorkers, ASmallRunHasNoneAndALargeOneAWorkerPerProcessorUpToItsBound)
{
    EXPECT_EQ(TWebWorkers::WorkersFor(0), 0);
    EXPECT_EQ(TWebWorkers::WorkersFor(100), 0);
    TWebWorkers::SetPolicy(10, 3);
    EXPECT_EQ(TWebWorkers::WorkersFor(15), 0);
    EXPECT_EQ(TWebWorkers::WorkersFor(25), 2);
    EXPECT_EQ(TWebWorkers::WorkersFor(1000), 3);
    TWebWorkers::SetPolicy(0, 0);
}

// "A processor" is one that the run may use: a run narrowed to two of the
// machine's (taskset, a container's share) has two workers, not one per
// processor of the machine.
TEST(WebWorkers, AWorkerPerProcessorTheRunMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 3)
        GTEST_SKIP() << "fewer than three processors to narrow the run to";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    TWebWorkers::SetPolicy(10, 0);
    const int narrowed = TWebWorkers::WorkersFor(1000);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    const int wide = TWebWorkers::WorkersFor(1000);
    TWebWorkers::SetPolicy(0, 0);
    EXPECT_EQ(narrowed, 2);
    EXPECT_GE(wide, 3);
}

// A worker hands over a class that needs the user and goes on with its
// share: the run's process is told, and the worker's word on its next class
// follows. To the processes the group stays the worker's, so that the run's
// process waits for the word on each later class of it; to the two ends it is
// the run's process's (it writes them, and draws their charts).
TEST(WebWorkers, AWorkerThatHandsAClassOverGoesOnWithItsShare)
{
    TWebWorkers workers;
    const int self = workers.Start(2);
    if (self >= 0) {
        if (!workers.WaitForGo())
            workers.End(ESP_CANCELED, "no go");
        if (self == 0) {
            const bool owned = workers.Claim("A", 0) == 0 && workers.Claim("B", 0) == 0;
            workers.Wrote(0);
            workers.HandOver("B", 1);
            if (!owned || workers.OwnerOf("B") != TWebWorkers::kRunProcess || workers.OwnerOf("A") != 0)
                workers.End(ESP_GENERAL_FAILURE, "the group stayed the worker's");
            workers.Wrote(2);
            workers.HandOver("B", 3);
        }
        workers.PagesInPlace();
        workers.End(0, "");
    }
    ASSERT_EQ(workers.Count(), 2);
    workers.Go();
    EXPECT_EQ(workers.Written(0, 0, "A"), 1);
    EXPECT_EQ(workers.Written(0, 1, "B"), 0);
    EXPECT_EQ(workers.OwnerOf("B"), TWebWorkers::kRunProcess);
    EXPECT_EQ(workers.Claim("B", TWebWorkers::kRunProcess), 0);
    EXPECT_EQ(workers.Claim("A", TWebWorkers::kRunProcess), 0);
    EXPECT_EQ(workers.Writes(0), 1);
    EXPECT_EQ(workers.Written(0, 2, "A"), 1);
    EXPECT_EQ(workers.Written(0, 3, "B"), 0);
    ESP failure;
    EXPECT_EQ(workers.AwaitPages(failure), 1) << failure.DiagMsg();
    EXPECT_EQ(workers.Finish(failure), 1) << failure.DiagMsg();
}

TEST(WebWorkers, CountsTheClassesOfADxFile)
{
    TScratchDir scratch("zrvn-webworkers-count");
    const std::string file = scratch.At("x.dx");
    // Lines that only look like a class start: text lines begin with a blank.
    WriteText(file, "+Class:\"A\",Replace,Create\n+EndClass\n+Description\n +Class:\"B\"\n" + ManyClasses("C"));
    EXPECT_EQ(TWebWorkers::CountClasses(file.c_str()), 42);
    EXPECT_EQ(TWebWorkers::CountClasses(scratch.At("none.dx").c_str()), 0);
    // A class line that the end of the first 64 KiB read cuts at each of its
    // places, and one past it.
    for (std::size_t cut = 0; cut <= 9; ++cut) {
        const std::size_t at = 65536 - cut;  // where the line feed before "+Class:" lies
        std::string text = "+Class:\"A\",Replace,Create\n+EndClass\n+Description\n";
        text += " " + std::string(at - text.size() - 2, 'x') + "\n";
        text += "+Class:\"B\",Replace,Create\n+EndClass\n";
        ASSERT_EQ(text.find("\n+Class:\"B"), at - 1);
        WriteText(file, text);
        EXPECT_EQ(TWebWorkers::CountClasses(file.c_str()), 2) << cut;
    }
}

}  // namespace
