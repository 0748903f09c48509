// Separators of a comma-separated list whose items may be conditional
// (build-tagged): base classes, constructor initializers.
//
// A separator that stood outside the conditionals would dangle whenever a
// tagged item around it is left out. So every item before the last untagged
// one ends with its separator (an untagged item always follows it), the
// last untagged one has none, and each tagged item after it begins with its
// separator inside its own conditional (an untagged item always precedes
// it). An untagged list thus reads as usual, with trailing separators. A
// list of tagged items only has no item that is always there: there an item
// ends with a separator when the next item has the same tag (the two share
// one conditional), as parameter lists do.
#pragma once

#include <vector>

enum TListSeparator { SEP_NONE = 0, SEP_AFTER = 1, SEP_BEFORE = 2 };

// One entry per item, from the items' raw tag fields.
std::vector<TListSeparator> PlanListSeparators(const std::vector<const char*>& tags);
