// Work shared out among threads: every piece runs once, on a thread the
// caller may keep tools for, and the call returns when all are done.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/workshare.h"

namespace {

struct TShareCase {
    std::size_t count;
    unsigned helpers;
};

class ShareWorkTest : public ::testing::TestWithParam<TShareCase> {};

TEST_P(ShareWorkTest, EveryPieceRunsOnceOnANumberedThread)
{
    const TShareCase& c = GetParam();
    std::vector<std::atomic<int>> runs(c.count);
    std::vector<unsigned> helperOf(c.count, ~0u);
    std::mutex lock;
    std::set<std::thread::id> threads;
    const unsigned limit = SceWorkThreads(c.helpers);
    SceShareWork(c.count, c.helpers, [&](unsigned helper, std::size_t index) {
        ++runs[index];
        helperOf[index] = helper;
        std::lock_guard<std::mutex> hold(lock);
        threads.insert(std::this_thread::get_id());
    });
    for (std::size_t i = 0; i < c.count; ++i) {
        EXPECT_EQ(runs[i], 1) << i;
        EXPECT_LT(helperOf[i], limit) << i;
    }
    EXPECT_LE(threads.size(), limit);
    if (c.helpers == 0 && c.count > 0) {
        ASSERT_EQ(threads.size(), 1u);
        EXPECT_EQ(*threads.begin(), std::this_thread::get_id());
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ShareWorkTest,
    ::testing::Values(TShareCase{0, 3}, TShareCase{1, 3}, TShareCase{2, 0}, TShareCase{3, 3}, TShareCase{1000, 0},
        TShareCase{1000, 3}, TShareCase{5000, 16}),
    [](const ::testing::TestParamInfo<TShareCase>& info) {
        return "Pieces" + std::to_string(info.param.count) + "Helpers" + std::to_string(info.param.helpers);
    });

TEST(ShareWork, TheThreadsAreTheCallersAndAtMostTheHelpersTheProcessorsAllow)
{
    const unsigned processors = std::thread::hardware_concurrency();
    EXPECT_EQ(SceWorkThreads(0), 1u);
    EXPECT_GE(SceWorkThreads(3), 1u);
    EXPECT_LE(SceWorkThreads(3), 4u);
    if (processors > 1) {
        EXPECT_EQ(SceWorkThreads(1000), processors);
    }
}

// A helper's number names its own tools: no two threads ever hold one.
TEST(ShareWork, NoTwoThreadsShareAHelperNumber)
{
    const unsigned limit = SceWorkThreads(3);
    std::vector<std::atomic<int>> inUse(limit);
    std::atomic<int> clashes{0};
    SceShareWork(20000, 3, [&](unsigned helper, std::size_t) {
        if (++inUse[helper] != 1)
            ++clashes;
        --inUse[helper];
    });
    EXPECT_EQ(clashes, 0);
}

}  // namespace
