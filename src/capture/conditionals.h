// The conditional directives of the file being captured, and the detection
// of its include guard.
//
// `TCaptureConditionals` turns `#if`, `#ifdef`, `#ifndef`, `#elif`, `#else`
// and `#endif` lines into the parser's chain of build-tag contexts: each
// branch's context carries the expression in force there (the `#else`
// branch of `#if A` / `#elif B` is "!A && !B"), which becomes the build tag
// of what is declared inside it.
//
// The outermost conditional of a header is also watched as a possible
// include guard. How a guard is recognised depends on the guard style the
// capture options give for headers (sources never have one): by structure
// (`#ifndef X` and `#define X` before any code), by the inclusion-symbol
// style of the symbol, or by position (an `#ifndef` before any code). A
// recognised guard gives no build tag, its `#define` is not captured, and
// code after its `#endif` is reported. The state of that watch:
//
//     0 nothing seen          4 guard recognised by style or position
//     1 no guard              5 guard with its #define, or with code
//     2 #ifndef candidate     6 guard closed
//     3 candidate and #define 7 guard logic broken
//
// Code is reported by the grammar once per item (`CodeSeenToggle`) and at the
// end of every module element (`CodeSeen`); the one-shot flag makes the two
// count once, and lets a line that is not code (the guard's `#define`,
// `#pragma once`) skip the report at its module element's end.
//
// One per parser; the state is reset at the start and the end of each parse.
// Context ids stay unique for the parser's life. One thread.
#pragma once

#include "kernel/string.h"
#include "kernel/textrange.h"

class TBuildTagContext;
class TCaptureParser;

class TCaptureConditionals {
public:
    enum GUARD_STATE : int {
        GUARD_NOTHING_SEEN = 0,
        GUARD_NO_GUARD = 1,
        GUARD_CANDIDATE = 2,
        GUARD_CANDIDATE_DEFINED = 3,
        GUARD_RECOGNISED = 4,
        GUARD_CONFIRMED = 5,
        GUARD_CLOSED = 6,
        GUARD_BROKEN = 7
    };

    explicit TCaptureConditionals(TCaptureParser& parser) : parser(parser) {}
    TCaptureConditionals(const TCaptureConditionals&) = delete;
    TCaptureConditionals& operator=(const TCaptureConditionals&) = delete;

    // Closes every context and starts the guard watch for the symbol
    // table's current file: the options' guard style for a header before
    // its first include, else none.
    void Reset();

    // ---- The scanner's side
    // `#if`, `#ifdef`, `#ifndef` (a new context) or `#elif` (the innermost
    // context's new branch) begins at `position` on `line`.
    void Begin(int token, const char* position, int line);
    // The directive's condition line ended with `condition` (trimmed).
    void Condition(int token, const char* condition);
    // `#else` or `#endif`; 0 when it has no `#if` or repeats an `#else`.
    int Else();
    int Endif();

    // ---- The symbol table's and grammar's side
    // A `#define` line: 0 when it is the guard's (it is not captured).
    int DefineCheck(const TTextRange& line);
    // Code was seen (end of a module element, nested conditionals).
    void CodeSeen();
    // The once-per-item report of code.
    void CodeSeenToggle();
    // The next report of code is skipped (a line that is not code).
    void SkipNextCodeSeen() { oneShot = 1; }

    // The build tag of new records: the innermost context's expression when
    // that context is not consumed; empty otherwise.
    String CurrentBuildTag() const;
    int GetGuardState() const { return guardState; }
    int GetGuardStyle() const { return guardStyle; }
    const String& GetGuardSymbol() const { return guardSymbol; }

    // The first word after `directive` ("define", "undef") in the line:
    // blanks and tabs skipped, cut at the first blank; empty when the line
    // does not hold the word.
    static String DirectiveSymbol(const TTextRange& line, const char* directive);

private:
    // The steps that run once a directive's condition is known.
    void IfStep(TBuildTagContext* context);
    void GuardStepAtIf(TBuildTagContext* context);
    // The checks and guard moves `#elif` and `#else` share; 0 for a fault
    // that ends the directive.
    int BranchChecks();
    bool EndGuardCandidate();
    void GiveBackGuardDefine();

    TCaptureParser& parser;
    int guardState = GUARD_NOTHING_SEEN;
    int guardStyle = 3;
    String guardSymbol;
    TTextRange guardDefine;
    int oneShot = 0;
};
