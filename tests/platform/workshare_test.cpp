// Work shared out among threads: every piece runs once, on a thread the
// caller may keep tools for, and the call returns when all are done. Threads
// made ahead: a job takes a thread of the reserve while one is left.
#include <dlfcn.h>
#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/workshare.h"

// The threads this program makes, counted so that a test can tell a job
// given to a thread made ahead from one that made its own: this definition
// stands in for the C library's (std::thread calls it) and passes every call
// on.
namespace {
std::atomic<int> threadsMade{0};
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*run)(void*), void* arg)
{
    using TCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<TCreate>(::dlsym(RTLD_NEXT, "pthread_create"));
    ++threadsMade;
    return real(thread, attr, run, arg);
}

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

TEST(ThreadReserve, JobsTakeTheReservedThreadsThenNewOnesAndEachRunsOnce)
{
    std::vector<int> ran(4, 0);
    std::vector<std::thread::id> ranOn(4);
    auto job = [&ran, &ranOn](int i) {
        return [&ran, &ranOn, i] {
            ++ran[i];
            ranOn[i] = std::this_thread::get_id();
        };
    };
    const int before = threadsMade;
    {
        TThreadReserve reserve(2);
        ASSERT_EQ(threadsMade, before + 2);
        // A second reserve while the first lives makes none.
        TThreadReserve second(3);
        EXPECT_EQ(threadsMade, before + 2);

        std::vector<TJobThread> jobs;
        for (int i = 0; i < 2; ++i)
            jobs.push_back(SceStartThread(job(i)));
        EXPECT_EQ(threadsMade, before + 2) << "a job made a thread while the reserve had one";
        jobs.push_back(SceStartThread(job(2)));
        EXPECT_EQ(threadsMade, before + 3) << "the reserve is spent: a new thread";
        for (TJobThread& started : jobs) {
            EXPECT_TRUE(started.Joinable());
            started.Join();
            EXPECT_FALSE(started.Joinable());
        }
    }
    // The reserve has ended: a new one can be made, and its thread is taken.
    {
        TThreadReserve again(1);
        EXPECT_EQ(threadsMade, before + 4);
        TJobThread started = SceStartThread(job(3));
        EXPECT_EQ(threadsMade, before + 4);
    }  // the job's thread is joined as it goes, then the reserve ends
    EXPECT_EQ(ran, (std::vector<int>{1, 1, 1, 1}));
    for (const std::thread::id& id : ranOn)
        EXPECT_NE(id, std::this_thread::get_id());
}

// A reserve whose threads are given no job ends them as it ends, and a
// handle given a new job joins its old one first.
TEST(ThreadReserve, UnusedThreadsEndWithTheReserveAndAHandleJoinsItsOldJob)
{
    {
        TThreadReserve unused(3);
    }
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    TJobThread job = SceStartThread([&first] { first = 1; });
    job = SceStartThread([&second] { second = 1; });
    EXPECT_EQ(first, 1) << "the old job was not joined";
    job.Join();
    EXPECT_EQ(second, 1);
    TJobThread none;
    EXPECT_FALSE(none.Joinable());
    none.Join();
}

}  // namespace
