// Agents: visitors that `TAbsClassProperty::Walk` calls before, at and after
// each node of a branch, for the operations that touch every node (filling
// all levels, copying a branch for the node clipboard, re-attaching copied
// text fields, repainting).
//
// The walk goes pre-order (before, visit, children, after) or post-order
// (before, children, visit, after). `stop` steers it: 0 walks on, 1 skips
// the remaining nodes of the current level (and the children of the node
// that set it) and is reset when that level ends, any other value ends the
// walk. `BeforeNode` answering false skips the node and its branch, or fails
// the walk while the agent holds an error; `VisitNode` or `AfterNode`
// answering false fails it. A failed walk leaves the failure in the node the
// walk started at.
#pragma once

#include "kernel/esp.h"

class TAbsClassProperty;

class TPropNodeAgent : public virtual ESP {
public:
    ~TPropNodeAgent() override = default;
    virtual int AfterNode(TAbsClassProperty*) { return 1; }
    virtual int BeforeNode(TAbsClassProperty*) { return 1; }
    virtual int VisitNode(TAbsClassProperty* node) = 0;

    int stop = 0;
    int depth = 0;  // 0 for the node the walk started at
    int count = 0;  // nodes visited so far
};

// Fills the children of every node down to `maxDepth` levels below the start.
class TExpandAgent : public TPropNodeAgent {
public:
    explicit TExpandAgent(int maxDepth = 32767) : maxDepth(maxDepth) {}
    int VisitNode(TAbsClassProperty* node) override;
    int maxDepth;
};

// Builds a copy of the branch, each copy new (status 3), leaving out empty
// and deleted nodes with everything below them. The finished copy is the
// agent's until `TakeResult`; an untaken result and a copy left half-built
// by a failed or stopped walk are deleted with the agent.
class TCopyAgent : public TPropNodeAgent {
public:
    TCopyAgent() = default;
    TCopyAgent(const TCopyAgent&) = delete;
    TCopyAgent& operator=(const TCopyAgent&) = delete;
    ~TCopyAgent() override;
    int BeforeNode(TAbsClassProperty* node) override;
    int VisitNode(TAbsClassProperty* node) override;
    int AfterNode(TAbsClassProperty* node) override;
    TAbsClassProperty* TakeResult();

private:
    TAbsClassProperty* result = nullptr;
    TAbsClassProperty* current = nullptr;
};

// Writes the detached text of each string node into the record field it
// now reaches (after a paste into another class).
class TFixupAgent : public TPropNodeAgent {
public:
    int VisitNode(TAbsClassProperty* node) override;
};

// Redraws every node; with `show`, first gives rows to nodes under open
// parents and lets loaded nodes fill (their answer decides the descent).
class TPaintAgent : public TPropNodeAgent {
public:
    explicit TPaintAgent(int show = 0) : show(show) {}
    int BeforeNode(TAbsClassProperty* node) override;
    int VisitNode(TAbsClassProperty* node) override;
    int show;
};
