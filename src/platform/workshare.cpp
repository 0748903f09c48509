#include "platform/workshare.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

unsigned SceWorkThreads(unsigned helpers)
{
    if (helpers == 0)
        return 1;
    // Asking costs a file read; the machine keeps its processors.
    static const unsigned processors = std::thread::hardware_concurrency();
    return 1 + std::min(helpers, processors > 1 ? processors - 1 : 0u);
}

void SceShareWork(
    std::size_t count, unsigned helpers, const std::function<void(unsigned helper, std::size_t index)>& work)
{
    std::atomic<std::size_t> next{0};
    auto share = [&](unsigned helper) {
        for (std::size_t index; (index = next.fetch_add(1)) < count;)
            work(helper, index);
    };
    std::vector<std::thread> threads;
    if (count <= 1)
        helpers = 0;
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
    for (std::thread& thread : threads)
        thread.join();
}
