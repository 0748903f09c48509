// Build-tag contexts of a capture: one per open `#if` ... `#endif` of the
// file being parsed, each a build-tag expression with an id, a consumed flag
// and its next outer context.
//
// The innermost open context gives its expression as the build tag of what
// the grammar reads inside it, until something consumes it (an include
// guard, a declarator that claimed it, a class that took its expression).
// A context also keeps the condition texts of its branches (so that `#elif`
// and `#else` can build the expression of the branch in force), the line of
// its last directive, and three flags that say which of its directives have
// been written into custom code.
//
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

    // Where the `#if` (or the last `#elif`) line begins, and its line.
    const char* GetDirectivePos() const { return directivePos; }
    int GetDirectiveLine() const { return directiveLine; }
    void SetDirective(const char* position, int line)
    {
        directivePos = position;
        directiveLine = line;
    }

    // ---- Branches
    int IsElifSeen() const { return elifSeen; }
    int IsElseSeen() const { return elseSeen; }
    void SetElifSeen() { elifSeen = 1; }
    void SetElseSeen() { elseSeen = 1; }
    const String& GetPriorConditions() const { return priorConditions; }
    const String& GetCurrentCondition() const { return currentCondition; }
    // The current condition joins the negated conditions of the branches
    // passed ("!(A) && !(B)") and the current condition becomes empty.
    void FoldCurrentCondition();
    // The branch's condition becomes `condition`, and the expression the
    // prior conditions and "(" condition ")"; 1 when that optimised.
    int EnterBranch(const char* condition);
    // An `#ifdef` or `#ifndef` branch: its condition is the expression made
    // of the symbol ("defined(A)", "!defined(A)"), not the symbol's text,
    // so that the branches after it negate what it tested.
    void KeepExpressionAsCondition() { currentCondition = Format(0); }
    // The `#else` branch: the negation of every branch before it; 1 when the
    // expression optimised.
    int EnterElseBranch();

    // ---- Directives written into custom code
    int IsIfWritten() const { return ifWritten; }
    int IsElifWritten() const { return elifWritten; }
    int IsElseWritten() const { return elseWritten; }
    void SetIfWritten() { ifWritten = 1; }
    void SetElifWritten(int flag) { elifWritten = flag; }
    void SetElseWritten() { elseWritten = 1; }
    void ClearWritten() { ifWritten = elifWritten = elseWritten = 0; }

    // ---- The generated file's class conditional
    // The conditional a generated file opens around its whole body for its
    // class's build tag. The generator writes it again around the class's
    // custom code, so custom code read inside it does not keep its lines.
    int IsClassConditional() const { return classConditional; }
    void SetClassConditional() { classConditional = 1; }

private:
    // The prior conditions, " && " and "(" + `condition` + ")".
    String Combined(const String& condition) const;

    int id;
    TBuildTagContext* parent;
    int consumed = 0;
    const char* directivePos = nullptr;
    int directiveLine = 0;
    int elifSeen = 0;
    int elseSeen = 0;
    int ifWritten = 0;
    int elifWritten = 0;
    int elseWritten = 0;
    int classConditional = 0;
    String priorConditions;
    String currentCondition;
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
    // The outermost open context, or null.
    TBuildTagContext* Outermost() const { return open.empty() ? nullptr : open.front().get(); }
    // The open context with this id, searched from the innermost outwards;
    // null for 0 or a closed one.
    TBuildTagContext* Find(int id) const;
    int Depth() const { return static_cast<int>(open.size()); }
    // The lines of the open contexts' directives, innermost first.
    std::vector<int> OpenLines() const;

private:
    std::vector<std::unique_ptr<TBuildTagContext>> open;
    int nextId = 1;
};
