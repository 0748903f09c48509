// Build-tag contexts of a capture: one per open `#if` ... `#endif` of the
// file being parsed, each a build-tag expression with an id, a consumed flag
// and its next outer context.
//
// The innermost open context gives its expression as the build tag of what
// the grammar reads inside it, until something consumes it (an include
// guard, a declarator that claimed it, a class that took its expression).
// `TBuildTagContextChain` keeps the open contexts of one parse, innermost
// first, and hands out the ids; it owns its contexts. Ids are unique within
// one chain (one capture parser), which is all that compares them. One
// thread.
#pragma once

#include <memory>
#include <vector>

#include "kernel/string.h"
#include "model/buildtagexpr.h"

class TBuildTagContext : public TBuildTagExpr {
public:
    TBuildTagContext(int id, TBuildTagContext* parent, const char* expression);
    ~TBuildTagContext() override = default;

    int GetId() const { return id; }
    TBuildTagContext* GetParent() const { return parent; }
    int IsConsumed() const { return consumed; }
    void SetConsumed(int flag) { consumed = flag; }
    // The expression as a build tag.
    String GetTagText() const { return Format(0); }

private:
    int id;
    TBuildTagContext* parent;
    int consumed = 0;
};

class TBuildTagContextChain {
public:
    TBuildTagContextChain() = default;
    TBuildTagContextChain(const TBuildTagContextChain&) = delete;
    TBuildTagContextChain& operator=(const TBuildTagContextChain&) = delete;

    // Opens a context inside the current one, with the next id; it becomes
    // the current context.
    TBuildTagContext* Open(const char* expression);
    // Closes the current context (nothing when none is open).
    void Close();
    void CloseAll();

    // The innermost open context, or null.
    TBuildTagContext* Current() const { return open.empty() ? nullptr : open.back().get(); }
    // The open context with this id, searched from the innermost outwards;
    // null for 0 or a closed one.
    TBuildTagContext* Find(int id) const;
    int Depth() const { return static_cast<int>(open.size()); }

private:
    std::vector<std::unique_ptr<TBuildTagContext>> open;
    int nextId = 1;
};
