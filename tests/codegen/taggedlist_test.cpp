#include "codegen/taggedlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tags as letters ('-' for none); the plan as one word per item: what it
// begins with ('-' nothing, 'c' the separator, 'l' the leader, 'o' the
// separator or the leader, followed by the earlier items that decide), then
// ',' when it ends with the separator.
std::string Plan(const std::string& tags)
{
    std::vector<std::string> fields;
    for (char t : tags)
        fields.push_back(t == '-' ? std::string() : std::string("0") + t);
    std::vector<const char*> raw;
    for (const std::string& f : fields)
        raw.push_back(f.c_str());
    std::string plan;
    for (const TListSeparator& s : PlanListSeparators(raw)) {
        if (!plan.empty())
            plan += ' ';
        plan += "-clo"[s.before];
        for (int k : s.earlier)
            plan += std::to_string(k);
        if (s.after)
            plan += ',';
    }
    return plan;
}

TEST(PlanListSeparators, EveryTagConfigurationStaysWellFormed)
{
    struct Case {
        const char* tags;
        const char* plan;
    } cases[] = {
        {"", ""},
        {"-", "-"},
        {"---", "-, -, -"},
        // Tagged items before the last untagged one end with the separator.
        {"X--", "-, -, -"},
        {"-X-", "-, -, -"},
        // After it they begin with one, inside their own conditional.
        {"--X", "-, - c"},
        {"-XY", "- c c"},
        // Tagged only: the first begins with the leader, shared conditionals
        // keep their separators, an item of a tag seen before begins with
        // the separator, any other decides by the earlier tags.
        {"XX", "l, -"},
        {"XY", "l o0"},
        {"XXY", "l, - o0"},
        {"XYX", "l o0 c"},
        {"XYZY", "l o0 o01 c"},
        {"XYYZ", "l o0, - o01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plan(c.tags), c.plan) << c.tags;
}

TEST(PlanListSeparators, TheLeaderFollowsTheHeadWhenAnItemIsAlwaysThere)
{
    EXPECT_TRUE(ListLeaderOnHead({"", "0X"}));
    EXPECT_TRUE(ListLeaderOnHead({"0X", ""}));
    EXPECT_FALSE(ListLeaderOnHead({"0X", "0Y"}));
    EXPECT_FALSE(ListLeaderOnHead({}));
}

}  // namespace
