#include "codegen/taggedlist.h"

#include <cstring>

#include "model/buildtag.h"

std::vector<TListSeparator> PlanListSeparators(const std::vector<const char*>& tags)
{
    const int n = static_cast<int>(tags.size());
    std::vector<TListSeparator> plan(tags.size(), SEP_NONE);
    int lastUntagged = -1;
    for (int i = 0; i < n; ++i) {
        if (!TBuildTag::IsSet(tags[i]))
            lastUntagged = i;
    }
    if (lastUntagged < 0) {
        for (int i = 0; i + 1 < n; ++i) {
            if (std::strncmp(tags[i], tags[i + 1], TBuildTag::FieldSize) == 0)
                plan[i] = SEP_AFTER;
        }
        return plan;
    }
    for (int i = 0; i < n; ++i)
        plan[i] = i < lastUntagged ? SEP_AFTER : i > lastUntagged ? SEP_BEFORE : SEP_NONE;
    return plan;
}
