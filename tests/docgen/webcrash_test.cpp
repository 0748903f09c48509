// The class web's writer killed at ten points spread over an update run that
// changes three classes and adds two (while it writes the pages and charts,
// while it makes them durable, between its renames): every file of the web
// is its old bytes or its new bytes, never empty, torn or mixed, and the next
// run puts everything in place with no temporary file left. Past its set-up
// a whole run is one batch, and the web, derived and written anew when lost,
// is never flushed to the disk: no syncfs(2), no fsync(2). The same holds when the class pages are written by worker processes, a worker
// killed as well as the run's own process.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "docgen/webworkers.h"
#include "kernel/system.h"
#include "support/docgen/web_generation.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/crash_points.h"
#include "support/platform/file_text.h"

namespace fs = std::filesystem;

namespace {

// A class with `functions` member functions, derived from `base` when given.
std::string ClassDx(const std::string& name, const std::string& base, int functions)
{
    std::string dx = "+Class:\"" + name + "\",Replace,Create\n+Name:\"" + name + "\"\n";
    if (!base.empty())
        dx += "+BaseClass:\"" + base + "\",Public\n";
    for (int i = 0; i < functions; ++i)
        dx += "+Function\n+Name:\"Run" + std::to_string(i) + "\"\n+ReturnType:\"int\"\n+Access:Public\n+EndFunction\n";
    return dx + "+EndClass\n";
}

// A temporary file of the atomic writer, or a file in a folder that a batch
// made and had not put in place (its name ends in "._$$" until then).
bool IsTemporary(const std::string& path)
{
    for (const char* ext : {"._$$", ".~$$"}) {
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ext) == 0)
            return true;
    }
    return path.find("._$$/") != std::string::npos;
}

// With `GetParam()` the class pages are written by two workers.
class WebCrashTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        fs::create_directories(Web());
        TWebWorkers::SetPolicy(GetParam() ? 2 : 1 << 30, 2);
    }
    void TearDown() override { TWebWorkers::SetPolicy(0, 0); }

    std::string Web() const { return sys.At("web"); }

    bool Gen(const std::string& dx, int updateWeb)
    {
        return RunWebOverDx(sys.System(), sys.At("run.dx"), dx, Web(), updateWeb) == 1;
    }

    // The web before the run: five classes in two trees.
    std::map<std::string, std::string> OldWeb()
    {
        std::string dx = ClassDx("TBase", "", 1) + ClassDx("TLeft", "TBase", 2) + ClassDx("TRight", "TBase", 1) +
                         ClassDx("TOther", "", 1) + ClassDx("TLeaf", "TLeft", 1);
        EXPECT_TRUE(Gen(dx, 0));
        return FileSnapshot(Web());
    }

    // The run under test: three classes changed, two new ones.
    std::function<bool()> NewRun()
    {
        // A failure shown to the user (a worker gone) is a failed run too.
        return [this] {
            sys.Dialog().Clear();
            return Gen(ClassDx("TBase", "", 3) + ClassDx("TLeft", "TBase", 4) + ClassDx("TOther", "TBase", 2) +
                           ClassDx("TNew", "TRight", 2) + ClassDx("TNewer", "TNew", 1),
                       1) &&
                   sys.Dialog().Count() == 0;
        };
    }

    TSystemFixture sys{"zrvn-webcrash"};
};

TEST_P(WebCrashTest, EveryFileIsOldOrNewWhereverTheRunIsKilled)
{
    const std::map<std::string, std::string> before = OldWeb();
    ASSERT_FALSE(before.empty());
    RestoreSnapshot(Web(), before);
    const TCrashRun whole = RunKilledAt(0, NewRun());
    ASSERT_TRUE(whole.ok);
    const std::map<std::string, std::string> clean = FileSnapshot(Web());
    ASSERT_NE(clean, before);
    // The run is what it is every time: a second whole run gives its bytes.
    RestoreSnapshot(Web(), before);
    ASSERT_TRUE(RunKilledAt(0, NewRun()).ok);
    ASSERT_EQ(FileSnapshot(Web()), clean);

    // The web's commits leave the flush to the file system: none before the
    // renames, none after them, in the run's process as in a worker's.
    EXPECT_EQ(whole.syncfs, 0);
    EXPECT_EQ(whole.fsyncs, 0);

    const std::vector<int> points = SpreadPoints(whole.events, 10);
    ASSERT_EQ(points.size(), 10u);
    for (int point : points) {
        SCOPED_TRACE("killed before event " + std::to_string(point) + " of " + std::to_string(whole.events));
        RestoreSnapshot(Web(), before);
        // With workers the point may be a worker's: it dies, and the run
        // fails without its lists. Which process claims which class varies
        // from run to run, and the events with it: a run may also end whole
        // before the point.
        const TCrashRun killed = RunKilledAt(point, NewRun());
        ASSERT_TRUE(killed.killed || (GetParam() && (!killed.ok || killed.events < point)));
        const std::map<std::string, std::string> after = FileSnapshot(Web());
        EXPECT_EQ(TornFiles(before, clean, after, IsTemporary), std::vector<std::string>());
        // The next run completes the work and leaves no temporary file.
        ASSERT_TRUE(RunKilledAt(0, NewRun()).ok);
        EXPECT_EQ(FileSnapshot(Web()), clean);
    }
}

TEST_P(WebCrashTest, AFreshWebKilledAnywhereHoldsOnlyWholePagesOfTheRun)
{
    // Into an empty folder: with workers they write their class folders
    // into "Objects" while the set-up's pages are still being made durable
    // and put in place.
    const std::string dx = ClassDx("TBase", "", 2) + ClassDx("TLeft", "TBase", 3) + ClassDx("TRight", "TBase", 1) +
                           ClassDx("TOther", "", 2) + ClassDx("TLeaf", "TLeft", 1) + ClassDx("TMore", "TOther", 2);
    const auto run = [this, &dx] {
        sys.Dialog().Clear();
        return Gen(dx, 0) && sys.Dialog().Count() == 0;
    };
    const std::map<std::string, std::string> empty;
    RestoreSnapshot(Web(), empty);
    const TCrashRun whole = RunKilledAt(0, run);
    ASSERT_TRUE(whole.ok);
    const std::map<std::string, std::string> clean = FileSnapshot(Web());
    ASSERT_FALSE(clean.empty());
    for (int point : SpreadPoints(whole.events, 10)) {
        SCOPED_TRACE("killed before event " + std::to_string(point) + " of " + std::to_string(whole.events));
        RestoreSnapshot(Web(), empty);
        const TCrashRun killed = RunKilledAt(point, run);
        ASSERT_TRUE(killed.killed || (GetParam() && (!killed.ok || killed.events < point)));
        EXPECT_EQ(TornFiles(empty, clean, FileSnapshot(Web()), IsTemporary), std::vector<std::string>());
    }
    // The same run again into an empty folder writes the same web.
    RestoreSnapshot(Web(), empty);
    ASSERT_TRUE(RunKilledAt(0, run).ok);
    EXPECT_EQ(FileSnapshot(Web()), clean);
}

INSTANTIATE_TEST_SUITE_P(Runs, WebCrashTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithWorkers" : "WithoutWorkers"; });

}  // namespace
