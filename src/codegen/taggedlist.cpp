/*
 * Works out from the tags alone which items carry a separator before or after them, so that the
 * list stays well formed whichever conditionals hold. One untagged item is enough to anchor the
 * plan: the position relative to the last such item decides everything. With none, neighbours and
 * earlier tags are compared instead; an empty list also goes that way and gives an empty plan.
 */
#include "codegen/taggedlist.h"

#include <cstring>

#include "model/buildtag.h"

namespace {

bool SameTag(const char* a, const char* b)
{
    return std::strncmp(a, b, TBuildTag::FieldSize) == 0;
}

// The plan of a list whose items are all tagged.
std::vector<TListSeparator> PlanTaggedOnly(const std::vector<const char*>& tags)
{
    const int n = static_cast<int>(tags.size());
    std::vector<TListSeparator> plan(tags.size());
    for (int i = 0; i < n; ++i) {
        TListSeparator& sep = plan[i];
        sep.after = i + 1 < n && SameTag(tags[i], tags[i + 1]);
        if (i == 0) {
            sep.before = SEP_LEADER;
            continue;
        }
        if (SameTag(tags[i], tags[i - 1]))
            continue;  // the item before ends with the separator
        // Tags A, A, B give the third item earlier = {0}, since item 1 repeats A; tags A, B, A
        // give the third item a plain SEP_COMMA.
        sep.before = SEP_COMMA_OR_LEADER;
        for (int j = 0; j < i; ++j) {
            bool seen = false;
            for (int k : sep.earlier)
                seen = seen || SameTag(tags[k], tags[j]);
            if (!seen)
                sep.earlier.push_back(j);
            if (SameTag(tags[j], tags[i]))
                sep.before = SEP_COMMA;  // that item is there whenever this one is
        }
        if (sep.before == SEP_COMMA)
            sep.earlier.clear();
    }
    return plan;
}

}  // namespace

bool ListLeaderOnHead(const std::vector<const char*>& tags)
{
    for (const char* tag : tags) {
        if (!TBuildTag::IsSet(tag))
            return true;
    }
    return false;
}

std::vector<TListSeparator> PlanListSeparators(const std::vector<const char*>& tags)
{
    if (!ListLeaderOnHead(tags))
        return PlanTaggedOnly(tags);
    const int n = static_cast<int>(tags.size());
    int lastUntagged = -1;
    for (int i = 0; i < n; ++i) {
        if (!TBuildTag::IsSet(tags[i]))
            lastUntagged = i;
    }
    std::vector<TListSeparator> plan(tags.size());
    // With only items 0 and 2 of four untagged, 0 and 1 end with the separator, 2 has none and 3
    // begins with one.
    for (int i = 0; i < n; ++i) {
        plan[i].after = i < lastUntagged;
        plan[i].before = i > lastUntagged ? SEP_COMMA : SEP_NONE;
    }
    return plan;
}
