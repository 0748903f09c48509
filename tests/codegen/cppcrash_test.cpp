// The C++ generator killed at ten points spread over a run of 24 classes
// (while it writes, while it makes the files durable, between its renames):
// every file it leaves is its old bytes or its new bytes, never empty, torn
// or mixed, and the next run puts everything in place with no temporary
// file left. A whole run flushes each folder once and calls fsync(2) for
// nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "codegen/cppengine.h"
#include "model/buildtagdb.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/platform/crash_points.h"

namespace {

constexpr int kSets = 4;  // of six classes each

bool IsTemporary(const std::string& path)
{
    return path.size() > 4 && path.compare(path.size() - 4, 4, "._$$") == 0;
}

class CppCrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        for (int s = 0; s < kSets; ++s) {
            for (TClassBuilder& b : cppfixture::MakeSet(1 + s * cppfixture::kClasses, std::to_string(s))) {
                ASSERT_TRUE(b.Store(gen.Db())) << b.Class().ClassName();
                classes.push_back(b.Class());
            }
        }
    }

    // The files before the run: an earlier generation with every comment,
    // of which every third file is gone (the run makes it anew).
    std::map<std::string, std::string> OldFiles()
    {
        TCppOptions old;
        old.LegalTemplate = "";
        old.CreateOutputDir = Yes;
        EXPECT_EQ(RunCppGenerator(gen, old, classes), 0);
        std::map<std::string, std::string> files = FileSnapshot(gen.Work());
        int n = 0;
        for (auto it = files.begin(); it != files.end();)
            it = n++ % 3 == 0 ? files.erase(it) : std::next(it);
        return files;
    }

    // The run under test: the code alone, replacing the earlier files.
    std::function<bool()> NewRun()
    {
        return [this] {
            TCppOptions options = PlainCppOptions();
            options.CreateOutputDir = Yes;
            return RunCppGenerator(gen, options, classes) == 0;
        };
    }

    TGeneratorFixture gen{"zrvn-cppcrash"};
    std::vector<TClassRecord> classes;
};

TEST_F(CppCrashTest, EveryFileIsOldOrNewWhereverTheRunIsKilled)
{
    const std::map<std::string, std::string> before = OldFiles();
    ASSERT_FALSE(before.empty());
    RestoreSnapshot(gen.Work(), before);
    const TCrashRun whole = RunKilledAt(0, NewRun());
    ASSERT_TRUE(whole.ok);
    const std::map<std::string, std::string> clean = FileSnapshot(gen.Work());
    ASSERT_EQ(clean.size(), 2u * classes.size());
    // Two events per file (complete, renamed) and the durability pass.
    ASSERT_EQ(whole.events, 2 * static_cast<int>(clean.size()) + 1);
    // One batch over one folder: flushed once, no file flushed on its own.
    EXPECT_EQ(whole.syncfs, 1);
    EXPECT_EQ(whole.fsyncs, 1);

    const std::vector<int> points = SpreadPoints(whole.events, 10);
    ASSERT_EQ(points.size(), 10u);
    for (int point : points) {
        SCOPED_TRACE("killed before event " + std::to_string(point) + " of " + std::to_string(whole.events));
        RestoreSnapshot(gen.Work(), before);
        const TCrashRun killed = RunKilledAt(point, NewRun());
        ASSERT_TRUE(killed.killed);
        const std::map<std::string, std::string> after = FileSnapshot(gen.Work());
        EXPECT_EQ(TornFiles(before, clean, after, IsTemporary), std::vector<std::string>());
        // The next run completes the work and leaves no temporary file.
        ASSERT_TRUE(RunKilledAt(0, NewRun()).ok);
        EXPECT_EQ(FileSnapshot(gen.Work()), clean);
    }
}

}  // namespace
