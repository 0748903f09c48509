/*
 * Runs work on several threads in two separate ways. SceShareWork starts short-lived threads that
 * draw indexes from one shared counter, works alongside them and joins them before it returns.
 * SceStartThread runs a single job, on a thread parked by a living TThreadReserve if one is left,
 * else on a new one. Parked threads sit in a process-wide list under `reserveMutex`; taking one
 * moves its ownership to the TJobThread, which joins it.
 */
#include "platform/workshare.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

unsigned SceWorkThreads(unsigned helpers)
{
    if (helpers == 0)
        return 1;
    // Asking costs a file read; the machine keeps its processors.
    static const unsigned processors = std::thread::hardware_concurrency();
    // An unknown processor count is reported as 0 and allows no helpers. With 4 processors, 8
    // helpers give 1 + 3 = 4 threads.
    return 1 + std::min(helpers, processors > 1 ? processors - 1 : 0u);
}

void SceShareWork(
    std::size_t count, unsigned helpers, const std::function<void(unsigned helper, std::size_t index)>& work)
{
    std::atomic<std::size_t> next{0};
    auto share = [&](unsigned helper) {
        // fetch_add hands each index to one thread only. A thread stops at its first index past
        // the end, so the counter finishes above `count`.
        for (std::size_t index; (index = next.fetch_add(1)) < count;)
            work(helper, index);
    };
    std::vector<std::thread> threads;
    if (count <= 1)
        helpers = 0;
    // The caller takes a piece too, so more than `count - 1` helpers would find nothing: 3 pieces
    // with 8 helpers allowed start 2 threads.
    const unsigned wanted =
        static_cast<unsigned>(std::min<std::size_t>(SceWorkThreads(helpers) - 1, count > 0 ? count - 1 : 0));
    for (unsigned helper = 1; helper <= wanted; ++helper) {
        try {
            threads.emplace_back(share, helper);
        } catch (const std::system_error&) {
            break;  // the threads started do the rest
        }
    }
    share(0);
    // The threads use `next` and `work` by reference, so they must end before this call returns.
    for (std::thread& thread : threads)
        thread.join();
}

// ---- threads made ahead

// A thread waiting for its job: made by a reserve, or made for its job.
struct TJobThread::TParked {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable given;
    std::function<void()> job;
    bool ended = false;  // no job will come

    void Wait()
    {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> hold(mutex);
            // The condition also covers a Give or End that came before the wait began, whose
            // notification would otherwise be lost.
            given.wait(hold, [this] { return job != nullptr || ended; });
            work = std::move(job);
        }
        if (work)
            work();
    }
    void Give(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> hold(mutex);
            job = std::move(work);
        }
        given.notify_one();
    }
    void End()
    {
        {
            std::lock_guard<std::mutex> hold(mutex);
            ended = true;
        }
        given.notify_one();
    }
};

namespace {

std::mutex reserveMutex;
bool reserveInstalled = false;
std::vector<std::unique_ptr<TJobThread::TParked>> reserveThreads;

std::unique_ptr<TJobThread::TParked> TakeReserved()
{
    std::lock_guard<std::mutex> hold(reserveMutex);
    if (reserveThreads.empty())
        return nullptr;
    std::unique_ptr<TJobThread::TParked> parked = std::move(reserveThreads.back());
    reserveThreads.pop_back();
    return parked;
}

}  // namespace

TThreadReserve::TThreadReserve(unsigned count)
{
    std::lock_guard<std::mutex> hold(reserveMutex);
    if (reserveInstalled)
        return;
    reserveInstalled = installed = true;
    for (unsigned i = 0; i < count; ++i) {
        auto parked = std::make_unique<TJobThread::TParked>();
        try {
            // The thread keeps a plain pointer to the heap object, which stays valid when the
            // owning pointer moves into the list or to a TJobThread.
            parked->thread = std::thread([waiting = parked.get()] { waiting->Wait(); });
        } catch (const std::system_error&) {
            break;  // the jobs get threads of their own
        }
        reserveThreads.push_back(std::move(parked));
    }
}

TThreadReserve::~TThreadReserve()
{
    if (!installed)
        return;
    std::vector<std::unique_ptr<TJobThread::TParked>> left;
    {
        std::lock_guard<std::mutex> hold(reserveMutex);
        // Emptying the list under the lock keeps TakeReserved from handing out a thread that is
        // about to end; the joins then run unlocked.
        left.swap(reserveThreads);
        reserveInstalled = false;
    }
    for (auto& parked : left) {
        parked->End();
        parked->thread.join();
    }
}

TJobThread::TJobThread() = default;

TJobThread::TJobThread(TJobThread&& other) noexcept = default;

TJobThread& TJobThread::operator=(TJobThread&& other) noexcept
{
    if (this != &other) {
        // The current thread is joined first, since destroying a joinable std::thread terminates
        // the program.
        Join();
        parked = std::move(other.parked);
    }
    return *this;
}

TJobThread::~TJobThread()
{
    Join();
}

bool TJobThread::Joinable() const
{
    return parked != nullptr && parked->thread.joinable();
}

void TJobThread::Join()
{
    if (Joinable())
        parked->thread.join();
    parked.reset();
}

TJobThread SceStartThread(std::function<void()> job)
{
    TJobThread started;
    if ((started.parked = TakeReserved()) != nullptr) {
        started.parked->Give(std::move(job));
        return started;
    }
    started.parked = std::make_unique<TJobThread::TParked>();
    // A new thread runs the job directly and never enters Wait. If it cannot be made, `started`
    // holds no joinable thread and unwinds without a join.
    started.parked->thread = std::thread(std::move(job));
    return started;
}
