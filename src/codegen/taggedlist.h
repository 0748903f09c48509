// Separators of a comma-separated list whose items may be conditional
// (build-tagged): base classes, constructor initializers, parameters.
//
// A separator that stood outside the conditionals would dangle whenever a
// tagged item around it is left out. So every item before the last untagged
// one ends with its separator (an untagged item always follows it), the
// last untagged one has none, and each tagged item after it begins with its
// separator inside its own conditional (an untagged item always precedes
// it). An untagged list thus reads as usual, with trailing separators, and
// its leader (the ':' of a base or initializer list) follows the list's head.
//
// A list of tagged items only has no item that is always there, so the
// leader goes into the items: the first item begins with it, and an item
// ends with a separator when the next item has the same tag (the two share
// one conditional). Any other item begins with a separator when an earlier
// item of its tag is there; else with a separator of its own conditional:
// a separator when any earlier item is there, else the leader.
#pragma once

#include <vector>

// What an item begins with.
enum TSeparatorBefore {
    SEP_NONE = 0,
    // The separator.
    SEP_COMMA = 1,
    // The leader (nothing in a list without one).
    SEP_LEADER = 2,
    // The separator when any of the `earlier` items is there, else the leader.
    SEP_COMMA_OR_LEADER = 3
};

struct TListSeparator {
    TSeparatorBefore before = SEP_NONE;
    // The item ends with the separator.
    bool after = false;
    // For SEP_COMMA_OR_LEADER: one earlier item of each tag before it.
    std::vector<int> earlier;
};

// One entry per item, from the items' raw tag fields.
std::vector<TListSeparator> PlanListSeparators(const std::vector<const char*>& tags);
// Whether the leader follows the list's head: the list has an untagged item.
bool ListLeaderOnHead(const std::vector<const char*>& tags);
