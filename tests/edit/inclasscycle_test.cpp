// Next and Previous in Class over a class's tree window and three text
// windows, as tables of steps: the window each step activates and what it
// leaves active.
#include "edit/inclasscycle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Three text windows, A the most recently used; "" is the tree window.
const char kA[] = "A";
const char kB[] = "B";
const char kC[] = "C";

struct TRow {
    bool next;
    std::string active;  // before the step; "" the tree window
    std::string target;  // "" the tree window
};

std::string Name(const void* window)
{
    return window == nullptr ? "" : static_cast<const char*>(window);
}

const void* Window(const std::string& name)
{
    return name == "A" ? kA : name == "B" ? kB : name == "C" ? kC : nullptr;
}

void RunSteps(const std::vector<TRow>& rows)
{
    TInClassCycle cycle;
    const std::vector<const void*> order{kA, kB, kC};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TInClassCycle::TStep step = cycle.Step(order, Window(rows[i].active), rows[i].next);
        EXPECT_TRUE(step.moves) << "step " << i;
        EXPECT_EQ(Name(step.window), rows[i].target) << "step " << i;
    }
}

TEST(InClassCycle, NextFromTheTreeWalksTheTextWindowsAndEndsAtTheTree)
{
    RunSteps({{true, "", "A"}, {true, "A", "B"}, {true, "B", "C"}, {true, "C", ""}});
}

TEST(InClassCycle, PreviousFromTheTreeStartsAtTheLeastRecentlyUsed)
{
    RunSteps({{false, "", "C"}, {false, "C", "B"}, {false, "B", "A"}, {false, "A", ""}});
}

TEST(InClassCycle, TurningBackOnTheFirstWindowReturnsToTheTree)
{
    RunSteps({{true, "", "A"}, {false, "A", ""}});
    RunSteps({{false, "", "C"}, {true, "C", ""}});
}

TEST(InClassCycle, TurningBackLaterWalksBack)
{
    RunSteps({{true, "", "A"}, {true, "A", "B"}, {false, "B", ""}});
    RunSteps({{true, "", "A"}, {true, "A", "B"}, {true, "B", "C"}, {false, "C", "B"}});
}

TEST(InClassCycle, AClassWithoutTextWindowsDoesNothing)
{
    TInClassCycle cycle;
    const TInClassCycle::TStep step = cycle.Step({}, nullptr, true);
    EXPECT_FALSE(step.moves);
}

}  // namespace
