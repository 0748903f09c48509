// The open build-tag contexts of one parse.
#include "capture/buildtagcontext.h"

TBuildTagContext::TBuildTagContext(int id, TBuildTagContext* parent, const char* expression)
    : TBuildTagExpr(expression), id(id), parent(parent)
{
    Optimize();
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
