// The watch for conditionals that split a declaration.
#include "capture/conditionalsplit.h"

void TConditionalSplitWatch::Begin(int line, int startCondition, int open)
{
    marks.push_back({line, startCondition, open});
}

void TConditionalSplitWatch::BranchChange(int line, int open)
{
    // The first split is kept, so an error names the earliest break; a branch line of 0 means no
    // split yet.
    if (split.branchLine != 0 || marks.empty() || !open)
        return;
    split.branchLine = line;
    split.ifLine = marks.back().line;
    split.depth = marks.size();
}

void TConditionalSplitWatch::End(int startCondition, int open)
{
    if (marks.empty())
        return;
    const TMark mark = marks.back();
    marks.pop_back();
    const int balanced = mark.startCondition == startCondition && mark.open == open;
    // With the mark popped, size plus one is the ended conditional's depth, so a nested #endif
    // cannot clear an outer split. An unbalanced end keeps it.
    if (split.depth == marks.size() + 1 && balanced)
        split = TSplit();
}

void TConditionalSplitWatch::Reset()
{
    marks.clear();
    split = TSplit();
}
