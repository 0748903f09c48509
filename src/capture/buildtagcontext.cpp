// The open build-tag contexts of one parse.
#include "capture/buildtagcontext.h"

// Tracks the condition in force inside nested `#if` blocks, as a stack of contexts that the chain
// owns. The constructor leaves the current condition empty, so EnterBranch or
// KeepExpressionAsCondition must set it. Before an `#elif`, FoldCurrentCondition has to negate the
// branch just passed, because EnterBranch overwrites it; before an `#else` it must not run, since
// EnterElseBranch still needs that condition. After A is folded, entering B gives `!(A) && (B)`
// before optimising.
TBuildTagContext::TBuildTagContext(int id, TBuildTagContext* parent, const char* expression)
    : TBuildTagExpr(expression), id(id), parent(parent)
{
    Optimize();
}

void TBuildTagContext::FoldCurrentCondition()
{
    if (currentCondition.Len() == 0)
        return;
    if (priorConditions.Len() > 0)
        priorConditions += " && ";
    priorConditions << "!(" << currentCondition << ")";
    currentCondition = "";
}

String TBuildTagContext::Combined(const String& condition) const
{
    String combined(priorConditions);
    if (combined.Len() > 0)
        combined += " && ";
    combined << "(" << condition << ")";
    return combined;
}

int TBuildTagContext::EnterBranch(const char* condition)
{
    currentCondition = condition != nullptr ? condition : "";
    Reset(Combined(currentCondition));
    return Optimize();
}

int TBuildTagContext::EnterElseBranch()
{
    // With nothing folded, the expression is still that of the `#if` itself, so inverting it is
    // enough.
    if (priorConditions.Len() == 0) {
        Invert(1);
        return IsOptimized();
    }
    Reset(currentCondition);
    Invert(1);
    currentCondition = Format(0);
    Reset(Combined(currentCondition));
    return Optimize();
}

TBuildTagContext* TBuildTagContextChain::Open(const char* expression)
{
    open.push_back(std::make_unique<TBuildTagContext>(nextId++, Current(), expression));
    return open.back().get();
}

void TBuildTagContextChain::Close()
{
    if (!open.empty())
        open.pop_back();
}

void TBuildTagContextChain::CloseAll()
{
    // The id counter runs on, so an id kept from before finds nothing instead of a newer context.
    open.clear();
}

TBuildTagContext* TBuildTagContextChain::Find(int id) const
{
    if (id == 0)
        return nullptr;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->GetId() == id)
            return it->get();
    return nullptr;
}

std::vector<int> TBuildTagContextChain::OpenLines() const
{
    std::vector<int> lines;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        lines.push_back((*it)->GetDirectiveLine());
    return lines;
}
