/*
 * Decides which window Next or Previous in Class activates, from the caller's window order and the
 * direction and first visited window kept between steps.
 */
#include "edit/inclasscycle.h"

#include <algorithm>

TInClassCycle::TStep TInClassCycle::Step(const std::vector<const void*>& windows, const void* active, bool next)
{
    if (windows.empty())
        return {};
    const int wanted = next ? 1 : -1;
    if (active == nullptr) {
        direction = wanted;
        firstVisited = next ? windows.front() : windows.back();
        return {true, firstVisited};
    }
    if (wanted != direction && active == firstVisited)
        return {true, nullptr};
    const auto at = std::find(windows.begin(), windows.end(), active);
    if (at == windows.end())
        return {true, windows.front()};
    const auto count = static_cast<long>(windows.size());
    const long index = at - windows.begin();
    // Adding count keeps the remainder from going negative: with 3 windows, index 0 and wanted -1
    // give (0 - 1 + 3) % 3 = 2.
    const void* target = windows[static_cast<std::size_t>((index + wanted + count) % count)];
    if (target == firstVisited)
        return {true, nullptr, next ? target : nullptr};
    return {true, target};
}
