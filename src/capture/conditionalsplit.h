// Where a conditional splits a declaration: the watch that lets a syntax
// error name the `#else` or `#elif` that broke a construct in two instead of
// the place the grammar finally gave up (often the end of the file).
//
// A branch change (`#else`, `#elif`) splits a construct when the grammar has
// read part of a declaration that the branch left unfinished: the class head
// or function head written once per branch, each branch opening what one
// shared closing part ends. The first such change is kept until its
// conditional ends balanced (the scanner in the mode it was in at the `#if`,
// with a declaration open there exactly when one was open at the `#if`), or
// until the module element it stands in ends. Conditionals that only hold
// whole declarations, or parts of a list inside one head (a base, a
// parameter), split nothing.
//
// The grammar feeds the watch from the scanner's conditional lines; it holds
// no pointers and is reset with every parse.
#pragma once

#include <cstddef>
#include <vector>

class TConditionalSplitWatch {
public:
    // `#if`, `#ifdef` or `#ifndef` on `line`, read in start condition
    // `startCondition`, `open` when a declaration was being read.
    void Begin(int line, int startCondition, int open);
    // `#else` or `#elif` on `line`.
    void BranchChange(int line, int open);
    // `#endif`.
    void End(int startCondition, int open);
    // A module element ended: no construct stays split.
    void ModuleElementEnded() { split = TSplit(); }
    void Reset();

    // The line of the branch change that split the construct being read,
    // and the line of its `#if`; 0 when none did.
    int SplitLine() const { return split.branchLine; }
    int IfLine() const { return split.ifLine; }

private:
    struct TMark {
        int line;
        int startCondition;
        int open;
    };
    struct TSplit {
        int branchLine = 0;
        int ifLine = 0;
        std::size_t depth = 0;  // how many conditionals were open, its own included
    };

    std::vector<TMark> marks;
    TSplit split;
};
