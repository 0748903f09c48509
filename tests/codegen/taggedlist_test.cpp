#include "codegen/taggedlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tags as letters ('-' for none), plans as letters: a after, b before, n none.
std::string Plan(const std::string& tags)
{
    std::vector<std::string> fields;
    for (char t : tags)
        fields.push_back(t == '-' ? std::string() : std::string("0") + t);
    std::vector<const char*> raw;
    for (const std::string& f : fields)
        raw.push_back(f.c_str());
    std::string plan;
    for (TListSeparator s : PlanListSeparators(raw))
        plan += s == SEP_AFTER ? 'a' : s == SEP_BEFORE ? 'b' : 'n';
    return plan;
}

TEST(PlanListSeparators, EveryTagConfigurationStaysWellFormed)
{
    struct Case {
        const char* tags;
        const char* plan;
    } cases[] = {
        {"", ""},
        {"-", "n"},
        {"---", "aan"},
        // Tagged items before the last untagged one end with the separator.
        {"X--", "aan"},
        {"-X-", "aan"},
        // After it they begin with one, inside their own conditional.
        {"--X", "anb"},
        {"-XY", "nbb"},
        // Tagged only: shared conditionals keep their separators.
        {"XX", "an"},
        {"XY", "nn"},
        {"XXY", "ann"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plan(c.tags), c.plan) << c.tags;
}

}  // namespace
